#pragma once
#include "notapedido.h"
#include "regrasnf.h"

// Notes to negotiate: the company invoices to itself (registered as a
// customer) goods that are in fiscal stock beyond the physical stock; both
// stocks go down. A consolidation note takes its own CFOP and the internal
// rate.

struct NotaNegociar
{
    qint64 numped = 0;
    bool dentroDoEstado = true;
    bool consolidacao = false;
};

// The ICMS rate of the note: internal inside the state or for a
// consolidation note, else the rate for other states.
double AliquotaNotaNegociar(bool dentroDoEstado, bool consolidacao, double interno, double externo);

// The note of the staging order: every line taxed at the note's rate, the
// negotiation (or consolidation) CFOP, fiscal and physical stock lowered (the
// physical one through the stock ledger, one 'NG' row a line),
// the order stamped; one transaction. Refuses (RecusaNota) an order without
// lines or already invoiced.
NotaGerada GeraNotaNegociar(const NotaNegociar &n, QSqlDatabase db = Db::main());
