/*
 * Drives the load, production order, production sheet and goods screens against a test database,
 * typing and clicking as a user would, then checks rows, grids, labels and messages. The database
 * is created once, while init() empties the working tables, resets the current load and installs a
 * new dialog recorder before a test. Answers to questions are queued in dialogs->answers, and a
 * question past the end of the queue is taken as yes. Screens hand the current load to one another
 * through the static Session fields, so tests set these by hand or check them after a click.
 */
#include "production/carga.h"
#include "production/telaficha.h"
#include "production/tfrmcadlote.h"
#include "production/tfrmcancelamentolotes.h"
#include "production/tfrmgeradoros.h"
#include "production/tfrmlancprodcarregamento.h"
#include "production/tfrmmotagemlote.h"

#include "platform/db.h"
#include "shell/gradelista.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <QCheckBox>
#include <QPlainTextEdit>

// The screens of loads, production orders, production sheets and goods
// loaded for a trip, driven as a person does.
class TstTelasCarga : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    void initTestCase();
    void init();
    // Qt Test calls this after a test even when it failed. Dropping the recorder here means the
    // old one is gone before init() builds the next; the assignment in init() alone would
    // construct the new one first.
    void cleanup() { dialogs.reset(); }
    void montagemDefineCarregamentoEAgrupa();
    void cancelamento();
    void cadastroDeLote();
    void geraIniciaEFinalizaOS();
    void fichaNova();
    void fichaPrimeiraGeracaoQtdeVaziaVira1();
    void carregamentoEDevolucao();
    void carregamentoSemLoteRecusa();

private:
    int produto(const QString &descricao, const QString &tipo, double punit = 0);
};

namespace {

// Mouse events of an item view go to its viewport, and visualRect() gives viewport coordinates, so
// the two must be used together. The row has to exist and be scrolled into view, or the click
// lands elsewhere.
void clica(GradeLista *g, int linha)
{
    const QRect r = g->visualRect(g->model()->index(linha, 0));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

// Focus is given first so that Tab really leaves this box; the screens look up codes and fill
// defaults when the edit is left, not while it is typed in.
void sai(QLineEdit *e)
{
    UiTest::foca(e);
    QTest::keyClick(e, Qt::Key_Tab);
}

} // namespace

int TstTelasCarga::produto(const QString &descricao, const QString &tipo, double punit)
{
    return Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, materiaprima, revenda, punit, qtestoque, quota)"
                                   " VALUES (?, ?, 'S', ?, 100, 100)"),
                    {descricao, tipo, punit})
        .lastInsertId()
        .toInt();
}

// Runs once, before the first init(). The user name set here is what cadastroDeLote later expects
// in the usuario column.
void TstTelasCarga::initTestCase()
{
    TestDb::createFresh(QStringLiteral("tst_telascarga"));
    Session::CodUsuario = QStringLiteral("3");
    Session::NomeUsuario = QStringLiteral("ANA");
}

void TstTelasCarga::init()
{
    // cadparametos is not in this list, so a setting written by one test stays in force for the
    // tests after it. A test that depends on a setting must write it itself.
    for (const char *t : {"cadmaterial", "cadmaterialprodi", "cadprod", "pedido", "pedidoitens", "cadlote", "cados",
                          "itensos", "itensosinacabado", "movitens", "extratomp", "producao", "producaoitens", "loteitens",
                          "cadcliente", "cadfunc"})
        Db::exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    Db::exec("INSERT INTO cadcliente (codcli, cliente) VALUES (1, 'ALFA'), (2, 'BETA')");
    Db::exec("INSERT INTO cadfunc (codfunc, nome) VALUES (7, 'CARLOS VENDEDOR')");
    // Session is static and outlives the screens, so the load chosen by one test would leak into
    // the next without this reset. The text "0" stands for no load.
    Session::CodCarregamento = QStringLiteral("0");
    Session::CodVendedorCarregamento = QStringLiteral("0");
    dialogs = std::make_unique<RecordingDialogs>();
}

