#include "telasfollowup.h"

#include "tfrmabc.h"
#include "tfrmanfinanciamentoprice.h"
#include "tfrmacertocomissao.h"
#include "tfrmanaliseliberacaopreco.h"
#include "tfrmbaixacomissaoquitacao.h"
#include "tfrmformulariocomissao.h"
#include "tfrmliberacoes.h"
#include "tfrmmanutcomissao.h"
#include "tfrmrelacaocomissao.h"
#include "tfrmrelcontrolepedido.h"
#include "tfrmreldtentrega.h"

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
    ScreenRegistry::add(QStringLiteral("TfrmRelControlePedido"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelControlePedido(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelDtEntrega"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelDtEntrega(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmAnaliseLiberacaoPreco"),
                        [](QWidget *owner) -> QDialog * { return new TfrmAnaliseLiberacaoPreco(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelacaoComissao"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelacaoComissao(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmAcertoComissao"),
                        [](QWidget *owner) -> QDialog * { return new TfrmAcertoComissao(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmManutComissao"),
                        [](QWidget *owner) -> QDialog * { return new TfrmManutComissao(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmFormularioComissao"),
                        [](QWidget *owner) -> QDialog * { return new TfrmFormularioComissao(owner); });
}
