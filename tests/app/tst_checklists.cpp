/*
 * Drives the real screens through Qt Test with typed keys and clicks, then reads the outcome back
 * from the database with SQL. One fresh schema is created at the start and shared by all tests, so
 * rows saved by one are still there for the next; the commission test depends on the management
 * account an earlier test saves. Message boxes go to a recorder that init() builds anew for each
 * test and that also supplies the answers to questions. Helpers add products, bill orders without
 * a screen and open the cost worksheet, so each test types only the steps it is about.
 */
#include "banking/tfrmcadastrocontagerencial.h"
#include "fiscal/notapedido.h"
#include "followup/tfrmformulariocomissao.h"
#include "masterdata/tfrmcadastrodefuncionarios.h"
#include "masterdata/tfrmcustos.h"
#include "production/carga.h"
#include "production/tfrmcadlote.h"
#include "production/tfrmcalculodecustos.h"
#include "production/tfrmgeradoros.h"
#include "production/tfrmmotagemlote.h"
#include "sales/pedidovenda.h"
#include "sales/tfrmvendasqx.h"
#include "till/faturamento.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/textpage.h"
#include "shell/actioncatalog.h"
#include "shell/fieldbinding.h"
#include "shell/gradelista.h"
#include "shell/searchdialog.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <memory>

// The README's checklists walked on a schema as installed, as a new user
// with only the README would: its menu paths lead to the screens it names,
// and its steps, in its order, end with a commission paid, a gold piece
// priced by its grams, the first invoice and a finished production order.
class TstChecklists : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    // The printer output that initTestCase replaced, kept so that cleanupTestCase can put it back.
    TextPrinter::Output saidaAnterior;
    // Counts documents sent to the replaced output. It is never reset, so the check for exactly 1
    // in comissaoAtePaga holds only while no test declared before it prints.
    int impressos = 0;

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase() { TextPrinter::setOutput(saidaAnterior); }
    void init();
    // Destroys the recorder as soon as a test ends; otherwise the assignment in init() would
    // construct the new one while the old one was still alive.
    void cleanup() { dialogs.reset(); }
    void caminhosDoMenu_data();
    void caminhosDoMenu();
    // Has to stay declared before comissaoAtePaga: Qt Test runs the slots in declaration order,
    // and that test looks up the COMISSOES account saved here.
    void contaGerencialPedeContaContabil();
    void comissaoAtePaga();
    void pecaEmOuroPelasGramas();
    void primeiraNotaPeloPrecoDeReferencia();
    void referenciaDeUmProdutoNovo();
    void pedidoFaturadoAteOrdemFinalizada();

private:
    int produto(const QString &referencia, const QString &descricao, double punit, const QString &tipo = "N");
    qint64 vendaFaturada(int codprod, double qt, double punit);
    // The product chosen on the worksheet's "Listagem", "Alterar" pressed.
    void abrePlanilha(TfrmCalculoDeCustos &f, const QString &descricao);
    void digitaNaPlanilha(TfrmCalculoDeCustos &f, const QString &coluna, const QString &texto);
};

