#pragma once

// Registers the sales screens: the sales order screen, its search dialogs
// and the order cancelling screen.
void RegistraTelasVendas();
