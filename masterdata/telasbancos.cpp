/*
 * Gives the screen registry a factory for each of the two money registers; a form is built only
 * when its factory runs.
 */
#include "telasbancos.h"

#include "tfrmcadastrobanco.h"
#include "tfrmcadastromoeda.h"

#include "shell/screenregistry.h"

void RegistraTelasBancos()
{
    ScreenRegistry::add(QStringLiteral("TfrmCadastroBanco"),
                        [](QWidget *owner) -> QDialog * { return new TfrmCadastroBanco(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmCadastroMoeda"),
                        [](QWidget *owner) -> QDialog * { return new TfrmCadastroMoeda(owner); });
}