namespace {

// The customer initTestCase inserts with a credit limit of 10000 and a CPF; code 1 is the walk-in
// consumer the parameters point to.
const int kCliente = 2;

// The Tab matters as much as the text: the screens look up a code or work out a price when the box
// is left, and the tests read those results on the next line.
void digitaESai(QLineEdit *e, const QString &texto)
{
    UiTest::type(e, texto);
    QTest::keyClick(e, Qt::Key_Tab);
}

// Takes the text by value, so the ampersands that mark shortcut letters are removed from a copy
// and the menu entry keeps its own.
QString semE(QString texto)
{
    return texto.remove(QLatin1Char('&'));
}

// The screen class the main menu's entry at `caminho` opens.
QString telaDoMenu(const QStringList &caminho)
{
    // Declared before the catalogue that receives its address, so it is destroyed after it.
    QWidget principal;
    ActionCatalog catalogo(&principal);
    QMenuBar barra;
    catalogo.buildMenu(&barra, {}, {});
    // Holds the entries of the menu level being searched; each step found replaces them with those
    // of its submenu.
    QList<QAction *> entradas = barra.actions();
    QAction *achada = nullptr;
    for (const QString &passo : caminho) {
        // Cleared for each step, or a name that is not found would pass with the entry matched one
        // level above.
        achada = nullptr;
        for (QAction *a : std::as_const(entradas))
            if (semE(a->text()) == passo) {
                achada = a;
                break;
            }
        // Returns a text naming the missing step, which equals no screen class, so the failed
        // comparison in caminhosDoMenu shows where the path broke.
        if (!achada)
            return QStringLiteral("sem \"%1\"").arg(passo);
        // An entry without a submenu leaves nothing to search, so a path with one step too many
        // fails on that step.
        entradas = achada->menu() ? achada->menu()->actions() : QList<QAction *>();
    }
    // An empty path, or one that stops at a submenu, opens no screen and gives an empty string.
    if (!achada || achada->menu())
        return {};
    // Entries named after their screen carry the class in the object name: "mnuTfrmCustos" without
    // its first three characters is "TfrmCustos".
    const QString nome = achada->objectName();
    if (nome.startsWith(QLatin1String("mnuTfrm")))
        return nome.mid(3);
    // Other entries are looked up in the catalogue, by the "actionName" property when it is set
    // and by the object name when it is not. A name with no definition gives an empty string.
    const QString acao = achada->property("actionName").isValid() ? achada->property("actionName").toString() : nome;
    const ActionDef *d = ActionCatalog::definition(acao);
    return d ? d->screen : QString();
}

// visualRect answers in viewport coordinates, so the click goes to the viewport and not to the
// table itself. Nothing here scrolls, so the row must already be in view.
void clicaLinha(QTableView *g, int linha)
{
    const QRect r = g->visualRect(g->model()->index(linha, 1));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace

void TstChecklists::initTestCase()
{
    // Comes before any screen is built, since a QLocale takes the default in force when it is
    // constructed. The tests type and expect a decimal comma: "2,5" must be stored as 2.5.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TestDb::createFresh(QStringLiteral("tst_checklists"));
    // These fields belong to the whole process and keep their values from test to test until
    // something assigns them again.
    Session::CodUsuario = QStringLiteral("1");
    Session::NomeUsuario = QStringLiteral("ADMIN");
    Session::CodEmpresa = QStringLiteral("1");
    Session::CodCaixa = QStringLiteral("1");
    Session::CodCarregamento = QStringLiteral("0");
    Session::CodVendedorCarregamento = QStringLiteral("0");
    // The order printed at its save goes nowhere.
    saidaAnterior = TextPrinter::setOutput([this](const TextPrinter &) { ++impressos; });
    // What "Before the first sale" has the shop register: a walk-in
    // customer, a customer with credit, the gold value.
    Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, limcred, uf, cpf, ContaCorrente) VALUES"
                            " (1, 'CONSUMIDOR', 0, 'CE', NULL, 'N'), (2, 'MARIA SOUZA', 10000, 'CE', '111.444.777-35', 'N')"));
    // The 150 is the value of a gram of gold: pecaEmOuroPelasGramas expects it on the sale screen
    // as "150,00" and multiplies the grams by it.
    Db::exec(QStringLiteral("UPDATE cadparametos SET CodCliConsumidor = 1, indice = 150"));
}

void TstChecklists::init()
{
    dialogs = std::make_unique<RecordingDialogs>();
    // Questions are answered no unless a test sets its own answers, so a step that needs a yes has
    // to say so just before it.
    dialogs->defaultAnswer = false;
}

// Inserts a sellable product with 20 units in stock and returns the key the server gave it. `tipo`
// goes to materiaprima: "N" for a finished product, "I" for an unfinished one, "S" for a raw
// material. No reference price is set, which the invoice tests rely on.
int TstChecklists::produto(const QString &referencia, const QString &descricao, double punit, const QString &tipo)
{
    return Db::exec(QStringLiteral("INSERT INTO cadprod (Referencia, descricao, und, punit, revenda, cst, materiaprima,"
                                   " TipoFracionamento, qtestoque, quota, cormiudeza, vendaemouro, Excluido)"
                                   " VALUES (?, ?, 'UN', ?, 'S', '00', ?, 'INTEIRO', 20, 20, 'M', 'N', 'N')"),
                    {referencia, descricao, punit, tipo})
        .lastInsertId()
        .toInt();
}

