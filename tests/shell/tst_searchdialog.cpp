/*
 * Opens a concrete department picker on SearchDialog over a real table and checks searching,
 * choosing, filtering and sorting. The table is filled once and its generated codes are kept in a
 * map; before each test the caller is emptied and a new dialog is opened on it. A choice travels
 * from the grid through the callback into the caller's edit, then runs the caller's exit, which
 * logs the text it finds. Tests therefore read the outcome from the caller as well as from the
 * dialog.
 */
#include "platform/db.h"
#include "shell/searchdialog.h"
#include "tests/common/uitest.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

namespace {

// A picker as a concrete screen declares one.
class TfrmPesqDepto : public SearchDialog
{
public:
    explicit TfrmPesqDepto(QWidget *owner = nullptr) : SearchDialog(owner)
    {
        setWindowTitle(QStringLiteral("Pesquisa Departamento"));
        setPrompt(QStringLiteral("Digite o Departamento Desejado"));
        // The second argument names the key column: its value is what keyAt, chosenCode and the
        // callback deliver.
        setTable(QStringLiteral("t_depto"), QStringLiteral("coddepto"));
        // The mask pads the code in the grid alone, so 1 shows as 001 while the caller receives 1.
        addColumn(QStringLiteral("coddepto"), QStringLiteral("Código"), QStringLiteral("000"));
        addColumn(QStringLiteral("departamento"), QStringLiteral("Departamento"));
        // One search column is declared, and with a single one the choice box stays hidden, as
        // listsEverythingAtOpening checks.
        addSearchColumn(QStringLiteral("departamento"));
    }
    using SearchDialog::setFilter;
};

// The calling screen: its edit and its exit handler.
struct Caller
{
    // A widget held by value inside the test object. That works because QTEST_MAIN creates the
    // QApplication before the test object.
    QLineEdit edtCodDepto;
    // Logs the edit's text at each exit: the length tells how often the exit ran, the content
    // whether the code was already in place.
    QStringList exits;
    void edtCodDeptoExit() { exits << edtCodDepto.text(); }
};

// Reads the names in row order, so comparing the result checks the sorting as well as the content.
QStringList names(SearchDialog &d)
{
    QStringList out;
    for (int r = 0; r < d.list()->rowCount(); ++r)
        out << d.list()->valueAt(r, QStringLiteral("departamento")).toString();
    return out;
}

} // namespace

