#pragma once

// Registers the stock screens (goods receipt and its pickers).
void RegistraTelasEstoque();
