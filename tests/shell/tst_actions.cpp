// The main window's actions: catalogue, rights, refusals, menu, tool bar
// and hot keys, driven as a user would (menu entries, buttons, keys).
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "platform/db.h"
#include "shell/actioncatalog.h"
#include "shell/screenregistry.h"
#include "shell/session.h"

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QSqlField>
#include <QSqlRecord>
#include <QTimer>
#include <QToolButton>
#include <QTest>
#include <memory>

namespace {

struct Aberta
{
    QString screen;
    QPointer<QWidget> owner;
};
// Openings in the order they happened, added by the factories that initTestCase() registers. It is
// global because those factories outlive each test, so init() has to empty it or one test would
// see the screens of the one before.
QList<Aberta> g_abertas;
// Screens asked for that have no registered factory, filled by the hook set in initTestCase().
// refusals() requires it to be empty, so a wrong screen name shows up there and not just as a
// screen that did not open.
QStringList g_faltando;

// Every screen the main window can open, as a stand-in that records who
// asked for it and closes at once.
QStringList telasConhecidas()
{
    QStringList l;
    for (const ActionDef &d : ActionCatalog::definitions())
        l << d.screen;
    // Screens that are not the main screen of a catalogue entry: those of the plain menu entries
    // and the command executor, those behind F7, F2 and F9, and the other screen of the withdrawal
    // action. A new entry that opens a screen outside the catalogue needs its name here, otherwise
    // the request goes to the missing-screen hook and nomesAbertos() stays empty.
    l << QStringLiteral("TfrmRetiradaAvulsaAlmoxarife") << QStringLiteral("TfrmEtiquetaPeq")
      << QStringLiteral("TfrmEtiquetaGra") << QStringLiteral("TfrmEtiquetaPersona")
      << QStringLiteral("TfrmPedidoCompra") << QStringLiteral("TfrmConfPedidoCompra") << QStringLiteral("TfrmBackup")
      << QStringLiteral("TfrmTesteHardware") << QStringLiteral("TfrmEmail") << QStringLiteral("TfrmExecutor")
      << QStringLiteral("TfrmInformes") << QStringLiteral("TfrmConsultaProdutos")
      << QStringLiteral("TfrmNomenclatura") << QStringLiteral("TfrmCalculaTroco");
    // The same screen may be named by more than one action, or by an action and the fixed list;
    // each name is to be registered once.
    l.removeDuplicates();
    return l;
}

// Order and repeats are kept on purpose: rightExactness() expects the same screen twice, once for
// the menu entry and once for the button.
QStringList nomesAbertos()
{
    QStringList l;
    for (const Aberta &a : g_abertas)
        l << a.screen;
    return l;
}

// The 21 actions that no profile can switch off, written out by hand so that withoutRight() checks
// the catalogue against something other than itself. It is not sorted; tests sort a copy before
// comparing it with Janela::habilitadas(), which returns a sorted list.
const QStringList kSemDireito = {
    "CadSubSecao",       "OpOrcamentos",       "OpServicos",         "RelImpressao",         "OpAlteraCliente",
    "RelReciboQuitados", "OpRecalculoEstoque", "RelFabricacao",      "OpLancViagem",         "OpLancValeViagem",
    "OpDepositoDinheiro", "OpTrocaMercadoria", "OpBaixaComissQuitacao", "OpLacProdCarregamento", "OpRelDevolucao",
    "RelRenovGarantia",  "IntSysPDV",          "RelCliVendedor",     "OpManutComiss",        "OpAcertoComiss",
    "OpTrocaGarantia"};

// The distinct right columns in catalogue order. Actions without a right are skipped and a column
// shared by two actions counts once, which gives 188 - 21 - 1 = 166 names. The comparison is
// case-sensitive, so two spellings of one name would both stay in the list and be caught by
// catalogue().
QStringList colunasDeDireito()
{
    QStringList l;
    for (const ActionDef &d : ActionCatalog::definitions())
        if (!d.rightColumn.isEmpty() && !l.contains(d.rightColumn))
            l << d.rightColumn;
    return l;
}

// A profile row with every right column set to `padrao`, then `valores`
// on top (a column not among the rights is added).
QSqlRecord perfil(const QString &padrao, const QHash<QString, QVariant> &valores = {},
                  const QStringList &semColunas = {})
{
    QSqlRecord r;
    QSqlField cod(QStringLiteral("codperfil"), QMetaType(QMetaType::Int));
    cod.setValue(1);
    r.append(cod);
    // The columns start from the catalogue, so a right added there is in these profiles without a
    // change here. Names in `valores` that are no right are appended: renamedColumns() needs this
    // to offer a column such as CadCliente and prove that it grants nothing.
    QStringList cols = colunasDeDireito();
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        if (!cols.contains(it.key()))
            cols << it.key();
    for (const QString &c : cols) {
        // Leaving a column out wins over giving it a value. The field is then absent from the
        // record, which is a different case from a field that is present and null.
        if (semColunas.contains(c))
            continue;
        QSqlField f(c, QMetaType(QMetaType::QString));
        // The test is on the key and not on the value, so an explicit null replaces the default.
        // With padrao "S" and {CadClient: null}, CadClient is null and the other columns are "S".
        f.setValue(valores.contains(c) ? valores.value(c) : QVariant(padrao));
        r.append(f);
    }
    return r;
}

// The parameter row the catalogue asks its provider for. The defaults for company code and CFOP
// pass the checks of OpDigNFNegociar, so a caller that varies UsaMontagemNova alone is not refused
// for another reason.
QSqlRecord parametros(const QVariant &usaMontagemNova, const QVariant &codcliEmpresa = QStringLiteral("1"),
                      const QVariant &cfop = QStringLiteral("5102"))
{
    QSqlRecord r;
    QSqlField a(QStringLiteral("UsaMontagemNova"), QMetaType(QMetaType::QString));
    a.setValue(usaMontagemNova);
    QSqlField b(QStringLiteral("codcli_empresa"), QMetaType(QMetaType::QString));
    b.setValue(codcliEmpresa);
    QSqlField c(QStringLiteral("CFOPNFConsolidada"), QMetaType(QMetaType::QString));
    c.setValue(cfop);
    r.append(a);
    r.append(b);
    r.append(c);
    return r;
}

// The main window's pieces as it builds them.
struct Janela
{
    // Declared first and so destroyed last among the members. The menu bar, the panel and the
    // catalogue are its children and go with it, which is why the pointers below are not deleted
    // anywhere.
    QWidget main;
    ActionCatalog *cat = nullptr;
    QMenuBar *bar = nullptr;
    QHBoxLayout *layout = nullptr;
    QAction *logoff = nullptr;
    QList<QToolButton *> botoes;
    // The row handed out by the provider. A test may replace it after construction, because the
    // provider copies it at the time it is called; by default UsaMontagemNova is a null string,
    // neither "S" nor "N".
    QSqlRecord par = parametros(QString());
    int logoffs = 0;
    int sairs = 0;

    // Builds the pieces in dependency order: bar and panel first, then the catalogue, which fills
    // both. The callbacks capture `this`, so the object has to stay where it was built; tests keep
    // it as a local variable.
    Janela()
    {
        auto *v = new QVBoxLayout(&main);
        bar = new QMenuBar(&main);
        v->setMenuBar(bar);
        auto *panel = new QWidget(&main);
        layout = new QHBoxLayout(panel);
        v->addWidget(panel);
        cat = new ActionCatalog(&main);
        // Logoff and exit are counted instead of carried out, so logoffAndSair() can tell which
        // callback ran and that the other one did not.
        logoff = cat->buildMenu(bar, [this] { ++logoffs; }, [this] { ++sairs; });
        botoes = cat->buildToolBar(panel, layout);
        cat->setParametrosProvider([this] { return par; });
        main.resize(900, 300);
        // The window is really shown because tests click its buttons and measure their laid-out
        // size.
        main.show();
    }

