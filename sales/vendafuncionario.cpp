/*
 * Runs an employee's purchase from an empty order to a voucher. An order is opened first, each
 * added line then rewrites the header from sums over all its lines, and finishing turns the net
 * sum into a voucher and a paid payable before taking the stock; cancelling deletes the order
 * instead. Adding, finishing and cancelling run inside TotalPedido::Escreve, so the order is
 * locked before they read it and a failure undoes the whole step. The running figures live in the
 * order's rows, not in the object, which holds just the connection.
 */
#include "vendafuncionario.h"

#include "estoquepedido.h"
#include "pedidovenda.h"
#include "totalpedido.h"

#include "sales/precoitem.h"
#include "platform/clock.h"
#include "platform/numbers.h"
#include "shell/session.h"
#include "stock/extrato.h"
#include "platform/emtransacao.h"
#include "platform/marcalivrocaixa.h"

#include <QSqlRecord>

QDate VencimentoVale(const QDate &compra)
{
    // Going through the first of the month lets addMonths carry the year: 15 December 2024 gives 1
    // January 2025, hence 5 January 2025.
    const QDate proximo = QDate(compra.year(), compra.month(), 1).addMonths(1);
    return QDate(proximo.year(), proximo.month(), 5);
}

double PercentualDesconto(double precoTabela, double precoNegociado)
{
    // The first test also keeps the division below from a zero list price.
    if (precoTabela <= 0 || precoNegociado >= precoTabela)
        return 0;
    // A list price of 50 negotiated at 45 gives (50 - 45) * 100 / 50 = 10.
    return (precoTabela - precoNegociado) * 100.0 / precoTabela;
}

VendaFuncionario::VendaFuncionario(QSqlDatabase db) : m_db(db)
{
}

// Opens the header alone and returns its generated key, the numped the other methods expect. There
// is no order to lock yet, so this insert runs outside Escreve. The buyer is not stored here:
// codfuncdeb is written with the first line.
qint64 VendaFuncionario::Cria(const QString &codUsuario)
{
    const QDate hoje = Clock::today();
    return Db::exec(QStringLiteral("INSERT INTO pedido (dtpedido, dtvenc, codusur) VALUES (?, ?, ?)"),
                    {hoje, VencimentoVale(hoje), codUsuario}, m_db)
        .lastInsertId()
        .toLongLong();
}

TotaisVendaFunc VendaFuncionario::Totais(qint64 numped) const
{
    TotaisVendaFunc t;
    // A SUM without GROUP BY returns one row even when nothing matches, and IFNULL turns its NULLs
    // into 0, so an order without lines gives zeros.
    const auto r = Db::first(QStringLiteral("SELECT IFNULL(SUM(vlbruto), 0), IFNULL(SUM(vlliq), 0),"
                                            " IFNULL(SUM(vlcomissao), 0), IFNULL(SUM(vlcusto), 0)"
                                            " FROM pedidoitens WHERE numped = ?"),
                             {numped}, m_db);
    if (r) {
        t.bruto = r->value(0).toDouble();
        t.liquido = r->value(1).toDouble();
        // Negative when lines were negotiated above list price: list 10, negotiated 12, quantity 1
        // gives -2, though PercentualDesconto gives 0 for that line.
        t.desconto = t.bruto - t.liquido;
        t.comissao = r->value(2).toDouble();
        t.custo = r->value(3).toDouble();
    }
    return t;
}

