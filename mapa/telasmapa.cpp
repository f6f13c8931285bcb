/*
 * Installs the web view and registers the map dialog's factory under its class name.
 */
#include "telasmapa.h"

#include "navegadorweb.h"
#include "tfrmmapacliente.h"

#include "shell/screenregistry.h"

void RegistraTelasMapa()
{
    InstalaNavegadorWeb();
    ScreenRegistry::add(QStringLiteral("TfrmMapaCliente"),
                        [](QWidget *owner) -> QDialog * { return new TfrmMapaCliente(owner); });
}
