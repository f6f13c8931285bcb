#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Balances of money accounts and statements, one convention everywhere:
// credit is money coming into the account, so a positive balance is shown
// with " C" and anything else as its absolute amount with " D" (a balance of
// exactly zero shows "0,00 D", as the bank statements always have).
namespace Saldos {

// "1.234,56 C" / "30,00 D" / "0,00 D".
QString TextoSaldo(qint64 centavos);

// The figures of one account over a period, in centavos: the balance before
// the period, the movement inside it and the balance at its end.
struct Periodo
{
    qint64 anterior = 0;
    qint64 creditos = 0;
    qint64 debitos = 0;
    qint64 movimento() const { return creditos - debitos; }
    qint64 atual() const { return anterior + creditos - debitos; }
};

// The running balance after each line of a statement: `inicial` plus the
// credits and minus the debits of the lines so far (pairs credit, debit).
QList<qint64> Acumulados(qint64 inicial, const QList<QPair<qint64, qint64>> &creditoDebito);

} // namespace Saldos
