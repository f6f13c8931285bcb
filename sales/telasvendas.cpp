/*
 * Fills ScreenRegistry with the dialogs for sales, quotes and services, including their customer,
 * product and order searches. Each entry pairs a text key with a factory, and a screen is built
 * only when its factory is called, with the owner passed to it. The keys are plain texts that the
 * compiler does not check against the class names, so renaming a class leaves its key as it was.
 */
#include "telasvendas.h"

#include "buscasorcamento.h"
#include "buscasservico.h"
#include "tfrmorcamentoqx.h"
#include "tfrmservicosqx.h"
#include "tfrmcancelpedidos.h"
#include "tfrmpesquisaprodutoqx.h"
#include "tfrmprocclientevenda.h"
#include "tfrmprocpedvenda.h"
#include "telasconsultapedidos.h"
#include "tfrmvendasqx.h"

#include "shell/screenregistry.h"

void RegistraTelasVendas()
{
    // Brings in the order consultation group as well, so one call to this function registers both
    // groups.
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
    ScreenRegistry::add(QStringLiteral("TfrmOrcamentoQX"),
                        [](QWidget *owner) -> QDialog * { return new TfrmOrcamentoQX(owner); });
    // Quotes and services have customer, product and order dialogs of their own, under keys
    // separate from the sales ones above.
    ScreenRegistry::add(QStringLiteral("TfrmProcClienteOrcamento"),
                        [](QWidget *owner) -> QDialog * { return new TfrmProcClienteOrcamento(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmPesquisaProdutoOrcamentoQX"),
                        [](QWidget *owner) -> QDialog * { return new TfrmPesquisaProdutoOrcamentoQX(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmProcPedOrcamento"),
                        [](QWidget *owner) -> QDialog * { return new TfrmProcPedOrcamento(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmServicosQX"),
                        [](QWidget *owner) -> QDialog * { return new TfrmServicosQX(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmProcClienteServico"),
                        [](QWidget *owner) -> QDialog * { return new TfrmProcClienteServico(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmPesquisaProdutoServicoQX"),
                        [](QWidget *owner) -> QDialog * { return new TfrmPesquisaProdutoServicoQX(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmProcPedServico"),
                        [](QWidget *owner) -> QDialog * { return new TfrmProcPedServico(owner); });
}
