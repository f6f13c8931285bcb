#pragma once
#include "platform/db.h"

#include <QSqlDatabase>
#include <QDateTime>
#include <QString>

// Credit releases: a row of `liberacoes` lets one order of one customer pass
// the credit checks of the sale and of the till's plan.

struct Liberacao
{
    qint64 pedido = 0;
    int codcli = 0;
    QString justificativa;
    QDateTime aberta;   // when the screen was opened: the row's Data and Hora
};

// Stores a release by the logged-in user. Refused (Recusa, nothing written):
// a reason shorter than 7 characters once trimmed or longer than 150, an
// unknown customer or order, and an order that is not that customer's.
qint64 GravaLiberacao(const Liberacao &l, QSqlDatabase db = Db::main());

// The customer's credit limit less all his unpaid titles, in centavos.
qint64 DisponivelCentavos(int codcli, QSqlDatabase db = Db::main());

// The customer's titles unpaid 5 days or more past due, most overdue first:
// dtvencimento, moeda (the kind's name), vlliq, atraso (days).
QString SqlTitulosEmAtraso();