    // Enabled actions that depend on a right, sorted by name. The 21 without a right are left out
    // because they stay enabled under any profile and would hide the result: for a profile full of
    // "N" this list is empty, while habilitadas() still has 21 names.
    QStringList habilitadasComDireito() const
    {
        QStringList l;
        for (const ActionDef &d : ActionCatalog::definitions())
            if (!d.rightColumn.isEmpty() && cat->action(d.name)->isEnabled())
                l << d.name;
        l.sort();
        return l;
    }
    // Names of all enabled actions, with or without a right, read from the action objects
    // themselves. Sorted, so expected lists must be sorted before they are compared.
    QStringList habilitadas() const
    {
        QStringList l;
        for (QAction *a : cat->actions())
            if (a->isEnabled())
                l << a->objectName();
        l.sort();
        return l;
    }

    // A menu entry reached by its captions, as a person clicks through.
    QAction *entrada(const QStringList &caminho) const
    {
        // Goes down one menu level per caption. Captions must match exactly, with the mnemonic
        // mark, as in "&Empresa" or "Sai&r". An empty path, or a caption not found at its level,
        // gives null, so callers check the result before they use it.
        QList<QAction *> nivel = bar->actions();
        QAction *achada = nullptr;
        for (const QString &titulo : caminho) {
            // Cleared at each level; otherwise a caption not found below would return the menu
            // above it as if it were the entry.
            achada = nullptr;
            for (QAction *a : nivel)
                if (a->text() == titulo) {
                    achada = a;
                    break;
                }
            if (!achada)
                return nullptr;
            // A plain entry has no level below it. The empty list makes a path that goes on past
            // such an entry end in null at the next caption.
            nivel = achada->menu() ? achada->menu()->actions() : QList<QAction *>();
        }
        return achada;
    }

    // Names of the actions shown by the menu's entries, recursively.
    static void coletar(QMenu *m, QStringList &out)
    {
        // Depth first. An entry counts by its actionName property, so entries that carry none,
        // such as logoff or the backup screen, are passed over. Repeats are kept, which lets
        // menuCoverage() check that an analysis is offered once.
        for (QAction *a : m->actions()) {
            if (a->menu())
                coletar(a->menu(), out);
            else if (a->property("actionName").isValid())
                out << a->property("actionName").toString();
        }
    }
    QStringList acoesNoMenu() const
    {
        // Each title on the bar is expected to have a menu: it is passed on without a null check.
        QStringList out;
        for (QAction *top : bar->actions())
            coletar(top->menu(), out);
        return out;
    }
};

} // namespace

// Each test builds its own Janela, so rights and menu state do not pass from one test to the next.
// What they do share is static: the screen registry, the two global lists and the Session fields,
// and init() resets the last two before each test function and each data row.
class TstActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void catalogue();
    void catalogueRows_data();
    void catalogueRows();
    void actionObjects();

    void rightExactness_data();
    void rightExactness();
    void renamedColumns_data();
    void renamedColumns();
    void eachRightColumnIsolated();
    void withoutRight();
    void emptyRecordNobodyLoggedIn();
    void missingColumnDeniesAndWarnsOnce();

    void profileColumnsInSchema();
    void realProfileRow();

    void refusals_data();
    void refusals();
    void loadResetRefusesAgain();
    void parametersReadAtEachRun();

    void hotKeys_data();
    void hotKeys();

    void menuTopLevel();
    void menuPaths_data();
    void menuPaths();
    void plainEntries_data();
    void plainEntries();
    void principalVendasWithoutRight();
    void executor_data();
    void executor();
    void logoffAndSair();
    void menuCoverage();
    void ownCaptionEntriesFollowAction();

    void toolBar();
    void toolBarFollowsRights();

private:
    // Set after the test database was created. The two tests that need it fail when it is false
    // instead of being skipped, so a run without a database does not pass unnoticed; the others do
    // not look at it.
    bool m_db = false;
};

void TstActions::initTestCase()
{
    for (const QString &s : telasConhecidas())
        ScreenRegistry::add(s, [s](QWidget *owner) -> QDialog * {
            // Recorded before the dialog is built, with the owner as it was passed, so that tests
            // can check that the main window is the parent.
            g_abertas.append({s, owner});
            auto *d = new QDialog(owner);
            // Runs when an event loop turns, so a caller that shows the dialog modally gets
            // control back without a user. The dialog is also the timer's context: if it is
            // deleted first, the call is dropped.
            QTimer::singleShot(0, d, &QDialog::accept);
            return d;
        });
    ScreenRegistry::setMissingScreenHook([](const QString &s) { g_faltando << s; });
    try {
        TestDb::createFresh(QStringLiteral("tst_actions"));
        m_db = true;
    } catch (const std::exception &e) {
        qWarning("no test database: %s", e.what());
    }
}

// Back to a known state: user "1", the one who may open the executor, and no load in progress.
// Seller "0" is the value the trip actions refuse, so a test that wants them to open must set
// another. Tests change these fields without putting them back and rely on this reset.
void TstActions::init()
{
    g_abertas.clear();
    g_faltando.clear();
    Session::CodUsuario = QStringLiteral("1");
    Session::CodCarregamento = QStringLiteral("0");
    Session::CodVendedorCarregamento = QStringLiteral("0");
}

// --- catalogue -------------------------------------------------------------

void TstActions::catalogue()
{
    // Checks the whole table at once. The totals are fixed numbers, so adding or removing an
    // action means changing them here, in actionObjects() and in the rights tests too.
    const auto &defs = ActionCatalog::definitions();
    QCOMPARE(defs.size(), 188);

    QSet<QString> nomes;
    const QSet<QString> categorias = {"Cadastros", "Operações", "Relatorios", "Analises", "Integracoes"};
    int semDireito = 0;
    for (const ActionDef &d : defs) {
        QVERIFY2(!nomes.contains(d.name), qPrintable(d.name));
        nomes.insert(d.name);
        QVERIFY2(categorias.contains(d.category), qPrintable(d.name + " " + d.category));
        QVERIFY2(d.screen.startsWith("Tfrm"), qPrintable(d.name));
        QVERIFY2(d.subsystem >= 1 && d.subsystem <= 10, qPrintable(d.name));
        QVERIFY2(!d.caption.isEmpty(), qPrintable(d.name));
        // Adds 1 for an empty right column and 0 otherwise.
        semDireito += d.rightColumn.isEmpty();
        // Compares addresses, not contents: a lookup by name must return the very element of the
        // list, which also shows that no earlier entry answers to the same name.
        QCOMPARE(ActionCatalog::definition(d.name), &d);
    }
    QCOMPARE(semDireito, 21);
    QCOMPARE(defs.first().name, QStringLiteral("CadFuncionario"));
    QCOMPARE(defs.last().name, QStringLiteral("RelImpressao"));
    // CadClient is the right column of the action CadCliente. A lookup by name must not accept a
    // column name, nor an empty name.
    QVERIFY(!ActionCatalog::definition("CadClient"));
    QVERIFY(!ActionCatalog::definition(QString()));

    // Two columns that differ only in case would be one column in the database.
    QSet<QString> minusculas;
    for (const QString &c : colunasDeDireito()) {
        QVERIFY2(!minusculas.contains(c.toLower()), qPrintable(c));
        minusculas.insert(c.toLower());
    }
    // Only the cash-movement pair shares a column.
    QCOMPARE(colunasDeDireito().size(), 188 - 21 - 1);
}

