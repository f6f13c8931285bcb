#pragma once

// Registers the parameters and company screens, opened by the actions
// CadParametro and CadEmpresa.
void RegistraTelasParametros();

