#pragma once
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTest>

namespace ExpectedText {

inline QString readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Compares a printed text with the file kept beside the tests, line by line
// so a failure names the first line that differs. With
// ZENTRIVO_UPDATE_EXPECTED=1 the file is rewritten instead (and the test
// skipped), for when the layout changed on purpose.
inline void compare(const QString &actual, const QString &path)
{
    if (qEnvironmentVariableIntValue("ZENTRIVO_UPDATE_EXPECTED") == 1) {
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(actual.toUtf8());
        QSKIP("expected file rewritten");
    }
    const QString expected = readAll(path);
    QVERIFY2(!expected.isEmpty(), qPrintable(QStringLiteral("missing ") + path));
    const QStringList a = actual.split(QLatin1Char('\n'));
    const QStringList e = expected.split(QLatin1Char('\n'));
    for (int i = 0; i < std::min(a.size(), e.size()); ++i)
        QVERIFY2(a.at(i) == e.at(i), qPrintable(QStringLiteral("line %1:\n  got      [%2]\n  expected [%3]")
                                                    .arg(i + 1)
                                                    .arg(a.at(i), e.at(i))));
    QCOMPARE(a.size(), e.size());
}

} // namespace ExpectedText