// Makes a billed order through the business classes alone, for tests whose subject comes after the
// sale. The order is created first because its number ties the line, the header and the billing
// together.
qint64 TstChecklists::vendaFaturada(int codprod, double qt, double punit)
{
    PedidoVenda pv;
    const qint64 numped = pv.Cria(Clock::today(), 0, 0);
    CabecalhoPedido cab;
    cab.codcli = kCliente;
    ItemPedido item;
    item.codprod = codprod;
    item.qt = qt;
    item.punit = punit;
    // The list price equals the price charged, so the line carries no discount and its net total
    // is simply quantity times price: 2 x 300 gives 600.
    item.ptabela = punit;
    item.vlliq = qt * punit;
    pv.InsereItem(numped, cab, item, false);
    pv.Grava(numped, cab);
    Faturamento(Db::main()).Fatura(Faturamento::Listado(numped));
    return numped;
}

void TstChecklists::abrePlanilha(TfrmCalculoDeCustos &f, const QString &descricao)
{
    UiTest::show(&f);
    UiTest::type(f.edtPesquisa, descricao);
    // The first row is opened blindly below, so the text searched must match one product only
    // among all those the earlier tests left in the schema.
    QCOMPARE(f.lista->rowCount(), 1);
    const QRect r = f.lista->DBGrid1->visualRect(f.lista->DBGrid1->model()->index(0, 1));
    // The row is clicked and then double-clicked, as a person opens it; the next check confirms
    // that this led to the details tab.
    QTest::mouseClick(f.lista->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(f.lista->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(f.PageControl1->currentWidget(), f.tabDetalhes);
    // Puts the record in edit mode; digitaNaPlanilha refuses a box that is still disabled.
    f.btnAlterar->click();
}

// Finds the box by the name of its column and leaves it with Tab, so the worksheet recalculates
// before the next value is typed. A disabled box fails with the column's name as the message.
void TstChecklists::digitaNaPlanilha(TfrmCalculoDeCustos &f, const QString &coluna, const QString &texto)
{
    QLineEdit *e = f.edit(coluna);
    QVERIFY2(e->isEnabled(), qPrintable(coluna));
    UiTest::type(e, texto);
    QTest::keyClick(e, Qt::Key_Tab);
}

void TstChecklists::caminhosDoMenu_data()
{
    // The two column names must match the variables that caminhosDoMenu fetches.
    QTest::addColumn<QStringList>("caminho");
    QTest::addColumn<QString>("tela");
    // The joined path is also the row's name, as in "Principal > Vendas", so a failure names the
    // menu path at fault.
    const auto linha = [](const QStringList &c, const char *tela) {
        QTest::newRow(qPrintable(c.join(QStringLiteral(" > ")))) << c << QString::fromLatin1(tela);
    };
    linha({"Cadastros", "Empresa", "Cadastro de Funcionários"}, "TfrmCadastroDeFuncionarios");
    linha({"Cadastros", "Empresa", "Cadastro de Parâmetros"}, "TfrmParametros");
    linha({"Cadastros", "Produtos", "Produtos"}, "TfrmCustos");
    linha({"Cadastros", "Produtos", "Cálculo de Custos"}, "TfrmCalculoDeCustos");
    linha({"Cadastros", "Cadastros Gerenciais", "Cadastro de Contas Gerenciais"}, "TfrmCadastroContaGerencial");
    linha({"Cadastros", "Cadastros Gerenciais", "Cadastro de Conta Contábil"}, "TfrmCadContaContabil");
    linha({"Principal", "Vendas"}, "TfrmVendasQX");
    linha({"Operações", "Recebimentos", "Caixa"}, "TfrmFaturamento");
    linha({"Operações", "Pagamentos", "Consulta de Comissão"}, "TfrmFormularioComissao");
    linha({"Operações", "Pagamentos", "Baixa de Comissão por Quitação"}, "TfrmBaixaComissaoQuitacao");
    linha({"Operações", "Pagamentos", "Acerto de Comissão - TORVELA"}, "TfrmAcertoComissao");
    linha({"Operações", "Fiscal", "Gera Nota Fiscal"}, "TfrmGeraNotaFiscal");
    linha({"Operações", "Fiscal", "Gerar Arquivo da NF-e"}, "TfrmGeradorArqNFe");
    linha({"Operações", "Controle de Carregamentos", "Cadastro de Carregamentos"}, "TfrmCadLote");
    linha({"Operações", "Controle de Carregamentos", "Montagem de Carregamentos"}, "TfrmMotagemLote");
    linha({"Operações", "Controle de \"OS\"", "Gerador de \"OS\""}, "TfrmGeradorOS");
    linha({"Operações", "Controle de \"OS\"", "Finaliza \"OS\""}, "TfrmFinalizaOS");
}

void TstChecklists::caminhosDoMenu()
{
    QFETCH(QStringList, caminho);
    QFETCH(QString, tela);
    QCOMPARE(telaDoMenu(caminho), tela);
}

// A management account asks for its accounting account before it is
// saved; the four postable accounts the README names are those of a fresh
// install.
void TstChecklists::contaGerencialPedeContaContabil()
{
    const QList<QPair<QString, QString>> plano = {{"4.01.01.01.001", "COMPRA DE MERCADORIAS"},
                                                  {"4.02.01.01.001", "TAXA ADMINISTRATIVA DE CARTÃO"},
                                                  {"3.01.01.01.001", "VENDA DE MERCADORIAS"},
                                                  {"1.01.01.01.001", "VALES DE FUNCIONÁRIOS"}};
    // Comparing the count as well as each name makes an extra account fail the test, not just a
    // missing or renamed one.
    QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadcontacontabilnv4")).toInt(), plano.size());
    for (const auto &[codigo, nome] : plano)
        QCOMPARE(Db::scalar(QStringLiteral("SELECT Descricao FROM cadcontacontabilnv4 WHERE codcontan4 = ?"), {codigo})
                     .toString(),
                 nome);

    TfrmCadastroContaGerencial f;
    UiTest::show(&f);
    f.btnNovo->click();
    UiTest::type(f.edtDescricao, QStringLiteral("comissoes"));
    // Saved without an accounting account on purpose: the screen must ask for it instead of
    // saving.
    f.btnSalvar->click();
    QVERIFY2(dialogs->contains(QStringLiteral("conta contabil")), qPrintable(dialogs->last()));
    digitaESai(f.edtCodContaContabil, QStringLiteral("4.02.01.01.001"));
    QCOMPARE(f.lblContaContabil->text(), QStringLiteral("TAXA ADMINISTRATIVA DE CARTÃO"));
    // Drops the refusal just recorded, so the check for no messages below speaks of the second
    // save alone.
    dialogs->clear();
    f.btnSalvar->click();
    QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last()));
    QCOMPARE(Db::scalar(QStringLiteral("SELECT CodContaN4 FROM cadcontagerencial WHERE descricao = 'COMISSOES'"))
                 .toString(),
             QStringLiteral("4.02.01.01.001"));
}

