#include "telascaixa.h"

#include "tfrmalteracliente.h"
#include "tfrmanalisecontasrecebervendedor.h"
#include "tfrmespeciepagamento.h"
#include "tfrmlistabancos.h"
#include "tfrmmovcaixa.h"
#include "tfrmrelacaocartaocredito.h"
#include "tfrmrelacaoinadimplencia.h"
#include "tfrmrelacaorecebimentocaixa.h"
#include "tfrmreltitulosabertos.h"
#include "tfrmtitulosliquidadosperiodo.h"
#include "tfrmsangria.h"

#include "shell/screenregistry.h"

void RegistraTelasCaixa()
{
    ScreenRegistry::add(QStringLiteral("TfrmSangria"), [](QWidget *owner) -> QDialog * { return new TfrmSangria(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmAbastecimento"),
                        [](QWidget *owner) -> QDialog * { return new TfrmAbastecimento(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmAlteraCliente"),
                        [](QWidget *owner) -> QDialog * { return new TfrmAlteraCliente(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmListaBancos"),
                        [](QWidget *owner) -> QDialog * { return new TfrmListaBancos(owner); });
    // Receivable reports and the till movement.
    ScreenRegistry::add(QStringLiteral("TfrmRelTitulosAbertos"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelTitulosAbertos(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelacaoInadimplencia"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelacaoInadimplencia(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmTitulosLiquidadosPeriodo"),
                        [](QWidget *owner) -> QDialog * { return new TfrmTitulosLiquidadosPeriodo(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelacaoRecebimentoCaixa"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelacaoRecebimentoCaixa(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmMovCaixa"), [](QWidget *owner) -> QDialog * { return new TfrmMovCaixa(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmAnaliseContasReceberVendedor"),
                        [](QWidget *owner) -> QDialog * { return new TfrmAnaliseContasReceberVendedor(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmEspeciePagamento"),
                        [](QWidget *owner) -> QDialog * { return new TfrmEspeciePagamento(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelacaoCartaoCredito"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelacaoCartaoCredito(owner); });
}