// Follows two open orders through the assembly screen: one is grouped into a load, then released
// again. Session must name the load from the first click on, and still do so after the screen is
// closed.
void TstTelasCarga::montagemDefineCarregamentoEAgrupa()
{
    DadosLote d;
    d.lote = QStringLiteral("SUL");
    d.codfunc = 7;
    const int sul = GravaLote(d);
    d.lote = QStringLiteral("COM OS");
    const int comOs = GravaLote(d);
    // A load that already has a production order must not be offered, so of the two loads only SUL
    // reaches the combo.
    Db::exec("UPDATE cadlote SET codos = 9 WHERE codlote = ?", {comOs});
    Db::exec("INSERT INTO pedido (numped, codcli, dtpedido, vlliquido) VALUES (10, 1, CURRENT_DATE, 50), (11, 2, CURRENT_DATE, 70)");
    // dtfatura is what makes order 12 billed. The grid therefore shows 10 and 11 at first, and all
    // three once the check box is on.
    Db::exec("INSERT INTO pedido (numped, codcli, dtpedido, vlliquido, dtfatura) VALUES (12, 2, CURRENT_DATE, 9, CURRENT_DATE)");
    Db::exec("INSERT INTO pedidoitens (numped, codprod, qt) VALUES (10, 1, 1), (10, 2, 2)");

    {
        TfrmMotagemLote tela;
        // The screen lives on the stack, so Qt must not delete it when it closes; the end of the
        // scope does that.
        tela.setAttribute(Qt::WA_DeleteOnClose, false);
        UiTest::show(&tela);
        // Only open loads without an order are offered.
        QCOMPARE(tela.cbLote->count(), 1);
        // Billed orders only when asked.
        QCOMPARE(tela.grdPedidos->quantidade(), 2);
        QCOMPARE(tela.lblQuantidade->text(), QString("02"));
        tela.chkFaturados->click();
        QCOMPARE(tela.grdPedidos->quantidade(), 3);
        tela.chkFaturados->click();
        // Matches ALFA but not BETA, which leaves order 10 alone in the grid.
        UiTest::type(tela.edtCliente, QStringLiteral("AL"));
        QCOMPARE(tela.grdPedidos->quantidade(), 1);
        tela.edtCliente->clear();

        clica(tela.grdPedidos, 0);   // newest first: order 11
        // A click on an order is enough to make the load in the combo the current one; its seller
        // comes from the codfunc 7 saved with the load.
        QCOMPARE(Session::CodCarregamento, QString::number(sul));
        QCOMPARE(Session::NomeCarregamento, QString("SUL"));
        QCOMPARE(Session::CodVendedorCarregamento, QString("7"));

        // This click replaces the earlier selection, so Agrupar() takes order 10 and leaves order
        // 11 as the one row in the grid.
        clica(tela.grdPedidos, 1);   // order 10
        tela.Agrupar();
        QCOMPARE(Db::scalar("SELECT lote FROM pedido WHERE numped = 10").toInt(), sul);
        // The load is kept on the items as well as on the order, so both item rows of order 10
        // have to follow it.
        QCOMPARE(Db::scalar("SELECT COUNT(*) FROM pedidoitens WHERE lote = ?", {sul}).toInt(), 2);
        QCOMPARE(tela.grdPedidos->quantidade(), 1);
        QCOMPARE(tela.grdLote->quantidade(), 1);
        QCOMPARE(tela.PageControl1->tabText(1), QString("Pedidos do Lote: SUL já somam 1 pedidos"));

        tela.grdLote->selectRow(0);
        // The queue holds one refusal, used up by the first Liberar(). The second call finds it
        // empty, gets yes and releases the same selected row.
        dialogs->answers = {false};
        tela.Liberar();
        QCOMPARE(Db::scalar("SELECT lote FROM pedido WHERE numped = 10").toInt(), sul);
        tela.Liberar();
        QVERIFY(Db::scalar("SELECT lote FROM pedido WHERE numped = 10").isNull());
        // MAX skips nulls, so a null result proves that no item row kept a load.
        QVERIFY(Db::scalar("SELECT MAX(lote) FROM pedidoitens").isNull());

        tela.PageControl1->setCurrentWidget(tela.tabDoLote);
        tela.btnObs->click();
        QVERIFY(tela.pnlObs->isVisibleTo(&tela));
        tela.memObs->setPlainText(QStringLiteral("levar nota"));
        // Closing the notes panel is what writes the text to the load; no separate save is
        // pressed.
        tela.btnFecharObs->click();
        QCOMPARE(Db::scalar("SELECT obs FROM cadlote WHERE codlote = ?", {sul}).toString(), QString("levar nota"));
        tela.btnSair->click();
    }
    // Closing the screen keeps the current load.
    QCOMPARE(Session::CodCarregamento, QString::number(sul));
    QCOMPARE(Session::CodVendedorCarregamento, QString("7"));
}