// Rows are picked by position, counted from 0, so inserting or moving an action shifts those after
// it. They cover the two ends of the table and the entries whose caption, category or right
// differs from what their name suggests.
void TstActions::catalogueRows_data()
{
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("subsystem");
    QTest::addColumn<QString>("right");

    QTest::newRow("first") << 0 << "CadFuncionario" << "Cadastros" << "Cadastro de Funcionários"
                           << "TfrmCadastroDeFuncionarios" << 2 << "CadFuncionario";
    QTest::newRow("customer, renamed right") << 5 << "CadCliente" << "Cadastros" << "Clientes"
                                             << "TfrmCadastroClientes" << 2 << "CadClient";
    // Captions are compared letter by letter, doubled blanks included.
    QTest::newRow("double blank") << 36 << "OpPedFunc" << "Operações" << "Pedidos  Funcionários" << "TfrmVendaFunc"
                                  << 3 << "OpPedFunc";
    QTest::newRow("quotes in caption") << 70 << "OpDigBlocoSerieD" << "Operações" << "Digitação do Bloco Série \"D\""
                                       << "TfrmDigitacaoBlocoSerieD" << 6 << "OpDigBlocoSerieD";
    QTest::newRow("caption of another screen") << 80 << "OpEmissaoNF" << "Operações" << "Consulta de Cliente"
                                               << "TfrmEmissaoNF" << 6 << "OpEmissaoNF";
    // This right is OpEmissaoNfe, while the action three places earlier has OpEmissaoNF. The two
    // columns differ in their ending and grant different actions, as renamedColumns() checks.
    QTest::newRow("typed invoices") << 83 << "OpDigNFNegociar" << "Operações"
                                    << "Digitação de Notas Fiscal a Negociar" << "TfrmDigitacaoNFNegociar" << 6
                                    << "OpEmissaoNfe";
    QTest::newRow("darf") << 121 << "AnDARF" << "Analises" << "DARF" << "TfrmDARF" << 6 << "DARF";
    QTest::newRow("report in Operações") << 136 << "RelCartaoCredito" << "Operações" << "Relação de Cartão de Crédito"
                                         << "TfrmRelacaoCartaoCredito" << 4 << "RelCartaoCredito";
    QTest::newRow("two screens") << 137 << "OpRetAvulsaAmoxarife" << "Operações" << "Retirada Avulsa de Matéria-prima"
                                 << "TfrmRetiradaAvulsa" << 5 << "OpRetAvulsaAmoxarife";
    QTest::newRow("trip expenses") << 172 << "OpLancViagem" << "Operações" << "Lançamento  de Despesas de Viagem"
                                   << "TfrmLancContaPagarLote" << 7 << "";
    // The right is a column name of the table cadperfil and must be spelt as it is there.
    // Correcting the spelling in the catalogue alone would leave the action without its column,
    // and so disabled.
    QTest::newRow("cash flow, misspelt right") << 43 << "RelFluxoCaixa" << "Relatorios" << "Fluxo de Caixa"
                                               << "TfrmFluxoCaixaReal" << 8 << "RelFuxoCaixa";
    QTest::newRow("last") << 187 << "RelImpressao" << "Relatorios" << "Relatório de Impresão"
                          << "TfrmConsultaPedidos" << 3 << "";
}

void TstActions::catalogueRows()
{
    QFETCH(int, pos);
    QFETCH(QString, name);
    const ActionDef &d = ActionCatalog::definitions().at(pos);
    QCOMPARE(d.name, name);
    QTEST(d.category, "category");
    QTEST(d.caption, "caption");
    QTEST(d.screen, "screen");
    QTEST(d.subsystem, "subsystem");
    QTEST(d.rightColumn, "right");
}

// The action objects must follow the order of the definitions, since both lists are walked with
// one index. Their parent is the window and not the catalogue, and their object name is the
// action's name, so both lookups must lead to the same object.
void TstActions::actionObjects()
{
    Janela j;
    const QList<QAction *> acts = j.cat->actions();
    QCOMPARE(acts.size(), 188);
    for (int i = 0; i < acts.size(); ++i) {
        const ActionDef &d = ActionCatalog::definitions().at(i);
        QCOMPARE(acts[i]->objectName(), d.name);
        QCOMPARE(acts[i]->text(), d.caption);
        QCOMPARE(acts[i]->parent(), &j.main);
        QCOMPARE(j.cat->action(d.name), acts[i]);
        QCOMPARE(j.main.findChild<QAction *>(d.name), acts[i]);
    }
    QVERIFY(!j.cat->action("Nada"));
}

// --- rights ----------------------------------------------------------------

void TstActions::rightExactness_data()
{
    // The right is granted by the exact text "S". Lower case, blanks around it, other letters,
    // empty text and null all deny.
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<bool>("habilitada");
    QTest::newRow("S") << QVariant("S") << true;
    QTest::newRow("s") << QVariant("s") << false;
    QTest::newRow("blank S") << QVariant(" S") << false;
    QTest::newRow("S blank") << QVariant("S ") << false;
    QTest::newRow("Y") << QVariant("Y") << false;
    QTest::newRow("N") << QVariant("N") << false;
    QTest::newRow("empty") << QVariant("") << false;
    QTest::newRow("null") << QVariant() << false;
}

void TstActions::rightExactness()
{
    QFETCH(QVariant, valor);
    QFETCH(bool, habilitada);
    Janela j;
    // Start from the opposite state so a missed update shows.
    j.cat->updateRights(perfil(habilitada ? "N" : "S"));
    // For the value "s" the call before this one enabled CadCliente, so this call has to switch it
    // off; for "S" it was disabled and has to be switched on. The other rights are "S" here in
    // both cases, which the check on CadProduto relies on.
    j.cat->updateRights(perfil("S", {{"CadClient", valor}}));
    QCOMPARE(j.cat->action("CadCliente")->isEnabled(), habilitada);
    // The rest of the profile is untouched by that column.
    QVERIFY(j.cat->action("CadProduto")->isEnabled());

    // The menu entry and the tool-bar button do what the right says.
    j.entrada({"Cadastros", "Clientes"})->trigger();
    QTest::mouseClick(j.main.findChild<QToolButton *>("btnCadCliente"), Qt::LeftButton);
    // Two openings when granted: the triggered menu entry and the clicked button. When denied,
    // neither a trigger nor a click gets through, and the list stays empty.
    QCOMPARE(nomesAbertos(), habilitada ? QStringList(2, "TfrmCadastroClientes") : QStringList());
}

// Each row gives a column and the actions it must enable by itself. The expected names are written
// by hand, so a wrong right column in the catalogue shows here, while eachRightColumnIsolated()
// takes its expectation from the catalogue.
void TstActions::renamedColumns_data()
{
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QStringList>("acoes");
    QTest::newRow("CadClient") << "CadClient" << QStringList{"CadCliente"};
    // One column that governs two actions; both must follow it.
    QTest::newRow("AnCaixaSimples") << "AnCaixaSimples" << QStringList{"AnCaixaSimples", "AnMovCaixa"};
    QTest::newRow("OpEmissaoNfe") << "OpEmissaoNfe" << QStringList{"OpDigNFNegociar"};
    QTest::newRow("OpEmissaoNF") << "OpEmissaoNF" << QStringList{"OpEmissaoNF"};
    QTest::newRow("DARF") << "DARF" << QStringList{"AnDARF"};
    QTest::newRow("RelTpVenda") << "RelTpVenda" << QStringList{"AnVendTpPag"};
    QTest::newRow("RelFuxoCaixa") << "RelFuxoCaixa" << QStringList{"RelFluxoCaixa"};
    QTest::newRow("OpLancamentoAvulsoContasReceber")
        << "OpLancamentoAvulsoContasReceber" << QStringList{"OpLancAvulsoCReceber"};
    // The action names of renamed rights are not rights.
    QTest::newRow("CadCliente") << "CadCliente" << QStringList{};
    QTest::newRow("AnMovCaixa") << "AnMovCaixa" << QStringList{};
    QTest::newRow("AnDARF") << "AnDARF" << QStringList{};
    QTest::newRow("RelFluxoCaixa") << "RelFluxoCaixa" << QStringList{};
}

void TstActions::renamedColumns()
{
    QFETCH(QString, coluna);
    QFETCH(QStringList, acoes);
    Janela j;
    // One "S" among "N". For a name that is no right, such as AnMovCaixa, perfil() adds the column
    // to the row, and the result must still be empty.
    j.cat->updateRights(perfil("N", {{coluna, QStringLiteral("S")}}));
    acoes.sort();
    QCOMPARE(j.habilitadasComDireito(), acoes);
}

