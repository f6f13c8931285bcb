#include "telascaixa.h"

#include "tfrmalteracliente.h"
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
    ScreenRegistry::add(QStringLiteral("TfrmFaturamento"),
                        [](QWidget *owner) -> QDialog * { return new TfrmFaturamento(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRecebimentoCaixa"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRecebimentoCaixa(owner); });
}
