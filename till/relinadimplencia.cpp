#include "relinadimplencia.h"

#include "platform/db.h"
#include "platform/graphicreport.h"
#include "platform/like.h"
#include "platform/numbers.h"
#include "shell/relatoriotexto.h"

namespace Inadimplencia {

QDate Limite(const QDate &hoje)
{
    return QDate(hoje.year(), hoje.month(), 1);
}

Lista Pesquisa(const QString &prefixo, const QDate &hoje)
{
    Lista l;
    l.titulos = Db::rows(QStringLiteral("SELECT c.codcli, cl.cliente, c.numped, c.parcela, c.dtfaturamento,"
                                        " c.dtvencimento, c.vlliq, DATEDIFF(?, c.dtvencimento) AS dias"
                                        " FROM contasreceber c JOIN cadcliente cl ON cl.codcli = c.codcli"
                                        " WHERE c.dtquitacao IS NULL AND c.dtvencimento < ?"
                                        " AND cl.cliente LIKE ?")
                             + QLatin1String(kLikeEscape) + QStringLiteral(" ORDER BY c.dtvencimento, c.codrec"),
                         {hoje, Limite(hoje), PadraoPrefixo(prefixo)});
    for (const QSqlRecord &r : l.titulos)
        l.total += r.value(QStringLiteral("vlliq")).toDouble();
    return l;
}

GraphicReport Relatorio(const Lista &lista)
{
    GraphicReport r;
    r.setTitle(QStringLiteral("Relatório de Inadimplencia"));
    // The list's total heads every page.
    r.setSubtitles({TextoImpressoPor(), QStringLiteral("Total: R$ ") + FormatarValor(lista.total)});
    r.setColumns({ReportColumn::fixedWidth(QStringLiteral("Código"), Qt::AlignRight),
                  ReportColumn{QStringLiteral("Cliente"), 60},
                  ReportColumn::fixedWidth(QStringLiteral("Pedido"), Qt::AlignRight),
                  ReportColumn::fixedWidth(QStringLiteral("Parc.")),
                  ReportColumn::fixedWidth(QStringLiteral("Dt Fatura")),
                  ReportColumn::fixedWidth(QStringLiteral("Vencimento")),
                  ReportColumn::fixedWidth(QStringLiteral("Atraso"), Qt::AlignRight),
                  ReportColumn{QStringLiteral("Valor"), 0, Qt::AlignRight, QStringLiteral("##,##0.00"), true, true}});
    for (const QSqlRecord &t : lista.titulos)
        r.addRow({t.value(QStringLiteral("codcli")).toString(), t.value(QStringLiteral("cliente")).toString(),
                  t.value(QStringLiteral("numped")).toString(), t.value(QStringLiteral("parcela")).toString(),
                  TextoData(t.value(QStringLiteral("dtfaturamento"))), TextoData(t.value(QStringLiteral("dtvencimento"))),
                  t.value(QStringLiteral("dias")).toString(), t.value(QStringLiteral("vlliq")).toDouble()});
    return r;
}

} // namespace Inadimplencia
