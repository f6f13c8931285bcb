#pragma once
#include <QSqlDatabase>

// The code a new section takes: one more than both the last code handed out
// and the largest existing code. Locks the counter row until the caller's
// transaction ends, so run it inside the transaction that inserts the
// section: a second workstation waits there and then gets the next code.
// Throws Db::Error.
int ProximoCodigoSecao(QSqlDatabase db);

// The code "Novo" shows before saving; not reserved (the save takes the
// real one with ProximoCodigoSecao).
int SugestaoCodigoSecao(QSqlDatabase db);
