#pragma once
#include "platform/db.h"

#include <QSqlDatabase>

// Cancelling an employee order (a sales order charged to an employee,
// `pedido.codfuncdeb`) on the day it was typed: in one transaction the
// stock its lines took is given back through the stock ledger (only what
// its ledger rows moved: products not for resale took none and get none),
// and the order, its lines, its vouchers and its paid payables are deleted.
// Refused (Recusa) for an order of another day, or one gone (cancelled
// meanwhile at another workstation), so the stock comes back once.
void CancelaPedidoFuncionario(qint64 numped, QSqlDatabase db = Db::main());

QString MensagemCancelaOutroDia();
