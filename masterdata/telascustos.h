#pragma once

// Registers the product register ("CALCULO DE CUSTOS").
void RegistraTelasCustos();
