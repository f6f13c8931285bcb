/*
 * Drives the product lookup, the Mercosul nomenclature list and the change calculator with
 * simulated clicks and keys, then reads their widgets and models back. initTestCase builds one
 * schema, a photo folder and the screen registry for the whole run, so a test that adds rows or
 * changes a parameter puts them back before it ends. Each test opens its own screen through
 * abre(), which waits for the window to become active because many checks depend on keyboard
 * focus. Messages are caught by a RecordingDialogs that the test creates before the action that
 * may show them. The last test presses the hot keys and closes the modal screens they open from a
 * timer.
 */
#include "tests/common/uitest.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "shell/telasatalho.h"
#include "shell/tfrmcalculatroco.h"
#include "shell/tfrmconsultaprodutos.h"
#include "shell/tfrmmodelo.h"
#include "shell/tfrmnomenclatura.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <memory>
#include <QMenu>

// Products of the fixture (codprod, description):
//  1 ANEL OURO            section 20 ANEIS,     stock 5, barcode 7891234500011, foto AN0001.png
//  2 ANEL PRATA           section 20 ANEIS,     stock 0, barcode 1234789000002, no foto
//  3 BRINCO ANEL          section 10 BRINCOS,   stock 3, barcode 0000000000000, foto missing
//  7 PULSEIRA ELO         section 30 PULSEIRAS, stock 2, barcode 5557890000
// never listed: 4 deleted, 5 raw material, 6 outside the price table,
//  8 supplier that does not exist (all with 789 in the barcode and ANEL first)
class TstHotkeys : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs these slots in the order declared here, with initTestCase first and cleanup after
    // each test. A slot ending in _data supplies the rows for the slot of the same name.
    void initTestCase();
    void cleanup();

    void listing_data();
    void listing();
    void openingListsAllValidProducts();
    void quoteSearchesForAQuote();
    void filterChangeEmptiesTextAndRelabels();
    void sectionFilter();
    void departmentNarrowsSections();
    void columnsAndKeys();
    void titleClickSorts();
    void productPhoto();
    void costWorksheetOnToolBar();

    void nomenclature();

    void changeCalculator_data();
    void changeCalculator();
    void changeCalculatorRejectsText();
    void changeCalculatorClock();

    void hotKeysOpenScreens_data();
    void hotKeysOpenScreens();

private:
    template <typename T> std::unique_ptr<T> abre();
    static QStringList codigos(const TfrmConsultaProdutos &f);
    static void digita(QLineEdit *e, const QString &texto);
    static void saiDoCampo(QLineEdit *e);

    void preparaDados();
    // Work folder of this test, set in preparaDados; productPhoto copies its picture from there.
    QString m_dir;
};

// The caller owns the screen, which is destroyed when the pointer goes out of scope. That lets a
// test open a second screen after changing the data, as nomenclature does.
template <typename T> std::unique_ptr<T> TstHotkeys::abre()
{
    auto f = std::make_unique<T>();
    f->show();
    f->activateWindow();
    // An inactive window only gives a warning: tests that need no focus can still pass, and the
    // message explains the focus checks that then fail.
    if (!QTest::qWaitForWindowActive(f.get()))
        qWarning("window not active");
    return f;
}

// Codes are taken in the model's row order, so comparing this list checks the sorting as well as
// the content.
QStringList TstHotkeys::codigos(const TfrmConsultaProdutos &f)
{
    QStringList l;
    for (int r = 0; r < f.Produtos->rowCount(); ++r)
        l << f.Produtos->index(r, TfrmConsultaProdutos::colCodProd).data().toString();
    return l;
}