// Cancelling removes the load itself but not its orders: the item row survives with its lote set
// back to null. A refused question must change nothing.
void TstTelasCarga::cancelamento()
{
    DadosLote d;
    d.lote = QStringLiteral("NORTE");
    const int l = GravaLote(d);
    Db::exec("INSERT INTO pedido (numped, codcli, lote) VALUES (20, 1, ?)", {l});
    Db::exec("INSERT INTO pedidoitens (numped, codprod, qt, lote) VALUES (20, 1, 1, ?)", {l});
    TfrmCancelamentoLotes tela;
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    UiTest::show(&tela);
    QCOMPARE(tela.grdLotes->quantidade(), 1);
    tela.grdLotes->selectRow(0);
    dialogs->answers = {false};
    tela.CancelarLote();
    QVERIFY(Db::first("SELECT 1 FROM cadlote WHERE codlote = ?", {l}));
    tela.CancelarLote();
    QVERIFY(!Db::first("SELECT 1 FROM cadlote WHERE codlote = ?", {l}));
    QVERIFY(Db::scalar("SELECT lote FROM pedidoitens WHERE numped = 20").isNull());
    QCOMPARE(tela.grdLotes->quantidade(), 0);
    // Earlier messages are dropped so that last() can only be the one raised by the call on the
    // now empty grid.
    dialogs->clear();
    tela.CancelarLote();
    QCOMPARE(dialogs->last(), QString("Não há lotes a serem cancelados."));
}

// Takes a new load from an empty form to a saved row, then checks that a closed load cannot be
// altered. The screen opens on the list with saving disabled until a new record is started.
void TstTelasCarga::cadastroDeLote()
{
    TfrmCadLote tela;
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    UiTest::show(&tela);
    QCOMPARE(tela.PageControl1->currentWidget(), tela.tabLista);
    QVERIFY(!tela.btnSalvar->isEnabled());
    tela.btnNovo->click();
    QVERIFY(tela.tabDetalhes->isEnabled());
    // Saving with no description is refused.
    tela.btnSalvar->click();
    QCOMPARE(Db::scalar("SELECT COUNT(*) FROM cadlote").toInt(), 0);
    UiTest::type(tela.edtLote, QStringLiteral("viagem leste"));
    QCOMPARE(tela.edtLote->text(), QString("VIAGEM LESTE"));
    UiTest::type(tela.edtCodFunc, QStringLiteral("7"));
    // Leaving the seller code triggers the lookup that puts the name from cadfunc in the label.
    sai(tela.edtCodFunc);
    QVERIFY(tela.lblVendedor->text().startsWith("CARLOS VENDEDOR"));
    tela.btnSalvar->click();
    // The date is compared inside the database, so the test needs no date format and does not rely
    // on the clock of the client. The result arrives as 1 or 0.
    const auto r = Db::first("SELECT lote, CodFunc, codos, usuario, datalote = CURRENT_DATE FROM cadlote");
    QVERIFY(r);
    QCOMPARE(r->value(0).toString(), QString("VIAGEM LESTE"));
    QCOMPARE(r->value(1).toInt(), 7);
    // toInt() gives 0 for a null as well, so this accepts either way of storing a load without a
    // production order.
    QCOMPARE(r->value(2).toInt(), 0);
    QCOMPARE(r->value(3).toString(), QString("ANA"));
    QCOMPARE(r->value(4).toInt(), 1);
    QCOMPARE(tela.grdLista->quantidade(), 1);
    // A closed load is not opened for changes.
    Db::exec("UPDATE cadlote SET dtconclusao = CURRENT_DATE");
    // The closing date was written behind the screen's back, so the list must be read again before
    // the row is chosen.
    tela.AtualizaLista();
    dialogs->clear();
    tela.grdLista->selectRow(0);
    tela.grdLista->escolheAtual();
    QVERIFY(dialogs->contains("Esse lote já está encerrado"));
    QVERIFY(!tela.btnAlterar->isEnabled());
}

