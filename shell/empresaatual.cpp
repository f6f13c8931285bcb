/*
 * Reads one cadempresa row from the database on each call; a session code that matches no row
 * falls back to the lowest codempresa, as an empty code does.
 */
#include "empresaatual.h"
#include "session.h"

#include "platform/db.h"

std::optional<QSqlRecord> EmpresaDaSessao()
{
    std::optional<QSqlRecord> empresa;
    if (!Session::CodEmpresa.isEmpty())
        empresa = Db::first(QStringLiteral("select * from cadempresa where codempresa=?"), {Session::CodEmpresa});
    if (!empresa)
        empresa = Db::first(QStringLiteral("select * from cadempresa order by codempresa limit 1"));
    return empresa;
}
