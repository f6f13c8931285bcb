#pragma once

// Registers the screens of the account plans and own cheques.
void RegistraTelasBanking();
