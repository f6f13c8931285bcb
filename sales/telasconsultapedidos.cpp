/*
 * Adds four dialogs to ScreenRegistry, each under its class name as a text key, with a factory
 * that builds it for the owner it is given, so no screen is constructed until its factory is
 * called.
 */
#include "telasconsultapedidos.h"

#include "tfrmconsultapedidos.h"
#include "tfrmvendafunc.h"

#include "shell/screenregistry.h"

void RegistraTelasConsultaPedidos()
{
    ScreenRegistry::add(QStringLiteral("TfrmConsultaPedidos"),
                        [](QWidget *owner) -> QDialog * { return new TfrmConsultaPedidos(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmVendaFunc"),
                        [](QWidget *owner) -> QDialog * { return new TfrmVendaFunc(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmPesqProduto"),
                        [](QWidget *owner) -> QDialog * { return new TfrmPesqProduto(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmPesqFuncVend"),
                        [](QWidget *owner) -> QDialog * { return new TfrmPesqFuncVend(owner); });
}
