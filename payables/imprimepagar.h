#pragma once
#include <QList>
#include <QString>

class TextPrinter;

// The text pages of the employee screens, built into a TextPrinter (the
// screens hand it to the preview; tests read its pages).

// "Recibo de Vale": 33 x 96, the value in figures and in words, the
// history, the date and the employee's signature. The voucher must exist.
void MontaReciboVale(TextPrinter &tp, qint64 codvale);

// "Holerite": one 33 x 96 page a payslip, in the order given. With an
// observation (more than blanks) it is printed on every page.
void MontaHolerites(TextPrinter &tp, const QList<qint64> &coddebitos, const QString &observacao);

// "Pedido de Funcionário": the order twice on one 66-line page (the second
// copy 33 lines lower); an order too long for its half goes on over
// further pages instead of running into the second copy.
void MontaPedidoFuncionario(TextPrinter &tp, qint64 numped);

// "Relação de Pedidos": every employee order, newest first, with the count
// and the sum of the printed rows.
void MontaRelacaoPedidosFuncionario(TextPrinter &tp);
