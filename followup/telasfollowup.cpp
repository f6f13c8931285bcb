#include "telasfollowup.h"

#include "tfrmabc.h"
#include "tfrmanfinanciamentoprice.h"
#include "tfrmbaixacomissaoquitacao.h"
#include "tfrmliberacoes.h"
#include "tfrmanalisevendaporcidade.h"
#include "tfrmrelclivendedor.h"
#include "tfrmvendaspordepartamento.h"
#include "tfrmvendasvendedor.h"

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
    ScreenRegistry::add(QStringLiteral("TfrmRelCliVendedor"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelCliVendedor(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmAnaliseDePositivacaoClientes"),
                        [](QWidget *owner) -> QDialog * { return new TfrmAnaliseDePositivacaoClientes(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmVendasVendedor"),
                        [](QWidget *owner) -> QDialog * { return new TfrmVendasVendedor(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmVendasPorDepartamento"),
                        [](QWidget *owner) -> QDialog * { return new TfrmVendasPorDepartamento(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmVendasSecao"),
                        [](QWidget *owner) -> QDialog * { return new TfrmVendasSecao(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmVendaPorFornecedor"),
                        [](QWidget *owner) -> QDialog * { return new TfrmVendaPorFornecedor(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmAnaliseVendaPorCidade"),
                        [](QWidget *owner) -> QDialog * { return new TfrmAnaliseVendaPorCidade(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelatorioVendasTipoPagamento"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelatorioVendasTipoPagamento(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmAnalisePrazo"),
                        [](QWidget *owner) -> QDialog * { return new TfrmAnalisePrazo(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmProjecaoVendas"),
                        [](QWidget *owner) -> QDialog * { return new TfrmProjecaoVendas(owner); });
}
