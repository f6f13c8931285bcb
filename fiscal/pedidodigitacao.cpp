/*
 * Keeps a staging order and its lines up to date while a note is typed by hand. A caller creates
 * the order, has a line worked out from the product's record, stores it, and reads the lines and
 * sums back for display. Storing or deleting a line ends in AtualizaTotais, so the header figures
 * on the order always come from the stored lines. For an order that existed before the typing
 * began, UltimoItem has to be read before the first line is typed, because Libera relies on that
 * number.
 */
#include "pedidodigitacao.h"

#include "sales/lucroitem.h"
#include "sales/pedidovenda.h"
#include "sales/precoitem.h"
#include "shell/session.h"
#include "stock/extrato.h"
#include "platform/emtransacao.h"

namespace PedidoDigitacao {

qint64 Cria(int codcli, bool devolucao, QSqlDatabase db)
{
    // An ordinary order gets a typed NULL in devolucao, not 'N', so queries must test for 'S' or
    // allow for NULL.
    return Db::exec(QStringLiteral("INSERT INTO pedido (dtpedido, dtfatura, faturado, codusur, codcli, devolucao)"
                                   " VALUES (CURRENT_DATE, CURRENT_DATE, 'S', ?, ?, ?)"),
                    {Session::CodUsuario, codcli,
                     devolucao ? QVariant(QStringLiteral("S")) : QVariant(QMetaType(QMetaType::QString))},
                    db)
        .lastInsertId()
        .toLongLong();
}

std::optional<Item> MontaItem(qint64 numped, int codcli, qint64 codprod, double qt, double preco, bool comLucro,
                              QSqlDatabase db)
{
    const auto r = Db::first(QStringLiteral("SELECT punit, pcusto, percomis, prconcorrente, iss, perinss, percsll,"
                                            " perirpj, percofins, percdebpiscofins, percdebicms, percustoop"
                                            " FROM cadprod WHERE codprod = ?"),
                             {codprod}, db);
    if (!r)
        return std::nullopt;
    // Reads a column by its position in the SELECT above, with NULL coming out as 0. Adding or
    // moving a column there shifts every index used below.
    const auto v = [&r](int c) { return r->value(c).toDouble(); };
    Item i;
    i.numped = numped;
    i.codcli = codcli;
    i.codprod = codprod;
    i.qt = qt;
    i.punit = preco;
    i.vlliq = qt * preco;
    i.ptabela = v(0);
    // Per unit, and negative when the typed price is above the table: table 50 and price 45 give
    // 5, price 55 gives -5.
    i.vldesc = v(0) - preco;
    i.pcusto = v(1);
    // A percentage of the line value: 5 percent on 3 x 10.00 is 1.50. A missing, zero or negative
    // rate gives no commission.
    i.vlcomissao = v(2) > 0 ? v(2) / 100 * (preco * qt) : 0;
    // Without comLucro the four profit figures stay 0. AtualizaTotais then counts the whole price
    // of the line as its cost of sale, so the line adds no profit to the order.
    if (comLucro) {
        // The line's profit counts taxes and operating cost but no commission.
        LucroItem::Produto p;
        p.prconcorrente = v(3);
        p.iss = v(4);
        p.perinss = v(5);
        p.percsll = v(6);
        p.perirpj = v(7);
        p.percofins = v(8);
        p.percdebpiscofins = v(9);
        p.percdebicms = v(10);
        p.percustoop = v(11);
        p.pcusto = v(1);
        const LucroItem::Resultado l = LucroItem::CalculaLucroItem(p, preco, qt, true);
        i.vllucro = l.vllucro;
        i.perlucro = l.perlucro;
        i.vllucroreal = l.vllucroreal;
        i.perlucroreal = l.perlucroreal;
    }
    return i;
}

qint64 InsereItem(const Item &i, bool visitaCliente, QSqlDatabase db)
{
    using PrecoItem::Trunca;
    return Db::emTransacao(db, [&] {
        Db::exec(QStringLiteral("UPDATE cadprod SET dtultvenda = CURRENT_DATE WHERE codprod = ?"), {i.codprod}, db);
        if (visitaCliente)
            Db::exec(QStringLiteral("UPDATE cadcliente SET dtultvisita = CURRENT_DATE WHERE codcli = ?"), {i.codcli}, db);
        const qint64 coditem =
            Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codcli, codprod, punit, qt, vldesc, vlliq, dtpedido,"
                                    " pcusto, ptabela, vllucro, perlucro, vllucroreal, perlucroreal, vlcomissao)"
                                    " VALUES (?, ?, ?, ?, ?, ?, ?, CURRENT_DATE, ?, ?, ?, ?, ?, ?, ?)"),
                     {i.numped, i.codcli, i.codprod, i.punit, i.qt, i.vldesc, i.vlliq, i.pcusto, i.ptabela,
                      Trunca(i.vllucro, 3), Trunca(i.perlucro, 3), Trunca(i.vllucroreal, 3), Trunca(i.perlucroreal, 3),
                      i.vlcomissao},
                     db)
                .lastInsertId()
                .toLongLong();
        // Both calls need the row already inserted: the check is given its new coditem, and the
        // totals are summed from the table, not from the Item passed in.
        ConfereTotaisDasLinhas(i.numped, coditem, QStringLiteral("Vl. Total"), db);
        AtualizaTotais(i.numped, db);
        return coditem;
    });
}

