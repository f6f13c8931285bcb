/*
 * Adds factories for the customer form and the municipality search, keyed by class name, each
 * creating its dialog under the given owner.
 */
#include "telasclientes.h"

#include "tfrmcadastroclientes.h"
#include "tfrmprocmunicipios.h"

#include "shell/screenregistry.h"

void RegistraTelasClientes()
{
    ScreenRegistry::add(QStringLiteral("TfrmCadastroClientes"),
                        [](QWidget *owner) -> QDialog * { return new TfrmCadastroClientes(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmProcMunicipios"),
                        [](QWidget *owner) -> QDialog * { return new TfrmProcMunicipios(owner); });
}
