#pragma once

// Registers the money-account register (TfrmCadastroBanco) and the
// payment-kind register (TfrmCadastroMoeda) with the screen registry.
void RegistraTelasBancos();
