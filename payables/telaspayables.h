#pragma once

// Registers the payable screens.
void RegistraTelasPayables();
