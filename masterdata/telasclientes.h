#pragma once

// Registers the customer register (TfrmCadastroClientes) and the
// municipality search (TfrmProcMunicipios) with the screen registry.
void RegistraTelasClientes();