// "Before the first payable and commission payment", steps 3 to 7.
void TstChecklists::comissaoAtePaga()
{
    // Zero when the account is missing, since a null value converts to 0; the check that follows
    // stops the test there.
    const int conta =
        Db::scalar(QStringLiteral("SELECT codconta FROM cadcontagerencial WHERE descricao = 'COMISSOES'")).toInt();
    QVERIFY(conta > 0);
    // The account under which the commission payment is expected in contaspagar at the end of this
    // test.
    Db::exec(QStringLiteral("UPDATE cadparametos SET contacomissao = ?"), {conta});

    // 4. The seller.
    int vendedor = 0;
    {
        TfrmCadastroDeFuncionarios f;
        UiTest::show(&f);
        f.btnNovo->click();
        UiTest::type(f.edtNomeFuncionario, QStringLiteral("carla vendedora"));
        QCheckBox *recebe = f.field(QStringLiteral("recebecomissao"))->checkBox();
        QCOMPARE(recebe->text(), QStringLiteral("Recebe Comissão"));
        recebe->setChecked(true);
        QComboBox *tipo = f.field(QStringLiteral("tipovendedor"))->comboBox();
        // An internal seller earns percomis and not PerComissExt, which decides the commission
        // expected further down.
        tipo->setCurrentIndex(tipo->findText(QStringLiteral("Interno")));
        f.btnSalvar->click();
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last()));
        vendedor = f.currentKey().toInt();
        QVERIFY(vendedor > 0);
    }

    // 5. The product's percentages on the worksheet, its price typed last.
    const int anel = produto(QStringLiteral("AC0001"), QStringLiteral("PULSEIRA DE PRATA"), 100);
    {
        TfrmCalculoDeCustos f;
        abrePlanilha(f, QStringLiteral("PULSEIRA"));
        // The two percentages differ so that the result tells which one was used: on a sale of
        // 200,00, 5 % gives 10,00 and 8 % would give 16,00.
        digitaNaPlanilha(f, QStringLiteral("percomis"), QStringLiteral("5"));
        digitaNaPlanilha(f, QStringLiteral("PerComissExt"), QStringLiteral("8"));
        // The price typed last, then "Salvar" (the box left for the button).
        UiTest::type(f.edit(QStringLiteral("punit")), QStringLiteral("100"));
        f.btnSalvar->click();
        QCOMPARE(dialogs->last(), QStringLiteral("Alteração salva com sucesso."));
        QCOMPARE(dialogs->shown.size(), 1);
        // The sale below must end with no message shown, so the confirmation of this save is
        // cleared first.
        dialogs->clear();
    }
    const auto p = Db::first(QStringLiteral("SELECT punit, percomis, PerComissExt FROM cadprod WHERE codprod = ?"), {anel});
    QCOMPARE(p->value(0).toDouble(), 100.0);
    QCOMPARE(p->value(1).toDouble(), 5.0);
    QCOMPARE(p->value(2).toDouble(), 8.0);

    // 6. Sold with "Comissão": "Sim" and the seller's code, then billed.
    qint64 numped = 0;
    {
        TfrmVendasQX f;
        // Stands in for the question that asks the seller's code; choosing "Sim" for the
        // commission must then fill the seller's box with it.
        f.perguntaVendedor = [vendedor] { return QString::number(vendedor); };
        UiTest::show(&f);
        QTest::keyClick(&f, Qt::Key_F1);
        // Read after F1, which starts the new order, and kept outside the block because the
        // billing and the payment checks need it once the screen is gone.
        numped = f.NumPedidoVenda;
        digitaESai(f.dbedtCodCli, QString::number(kCliente));
        f.comissoes->button(0)->click();
        QCOMPARE(f.dbedtCodFun->text(), QString::number(vendedor));
        digitaESai(f.edtCodProd, QStringLiteral("AC0001"));
        digitaESai(f.edtQt, QStringLiteral("2"));
        // The discount box is only entered and left, with nothing typed, as a clerk tabs past it.
        UiTest::foca(f.edtDesc);
        QTest::keyClick(f.edtDesc, Qt::Key_Tab);
        QTest::mouseClick(f.sbInserir, Qt::LeftButton);
        QCOMPARE(f.qryItensPedido->rowCount(), 1);
        QTest::keyClick(&f, Qt::Key_F3);
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last()));
        // F3 saves the order and prints it once, counted by the output set in initTestCase.
        QCOMPARE(impressos, 1);
    }
    const auto linha = Db::first(QStringLiteral("SELECT codfunc, vlcomissao, vlliq FROM pedidoitens WHERE numped = ?"),
                                 {numped});
    QVERIFY(linha);
    QCOMPARE(linha->value(0).toInt(), vendedor);
    QCOMPARE(linha->value(2).toDouble(), 200.0);
    QCOMPARE(linha->value(1).toDouble(), 10.0);   // 5 % of 2 x 100,00: an internal seller
    Faturamento(Db::main()).Fatura(Faturamento::Listado(numped));

    // 7. Paid from "Consulta de Comissão".
    TfrmFormularioComissao f;
    UiTest::show(&f);
    QCOMPARE(f.windowTitle(), QStringLiteral("Formulário de Comissão a Pagar"));
    f.btnPesquisar->click();
    // A single row is expected because no test before this one bills a sale.
    QCOMPARE(f.DBGrid1->quantidade(), 1);
    const double comissao = linha->value(1).toDouble();
    QVERIFY(comissao > 0);
    QCOMPARE(f.DBGrid1->modelo()->registro(0).value(QStringLiteral("comissao")).toDouble(), comissao);
    f.DBGrid1->selectRow(0);
    // Yes to the question asked before the payment is posted; the default answer would refuse it.
    dialogs->answers = {true};
    f.findChild<QAction *>(QStringLiteral("Gerar1"))->trigger();
    QCOMPARE(dialogs->last(), QStringLiteral("Comissão lançada com sucesso."));
    const auto pago = Db::first(QStringLiteral("SELECT VALOR, CODCONTA, DTPAGAMENTO FROM contaspagar WHERE CODFUNC = ?"),
                                {vendedor});
    QVERIFY(pago);
    QCOMPARE(pago->value(0).toDouble(), comissao);
    QCOMPARE(pago->value(1).toInt(), conta);
    QCOMPARE(pago->value(2).toDate(), Clock::today());
    // The payment must also date the order line as paid, besides creating the payable.
    QVERIFY(!Db::scalar(QStringLiteral("SELECT dtpagcomissao FROM pedidoitens WHERE numped = ?"), {numped}).isNull());
}