// Goes through the 166 columns with one window, granting a single column each time. Since the
// window is reused, each round also shows that the column granted in the round before has been
// taken back.
void TstActions::eachRightColumnIsolated()
{
    Janela j;
    for (const QString &c : colunasDeDireito()) {
        j.cat->updateRights(perfil("N", {{c, QStringLiteral("S")}}));
        QStringList esperadas;
        for (const ActionDef &d : ActionCatalog::definitions())
            if (d.rightColumn == c)
                esperadas << d.name;
        esperadas.sort();
        QCOMPARE(j.habilitadasComDireito(), esperadas);
    }
}

// First the catalogue's list against the hand-written one, then the effect: with "N" everywhere
// exactly those 21 stay enabled, and with "S" everywhere all 188 are.
void TstActions::withoutRight()
{
    QStringList semDireito;
    for (const ActionDef &d : ActionCatalog::definitions())
        if (d.rightColumn.isEmpty())
            semDireito << d.name;
    QStringList esperadas = kSemDireito;
    esperadas.sort();
    semDireito.sort();
    QCOMPARE(semDireito, esperadas);

    Janela j;
    j.cat->updateRights(perfil("N"));
    QCOMPARE(j.habilitadas(), esperadas);
    j.cat->updateRights(perfil("S"));
    QCOMPARE(j.habilitadas().size(), 188);
}

// Nobody logged in (the login dialog is open and the window disabled): no
// right is granted; the actions without a right keep working, as they do
// for every user.
void TstActions::emptyRecordNobodyLoggedIn()
{
    Janela j;
    // Everything is granted first, so the empty record has to revoke rights and not just leave the
    // window as it was built.
    j.cat->updateRights(perfil("S"));
    j.cat->updateRights(QSqlRecord());
    QStringList esperadas = kSemDireito;
    esperadas.sort();
    QCOMPARE(j.habilitadas(), esperadas);
    QVERIFY(j.habilitadasComDireito().isEmpty());
}

void TstActions::missingColumnDeniesAndWarnsOnce()
{
    Janela j;
    // The expectation has to be set before the call that warns, and the test fails if the warning
    // does not come. This is the one test that leaves a column out of an otherwise full profile.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("RelFuxoCaixa"));
    j.cat->updateRights(perfil("S", {}, {"RelFuxoCaixa"}));
    QVERIFY(!j.cat->action("RelFluxoCaixa")->isEnabled());
    // 188 less the one action whose column is absent: a missing column denies its own action and
    // leaves the others alone.
    QCOMPARE(j.habilitadas().size(), 187);

    // From here on the same warning is a failure, so the second update with the same gap must deny
    // the action in silence.
    QTest::failOnWarning(QRegularExpression("RelFuxoCaixa"));
    j.cat->updateRights(perfil("S", {}, {"RelFuxoCaixa"}));
    QVERIFY(!j.cat->action("RelFluxoCaixa")->isEnabled());
}

void TstActions::profileColumnsInSchema()
{
    if (!m_db)
        QFAIL("the test database is not available");
    // Names are lowered on both sides because column names are not case-sensitive in the database,
    // while the set's lookup is. The query is limited to the current database, as other schemas on
    // the server could have a table of the same name.
    QSet<QString> colunas;
    for (const QSqlRecord &r : Db::rows("select column_name from information_schema.columns "
                                        "where table_schema = database() and table_name = ?",
                                        {QStringLiteral("cadperfil")}))
        colunas.insert(r.value(0).toString().toLower());
    // An empty result would list each right as missing; this check points to the table or the
    // query first.
    QVERIFY(!colunas.isEmpty());
    QStringList faltando;
    for (const QString &c : colunasDeDireito())
        if (!colunas.contains(c.toLower()))
            faltando << c;
    QVERIFY2(faltando.isEmpty(), qPrintable(faltando.join(", ")));
}

// Runs the rights on rows read from the real table, where perfil() only imitates them: the
// installed administrator, a new profile with column defaults, the same one fully granted, and
// then with two rights spoilt.
void TstActions::realProfileRow()
{
    if (!m_db)
        QFAIL("the test database is not available");
    // The administrator profile of a new installation grants every right.
    const auto admin = Db::first("select * from cadperfil where codperfil = 1");
    QVERIFY(admin);
    {
        Janela a;
        a.cat->updateRights(*admin);
        QCOMPARE(a.habilitadas().size(), 188);
    }

    // Only the name is given, so the rights take the defaults of the table; those defaults are
    // what the next check is about.
    Db::exec("insert into cadperfil (perfil) values (?)", {QStringLiteral("TESTE DIREITOS")});
    // The highest code with that name is the row just inserted. It is checked to be above 0
    // because the reads below dereference their result without testing that a row was found.
    const int cod = Db::scalar("select max(codperfil) from cadperfil where perfil = ?", {"TESTE DIREITOS"}).toInt();
    QVERIFY(cod > 0);

    Janela j;
    // A new profile grants nothing.
    j.cat->updateRights(*Db::first("select * from cadperfil where codperfil = ?", {cod}));
    QStringList esperadas = kSemDireito;
    esperadas.sort();
    QCOMPARE(j.habilitadas(), esperadas);

    // Column names come from the catalogue, not from typed text.
    QStringList sets;
    for (const QString &c : colunasDeDireito())
        sets << QStringLiteral("`%1` = 'S'").arg(c);
    // All the right columns in one statement, so the step from no rights to 188 enabled actions is
    // a single reading of the row.
    Db::exec("update cadperfil set " + sets.join(", ") + " where codperfil = ?", {cod});
    j.cat->updateRights(*Db::first("select * from cadperfil where codperfil = ?", {cod}));
    QCOMPARE(j.habilitadas().size(), 188);

    // Lower case and null as the database returns them. OpEmissaoNF keeps its "S" and must stay
    // enabled although its name is nearly that of the column set to null.
    Db::exec("update cadperfil set CadClient = 's', OpEmissaoNfe = NULL where codperfil = ?", {cod});
    j.cat->updateRights(*Db::first("select * from cadperfil where codperfil = ?", {cod}));
    QVERIFY(!j.cat->action("CadCliente")->isEnabled());
    QVERIFY(!j.cat->action("OpDigNFNegociar")->isEnabled());
    QVERIFY(j.cat->action("OpEmissaoNF")->isEnabled());
}

// --- refusals and choice of screen ---------------------------------------------