class TstSearchDialog : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    std::unique_ptr<TfrmPesqDepto> dlg;
    Caller caller;
    QMap<QString, int> codes;

    void open()
    {
        dlg = std::make_unique<TfrmPesqDepto>();
        // The code is put in the edit before the exit runs; the other way round the exit would log
        // the old text.
        dlg->setCallback([this](const QVariant &code) {
            caller.edtCodDepto.setText(code.toString());
            caller.edtCodDeptoExit();
        });
        UiTest::show(dlg.get());
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(QStringLiteral("tst_searchdialog"));
        Db::exec(QStringLiteral("CREATE TABLE t_depto (coddepto INT AUTO_INCREMENT PRIMARY KEY, "
                                "departamento VARCHAR(50), ativo VARCHAR(1), INDEX(departamento)) ENGINE=InnoDB"));
        for (const char *n : {"BIJUTERIAS", "BOLSAS", "CALCADOS", "ROUPAS"}) {
            // BOLSAS is the one inactive department, which lets the fixed filter and the view be
            // told apart from the whole table.
            Db::exec(QStringLiteral("INSERT INTO t_depto (departamento, ativo) VALUES (?, ?)"),
                     {QString::fromLatin1(n), qstrcmp(n, "BOLSAS") == 0 ? "N" : "S"});
            // Read straight after its own insert, since the next one replaces the value. The tests
            // compare with these codes rather than with fixed numbers.
            codes[QString::fromLatin1(n)] = Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
        }
    }

    // The caller is a member and outlives each test, so its text and log are emptied before a new
    // dialog is opened. The recorder is in place before that opening.
    void init()
    {
        dialogs = std::make_unique<RecordingDialogs>();
        caller.edtCodDepto.clear();
        caller.exits.clear();
        open();
    }

    void cleanup()
    {
        // The dialog goes before the recorder, so a message raised while it is destroyed is still
        // caught.
        dlg.reset();
        dialogs.reset();
    }

    void listsEverythingAtOpening()
    {
        QCOMPARE(names(*dlg), (QStringList{"BIJUTERIAS", "BOLSAS", "CALCADOS", "ROUPAS"}));
        QCOMPARE(dlg->lblPesquisa->text(), QStringLiteral("Digite o Departamento Desejado"));
        QVERIFY(!dlg->cbxPesquisa->isVisible());   // one search column: no choice
        QCOMPARE(dlg->DBGrid1->model()->index(0, 0).data().toString(),
                 QString::number(codes["BIJUTERIAS"]).rightJustified(3, u'0'));
    }

    void filtersOnEveryKey_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("b") << "b" << QStringList{"BIJUTERIAS", "BOLSAS"};
        QTest::newRow("bo") << "bo" << QStringList{"BOLSAS"};
        // ROUPAS contains these letters but does not begin with them, so nothing may be found.
        QTest::newRow("prefix only") << "upas" << QStringList{};
        // The quotes count as ordinary characters of the searched text. No name begins that way,
        // so the list is empty and no message appears.
        QTest::newRow("quote") << "b' OR 'a'='a" << QStringList{};
    }

    void filtersOnEveryKey()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        QTest::keyClicks(dlg->edtPesquisa, typed);
        QCOMPARE(dlg->edtPesquisa->text(), typed.toUpper());
        // Read with no waiting, so the search must have finished by the time keyClicks returns.
        QCOMPARE(names(*dlg), found);
        QCOMPARE(dialogs->shown.size(), 0);
    }

    // Enter in the edit goes to the grid; Enter on the grid hands the code
    // to the caller, whose exit runs, and closes.
    void enterChoosesAndHandsCodeBack()
    {
        UiTest::foca(dlg->edtPesquisa);
        QTest::keyClicks(dlg->edtPesquisa, QStringLiteral("cal"));
        QTest::keyClick(dlg->edtPesquisa, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dlg->DBGrid1));
        // The first Enter merely moved the focus; the code must not have been handed over yet.
        QVERIFY(caller.exits.isEmpty());
        QTest::keyClick(dlg->DBGrid1, Qt::Key_Return);
        QCOMPARE(caller.edtCodDepto.text(), QString::number(codes["CALCADOS"]));
        // A list of exactly one entry: the exit ran once, with the code already in the edit.
        QCOMPARE(caller.exits, QStringList{QString::number(codes["CALCADOS"])});
        QCOMPARE(dlg->chosenCode().toInt(), codes["CALCADOS"]);
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QVERIFY(!dlg->isVisible());
    }

    void doubleClickChooses()
    {
        QTest::keyClicks(dlg->edtPesquisa, QStringLiteral("b"));
        // After "b" the rows are BIJUTERIAS and BOLSAS, so row 1 is BOLSAS. visualRect is given in
        // viewport coordinates, which is why the clicks go to the viewport.
        const QRect r = dlg->DBGrid1->visualRect(dlg->DBGrid1->model()->index(1, 1));
        QTest::mouseClick(dlg->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(dlg->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(caller.exits, QStringList{QString::number(codes["BOLSAS"])});
        QVERIFY(!dlg->isVisible());
    }

    // With no row to choose, Enter leaves the dialog open, the chosen code invalid and the
    // caller's exit unrun.
    void enterOnEmptyListChoosesNothing()
    {
        QTest::keyClicks(dlg->edtPesquisa, QStringLiteral("zz"));
        UiTest::foca(dlg->DBGrid1);
        QTest::keyClick(dlg->DBGrid1, Qt::Key_Return);
        QVERIFY(caller.exits.isEmpty());
        QVERIFY(!dlg->chosenCode().isValid());
        QVERIFY(dlg->isVisible());
    }

    void sairClosesWithoutChoosing()
    {
        QTest::mouseClick(dlg->btnSair, Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QVERIFY(caller.exits.isEmpty());
    }

    // A fixed condition of the dialog, its value bound, joins the typed text.
    void fixedFilter()
    {
        dlg->setFilter(QStringLiteral("ativo = ?"), {QStringLiteral("S")});
        dlg->list()->refresh();
        QCOMPARE(names(*dlg), (QStringList{"BIJUTERIAS", "CALCADOS", "ROUPAS"}));
        QTest::keyClicks(dlg->edtPesquisa, QStringLiteral("b"));
        // Both conditions hold at once: "b" alone would also find BOLSAS, but its ativo is N.
        QCOMPARE(names(*dlg), QStringList{"BIJUTERIAS"});
    }

    // Before each search the list reads the table its choice names for the
    // typed text; an index out of the declared ones reads the table it was
    // set up with.
    void tableChoice_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("escolha");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QStringList>("nomes");
        QTest::newRow("the view") << "B" << 0 << "v_depto_ativo" << QStringList{"BIJUTERIAS"};
        QTest::newRow("the table") << "B" << -1 << "t_depto" << QStringList{"BIJUTERIAS", "BOLSAS"};
        // One alternative table is declared, so 0 is the sole valid index; 7 falls back to t_depto
        // just as -1 does.
        QTest::newRow("out of range") << "B" << 7 << "t_depto" << QStringList{"BIJUTERIAS", "BOLSAS"};
        QTest::newRow("empty text") << "" << 0 << "v_depto_ativo" << QStringList{"BIJUTERIAS", "CALCADOS", "ROUPAS"};
    }
    void tableChoice()
    {
        QFETCH(QString, texto);
        QFETCH(int, escolha);
        QFETCH(QString, tabela);
        QFETCH(QStringList, nomes);
        // The function runs once per data row, so from the second row on the view already exists
        // and has to be replaced.
        Db::exec(QStringLiteral("CREATE OR REPLACE VIEW v_depto_ativo AS SELECT * FROM t_depto WHERE ativo = 'S'"));
        QStringList vistos;
        dlg->list()->setTableChoice({QStringLiteral("v_depto_ativo")}, [&](const QString &t) {
            vistos << t;
            return escolha;
        });
        QTest::keyClicks(dlg->edtPesquisa, texto);
        // Needed for the row with empty text: no key is sent there, so nothing else would search
        // after the table choice was set.
        dlg->list()->refresh();
        QCOMPARE(dlg->list()->currentTable(), tabela);
        QCOMPARE(names(*dlg), nomes);
        // The choice may be asked several times while typing, so just the last text it received is
        // compared.
        QCOMPARE(vistos.last(), texto);
    }

    void titleClickSorts()
    {
        QHeaderView *h = dlg->DBGrid1->horizontalHeader();
        // Aims at the middle of the first title, away from its edges, where a press could start
        // resizing the column.
        const QPoint p(h->sectionViewportPosition(0) + h->sectionSize(0) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
        // The departments were inserted in alphabetical order, so ascending codes begin with
        // BIJUTERIAS; the second click reverses the order and brings ROUPAS to the top.
        QCOMPARE(dlg->list()->keyAt(0).toInt(), codes["BIJUTERIAS"]);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
        QCOMPARE(dlg->list()->keyAt(0).toInt(), codes["ROUPAS"]);
    }
};

QTEST_MAIN(TstSearchDialog)
#include "tst_searchdialog.moc"