// Step 9 of "Before the first sale": the grams in "Venda Indice:" price
// the piece sold by gold weight.
void TstChecklists::pecaEmOuroPelasGramas()
{
    // As the register stores a piece of a gold section: section, supplier,
    // "VENDA EM OURO".
    Db::exec(QStringLiteral("INSERT INTO caddepartamento (coddepto, departamento) VALUES (1, 'JOIAS')"));
    Db::exec(QStringLiteral("INSERT INTO cadsecao (codsecao, secao, coddepto, abreviacao, cormiudeza, vendaemouro)"
                            " VALUES (1, 'ANEIS', 1, 'AN', 'M', 'S')"));
    Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor) VALUES (1, 'OURIVES LTDA')"));
    // Registered with a price of zero, so the price on the sale screen can only come from the
    // grams.
    const int anel = produto(QStringLiteral("AN0001"), QStringLiteral("ANEL DE OURO"), 0);
    Db::exec(QStringLiteral("UPDATE cadprod SET vendaemouro = 'S', codsecao = 1, codfornec = 1 WHERE codprod = ?"),
             {anel});
    {
        TfrmCustos f;
        UiTest::show(&f);
        UiTest::locate(f, QStringLiteral("ANEL DE OURO"));
        f.btnAlterar->click();
        QVERIFY(f.cbVendaOuro->isChecked());
        f.PageControl1->setCurrentWidget(f.tabConfiguracao);
        QCOMPARE(f.PageControl1->tabText(f.PageControl1->currentIndex()), QStringLiteral("CONFIGURAÇÃO DO PRODUTO"));
        // Checks that the grams box sits inside this group, where a user following the steps would
        // look for it.
        auto *caixa = f.findChild<QWidget *>(QStringLiteral("gbFolheado"));
        QVERIFY(caixa && caixa->isAncestorOf(f.edtvendaindice));
        QVERIFY(f.edtvendaindice->isEnabled());
        digitaESai(f.edtvendaindice, QStringLiteral("2,5"));
        f.btnSalvar->click();
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last()));
    }
    QCOMPARE(Db::scalar(QStringLiteral("SELECT indouro FROM cadprod WHERE codprod = ?"), {anel}).toDouble(), 2.5);

    TfrmVendasQX f;
    UiTest::show(&f);
    QTest::keyClick(&f, Qt::Key_F1);
    QCOMPARE(f.edtIndice->text(), QStringLiteral("150,00"));
    digitaESai(f.dbedtCodCli, QString::number(kCliente));
    digitaESai(f.edtCodProd, QStringLiteral("AN0001"));
    digitaESai(f.edtQt, QStringLiteral("1"));
    // 2,5 g x 150,00 a gram.
    QCOMPARE(f.edtUnit->text(), QStringLiteral("375,000"));
    // Cancelling asks for confirmation. The yes drops the open order, which served only to show
    // the price.
    dialogs->answers = {true};
    f.sbCancelar->click();
}