void TstActions::refusals_data()
{
    QTest::addColumn<QString>("acao");
    QTest::addColumn<QString>("vendedor");
    QTest::addColumn<QVariant>("usaMontagemNova");
    QTest::addColumn<QVariant>("codcliEmpresa");
    QTest::addColumn<QVariant>("cfop");
    QTest::addColumn<QString>("recusa");
    QTest::addColumn<QString>("tela");

    const QString semVendedor = "Não foi informado nenhum vendedor para este carregamento";
    // The actions that need a seller for the load. The text "0" alone means none: "12", "00" and
    // even an empty text let the action through, so the check is on that text and not on a number.
    const QStringList viagem = {"OpLacProdCarregamento", "OpLancValeViagem", "OpLancViagem", "OpRelDevolucao"};
    for (const QString &a : viagem) {
        const QString tela = ActionCatalog::definition(a)->screen;
        QTest::addRow("%s no seller", qPrintable(a)) << a << "0" << QVariant() << QVariant("1") << QVariant("5102")
                                                     << semVendedor << "";
        QTest::addRow("%s seller 12", qPrintable(a)) << a << "12" << QVariant() << QVariant("1") << QVariant("5102")
                                                     << "" << tela;
        QTest::addRow("%s empty seller", qPrintable(a)) << a << "" << QVariant() << QVariant("1") << QVariant("5102")
                                                        << "" << tela;
    }
    QTest::newRow("seller 00 is a seller") << "OpLancViagem" << "00" << QVariant() << QVariant("1") << QVariant("5102")
                                           << "" << "TfrmLancContaPagarLote";
    // All the values that make other actions refuse, at once, on an action that must not look at
    // any of them.
    QTest::newRow("other actions ignore the load") << "CadCliente" << "0" << QVariant("S") << QVariant("") << QVariant("")
                                                   << "" << "TfrmCadastroClientes";

    const QString usaNova = "Não posso continuar pelo fato de se estar parametrizado o uso do novo processo de "
                            "montagem de produtos.";
    const QString naoUsaNova = "Não posso continuar pelo fato de não estar parametrizado o uso do novo processo de "
                               "montagem de produtos.";
    // The refusal names the screen to use instead and the setting that
    // chooses the generation, and where it is made.
    const auto use = [](const QString &tela) {
        // Builds the tail of the refusal text. It starts with a blank because it is joined
        // directly to the sentence before it.
        return " Use \"" + tela + "\" em vez desta tela. O processo é escolhido pelo parâmetro UsaMontagemNova"
                                   " (\"Usa a Montagem Nova\" no Cadastro de Parâmetros, aba \"Parâmetros Diversos\").";
    };
    // From the refused action to the caption of the screen to use instead. The pairs go both ways:
    // the three old screens point to the new ones and the three new ones to the old.
    const QHash<QString, QString> outra = {{"CadMontagemProduto", "Nova Montagem de Produto Final"},
                                           {"CadMontProdInacabado", "Nova Montagem de Produto Inacabado"},
                                           {"OpFichaProducao", "Ficha de Produção - Nova"},
                                           {"CadNovaMontProdFinal", "Montagem de Produtos"},
                                           {"CadNovaMontProdInacabado", "Montagem do Produto Inacabado"},
                                           {"OpFichaProducaoNova", "Ficha de Produção"}};
    // The old screens are refused for the exact text "S" and nothing else: "N", empty, null and
    // lower case "s" all open them.
    for (const char *a : {"CadMontagemProduto", "CadMontProdInacabado", "OpFichaProducao"}) {
        const QString tela = ActionCatalog::definition(a)->screen;
        QTest::addRow("%s new in use", a) << a << "0" << QVariant("S") << QVariant("1") << QVariant("5102")
                                          << usaNova + use(outra.value(a)) << "";
        QTest::addRow("%s N", a) << a << "0" << QVariant("N") << QVariant("1") << QVariant("5102") << "" << tela;
        QTest::addRow("%s empty", a) << a << "0" << QVariant("") << QVariant("1") << QVariant("5102") << "" << tela;
        QTest::addRow("%s null", a) << a << "0" << QVariant() << QVariant("1") << QVariant("5102") << "" << tela;
        QTest::addRow("%s lower s", a) << a << "0" << QVariant("s") << QVariant("1") << QVariant("5102") << "" << tela;
    }
    // The new screens are refused for the exact text "N", which is not the reverse of the rule for
    // the old ones. With an empty parameter neither group is refused, so both generations open.
    for (const char *a : {"CadNovaMontProdFinal", "CadNovaMontProdInacabado", "OpFichaProducaoNova"}) {
        const QString tela = ActionCatalog::definition(a)->screen;
        QTest::addRow("%s new not in use", a) << a << "0" << QVariant("N") << QVariant("1") << QVariant("5102")
                                              << naoUsaNova + use(outra.value(a)) << "";
        QTest::addRow("%s S", a) << a << "0" << QVariant("S") << QVariant("1") << QVariant("5102") << "" << tela;
        QTest::addRow("%s empty", a) << a << "0" << QVariant("") << QVariant("1") << QVariant("5102") << "" << tela;
        QTest::addRow("%s lower n", a) << a << "0" << QVariant("n") << QVariant("1") << QVariant("5102") << "" << tela;
    }

    const QString empresa = "Por favor, verifique o código da empresa como cliente no Cadastro de Parâmetros do "
                            "Sistema.";
    const QString cfop = "Por favor, verifique o código do CFOP da Nota Consolidada no Cadastro de Parâmetros do "
                         "Sistema.";
    // Needs a company code and a CFOP. Empty, null and "0" count as not set, with blanks around
    // the zero ignored, but "00" passes, so this is a comparison of trimmed text and not of
    // numbers. The company is checked first: when both are unset, only its message appears.
    const QString nfn = "OpDigNFNegociar";
    QTest::newRow("nf company empty") << nfn << "0" << QVariant() << QVariant("") << QVariant("5102") << empresa << "";
    QTest::newRow("nf company null") << nfn << "0" << QVariant() << QVariant() << QVariant("5102") << empresa << "";
    QTest::newRow("nf company 0") << nfn << "0" << QVariant() << QVariant("0") << QVariant("5102") << empresa << "";
    QTest::newRow("nf company blank 0") << nfn << "0" << QVariant() << QVariant(" 0 ") << QVariant("5102") << empresa
                                        << "";
    QTest::newRow("nf company numeric 0") << nfn << "0" << QVariant() << QVariant(0) << QVariant("5102") << empresa
                                          << "";
    QTest::newRow("nf both missing: company first") << nfn << "0" << QVariant() << QVariant("0") << QVariant("")
                                                    << empresa << "";
    QTest::newRow("nf cfop empty") << nfn << "0" << QVariant() << QVariant("15") << QVariant("") << cfop << "";
    QTest::newRow("nf cfop null") << nfn << "0" << QVariant() << QVariant("15") << QVariant() << cfop << "";
    QTest::newRow("nf cfop 0") << nfn << "0" << QVariant() << QVariant("15") << QVariant(" 0") << cfop << "";
    QTest::newRow("nf company 00 passes") << nfn << "0" << QVariant() << QVariant("00") << QVariant("5929") << ""
                                          << "TfrmDigitacaoNFNegociar";
    // The values may arrive as numbers instead of text: 15 and 5929 are accepted just as the
    // numeric 0 above is refused.
    QTest::newRow("nf both set") << nfn << "0" << QVariant() << QVariant(15) << QVariant(5929) << ""
                                 << "TfrmDigitacaoNFNegociar";

    // This action does not refuse; the parameter chooses between its two screens. "S" opens
    // TfrmRetiradaAvulsaAlmoxarife and any other value here opens the one in the catalogue.
    // Company and CFOP are null in these rows because they play no part.
    const QString ret = "OpRetAvulsaAmoxarife";
    QTest::newRow("withdrawal new") << ret << "0" << QVariant("S") << QVariant() << QVariant() << ""
                                    << "TfrmRetiradaAvulsaAlmoxarife";
    QTest::newRow("withdrawal old") << ret << "0" << QVariant("N") << QVariant() << QVariant() << ""
                                    << "TfrmRetiradaAvulsa";
    QTest::newRow("withdrawal empty") << ret << "0" << QVariant("") << QVariant() << QVariant() << ""
                                      << "TfrmRetiradaAvulsa";
    QTest::newRow("withdrawal null") << ret << "0" << QVariant() << QVariant() << QVariant() << ""
                                     << "TfrmRetiradaAvulsa";
    QTest::newRow("withdrawal lower s") << ret << "0" << QVariant("s") << QVariant() << QVariant() << ""
                                        << "TfrmRetiradaAvulsa";
}

void TstActions::refusals()
{
    QFETCH(QString, acao);
    QFETCH(QString, vendedor);
    QFETCH(QVariant, usaMontagemNova);
    QFETCH(QVariant, codcliEmpresa);
    QFETCH(QVariant, cfop);
    QFETCH(QString, recusa);
    QFETCH(QString, tela);

    Janela j;
    // All rights are granted, because a disabled action would not run at all and its refusal could
    // not be seen.
    j.cat->updateRights(perfil("S"));
    // Changed after the window was built; it takes effect because the provider reads `par` when
    // the action runs.
    j.par = parametros(usaMontagemNova, codcliEmpresa, cfop);
    Session::CodVendedorCarregamento = vendedor;
    // Has to exist before the action is triggered, so that a refusal is recorded in `shown`
    // instead of waiting for a user.
    RecordingDialogs dlg;

    // Run as the person does: through the action (its menu entry).
    j.cat->action(acao)->trigger();

    if (recusa.isEmpty()) {
        QCOMPARE(dlg.shown.size(), 0);
    } else {
        QCOMPARE(dlg.shown.size(), 1);
        QCOMPARE(dlg.shown[0].kind, Dialogs::Kind::Warning);
        QCOMPARE(dlg.shown[0].caption, QStringLiteral("Atenção"));
        QCOMPARE(dlg.shown[0].text, recusa);
    }
    // A refusal must open nothing, and a run that is allowed must open exactly one screen; the
    // dialog checks above do not show either.
    QCOMPARE(nomesAbertos(), tela.isEmpty() ? QStringList{} : QStringList{tela});
    if (!tela.isEmpty())
        QCOMPARE(g_abertas[0].owner.data(), &j.main);
    QVERIFY(g_faltando.isEmpty());
}

