#pragma once

// Registers the product register's supplier and section search dialogs.
void RegistraTelasPesqProd();
