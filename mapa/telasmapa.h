#pragma once

// Registers the customer route map (TfrmMapaCliente) with the screen
// registry and installs the web view of the screens that show a page.
void RegistraTelasMapa();
