/*
 * Gives the screen registry a factory for the parameters screen and one for the company screen,
 * each returning a new object that belongs to the owner passed in.
 */
#include "telasparametros.h"

#include "screenregistry.h"
#include "tfrmcadastroempresa.h"
#include "tfrmparametros.h"

#include <QWidget>

void RegistraTelasParametros()
{
    ScreenRegistry::add(QStringLiteral("TfrmParametros"), [](QWidget *owner) { return new TfrmParametros(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmCadastroEmpresa"),
                        [](QWidget *owner) { return new TfrmCadastroEmpresa(owner); });
}