TotaisVendaFunc VendaFuncionario::InsereItem(qint64 numped, int codfunc, int codprod, double qt, double precoNegociado,
                                             const QString &codUsuario)
{
    // Written as a negation so that NaN, which fails every comparison, is refused along with zero
    // and negatives.
    if (!(qt > 0))
        throw RecusaPedido(QStringLiteral("Por favor, digite um valor válido para a quantidade desejada"));
    // Checked before the transaction opens, so a refusal here locks and writes nothing. An empty
    // text means the figures are accepted.
    if (const QString recusa = PrecoItem::ForaDaImpressao(qt, precoNegociado, Arredonda(precoNegociado * qt, 2));
        !recusa.isEmpty())
        throw RecusaPedido(recusa);
    // Once finished, the voucher holds the purchase's total: no line is added.
    return TotalPedido::Escreve(numped, m_db, [&](const TotalPedido::Pedido &) {
        // Null prices and stock read as 0. A null revenda becomes an empty text, which skips the
        // stock test below.
        const auto p = Db::first(QStringLiteral("SELECT IFNULL(punit, 0), IFNULL(pcusto, 0), revenda, IFNULL(qtestoque, 0)"
                                                " FROM cadprod WHERE codprod = ?"),
                                 {codprod}, m_db);
        if (!p)
            throw RecusaPedido(QStringLiteral("Esse código não existe, por favor, verifique se o digitou corretamente."));
        // Told now rather than at "Finalizar", which takes the stock (and is the
        // one that decides, under the product's lock): this screen cannot take a
        // line back.
        if (p->value(2).toString().trimmed() == QLatin1String("S")) {
            // Lines already on the order have not left the stock yet, so they count too: with 10
            // in stock and 7 on the order, 4 more compares 11 against 10.
            const double pedido = Db::scalar(QStringLiteral("SELECT IFNULL(SUM(qt), 0) FROM pedidoitens"
                                                            " WHERE numped = ? AND codprod = ?"),
                                             {numped, codprod}, m_db)
                                      .toDouble();
            if (Extrato::Falta(p->value(3).toDouble(), pedido + qt))
                throw EstoqueInsuficiente(codprod);
        }
        const double tabela = p->value(0).toDouble();
        const double custo = p->value(1).toDouble();
        Db::exec(QStringLiteral("UPDATE cadprod SET DTULTVENDA = CURRENT_DATE WHERE codprod = ?"), {codprod}, m_db);
        // punit takes the negotiated price and ptabela the list price, while vldesc is a
        // percentage, not an amount. The list price put in vlliq is provisional: the UPDATE that
        // follows replaces it.
        Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codfuncdeb, codprod, punit, qt, vldesc, vlliq, dtpedido,"
                                " pcusto, comanda, ptabela) VALUES (?, ?, ?, ?, ?, ?, ?, CURRENT_DATE, ?, 999999, ?)"),
                 {numped, codfunc, codprod, precoNegociado, qt, PercentualDesconto(tabela, precoNegociado), tabela, custo,
                  tabela},
                 m_db);
        // Amounts are cut to two decimals, not rounded: a product of 4.995 is stored as 4.99. The
        // condition matches by product, so earlier lines of the same product are recomputed from
        // their own prices and quantities.
        Db::exec(QStringLiteral("UPDATE pedidoitens SET vlbruto = TRUNCATE(ptabela * qt, 2), vlliq = TRUNCATE(punit * qt, 2),"
                                " vlcusto = TRUNCATE(pcusto * qt, 2) WHERE numped = ? AND codprod = ?"),
                 {numped, codprod}, m_db);
        // The lines of this product were all priced again: the newest stands for them.
        const qint64 coditem = Db::scalar(QStringLiteral("SELECT MAX(coditem) FROM pedidoitens WHERE numped = ?"
                                                         " AND codprod = ?"),
                                          {numped, codprod}, m_db)
                                   .toLongLong();
        ConfereTotaisDasLinhas(numped, coditem, QStringLiteral("Preço negociado"), m_db,
                               {QStringLiteral("vlliq"), QStringLiteral("vlbruto")});
        // Summed after the UPDATE and on the same connection, so the new line is included before
        // the transaction commits.
        const TotaisVendaFunc tot = Totais(numped);
        // The header is replaced with full sums rather than incremented, so it cannot drift from
        // the lines. This is also where the purchase gets its billing date and its buyer.
        Db::exec(QStringLiteral("UPDATE pedido SET vltotal = ?, vldesconto = ?, vlliquido = ?, vlcomissao = ?, vlcusto = ?,"
                                " codusur = ?, comanda = 0, dtfatura = CURRENT_DATE, codfuncdeb = ? WHERE numped = ?"),
                 {tot.bruto, tot.desconto, tot.liquido, tot.comissao, tot.custo, codUsuario, codfunc, numped}, m_db);
        return tot;
    });
}

