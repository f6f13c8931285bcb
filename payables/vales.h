#pragma once
#include "platform/db.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// Employee vouchers (`vale`): cash handed to an employee in advance. The
// voucher and the cash leaving the till (a paid payable) are written in one
// transaction; the repayment marks the voucher repaid and writes the cash
// coming back as a settled receivable, also in one transaction. A refusal
// throws Recusa (banking/recusa.h) naming the field; nothing is written.

struct NovoVale
{
    int codfunc = 0;
    QDate dtvenc;
    double valor = 0;
    QString historico;
};

// The history of the voucher's payable and receivable.
QString HistoricoVale(const QString &nomeFuncionario);

// Writes a voucher (today, account 2, open) and its paid payable (cash kind
// and voucher account of the parameters, the user's till). Returns the
// voucher's number.
qint64 GravaVale(const NovoVale &v, QSqlDatabase db = Db::main());

// Records the repayment of an open voucher: the voucher is marked repaid
// today by the logged-in user and the settled receivable of its value is
// written. A voucher repaid already (here or at another workstation), gone,
// or whose value is no longer `valorLido` (the one the screen showed) is
// refused, naming it.
void QuitaVale(qint64 codvale, double valorLido, QSqlDatabase db = Db::main());
