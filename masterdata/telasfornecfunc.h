#pragma once

// Registers the supplier register (TfrmCadastroFornecedores) and the
// employee register (TfrmCadastroDeFuncionarios) with the screen registry.
void RegistraTelasFornecFunc();