// Follows one load through the whole life of a production order: generated, started and finished.
// Status goes from A to P to F; raw material leaves stock at the start and finished goods enter it
// at the end.
void TstTelasCarga::geraIniciaEFinalizaOS()
{
    Db::exec("UPDATE cadparametos SET UsaMontagemNova = 'S'");
    const int mesa = produto(QStringLiteral("MESA"), QStringLiteral("N"));
    const int tampo = produto(QStringLiteral("TAMPO"), QStringLiteral("I"));
    const int madeira = produto(QStringLiteral("MADEIRA"), QStringLiteral("S"));
    // One MESA takes 2 TAMPO and one TAMPO takes 3 MADEIRA. The order below asks for 2 MESA, so it
    // needs 2 x 2 = 4 TAMPO and 4 x 3 = 12 MADEIRA.
    Db::exec("INSERT INTO cadmaterial (codprod, codprodi, qt) VALUES (?, ?, 2)", {mesa, tampo});
    Db::exec("INSERT INTO cadmaterialprodi (codprodi, codmateriaprima, qt) VALUES (?, ?, 3)", {tampo, madeira});
    DadosLote d;
    d.lote = QStringLiteral("OESTE");
    const int l = GravaLote(d);
    Db::exec("INSERT INTO pedido (numped, codcli, lote, vlliquido) VALUES (30, 1, ?, 80)", {l});
    Db::exec("INSERT INTO pedidoitens (numped, codprod, qt, lote) VALUES (30, ?, 2, ?)", {mesa, l});

    TfrmGeradorOS gerador;
    gerador.setAttribute(Qt::WA_DeleteOnClose, false);
    UiTest::show(&gerador);
    QCOMPARE(gerador.grdLotes->quantidade(), 1);
    {
        // These orders have no items, so they change the total but not the material needed. 0.1
        // and 0.2 have no exact binary form, so 80 + 0.1 + 0.2 also checks that the label is
        // rounded to 80,30.
        Db::exec("INSERT INTO pedido (numped, codcli, lote, vlliquido) VALUES (31, 2, ?, 0.1), (32, 2, ?, 0.2)", {l, l});
        TfrmRelPedOS pedidos(l);
        UiTest::show(&pedidos);
        QCOMPARE(pedidos.grdPedidos->quantidade(), 3);
        QCOMPARE(pedidos.lblTotal->text(), QString("80,30"));
        QCOMPARE(pedidos.lblLote->text(), QString("OESTE"));
        pedidos.close();
    }
    gerador.grdLotes->selectRow(0);
    dialogs->answers = {false};   // no unfinished stock used
    gerador.GerarOS();
    // Generating the order moves the load from one grid to the other, so it cannot be generated
    // twice from here.
    QCOMPARE(gerador.grdLotes->quantidade(), 0);
    QCOMPARE(gerador.grdOS->quantidade(), 1);
    const int codos = gerador.grdOS->modelo()->registro(0).value("codos").toInt();

    {
        TfrmRelItensMateria itens(codos);
        UiTest::show(&itens);
        QCOMPARE(itens.grdMateria->quantidade(), 1);
        QCOMPARE(itens.grdMateria->modelo()->registro(0).value("qt").toDouble(), 12.0);
        QCOMPARE(itens.grdInacabados->modelo()->registro(0).value("qt").toDouble(), 4.0);
        // Four answers are queued because any question left over would be taken as yes, which here
        // would accept a print.
        dialogs->answers = {false, false, false, false};   // not started; none of its three prints
        itens.btnIniciar->click();
        QCOMPARE(Db::scalar("SELECT status FROM cados WHERE codos = ?", {codos}).toString(), QString("A"));
        dialogs->answers = {true, false, false, false};
        itens.btnIniciar->click();
        QCOMPARE(Db::scalar("SELECT status FROM cados WHERE codos = ?", {codos}).toString(), QString("P"));
        // The 100 in stock less the 12 needed. The stock is lowered by the start, not when the
        // order is generated or finished.
        QCOMPARE(Db::scalar("SELECT qtestoque FROM cadprod WHERE codprod = ?", {madeira}).toDouble(), 88.0);
        // A second press is refused and lowers nothing again.
        dialogs->clear();
        itens.btnIniciar->click();
        QVERIFY(dialogs->contains("já foi iniciada"));
        QCOMPARE(Db::scalar("SELECT qtestoque FROM cadprod WHERE codprod = ?", {madeira}).toDouble(), 88.0);
        itens.close();
    }
    {
        TfrmRelOSPendentes pendentes;
        pendentes.setAttribute(Qt::WA_DeleteOnClose, false);
        UiTest::show(&pendentes);
        // An order that is started but not finished counts as pending.
        QCOMPARE(pendentes.grdOS->quantidade(), 1);
        QCOMPARE(pendentes.grdOS->modelo()->registro(0).value("codos").toInt(), codos);
    }

    TfrmFinalizaOS fim;
    fim.setAttribute(Qt::WA_DeleteOnClose, false);
    UiTest::show(&fim);
    QCOMPARE(fim.grdOS->quantidade(), 1);
    fim.grdOS->selectRow(0);
    // No answer is queued, so any question asked here is taken as yes.
    fim.FinalizarOS();
    QCOMPARE(Db::scalar("SELECT status FROM cados WHERE codos = ?", {codos}).toString(), QString("F"));
    // The 2 MESA produced are added to the 100 in stock.
    QCOMPARE(Db::scalar("SELECT qtestoque FROM cadprod WHERE codprod = ?", {mesa}).toDouble(), 102.0);
    QCOMPARE(fim.grdOS->quantidade(), 0);
    dialogs->clear();
    fim.FinalizarOS();
    QCOMPARE(dialogs->last(), QString("Não há \"OS\" selecionada."));
}

