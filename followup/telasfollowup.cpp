#include "telasfollowup.h"

#include "tfrmabc.h"
#include "tfrmanaliselucro.h"
#include "tfrmconsumoclienteproduto.h"
#include "tfrmprodutossemvenda.h"
#include "tfrmrelacaoprecos.h"
#include "tfrmrelacaovendas.h"
#include "tfrmrelhistoricoclientes.h"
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
    ScreenRegistry::add(QStringLiteral("TfrmAnaliseDeLucratividadePorPedido"),
                        [](QWidget *owner) -> QDialog * { return new TfrmAnaliseDeLucratividadePorPedido(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmAnaliseLucroSecao"),
                        [](QWidget *owner) -> QDialog * { return new TfrmAnaliseLucroSecao(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmAnaliseLucratividadePorItens"),
                        [](QWidget *owner) -> QDialog * { return new TfrmAnaliseLucratividadePorItens(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmProdutosSemVenda"),
                        [](QWidget *owner) -> QDialog * { return new TfrmProdutosSemVenda(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmConsumoClienteProduto"),
                        [](QWidget *owner) -> QDialog * { return new TfrmConsumoClienteProduto(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelHistoricoClientes"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelHistoricoClientes(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelacaoVendas"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelacaoVendas(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelacaoPrecos"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelacaoPrecos(owner); });
}