// "Before the first invoice": refused while the product has no reference
// price, issued once the worksheet gave it one.
void TstChecklists::primeiraNotaPeloPrecoDeReferencia()
{
    const int brinco = produto(QStringLiteral("BR0001"), QStringLiteral("BRINCO DE PRATA"), 80);
    const qint64 numped = vendaFaturada(brinco, 1, 80);
    QString recusa;
    // If the note were issued, `recusa` would stay empty and the check below would fail, so an
    // absent refusal is caught as well as a badly worded one.
    try {
        GeraNotaDoPedido(numped, kCliente, false);
    } catch (const RecusaNota &e) {
        recusa = e.mensagem();
    }
    QVERIFY2(recusa.contains(QStringLiteral("\"Cálculo de Custo\"")) && recusa.contains(QStringLiteral("BRINCO DE PRATA")),
             qPrintable(recusa));
    {
        TfrmCalculoDeCustos f;
        abrePlanilha(f, QStringLiteral("BRINCO"));
        QCOMPARE(f.findChild<QWidget *>(QStringLiteral("gbVenda"))->isAncestorOf(f.edit(QStringLiteral("prconcorrente"))),
                 true);
        // The purchase price goes in before the sale price. Leaving the sale price box then fills
        // the reference price, shown with two decimals beside a sale price shown with three.
        digitaNaPlanilha(f, QStringLiteral("pcompra"), QStringLiteral("30"));
        digitaNaPlanilha(f, QStringLiteral("punit"), QStringLiteral("80"));
        QCOMPARE(f.edit(QStringLiteral("prconcorrente"))->text(), QStringLiteral("80,00"));
        QCOMPARE(f.edit(QStringLiteral("punit"))->text(), QStringLiteral("80,000"));
        f.btnSalvar->click();
        QCOMPARE(dialogs->last(), QStringLiteral("Alteração salva com sucesso."));
        QCOMPARE(dialogs->shown.size(), 1);
    }
    QCOMPARE(Db::scalar(QStringLiteral("SELECT prconcorrente FROM cadprod WHERE codprod = ?"), {brinco}).toDouble(), 80.0);
    // The same call that was refused above, on the same order: nothing but the product's reference
    // price has changed in between.
    const NotaGerada nota = GeraNotaDoPedido(numped, kCliente, false);
    QVERIFY(nota.numnota > 0);
    QCOMPARE(Db::scalar(QStringLiteral("SELECT SUM(prvenda) FROM nfsaidasitens WHERE numtranssaida = ?"),
                        {nota.numtranssaida})
                 .toDouble(),
             80.0);
}

