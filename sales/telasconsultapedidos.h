#pragma once

// Registers the order consultation and the employee purchase.
void RegistraTelasConsultaPedidos();
