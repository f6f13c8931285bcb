#pragma once

// Registers the customer card (TfrmFichaDeCliente) with the screen registry.
void RegistraTelasFicha();
