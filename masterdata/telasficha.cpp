/*
 * Registers the factory that builds the customer card for a given owner.
 */
#include "telasficha.h"

#include "tfrmfichadecliente.h"

#include "shell/screenregistry.h"

void RegistraTelasFicha()
{
    ScreenRegistry::add(QStringLiteral("TfrmFichaDeCliente"),
                        [](QWidget *owner) -> QDialog * { return new TfrmFichaDeCliente(owner); });
}