// "Before the first invoice", a product with no price, margin or tax
// percentage yet: the first "Salvar" keeps the price and works out the
// margin, and only the second gives the reference price, as the README and
// the invoice's refusal say.
void TstChecklists::referenciaDeUmProdutoNovo()
{
    const int colar = produto(QStringLiteral("CO0001"), QStringLiteral("COLAR NOVO"), 0);
    // Queries the database at each call, so it shows what each save really stored; a null reads as
    // 0.
    const auto referencia = [&] {
        return Db::scalar(QStringLiteral("SELECT prconcorrente FROM cadprod WHERE codprod = ?"), {colar}).toDouble();
    };
    TfrmCalculoDeCustos f;
    abrePlanilha(f, QStringLiteral("COLAR NOVO"));
    digitaNaPlanilha(f, QStringLiteral("pcompra"), QStringLiteral("30"));
    UiTest::type(f.edit(QStringLiteral("punit")), QStringLiteral("80"));
    dialogs->clear();
    f.btnSalvar->click();
    QCOMPARE(dialogs->last(), QStringLiteral("Alteração salva com sucesso."));
    const auto salvo = Db::first(QStringLiteral("SELECT punit, perlucro FROM cadprod WHERE codprod = ?"), {colar});
    QCOMPARE(salvo->value(0).toDouble(), 80.0);
    // The margin is a share of the sale price, not of the cost: (80 - 30) / 80 = 62,5 %.
    QCOMPARE(salvo->value(1).toDouble(), 62.5);
    QVERIFY2(referencia() != 80.0, qPrintable(QString::number(referencia())));

    f.btnAlterar->click();
    QLineEdit *venda = f.edit(QStringLiteral("punit"));
    // The second pass enters the price box without retyping it. Having the focus there when
    // "Salvar" is pressed is what this step is about, hence the check that follows.
    QTest::mouseClick(venda, Qt::LeftButton);
    QVERIFY(venda->hasFocus());
    dialogs->clear();
    f.btnSalvar->click();
    QCOMPARE(dialogs->last(), QStringLiteral("Alteração salva com sucesso."));
    QCOMPARE(referencia(), 80.0);
    QCOMPARE(Db::scalar(QStringLiteral("SELECT punit FROM cadprod WHERE codprod = ?"), {colar}).toDouble(), 80.0);
}

