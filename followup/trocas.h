#pragma once
#include "banking/recusa.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

// Guarantee returns and goods exchanges: one `troca` header and its
// `trocaitens` lines, each pointing at the order line it comes from. For
// every order line the quantities returned (both kinds together) never
// exceed what was sold; each line is checked with the order line locked, so
// two workstations returning the same line at once cannot pass it together.
// Refusals are Recusa with the message for the person.
namespace Trocas {

// A quantity typed with a decimal comma ("1,5" is one and a half; the
// keypad's "1.5" too), read by the kit's quantity reader: a text that is no
// quantity, a negative one or one with more than three decimals is refused
// with the reader's text naming the box by its caption `campo`; empty or 0
// with "Não foi informada uma quantidade válida.".
double LeQuantidade(const QString &digitado, const QString &campo = QStringLiteral("Quantidade"));

// The order line's quantity still open to return: sold less what returns
// and exchanges already took (at three decimals).
double Saldo(qint64 coditem);

// A guarantee return's header (date and time now, the user); its key.
qint64 AbreDevolucao();
// Returns `qtde` of an order line under guarantee; refused with
// "Quantidade maior que a permitida." when sold < returned + qtde. Returns
// the line's key.
qint64 DevolveItem(qint64 codTroca, qint64 coditem, double qtde);

// An exchange's header (order 0, today, the user, value 0); its key.
qint64 AbreTroca();
// Adds an order line of `numped` to an exchange: refused when any return or
// exchange already took part of it ("Este item já foi devolvido."), when its
// sold quantity is 0 or less ("Não foi informada uma quantidade válida."), or
// when `qtde` exceeds it ("A quantidade Informada é maior que a vendida.").
qint64 DevolveItemTroca(qint64 codTroca, qint64 numped, qint64 coditem, double qtde);
// The exchange's total in centavos: each line's quantity x price rounded to
// the centavo, summed.
qint64 TotalCentavos(qint64 codTroca);
// Processes an exchange, all or nothing: stores its order, writes the
// customer's (negative) credit and brings each returned quantity back into
// stock through the stock ledger, for products that keep stock. Refused when
// the order is not a billed, counting order or the exchange was processed
// already.
void ProcessaTroca(qint64 codTroca, qint64 numped);

// Removes one returned line / a whole return or exchange not processed.
void ExcluiItem(qint64 codItemTr);
void Cancela(qint64 codTroca);

} // namespace Trocas