// Replaces what the field holds, as typing over a selection does. An empty text needs the Delete
// key, because keyClicks with an empty string sends nothing and would leave the old value in
// place.
void TstHotkeys::digita(QLineEdit *e, const QString &texto)
{
    UiTest::foca(e);
    e->selectAll();
    if (texto.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    else
        QTest::keyClicks(e, texto);
}

// Enter moves on to the next field, as a person leaves it.
void TstHotkeys::saiDoCampo(QLineEdit *e)
{
    // Enter sent to a field without focus would not show that the field was left. A failed check
    // ends this helper only; the calling test goes on, already marked as failed.
    QVERIFY(e->hasFocus());
    QTest::keyClick(e, Qt::Key_Return);
}

void TstHotkeys::initTestCase()
{
    // A failure here is reported with the SQL that caused it, and QTest then runs none of the
    // tests, which would have no data to work on.
    try {
        preparaDados();
    } catch (const Db::Error &e) {
        QFAIL(qPrintable(e.message() + QStringLiteral(" -- ") + e.sql()));
    }
}

void TstHotkeys::preparaDados()
{
    TestDb::createFresh(QStringLiteral("tst_hotkeys"));
    m_dir = TestDb::workDir(QStringLiteral("tst_hotkeys"));
    // The company whose cadparametos row holds the photo folder set below.
    Session::CodEmpresa = QStringLiteral("1");

    // Names and codes sort differently here: department 1 is RELOGIOS but JOIAS comes first by
    // name, and section 10 is BRINCOS but ANEIS comes first. A list ordered by code would
    // therefore fail the combo box checks.
    Db::exec("insert into caddepartamento (coddepto, departamento) values (1, 'RELOGIOS'), (2, 'JOIAS')");
    Db::exec("insert into cadsecao (codsecao, secao, coddepto, abreviacao) values "
             "(10, 'BRINCOS', 2, 'BR'), (20, 'ANEIS', 2, 'AN'), (30, 'PULSEIRAS', 1, 'PU')");
    // Supplier 99, which product 8 points to, is left out on purpose.
    Db::exec("insert into cadfornec (codfornec, fornecedor, fantasia) values "
             "(1, 'OURO FINO INDUSTRIA LTDA', 'OURO FINO'), (2, 'PRATA E CIA LTDA', 'PRATA CIA')");
    // Fifteen columns and fifteen placeholders; each list below gives its values in this same
    // order.
    const QString ins = QStringLiteral(
        "insert into cadprod (codprod, descricao, Referencia, ean13, codfabricante, aplicacao, codsecao, codfornec,"
        " qtestoque, punit, vlmenorpreco, Excluido, materiaprima, TabPreco, foto) values "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Each hidden product breaks a single condition: 4 has Excluido 'S', 5 has materiaprima 'S', 6
    // has TabPreco 'N' and 8 has an unknown supplier. If one condition is dropped from the
    // listing, just that product turns up and tells which.
    const QList<QVariantList> produtos = {
        {1, "ANEL OURO", "AN0001", "7891234500011", "FAB-01", "DEDO ANELAR", 20, 1, 5, 100.5, 90, "N", "N", "S",
         "AN0001.png"},
        {2, "ANEL PRATA", "AN0002", "1234789000002", "FAB-02", "DEDO", 20, 2, 0, 1250.0, 1000, "N", "N", "S", "  "},
        {3, "BRINCO ANEL", "BR0001", "0000000000000", "XYZ", "ORELHA", 10, 1, 3, 20.0, 18, "N", "N", "S",
         "BR0001.png"},
        {4, "ANEL EXCLUIDO", "AN0004", "7890000000004", "FAB-04", "", 20, 1, 1, 10.0, 9, "S", "N", "S", ""},
        {5, "ANEL MATERIA PRIMA", "AN0005", "7890000000005", "FAB-05", "", 20, 1, 1, 10.0, 9, "N", "S", "S", ""},
        {6, "ANEL FORA DA TABELA", "AN0006", "7890000000006", "FAB-06", "", 20, 1, 1, 10.0, 9, "N", "N", "N", ""},
        {7, "PULSEIRA ELO", "PU0007", "5557890000", "FAB-07", "PULSO", 30, 2, 2, 75.25, 70, "N", "N", "S", ""},
        {8, "ANEL SEM FORNECEDOR", "AN0008", "7890000000008", "FAB-08", "", 20, 99, 1, 10.0, 9, "N", "N", "S", ""},
    };
    for (const QVariantList &p : produtos)
        Db::exec(ins, p);
    // A product whose deleted mark is null is hidden as well.
    Db::exec("insert into cadprod (codprod, descricao, ean13, codsecao, codfornec, qtestoque, materiaprima, TabPreco,"
             " Excluido) values (9, 'ANEL EXCLUIDO NULO', '7890000000009', 20, 1, 1, 'N', 'S', null)");

    // Photo folder written as on Windows; the file lies under the drive root.
    QDir().mkpath(m_dir + QStringLiteral("/C/Fotos"));
    // productPhoto expects the same 40 x 30 in the screen's pixmap.
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    // QImage::save only returns false on failure. Throwing Db::Error brings the message to the
    // catch in initTestCase.
    if (!img.save(m_dir + QStringLiteral("/C/Fotos/AN0001.png")))
        throw Db::Error(QStringLiteral("could not write the test picture"));
    Db::exec("update cadparametos set fotos=? where codempresa=1", {QStringLiteral("C:\\FOTOS\\")});

    // hotKeysOpenScreens looks the three screens up in the registry by class name.
    RegistraTelasAtalho();
}

// Runs after failed tests too, so the time fixed in changeCalculatorClock does not reach the tests
// after it.
void TstHotkeys::cleanup()
{
    Clock::clearFixed();
}

// Each row gives the filter button, the text typed, whether the stock box is ticked and the codes
// expected. The rows mainly tell filters that match anywhere from those that match only at the
// start.
void TstHotkeys::listing_data()
{
    QTest::addColumn<int>("filtro");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("comEstoque");
    QTest::addColumn<QStringList>("esperados");   // in description order

    using F = TfrmConsultaProdutos;
    // Product 2 (1234789000002) and product 7 (5557890000) have 789 in the middle; product 3 has
    // only zeros.
    QTest::newRow("barcode anywhere") << int(F::fCodBarras) << "789" << false << QStringList{"1", "2", "7"};
    // In products 2 and 7 the 789 is followed by a 0, which leaves product 1.
    QTest::newRow("barcode prefix too") << int(F::fCodBarras) << "7891" << false << QStringList{"1"};
    QTest::newRow("description prefix only") << int(F::fDescricao) << "ANEL" << false << QStringList{"1", "2"};
    // The capital ANEL O fits ANEL OURO but not ANEL PRATA.
    QTest::newRow("description typed in lower case") << int(F::fDescricao) << "anel o" << false << QStringList{"1"};
    QTest::newRow("description not in the middle") << int(F::fDescricao) << "OURO" << false << QStringList{};
    // ANEL PRATA fits the text but has stock 0.
    QTest::newRow("stock only") << int(F::fDescricao) << "ANEL" << true << QStringList{"1"};
    QTest::newRow("stock only, everything") << int(F::fDescricao) << "" << true << QStringList{"1", "3", "7"};
    QTest::newRow("internal code prefix") << int(F::fCodInterno) << "7" << false << QStringList{"7"};
    // Product 3 has the manufacturer code XYZ.
    QTest::newRow("manufacturer prefix") << int(F::fCodFabricante) << "FAB-0" << false << QStringList{"1", "2", "7"};
    QTest::newRow("manufacturer not in the middle") << int(F::fCodFabricante) << "AB" << false << QStringList{};
    // Found inside AN0001 and BR0001; AN0002 and PU0007 do not contain it.
    QTest::newRow("reference anywhere") << int(F::fReferencia) << "0001" << false << QStringList{"1", "3"};
    QTest::newRow("application anywhere") << int(F::fAplicacao) << "DEDO" << false << QStringList{"1", "2"};
    QTest::newRow("application middle") << int(F::fAplicacao) << "ANELAR" << false << QStringList{"1"};
    // What is typed is no pattern: "_" does not stand for the "-" of FAB-0, "%" for everything.
    QTest::newRow("underscore is literal") << int(F::fCodFabricante) << "FAB_0" << false << QStringList{};
    QTest::newRow("percent is literal") << int(F::fAplicacao) << "%" << false << QStringList{};
}

void TstHotkeys::listing()
{
    QFETCH(int, filtro);
    QFETCH(QString, texto);
    QFETCH(bool, comEstoque);
    QFETCH(QStringList, esperados);
    RecordingDialogs dialogs;
    auto f = abre<TfrmConsultaProdutos>();
    // The filter comes before the text, because changing the filter empties the field.
    QTest::mouseClick(f->RadioGroup1Items->button(filtro), Qt::LeftButton);
    if (comEstoque)
        QTest::mouseClick(f->CheckBox1, Qt::LeftButton);
    if (!texto.isEmpty())
        QTest::keyClicks(f->Edit1, texto);
    // The field itself turns what is typed into capitals, which is why "anel o" finds products
    // stored in upper case.
    QCOMPARE(f->Edit1->text(), texto.toUpper());
    QCOMPARE(codigos(*f), esperados);
    // The counter has at least two digits, filled with zeros: 3 products give "03", none gives
    // "00".
    QCOMPARE(f->Label5->text(), QStringLiteral("%1").arg(esperados.size(), 2, 10, QLatin1Char('0')));
    QCOMPARE(dialogs.shown.size(), 0);
}

void TstHotkeys::openingListsAllValidProducts()
{
    auto f = abre<TfrmConsultaProdutos>();
    QCOMPARE(f->windowTitle(), QStringLiteral("Consulta de Produtos"));
    QVERIFY(f->RadioGroup1Items->button(TfrmConsultaProdutos::fDescricao)->isChecked());
    QCOMPARE(f->Label1->text(), QStringLiteral("Digite a Descrição do Produto desejado:"));
    // Order of description: ANEL OURO, ANEL PRATA, BRINCO ANEL, PULSEIRA ELO.
    QCOMPARE(codigos(*f), (QStringList{"1", "2", "3", "7"}));
    QCOMPARE(f->Label5->text(), QStringLiteral("04"));
    // Columns, titles and masks.
    const QStringList titulos = {"Código", "Referência", "Cód. de Barras", "Descrição", "Aplicação", "Qt. Estoque",
                                 "Preço", "Menor Preço", "Seção", "Fornecedor (Fantasia)",
                                 "Fornecedor (Razão Social)"};
    for (int c = 0; c < titulos.size(); ++c)
        QCOMPARE(f->Produtos->headerData(c, Qt::Horizontal).toString(), titulos[c]);
    // Reads the text as displayed, mask included. Row 0 is product 1 and row 1 is product 2.
    const auto cel = [&](int row, int col) { return f->Produtos->index(row, col).data().toString(); };
    // Stored as 1250.0: a point for the thousands, a comma and three decimals. Product 2 is used
    // because product 1 has no thousands to show.
    QCOMPARE(cel(1, TfrmConsultaProdutos::colPunit), QStringLiteral("1.250,000"));
    QCOMPARE(cel(1, TfrmConsultaProdutos::colVlMenorPreco), QStringLiteral("1.000,000"));
    QCOMPARE(cel(0, TfrmConsultaProdutos::colPunit), QStringLiteral("100,500"));
    QCOMPARE(cel(0, TfrmConsultaProdutos::colQtEstoque), QStringLiteral("5"));
    QCOMPARE(cel(0, TfrmConsultaProdutos::colSecao), QStringLiteral("ANEIS"));
    QCOMPARE(cel(0, TfrmConsultaProdutos::colFantasia), QStringLiteral("OURO FINO"));
    QCOMPARE(cel(0, TfrmConsultaProdutos::colFornecedor), QStringLiteral("OURO FINO INDUSTRIA LTDA"));
    QCOMPARE(cel(0, TfrmConsultaProdutos::colReferencia), QStringLiteral("AN0001"));
    QCOMPARE(cel(0, TfrmConsultaProdutos::colEan13), QStringLiteral("7891234500011"));
}

void TstHotkeys::quoteSearchesForAQuote()
{
    RecordingDialogs dialogs;
    auto f = abre<TfrmConsultaProdutos>();
    // The quote has to reach the query as data. Pasted into the statement it would end the string
    // there, giving an SQL error instead of an empty list.
    QTest::keyClicks(f->Edit1, QStringLiteral("'"));
    QCOMPARE(codigos(*f), QStringList{});
    QCOMPARE(f->Label5->text(), QStringLiteral("00"));
    // Added to the quote already in the field, so the search text is now ' or 1=1 -- with its
    // trailing space. Taken as SQL, the condition would list everything.
    QTest::keyClicks(f->Edit1, QStringLiteral(" or 1=1 -- "));
    QCOMPARE(codigos(*f), QStringList{});
    QCOMPARE(dialogs.shown.size(), 0);
    // A product whose description starts with a quote is found by it.
    Db::exec("insert into cadprod (codprod, descricao, ean13, codsecao, codfornec, qtestoque) "
             "values (50, '''QUOTED''', '', 20, 1, 1)");
    // In the insert above, each doubled quote stores one quote, so the description is 'QUOTED'
    // with its quotes and starts with the 'Q typed next.
    f->Edit1->clear();
    QTest::keyClicks(f->Edit1, QStringLiteral("'Q"));
    QCOMPARE(codigos(*f), QStringList{"50"});
    // The tests that follow expect exactly four valid products.
    Db::exec("delete from cadprod where codprod=50");
}

void TstHotkeys::filterChangeEmptiesTextAndRelabels()
{
    auto f = abre<TfrmConsultaProdutos>();
    QTest::keyClicks(f->Edit1, QStringLiteral("ANEL"));
    QCOMPARE(f->Label5->text(), QStringLiteral("02"));
    const QStringList rotulos = {"Digite a Descrição do Produto desejado:",
                                 "Digite o Código Inteno do Produto desejado:",
                                 "Digite o Código do Fabricante do Produto desejado:",
                                 "Digite o Código de Barras do Produto desejado:",
                                 "Digite a Referência do Produto desejado:",
                                 "Digite a Aplicação do Produto desejado:"};
    const QStringList itens = {"Descrição", "Cód. Interno", "Cód. Fabricante", "Cód. Barras", "Referência",
                               "Aplicação"};
    // Goes from the last button to the first: the description filter is checked on opening, so
    // clicking it first would change nothing. This way every click is a real change.
    for (int i = rotulos.size() - 1; i >= 0; --i) {
        QAbstractButton *b = f->RadioGroup1Items->button(i);
        QCOMPARE(b->text(), itens[i]);
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(f->Label1->text(), rotulos[i]);
        QCOMPARE(f->Edit1->text(), QString());
        // All four products again: emptying the field also renews the list, which the previous
        // round had left at 00.
        QCOMPARE(f->Label5->text(), QStringLiteral("04"));
        // No product matches ZZZ under any of the six filters, so each round leaves a text and an
        // empty list for the next click to undo.
        QTest::keyClicks(f->Edit1, QStringLiteral("ZZZ"));
        QCOMPARE(f->Label5->text(), QStringLiteral("00"));
    }
}

void TstHotkeys::sectionFilter()
{
    auto f = abre<TfrmConsultaProdutos>();
    // Sections listed by name; none chosen: the first of the list (ANEIS).
    QCOMPARE(f->DBLookupComboBox2->count(), 3);
    QCOMPARE(f->DBLookupComboBox2->itemText(0), QStringLiteral("ANEIS"));
    QTest::mouseClick(f->CheckBox2, Qt::LeftButton);
    // Section 20, although the user picked nothing in the combo box.
    QCOMPARE(codigos(*f), (QStringList{"1", "2"}));
    // Choosing a section lists again.
    f->DBLookupComboBox2->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt sends only for a choice made by the user,
    // so the test sends it itself.
    emit f->DBLookupComboBox2->activated(2);
    QCOMPARE(f->DBLookupComboBox2->currentText(), QStringLiteral("PULSEIRAS"));
    QCOMPARE(codigos(*f), QStringList{"7"});
    // Unticked: every section again.
    QTest::mouseClick(f->CheckBox2, Qt::LeftButton);
    QCOMPARE(codigos(*f), (QStringList{"1", "2", "3", "7"}));
}

// Choosing a department leaves only its own sections in the second combo box: JOIAS has ANEIS and
// BRINCOS, RELOGIOS has only PULSEIRAS. As in sectionFilter, activated is emitted by hand after
// setting the index.
void TstHotkeys::departmentNarrowsSections()
{
    auto f = abre<TfrmConsultaProdutos>();
    QCOMPARE(f->DBLookupComboBox1->count(), 2);
    QCOMPARE(f->DBLookupComboBox1->itemText(0), QStringLiteral("JOIAS"));
    QCOMPARE(f->DBLookupComboBox1->itemText(1), QStringLiteral("RELOGIOS"));
    f->DBLookupComboBox1->setCurrentIndex(0);
    emit f->DBLookupComboBox1->activated(0);
    QCOMPARE(f->DBLookupComboBox2->count(), 2);
    QCOMPARE(f->DBLookupComboBox2->itemText(0), QStringLiteral("ANEIS"));
    QCOMPARE(f->DBLookupComboBox2->itemText(1), QStringLiteral("BRINCOS"));
    f->DBLookupComboBox1->setCurrentIndex(1);
    emit f->DBLookupComboBox1->activated(1);
    QCOMPARE(f->DBLookupComboBox2->count(), 1);
    QCOMPARE(f->DBLookupComboBox2->itemText(0), QStringLiteral("PULSEIRAS"));
    // The first section of the department's list is the one used.
    QTest::mouseClick(f->CheckBox2, Qt::LeftButton);
    // No section was picked after the list was narrowed, so PULSEIRAS, now the first and only one,
    // filters the products.
    QCOMPARE(codigos(*f), QStringList{"7"});
}

void TstHotkeys::columnsAndKeys()
{
    auto f = abre<TfrmConsultaProdutos>();
    using F = TfrmConsultaProdutos;
    // Both columns start hidden: the check box shows and hides the application, F5 shows the
    // lowest price and F6 hides it.
    QVERIFY(f->DBGrid1->isColumnHidden(F::colAplicacao));
    QVERIFY(f->DBGrid1->isColumnHidden(F::colVlMenorPreco));
    QTest::mouseClick(f->CheckBox3, Qt::LeftButton);
    QVERIFY(!f->DBGrid1->isColumnHidden(F::colAplicacao));
    QTest::mouseClick(f->CheckBox3, Qt::LeftButton);
    QVERIFY(f->DBGrid1->isColumnHidden(F::colAplicacao));

    // The clicks on the check box may have taken the focus, and the keys below are meant to be
    // pressed in the search field.
    UiTest::foca(f->Edit1);
    QTest::keyClick(f->Edit1, Qt::Key_F5);
    QVERIFY(!f->DBGrid1->isColumnHidden(F::colVlMenorPreco));
    QTest::keyClick(f->Edit1, Qt::Key_F6);
    QVERIFY(f->DBGrid1->isColumnHidden(F::colVlMenorPreco));

    // Down in the search field only moves into the grid, on row 0; the next Down, pressed in the
    // grid, goes to row 1.
    QTest::keyClick(f->Edit1, Qt::Key_Down);
    QVERIFY(f->DBGrid1->hasFocus());
    QCOMPARE(f->DBGrid1->currentIndex().row(), 0);
    // In the grid the arrow moves the row.
    QTest::keyClick(f->DBGrid1, Qt::Key_Down);
    QCOMPARE(f->DBGrid1->currentIndex().row(), 1);
    // Row 1 in description order is product 2, ANEL PRATA.
    QCOMPARE(f->ProdutoSelecionado().toInt(), 2);

    // Escape closes the screen even with the focus in the grid.
    QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
    QVERIFY(!f->isVisible());
}

void TstHotkeys::titleClickSorts()
{
    auto f = abre<TfrmConsultaProdutos>();
    using F = TfrmConsultaProdutos;
    QHeaderView *h = f->DBGrid1->horizontalHeader();
    // Clicks the middle of the title, away from its edges, where the mouse would take hold of the
    // column border to resize it.
    const auto clicaTitulo = [&](int col) {
        const QPoint p(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    };
    clicaTitulo(F::colPunit);   // ascending by price, as numbers
    // Prices 20, 75.25, 100.5 and 1250. Sorted as the displayed text, "1.250,000" would come
    // before "100,500" and product 2 would lead the list.
    QCOMPARE(codigos(*f), (QStringList{"3", "7", "1", "2"}));
    // Each sort puts the current row back at the top instead of following the product.
    QCOMPARE(f->DBGrid1->currentIndex().row(), 0);
    clicaTitulo(F::colPunit);   // again: descending
    QCOMPARE(codigos(*f), (QStringList{"2", "1", "7", "3"}));
    clicaTitulo(F::colPunit);   // and ascending again
    QCOMPARE(codigos(*f), (QStringList{"3", "7", "1", "2"}));
    // The last click sorted the price upwards, yet the first click on another title sorts upwards
    // too: the direction is not carried over from one column to the next.
    clicaTitulo(F::colDescricao);
    QCOMPARE(codigos(*f), (QStringList{"1", "2", "3", "7"}));
    clicaTitulo(F::colDescricao);
    QCOMPARE(codigos(*f), (QStringList{"7", "3", "2", "1"}));
    QCOMPARE(f->DBGrid1->currentIndex().row(), 0);
    // A new listing starts ascending again on the next click.
    QTest::keyClicks(f->Edit1, QStringLiteral("ANEL"));
    clicaTitulo(F::colDescricao);
    QCOMPARE(codigos(*f), (QStringList{"1", "2"}));
}

void TstHotkeys::productPhoto()
{
    RecordingDialogs dialogs;
    auto f = abre<TfrmConsultaProdutos>();
    // The menu action works on the grid's current row, so choosing a row here is choosing the
    // product.
    const auto escolhe = [&](int row) { f->DBGrid1->setCurrentIndex(f->Produtos->index(row, 0)); };
    QAction *imagem = f->PopupMenuGrid->findChild<QAction *>(QStringLiteral("ImagemdoProduto1"));
    QVERIFY(imagem);
    QCOMPARE(imagem->text(), QStringLiteral("Imagem do Produto"));

    escolhe(1);   // ANEL PRATA: blank file name
    imagem->trigger();
    // The count is checked first, since reading shown[0] from an empty list would be out of range.
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].text, QStringLiteral("Não há imagem de produto cadastrado para esse produto"));
    QCOMPARE(dialogs.shown[0].caption, QStringLiteral("Informação"));
    QVERIFY(!f->Panel3->isVisible());

    escolhe(2);   // BRINCO ANEL: the file is not there
    imagem->trigger();
    QCOMPARE(dialogs.shown.size(), 2);
    QCOMPARE(dialogs.shown[1].text, QStringLiteral("Não foi encontrada essa imagem"));
    QCOMPARE(dialogs.shown[1].caption, QStringLiteral("Atenção"));
    QVERIFY(!f->Panel3->isVisible());

    escolhe(0);   // ANEL OURO: "C:\FOTOS\" + "AN0001.png" under the drive root
    imagem->trigger();
    // Still the two messages from before: a photo that is found opens the panel without a dialog.
    QCOMPARE(dialogs.shown.size(), 2);
    QVERIFY(f->Panel3->isVisible());
    // The size of the picture saved in preparaDados, so it is shown unscaled.
    QCOMPARE(f->Image1->pixmap().size(), QSize(40, 30));
    QVERIFY(f->lblTituloImagem->text().startsWith(QStringLiteral("Imagem do Produto:")));
    QVERIFY(f->lblTituloImagem->text().endsWith(QStringLiteral("ANEL OURO")));
    // Grid and search field are locked while the photo is up, which keeps the product from
    // changing behind it. A click on the picture closes the panel and unlocks both.
    QVERIFY(!f->DBGrid1->isEnabled());
    QVERIFY(!f->Edit1->isEnabled());
    QTest::mouseClick(f->Image1, Qt::LeftButton);
    QVERIFY(!f->Panel3->isVisible());
    QVERIFY(f->DBGrid1->isEnabled());
    QVERIFY(f->Edit1->isEnabled());

    // A folder written the Unix way is used as it stands. The column keeps
    // 60 characters and the test's own folder lies under the checkout, as
    // long as its path: the picture goes into a folder of its own under
    // the temporary folder.
    const QTemporaryDir unix(QDir::tempPath() + QStringLiteral("/fotos-XXXXXX"));
    QVERIFY(unix.isValid());
    const QString pastaUnix = unix.path() + QLatin1Char('/');
    // Fails with a clear message when the machine's temporary path is too long for the column,
    // rather than later as a photo not found.
    QVERIFY2(pastaUnix.size() <= 60, qPrintable(QStringLiteral("temporary folder too long: ") + pastaUnix));
    QVERIFY(QFile::copy(m_dir + QStringLiteral("/C/Fotos/AN0001.png"), pastaUnix + QStringLiteral("AN0001.png")));
    Db::exec("update cadparametos set fotos=? where codempresa=1", {pastaUnix});
    // Row 0 is still current, so this is ANEL OURO again, now with the new folder in cadparametos.
    imagem->trigger();
    QVERIFY(f->Panel3->isVisible());
    QTest::mouseClick(f->Image1, Qt::LeftButton);
    // The temporary folder is deleted when this test ends, so the parameter must not go on
    // pointing to it.
    Db::exec("update cadparametos set fotos=? where codempresa=1", {QStringLiteral("C:\\FOTOS\\")});

    // With nothing listed there is no product to show.
    QTest::keyClicks(f->Edit1, QStringLiteral("ZZZ"));
    // The count stays at 2: with an empty list the action does nothing, not even show the message
    // for a missing photo.
    imagem->trigger();
    QCOMPARE(dialogs.shown.size(), 2);
}

// The tool bar's pop-up offers the main window's own cost-worksheet action
// (so its enabled state follows the user's rights).
void TstHotkeys::costWorksheetOnToolBar()
{
    {
        // In a block of its own, so that this screen is gone before the action exists.
        auto f = abre<TfrmConsultaProdutos>();
        QVERIFY(f->PopupMenuBarra->actions().isEmpty());   // no main window
    }
    // A plain widget plays the main window; what matters is the action's object name,
    // OpCalculoCustos. It is declared before the screen and so destroyed after it, which keeps the
    // action alive as long as the menu that shows it.
    QWidget principal;
    auto *custos = new QAction(QStringLiteral("Cálculo de Custos"), &principal);
    custos->setObjectName(QStringLiteral("OpCalculoCustos"));
    custos->setEnabled(false);
    auto f = abre<TfrmConsultaProdutos>();
    // Compares pointers: the menu must hold this very action. A copy would not follow later
    // changes of its enabled state.
    QCOMPARE(f->PopupMenuBarra->actions(), QList<QAction *>{custos});
    QVERIFY(!f->PopupMenuBarra->actions().first()->isEnabled());
}

void TstHotkeys::nomenclature()
{
    RecordingDialogs dialogs;
    // One line per row, code and name, in the order of the model.
    const auto linhas = [](const TfrmNomenclatura &f) {
        QStringList l;
        for (int r = 0; r < f.Nomenclaturas->rowCount(); ++r)
            l << f.Nomenclaturas->index(r, 0).data().toString() + QLatin1Char(' ')
                    + f.Nomenclaturas->index(r, 1).data().toString();
        return l;
    };
    {
        auto f = abre<TfrmNomenclatura>();
        QCOMPARE(f->windowTitle(), QStringLiteral("Relação de Nomenclatura do Mercosul"));
        QCOMPARE(f->Nomenclaturas->rowCount(), 0);   // the schema ships no rows
        QTest::keyClicks(f->Edit1, QStringLiteral("CAV"));
        QCOMPARE(f->Nomenclaturas->rowCount(), 0);
    }
    // The first and last rows are the same on purpose: the list below has three lines for four
    // rows, so equal entries must show once.
    Db::exec("insert into u_cadmercosul (CodNCM, NomeNCM) values ('01012100', 'CAVALOS REPRODUTORES'),"
             " ('01012900', 'CAVALOS OUTROS'), ('02011000', 'CARCACAS BOVINAS'),"
             " ('01012100', 'CAVALOS REPRODUTORES')");
    auto f = abre<TfrmNomenclatura>();
    QCOMPARE(f->Nomenclaturas->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
    QCOMPARE(f->Nomenclaturas->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nomenclatura"));
    // Ordered by name; by code, 01012100 would come first.
    QCOMPARE(linhas(*f), (QStringList{"02011000 CARCACAS BOVINAS", "01012900 CAVALOS OUTROS",
                                      "01012100 CAVALOS REPRODUTORES"}));
    QTest::keyClicks(f->Edit1, QStringLiteral("cav"));
    QCOMPARE(f->Edit1->text(), QStringLiteral("CAV"));
    QCOMPARE(linhas(*f), (QStringList{"01012900 CAVALOS OUTROS", "01012100 CAVALOS REPRODUTORES"}));
    // The keys add to the CAV already there, so the search is now CAVALOS R.
    QTest::keyClicks(f->Edit1, QStringLiteral("ALOS R"));
    QCOMPARE(linhas(*f), QStringList{"01012100 CAVALOS REPRODUTORES"});
    // CAVALOS R' matches no name, and the quote must not cause an error: the count of dialogs
    // below stays 0.
    QTest::keyClicks(f->Edit1, QStringLiteral("'"));
    QCOMPARE(linhas(*f), QStringList{});
    f->Edit1->clear();
    QTest::keyClicks(f->Edit1, QStringLiteral("OUTROS"));   // prefix only
    QCOMPARE(linhas(*f), QStringList{});
    QCOMPARE(dialogs.shown.size(), 0);
    f->Edit1->clear();
    QTest::keyClick(f->Edit1, Qt::Key_Down);
    QVERIFY(f->DBGrid1->hasFocus());
    QTest::mouseClick(f->SpeedButton1, Qt::LeftButton);
    QVERIFY(!f->isVisible());
    // Leaves the table as empty as this test found it.
    Db::exec("delete from u_cadmercosul");
}

// For each row: debt and payment as typed, both as shown after leaving the field, the debt as a
// number, the change, the notes and coins that make it up, and the warning expected, empty when
// there should be none.
void TstHotkeys::changeCalculator_data()
{
    QTest::addColumn<QString>("divida");
    QTest::addColumn<QString>("pago");
    QTest::addColumn<QString>("dividaMostrada");
    QTest::addColumn<QString>("pagoMostrado");
    QTest::addColumn<double>("vlDivida");
    QTest::addColumn<QString>("troco");
    QTest::addColumn<QStringList>("memo");
    QTest::addColumn<QString>("aviso");

    QTest::newRow("10 paid with 50") << "10,00" << "50,00" << "10,00" << "50,00" << 10.0 << "40,00"
                                     << QStringList{"2 Cédula de R$ 20,00"} << "";
    // The change is split from the largest value down: 3 x 200 + 100 + 2 x 20 + 5 + 2 x 2 + 0,50 =
    // 749,50. The payment typed as 2000 is shown with its thousands point.
    QTest::newRow("thousands point") << "1.250,50" << "2000" << "1.250,50" << "2.000,00" << 1250.5 << "749,50"
                                     << QStringList{"3 Cédula de R$ 200,00", "1 Cédula de R$ 100,00",
                                                    "2 Cédula de R$ 20,00", "1 Cédula de R$ 5,00",
                                                    "2 Cédula de R$ 2,00", "1 Moeda de R$ 0,50"}
                                     << "";
    // A negative change is still shown, but with a warning and no notes.
    QTest::newRow("paid less than the debt") << "50,00" << "10,00" << "50,00" << "10,00" << 50.0 << "-40,00"
                                             << QStringList{} << "Valor invalido";
    QTest::newRow("empty fields are zero") << "" << "" << "0,00" << "0,00" << 0.0 << "0,00" << QStringList{} << "";
    // As doubles, 0.30 - 0.10 gives slightly less than 0.20. Counting coins on that raw difference
    // and cutting off the remainder would lose one of the two.
    QTest::newRow("cents exact") << "0,10" << "0,30" << "0,10" << "0,30" << 0.1 << "0,20"
                                 << QStringList{"2 Moeda de R$ 0,10"} << "";
    QTest::newRow("exact payment") << "37,45" << "37,45" << "37,45" << "37,45" << 37.45 << "0,00" << QStringList{}
                                   << "";
}

void TstHotkeys::changeCalculator()
{
    QFETCH(QString, divida);
    QFETCH(QString, pago);
    QFETCH(QString, dividaMostrada);
    QFETCH(QString, pagoMostrado);
    QFETCH(double, vlDivida);
    QFETCH(QString, troco);
    QFETCH(QStringList, memo);
    QFETCH(QString, aviso);

    RecordingDialogs dialogs;
    auto f = abre<TfrmCalculaTroco>();
    QCOMPARE(f->windowTitle(), QStringLiteral("Quelvar - Cálculo de Troco"));
    QCOMPARE(f->edtVlDivida->text(), QStringLiteral("0,00"));
    QCOMPARE(f->edtVlPago->text(), QStringLiteral("0,00"));
    QCOMPARE(f->lblTroco->text(), QStringLiteral("0,00"));
    QVERIFY(f->edtVlDivida->hasFocus());

    digita(f->edtVlDivida, divida);
    // Leaving the field is what reads the number and rewrites it in the mask, so the text is
    // compared only after Enter.
    saiDoCampo(f->edtVlDivida);
    QCOMPARE(f->edtVlDivida->text(), dividaMostrada);
    QCOMPARE(f->VlDivida(), vlDivida);
    QVERIFY(f->edtVlPago->hasFocus());

    digita(f->edtVlPago, pago);
    saiDoCampo(f->edtVlPago);
    QCOMPARE(f->edtVlPago->text(), pagoMostrado);
    QCOMPARE(f->lblTroco->text(), troco);
    // With no notes expected the joined text is empty, and the memo must be empty too.
    QCOMPARE(f->Memo1->toPlainText(), memo.join(QLatin1Char('\n')));
    if (aviso.isEmpty()) {
        QCOMPARE(dialogs.shown.size(), 0);
    } else {
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].text, aviso);
    }
}

void TstHotkeys::changeCalculatorRejectsText()
{
    RecordingDialogs dialogs;
    auto f = abre<TfrmCalculaTroco>();
    digita(f->edtVlDivida, QStringLiteral("12,5"));
    saiDoCampo(f->edtVlDivida);
    QCOMPARE(f->edtVlDivida->text(), QStringLiteral("12,50"));

    // digita moves the focus back from the paid field, which still holds 0,00. Leaving it works
    // out 0 - 12,50 and gives the warning checked next.
    digita(f->edtVlDivida, QStringLiteral("abc"));   // leaving the paid field shows the negative change
    QCOMPARE(dialogs.last(), QStringLiteral("Valor invalido"));
    // From here on the counts cover only the conversion errors.
    dialogs.clear();
    saiDoCampo(f->edtVlDivida);
    QCOMPARE(dialogs.shown.size(), 1);   // only the conversion error: the paid field was not left
    QCOMPARE(dialogs.count(Dialogs::Kind::Error), 1);
    QVERIFY(dialogs.last().contains(QStringLiteral("abc")));
    QCOMPARE(f->lblTroco->text(), QStringLiteral("-12,50"));
    QCOMPARE(f->edtVlDivida->text(), QStringLiteral("abc"));
    // A value that cannot be read keeps the focus and the typed text, so the user can correct it;
    // the stored debt does not change.
    QVERIFY(f->edtVlDivida->hasFocus());
    QCOMPARE(f->VlDivida(), 12.5);   // the last good value stays

    // A paid amount that is not a number changes nothing below it.
    digita(f->edtVlDivida, QStringLiteral("10"));
    saiDoCampo(f->edtVlDivida);
    digita(f->edtVlPago, QStringLiteral("20"));
    saiDoCampo(f->edtVlPago);
    // 20 - 10, which also shows that a good value is accepted after the rejected one.
    QCOMPARE(f->lblTroco->text(), QStringLiteral("10,00"));
    UiTest::foca(f->edtVlPago);
    // Two decimal commas do not make a number.
    digita(f->edtVlPago, QStringLiteral("1,2,3"));
    saiDoCampo(f->edtVlPago);
    // One error for abc and one for 1,2,3. The total of shown dialogs is also 2, so no "Valor
    // invalido" came in between.
    QCOMPARE(dialogs.count(Dialogs::Kind::Error), 2);
    QCOMPARE(dialogs.shown.size(), 2);
    QCOMPARE(f->edtVlPago->text(), QStringLiteral("1,2,3"));
    QVERIFY(f->edtVlPago->hasFocus());
    QCOMPARE(f->lblTroco->text(), QStringLiteral("10,00"));
    // The single note for the change of 10,00, from the last payment that could be read.
    QCOMPARE(f->Memo1->toPlainText(), QStringLiteral("1 Cédula de R$ 10,00"));

    // The exit button closes the screen even though the paid field still holds a text that is not
    // a number.
    QTest::mouseClick(f->btnSair, Qt::LeftButton);
    QVERIFY(!f->isVisible());
}

void TstHotkeys::changeCalculatorClock()
{
    // Fixed before the screen opens, so the label must show this time at once.
    Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    auto f = abre<TfrmCalculaTroco>();
    QCOMPARE(f->lblRelogio->text(), QStringLiteral("14:07:09"));
    Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 8, 1)));
    // The label has to follow the clock by itself. The macro keeps the event loop running and
    // compares again until the text matches or 3 seconds pass.
    QTRY_COMPARE_WITH_TIMEOUT(f->lblRelogio->text(), QStringLiteral("09:08:01"), 3000);
}

