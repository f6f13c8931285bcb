#pragma once

// Registers the fiscal screens: the invoice generator and the invoice
// screen, the layouts, Série D and service notes with their searches, and
// the view, edit and cancel screens of exit invoices.
void RegistraTelasFiscal();
