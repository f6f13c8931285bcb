/*
 * Records returned goods as a troca row with its trocaitens lines, then turns the finished return
 * into a customer credit and stock movements. One route lets an order line come back in parts
 * until the quantity sold is used up; the other accepts each order line once. The credcli row
 * written by ProcessaTroca is what marks a return as closed, and from then on adding, removing,
 * cancelling or processing again is refused. Refusals are thrown as Recusa, and changes to an open
 * return run inside Db::emTransacao, whose row locks they depend on.
 */
#include "trocas.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "shell/session.h"
#include "stock/extrato.h"
#include "platform/emtransacao.h"
#include "platform/textointeiro.h"

namespace Trocas {

namespace {

const QString kQuantidadeInvalida = QStringLiteral("Não foi informada uma quantidade válida.");

// No user code is stored as NULL; toInt() on the empty text would give user 0 instead.
QVariant usuarioAtual()
{
    return Session::CodUsuario.isEmpty() ? QVariant() : QVariant(Session::CodUsuario.toInt());
}

// The order line, locked until the transaction ends; null when missing.
std::optional<QSqlRecord> linhaTravada(qint64 coditem)
{
    // Call it inside Db::emTransacao, or the lock ends with the statement. Another workstation
    // returning the same line waits here.
    return Db::first(QStringLiteral("SELECT coditem, numped, codprod, qt, punit FROM pedidoitens WHERE coditem = ?"
                                    " FOR UPDATE"),
                     {coditem});
}

// Counts the line in every return, processed or still open, so an open return already reserves its
// quantity. A line never returned gives 0.
double devolvido(qint64 coditem)
{
    return Db::scalar(QStringLiteral("SELECT IFNULL(SUM(Qtde), 0) FROM trocaitens WHERE CodItem = ?"), {coditem})
        .toDouble();
}

// Checks nothing itself: the caller must already hold the locks and have verified the quantity.
// The price is copied from the order line, so the credit follows the price sold.
qint64 insereItem(qint64 codTroca, qint64 numped, const QSqlRecord &linha, double qtde)
{
    // The line keeps the unit's first three characters, as its column holds.
    const QString und = CortaInteiro(
        Db::scalar(QStringLiteral("SELECT und FROM cadprod WHERE codprod = ?"), {linha.value(QStringLiteral("codprod"))})
            .toString(),
        3);
    Db::exec(QStringLiteral("INSERT INTO trocaitens (CodTroca, NumPed, CodItem, Qtde, PrVenda, CodProd, UND)"
                            " VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {codTroca, numped, linha.value(QStringLiteral("coditem")), Extrato::Arredonda(qtde),
              linha.value(QStringLiteral("punit")), linha.value(QStringLiteral("codprod")), und});
    // LAST_INSERT_ID() belongs to the connection, so inserts from other workstations do not
    // disturb it, but no other insert may come between.
    return Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
}

void confereAberta(qint64 codTroca)
{
    // The lock keeps two changes to one return apart: a line cannot be added while ProcessaTroca
    // is crediting it. It needs an open transaction.
    if (!Db::first(QStringLiteral("SELECT CodTroca FROM troca WHERE CodTroca = ? FOR UPDATE"), {codTroca}))
        throw Recusa(QStringLiteral("Esta devolução não existe mais."));
    if (Db::scalar(QStringLiteral("SELECT 1 FROM credcli WHERE CodTroca = ? LIMIT 1"), {codTroca}).isValid())
        throw Recusa(QStringLiteral("Esta troca já foi processada."));
}

} // namespace

// The :: is needed: without it the name would find this function instead of the global reader.
double LeQuantidade(const QString &digitado, const QString &campo)
{
    // The kit's quantity reader: three decimals, never rounded in silence.
    const LeituraNumero lido = ::LeQuantidade(digitado, campo);
    if (!lido.ok)
        throw Recusa(lido.mensagem);
    if (lido.valor <= 0)
        throw Recusa(kQuantidadeInvalida);
    return lido.valor;
}

// Subtracts in whole thousandths: 1.2 sold less 0.9 returned is 1200 - 900 = 300, so 0.3, where
// doubles give 0.29999999999999993. It takes no lock, so DevolveItem checks again before it
// writes.
double Saldo(qint64 coditem)
{
    const double qt = Db::scalar(QStringLiteral("SELECT IFNULL(qt, 0) FROM pedidoitens WHERE coditem = ?"), {coditem})
                          .toDouble();
    return double(Extrato::Milesimos(qt) - Extrato::Milesimos(devolvido(coditem))) / 1000.0;
}

qint64 AbreDevolucao()
{
    // One clock reading serves both columns; two readings around midnight could pair one day's
    // date with the other day's time.
    const QDateTime agora = Clock::now();
    Db::exec(QStringLiteral("INSERT INTO troca (DtTroca, HrTroca, CodUsur, Usuario) VALUES (?, ?, ?, ?)"),
             {agora.date(), agora.time().toString(QStringLiteral("HH:mm:ss")), usuarioAtual(),
              CortaInteiro(Session::NomeUsuario, 20)});
    return Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
}

qint64 DevolveItem(qint64 codTroca, qint64 coditem, double qtde)
{
    // Tested in thousandths, so 0.0004 is refused although it is above zero.
    if (Extrato::Milesimos(qtde) <= 0)
        throw Recusa(kQuantidadeInvalida);
    return Db::emTransacao([&] {
        confereAberta(codTroca);
        const auto linha = linhaTravada(coditem);
        if (!linha)
            throw Recusa(QStringLiteral("Este item do pedido não existe mais."));
        const qint64 vendido = Extrato::Milesimos(linha->value(QStringLiteral("qt")).toDouble());
        // With 5 sold and 3 returned, 2 more passes (5000 against 3000 + 2000) and 2.001 is
        // refused (5001).
        if (vendido < Extrato::Milesimos(devolvido(coditem)) + Extrato::Milesimos(qtde))
            throw Recusa(QStringLiteral("Quantidade maior que a permitida."));
        const qint64 chave = insereItem(codTroca, linha->value(QStringLiteral("numped")).toLongLong(), *linha, qtde);
        return chave;
    });
}

// The order number starts as 0 and is filled in by ProcessaTroca.
qint64 AbreTroca()
{
    Db::exec(QStringLiteral("INSERT INTO troca (NumPed, DtTroca, CodUsur, Usuario, Valor) VALUES (0, ?, ?, ?, 0)"),
             {Clock::today(), usuarioAtual(), CortaInteiro(Session::NomeUsuario, 20)});
    return Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
}

qint64 DevolveItemTroca(qint64 codTroca, qint64 numped, qint64 coditem, double qtde)
{
    return Db::emTransacao([&] {
        confereAberta(codTroca);
        const auto linha = linhaTravada(coditem);
        if (!linha || linha->value(QStringLiteral("numped")).toLongLong() != numped)
            throw Recusa(QStringLiteral("Este item não pertence ao pedido."));
        // A line found in any return is refused, even if only part of it came back: after 2 of 5,
        // the other 3 cannot use this route. Removing that line while its return is open frees it
        // again.
        if (Db::scalar(QStringLiteral("SELECT 1 FROM trocaitens WHERE CodItem = ? LIMIT 1"), {coditem}).isValid())
            throw Recusa(QStringLiteral("Este item já foi devolvido."));
        const qint64 vendido = Extrato::Milesimos(linha->value(QStringLiteral("qt")).toDouble());
        if (vendido <= 0 || Extrato::Milesimos(qtde) <= 0)
            throw Recusa(kQuantidadeInvalida);
        if (Extrato::Milesimos(qtde) > vendido)
            throw Recusa(QStringLiteral("A quantidade Informada é maior que a vendida."));
        const qint64 chave = insereItem(codTroca, numped, *linha, qtde);
        return chave;
    });
}

// Rounds each line before adding, so the total equals the sum of the line values: two lines of
// 0.333 at 1.01 give 34 + 34 = 68 centavos, not 67. qRound64 matters because 0.29 * 100.0 falls
// just below 29.
qint64 TotalCentavos(qint64 codTroca)
{
    qint64 total = 0;
    for (const QSqlRecord &r :
         Db::rows(QStringLiteral("SELECT Qtde, PrVenda FROM trocaitens WHERE CodTroca = ?"), {codTroca}))
        total += qRound64(Arredonda(r.value(0).toDouble() * r.value(1).toDouble(), 2) * 100.0);
    return total;
}

// Credit, order number and stock movements share one transaction, so a failure at any step leaves
// the return open and unchanged.
void ProcessaTroca(qint64 codTroca, qint64 numped)
{
    Db::emTransacao([&] {
        confereAberta(codTroca);
        // The order held, as billing and its reversal hold it: a reversal at
        // another workstation either ends before (the order is no longer
        // billed) or waits and then finds the credit.
        const auto pedido = Db::first(QStringLiteral("SELECT codcli FROM pedido WHERE numped = ? AND dtfatura IS NOT NULL"
                                                     " AND Estatistica = 'S' FOR UPDATE"),
                                      {numped});
        if (!pedido)
            throw Recusa(QStringLiteral("Não foi encontrado este pedido."));
        const QVariant codcli = pedido->value(0);
        Db::exec(QStringLiteral("UPDATE troca SET NumPed = ? WHERE CodTroca = ?"), {numped, codTroca});
        const qint64 total = TotalCentavos(codTroca);
        // The credit is stored as a negative value: 1234 centavos become -12.34. This row also
        // closes the return for confereAberta.
        Db::exec(QStringLiteral("INSERT INTO credcli (NumPedOrig, codcli, valor, codusuario, usuario, dtlancamento,"
                                " hrlancamento, Historico, CodTroca) VALUES (?, ?, ?, ?, ?, CURRENT_DATE, CURRENT_TIME, ?, ?)"),
                 {numped, codcli, double(-total) / 100.0, usuarioAtual(), Session::NomeUsuario,
                  QStringLiteral("Lançamento referente devolução de mercadoria."), codTroca});
        // Goods come back into stock; a service (a product that keeps no
        // stock) has nothing to bring back and gets no ledger row.
        const auto linhas = Db::rows(QStringLiteral("SELECT t.CodProd, t.Qtde, t.CodItem, p.revenda FROM trocaitens t"
                                                    " LEFT JOIN cadprod p ON p.codprod = t.CodProd WHERE t.CodTroca = ?"
                                                    " ORDER BY t.CodProd"),
                                     {codTroca});
        for (const QSqlRecord &l : linhas) {
            const QVariant revenda = l.value(3);
            // Only a filled value other than S skips the line. NULL, which the LEFT JOIN also
            // gives for a product no longer registered, still moves stock.
            if (!revenda.isNull() && revenda.toString() != QLatin1String("S"))
                continue;
            // The returned quantity is passed negated: 2 units back go in as -2.
            Extrato::Movimento m(Extrato::Tipo::EN, l.value(0).toInt(), -l.value(1).toDouble());
            m.numped = numped;
            m.coditem = l.value(2).toLongLong();
            m.codcli = codcli.toInt();
            Extrato::Lanca(m);
        }
    });
}

void ExcluiItem(qint64 codItemTr)
{
    Db::emTransacao([&] {
        const auto item = Db::first(QStringLiteral("SELECT CodTroca FROM trocaitens WHERE CodItemTr = ?"), {codItemTr});
        // A line already gone counts as removed, so a repeated call does nothing.
        if (!item)
            return;
        confereAberta(item->value(0).toLongLong());
        Db::exec(QStringLiteral("DELETE FROM trocaitens WHERE CodItemTr = ?"), {codItemTr});
    });
}

void Cancela(qint64 codTroca)
{
    Db::emTransacao([&] {
        // Unlike ExcluiItem, a repeated call is refused, because the return row no longer exists.
        confereAberta(codTroca);
        Db::exec(QStringLiteral("DELETE FROM trocaitens WHERE CodTroca = ?"), {codTroca});
        Db::exec(QStringLiteral("DELETE FROM troca WHERE CodTroca = ?"), {codTroca});
    });
}

} // namespace Trocas