// The seller is read from the Session at each run and not remembered. With "7" the screen opens;
// back at "0" the same action in the same window is refused, so there is one opening and one
// message in all.
void TstActions::loadResetRefusesAgain()
{
    Janela j;
    RecordingDialogs dlg;
    Session::CodVendedorCarregamento = QStringLiteral("7");
    j.cat->execute("OpLancValeViagem");
    QCOMPARE(nomesAbertos(), QStringList{"TfrmLancValesViagem"});
    // A load screen's exit button sets the seller back to "0".
    Session::CodVendedorCarregamento = QStringLiteral("0");
    j.cat->execute("OpLancValeViagem");
    QCOMPARE(nomesAbertos(), QStringList{"TfrmLancValesViagem"});
    QCOMPARE(dlg.shown.size(), 1);
}

void TstActions::parametersReadAtEachRun()
{
    Janela j;
    RecordingDialogs dlg;
    int leituras = 0;
    QString valor = QStringLiteral("S");
    // Replaces the provider of Janela by one that counts its calls and returns the current
    // `valor`. It captures locals by reference, so it is of use within this test only.
    j.cat->setParametrosProvider([&] {
        ++leituras;
        return parametros(valor);
    });
    j.cat->execute("OpRetAvulsaAmoxarife");
    valor = QStringLiteral("N");
    j.cat->execute("OpRetAvulsaAmoxarife");
    QCOMPARE(nomesAbertos(), (QStringList{"TfrmRetiradaAvulsaAlmoxarife", "TfrmRetiradaAvulsa"}));
    // Two runs, two readings: one for each run, neither kept from the run before nor repeated
    // within it.
    QCOMPARE(leituras, 2);
    // Actions that do not depend on the parameters do not read them.
    j.cat->execute("CadEmpresa");
    QCOMPARE(leituras, 2);

    // Without a parameter row the company code is unknown: refused.
    j.cat->setParametrosProvider(nullptr);
    j.cat->execute("OpDigNFNegociar");
    QCOMPARE(dlg.shown.size(), 1);
    QVERIFY(dlg.last().contains("código da empresa como cliente"));
}

// --- hot keys ----------------------------------------------------------------

void TstActions::hotKeys_data()
{
    // `tratada` is what handleHotKey() must return, and `tela` the screen it must open. The two
    // are separate because a key can be handled without opening a screen, as F3 is.
    QTest::addColumn<int>("tecla");
    QTest::addColumn<bool>("tratada");
    QTest::addColumn<QString>("tela");
    QTest::newRow("F7") << int(Qt::Key_F7) << true << "TfrmConsultaProdutos";
    QTest::newRow("F5") << int(Qt::Key_F5) << true << "TfrmGeradorNFServico";
    QTest::newRow("F2") << int(Qt::Key_F2) << true << "TfrmNomenclatura";
    QTest::newRow("F9") << int(Qt::Key_F9) << true << "TfrmCalculaTroco";
    QTest::newRow("F3") << int(Qt::Key_F3) << true << "";
    QTest::newRow("F1") << int(Qt::Key_F1) << false << "";
    QTest::newRow("F4") << int(Qt::Key_F4) << false << "";
    QTest::newRow("F6") << int(Qt::Key_F6) << false << "";
    QTest::newRow("Enter") << int(Qt::Key_Return) << false << "";
}

void TstActions::hotKeys()
{
    QFETCH(int, tecla);
    QFETCH(QString, tela);
    Janela j;
    // A profile without any right, OpNfServico included.
    j.cat->updateRights(perfil("N"));
    QVERIFY(!j.cat->action("OpNfServico")->isEnabled());
    QTEST(j.cat->handleHotKey(tecla), "tratada");
    QCOMPARE(nomesAbertos(), tela.isEmpty() ? QStringList{} : QStringList{tela});
    if (!tela.isEmpty())
        QCOMPARE(g_abertas[0].owner.data(), &j.main);
}

// --- menu ------------------------------------------------------------------

void TstActions::menuTopLevel()
{
    Janela j;
    QStringList titulos, nomes;
    for (QAction *a : j.bar->actions()) {
        titulos << a->text();
        nomes << a->menu()->objectName();
    }
    QCOMPARE(titulos, (QStringList{"Principal", "Cadastros", "Operações", "Relatórios", "Análises", "Integrações",
                                   "Utilitários", "Sobre"}));
    QCOMPARE(nomes, (QStringList{"mnuPrincipal", "mnuCadastros", "mnuOperacoes", "mnuRelatorios", "mnuAnalises",
                                 "mnuIntegracoes", "mnuUtilitarios", "mnuSobre"}));

    QStringList cadastros;
    for (QAction *a : j.bar->findChild<QMenu *>("mnuCadastros")->actions())
        cadastros << a->text();
    QCOMPARE(cadastros, (QStringList{"&Empresa", "Fornecedores", "&Produtos", "Clientes", "Cadastros Gerenciais",
                                     "Logoff:", "Sai&r"}));

    QStringList principal;
    for (QAction *a : j.bar->findChild<QMenu *>("mnuPrincipal")->actions())
        principal << a->text();
    QCOMPARE(principal, (QStringList{"Orçamentos", "Vendas", "Serviços", "Garantia / Troca", "Etiquetas",
                                     "Pedido Compra", "Conferência do Pedido Compra",
                                     "Troca de Mercadoria em Garantia", "Liberação de Crédito"}));

    // The object name of a submenu follows its path of captions without accents, blanks or quotes:
    // Operações, Fiscal, Relatórios, Conferência de Estoque gives this one. The title itself keeps
    // its quotes, as the check on "OS" shows.
    QVERIFY(j.bar->findChild<QMenu *>("mnuOperacoesFiscalRelatoriosConferenciadeEstoque"));
    QVERIFY(j.bar->findChild<QMenu *>("mnuOperacoesControledeOS"));
    QCOMPARE(j.bar->findChild<QMenu *>("mnuOperacoesControledeOS")->title(), QStringLiteral("Controle de \"OS\""));
    // 36 analyses: each offered once.
    QCOMPARE(j.bar->findChild<QMenu *>("mnuAnalises")->actions().size(), 36);
}