void VendaFuncionario::Finaliza(qint64 numped, int codfunc, const QString &codUsuario, const QString &nomeUsuario)
{
    // The voucher takes the lines' total with the order held: a purchase
    // finished already is refused (one voucher a purchase).
    TotalPedido::Escreve(numped, m_db, [&](const TotalPedido::Pedido &) {
        // Without this test Totais would return zeros and a voucher of 0 would be written.
        if (!Db::first(QStringLiteral("SELECT coditem FROM pedidoitens WHERE numped = ? LIMIT 1"), {numped}, m_db))
            throw RecusaPedido(QStringLiteral("Inclua ao menos um produto antes de finalizar o pedido."));
        const TotaisVendaFunc tot = Totais(numped);
        // The comparison yields 1 for the session's company, so its row sorts first; otherwise the
        // lowest codempresa is used. With rows 1 and 2 and company 3, row 1 is taken.
        const auto par = Db::first(QStringLiteral("SELECT contavale, moedadinheiro FROM cadparametos"
                                                  " ORDER BY codempresa = ? DESC, codempresa LIMIT 1"),
                                   {Session::CodEmpresa}, m_db);
        // With no parameter row both values stay null and the purchase is still finished.
        const QVariant contavale = par ? par->value(0) : QVariant();
        const QVariant moedadinheiro = par ? par->value(1) : QVariant();
        const QString nome = Db::scalar(QStringLiteral("SELECT nome FROM cadfunc WHERE codfunc = ?"), {codfunc}, m_db).toString();
        // The voucher starts unpaid ('N') for the net total. Its numped ties it to the order.
        Db::exec(QStringLiteral("INSERT INTO vale (codfunc, dtvale, dtvenc, valor, quitado, codconta, codusur, nomeusur,"
                                " historico, numped) VALUES (?, CURRENT_DATE, ?, ?, 'N', ?, ?, ?, ?, ?)"),
                 {codfunc, VencimentoVale(Clock::today()), tot.liquido, contavale, codUsuario.toInt(), nomeUsuario,
                  QStringLiteral(" - PEDIDO DE FUNCIONÁRIO DE NÚMERO ") + QString::number(numped), numped},
                 m_db);
        // The payable is born settled: vlpago equals valor, quitado is 'S' and its three dates are
        // today. Its key is kept for the cash book mark below.
        const qint64 coddebito =
            Db::exec(QStringLiteral("INSERT INTO contaspagar (codfunc, dtlancamento, dtvencimento, dtpagamento, valor,"
                                    " vlpago, moeda, historico, codconta, quitado, codusur, nomeusur, codbanco,"
                                    " codusurbaixa, NUMPED)"
                                    " VALUES (?, CURRENT_DATE, CURRENT_DATE, CURRENT_DATE, ?, ?, ?, ?, ?, 'S', ?, ?, 1, ?, ?)"),
                     {codfunc, tot.liquido, tot.liquido, moedadinheiro.toString(),
                      QStringLiteral("LANÇAMENTO REF. VALE DO FUNCIONARIO ") + nome + QStringLiteral(" - CONSUMO DA LOJA"),
                      contavale, codUsuario.toInt(), nomeUsuario, codUsuario.toInt(), numped},
                     m_db)
                .lastInsertId()
                .toLongLong();
        MarcaLivroCaixa::Chaves(MarcaLivroCaixa::Tabela::Pagar, {coddebito}, m_db);
        // Comes last, but still inside the transaction: if a product's stock falls short, the
        // exception also undoes the voucher and the payable.
        BaixaEstoquePedido(numped, codUsuario, nomeUsuario, m_db);
    });
}

void VendaFuncionario::Cancela(qint64 numped)
{
    // Going through Escreve makes a finished purchase refuse cancellation, and lets Acompanha see
    // the order's state after the deletes.
    TotalPedido::Escreve(numped, m_db, [&](const TotalPedido::Pedido &) {
        Db::exec(QStringLiteral("DELETE FROM pedidoitens WHERE numped = ?"), {numped}, m_db);
        // The header goes only while Estatistica is null, which keeps this delete away from orders
        // that carry a value there.
        Db::exec(QStringLiteral("DELETE FROM pedido WHERE numped = ? AND Estatistica IS NULL"), {numped}, m_db);
    });
}