// Each row names the screen the key is pressed in, the key with its modifier, and the screen that
// must open. Key and modifier travel as int and are cast back when the key is sent.
void TstHotkeys::hotKeysOpenScreens_data()
{
    QTest::addColumn<QString>("origem");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("modificador");
    QTest::addColumn<QString>("tela");
    QTest::newRow("F7 in a plain screen") << "TfrmModelo" << int(Qt::Key_F7) << int(Qt::NoModifier)
                                          << "TfrmConsultaProdutos";
    QTest::newRow("F2 in a plain screen") << "TfrmModelo" << int(Qt::Key_F2) << int(Qt::NoModifier)
                                          << "TfrmNomenclatura";
    QTest::newRow("F9 in a plain screen") << "TfrmModelo" << int(Qt::Key_F9) << int(Qt::NoModifier)
                                          << "TfrmCalculaTroco";
    // F9 opens the calculator with Shift or Ctrl held as well.
    QTest::newRow("Shift+F9") << "TfrmModelo" << int(Qt::Key_F9) << int(Qt::ShiftModifier) << "TfrmCalculaTroco";
    QTest::newRow("Ctrl+F9") << "TfrmModelo" << int(Qt::Key_F9) << int(Qt::ControlModifier) << "TfrmCalculaTroco";
    QTest::newRow("F7 in the change calculator") << "TfrmCalculaTroco" << int(Qt::Key_F7) << int(Qt::NoModifier)
                                                 << "TfrmConsultaProdutos";
    QTest::newRow("F9 in the product lookup") << "TfrmConsultaProdutos" << int(Qt::Key_F9) << int(Qt::NoModifier)
                                              << "TfrmCalculaTroco";
    QTest::newRow("F2 in the product lookup") << "TfrmConsultaProdutos" << int(Qt::Key_F2) << int(Qt::NoModifier)
                                              << "TfrmNomenclatura";
}

