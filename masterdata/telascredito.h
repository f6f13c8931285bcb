#pragma once
#include <QtGlobal>

// The order a credit-analysis order view shows next (set by the one opening
// it, read when the registry creates the view).
qint64 &NumPedConsulta();

// Registers the order views of the credit analysis (TfrmPedidoConsulta for a
// settled title, TfrmPedidoConsulta2 for an open one).
void RegistraTelasCredito();
