#pragma once
#include <QDate>
#include <QString>

// Money moved between the company's money accounts (tills and bank
// accounts). Every move is a pair of MovCaixa rows written in one
// transaction: "C" on the account the money enters, then "D" on the one it
// leaves, both on the management account of the parameters for transfers.
// A move that does not hold is refused (Recusa) before anything is written.
namespace Movimentos {

// What the person typed on a transfer.
struct Transferencia
{
    QString valor;       // "150,00"
    QString origem;      // money account the cash leaves
    QString destino;     // money account the cash enters
    QString historico;
};

// What the person typed on a cash deposit into a bank.
struct Deposito
{
    QString numBanco;    // the bank (register of banks)
    QString agencia;
    QString contaCorrente;
    QDate dtDeposito;
    QString valor;
    QString origem;      // money account the cash leaves (usually a till)
    QString destino;     // money account the cash enters (the bank account)
    QString historico;
};

// The management account that transfers are booked on; 0 when unset.
int ContaTransferencia();

// The history as it is stored: upper case, plain letters, no apostrophes.
QString HistoricoGravado(const QString &typed);

// Writes the transfer's two rows; gives the key of its "D" row.
qint64 Transfere(const Transferencia &t);

// Writes the deposit and its two movement rows in one transaction; gives the
// deposit's number (its row's key).
qint64 Deposita(const Deposito &d);

} // namespace Movimentos
