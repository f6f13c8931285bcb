/*
 * Cancels an employee's order by checking, under row locks, that it still exists, was typed today
 * and has no repaid voucher, and only then undoing it. The checks come before the first write, and
 * one transaction covers the stock, the deletions and the cash book, so a failure midway undoes
 * them together.
 */
#include "pedidofuncionario.h"

#include "banking/recusa.h"
#include "platform/clock.h"
#include "stock/extrato.h"
#include "platform/emtransacao.h"
#include "platform/marcalivrocaixa.h"

#include <QSqlRecord>

QString MensagemCancelaOutroDia()
{
    return QStringLiteral("Só é permitido cancelamento de pedido no mesmo dia que ele é digitado.");
}

void CancelaPedidoFuncionario(qint64 numped, QSqlDatabase db)
{
    Db::emTransacao(db, [&] {
        // An order not charged to an employee matches nothing here and is refused like a missing
        // one. A second cancellation waits on this lock, then finds no row, so the stock isn't
        // given back twice.
        const auto p = Db::first(QStringLiteral("SELECT dtpedido FROM pedido WHERE numped = ? AND codfuncdeb IS NOT NULL"
                                                " FOR UPDATE"),
                                 {numped}, db);
        if (!p)
            throw Recusa(QStringLiteral("Este pedido não existe mais: já foi cancelado. Nada foi alterado."));
        // Compared with the day given by Clock: an order typed at 23:50 can no longer be cancelled
        // at 00:10.
        if (p->value(0).toDate() != Clock::today())
            throw Recusa(MensagemCancelaOutroDia());
        // A voucher already repaid has its repayment booked as received: the
        // order stays, so that the voucher and its repayment stay together.
        if (!Db::rows(QStringLiteral("SELECT codvale FROM vale WHERE numped = ? AND (quitado = 'S' OR dtpagamento IS NOT NULL)"
                                     " FOR UPDATE"),
                      {numped}, db)
                 .isEmpty())
            throw Recusa(QStringLiteral("Este pedido não pode ser cancelado: o vale dele já foi quitado. Nada foi alterado."));
        Extrato::Estorna(Extrato::Documento::Pedido, numped, Extrato::Tipo::PN, db);
        Db::exec(QStringLiteral("DELETE FROM pedido WHERE numped = ?"), {numped}, db);
        Db::exec(QStringLiteral("DELETE FROM pedidoitens WHERE numped = ?"), {numped}, db);
        // Only open vouchers are left to delete at this point; a settled one, or one with a
        // payment date, was refused above.
        Db::exec(QStringLiteral("DELETE FROM vale WHERE numped = ?"), {numped}, db);
        // The order's paid payable leaves its day in the cash book.
        MarcaLivroCaixa::Apaga(MarcaLivroCaixa::Tabela::Pagar, QStringLiteral("NUMPED = ?"), {numped}, db);
    });
}