// Enters a production sheet and checks that saving it moves stock both ways: the finished product
// goes up and the raw material, found through the unfinished product, goes down.
void TstTelasCarga::fichaNova()
{
    // Written here because init() does not restore settings.
    Db::exec("UPDATE cadparametos SET IncluiEstoque = 'S'");
    const int mesa = produto(QStringLiteral("MESA"), QStringLiteral("N"));
    const int tampo = produto(QStringLiteral("TAMPO"), QStringLiteral("I"));
    const int madeira = produto(QStringLiteral("MADEIRA"), QStringLiteral("S"));
    Db::exec("INSERT INTO cadmaterial (codprod, codprodi, qt) VALUES (?, ?, 1)", {mesa, tampo});
    Db::exec("INSERT INTO cadmaterialprodi (codprodi, codmateriaprima, qt) VALUES (?, ?, 3)", {tampo, madeira});
    TfrmNovaFichaProducao tela;
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    UiTest::show(&tela);
    QVERIFY(!tela.edtCodProd->isEnabled());
    tela.btnNovo->click();
    // While a sheet is open the way out is disabled; it has to be saved or cancelled first.
    QVERIFY(!tela.btnSair->isEnabled());
    UiTest::type(tela.edtCodProd, QString::number(mesa));
    sai(tela.edtCodProd);
    QCOMPARE(tela.lblDescricao->text(), QString("MESA"));
    QVERIFY(tela.btnInserir->isEnabled());
    // Bad quantities are refused.
    for (const QString &q : {QStringLiteral("0"), QStringLiteral("-2"), QStringLiteral("abc")}) {
        UiTest::type(tela.edtQtde, q);
        // Cleared on each pass so that the count of 1 belongs to this quantity alone.
        dialogs->clear();
        tela.btnInserir->click();
        QCOMPARE(dialogs->count(Dialogs::Kind::Warning), 1);
    }
    QCOMPARE(tela.grdItens->quantidade(), 0);
    UiTest::type(tela.edtQtde, QStringLiteral("2,5"));
    tela.btnInserir->click();
    QCOMPARE(tela.grdItens->quantidade(), 1);
    QCOMPARE(tela.lblQtTotal->text(), QString("2,500"));
    // The same product again only when confirmed.
    dialogs->answers = {false};
    // The product and quantity are still in the form after the first insert, so pressing again
    // asks about the repeated product. The queued refusal keeps the grid at one row.
    tela.btnInserir->click();
    QCOMPARE(tela.grdItens->quantidade(), 1);
    UiTest::type(tela.edtCodProdExterno, QStringLiteral("55"));
    tela.btnSalvar->click();
    QVERIFY(tela.btnNovo->isEnabled());
    // 100 + 2.5 made. Each MESA takes 1 TAMPO of 3 MADEIRA, so the raw material below falls by 2.5
    // x 1 x 3 = 7.5 to 92.5.
    QCOMPARE(Db::scalar("SELECT qtestoque FROM cadprod WHERE codprod = ?", {mesa}).toDouble(), 102.5);
    QCOMPARE(Db::scalar("SELECT qtestoque FROM cadprod WHERE codprod = ?", {madeira}).toDouble(), 92.5);
    QCOMPARE(Db::scalar("SELECT codprodexterno FROM producao WHERE codproducao = ?", {tela.producao()}).toInt(), 55);
}

