#pragma once

// Registers the till's screens with the screen registry.
void RegistraTelasCaixa();
