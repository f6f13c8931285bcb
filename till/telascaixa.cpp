/*
 * Ties the class name of each till dialog, as text, to a lambda that builds it, so that a screen
 * can be asked for by name. Every lambda takes the owner widget, passes it to the dialog's
 * constructor and gives the new object back as a QDialog pointer. No dialog is built while the
 * names are being registered. That matters because constructors such as those of
 * TfrmControleCartoes and TfrmAnaliseContasReceberVendedor run a search at once, so the database
 * work waits until a factory is called.
 */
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
#include "tfrmanalisecontasrecebervendedor.h"
#include "tfrmespeciepagamento.h"
#include "tfrmlistabancos.h"
#include "tfrmmovcaixa.h"
#include "tfrmrelacaocartaocredito.h"
#include "tfrmrelreciboavulsoquitado.h"
#include "tfrmrelacaoinadimplencia.h"
#include "tfrmrelacaorecebimentocaixa.h"
#include "tfrmreltitulosabertos.h"
#include "tfrmtitulosliquidadosperiodo.h"
#include "tfrmsangria.h"

#include "shell/screenregistry.h"

// Has to run before any of these names is asked for. A new screen needs its header included above,
// because both the new expression and the conversion to QDialog need the complete class.
void RegistraTelasCaixa()
{
    // The written return type turns the derived pointer into a QDialog pointer, which gives all
    // the factories here one signature whatever class they build. The key is text that the
    // compiler cannot check against the class, so renaming a class means changing both.
    ScreenRegistry::add(QStringLiteral("TfrmSangria"), [](QWidget *owner) -> QDialog * { return new TfrmSangria(owner); });
    // No include above carries this class's name, so its declaration arrives through one of the
    // other headers. Dropping an include that seems unused can break this line.
    ScreenRegistry::add(QStringLiteral("TfrmAbastecimento"),
                        [](QWidget *owner) -> QDialog * { return new TfrmAbastecimento(owner); });
    // The factory passes the owner and no order, so the dialog starts with order 0 and refuses a
    // choice until setPedido() has been called on it.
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
    // The key keeps the leading T, while the dialog's own objectName is "frmCredDinheiroCaixa";
    // the two are not interchangeable in a lookup.
    ScreenRegistry::add(QStringLiteral("TfrmCredDinheiroCaixa"),
                        [](QWidget *owner) -> QDialog * { return new TfrmCredDinheiroCaixa(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmManutencaoTitulos"),
                        [](QWidget *owner) -> QDialog * { return new TfrmManutencaoTitulos(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmFaturamento"),
                        [](QWidget *owner) -> QDialog * { return new TfrmFaturamento(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmRecebimentoCaixa"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRecebimentoCaixa(owner); });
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
    ScreenRegistry::add(QStringLiteral("TfrmRelReciboAvulsoQuitado"),
                        [](QWidget *owner) -> QDialog * { return new TfrmRelReciboAvulsoQuitado(owner); });
}
