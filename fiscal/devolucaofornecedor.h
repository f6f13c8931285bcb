#pragma once
#include "notapedido.h"
#include "regrasnf.h"

// Returns of goods to a supplier (registered as a customer marked
// `fornecedor` 'S') on an exit invoice that refers to the supplier's invoice.

// The ICMS of a returned line of `qt` x `preco` at the supplier's own rate
// (`percIcms`, an integer percentage) with its base reduction `reducao` (%):
// base (price less the reduction) x qt, value base x rate truncated to 3
// places; no ICMS when the rate is 0 or less.
void IcmsDevolucao(ImpostosItem &impostos, double qt, double preco, int percIcms, double reducao);

// The note of the staging order of a return: the purchase-return CFOP by
// the supplier's state, the supplier's rate and reduction, the fiscal stock
// lowered; a total return also takes the goods out of physical stock with
// one 'SD' ledger row a line. One transaction. Refuses (RecusaNota) an
// order without lines or already invoiced.
NotaGerada GeraNotaDevolucao(qint64 numped, bool total, QSqlDatabase db = Db::main());
