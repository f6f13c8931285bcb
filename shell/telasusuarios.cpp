/*
 * Enters two dialogs in the screen registry by class name, each with a lambda that creates a fresh
 * instance for the owner it receives.
 */
#include "telasusuarios.h"

#include "screenregistry.h"
#include "tfrmcadastrousuario.h"
#include "tfrmcadperfil.h"

void RegistraTelasUsuarios()
{
    ScreenRegistry::add(QStringLiteral("TfrmCadastroUsuario"),
                        [](QWidget *owner) -> QDialog * { return new TfrmCadastroUsuario(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmCadPerfil"),
                        [](QWidget *owner) -> QDialog * { return new TfrmCadPerfil(owner); });
}
