#pragma once

// Registers the customer route map (TfrmMapaCliente) with the screen registry.
void RegistraTelasMapa();