// In this screen an empty quantity becomes 1 when the box is left. The test also covers a repeated
// product that is confirmed, the removal of one line and the cancelling of the whole sheet.
void TstTelasCarga::fichaPrimeiraGeracaoQtdeVaziaVira1()
{
    const int mesa = produto(QStringLiteral("MESA"), QStringLiteral("N"));
    TfrmFichaProducao tela;
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    UiTest::show(&tela);
    tela.btnNovo->click();
    UiTest::type(tela.edtCodProd, QString::number(mesa));
    sai(tela.edtCodProd);
    tela.edtQtde->clear();
    sai(tela.edtQtde);
    QCOMPARE(tela.edtQtde->text(), QString("1"));
    tela.btnInserir->click();
    tela.btnInserir->click();   // confirmed again (default answer)
    QCOMPARE(tela.grdItens->quantidade(), 2);
    tela.grdItens->selectRow(1);
    tela.ExcluirItem();
    QCOMPARE(tela.grdItens->quantidade(), 1);
    tela.btnCancelar->click();
    // producao() still gives the sheet's code after the cancel, so the test can check that no row
    // with it remains.
    QVERIFY(!Db::first("SELECT 1 FROM producao WHERE codproducao = ?", {tela.producao()}));
}

// Loads goods for a trip, sells part of them and checks what should come back. The first screen
// must be done before the order is inserted, since the return is worked out from loaded less sold.
void TstTelasCarga::carregamentoEDevolucao()
{
    DadosLote d;
    d.lote = QStringLiteral("SERRA");
    d.codfunc = 7;
    const int l = GravaLote(d);
    // Stands in for the click on the assembly screen that would normally choose the load.
    Session::CodCarregamento = QString::number(l);
    Session::NomeCarregamento = QStringLiteral("SERRA");
    Session::CodVendedorCarregamento = QStringLiteral("7");
    const int camisa = produto(QStringLiteral("CAMISA"), QStringLiteral("N"), 25);
    {
        TfrmLancProdCarregamento tela;
        tela.setAttribute(Qt::WA_DeleteOnClose, false);
        UiTest::show(&tela);
        QCOMPARE(tela.lblVendedor->text(), QString("CARLOS VENDEDOR"));
        UiTest::type(tela.edtCodProd, QString::number(camisa));
        sai(tela.edtCodProd);
        // The price is proposed from punit of the product once its code is left.
        QCOMPARE(tela.edtValor->text(), QString("25,00"));
        UiTest::type(tela.edtQtde, QStringLiteral("10"));
        tela.btnInserir->click();
        QCOMPARE(tela.grdItens->quantidade(), 1);
        QCOMPARE(tela.lblTotal->text(), QString("250,00"));
        dialogs->clear();
        // A product can be on a load only once; a second insert is refused with a message instead
        // of adding to the quantity.
        tela.btnInserir->click();
        QCOMPARE(dialogs->last(), kItemJaCarregado);
        tela.grdItens->selectRow(0);
        tela.AlteraQuantidade(QStringLiteral("0"));   // 0 leaves the row
        QCOMPARE(Db::scalar("SELECT Qtde FROM loteitens").toDouble(), 10.0);
        // The dot groups thousands and the comma marks decimals, so this is one thousand, not one.
        tela.AlteraPreco(QStringLiteral("1.000,00"));
        QCOMPARE(Db::scalar("SELECT Preco FROM loteitens").toDouble(), 1000.0);
        // Back to 25, because the value of the returned goods below is worked out from this price.
        tela.AlteraPreco(QStringLiteral("25"));
    }
    Db::exec("INSERT INTO pedido (numped, codcli, lote) VALUES (40, 1, ?)", {l});
    // The item carries no load of its own, so the 7 sold can only be tied to the load through its
    // order.
    Db::exec("INSERT INTO pedidoitens (numped, codprod, qt) VALUES (40, ?, 7)", {camisa});
    TfrmRelDevolucao dev;
    dev.setAttribute(Qt::WA_DeleteOnClose, false);
    UiTest::show(&dev);
    QCOMPARE(dev.grdItens->quantidade(), 1);
    const QSqlRecord r = dev.grdItens->modelo()->registro(0);
    QCOMPARE(r.value("carregado").toDouble(), 10.0);
    QCOMPARE(r.value("vendido").toDouble(), 7.0);
    // 10 loaded less 7 sold leaves 3, and 3 x 25 gives the total of 75,00.
    QCOMPARE(r.value("devolucao").toDouble(), 3.0);
    QCOMPARE(dev.lblVolumes->text(), QString("03"));
    QCOMPARE(dev.lblTotal->text(), QString("75,00"));
    dev.btnSair->click();
    // Leaving this screen ends the current load, unlike the assembly screen, which keeps it.
    QCOMPARE(Session::CodCarregamento, QString("0"));
    QCOMPARE(Session::CodVendedorCarregamento, QString("0"));
}

// The load and its seller are separate Session fields and can disagree. The insert has to check
// the load itself, whatever the seller says.
void TstTelasCarga::carregamentoSemLoteRecusa()
{
    // The sale screen reset only the load code: the seller still opens the
    // screen, but goods are refused rather than loaded on load 0.
    Session::CodCarregamento = QStringLiteral("0");
    Session::CodVendedorCarregamento = QStringLiteral("7");
    const int camisa = produto(QStringLiteral("CAMISA"), QStringLiteral("N"), 25);
    TfrmLancProdCarregamento tela;
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    UiTest::show(&tela);
    UiTest::type(tela.edtCodProd, QString::number(camisa));
    sai(tela.edtCodProd);
    UiTest::type(tela.edtQtde, QStringLiteral("1"));
    tela.btnInserir->click();
    QCOMPARE(dialogs->last(), kSemCarregamento);
    QCOMPARE(Db::scalar("SELECT COUNT(*) FROM loteitens").toInt(), 0);
}

// Supplies main() and runs the test slots in the order they are declared. The moc include below is
// needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TstTelasCarga)
#include "tst_telascarga.moc"
