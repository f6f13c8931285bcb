/*
 * Reads the sales parameters from the login company's row of cadparametos, or from the row with
 * the lowest codempresa when that gives none; with an empty table the struct's defaults stand.
 */
#include "parametrosvenda.h"

#include "platform/db.h"
#include "shell/session.h"

#include <QSqlRecord>

ParametrosVenda LeParametrosVenda()
{
    const QString campos = QStringLiteral("SELECT VerEstoque, VendeCliAtraso, LancContReceberPedido, CodCliConsumidor,"
                                          " indice, fotos FROM cadparametos ");
    std::optional<QSqlRecord> r;
    if (!Session::CodEmpresa.isEmpty())
        r = Db::first(campos + QStringLiteral("WHERE codempresa = ?"), {Session::CodEmpresa});
    if (!r)
        r = Db::first(campos + QStringLiteral("ORDER BY codempresa LIMIT 1"));
    ParametrosVenda p;
    if (!r)
        return p;
    // The index is the column's position in campos.
    const auto flag = [&r](int i) { return r->value(i).toString().trimmed(); };
    p.verEstoque = flag(0) == QLatin1String("S");
    // Only "N" blocks the sale; an empty or NULL column still lets customers in arrears buy.
    p.vendeCliAtraso = flag(1) != QLatin1String("N");
    p.lancContReceberPedido = flag(2) == QLatin1String("S");
    p.codCliConsumidor = r->value(3).toInt();
    p.indice = r->value(4).toDouble();
    p.fotos = r->value(5).toString().trimmed();
    return p;
}


