/*
 * Prices service lines by weight and stores them with their order header. The free functions turn
 * typed kilograms into grams, a price per gram and a line value; Servicos takes lines already
 * priced and does not price them again. Each change to a line runs inside TotalPedido::Escreve and
 * ends by summing the header's totals again from pedidoitens, so header and lines move together.
 * Cria comes first, since the other writes need its order number, and Grava closes the order with
 * its customer. Cancelling and discarding are handed to PedidoVenda.
 */
#include "ordemservico.h"

#include "pedidovenda.h"
#include "totalpedido.h"

#include "sales/precoitem.h"
#include "platform/numbers.h"
#include "shell/session.h"
#include "platform/emtransacao.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace OrdemServico {

double Gramas(double kg)
{
    // The second rounding removes the binary residue of the product: 1.005 * 1000 gives
    // 1004.9999999999999 in a double and must be stored as 1005.
    return std::round(Arredonda(kg, 3) * 1000);
}

double PrecoGrama(bool vendaEmOuro, double indMaoDeObra, double indBanho, double indice, double punit)
{
    // Labour 0.005 plus plating 0.015 at a gold value of 300 gives 6 a gram; punit is ignored in
    // that case.
    return Arredonda(vendaEmOuro ? (indMaoDeObra + indBanho) * indice : punit, 4);
}

double PesoCobrado(double gramasEntrada, double gramasSaida)
{
    // A piece received at 1500 g is priced on 1500 until a weight out is entered; with 1480 out,
    // it is priced on 1480.
    return gramasSaida > 0 ? gramasSaida : gramasEntrada;
}

double TotalLinha(double gramasCobradas, double precoGrama)
{
    // 100 g at 6 a gram is 600.00.
    return Arredonda(gramasCobradas * precoGrama, 2);
}

namespace {

// Runs before Escreve is entered, so a bad line is refused without reading or locking the order.
// The quantity goes to the print check as 0 because a service line is measured by weight and has
// none.
void validaLinha(const Linha &l)
{
    if (l.kgentrada < 0 || l.kgsaida < 0)
        throw RecusaPedido(QStringLiteral("O peso não pode ser negativo."));
    if (l.indMaoDeObra < 0)
        throw RecusaPedido(QStringLiteral("A mão de obra não pode ser negativa."));
    // The price a gram and the line's total print in their cells of the
    // service order (PR/GR, TOTAL) as a sale's unit and total do.
    if (const QString recusa = PrecoItem::ForaDaImpressao(0, l.punit, l.vlliq); !recusa.isEmpty())
        throw RecusaPedido(recusa);
}

} // namespace

Servicos::Servicos(QSqlDatabase db) : m_db(db)
{
}

qint64 Servicos::Cria(const QDate &dtpedido, double indice, int lote)
{
    // The totals start as NULL and become numbers with the first line's reescreveTotais; the
    // customer stays 0 on the header until Grava, since InsereItem writes codcli only on the line.
    const QSqlQuery q = Db::exec(QStringLiteral("INSERT INTO pedido (dtpedido, faturado, Estatistica, tipopedido, status,"
                                                " codusur, usuariodig, codcli, codfunc, vlcomissao, PercComiss, indice,"
                                                " lote, vltotal, vlliquido, vldesconto, vlcusto)"
                                                " VALUES (?, 'N', 'S', 'S', 'S', ?, ?, 0, 0, 0, 0, ?, ?,"
                                                " NULL, NULL, NULL, NULL)"),
                                 {dtpedido, Session::CodUsuario, Session::NomeUsuario, indice, lote}, m_db);
    return q.lastInsertId().toLongLong();
}

