#pragma once
#include "platform/db.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

// Case folders of the file writers' tests: a fixture `input.sql` and the
// expected files, compared byte for byte.
namespace CaseFolder {

inline QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the case's fixture: statements apart by ";" at a line end, "--"
// lines skipped.
inline void load(const QString &dir)
{
    const QString sql = QString::fromUtf8(read(dir + QStringLiteral("/input.sql")));
    QVERIFY2(!sql.isEmpty(), qPrintable(dir));
    QString atual;
    for (const QString &linha : sql.split(QLatin1Char('\n'))) {
        if (linha.trimmed().startsWith(QLatin1String("--")))
            continue;
        atual += linha + QLatin1Char('\n');
        if (linha.trimmed().endsWith(QLatin1Char(';'))) {
            Db::exec(atual.trimmed().chopped(1));
            atual.clear();
        }
    }
}

inline bool updating()
{
    return qEnvironmentVariableIntValue("ZENTRIVO_UPDATE_EXPECTED") == 1;
}

// The written bytes against the expected file, line by line so a failure
// names the file and the first record that differs; with
// ZENTRIVO_UPDATE_EXPECTED=1 the expected file is rewritten instead.
inline void compare(const QByteArray &obtido, const QString &esperado)
{
    if (updating()) {
        QFile out(esperado);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(obtido);
        return;
    }
    const QByteArray e = read(esperado);
    QVERIFY2(!e.isEmpty(), qPrintable(QStringLiteral("missing ") + esperado));
    const QList<QByteArray> a = obtido.split('\n'), b = e.split('\n');
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
        QVERIFY2(a.at(i) == b.at(i), qPrintable(QStringLiteral("%1 line %2:\n  got      [%3]\n  expected [%4]")
                                                    .arg(esperado)
                                                    .arg(i + 1)
                                                    .arg(QString::fromLatin1(a.at(i)), QString::fromLatin1(b.at(i)))));
    QCOMPARE(obtido, e);
}

} // namespace CaseFolder