void ExcluiItem(qint64 numped, qint64 coditem, QSqlDatabase db)
{
    Db::emTransacao(db, [&] {
        Db::exec(QStringLiteral("DELETE FROM pedidoitens WHERE numped = ? AND coditem = ?"), {numped, coditem}, db);
        AtualizaTotais(numped, db);
    });
}

// The subquery aggregates without GROUP BY, so it yields one row even for an order with no lines,
// and the totals fall to 0 instead of keeping old values. vllucro is taken as profit per unit: one
// line of 2 x 10.00 with vllucro 3 gives liq 20, cv 2 x 7 = 14 and perlucro 6 x 100 / 20 = 30. The
// percentages are cut, not rounded.
void AtualizaTotais(qint64 numped, QSqlDatabase db)
{
    // The profit percentages are of the net total; an order without value
    // has none (0), instead of a division by zero.
    Db::exec(QStringLiteral(
                 "UPDATE pedido p JOIN ("
                 " SELECT IFNULL(SUM(vlliq), 0) liq, IFNULL(SUM(vldesc), 0) descto, IFNULL(SUM(vlcusto), 0) custo,"
                 " IFNULL(SUM(qt * (punit - IFNULL(vllucro, 0))), 0) cv,"
                 " IFNULL(SUM(qt * (punit - IFNULL(vllucroreal, 0))), 0) cvr"
                 " FROM pedidoitens WHERE numped = ?) t"
                 " SET p.vltotal = t.liq, p.vlliquido = t.liq, p.vldesconto = t.descto, p.vlcusto = t.custo,"
                 " p.vlpcustovenda = t.cv, p.vlpcustovendareal = t.cvr,"
                 " p.perlucro = IF(t.liq = 0, 0, TRUNCATE((t.liq - t.cv) * 100 / t.liq, 3)),"
                 " p.perlucroreal = IF(t.liq = 0, 0, TRUNCATE((t.liq - t.cvr) * 100 / t.liq, 3))"
                 " WHERE p.numped = ?"),
             {numped, numped}, db);
}

void Exclui(qint64 numped, QSqlDatabase db)
{
    // One transaction covers the stock reversal and both deletes, so the movements are not undone
    // while the order remains. The lines go before the order row they refer to.
    Db::emTransacao(db, [&] {
        Extrato::Estorna(Extrato::Documento::Pedido, numped, std::nullopt, db);
        Db::exec(QStringLiteral("DELETE FROM pedidoitens WHERE numped = ?"), {numped}, db);
        Db::exec(QStringLiteral("DELETE FROM pedido WHERE numped = ?"), {numped}, db);
    });
}

qint64 UltimoItem(qint64 numped, QSqlDatabase db)
{
    // MAX over no rows is NULL, which becomes 0. Given to Libera, 0 means every line of the order
    // was typed afterwards.
    return Db::scalar(QStringLiteral("SELECT IFNULL(MAX(coditem), 0) FROM pedidoitens WHERE numped = ?"), {numped}, db)
        .toLongLong();
}

void Libera(qint64 numped, qint64 ultimoItem, QSqlDatabase db)
{
    Db::emTransacao(db, [&] {
        Db::exec(QStringLiteral("DELETE FROM pedidoitens WHERE numped = ? AND coditem > ?"), {numped, ultimoItem}, db);
        AtualizaTotais(numped, db);
    });
}

void GravaCabecalho(qint64 numped, int codcli, int notacompra, QSqlDatabase db)
{
    // Changes the order row alone; lines already stored keep the codcli they were inserted with.
    Db::exec(QStringLiteral("UPDATE pedido SET codcli = ?, notacompra = ? WHERE numped = ?"),
             {codcli, notacompra, numped}, db);
}

Totais LeTotais(qint64 numped, QSqlDatabase db)
{
    Totais t;
    // The LEFT JOIN keeps a line in the count and sums even when its product is not found; it then
    // weighs 0. A line of 3 units at 0.5 each adds 1.5 to the weight.
    const auto r = Db::first(QStringLiteral("SELECT COUNT(*), IFNULL(SUM(i.qt), 0), IFNULL(SUM(i.vlliq), 0),"
                                            " IFNULL(SUM(i.qt * IFNULL(p.peso, 0)), 0)"
                                            " FROM pedidoitens i LEFT JOIN cadprod p ON p.codprod = i.codprod"
                                            " WHERE i.numped = ?"),
                             {numped}, db);
    if (r) {
        t.itens = r->value(0).toInt();
        t.volumes = r->value(1).toDouble();
        t.total = r->value(2).toDouble();
        t.peso = r->value(3).toDouble();
    }
    return t;
}

QString SqlItens()
{
    // The caller binds numped to the single placeholder. Ordering by coditem lists the lines in
    // the order they were inserted.
    return QStringLiteral("SELECT i.coditem, i.numped, i.codprod, p.descricao, i.qt, i.punit, i.vldesc, i.vlliq,"
                          " i.ptabela, p.und FROM pedidoitens i JOIN cadprod p ON p.codprod = i.codprod"
                          " WHERE i.numped = ? ORDER BY i.coditem");
}

} // namespace PedidoDigitacao
