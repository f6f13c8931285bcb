#pragma once
#include "platform/db.h"

#include <QSqlDatabase>
#include <QString>

// An expense paid at once to an employee (a seller's commission): one
// `contaspagar` row entered, due and paid today by the server's date, with
// the value paid equal to the value. Written inside the caller's
// transaction when there is one, so the payable and whatever the payment
// stamps are stored together or not at all.
struct TituloPago
{
    int codfunc = 0;
    int codconta = 0;
    qint64 centavos = 0;
    QString historico;
};

// Refuses (Recusa) an employee or a management account that does not exist,
// a value not above 0 and a history longer than its column. Returns the key.
qint64 LancaTituloPago(const TituloPago &t, QSqlDatabase db = Db::main());