qint64 Servicos::InsereItem(qint64 numped, int codcli, double indice, const Linha &l)
{
    validaLinha(l);
    // An exception thrown inside the body refuses the whole write, so the line, the header's
    // totals and its gold value are stored together or not at all.
    return TotalPedido::Escreve(numped, m_db, [&](const TotalPedido::Pedido &) {
        if (!Db::first(QStringLiteral("SELECT codprod FROM cadprod WHERE codprod = ?"), {l.codprod}, m_db))
            throw RecusaPedido(QStringLiteral("Este produto não foi encontrado."));
        const QSqlQuery q = Db::exec(
            QStringLiteral("INSERT INTO pedidoitens (numped, codcli, indice, indmaodeobra, codprod, dtpedido, obs, status,"
                           " kgentrada, kgsaida, punit, vlliq, indbanho, vendaemouro)"
                           " VALUES (?, ?, ?, ?, ?, CURRENT_DATE, ?, 'S', TRUNCATE(?, 3), TRUNCATE(?, 3), ?, ?, ?, ?)"),
            {numped, codcli, indice, l.indMaoDeObra, l.codprod, l.obs, l.kgentrada, l.kgsaida, l.punit, l.vlliq, l.indBanho,
             l.vendaemouro},
            m_db);
        const qint64 coditem = q.lastInsertId().toLongLong();
        // Must follow the insert: it reads the stored lines and uses coditem to tell this line's
        // value from the sum of the others. It throws when the order's total would not be
        // accepted.
        ConfereTotaisDasLinhas(numped, coditem, QStringLiteral("Total"), m_db);
        reescreveTotais(numped);
        // reescreveTotais leaves these three columns alone, so they are set here; a service order
        // has no discount.
        Db::exec(QStringLiteral("UPDATE pedido SET status = 'S', vldesconto = 0, indice = ? WHERE numped = ?"),
                 {indice, numped}, m_db);
        return coditem;
    });
}

void Servicos::AlteraItem(qint64 coditem, const Linha &l)
{
    validaLinha(l);
    TotalPedido::Escreve(TotalPedido::PedidoDaLinha(coditem, m_db), m_db, [&](const TotalPedido::Pedido &pedido) {
        // Matching numped as well keeps the change to the order that Escreve was entered for,
        // should the line no longer belong to it.
        const QSqlQuery q = Db::exec(QStringLiteral("UPDATE pedidoitens SET indmaodeobra = ?, kgsaida = TRUNCATE(?, 3),"
                                                    " kgentrada = TRUNCATE(?, 3), punit = ?, vlliq = ?, obs = ?"
                                                    " WHERE coditem = ? AND numped = ?"),
                                     {l.indMaoDeObra, l.kgsaida, l.kgentrada, l.punit, l.vlliq, l.obs, coditem, pedido.numped},
                                     m_db);
        // The affected count cannot tell a missing line from an unchanged one, because MySQL may
        // report 0 rows when the new values equal the stored ones; hence the separate read.
        if (!Db::first(QStringLiteral("SELECT coditem FROM pedidoitens WHERE coditem = ?"), {coditem}, m_db))
            throw RecusaPedido(QStringLiteral("Este item não está mais no pedido."));
        // A line that did not change leaves the order's sum as it was, so there is nothing to
        // check.
        if (q.numRowsAffected() > 0)
            ConfereTotaisDasLinhas(pedido.numped, coditem, QStringLiteral("Total"), m_db);
        // The header's figures follow the lines at once, as the pending
        // total does.
        reescreveTotais(pedido.numped);
    });
}

void Servicos::TrocaItem(qint64 coditem)
{
    // Unlike the exchange of a sales line, this books no ledger movement; only the line's signs
    // and the header's totals change.
    TotalPedido::Escreve(TotalPedido::PedidoDaLinha(coditem, m_db), m_db, [&](const TotalPedido::Pedido &pedido) {
        TotalPedido::TrocaLinha(coditem, m_db);
        reescreveTotais(pedido.numped);
    });
}

void Servicos::ExcluiItem(qint64 numped, qint64 coditem)
{
    TotalPedido::Escreve(numped, m_db, [&](const TotalPedido::Pedido &) {
        // Both keys must match, so a line of another order is never deleted by a wrong number.
        Db::exec(QStringLiteral("DELETE FROM pedidoitens WHERE numped = ? AND coditem = ?"), {numped, coditem}, m_db);
        reescreveTotais(numped);
    });
}

// Totals from the lines; service lines carry no cost, commission or profit,
// so those come out 0.
void Servicos::reescreveTotais(qint64 numped)
{
    // The sum has no GROUP BY and so yields one row even without lines; deleting the last line
    // therefore brings the totals to 0 instead of leaving the old ones.
    Db::exec(QStringLiteral("UPDATE pedido p JOIN (SELECT IFNULL(SUM(vlliq), 0) AS liquido,"
                            " IFNULL(SUM(vlcusto), 0) AS vlcusto, IFNULL(SUM(vlcomissao), 0) AS vlcomissao,"
                            " IFNULL(SUM(qt * (punit - vllucro)), 0) AS custovenda,"
                            " IFNULL(SUM(qt * (punit - vllucroreal)), 0) AS custovendareal"
                            " FROM pedidoitens WHERE numped = ?) t"
                            " SET p.vltotal = t.liquido, p.vlliquido = t.liquido, p.vlcusto = t.vlcusto,"
                            " p.vlcomissao = t.vlcomissao, p.perlucro = 0, p.perlucroreal = 0,"
                            " p.vlpcustovenda = t.custovenda, p.vlpcustovendareal = t.custovendareal"
                            " WHERE p.numped = ?"),
             {numped, numped}, m_db);
}

