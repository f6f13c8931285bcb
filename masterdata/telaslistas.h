#pragma once

// Registers the master-data lists with the screen registry: customers by
// branch, customers without movement, birthdays, suppliers and products by
// supplier.
void RegistraTelasListas();