// "From a billed order to a finished production order".
void TstChecklists::pedidoFaturadoAteOrdemFinalizada()
{
    Db::exec(QStringLiteral("UPDATE cadparametos SET UsaMontagemNova = 'S'"));
    const int mesa = produto(QStringLiteral("ME0001"), QStringLiteral("MESA"), 300);
    const int tampo = produto(QStringLiteral("TP0001"), QStringLiteral("TAMPO"), 0, QStringLiteral("I"));
    const int madeira = produto(QStringLiteral("MD0001"), QStringLiteral("MADEIRA"), 0, QStringLiteral("S"));
    // One top for each table and three pieces of wood for each top, so the two tables ordered
    // below call for 2 tops and 6 of wood.
    Db::exec(QStringLiteral("INSERT INTO cadmaterial (codprod, codprodi, qt) VALUES (?, ?, 1)"), {mesa, tampo});
    Db::exec(QStringLiteral("INSERT INTO cadmaterialprodi (codprodi, codmateriaprima, qt) VALUES (?, ?, 3)"), {tampo, madeira});
    Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome, recebecomissao) VALUES (70, 'PAULO VIAJANTE', 'S')"));
    const qint64 numped = vendaFaturada(mesa, 2, 300);
    // Read after the billing, so that the final check measures only what finishing the production
    // order adds.
    const double estoque = Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {mesa}).toDouble();

    // 1. The load.
    {
        TfrmCadLote f;
        // The screen lives on the stack; were it to delete itself on closing, it would be
        // destroyed a second time at the end of the block.
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        UiTest::show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Cadastro de Lote"));
        f.btnNovo->click();
        UiTest::type(f.edtLote, QStringLiteral("viagem sul"));
        digitaESai(f.edtCodFunc, QStringLiteral("70"));
        f.btnSalvar->click();
    }
    const int lote = Db::scalar(QStringLiteral("SELECT codlote FROM cadlote WHERE lote = 'VIAGEM SUL'")).toInt();
    QVERIFY(lote > 0);

    // 2. The billed order grouped into it.
    {
        TfrmMotagemLote f;
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        UiTest::show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Montagem de Lote"));
        // findText is case-sensitive by default, so the load typed as "viagem sul" must be listed
        // in capitals to be selected.
        f.cbLote->setCurrentIndex(f.cbLote->findText(QStringLiteral("VIAGEM SUL")));
        f.chkFaturados->click();
        int linhaPedido = -1;
        // Orders billed by earlier tests may be listed too, so the row is found by the order's
        // number and not by its position.
        for (int i = 0; i < f.grdPedidos->quantidade(); ++i)
            if (f.grdPedidos->modelo()->registro(i).value(QStringLiteral("numped")).toLongLong() == numped)
                linhaPedido = i;
        QVERIFY(linhaPedido >= 0);
        clicaLinha(f.grdPedidos, linhaPedido);
        QCOMPARE(f.findChild<QAction *>(QStringLiteral("Agrupar"))->text(), QStringLiteral("Agrupar"));
        f.findChild<QAction *>(QStringLiteral("Agrupar"))->trigger();
        QCOMPARE(f.grdLote->quantidade(), 1);
    }
    QCOMPARE(Db::scalar(QStringLiteral("SELECT lote FROM pedido WHERE numped = ?"), {numped}).toInt(), lote);
    // Back to the values of initTestCase, so the production screens open with no load in progress.
    Session::CodCarregamento = QStringLiteral("0");
    Session::CodVendedorCarregamento = QStringLiteral("0");

    // 3 and 4. Generated, then started from "OS's Geradas".
    int codos = 0;
    {
        TfrmGeradorOS f;
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        UiTest::show(&f);
        QCOMPARE(f.grdLotes->quantidade(), 1);
        f.grdLotes->selectRow(0);
        dialogs->answers = {false};
        f.GerarOS();
        QCOMPARE(f.grdOS->quantidade(), 1);
        codos = f.grdOS->modelo()->registro(0).value(QStringLiteral("codos")).toInt();
        f.grdOS->selectRow(0);
        bool visto = false;
        // Registered before the row is opened, because the callback has to be waiting when the
        // window appears. It queues a yes and three noes, presses start and closes the window;
        // `visto` proves that it ran.
        UiTest::quandoAberta<TfrmRelItensMateria>(
            [this](TfrmRelItensMateria *t) {
                dialogs->answers = {true, false, false, false};
                t->btnIniciar->click();
                t->close();
            },
            &visto);
        f.grdOS->escolheAtual();
        QVERIFY(visto);
        // Once started, the order leaves this list; its status is "P" until TfrmFinalizaOS turns
        // it into "F".
        QCOMPARE(f.grdOS->quantidade(), 0);
    }
    QCOMPARE(Db::scalar(QStringLiteral("SELECT status FROM cados WHERE codos = ?"), {codos}).toString(), QStringLiteral("P"));

    // 5. Finished.
    TfrmFinalizaOS f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    UiTest::show(&f);
    QCOMPARE(f.grdOS->quantidade(), 1);
    f.grdOS->selectRow(0);
    dialogs->answers = {true};
    f.FinalizarOS();
    QCOMPARE(Db::scalar(QStringLiteral("SELECT status FROM cados WHERE codos = ?"), {codos}).toString(), QStringLiteral("F"));
    // Finishing the order puts the two tables made into the stock of the finished product.
    QCOMPARE(Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {mesa}).toDouble(), estoque + 2);
}

QTEST_MAIN(TstChecklists)
#include "tst_checklists.moc"