double Servicos::Grava(qint64 numped, int codcli)
{
    return TotalPedido::Escreve(numped, m_db, [&](const TotalPedido::Pedido &) {
        const double total = Db::scalar(QStringLiteral("SELECT IFNULL(SUM(vlliq), 0) FROM pedidoitens WHERE numped = ?"),
                                        {numped}, m_db)
                                 .toDouble();
        Db::exec(QStringLiteral("UPDATE pedido SET vltotal = ?, vlliquido = ?, codcli = ? WHERE numped = ?"),
                 {total, total, codcli, numped}, m_db);
        // The LEFT JOIN keeps lines whose product is gone from cadprod, and coditem settles ties
        // so that the same line is picked each time.
        const QVariant indice = Db::scalar(QStringLiteral("SELECT i.indice FROM pedidoitens i"
                                                          " LEFT JOIN cadprod c ON c.codprod = i.codprod WHERE i.numped = ?"
                                                          " ORDER BY c.Referencia, c.descricao, i.coditem LIMIT 1"),
                                           {numped}, m_db);
        // An order without lines, or a first line without a gold value, leaves the header's own
        // value in place.
        if (indice.isValid() && !indice.isNull())
            Db::exec(QStringLiteral("UPDATE pedido SET indice = ? WHERE numped = ?"), {indice, numped}, m_db);
        return total;
    });
}

// The empty log text makes PedidoVenda::Cancela skip its log_sistema row.
void Servicos::Cancela(qint64 numped)
{
    // As the sales screen cancels: an order billed while it was being typed
    // takes back what billing did, its pending total included.
    PedidoVenda(m_db).Cancela(numped, QString());
}

void Servicos::ExcluiVazio(qint64 numped)
{
    // Deletes nothing when the order has lines or a billing date, so calling it on a filled order
    // does no harm.
    PedidoVenda(m_db).DescartaSeVazio(numped);
}

Totais Servicos::LeTotais(qint64 numped) const
{
    // For one gold line of 100 g in, 0 out, vlliq 600, indice 300 and indbanho 0.015: plating is
    // 1.5, labour (600 / 100 / 300 - 0.015) x 100 = 0.5, and totalAU 600 / 300 = 2, the sum of
    // both.
    OrdemServico::Totais r;
    // g: the weight out when not 0, else the weight in (NULLIF makes the
    // division by a zero weight out fall back to the weight in).
    const auto q = Db::first(
        QStringLiteral("SELECT COUNT(*), IFNULL(SUM(i.kgentrada), 0), IFNULL(SUM(i.kgsaida), 0),"
                       " IFNULL(SUM(i.vlliq), 0),"
                       " IFNULL(SUM(IF(i.vendaemouro = 'S', i.indbanho * IFNULL(NULLIF(i.kgsaida, 0), i.kgentrada), 0)), 0),"
                       " IFNULL(SUM(IF(i.vendaemouro = 'S', (i.vlliq / IFNULL(NULLIF(i.kgsaida, 0), i.kgentrada)"
                       "   / i.indice - i.indbanho) * IFNULL(NULLIF(i.kgsaida, 0), i.kgentrada), 0)), 0),"
                       " IFNULL(SUM(IF(IFNULL(NULLIF(i.kgsaida, 0), i.kgentrada) <> 0, i.vlliq / NULLIF(i.indice, 0), 0)), 0)"
                       " FROM pedidoitens i WHERE i.numped = ?"),
        {numped}, m_db);
    if (!q)
        return r;
    // Values are read by position, so this order must follow the SELECT's columns.
    r.linhas = q->value(0).toInt();
    r.kgEntrada = q->value(1).toDouble();
    r.kgSaida = q->value(2).toDouble();
    r.totalLiquido = q->value(3).toDouble();
    r.somIndBanho = q->value(4).toDouble();
    r.somIndMObra = q->value(5).toDouble();
    r.totalAU = q->value(6).toDouble();
    return r;
}

} // namespace OrdemServico
