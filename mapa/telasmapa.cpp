#include "telasmapa.h"

#include "tfrmmapacliente.h"

#include "shell/screenregistry.h"

void RegistraTelasMapa()
{
    ScreenRegistry::add(QStringLiteral("TfrmMapaCliente"),
                        [](QWidget *owner) -> QDialog * { return new TfrmMapaCliente(owner); });
}
