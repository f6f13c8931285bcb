#pragma once
#include "platform/db.h"

#include <QSqlDatabase>
#include <QString>

// Management accounts the program refers to by number: 1 (sales and titles
// without an account), 2 (employee vouchers), 9 (card fees).
bool ContaGerencialFixa(int codconta);

// Why this management account cannot be deleted, or an empty text when it
// can: the program's own accounts, and accounts a payable or receivable
// title is booked on, stay.
QString MotivoNaoExcluiContaGerencial(int codconta, QSqlDatabase db = Db::main());

// The accounting description of a level-4 code; empty when there is none.
QString DescricaoContaN4(const QString &codigo, QSqlDatabase db = Db::main());
