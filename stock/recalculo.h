#pragma once
#include <QDate>
#include <QSqlDatabase>

#include <functional>

// Rebuilds of the stock counters from the documents. Each rebuild is a few
// set-based statements over all products inside one transaction: it either
// rewrites every product or, when any statement fails, leaves every counter
// as it was. `progresso(passo, passos)` is called before each step (from the
// thread the rebuild runs in).
namespace Recalculo {

using Progresso = std::function<void(int passo, int passos)>;

// The physical stock `qtestoque` of every product, counting exactly the
// movements the live rules make (so that rebuild, counters and ledger agree):
// + the entries of posted notes of kinds 'B' and 'AB' (returns of negotiated
//   sales included);
// - every order line whose stock was taken, once: a sale or service line
//   that took it at the line or at its quote's conversion ('PN' row naming
//   the line) or at billing ('SP' row naming the line); the lines of a total
//   return to a supplier ('SD' rows), of a finished employee purchase (its
//   voucher) and of a note to negotiate or of consolidation ('NG' rows). An
//   open quote never counts;
// + used goods taken back when billing applied their exchange;
// + the difference (counted - stock at typing) of every line of an applied
//   physical count;
// - warehouse withdrawals ('RA' and 'MA' rows of the raw-material ledger);
// +/- production: the ledger rows of production orders and sheets that moved
//   the physical stock (goods made in, raw material and unfinished goods out).
// Only goods for resale carry stock: every other product becomes 0, as does
// a good with no movement.
void Fisico(QSqlDatabase db, const Progresso &progresso = {});

// The fiscal stock `quota` of every product: entries of posted notes of
// kinds 'A' and 'AB' (not the returns of negotiated sales, which leave the
// fiscal stock alone), less the exits of issued, uncancelled sale invoices, plus the
// productions: the lines of posted production sheets (consumption negative)
// and the ledger rows of production orders that moved the fiscal stock. When a fiscal count of last year was
// applied, the start is the sum of its counted lines and only this year's
// documents are added; otherwise all time from 0.
void Fiscal(QSqlDatabase db, const Progresso &progresso = {});

// The dated position of `data` of every good (`revenda` other than 'N'): the
// missing rows are added with the product's costs, and the fiscal stock of
// every row of that day is rebuilt from the documents up to that day. The
// physical stock and the costs of existing rows are kept. A date after today
// is refused (Extrato::Recusa) and changes nothing.
void Posicao(const QDate &data, QSqlDatabase db, const Progresso &progresso = {});

// The refusal of a position date in the future.
QString mensagemDataFutura();

} // namespace Recalculo
