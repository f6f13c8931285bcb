/*
 * Keeps an order's pending receivable equal to its item lines while the order is being changed,
 * and refuses changes to an order already closed. The calls share one transaction: Trava locks the
 * order and returns a Pedido snapshot, the caller changes the lines, then Acompanha uses that
 * snapshot to rewrite the pending total. Refusals are thrown as exceptions carrying the operator's
 * message, so undoing what was already written falls to the caller's rollback.
 */
#include "totalpedido.h"

#include "platform/listachaves.h"
#include "platform/numbers.h"
#include "till/faturamento.h"

#include <QSet>
#include <QSqlRecord>

namespace TotalPedido {

// The same test is written in C++ in Trava's loop, where it picks the pending lines. Change both
// together, or Acompanha's WHERE will skip lines that Trava listed.
const QString kPendenteAberto = QStringLiteral("parcela = '0' AND IFNULL(acertado, '') <> 'S' AND IFNULL(moeda, 0) = 0"
                                               " AND dtquitacao IS NULL AND CodDeposito IS NULL");

namespace {

// NULL becomes an empty string and counts as no; a lowercase "s" does not match either.
bool ehS(const QVariant &v)
{
    return v.toString().trimmed() == QLatin1String("S");
}

QString mensagemContaCorrente(qint64 numped)
{
    return QStringLiteral("O pedido %1 já foi faturado em conta-corrente no caixa e não pode mais ser alterado."
                          " Nada foi gravado.")
        .arg(numped);
}

QString mensagemFinalizado(qint64 numped)
{
    return QStringLiteral("O pedido %1 já foi finalizado: o vale do funcionário já foi lançado. Nada foi gravado.")
        .arg(numped);
}

} // namespace

QString MensagemParcelado(qint64 numped)
{
    return QStringLiteral("O pedido %1 já foi parcelado no caixa em outra estação e não pode mais ser alterado."
                          " Nada foi gravado.")
        .arg(numped);
}

// Must run inside the transaction that makes the change, since the FOR UPDATE locks last no longer
// than that.
Pedido Trava(qint64 numped, QSqlDatabase db)
{
    // One locking read: the order, every receivable line that names it
    // (its pending total, its instalments, what billing applied, a running
    // account's debit) and an employee purchase's voucher. Current rows,
    // whatever this transaction read before.
    const QList<QSqlRecord> linhas = Db::rows(
        QStringLiteral("SELECT p.dtfatura IS NOT NULL, p.Estatistica, p.codfuncdeb IS NOT NULL, p.status,"
                       " r.codrec, r.parcela, r.acertado, IFNULL(r.moeda, 0), r.dtquitacao IS NULL AND r.CodDeposito IS NULL,"
                       " r.historico, r.vlliq, r.NumPedOrig,"
                       // Only to word the refusal: a running account's customer.
                       " (SELECT IFNULL(c.ContaCorrente, '') <> 'N' FROM cadcliente c WHERE c.codcli = p.codcli),"
                       " v.codvale"
                       " FROM pedido p LEFT JOIN contasreceber r ON r.numped = p.numped"
                       " LEFT JOIN vale v ON v.numped = p.numped AND p.codfuncdeb IS NOT NULL"
                       " WHERE p.numped = ? ORDER BY r.codrec FOR UPDATE"),
        {numped}, db);
    if (linhas.isEmpty())
        throw RecusaPedido(QStringLiteral("O pedido %1 não existe mais: foi excluído em outra estação. Nada foi gravado.")
                               .arg(numped));
    // The order's own columns repeat on every joined row, so the first row is enough.
    const QSqlRecord &pedido = linhas.first();
    Pedido p;
    p.numped = numped;
    p.faturado = pedido.value(0).toBool();
    p.status = pedido.value(3).toString().trimmed();
    const bool naEstatistica = ehS(pedido.value(1));
    const bool compraFuncionario = pedido.value(2).toBool();
    const QStringList aplicados = Faturamento::HistoricosAplicados(numped);
    bool parcelas = false;
    bool debitoContaCorrente = false;
    bool vale = false;
    QSet<qint64> vistos;
    for (const QSqlRecord &r : linhas) {
        // Read before the skip below: an order with no receivables still yields one row, with a
        // null codrec, and that row can carry the voucher.
        vale = vale || !r.value(13).isNull();
        // Several vouchers repeat each receivable in the join; without this check an applied
        // amount would be added twice.
        if (r.value(4).isNull() || vistos.contains(r.value(4).toLongLong()))
            continue;
        const qint64 codrec = r.value(4).toLongLong();
        vistos.insert(codrec);
        const QString parcela = r.value(5).toString().trimmed();
        const bool acertado = ehS(r.value(6));
        if (parcela == QLatin1String("0") && !acertado && r.value(7).toLongLong() == 0 && r.value(8).toBool()) {
            p.pendentes << codrec;
        } else if (parcela == QLatin1String("1") && aplicados.contains(r.value(9).toString())) {
            // Tested before the settled branch, so a credit that billing applied is not mistaken
            // for an instalment that closes the order.
            p.aplicado = SomaCentavosChecada(p.aplicado, Centavos(r.value(10).toDouble()));
        } else if (acertado) {
            parcelas = true;
            // Billing's running-account debit names no plan (a plan's
            // instalments carry the order they were planned for).
            debitoContaCorrente = debitoContaCorrente
                                  || (parcela == QLatin1String("1") && r.value(11).isNull() && r.value(12).toBool());
        }
    }
    if (compraFuncionario && vale)
        throw PedidoFechado(mensagemFinalizado(numped));
    // A remaining pending line keeps the order open even when it is billed. The running-account
    // flag affects the wording, not the decision.
    if (naEstatistica && p.pendentes.isEmpty() && (p.faturado || parcelas))
        throw PedidoFechado(p.faturado && debitoContaCorrente ? mensagemContaCorrente(numped) : MensagemParcelado(numped));
    return p;
}

// Quantity and price both change sign, so their product stays positive while vlliq turns negative:
// 2 x 5.00 = 10.00 becomes -2, -5.00 and -10.00. A second call restores the line.
void TrocaLinha(qint64 coditem, QSqlDatabase db)
{
    Db::exec(QStringLiteral("UPDATE pedidoitens SET qt = qt * -1, punit = punit * -1, vlliq = vlliq * -1,"
                            " vlcomissao = vlcomissao * -1 WHERE coditem = ?"),
             {coditem}, db);
}

// A plain read that takes no lock on the order.
qint64 PedidoDaLinha(qint64 coditem, QSqlDatabase db)
{
    const QVariant numped = Db::scalar(QStringLiteral("SELECT numped FROM pedidoitens WHERE coditem = ?"), {coditem}, db);
    if (!numped.isValid())
        throw RecusaPedido(QStringLiteral("Este item não está mais no pedido."));
    return numped.toLongLong();
}

// Call after the item lines are written, with the Pedido that Trava returned in the same
// transaction.
void Acompanha(const Pedido &p, QSqlDatabase db)
{
    if (p.pendentes.isEmpty())
        return;
    // The lines as this write left them, read as they stand (a locking
    // read, whatever this transaction read before; the order is held, so no
    // other write of them runs meanwhile).
    const auto agora = Db::first(QStringLiteral("SELECT (SELECT codcli FROM pedido WHERE numped = ?), ")
                                     + Db::somaCentavos(QStringLiteral("vlliq"))
                                     + QStringLiteral(" FROM pedidoitens WHERE numped = ? FOR UPDATE"),
                                 {p.numped, p.numped}, db);
    QVariantList chaves = Db::values(p.pendentes);
    const QString quais = QStringLiteral("codrec IN (%1) AND ").arg(Db::placeholders(p.pendentes.size())) + kPendenteAberto;
    // The sum yields a row even with no items, so a missing order shows up as a null codcli.
    if (!agora || agora->value(0).isNull()) {
        // The order is gone: its pending total with it.
        Db::exec(QStringLiteral("DELETE FROM contasreceber WHERE ") + quais, chaves, db);
        return;
    }
    const qint64 itens = Db::centavos(agora->value(1));
    const qint64 pendente = SubtraiCentavosChecada(itens, p.aplicado);
    // Zero is accepted; a negative or out-of-range result is refused.
    if (pendente == kCentavosForaDoAlcance || pendente < 0)
        throw RecusaPedido(QStringLiteral("O total do pedido %1 ficaria em %2, abaixo dos %3 de troca ou crédito que o"
                                          " faturamento já abateu dele. Nada foi gravado.")
                               .arg(QString::number(p.numped), FormatarCentavos(itens), FormatarCentavos(p.aplicado)));
    QVariantList v{p.pendentes.first(), double(pendente) / 100.0, agora->value(0)};
    v << chaves;
    Db::exec(QStringLiteral("UPDATE contasreceber SET vlliq = IF(codrec = ?, ?, 0), codcli = ? WHERE ") + quais, v, db);
}

} // namespace TotalPedido