// Paths are lists of captions as Janela::entrada() takes them, mnemonic marks included. All rights
// are granted and the parameters are those Janela starts with.
void TstActions::menuPaths_data()
{
    QTest::addColumn<QStringList>("caminho");
    QTest::addColumn<QString>("tela");
    QTest::newRow("guarantee own caption") << QStringList{"Principal", "Garantia / Troca"}
                                           << "TfrmDevolucaoMercGarantia";
    QTest::newRow("quotes") << QStringList{"Principal", "Orçamentos"} << "TfrmOrcamentoQX";
    QTest::newRow("profiles") << QStringList{"Cadastros", "&Empresa", "Cadastro de Perfis"} << "TfrmCadPerfil";
    QTest::newRow("layout") << QStringList{"Cadastros", "&Empresa", "Cadastro de Layout NF"} << "TfrmLayoutNF";
    // Opens because UsaMontagemNova is empty in the default row, and the new screens are refused
    // for "N" alone.
    QTest::newRow("new assembly") << QStringList{"Cadastros", "&Produtos", "Novo Controle Fabril",
                                                 "Nova Montagem de Produto Final"}
                                  << "TfrmNovaMontProdutos";
    QTest::newRow("activity branches") << QStringList{"Cadastros", "Cadastros Gerenciais",
                                                      "Cadastro de Ramos de Atividade"}
                                       << "TfrmCadRamosAtiv";
    QTest::newRow("credit cards") << QStringList{"Operações", "Recebimentos", "Cartão de Crédito",
                                                 "Relação de Cartão de Crédito"}
                                  << "TfrmRelacaoCartaoCredito";
    QTest::newRow("vouchers") << QStringList{"Operações", "Funcionários", "Vales", "Baixa de Vales"}
                              << "TfrmBaixaVales";
    // Submenu and entry have the same caption, so it appears twice in the path: once for each
    // level.
    QTest::newRow("stock check") << QStringList{"Operações", "Fiscal", "Relatórios", "Conferência de Estoque",
                                                "Conferência de Estoque"}
                                 << "TfrmListaConfEstoque";
    QTest::newRow("finish OS") << QStringList{"Operações", "Controle de \"OS\"", "Finaliza \"OS\""}
                               << "TfrmFinalizaOS";
    QTest::newRow("lots") << QStringList{"Operações", "Processo Fabril", "Controle de Lotes",
                                         "Cancelamento de Carregamentos"}
                          << "TfrmCancelamentoLotes";
    QTest::newRow("loads") << QStringList{"Operações", "Controle de Carregamentos", "Cadastro de Carregamentos"}
                           << "TfrmCadLote";
    // The withdrawal action has two screens; the empty UsaMontagemNova of the default row leads to
    // this one.
    QTest::newRow("warehouse") << QStringList{"Operações", "Almoxarifado", "Retirada Avulsa de Matéria-prima"}
                               << "TfrmRetiradaAvulsa";
    QTest::newRow("titles") << QStringList{"Operações", "Manutenção de Títulos"} << "TfrmManutencaoTitulos";
    QTest::newRow("customer credit under payables")
        << QStringList{"Relatórios", "Contas a Pagar", "Relação de Crédito de Clientes"} << "TfrmRelCredCliente";
    QTest::newRow("prices") << QStringList{"Relatórios", "Produtos", "Tabela de Preços"} << "TfrmRelacaoPrecos";
    QTest::newRow("darf") << QStringList{"Análises", "DARF"} << "TfrmDARF";
    QTest::newRow("cash movement") << QStringList{"Análises", "Movimento do Caixa"} << "TfrmMovCaixa";
    QTest::newRow("syspdv") << QStringList{"Integrações", "Integração SysPDV"} << "TfrmSysPDV";
    QTest::newRow("dief") << QStringList{"Utilitários", "Gerador DIEF"} << "TfrmGerarDIEF";
}

void TstActions::menuPaths()
{
    QFETCH(QStringList, caminho);
    QFETCH(QString, tela);
    Janela j;
    j.cat->updateRights(perfil("S"));
    QAction *e = j.entrada(caminho);
    QVERIFY2(e, qPrintable(caminho.join(" > ")));
    QVERIFY(e->isEnabled());
    e->trigger();
    QCOMPARE(nomesAbertos(), QStringList{tela});
    QCOMPARE(g_abertas[0].owner.data(), &j.main);
}

// Entries that open a screen directly, with no action of the catalogue behind them. They have no
// right to follow, so they must be enabled and work under a profile full of "N".
void TstActions::plainEntries_data()
{
    QTest::addColumn<QString>("objeto");
    QTest::addColumn<QStringList>("caminho");
    QTest::addColumn<QString>("tela");
    QTest::newRow("vendas") << "mnuTfrmVendasQX" << QStringList{"Principal", "Vendas"} << "TfrmVendasQX";
    QTest::newRow("small label") << "mnuTfrmEtiquetaPeq" << QStringList{"Principal", "Etiquetas", "Etiqueta Pequena"}
                                 << "TfrmEtiquetaPeq";
    QTest::newRow("large label") << "mnuTfrmEtiquetaGra" << QStringList{"Principal", "Etiquetas", "Etiqueta Grande"}
                                 << "TfrmEtiquetaGra";
    QTest::newRow("custom label") << "mnuTfrmEtiquetaPersona"
                                  << QStringList{"Principal", "Etiquetas", "Etiqueta Personalizada"}
                                  << "TfrmEtiquetaPersona";
    QTest::newRow("purchase order") << "mnuTfrmPedidoCompra" << QStringList{"Principal", "Pedido Compra"}
                                    << "TfrmPedidoCompra";
    QTest::newRow("purchase check") << "mnuTfrmConfPedidoCompra"
                                    << QStringList{"Principal", "Conferência do Pedido Compra"}
                                    << "TfrmConfPedidoCompra";
    QTest::newRow("backup") << "mnuTfrmBackup" << QStringList{"Utilitários", "Backup"} << "TfrmBackup";
    QTest::newRow("hardware") << "mnuTfrmTesteHardware" << QStringList{"Utilitários", "Teste de HardWare"}
                              << "TfrmTesteHardware";
    QTest::newRow("e-mail") << "mnuTfrmEmail" << QStringList{"Utilitários", "Enviar E-mail"} << "TfrmEmail";
    QTest::newRow("about") << "mnuTfrmInformes" << QStringList{"Sobre", "Sistema"} << "TfrmInformes";
}

void TstActions::plainEntries()
{
    QFETCH(QString, objeto);
    QFETCH(QStringList, caminho);
    QFETCH(QString, tela);
    Janela j;
    j.cat->updateRights(perfil("N"));
    QAction *e = j.bar->findChild<QAction *>(objeto);
    QVERIFY(e);
    // Found by object name and by captions, it must be one and the same entry; two entries that
    // open the same screen would pass the other checks.
    QCOMPARE(j.entrada(caminho), e);
    QVERIFY(e->isEnabled());
    e->trigger();
    QCOMPARE(nomesAbertos(), QStringList{tela});
    QCOMPARE(g_abertas[0].owner.data(), &j.main);
}

void TstActions::principalVendasWithoutRight()
{
    Janela j;
    j.cat->updateRights(perfil("N", {{"OpVendaProdutos", "N"}}));
    QVERIFY(!j.cat->action("OpVendaProdutos")->isEnabled());
    // The sale can be refused in one place and open in another: the action OpVendaProdutos follows
    // its right, while Principal > Vendas is a plain entry that opens TfrmVendasQX without asking
    // for it.
    j.cat->action("OpVendaProdutos")->trigger();   // greyed: does nothing
    QVERIFY(g_abertas.isEmpty());
    j.entrada({"Principal", "Vendas"})->trigger();
    QCOMPARE(nomesAbertos(), QStringList{"TfrmVendasQX"});
}

void TstActions::executor_data()
{
    // The user code must be exactly "1". Neither "01" nor " 1" is taken for it, so the code is
    // compared as text.
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<bool>("abre");
    QTest::newRow("administrator") << "1" << true;
    QTest::newRow("user 2") << "2" << false;
    QTest::newRow("user 10") << "10" << false;
    QTest::newRow("01") << "01" << false;
    QTest::newRow("blank 1") << " 1" << false;
    QTest::newRow("nobody") << "" << false;
}

void TstActions::executor()
{
    QFETCH(QString, usuario);
    QFETCH(bool, abre);
    Janela j;
    j.cat->updateRights(perfil("S"));
    // Set after the menu was built, so the entry has to look at the user when it is triggered and
    // not when it is created.
    Session::CodUsuario = usuario;
    RecordingDialogs dlg;
    QAction *e = j.entrada({"Utilitários", "EXECUTOR DE COMANDOS"});
    QVERIFY(e);
    QCOMPARE(e->objectName(), QStringLiteral("mnuTfrmExecutor"));
    e->trigger();
    QCOMPARE(nomesAbertos(), abre ? QStringList{"TfrmExecutor"} : QStringList{});
    // Other users are turned away in silence: the entry is there, but it opens nothing and shows
    // no message.
    QCOMPARE(dlg.shown.size(), 0);
}

// Logoff and exit must work under a profile without rights, or such a user could not leave. Each
// trigger is checked on both counters, so crossed callbacks would show.
void TstActions::logoffAndSair()
{
    Janela j;
    j.cat->updateRights(perfil("N"));
    QVERIFY(j.logoff);
    QCOMPARE(j.logoff, j.entrada({"Cadastros", "Logoff:"}));
    QCOMPARE(j.logoff->objectName(), QStringLiteral("mnuLogoff"));
    j.logoff->trigger();
    QCOMPARE(j.logoffs, 1);
    QCOMPARE(j.sairs, 0);
    QAction *sair = j.entrada({"Cadastros", "Sai&r"});
    QVERIFY(sair);
    QCOMPARE(sair->objectName(), QStringLiteral("mnuSair"));
    sair->trigger();
    QCOMPARE(j.sairs, 1);
    QCOMPARE(j.logoffs, 1);
    QVERIFY(g_abertas.isEmpty());
}

