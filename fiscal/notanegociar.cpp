/*
 * Invoices a staging order with the negotiation or consolidation CFOP and takes its goods out of
 * the physical stock as well. Parameters and rate are settled before the transaction; inside it
 * the order is locked, the note written, the ledger posted and the order stamped, in that order,
 * because the last two need the note's number.
 */
#include "notanegociar.h"

#include "stock/extrato.h"
#include "platform/emtransacao.h"

#include <QSqlRecord>
#include <algorithm>

double AliquotaNotaNegociar(bool dentroDoEstado, bool consolidacao, double interno, double externo)
{
    return dentroDoEstado || consolidacao ? interno : externo;
}

NotaGerada GeraNotaNegociar(const NotaNegociar &n, QSqlDatabase db)
{
    const ParametrosNF par = LeParametrosNF(db);
    // Read by position from 1: inside the state, outside, consolidation, and the company's own
    // customer code.
    const auto cfops = LinhaParametrosNF(
        QStringLiteral("CFOPNotaNegociarDentro, CFOPNotaNegociarFora, CFOPNFConsolidada, codcli_empresa"), db);
    if (!cfops)
        throw RecusaNota(QStringLiteral("Não há parâmetros do sistema cadastrados para numerar a nota fiscal."));
    // Consolidation is tested first, so it wins over the state, as it does in
    // AliquotaNotaNegociar.
    const QString cfop = (n.consolidacao ? cfops->value(3) : n.dentroDoEstado ? cfops->value(1) : cfops->value(2))
                             .toString()
                             .trimmed();
    const double r = AliquotaNotaNegociar(n.dentroDoEstado, n.consolidacao, par.icmsInterno, par.icmsExterno);

    return Db::emTransacao(db, [&] {
        const auto ped =
            Db::first(QStringLiteral("SELECT numnota, codcli FROM pedido WHERE numped = ? FOR UPDATE"), {n.numped}, db);
        if (ped && ped->value(0).toInt() != 0)
            throw RecusaNota(QStringLiteral("Este pedido já foi faturado."));
        // The order's customer is used when its row exists; otherwise the company's own customer
        // code stands in.
        const int codcli = ped ? ped->value(1).toInt() : cfops->value(4).toInt();
        const QList<QSqlRecord> linhas = LinhasDoPedidoParaNota(n.numped, db);
        if (linhas.isEmpty())
            throw RecusaNota(QStringLiteral("Não há itens para se gerar a nota fiscal."));

        QList<ItemNotaSaida> itens;
        // A rate of 0 also switches the ICMS flag off for the lines.
        for (const QSqlRecord &l : linhas)
            itens << ItemDaLinhaDoPedido(l, r > 0, r);

        CabecalhoNotaSaida cab;
        cab.codcli = codcli;
        cab.cfop = cfop;
        cab.numped = n.numped;
        cab.especie = par.especie;
        cab.obs = par.obsFixa;
        cab.textosComoEstao = true;
        cab.numnotacompra = 0;
        cab.semVolumes = true;
        const NotaGerada nota = GravaNota(par.codempresa, cab, itens, db);
        // The goods leave the physical stock too (the fiscal one goes with the
        // note), each line with its 'NG' ledger row, product by product in code
        // order as every stock writer locks them.
        QList<QSqlRecord> porProduto = linhas;
        // Stable, so two lines of one product keep the order in which they were read. The sort
        // works on a copy.
        std::stable_sort(porProduto.begin(), porProduto.end(), [](const QSqlRecord &a, const QSqlRecord &b) {
            return a.value(0).toLongLong() < b.value(0).toLongLong();
        });
        for (const QSqlRecord &l : porProduto) {
            Extrato::Movimento m(Extrato::Tipo::NG, l.value(0).toInt(), l.value(1).toDouble());
            m.numped = n.numped;
            m.coditem = l.value(8).toLongLong();
            m.codcli = codcli;
            m.numnota = nota.numnota;
            Extrato::Lanca(m, db);
        }
        // Stamped last; the check above then refuses a second note.
        Db::exec(QStringLiteral("UPDATE pedido SET emissaonf = CURRENT_DATE, numnota = ? WHERE numped = ?"),
                 {nota.numnota, n.numped}, db);
        return nota;
    });
}
