/*
 * Reads a single column of cadparametos, first for the company in the session and then, if that
 * gives no row, from the lowest codempresa.
 */
#include "parametroavulso.h"

#include "platform/db.h"
#include "shell/session.h"

QVariant LeParametro(const QString &coluna)
{
    const QString sql = QStringLiteral("SELECT %1 FROM cadparametos ").arg(Db::checkedName(coluna));
    std::optional<QSqlRecord> r;
    if (!Session::CodEmpresa.isEmpty())
        r = Db::first(sql + QStringLiteral("WHERE codempresa = ?"), {Session::CodEmpresa});
    // Reached both when the session has no company and when its company has no row.
    if (!r)
        r = Db::first(sql + QStringLiteral("ORDER BY codempresa LIMIT 1"));
    return r ? r->value(0) : QVariant();
}