void TstHotkeys::hotKeysOpenScreens()
{
    QFETCH(QString, origem);
    QFETCH(int, tecla);
    QFETCH(int, modificador);
    QFETCH(QString, tela);

    QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmConsultaProdutos")));
    QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmNomenclatura")));
    QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmCalculaTroco")));

    std::unique_ptr<TfrmModelo> f;
    if (origem == QLatin1String("TfrmCalculaTroco"))
        f = abre<TfrmCalculaTroco>();
    else if (origem == QLatin1String("TfrmConsultaProdutos"))
        f = abre<TfrmConsultaProdutos>();
    else
        f = abre<TfrmModelo>();

    // Filled in by the timer's callback while the opened screen is up and read after the key press
    // returns; it stays empty if no screen opened.
    QString aberta;
    QWidget *dono = nullptr;
    bool eraModal = false;
    // A modal screen runs its own event loop, so keyClick does not return until that screen
    // closes. The timer fires inside that loop, notes what is open and closes it; without it the
    // test would wait there.
    QTimer vigia;
    vigia.setInterval(20);
    connect(&vigia, &QTimer::timeout, [&] {
        QWidget *m = QApplication::activeModalWidget();
        // Nothing has opened yet, or the modal window is the starting screen itself; the next tick
        // looks again.
        if (!m || m == f.get())
            return;
        aberta = QString::fromLatin1(m->metaObject()->className());
        dono = m->parentWidget();
        eraModal = m->isModal();
        // While the screen is up, the registry must give this same window under its class name.
        QCOMPARE(ScreenRegistry::current(aberta), m);
        m->close();
    });
    vigia.start();
    // The key goes to the focused field when there is one, as for a user, so it must work from
    // inside an edit as well as on the bare screen.
    QWidget *alvo = QApplication::focusWidget() ? QApplication::focusWidget() : f.get();
    QTest::keyClick(alvo, Qt::Key(tecla), Qt::KeyboardModifiers(modificador));
    vigia.stop();
    QCOMPARE(aberta, tela);
    // The opened screen belongs to the one where the key was pressed.
    QCOMPARE(dono, f.get());
    QVERIFY(eraModal);
    QCOMPARE(ScreenRegistry::current(tela), nullptr);   // freed after it closed
    // Closing the opened screen leaves the starting one up.
    QVERIFY(f->isVisible());
}

QTEST_MAIN(TstHotkeys)
#include "tst_hotkeys.moc"
