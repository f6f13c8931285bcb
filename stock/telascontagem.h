#pragma once

// Registers the screens of the counts, the stock rebuilds and statement, the
// fiscal inventory book, the stock regulator and the warehouse withdrawals.
void RegistraTelasContagem();

