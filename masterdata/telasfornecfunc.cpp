/*
 * Adds the supplier and employee forms to the screen registry as factories, so that they can be
 * opened by name and built on demand.
 */
#include "telasfornecfunc.h"

#include "tfrmcadastrodefuncionarios.h"
#include "tfrmcadastrofornecedores.h"

#include "shell/screenregistry.h"

void RegistraTelasFornecFunc()
{
    ScreenRegistry::add(QStringLiteral("TfrmCadastroFornecedores"),
                        [](QWidget *owner) -> QDialog * { return new TfrmCadastroFornecedores(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmCadastroDeFuncionarios"),
                        [](QWidget *owner) -> QDialog * { return new TfrmCadastroDeFuncionarios(owner); });
}