// Every action is reachable from the main window, except the eight that
// only other screens' menus offer.
void TstActions::menuCoverage()
{
    Janela j;
    QStringList vistas = j.acoesNoMenu();
    for (QToolButton *b : j.botoes)
        vistas << b->defaultAction()->property("actionName").toString();
    const QSet<QString> alcancadas(vistas.cbegin(), vistas.cend());

    // Checked in both directions: these eight must not appear in the main window, and the rest of
    // the catalogue must. A new action that only other screens offer has to be added here.
    const QSet<QString> soOutrasTelas = {"OpRegEstoque",   "OpLancExtratoBancario", "OpManutencaoCheques",
                                         "OpAlteraCliente", "OpLacProdCarregamento", "OpLancViagem",
                                         "OpLancValeViagem", "OpRelDevolucao"};
    QStringList faltando, demais;
    for (const ActionDef &d : ActionCatalog::definitions()) {
        const bool esperada = !soOutrasTelas.contains(d.name);
        if (esperada && !alcancadas.contains(d.name))
            faltando << d.name;
        if (!esperada && alcancadas.contains(d.name))
            demais << d.name;
    }
    QVERIFY2(faltando.isEmpty(), qPrintable("not reachable: " + faltando.join(", ")));
    QVERIFY2(demais.isEmpty(), qPrintable("should not be in the main window: " + demais.join(", ")));
    // 188 - 8 = 180 distinct names. With both lists above empty, this also shows that no entry
    // carries a name the catalogue does not know.
    QCOMPARE(alcancadas.size(), 180);
    // RelImpressao is offered by its button only.
    QVERIFY(!j.acoesNoMenu().contains("RelImpressao"));
    // Offered once: a second entry of the same analysis is a duplicate.
    QCOMPARE(j.acoesNoMenu().count("AnContReceberVendedor"), 1);
}

void TstActions::ownCaptionEntriesFollowAction()
{
    Janela j;
    j.cat->updateRights(perfil("N"));
    QVERIFY(!j.bar->findChild<QAction *>("mnuAnContReceberVendedor2"));
    // The entry is fetched once and kept, so the later checks show that the object already in the
    // menu follows the rights, without the menu being built again.
    QAction *segundaEntrada = j.entrada({"Análises", "Análise de Contas Receber por Vendedor"});
    QVERIFY(segundaEntrada);
    QCOMPARE(segundaEntrada->text(), QStringLiteral("Análise de Contas Receber por Vendedor"));
    QVERIFY(!segundaEntrada->isEnabled());
    j.cat->updateRights(perfil("N", {{"AnContReceberVendedor", "S"}}));
    QVERIFY(segundaEntrada->isEnabled());
    segundaEntrada->trigger();
    QCOMPARE(nomesAbertos(), QStringList{"TfrmAnaliseContasReceberVendedor"});

    // "Garantia / Troca" runs OpTrocaGarantia, which has no right.
    QAction *garantia = j.entrada({"Principal", "Garantia / Troca"});
    QVERIFY(garantia);
    QCOMPARE(garantia->objectName(), QStringLiteral("mnuGarantiaTroca"));
    QVERIFY(garantia->isEnabled());
    // Disabled by another hand, the entry greys with the action.
    j.cat->action("OpTrocaGarantia")->setEnabled(false);
    QVERIFY(!garantia->isEnabled());
    garantia->trigger();
    // Still the single opening from before: a greyed entry ignores its trigger.
    QCOMPARE(nomesAbertos(), QStringList{"TfrmAnaliseContasReceberVendedor"});
}

// --- tool bar --------------------------------------------------------------

void TstActions::toolBar()
{
    Janela j;
    QCOMPARE(j.botoes.size(), 6);
    QStringList nomes, textos;
    for (int i = 0; i < j.botoes.size(); ++i) {
        QToolButton *b = j.botoes[i];
        // The list and the layout must agree on the order, because the list is what the name and
        // caption checks below go by.
        QCOMPARE(j.layout->itemAt(i)->widget(), b);
        nomes << b->objectName();
        textos << b->text();
        // At least the tool bar's width, and wide enough for the caption.
        QCOMPARE(b->height(), 89);
        QVERIFY(b->width() >= 102);
        // Measured with the button's own font, so the result depends on the font of the machine.
        // The width has to grow for a long caption such as "Relatório de Impresão" instead of
        // cutting it off.
        QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) <= b->width(), qPrintable(b->text()));
        QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QVERIFY(!b->icon().isNull());
    }
    QCOMPARE(nomes, (QStringList{"btnCadCliente", "btnCadProduto", "btnOpOrcamentos", "btnOpVendaProdutos",
                                 "btnOpServicos", "btnRelImpressao"}));
    QCOMPARE(textos, (QStringList{"Clientes", "Produtos", "Orçamentos", "Vendas", "Serviços",
                                  "Relatório de Impresão"}));
    QCOMPARE(j.botoes[0]->defaultAction(), j.cat->action("CadCliente"));
    // Compared by its actionName property and not by object, unlike the first button: this one
    // shows "Vendas" while the action's own caption stays "Vendas de Produtos".
    QCOMPARE(j.botoes[3]->defaultAction()->property("actionName").toString(), QStringLiteral("OpVendaProdutos"));
    // The sales action keeps its own caption in the menu.
    QCOMPARE(j.cat->action("OpVendaProdutos")->text(), QStringLiteral("Vendas de Produtos"));
}

void TstActions::toolBarFollowsRights()
{
    Janela j;
    auto botao = [&](const char *n) { return j.main.findChild<QToolButton *>(n); };

    j.cat->updateRights(perfil("N"));
    QVERIFY(!botao("btnCadCliente")->isEnabled());
    QVERIFY(!botao("btnCadProduto")->isEnabled());
    QVERIFY(!botao("btnOpVendaProdutos")->isEnabled());
    // These three run actions without a right, so they stay enabled under a profile that disables
    // the other three.
    QVERIFY(botao("btnOpOrcamentos")->isEnabled());
    QVERIFY(botao("btnOpServicos")->isEnabled());
    QVERIFY(botao("btnRelImpressao")->isEnabled());
    QTest::mouseClick(botao("btnOpVendaProdutos"), Qt::LeftButton);
    QTest::mouseClick(botao("btnCadProduto"), Qt::LeftButton);
    QVERIFY(g_abertas.isEmpty());

    QTest::mouseClick(botao("btnRelImpressao"), Qt::LeftButton);
    QTest::mouseClick(botao("btnOpOrcamentos"), Qt::LeftButton);
    QTest::mouseClick(botao("btnOpServicos"), Qt::LeftButton);
    QCOMPARE(nomesAbertos(), (QStringList{"TfrmConsultaPedidos", "TfrmOrcamentoQX", "TfrmServicosQX"}));

    // Emptied by hand, because init() runs between tests and not within one; the last comparison
    // expects the two clicks that follow and nothing before them.
    g_abertas.clear();
    j.cat->updateRights(perfil("N", {{"OpVendaProdutos", "S"}, {"CadProduto", "S"}}));
    QVERIFY(botao("btnOpVendaProdutos")->isEnabled());
    // Enabling the action must not bring its longer menu caption onto the button.
    QCOMPARE(botao("btnOpVendaProdutos")->text(), QStringLiteral("Vendas"));
    QTest::mouseClick(botao("btnOpVendaProdutos"), Qt::LeftButton);
    QTest::mouseClick(botao("btnCadProduto"), Qt::LeftButton);
    QCOMPARE(nomesAbertos(), (QStringList{"TfrmVendasQX", "TfrmCustos"}));
    QCOMPARE(g_abertas[0].owner.data(), &j.main);
}

QTEST_MAIN(TstActions)
#include "tst_actions.moc"
