/*
 * Fills the screen registry with the banking screens, pairing each class name, as text, with a
 * function that builds the screen for a given owner. Nothing is built while registering: a
 * constructor, with its widgets and queries, runs only when its function is called. The headers
 * above are needed in full because the lambdas create the objects with new. A further screen
 * therefore needs its header included and one more entry below.
 */
#include "telasbanking.h"

#include "tfrmcadastogrupocontas.h"
#include "tfrmcadastrocontagerencial.h"
#include "tfrmcadcontacontabil.h"
#include "tfrmcadastrochequeproprio.h"
#include "tfrmcadcorrentista.h"
#include "tfrmconciliacaoch.h"
#include "tfrmconsultaportador.h"
#include "tfrmrelcheques.h"
#include "tfrmcontrolecheques.h"
#include "tfrmmanutencaocheques.h"
#include "tfrmcredchproprio.h"
#include "tfrmlotecheques.h"
#include "tfrmrelchequesproprioutilizados.h"
#include "tfrmtransferencianumerarios.h"
#include "tfrmdepositodinheiro.h"
#include "tfrmextratobancario.h"
#include "tfrmlancextratobancario.h"
#include "tfrmlivrocaixa.h"
#include "tfrmrelcaixa.h"
#include "tfrmcaixasimples.h"
#include "tfrmextratocontasgerenciais.h"
#include "tfrmfluxocaixareal.h"
#include "tfrmmovperiodo.h"
#include "tfrmpontoequilibrio.h"
#include "tfrmresultadoempresa.h"

#include "shell/screenregistry.h"

// Has to run before a screen is asked for by one of these names. The lambdas capture nothing, so
// they keep no state between calls: two calls of one entry give two separate screens. No pointer
// is kept here either; the new screen goes straight to whoever called the function, with the owner
// already given to its constructor.
void RegistraTelasBanking()
{
    ScreenRegistry::add(QStringLiteral("TfrmCadContaContabil"),
                        [](QWidget *owner) { return new TfrmCadContaContabil(owner); });
    // The key repeats the spelling of the class, "Cadasto" included. Keys are plain text, so the
    // compiler checks the class after new but not the string: renaming the class alone would leave
    // the old key in the registry without a warning.
    ScreenRegistry::add(QStringLiteral("TfrmCadastoGrupoContas"),
                        [](QWidget *owner) { return new TfrmCadastoGrupoContas(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmCadastroContaGerencial"),
                        [](QWidget *owner) { return new TfrmCadastroContaGerencial(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmCadastroChequeProprio"),
                        [](QWidget *owner) { return new TfrmCadastroChequeProprio(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelChequesProprioUtilizados"),
                        [](QWidget *owner) { return new TfrmRelChequesProprioUtilizados(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmCredCHProprio"), [](QWidget *owner) { return new TfrmCredCHProprio(owner); });
    // No header above is named after this class or after TfrmCustodia; they arrive through a
    // header that declares several screens. The same holds for TfrmDevolucaoChequeCliente,
    // TfrmDevolucaoCheques, TfrmRelDepositoCH, TfrmRelCustodia and TfrmRelChequesPagFornece, so
    // removing an include that seems unrelated can break these entries.
    ScreenRegistry::add(QStringLiteral("TfrmDepositoCheque"), [](QWidget *owner) { return new TfrmDepositoCheque(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmCustodia"), [](QWidget *owner) { return new TfrmCustodia(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmCadCorrentista"), [](QWidget *owner) { return new TfrmCadCorrentista(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmControleCheques"),
                        [](QWidget *owner) { return new TfrmControleCheques(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmConciliacaoCH"), [](QWidget *owner) { return new TfrmConciliacaoCH(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmDevolucaoChequeCliente"),
                        [](QWidget *owner) { return new TfrmDevolucaoChequeCliente(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmConsultaPortador"),
                        [](QWidget *owner) { return new TfrmConsultaPortador(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmDevolucaoCheques"),
                        [](QWidget *owner) { return new TfrmDevolucaoCheques(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelDepositoCH"), [](QWidget *owner) { return new TfrmRelDepositoCH(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelCustodia"), [](QWidget *owner) { return new TfrmRelCustodia(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelChequesPagFornece"),
                        [](QWidget *owner) { return new TfrmRelChequesPagFornece(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmManutencaoCheques"),
                        [](QWidget *owner) { return new TfrmManutencaoCheques(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmTransferenciaNumerarios"),
                        [](QWidget *owner) { return new TfrmTransferenciaNumerarios(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmDepositoDinheiro"),
                        [](QWidget *owner) { return new TfrmDepositoDinheiro(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmExtratoBancario"),
                        [](QWidget *owner) { return new TfrmExtratoBancario(owner); });
    // The one entry that passes a named function instead of a lambda. How this screen is created
    // is decided in that function, so a change to its construction belongs there and not in this
    // list.
    ScreenRegistry::add(QStringLiteral("TfrmLancExtratoBancario"), CriaLancExtratoBancario);
    ScreenRegistry::add(QStringLiteral("TfrmLivroCaixa"), [](QWidget *owner) { return new TfrmLivroCaixa(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRelCaixa"), [](QWidget *owner) { return new TfrmRelCaixa(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmExtratoContasGerenciais"),
                        [](QWidget *owner) { return new TfrmExtratoContasGerenciais(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmFluxoCaixaReal"), [](QWidget *owner) { return new TfrmFluxoCaixaReal(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmPontoEquilibrio"), [](QWidget *owner) { return new TfrmPontoEquilibrio(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmResultadoEmpresa"),
                        [](QWidget *owner) { return new TfrmResultadoEmpresa(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmCaixaSimples"), [](QWidget *owner) { return new TfrmCaixaSimples(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmMovPeriodo"), [](QWidget *owner) { return new TfrmMovPeriodo(owner); });
}
