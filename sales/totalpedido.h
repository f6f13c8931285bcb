#pragma once
#include "pedidovenda.h"

#include "platform/db.h"
#include "platform/emtransacao.h"

#include <QList>
#include <QSqlDatabase>
#include <type_traits>

// An order's total is held twice once the till has billed it: its lines
// (and the header summed from them) and its pending total, the receivable
// of parcel 0 that the till plans. Every write of an order's lines or
// figures runs through this rule, in the write's own transaction:
//   - the order's row and its receivable rows are locked first (the order
//     first, as billing and the till's plans lock it), so the till and the
//     write always see each other;
//   - once the till has fixed the order's total elsewhere than in a pending
//     total ("planned", PedidoFechado), the write is refused whole;
//   - after the write, the order's open pending total takes the lines' total
//     less what billing applied of an exchange or credit, and the order's
//     customer; an order deleted takes its pending total with it.
// An order is planned when:
//   - it counts in the statistics (the till's road), is billed (dtfatura) and
//     has no open pending total left: a plan or a conciliation turned it into
//     instalments, billing wrote a running account's final debit, or an
//     exchange or credit covered it whole; or
//   - it counts, is not billed and already has instalments of its own (a
//     quote turned into a sale at the till's plan);
//   - an employee purchase whose voucher was written ("Finalizar").
// Orders outside the till's road (the fiscal screens' staging orders) have
// no pending total and are never refused here.
namespace TotalPedido {

// The order as the rule found it, locked.
struct Pedido
{
    qint64 numped = 0;
    bool faturado = false;
    QString status;
    QList<qint64> pendentes;   // its open pending totals, in key order
    qint64 aplicado = 0;       // centavos billing applied of an exchange or credit
};

// The order is closed to writes: the till (or the voucher) holds its total.
class PedidoFechado : public RecusaPedido
{
public:
    using RecusaPedido::RecusaPedido;
};

// The open pending total of an order (parcel 0, no payment kind, not
// settled nor held by a deposit), over contasreceber's own columns: such a
// row is on no day of the cash book.
extern const QString kPendenteAberto;

// The refusal of a write to a planned order.
QString MensagemParcelado(qint64 numped);

// Locks the order and its receivable rows (FOR UPDATE) inside the caller's
// open transaction and refuses (PedidoFechado, RecusaPedido when the order
// is gone) a write the rule does not allow. The first read of the
// transaction: what the write reads afterwards is read as it stands once the
// order is held.
Pedido Trava(qint64 numped, QSqlDatabase db);

// After the write, in the same transaction: the open pending totals follow
// the order (the first takes the lines' total less what billing applied and
// the order's customer, any other 0), or go with an order deleted. Refuses
// (RecusaPedido) a total that would fall below what billing applied.
void Acompanha(const Pedido &p, QSqlDatabase db);

// The order a line is on (RecusaPedido when the line is gone), for a write
// that names only the line: read before the write's transaction.
qint64 PedidoDaLinha(qint64 coditem, QSqlDatabase db);

// "Lançar como Troca" on a line, inside the caller's write: its quantity,
// price, value and seller's commission change sign together, so the goods
// taken back take their commission back (a line turned twice is the line it
// was). Every screen that marks an exchange writes it through here; the
// header's figures are the caller's to rewrite.
void TrocaLinha(qint64 coditem, QSqlDatabase db);

// One write of an order's lines or figures, as one transaction: Trava,
// `escrita(const Pedido &)`, Acompanha. Returns what `escrita` returns.
template <typename F>
auto Escreve(qint64 numped, QSqlDatabase db, F &&escrita) -> std::invoke_result_t<F &, const Pedido &>
{
    using R = std::invoke_result_t<F &, const Pedido &>;
    return Db::emTransacao(db, [&]() -> R {
        const Pedido p = TotalPedido::Trava(numped, db);
        if constexpr (std::is_void_v<R>) {
            escrita(p);
            Acompanha(p, db);
        } else {
            R r = escrita(p);
            Acompanha(p, db);
            return r;
        }
    });
}

} // namespace TotalPedido
