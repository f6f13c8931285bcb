#pragma once
#include "platform/db.h"
#include "stock/notassaidaretorno.h"

// The exit-invoice side of the return of a negotiated sale: the exit note
// "a negociar" copied, lines included, as an entry document of the company
// (`EntSai` 'ENTRADA') with the company's number, the return CFOP, the
// issuing user and today's date; its values, carrier, seal and customer are
// the exit note's. Moves no stock. Runs in the caller's transaction (or its
// own). Returns the copy's key; 0 when the exit note does not exist.
qint64 CopiaNotaNegociarComoEntrada(qint64 numtranssaida, const RetornoNegociado::NumeroNota &numero,
                                    const QString &cfop, QSqlDatabase db = Db::main());

// Installs the company's numbering service and the copy above into the
// goods-entry return (called once at start).
void InstalaRetornoNegociado();
