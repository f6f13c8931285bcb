#include "telascaixa.h"

#include "tfrmalteracliente.h"
#include "tfrmcartacobranca.h"
#include "tfrmcontrolecartoes.h"
#include "tfrmemissaopromissoria.h"
#include "tfrmlancamentoavulsocontasreceber.h"
#include "tfrmcreddinheirocaixa.h"
#include "tfrmlanccredcliavulso.h"
#include "tfrmmanutencaotitulos.h"
#include "tfrmrecibo.h"
#include "tfrmrelcredcliente.h"
#include "tfrmfaturamento.h"
#include "tfrmrecebimentocaixa.h"
#include "tfrmlistabancos.h"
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
    ScreenRegistry::add(QStringLiteral("TfrmLancamentoAvulsoContasReceber"),
                        [](QWidget *owner) -> QDialog * { return new TfrmLancamentoAvulsoContasReceber(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmControleCartoes"),
                        [](QWidget *owner) -> QDialog * { return new TfrmControleCartoes(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmEmissaoPromissoria"),
                        [](QWidget *owner) -> QDialog * { return new TfrmEmissaoPromissoria(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmCartaCobranca"),
                        [](QWidget *owner) -> QDialog * { return new TfrmCartaCobranca(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRecibo"), [](QWidget *owner) -> QDialog * { return new TfrmRecibo(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmLancCredCliAvulso"),
                        [](QWidget *owner) -> QDialog * { return new TfrmLancCredCliAvulso(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelCredCliente"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelCredCliente(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmCredDinheiroCaixa"),
                        [](QWidget *owner) -> QDialog * { return new TfrmCredDinheiroCaixa(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmManutencaoTitulos"),
                        [](QWidget *owner) -> QDialog * { return new TfrmManutencaoTitulos(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmFaturamento"),
                        [](QWidget *owner) -> QDialog * { return new TfrmFaturamento(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRecebimentoCaixa"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRecebimentoCaixa(owner); });
}
