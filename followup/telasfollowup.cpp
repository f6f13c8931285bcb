/*
 * Fills the screen registry with one entry per screen of this area, each pairing a class name with
 * a function that builds that screen. RegistraTelasFollowup hands the pairs to ScreenRegistry::add
 * one after another and keeps no state of its own. Code that holds a name can then have the screen
 * opened without including its header, so the dependency on the concrete classes is gathered here.
 * The registration has to run before one of these names is first looked up.
 */
#include "telasfollowup.h"

#include "tfrmabc.h"
#include "tfrmanaliselucro.h"
#include "tfrmconsumoclienteproduto.h"
#include "tfrmprodutossemvenda.h"
#include "tfrmrelacaoprecos.h"
#include "tfrmrelacaovendas.h"
#include "tfrmrelhistoricoclientes.h"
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
#include "tfrmanalisevendaporcidade.h"
#include "tfrmrelclivendedor.h"
#include "tfrmvendaspordepartamento.h"
#include "tfrmvendasvendedor.h"
#include "tfrmetiquetapersona.h"
#include "tfrmimportador.h"
#include "tfrmetiquetagra.h"
#include "tfrmetiquetapeq.h"
#include "tfrmagendamento.h"
#include "tfrmdevolucaomercgarantia.h"
#include "tfrmreldevgarantia.h"
#include "tfrmrelrenovacaogarantia.h"
#include "tfrmsyspdv.h"
#include "tfrmtrocamercadoria.h"

#include "shell/screenregistry.h"

// Registering builds no screen: a lambda runs only when it is called through the registry. That
// matters because some constructors do real work. Those of TfrmABCProdutos, TfrmABCClientes and
// TfrmAcertoComissao run their search at once, so creating them here would read the database
// during registration. A new screen needs its header included above and a pair added below.
void RegistraTelasFollowup()
{
    // The lambdas capture nothing, so they stay valid after this function returns and can be
    // called repeatedly, each call giving a new dialog. The written return type turns the concrete
    // pointer into QDialog *, which gives all entries one signature whatever class they build.
    ScreenRegistry::add(QStringLiteral("TfrmEtiquetaPersona"),
                        [](QWidget *owner) -> QDialog * { return new TfrmEtiquetaPersona(owner); });
    // The quote importer is known from the start; the label screen opens it by name.
    ScreenRegistry::add(QStringLiteral("TfrmImportador"),
                        [](QWidget *owner) -> QDialog * { return new TfrmImportador(owner); });
    // The owner given at opening time goes straight to the constructor, and the new dialog comes
    // back as a raw pointer. Nothing here keeps or deletes it, so its lifetime is a matter for the
    // owner and the caller.
    ScreenRegistry::add(QStringLiteral("TfrmEtiquetaGra"),
                        [](QWidget *owner) -> QDialog * { return new TfrmEtiquetaGra(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmEtiquetaPeq"),
                        [](QWidget *owner) -> QDialog * { return new TfrmEtiquetaPeq(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmBaixaComissaoQuitacao"),
                        [](QWidget *owner) -> QDialog * { return new TfrmBaixaComissaoQuitacao(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmLiberacoes"),
                        [](QWidget *owner) -> QDialog * { return new TfrmLiberacoes(owner); });
    // The two ABC screens share one header, tfrmabc.h, but each needs its own entry, because a
    // screen is found by its key and not by its header.
    ScreenRegistry::add(QStringLiteral("TfrmABCProdutos"),
                        [](QWidget *owner) -> QDialog * { return new TfrmABCProdutos(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmABCClientes"),
                        [](QWidget *owner) -> QDialog * { return new TfrmABCClientes(owner); });
    // The key repeats the class name letter for letter, capitals included. The compiler checks the
    // class after "new" but not the text of the key, so a slip in the text would still compile and
    // leave the screen unknown under its expected name.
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
    ScreenRegistry::add(QStringLiteral("TfrmRelCliVendedor"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelCliVendedor(owner); });
    // No header above bears this class's name, so its declaration arrives through one of the other
    // includes. The same goes for TfrmVendasSecao, TfrmVendaPorFornecedor, TfrmAnalisePrazo and
    // TfrmProjecaoVendas below. Look for such shared headers before dropping an include that seems
    // to have no use.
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
    ScreenRegistry::add(QStringLiteral("TfrmDevolucaoMercGarantia"),
                        [](QWidget *owner) -> QDialog * { return new TfrmDevolucaoMercGarantia(owner); });
    // Class and key are both spelled "Grarantia", while the header is tfrmreldevgarantia.h. Code
    // that opens the screen by name has to use the key's spelling, so a rename must reach the
    // class, the key and those callers together.
    ScreenRegistry::add(QStringLiteral("TfrmRelDevGrarantia"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelDevGrarantia(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmTrocaMercadoria"),
                        [](QWidget *owner) -> QDialog * { return new TfrmTrocaMercadoria(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmSysPDV"),
                        [](QWidget *owner) -> QDialog * { return new TfrmSysPDV(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmAgendamento"),
                        [](QWidget *owner) -> QDialog * { return new TfrmAgendamento(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelRenovacaoGarantia"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelRenovacaoGarantia(owner); });
}
