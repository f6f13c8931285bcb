#pragma once
#include "platform/db.h"

#include <QList>
#include <QSqlDatabase>

// The fiscal stock (cadprod.quota) moved by exit invoices: lowered when a
// note is issued or a line typed, given back when a note is cancelled or a
// typed line deleted. Runs inside the caller's transaction.
struct MovimentoFiscal
{
    qint64 codprod = 0;
    double qt = 0;   // positive: goods leave (quota goes down)
};
void BaixaEstoqueFiscal(const QList<MovimentoFiscal> &movimentos, QSqlDatabase db = Db::main());
void DevolveEstoqueFiscal(const QList<MovimentoFiscal> &movimentos, QSqlDatabase db = Db::main());
