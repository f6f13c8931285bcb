#pragma once
#include "banking/saldos.h"

#include <QDate>
#include <QList>
#include <QString>

// The cash report: the cash receipts of customers and the payments to
// suppliers of a period, with their accounting account, and the balance
// before the period. Money in (a receipt) is credit, money out (a payment)
// debit, as on the bank statements. Each equal payment is its own line.
namespace RelCaixa {

struct Linha
{
    QDate data;
    qint64 codigo = 0;       // the customer or the supplier
    QString contaN4;         // accounting account
    QString origemDestino;
    QString historico;
    qint64 entrada = 0;      // centavos
    qint64 saida = 0;        // centavos
};

struct Filtro
{
    QDate d1;
    QDate d2;
    // An accounting account (level 4) as typed; empty: every account.
    QString conta;
};

struct Resultado
{
    QList<Linha> linhas;
    // anterior: receipts minus payments before D1; creditos and debitos:
    // the receipts and payments of the lines.
    Saldos::Periodo saldos;
    // The last movement before D1 (invalid when none).
    QDate ultimaAntes;
};

// One statement for the lines (by date, receipts before payments, then by
// key) and one for the balance and last date before the period.
Resultado Pesquisa(const Filtro &f);

} // namespace RelCaixa
