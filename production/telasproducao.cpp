/*
 * Fills the screen registry with the production dialogs: RegistraTelasProducao calls the registra
 * template once per class, and each call stores a class name together with a function that builds
 * that class. No screen is constructed at this point; construction waits until the stored function
 * is called with an owner.
 */
#include "telasproducao.h"

#include "telaficha.h"
#include "tfrmcadlote.h"
#include "tfrmcadmateriaprima.h"
#include "tfrmcancelamentolotes.h"
#include "tfrmgeradoros.h"
#include "tfrmimppedidosporlote.h"
#include "tfrmlancprodcarregamento.h"
#include "tfrmmotagemlote.h"
#include "tfrmcadprodinacabado.h"
#include "tfrmcalculodecustos.h"
#include "tfrmmontagemprodinacabado.h"
#include "tfrmmotagemprodutos.h"
#include "tfrmnovamontprodinacabados.h"
#include "tfrmnovamontprodutos.h"

#include "shell/screenregistry.h"

namespace {
template<typename T>
void registra(const char *classe)
{
    // The lambda captures nothing, since T is fixed by the template argument, and whoever calls it
    // gets a new dialog. T must have a constructor taking a QWidget owner and derive from QDialog,
    // or this does not compile.
    ScreenRegistry::add(QLatin1String(classe), [](QWidget *owner) -> QDialog * { return new T(owner); });
}
} // namespace

void RegistraTelasProducao()
{
    registra<TfrmNovaMontProdutos>("TfrmNovaMontProdutos");
    registra<TfrmNovaMontProdInacabados>("TfrmNovaMontProdInacabados");
    registra<TfrmMotagemProdutos>("TfrmMotagemProdutos");
    registra<TfrmMontagemProdInacabado>("TfrmMontagemProdInacabado");
    registra<TfrmCadMateriaPrima>("TfrmCadMateriaPrima");
    registra<TfrmCadProdInacabado>("TfrmCadProdInacabado");
    registra<TfrmCalculoDeCustos>("TfrmCalculoDeCustos");
    registra<TfrmCadLote>("TfrmCadLote");
    registra<TfrmMotagemLote>("TfrmMotagemLote");
    registra<TfrmCancelamentoLotes>("TfrmCancelamentoLotes");
    registra<TfrmImpPedidosPorLote>("TfrmImpPedidosPorLote");
    registra<TfrmGeradorOS>("TfrmGeradorOS");
    registra<TfrmFinalizaOS>("TfrmFinalizaOS");
    registra<TfrmRelOSPendentes>("TfrmRelOSPendentes");
    registra<TfrmNovaFichaProducao>("TfrmNovaFichaProducao");
    registra<TfrmFichaProducao>("TfrmFichaProducao");
    registra<TfrmLancProdCarregamento>("TfrmLancProdCarregamento");
    registra<TfrmRelDevolucao>("TfrmRelDevolucao");
}
