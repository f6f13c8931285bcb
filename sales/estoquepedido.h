#pragma once
#include "platform/db.h"

#include <QSqlDatabase>
#include <QString>

// Every line of a stored order takes its stock through the ledger writer, as
// the sales screen's lines do: one 'PN' row per line (resale goods move the
// physical counter, services and fixed assets only leave their row), inside
// the caller's transaction. A product whose stock cannot cover its lines
// refuses the whole order with EstoqueInsuficiente naming the product.
// Returns the rows written.
int BaixaEstoquePedido(qint64 numped, const QString &codUsuario, const QString &usuario,
                       QSqlDatabase db = Db::main());
