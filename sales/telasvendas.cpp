#include "telasvendas.h"

#include "tfrmcancelpedidos.h"
#include "tfrmpesquisaprodutoqx.h"
#include "tfrmprocclientevenda.h"
#include "tfrmprocpedvenda.h"
#include "telasconsultapedidos.h"
#include "tfrmvendasqx.h"

#include "shell/screenregistry.h"

void RegistraTelasVendas()
{
    RegistraTelasConsultaPedidos();
    ScreenRegistry::add(QStringLiteral("TfrmVendasQX"),
                        [](QWidget *owner) -> QDialog * { return new TfrmVendasQX(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmCancelPedidos"),
                        [](QWidget *owner) -> QDialog * { return new TfrmCancelPedidos(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmProcClienteVenda"),
                        [](QWidget *owner) -> QDialog * { return new TfrmProcClienteVenda(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmProcPedVenda"),
                        [](QWidget *owner) -> QDialog * { return new TfrmProcPedVenda(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmPesquisaProdutoQX"),
                        [](QWidget *owner) -> QDialog * { return new TfrmPesquisaProdutoQX(owner); });
}
