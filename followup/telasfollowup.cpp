#include "telasfollowup.h"

#include "tfrmabc.h"
#include "tfrmanfinanciamentoprice.h"
#include "tfrmbaixacomissaoquitacao.h"
#include "tfrmliberacoes.h"

#include "shell/screenregistry.h"

void RegistraTelasFollowup()
{
    ScreenRegistry::add(QStringLiteral("TfrmBaixaComissaoQuitacao"),
                        [](QWidget *owner) -> QDialog * { return new TfrmBaixaComissaoQuitacao(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmLiberacoes"),
                        [](QWidget *owner) -> QDialog * { return new TfrmLiberacoes(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmABCProdutos"),
                        [](QWidget *owner) -> QDialog * { return new TfrmABCProdutos(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmABCClientes"),
                        [](QWidget *owner) -> QDialog * { return new TfrmABCClientes(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmAnFinanciamentoPRICE"),
                        [](QWidget *owner) -> QDialog * { return new TfrmAnFinanciamentoPRICE(owner); });
}
