/*
 * Fills the current schema from an SQL script: comment lines are dropped, the rest is cut into
 * statements and each goes through Db::exec in file order.
 */
#pragma once
#include "platform/db.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QTest>

// The month the report tests run on (today 15/03/2026), loaded from
// tests/till/cases/relatorios/fixture.sql into the fresh schema.
namespace FixtureRelatorios {

inline const QDate kHoje(2026, 3, 15);

inline QString caso(const QString &arquivo)
{
    return qEnvironmentVariable("ZENTRIVO_TEST_SOURCE_DIR") + QStringLiteral("/till/cases/relatorios/") + arquivo;
}

inline void carrega()
{
    QFile f(caso(QStringLiteral("fixture.sql")));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    QString sql;
    for (const QString &linha : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
        if (!linha.trimmed().startsWith(QLatin1String("--")))
            sql += linha + QLatin1Char('\n');
    // A semicolon ends a statement only when a line break follows, so one in the middle of a line
    // cuts nothing.
    for (const QString &comando : sql.split(QRegularExpression(QStringLiteral(";\\s*\\n"))))
        if (!comando.trimmed().isEmpty())
            Db::exec(comando);
}

} // namespace FixtureRelatorios
