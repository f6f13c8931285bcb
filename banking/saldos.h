#pragma once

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

} // namespace Saldos
