#include "telasbanking.h"

#include "tfrmcadastogrupocontas.h"
#include "tfrmcadastrocontagerencial.h"
#include "tfrmcadcontacontabil.h"

#include "shell/screenregistry.h"

void RegistraTelasBanking()
{
    ScreenRegistry::add(QStringLiteral("TfrmCadContaContabil"),
                        [](QWidget *owner) { return new TfrmCadContaContabil(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmCadastoGrupoContas"),
                        [](QWidget *owner) { return new TfrmCadastoGrupoContas(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmCadastroContaGerencial"),
                        [](QWidget *owner) { return new TfrmCadastroContaGerencial(owner); });
}
