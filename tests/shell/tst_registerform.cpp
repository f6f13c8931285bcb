/*
 * Drives a register screen with simulated clicks and keys against a real database, then compares
 * the widgets, the recorded dialogs and the stored rows. Two small RegisterForm subclasses serve
 * as the screens: one leaves the key to the database, the other proposes it itself. Each test
 * starts with t_reg and t_ped emptied, a new dialog recorder and a newly opened form, while the
 * schema, the fixed clock and the locale are set once for the whole run. Rows are often inserted
 * behind the form's back, so a test must search, refresh or locate before it expects to see them.
 * The field tests bind a lone widget to a FieldBinding and need no form.
 */
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/documentos.h"
#include "shell/fieldbinding.h"
#include "shell/maskeddateedit.h"
#include "shell/registerform.h"
#include "tests/common/uitest.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <memory>

namespace {

// Passed both to createFresh and to openExtra, so the second connection of a test looks at the
// same tables as the form.
const QString kSchema = QStringLiteral("tst_registerform");

// A register as a concrete screen writes one: table, key, fields, list and
// its own rules.
class TfrmCadTeste : public RegisterForm
{
public:
    // Everything is declared here, before the form is shown. The order of the declarations matters
    // to the tests: they address list columns and search columns by position.
    explicit TfrmCadTeste(QWidget *owner = nullptr) : RegisterForm(owner)
    {
        setWindowTitle(QStringLiteral("Cadastro de Teste"));
        setTable(QStringLiteral("t_reg"), QStringLiteral("codigo"));
        // Bound to the auto-increment key: it stays closed even while a row is typed and shows the
        // number once the save has read it back.
        addEdit(QStringLiteral("edtCodigo"), QStringLiteral("Código:"), QStringLiteral("codigo"), FieldKind::Integer);
        addEdit(QStringLiteral("edtNome"), QStringLiteral("Nome:"), QStringLiteral("nome"), FieldKind::Upper, 50)
            .required(QStringLiteral("Por favor, digite o nome."));
        // The field itself refuses a half-typed number; whether the check digits are right is
        // judged in beforeSave().
        addEdit(QStringLiteral("edtCpf"), QStringLiteral("CPF:"), QStringLiteral("cpf"), FieldKind::Cpf);
        addEdit(QStringLiteral("edtFone"), QStringLiteral("Telefone:"), QStringLiteral("fone"), FieldKind::Telefone);
        // With this mask 1234.5 is shown as 1.234,50, the text the tests expect after a save.
        addEdit(QStringLiteral("edtValor"), QStringLiteral("Valor:"), QStringLiteral("valor"), FieldKind::Float)
            .format(QStringLiteral("##,##0.00"));
        // Novo ticks the box from this default, so a row saved without touching it stores 'S'.
        addCheck(QStringLiteral("chkAtivo"), QStringLiteral("Ativo"), QStringLiteral("ativo"))
            .defaultValue(QStringLiteral("S"));
        // These four become grid columns 0 to 3: gridColumn(f, 1) reads the names, and
        // clickTitle(grid, 3) sorts by valor.
        addListColumn(QStringLiteral("codigo"), QStringLiteral("Código"));
        addListColumn(QStringLiteral("nome"), QStringLiteral("Nome"));
        addListColumn(QStringLiteral("cpf"), QStringLiteral("CPF"));
        addListColumn(QStringLiteral("valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00"));
        // The last argument is the prompt that lblPesquisa shows while this column is the chosen
        // one. The first column declared is the one searched at the start, and the list is sorted
        // by it until a title is clicked.
        addSearchColumn(QStringLiteral("nome"), QStringLiteral("Nome"), QStringLiteral("Digite o nome:"));
        addSearchColumn(QStringLiteral("cpf"), QStringLiteral("CPF"), QStringLiteral("Digite o CPF:"));
        setDeleteQuestion(QStringLiteral("Tem certeza que quer excluir este registro de teste?"));
    }
    // Counts the saves that went through. It starts at 0 with each new form, so a refused or
    // failed save is seen as a count that did not move.
    int afterSaveCalls = 0;

protected:
    // dtcadastro has no field on the screen: the value set here goes in with the insert, and a
    // later Alterar and Salvar leaves the stored date as it was.
    void newDefaults() override { setColumnValue(QStringLiteral("dtcadastro"), Clock::today()); }
    // Returning false abandons the save and leaves the row typed. The message is shown here, so
    // the person gets exactly one warning. An empty CPF passes, as the column is optional.
    bool beforeSave() override
    {
        // The value comes with its punctuation, so 52998224726 typed reaches ValidaCPF as
        // 529.982.247-26. It is complete, but its check digits should be 25, and so it is refused.
        const QString cpf = field(QStringLiteral("cpf"))->value().toString();
        if (!cpf.isEmpty() && !ValidaCPF(cpf)) {
            Dialogs::warning(QStringLiteral("Existe um erro do CPF informado"));
            return false;
        }
        return true;
    }
    void afterSave() override { ++afterSaveCalls; }
    // Asked after the person has confirmed the deletion: a refusal therefore shows the question
    // first and this warning second. Returning false keeps the row stored and current.
    bool beforeDelete() override
    {
        if (Db::scalar(QStringLiteral("SELECT COUNT(*) FROM t_ped WHERE codigo = ?"), {currentKey()}).toInt() > 0) {
            Dialogs::warning(QStringLiteral("Existem pedidos neste código. Não posso excluir."));
            return false;
        }
        return true;
    }
};

// A table whose key the screen gives itself (largest code + 1).
class TfrmCadSecaoTeste : public RegisterForm
{
public:
    // KeyMode::Typed opens the key field while a new row is typed and closes it in Alterar, so a
    // stored key cannot be changed from the screen.
    TfrmCadSecaoTeste()
    {
        setTable(QStringLiteral("t_sec"), QStringLiteral("codsecao"), KeyMode::Typed);
        addEdit(QStringLiteral("edtCodSecao"), QStringLiteral("Código:"), QStringLiteral("codsecao"),
                FieldKind::Integer);
        addEdit(QStringLiteral("edtSecao"), QStringLiteral("Descrição"), QStringLiteral("secao"), FieldKind::Upper, 50);
        addListColumn(QStringLiteral("codsecao"), QStringLiteral("Código"));
        addListColumn(QStringLiteral("secao"), QStringLiteral("Seção"));
        addSearchColumn(QStringLiteral("secao"));
    }

protected:
    // Proposes the largest code plus one. With no rows the scalar converts to 0 and the first code
    // is 1. The number is a proposal that the person can overwrite, and nothing reserves it: the
    // primary key decides when the row is saved.
    void newDefaults() override
    {
        const QVariant last = Db::scalar(QStringLiteral("SELECT codsecao FROM t_sec ORDER BY codsecao DESC LIMIT 1"));
        field(QStringLiteral("codsecao"))->setValue(last.toInt() + 1);
    }
};

using UiTest::child;

// Reads the display text, so numbers come as the list formats them ("10,00"). It covers the rows
// the model has loaded so far, which for a long list may be just the first page.
QStringList gridColumn(RegisterForm &f, int column)
{
    QStringList out;
    auto *m = f.DBGrid1->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, column).data().toString();
    return out;
}

// Gives one digit per button in the order of the list below, 1 for enabled. "110011" means all are
// open except Salvar and Cancelar.
QString enabledButtons(RegisterForm &f)
{
    QString s;
    for (const char *name : {"btnNovo", "btnAlterar", "btnSalvar", "btnCancelar", "btnExcluir", "btnSair"})
        s += child<QPushButton>(&f, name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// Clicks the middle of the cell in column 1. visualRect() is in viewport coordinates, hence the
// events go to the viewport and not to the grid; the row must be scrolled into view for the point
// to hit it.
void clickRow(RegisterForm &f, int row, bool doubleClick = true)
{
    const QRect r = f.DBGrid1->visualRect(f.DBGrid1->model()->index(row, 1));
    QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    if (doubleClick)
        QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
}

// Clicks the middle of a column title, away from the edges, where a press would resize the column
// instead of sorting. The position is taken relative to the header's viewport, so horizontal
// scrolling is allowed for.
void clickTitle(QTableView *grid, int section)
{
    QHeaderView *h = grid->horizontalHeader();
    const QPoint p(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
}

// Writes straight to the table and returns the new key. An open form does not learn of the row by
// this: its list shows it after the next refresh or search.
int insertRow(const QString &nome, const QString &cpf = {}, double valor = 0)
{
    Db::exec(QStringLiteral("INSERT INTO t_reg (nome, cpf, valor, ativo) VALUES (?, ?, ?, 'S')"), {nome, cpf, valor});
    // LAST_INSERT_ID() is kept per connection, so this must run on the same connection as the
    // insert above.
    return Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
}

} // namespace

class TstRegisterForm : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    // Declared after the recorder, so it is also destroyed before it if the members go away
    // without cleanup().
    std::unique_ptr<TfrmCadTeste> form;

    void openForm()
    {
        form = std::make_unique<TfrmCadTeste>();
        UiTest::show(form.get());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The expected texts use the Brazilian notation, with a point for thousands and a comma
        // for decimals. The default locale applies to locales constructed later, so it is set
        // before the first form exists.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // The widths have to hold the masked texts: a CPF is 11 digits plus 3 signs, 14 in all,
        // and a mobile such as (85)99988-7766 takes 14 of the 15. valor accepts NULL, which is
        // what an empty number field stores.
        Db::exec(QStringLiteral("CREATE TABLE t_reg (codigo INT AUTO_INCREMENT PRIMARY KEY, nome VARCHAR(50), "
                                "cpf VARCHAR(14), fone VARCHAR(15), valor DOUBLE, ativo VARCHAR(1), dtcadastro DATE, "
                                "INDEX(nome), INDEX(cpf)) ENGINE=InnoDB"));
        // There is no foreign key to t_reg, so the database would let a row with orders be
        // deleted; the refusal the tests expect comes from beforeDelete() alone.
        Db::exec(QStringLiteral("CREATE TABLE t_ped (numped INT AUTO_INCREMENT PRIMARY KEY, codigo INT) ENGINE=InnoDB"));
        // Without AUTO_INCREMENT, the code has to come from the screen.
        Db::exec(QStringLiteral("CREATE TABLE t_sec (codsecao INT PRIMARY KEY, secao VARCHAR(50)) ENGINE=InnoDB"));
        // Fixes today's date at 15/03/2024, the value expected in dtcadastro.
        Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    }

    // Runs before each test and each data row. The tables are emptied first so that the form opens
    // on an empty list, and the recorder is there before the form so that it catches messages from
    // the opening too. DELETE does not restart the auto-increment, which is why tests compare with
    // the key they got back and not with 1. t_sec is not emptied here.
    void init()
    {
        Db::exec(QStringLiteral("DELETE FROM t_ped"));
        Db::exec(QStringLiteral("DELETE FROM t_reg"));
        dialogs = std::make_unique<RecordingDialogs>();
        openForm();
    }

    // Runs after a failed test as well. The form goes first, so a message shown while it closes
    // still finds the recorder in place.
    void cleanup()
    {
        form.reset();
        dialogs.reset();
    }

    // Novo, typing, Salvar, the list, locating, Alterar, Cancelar, Salvar:
    // every write read back through another connection.
    void newSaveSearchLocateEditCancel()
    {
        TfrmCadTeste &f = *form;
        QCOMPARE(f.PageControl1->currentWidget(), f.tabDetalhes);
        auto *edtNome = child<QLineEdit>(&f, "edtNome");
        QVERIFY(!edtNome->isEnabled());   // browse: fields closed

        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        QCOMPARE(f.state(), RegisterForm::State::New);
        QVERIFY(child<QCheckBox>(&f, "chkAtivo")->isChecked());   // declared default
        // The apostrophe is there on purpose: it has to reach the table as part of the name.
        QTest::keyClicks(edtNome, QStringLiteral("maria d'avila"));
        QCOMPARE(edtNome->text(), QStringLiteral("MARIA D'AVILA"));   // capitals as typed
        // Only the digits are typed here and in the phone; the mask supplies the punctuation,
        // which is then found in the stored row.
        QTest::keyClicks(child<QLineEdit>(&f, "edtCpf"), QStringLiteral("11144477735"));
        QTest::keyClicks(child<QLineEdit>(&f, "edtFone"), QStringLiteral("8532221100"));
        QTest::keyClicks(child<QLineEdit>(&f, "edtValor"), QStringLiteral("1234.5"));   // "." goes in as ","
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        // An empty record means that no warning, error or question came up during the save.
        QCOMPARE(dialogs->shown.size(), 0);
        QCOMPARE(f.state(), RegisterForm::State::Browse);
        QCOMPARE(f.afterSaveCalls, 1);

        const int key = f.currentKey().toInt();
        QVERIFY(key > 0);
        QCOMPARE(child<QLineEdit>(&f, "edtCodigo")->text(), QString::number(key));   // the key read back
        QCOMPARE(child<QLineEdit>(&f, "edtValor")->text(), QStringLiteral("1.234,50"));
        QVERIFY(f.btnAlterar->isEnabled());

        // A separate connection sees committed rows only, so finding the row here also shows that
        // the save's transaction was closed.
        QSqlDatabase other = TestDb::openExtra(QStringLiteral("other"), kSchema);
        auto row = Db::first(QStringLiteral("SELECT * FROM t_reg WHERE codigo = ?"), {key}, other);
        // Checked before the row is read through the pointer-like result below, which is empty
        // when no row matched.
        QVERIFY(row);
        QCOMPARE(row->value("nome").toString(), QStringLiteral("MARIA D'AVILA"));
        QCOMPARE(row->value("cpf").toString(), QStringLiteral("111.444.777-35"));
        QCOMPARE(row->value("fone").toString(), QStringLiteral("(85)3222-1100"));
        QCOMPARE(row->value("valor").toDouble(), 1234.5);
        QCOMPARE(row->value("ativo").toString(), QStringLiteral("S"));
        QCOMPARE(row->value("dtcadastro").toDate(), QDate(2024, 3, 15));   // newDefaults' column

        // Search in Listagem and locate by double click.
        insertRow(QStringLiteral("MARCOS"));
        insertRow(QStringLiteral("ANA"));
        f.PageControl1->setCurrentWidget(f.tabListagem);
        // Each key searches the database again, and so the two rows inserted above are found
        // without a refresh.
        QTest::keyClicks(f.edtPesquisa, QStringLiteral("mar"));
        QCOMPARE(f.edtPesquisa->text(), QStringLiteral("MAR"));
        // Sorted by name: MARCOS comes before MARIA because C precedes I. That puts the row saved
        // above at index 1, the one clicked below.
        QCOMPARE(gridColumn(f, 1), (QStringList{"MARCOS", "MARIA D'AVILA"}));
        QCOMPARE(child<QLabel>(&f, "lblQuantidade")->text(), QStringLiteral("Quantidade: 02"));
        clickRow(f, 1);
        QCOMPARE(f.PageControl1->currentWidget(), f.tabDetalhes);
        QCOMPARE(f.currentKey().toInt(), key);
        QCOMPARE(edtNome->text(), QStringLiteral("MARIA D'AVILA"));
        QCOMPARE(child<QLineEdit>(&f, "edtCpf")->text(), QStringLiteral("111.444.777-35"));

        // Alterar, then Cancelar: the typed change is dropped.
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        QCOMPARE(f.state(), RegisterForm::State::Edit);
        // With the whole text selected, the typing replaces it instead of being added to its end.
        edtNome->selectAll();
        QTest::keyClicks(edtNome, QStringLiteral("outro nome"));
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
        QCOMPARE(f.state(), RegisterForm::State::Browse);
        QCOMPARE(edtNome->text(), QStringLiteral("MARIA D'AVILA"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT nome FROM t_reg WHERE codigo = ?"), {key}, other).toString(),
                 QStringLiteral("MARIA D'AVILA"));

        // Alterar and Salvar: the same row is updated, no new row.
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        edtNome->selectAll();
        QTest::keyClicks(edtNome, QStringLiteral("maria silva"));
        auto *valor = child<QLineEdit>(&f, "edtValor");
        valor->selectAll();
        QTest::keyClicks(valor, QStringLiteral("7,25"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(f.state(), RegisterForm::State::Browse);
        QCOMPARE(f.currentKey().toInt(), key);
        // Read again through the second connection: the earlier result is a copy of the row as it
        // was before the update.
        row = Db::first(QStringLiteral("SELECT * FROM t_reg WHERE codigo = ?"), {key}, other);
        QCOMPARE(row->value("nome").toString(), QStringLiteral("MARIA SILVA"));
        QCOMPARE(row->value("valor").toDouble(), 7.25);
        QCOMPARE(row->value("cpf").toString(), QStringLiteral("111.444.777-35"));
        QCOMPARE(row->value("dtcadastro").toDate(), QDate(2024, 3, 15));   // untouched by the update
        // Three rows: the one saved here, MARCOS and ANA. A fourth would mean that Alterar had
        // inserted instead of updating.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM t_reg"), {}, other).toInt(), 3);
        // The list shows the new name.
        QCOMPARE(gridColumn(f, 1), (QStringList{"MARCOS", "MARIA SILVA"}));
    }

    // Enter on the list locates the row as a double click does.
    void enterOnListLocates()
    {
        const int ana = insertRow(QStringLiteral("ANA"), {}, 10);
        insertRow(QStringLiteral("BETO"), {}, 20);
        // Both rows went in after the form was opened, so the list has to be read again.
        form->refreshList();
        TfrmCadTeste &f = *form;
        f.PageControl1->setCurrentWidget(f.tabListagem);
        UiTest::foca(f.edtPesquisa);
        QTest::keyClick(f.edtPesquisa, Qt::Key_Return);   // Enter in the search goes to the list
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.DBGrid1));
        // No row was chosen by hand: moving from the search to the grid leaves the first row
        // current, and in name order that is ANA.
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
        QCOMPARE(f.currentKey().toInt(), ana);
        QCOMPARE(f.PageControl1->currentWidget(), f.tabDetalhes);
        QVERIFY(f.btnAlterar->isEnabled());
    }

    void buttonStates_data()
    {
        // Each letter is one step: N is Novo with a name typed, L locates the stored row, A is
        // Alterar, C Cancelar, S Salvar and D Excluir. "LAC" locates, edits and cancels, which
        // ends as plain "L" does, with 110011.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("deleteWhileEditing");
        QTest::addColumn<QString>("expected");   // Novo Alterar Salvar Cancelar Excluir Sair
        QTest::newRow("browse, nothing located") << "" << false << "100001";
        QTest::newRow("new") << "N" << false << "001100";
        QTest::newRow("browse, row located") << "L" << false << "110011";
        QTest::newRow("edit") << "LA" << false << "001100";
        QTest::newRow("after cancel of edit") << "LAC" << false << "110011";
        QTest::newRow("after cancel of new") << "NC" << false << "100001";
        QTest::newRow("after save of new") << "NS" << false << "110011";
        QTest::newRow("after delete") << "LD" << false << "100001";
        // With the option on, Excluir moves from the located row to the edit: 110011 becomes
        // 110001 here, and 001100 becomes 001110 in the next case.
        QTest::newRow("delete in edit: located") << "L" << true << "110001";
        QTest::newRow("delete in edit: edit") << "LA" << true << "001110";
    }

    void buttonStates()
    {
        QFETCH(QString, steps);
        QFETCH(bool, deleteWhileEditing);
        QFETCH(QString, expected);
        const int key = insertRow(QStringLiteral("FULANO"));
        if (deleteWhileEditing) {
            // The option is set from inside the constructor, as a concrete screen does with its
            // other declarations.
            struct Opened : TfrmCadTeste
            {
                Opened() { setDeleteWhileEditing(true); }
            };
            // Replaces the form that init() opened. The object is later deleted through the base
            // type, which is sound because QObject's destructor is virtual.
            form = std::make_unique<Opened>();
            form->show();
        }
        TfrmCadTeste &g = *form;
        for (const QChar step : steps) {
            switch (step.toLatin1()) {
            case 'N':
                QTest::mouseClick(g.btnNovo, Qt::LeftButton);
                // A name is needed for "NS": without it the required field would refuse the save
                // and the state would stay New.
                QTest::keyClicks(child<QLineEdit>(&g, "edtNome"), QStringLiteral("novo"));
                break;
            case 'L':
                QVERIFY(g.locate(key));
                break;
            case 'A':
                QTest::mouseClick(g.btnAlterar, Qt::LeftButton);
                break;
            case 'C':
                QTest::mouseClick(g.btnCancelar, Qt::LeftButton);
                break;
            case 'S':
                QTest::mouseClick(g.btnSalvar, Qt::LeftButton);
                break;
            case 'D':
                // No answer is queued, and the recorder then lets the question through as a yes:
                // the "LD" case expects the row to be gone.
                QTest::mouseClick(g.btnExcluir, Qt::LeftButton);
                break;
            }
        }
        QCOMPARE(enabledButtons(g), expected);
        // Fields are open exactly while a row is typed; Listagem waits meanwhile.
        const bool typing = g.state() != RegisterForm::State::Browse;
        QCOMPARE(child<QLineEdit>(&g, "edtNome")->isEnabled(), typing);
        QVERIFY(!child<QLineEdit>(&g, "edtCodigo")->isEnabled());   // the database gives the key
        QCOMPARE(g.PageControl1->isTabEnabled(g.PageControl1->indexOf(g.tabListagem)), !typing);
    }

    // Masked texts are stored with their punctuation; an untouched mask is
    // stored empty; a half-typed one is refused with a message.
    void maskedFields_data()
    {
        // The stored columns matter only when saved is true; the test returns before comparing
        // them in a refused case.
        QTest::addColumn<QString>("typedCpf");
        QTest::addColumn<QString>("typedFone");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("storedCpf");
        QTest::addColumn<QString>("storedFone");
        QTest::newRow("both typed") << "52998224725" << "1140041234" << true << "529.982.247-25" << "(11)4004-1234";
        QTest::newRow("both empty") << "" << "" << true << "" << "";
        // Refused by the field itself, before the check digits are looked at: six of the eleven
        // digits are there.
        QTest::newRow("cpf half typed") << "529982" << "" << false << "" << "";
        QTest::newRow("fone half typed") << "" << "11400" << false << "" << "";
        // Mobiles have nine digits after the area code; landlines eight.
        QTest::newRow("mobile") << "" << "85999887766" << true << "" << "(85)99988-7766";
        QTest::newRow("mobile typed with its mask") << "" << "(85) 99988-7766" << true << "" << "(85)99988-7766";
        QTest::newRow("a twelfth digit is not taken") << "" << "859998877661" << true << "" << "(85)99988-7766";
        // Nine digits are neither the ten of a landline nor the eleven of a mobile, both counted
        // with the area code.
        QTest::newRow("fone nine digits, no area code") << "" << "999887766" << false << "" << "";
        // The mask is full, so the field accepts it and the refusal comes from beforeSave(). The
        // first case has the same number with its right ending, 25.
        QTest::newRow("wrong check digit (screen rule)") << "52998224726" << "" << false << "" << "";
    }

    void maskedFields()
    {
        QFETCH(QString, typedCpf);
        QFETCH(QString, typedFone);
        QFETCH(bool, saved);
        QFETCH(QString, storedCpf);
        QFETCH(QString, storedFone);
        TfrmCadTeste &f = *form;
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        // The name is filled in so that a refusal can come only from the masked fields and not
        // from the required one.
        QTest::keyClicks(child<QLineEdit>(&f, "edtNome"), QStringLiteral("teste"));
        QTest::keyClicks(child<QLineEdit>(&f, "edtCpf"), typedCpf);
        QTest::keyClicks(child<QLineEdit>(&f, "edtFone"), typedFone);
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        const int rows = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM t_reg")).toInt();
        if (!saved) {
            QCOMPARE(rows, 0);
            QCOMPARE(f.state(), RegisterForm::State::New);   // the person corrects and saves again
            // Holds for both ways of being refused, the incomplete mask and the screen's own rule:
            // one warning each, never two for one click.
            QCOMPARE(dialogs->count(Dialogs::Kind::Warning), 1);
            return;
        }
        QCOMPARE(dialogs->shown.size(), 0);
        QCOMPARE(rows, 1);
        auto row = Db::first(QStringLiteral("SELECT cpf, fone, codigo FROM t_reg"));
        // Needed besides the comparison below, because a NULL also turns into an empty string and
        // would pass there. An untouched mask has to be stored as '' and not as NULL.
        QVERIFY(!row->value("cpf").isNull());
        QCOMPARE(row->value("cpf").toString(), storedCpf);
        QCOMPARE(row->value("fone").toString(), storedFone);
        // Read back into the screen as it was stored, and saved again unchanged.
        QVERIFY(f.locate(row->value("codigo")));
        QCOMPARE(child<QLineEdit>(&f, "edtFone")->text(), storedFone);
        // Opens and saves with nothing typed: the stored punctuation must go through the mask and
        // come out the same, neither doubled nor refused as incomplete.
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT fone FROM t_reg")).toString(), storedFone);
    }

    void requiredFieldRefuses()
    {
        TfrmCadTeste &f = *form;
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        // Three spaces: a text of blanks counts as not filled in.
        QTest::keyClicks(child<QLineEdit>(&f, "edtNome"), QStringLiteral("   "));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs->last(), QStringLiteral("Por favor, digite o nome."));
        QCOMPARE(dialogs->shown.last().caption, QStringLiteral("Atenção"));
        QCOMPARE(f.state(), RegisterForm::State::New);
        // The refusal also puts the cursor in the field that is missing, so the person can type at
        // once.
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&f, "edtNome"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM t_reg")).toInt(), 0);
        QCOMPARE(f.afterSaveCalls, 0);
    }

    // Typed text is a value, never SQL: quotes and statements find only what
    // they literally match.
    void searchTextIsLiteral_data()
    {
        // The expected names stand in the list's order, by nome. The search box turns the typing
        // into capitals, so the texts are given in capitals already.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("quote") << "O'" << QStringList{"O'BRIEN"};
        // One row bears exactly this text as its name. Taken as SQL, the condition would be true
        // for all three rows; taken as a value, it finds that one.
        QTest::newRow("or 1=1") << "X' OR '1'='1" << QStringList{"X' OR '1'='1"};
        QTest::newRow("or true, no such row") << "' OR 1=1 -- " << QStringList{};
        // Nothing is found, and the count at the end of the test shows that the table and its
        // three rows are still there.
        QTest::newRow("drop") << "'; DROP TABLE t_reg; --" << QStringList{};
        QTest::newRow("backslash") << "A\\" << QStringList{};
        QTest::newRow("empty lists all") << "" << QStringList{"ANA", "O'BRIEN", "X' OR '1'='1"};
    }

    void searchTextIsLiteral()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        insertRow(QStringLiteral("ANA"));
        insertRow(QStringLiteral("O'BRIEN"));
        insertRow(QStringLiteral("X' OR '1'='1"));
        TfrmCadTeste &f = *form;
        // Needed for the empty case, where no key is pressed and so no search would read the rows
        // just inserted.
        f.refreshList();
        f.PageControl1->setCurrentWidget(f.tabListagem);
        QTest::keyClicks(f.edtPesquisa, typed);
        QCOMPARE(f.edtPesquisa->text(), typed.toUpper());
        QCOMPARE(gridColumn(f, 1), found);
        QCOMPARE(dialogs->shown.size(), 0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM t_reg")).toInt(), 3);
    }

    void searchByChosenColumn()
    {
        insertRow(QStringLiteral("ANA"), QStringLiteral("111.444.777-35"));
        insertRow(QStringLiteral("BIA"), QStringLiteral("529.982.247-25"));
        TfrmCadTeste &f = *form;
        f.PageControl1->setCurrentWidget(f.tabListagem);
        // The choice of column is offered here because the form declared two search columns. The
        // Listagem page has to be the current one, since a widget on a hidden page is not visible.
        QVERIFY(f.cbxPesquisa->isVisible());
        QCOMPARE(f.lblPesquisa->text(), QStringLiteral("Digite o nome:"));
        // Index 1 is cpf, the second search column declared; the prompt changes with it.
        f.cbxPesquisa->setCurrentIndex(1);
        QCOMPARE(f.lblPesquisa->text(), QStringLiteral("Digite o CPF:"));
        // The point is part of the stored text, so the start of 529.982.247-25 is typed with its
        // punctuation.
        QTest::keyClicks(f.edtPesquisa, QStringLiteral("529.9"));
        QCOMPARE(gridColumn(f, 1), QStringList{"BIA"});
    }

    // A title click sorts by its column ascending, a second one descending.
    void sortByColumnTitle()
    {
        // The amounts run against the names: by nome the order is ANA, BETO, CIDA, and by valor it
        // is BETO, CIDA, ANA. A sort by the wrong column would therefore show.
        insertRow(QStringLiteral("ANA"), {}, 30);
        insertRow(QStringLiteral("BETO"), {}, 10);
        insertRow(QStringLiteral("CIDA"), {}, 20);
        TfrmCadTeste &f = *form;
        f.refreshList();
        f.PageControl1->setCurrentWidget(f.tabListagem);
        QCOMPARE(gridColumn(f, 1), (QStringList{"ANA", "BETO", "CIDA"}));   // by the searched column
        clickTitle(f.DBGrid1, 3);
        QCOMPARE(gridColumn(f, 3), (QStringList{"10,00", "20,00", "30,00"}));
        QCOMPARE(f.list()->sortColumn(), QStringLiteral("valor"));
        clickTitle(f.DBGrid1, 3);
        QCOMPARE(gridColumn(f, 3), (QStringList{"30,00", "20,00", "10,00"}));
        QCOMPARE(f.DBGrid1->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        // The order stays while the text changes.
        QTest::keyClicks(f.edtPesquisa, QStringLiteral("c"));
        QCOMPARE(gridColumn(f, 1), QStringList{"CIDA"});
        // All three rows are back and still sorted by valor from the largest: ANA 30, CIDA 20,
        // BETO 10.
        f.edtPesquisa->clear();
        QCOMPARE(gridColumn(f, 1), (QStringList{"ANA", "CIDA", "BETO"}));
        // Another title starts ascending again; its second click reverses it.
        clickTitle(f.DBGrid1, 1);
        QCOMPARE(gridColumn(f, 1), (QStringList{"ANA", "BETO", "CIDA"}));
        clickTitle(f.DBGrid1, 1);
        QCOMPARE(gridColumn(f, 1), (QStringList{"CIDA", "BETO", "ANA"}));
        QCOMPARE(f.list()->sortColumn(), QStringLiteral("nome"));
        QVERIFY(!f.list()->sortAscending());
    }

    void deleteAsksFirst()
    {
        const int key = insertRow(QStringLiteral("APAGAR"));
        TfrmCadTeste &f = *form;
        QVERIFY(f.locate(key));
        QSqlDatabase other = TestDb::openExtra(QStringLiteral("other"), kSchema);

        // Queues the answer to the next question, here a no. The row must then stay both in the
        // table and on the screen.
        dialogs->answers = {false};
        QTest::mouseClick(f.btnExcluir, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->shown.last().kind, Dialogs::Kind::Question);
        QCOMPARE(dialogs->shown.last().caption, QStringLiteral("Pergunta"));
        QCOMPARE(dialogs->shown.last().text, QStringLiteral("Tem certeza que quer excluir este registro de teste?"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM t_reg WHERE codigo = ?"), {key}, other).toInt(), 1);
        QVERIFY(f.hasCurrentRow());

        // A new answer is queued for the second click, since it asks again.
        dialogs->answers = {true};
        QTest::mouseClick(f.btnExcluir, Qt::LeftButton);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM t_reg WHERE codigo = ?"), {key}, other).toInt(), 0);
        QVERIFY(!f.hasCurrentRow());
        // After the deletion the fields are emptied and the list is read again, so nothing of the
        // deleted row is left on either page.
        QVERIFY(child<QLineEdit>(&f, "edtNome")->text().isEmpty());
        QCOMPARE(f.list()->rowCount(), 0);
    }

    void deleteGuardRefuses()
    {
        const int key = insertRow(QStringLiteral("COM PEDIDO"));
        Db::exec(QStringLiteral("INSERT INTO t_ped (codigo) VALUES (?)"), {key});
        TfrmCadTeste &f = *form;
        QVERIFY(f.locate(key));
        QTest::mouseClick(f.btnExcluir, Qt::LeftButton);
        // The question comes first and the guard afterwards: one question is recorded, yet the
        // last message is the guard's warning.
        QCOMPARE(dialogs->count(Dialogs::Kind::Question), 1);
        QCOMPARE(dialogs->last(), QStringLiteral("Existem pedidos neste código. Não posso excluir."));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM t_reg WHERE codigo = ?"), {key}).toInt(), 1);
        QVERIFY(f.hasCurrentRow());
    }

    // A save the database refuses shows its error and leaves the row typed.
    void failedSaveStaysInEdit()
    {
        TfrmCadTeste &f = *form;
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        QTest::keyClicks(child<QLineEdit>(&f, "edtNome"), QStringLiteral("falha"));
        // The empty valor field stores NULL, which the table accepts until this constraint is
        // added. The form knows nothing of the rule, so the refusal comes from the database in the
        // middle of the save.
        Db::exec(QStringLiteral("ALTER TABLE t_reg ADD CONSTRAINT chk_valor CHECK (valor IS NOT NULL)"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        // Dropped before the first comparison, because a failed QCOMPARE leaves the test at once:
        // the constraint would then stay and break later tests that insert rows without a valor.
        Db::exec(QStringLiteral("ALTER TABLE t_reg DROP CONSTRAINT chk_valor"));
        // An Error, where the form's own refusals are Warnings.
        QCOMPARE(dialogs->count(Dialogs::Kind::Error), 1);
        QCOMPARE(f.state(), RegisterForm::State::New);
        QVERIFY(!f.hasCurrentRow());
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM t_reg")).toInt(), 0);
        // afterSave() is not reached when the insert fails.
        QCOMPARE(f.afterSaveCalls, 0);
        // Corrected, the same typing saves.
        QTest::keyClicks(child<QLineEdit>(&f, "edtValor"), QStringLiteral("1"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(f.state(), RegisterForm::State::Browse);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM t_reg")).toInt(), 1);
    }

    // What each kind of field stores for what a person types.
    void fieldStoresTyped_data()
    {
        // The kind travels as an int and is turned back into a FieldKind in the test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored");   // invalid: NULL
        QTest::addColumn<bool>("refused");
        const auto k = [](FieldKind f) { return int(f); };
        QTest::newRow("upper") << k(FieldKind::Upper) << "joao d'avila" << QVariant("JOAO D'AVILA") << false;
        QTest::newRow("lower") << k(FieldKind::Lower) << "Fulano@Loja.COM" << QVariant("fulano@loja.com") << false;
        // Text kinds and masks store '' when left empty, while numbers and dates store NULL, as
        // the cases below show.
        QTest::newRow("text empty is empty, not NULL") << k(FieldKind::Text) << "" << QVariant("") << false;
        // The letter is not taken, and the digits around it join up: 12a3 becomes 123.
        QTest::newRow("integer") << k(FieldKind::Integer) << "12a3" << QVariant(123LL) << false;
        QTest::newRow("integer empty") << k(FieldKind::Integer) << "" << QVariant() << false;
        QTest::newRow("float comma") << k(FieldKind::Float) << "12,5" << QVariant(12.5) << false;
        QTest::newRow("float point typed as comma") << k(FieldKind::Float) << "1.5" << QVariant(1.5) << false;
        // The second comma is dropped and its digit kept: the text becomes 1,23.
        QTest::newRow("float second comma dropped") << k(FieldKind::Float) << "1,2,3" << QVariant(1.23) << false;
        QTest::newRow("float empty") << k(FieldKind::Float) << "" << QVariant() << false;
        QTest::newRow("date") << k(FieldKind::Date) << "29022024" << QVariant(QDate(2024, 2, 29)) << false;
        QTest::newRow("date empty") << k(FieldKind::Date) << "" << QVariant() << false;
        // All eight digits are there, but 31/02/2023 does not exist, so a full mask alone is not
        // enough. 29/02/2024 above passes because 2024 is a leap year.
        QTest::newRow("date impossible") << k(FieldKind::Date) << "31022023" << QVariant() << true;
        QTest::newRow("date half typed") << k(FieldKind::Date) << "1203" << QVariant() << true;
        QTest::newRow("cep") << k(FieldKind::Cep) << "60115170" << QVariant("60.115-170") << false;
        QTest::newRow("cep empty") << k(FieldKind::Cep) << "" << QVariant("") << false;
        QTest::newRow("cnpj") << k(FieldKind::Cnpj) << "11222333000181" << QVariant("11.222.333/0001-81") << false;
        // Letters are taken in the first twelve places and turned into capitals; the last two
        // places take digits only.
        QTest::newRow("cnpj letters as capitals") << k(FieldKind::Cnpj) << "12abc34501de35" << QVariant("12.ABC.345/01DE-35")
                                                  << false;
        // The final letter is not taken, so one place stays empty and the number is refused as
        // incomplete.
        QTest::newRow("cnpj no letter in the check digits") << k(FieldKind::Cnpj) << "12abc34501dea" << QVariant() << true;
        QTest::newRow("cpf half typed") << k(FieldKind::Cpf) << "1114" << QVariant() << true;
        QTest::newRow("landline") << k(FieldKind::Telefone) << "8532221100" << QVariant("(85)3222-1100") << false;
        QTest::newRow("mobile") << k(FieldKind::Telefone) << "85999887766" << QVariant("(85)99988-7766") << false;
        QTest::newRow("letters are not taken") << k(FieldKind::Telefone) << "85a3222b1100" << QVariant("(85)3222-1100")
                                               << false;
        QTest::newRow("fone empty") << k(FieldKind::Telefone) << "" << QVariant("") << false;
        QTest::newRow("fone short") << k(FieldKind::Telefone) << "85322211" << QVariant() << true;
    }

    void fieldStoresTyped()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        QFETCH(bool, refused);
        // Declared before the binding, so it outlives it. No form is involved: the binding alone
        // restricts what the keys put into the widget.
        QLineEdit edit;
        FieldBinding f(QStringLiteral("col"), &edit, FieldKind(kind));
        f.format(QStringLiteral("##,##0.00"));
        QTest::keyClicks(&edit, typed);
        // problem() is empty when the text can be stored. It is asked before value(), and for a
        // refused text the value is not looked at.
        QCOMPARE(!f.problem().isEmpty(), refused);
        if (refused)
            return;
        const QVariant v = f.value();
        // Compares NULL with NULL first: an invalid expected value stands for NULL, and '' is not
        // NULL.
        QCOMPARE(v.isNull(), !stored.isValid());
        if (stored.isValid())
            QCOMPARE(v, stored);
    }

    // What each kind shows for a stored value, and reads back unchanged.
    void fieldShowsStored_data()
    {
        // The name chooses the widget that the test builds; the same kind can sit on different
        // widgets, as the two ways of showing a date do.
        QTest::addColumn<QString>("widget");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QVariant>("readBack");   // invalid: NULL
        QTest::newRow("float masked") << "line" << int(FieldKind::Float) << QVariant(1234.5) << "1.234,50"
                                      << QVariant(1234.5);
        QTest::newRow("float null") << "line" << int(FieldKind::Float) << QVariant() << "" << QVariant();
        // A number stored without punctuation is shown with it and read back with it, so saving
        // such a row again stores the masked form.
        QTest::newRow("cpf stored bare") << "line" << int(FieldKind::Cpf) << QVariant("11144477735")
                                         << "111.444.777-35" << QVariant("111.444.777-35");
        QTest::newRow("telefone") << "line" << int(FieldKind::Telefone) << QVariant("(85)3222-1100")
                                  << "(85)3222-1100" << QVariant("(85)3222-1100");
        QTest::newRow("celular") << "line" << int(FieldKind::Telefone) << QVariant("(85)99988-7766")
                                 << "(85)99988-7766" << QVariant("(85)99988-7766");
        QTest::newRow("date in line") << "line" << int(FieldKind::Date) << QVariant(QDate(2024, 1, 5)) << "05/01/2024"
                                      << QVariant(QDate(2024, 1, 5));
        QTest::newRow("dateedit") << "date" << int(FieldKind::Date) << QVariant(QDate(2024, 1, 5)) << "05/01/2024"
                                  << QVariant(QDate(2024, 1, 5));
        // An empty date still shows the separators of its mask, and that text has to be read as
        // NULL and not as a wrong date.
        QTest::newRow("dateedit null") << "date" << int(FieldKind::Date) << QVariant() << "//" << QVariant();
        QTest::newRow("flag S") << "check" << int(FieldKind::Flag) << QVariant("S") << "1" << QVariant("S");
        // A small s counts as ticked and is read back as a capital.
        QTest::newRow("flag s") << "check" << int(FieldKind::Flag) << QVariant("s") << "1" << QVariant("S");
        // NULL shows as not ticked and is read back as 'N': a flag has no third state, so a save
        // turns NULL into 'N'.
        QTest::newRow("flag null") << "check" << int(FieldKind::Flag) << QVariant() << "0" << QVariant("N");
        // The column holds the item's data, CH, while the person sees its text, Cheque.
        QTest::newRow("combo data") << "combo" << int(FieldKind::Text) << QVariant("CH") << "Cheque" << QVariant("CH");
        // A code that no item has leaves the combo with nothing chosen and is read back as NULL,
        // rather than as the first item of the list.
        QTest::newRow("combo unknown") << "combo" << int(FieldKind::Text) << QVariant("ZZ") << "" << QVariant();
        // The stored text is shown as it is; the capitals come when the value is read back. The
        // line break is kept both ways.
        QTest::newRow("memo upper") << "plain" << int(FieldKind::Upper) << QVariant("linha 1\nlinha 2")
                                    << "linha 1\nlinha 2" << QVariant("LINHA 1\nLINHA 2");
    }

    void fieldShowsStored()
    {
        QFETCH(QString, widget);
        QFETCH(int, kind);
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        QFETCH(QVariant, readBack);
        // Owns whichever widget is built. The lambdas hold plain pointers to it, so it has to live
        // until the last comparison; the binding is declared later and goes first.
        std::unique_ptr<QWidget> w;
        std::function<QString()> text;
        if (widget == QLatin1String("line")) {
            auto *e = new QLineEdit;
            w.reset(e);
            text = [e] { return e->text(); };
        } else if (widget == QLatin1String("date")) {
            auto *d = new MaskedDateEdit;
            w.reset(d);
            text = [d] { return d->text(); };
        } else if (widget == QLatin1String("check")) {
            auto *c = new QCheckBox;
            w.reset(c);
            text = [c] { return QString::number(c->isChecked()); };
        } else if (widget == QLatin1String("combo")) {
            auto *c = new QComboBox;
            // The expected item is the second one, so a combo that had simply stayed at its first
            // item would fail the case.
            c->addItem(QStringLiteral("Borderô"), QStringLiteral("BD"));
            c->addItem(QStringLiteral("Cheque"), QStringLiteral("CH"));
            w.reset(c);
            text = [c] { return c->currentText(); };
        } else {
            auto *p = new QPlainTextEdit;
            w.reset(p);
            text = [p] { return p->toPlainText(); };
        }
        FieldBinding f(QStringLiteral("col"), w.get(), FieldKind(kind));
        f.format(QStringLiteral("##,##0.00"));
        f.setValue(stored);
        QCOMPARE(text(), shown);
        const QVariant v = f.value();
        QCOMPARE(v.isNull() || !v.isValid(), !readBack.isValid());
        if (readBack.isValid())
            QCOMPARE(v, readBack);
    }

    // A key the screen gives itself is stored as given and fixed afterwards.
    void typedKeyRegister()
    {
        // init() leaves t_sec alone, and the first code must be 1, so the table is emptied here.
        Db::exec(QStringLiteral("DELETE FROM t_sec"));
        TfrmCadSecaoTeste f;
        f.show();
        auto *edtCod = child<QLineEdit>(&f, "edtCodSecao");
        auto *edtSecao = child<QLineEdit>(&f, "edtSecao");
        // The first round starts from an empty table and the second from a largest code of 1,
        // which covers both ways newDefaults() gets its number.
        for (int expected : {1, 2}) {
            QTest::mouseClick(f.btnNovo, Qt::LeftButton);
            QCOMPARE(edtCod->text(), QString::number(expected));
            QVERIFY(edtCod->isEnabled());
            QTest::keyClicks(edtSecao, QStringLiteral("secao %1").arg(expected));
            QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
            QCOMPARE(f.state(), RegisterForm::State::Browse);
            QCOMPARE(f.currentKey().toInt(), expected);
        }
        // The row saved last, code 2, is still the current one, so no locate is needed before
        // Alterar.
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        QVERIFY(!edtCod->isEnabled());
        edtSecao->selectAll();
        QTest::keyClicks(edtSecao, QStringLiteral("aneis"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QSqlDatabase other = TestDb::openExtra(QStringLiteral("other"), kSchema);
        const auto rows = Db::rows(QStringLiteral("SELECT codsecao, secao FROM t_sec ORDER BY codsecao"), {}, other);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).value(1).toString(), QStringLiteral("SECAO 1"));
        QCOMPARE(rows.at(1).value(1).toString(), QStringLiteral("ANEIS"));
        // A typed key already taken: the database refuses, the screen stays in New.
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        // Novo has already proposed 3. Selecting it makes the typed 1 replace it; otherwise the
        // two would join into another number.
        edtCod->selectAll();
        QTest::keyClicks(edtCod, QStringLiteral("1"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        // The form does not look for the duplicate beforehand: the primary key refuses it, and the
        // person sees that as an error.
        QCOMPARE(dialogs->count(Dialogs::Kind::Error), 1);
        QCOMPARE(f.state(), RegisterForm::State::New);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM t_sec"), {}, other).toInt(), 2);
    }

    // Alterar reads the row again: one deleted meanwhile by another
    // workstation is reported, not edited.
    void alterarOnRowDeletedElsewhere()
    {
        const int key = insertRow(QStringLiteral("SUMIU"));
        TfrmCadTeste &f = *form;
        QVERIFY(f.locate(key));
        QSqlDatabase other = TestDb::openExtra(QStringLiteral("other"), kSchema);
        // Deleted through the second connection, so the form has no way of knowing until it reads
        // the row again.
        Db::exec(QStringLiteral("DELETE FROM t_reg WHERE codigo = ?"), {key}, other);
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        // The screen does not enter Edit, so there is no chance of typing changes into a row that
        // no longer exists.
        QCOMPARE(f.state(), RegisterForm::State::Browse);
        QCOMPARE(dialogs->count(Dialogs::Kind::Warning), 1);
    }

    // A large table: the list reads one page and counts the rest, and the
    // typing stays quick because the searched column is indexed and the
    // statements are reused.
    void largeTableSearch()
    {
        // The rows are sent 1000 to a statement, with one bound name each, which is much quicker
        // than 20000 single inserts.
        QStringList values;
        QVariantList binds;
        for (int i = 0; i < 20000; ++i) {
            values << QStringLiteral("(?, 'S')");
            // Padded to six digits so that the order of the texts is the order of the numbers:
            // NOME 000000 to NOME 019999.
            binds << QStringLiteral("NOME %1").arg(i, 6, 10, QLatin1Char('0'));
            // Sends a batch when it reaches exactly 1000. Nothing is sent after the loop, so the
            // number of rows must stay a multiple of 1000.
            if (values.size() == 1000) {
                Db::exec(QStringLiteral("INSERT INTO t_reg (nome, ativo) VALUES ") + values.join(u','), binds);
                values.clear();
                binds.clear();
            }
        }
        TfrmCadTeste &f = *form;
        f.PageControl1->setCurrentWidget(f.tabListagem);
        // The first key gets the statement prepared, so the number taken on the next line is the
        // one that must not grow.
        QTest::keyClicks(f.edtPesquisa, QStringLiteral("n"));
        const int prepared = f.list()->prepareCount();
        QElapsedTimer t;
        t.start();
        // Eight keys, each one a search. Together with the n they make NOME 0123, which leaves two
        // digits free and so matches 100 rows.
        QTest::keyClicks(f.edtPesquisa, QStringLiteral("ome 0123"));
        const qint64 ms = t.elapsed();
        QCOMPARE(f.list()->prepareCount(), prepared);   // one statement for all the typing
        QCOMPARE(gridColumn(f, 1).size(), 100);   // NOME 012300 .. NOME 012399
        QCOMPARE(gridColumn(f, 1).first(), QStringLiteral("NOME 012300"));
        QCOMPARE(child<QLabel>(&f, "lblQuantidade")->text(), QStringLiteral("Quantidade: 100"));
        f.edtPesquisa->clear();
        // Exactly one full page is loaded, and a full page cannot tell how many rows follow; hence
        // the plus sign in the label below.
        QCOMPARE(f.list()->rowCount(), f.list()->pageSize());
        // The whole table is counted only once the typing pauses.
        QVERIFY(f.list()->countPending());
        QCOMPARE(child<QLabel>(&f, "lblQuantidade")->text(),
                 QStringLiteral("Quantidade: %1+").arg(f.list()->pageSize()));
        // Tries again while the event loop runs, which the pause needs in order to end and start
        // the count.
        QTRY_COMPARE(child<QLabel>(&f, "lblQuantidade")->text(), QStringLiteral("Quantidade: 20000"));
        QCOMPARE(f.list()->totalCount(), 20000);
        // The time is only printed: how quick it is depends on the machine, so no limit is
        // checked.
        qDebug("8 searches: %lld ms", ms);
    }

    // Typing does not count on every key: only the pause after the last key
    // counts, once, what that last text matches.
    void countWaitsForThePause()
    {
        QStringList values;
        QVariantList binds;
        // The first 450 names begin with ANEL and the other 150 with ALIANCA: "A" matches 600 and
        // "ANE" 450, so the total tells which text was counted.
        for (int i = 0; i < 600; ++i) {
            values << QStringLiteral("(?, 'S')");
            binds << (i < 450 ? QStringLiteral("ANEL %1").arg(i, 4, 10, QLatin1Char('0'))
                              : QStringLiteral("ALIANCA %1").arg(i, 4, 10, QLatin1Char('0')));
        }
        Db::exec(QStringLiteral("INSERT INTO t_reg (nome, ativo) VALUES ") + values.join(u','), binds);
        TfrmCadTeste &f = *form;
        f.PageControl1->setCurrentWidget(f.tabListagem);
        auto *quantidade = child<QLabel>(&f, "lblQuantidade");
        QTest::keyClicks(f.edtPesquisa, QStringLiteral("a"));
        QVERIFY(f.list()->countPending());
        // Typed before the first pause is over: the count that was waiting for "A" must give way
        // to the one for "ANE".
        QTest::keyClicks(f.edtPesquisa, QStringLiteral("ne"));
        QVERIFY(f.list()->countPending());
        // Until the count is done the label gives the rows loaded and a plus sign, which assumes a
        // page smaller than the 450 matches.
        QCOMPARE(quantidade->text(), QStringLiteral("Quantidade: %1+").arg(f.list()->pageSize()));
        QVERIFY(f.list()->canFetchMore());   // more may follow while not counted
        QTRY_VERIFY(!f.list()->countPending());
        QCOMPARE(quantidade->text(), QStringLiteral("Quantidade: 450"));   // what "ANE" matches, not "A"
        QCOMPARE(f.list()->totalCount(), 450);
        // A page that is not full needs no count at all.
        QTest::keyClicks(f.edtPesquisa, QStringLiteral("l 000"));
        // "ANEL 000" matches ANEL 0000 to ANEL 0009. Ten rows do not fill a page, so their number
        // is already the total.
        QVERIFY(!f.list()->countPending());
        QCOMPARE(quantidade->text(), QStringLiteral("Quantidade: 10"));
    }

    // Scrolled to the end before the pause: the rows read are the count.
    void scrollBeforeTheCount()
    {
        QStringList values;
        QVariantList binds;
        // 450 names that all begin with PE, more than one page, so that there is something left to
        // fetch after the search.
        for (int i = 0; i < 450; ++i) {
            values << QStringLiteral("(?, 'S')");
            binds << QStringLiteral("PECA %1").arg(i, 4, 10, QLatin1Char('0'));
        }
        Db::exec(QStringLiteral("INSERT INTO t_reg (nome, ativo) VALUES ") + values.join(u','), binds);
        TfrmCadTeste &f = *form;
        f.PageControl1->setCurrentWidget(f.tabListagem);
        QTest::keyClicks(f.edtPesquisa, QStringLiteral("pe"));
        QVERIFY(f.list()->countPending());
        // Reads page after page until the model says that there is no more, as a view does when it
        // is scrolled to its end.
        while (f.list()->canFetchMore())
            f.list()->fetchMore();
        // The event loop has not run since the check above, so the waiting count was dropped by
        // reaching the end and not by the pause passing.
        QVERIFY(!f.list()->countPending());
        QCOMPARE(f.list()->rowCount(), 450);
        QCOMPARE(child<QLabel>(&f, "lblQuantidade")->text(), QStringLiteral("Quantidade: 450"));
        QCOMPARE(f.list()->totalCount(), 450);
    }

    // More rows than a page: scrolling to the end of the grid reads the rest,
    // and the count is that of every row from the start.
    void scrollReachesEveryRow()
    {
        QStringList values;
        QVariantList binds;
        for (int i = 0; i < 700; ++i) {
            values << QStringLiteral("(?, 'S')");
            binds << QStringLiteral("CLIENTE %1").arg(i, 4, 10, QLatin1Char('0'));
        }
        Db::exec(QStringLiteral("INSERT INTO t_reg (nome, ativo) VALUES ") + values.join(u','), binds);
        TfrmCadTeste &f = *form;
        f.PageControl1->setCurrentWidget(f.tabListagem);
        // Unlike typing, a refresh counts at once: the total and the label are compared right
        // below without waiting.
        f.list()->refresh();
        QVERIFY(f.list()->rowCount() < 700);   // the first page only
        QCOMPARE(f.list()->totalCount(), 700);
        QCOMPARE(child<QLabel>(&f, "lblQuantidade")->text(), QStringLiteral("Quantidade: 700"));
        // End on the grid, as a person holds the scroll bar at the bottom.
        UiTest::foca(f.DBGrid1);
        // Each End goes to the last row loaded so far and makes the grid ask for the next page.
        // The limit of 20 turns a list that stops growing into a failed comparison instead of an
        // endless loop.
        for (int i = 0; i < 20 && f.DBGrid1->model()->rowCount() < 700; ++i) {
            QTest::keyClick(f.DBGrid1, Qt::Key_End, Qt::ControlModifier);
            // Lets the view handle the scrolling, and with it the fetching of more rows, before
            // the next key.
            QCoreApplication::processEvents();
        }
        const QStringList nomes = gridColumn(f, 1);
        QCOMPARE(nomes.size(), 700);
        QCOMPARE(nomes.first(), QStringLiteral("CLIENTE 0000"));
        QCOMPARE(nomes.last(), QStringLiteral("CLIENTE 0699"));
        // Equal names collapse in a set, so 700 here means that no page repeated a row of another;
        // with 700 rows listed, none is missing either.
        QCOMPARE(QSet<QString>(nomes.begin(), nomes.end()).size(), 700);   // no row twice across pages
        QCOMPARE(child<QLabel>(&f, "lblQuantidade")->text(), QStringLiteral("Quantidade: 700"));
        QVERIFY(!f.list()->canFetchMore());
    }

    // What is typed is searched for as typed: "%", "_" and "\" are no patterns.
    void wildcardsAreLiteral_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("achados");
        // As a pattern, "100%" would also find 1000 OURO, which is in the table for this purpose.
        QTest::newRow("percent") << QStringLiteral("100%") << QStringList{QStringLiteral("100% OURO")};
        // As a pattern, the underscore would match the X of AXB too.
        QTest::newRow("underscore") << QStringLiteral("A_B") << QStringList{QStringLiteral("A_B")};
        // As a pattern, it would list the whole table.
        QTest::newRow("percent alone") << QStringLiteral("%") << QStringList{QStringLiteral("%ESPECIAL")};
        // In the C++ text the backslash is doubled; the person types C, a colon and one backslash.
        QTest::newRow("backslash") << QStringLiteral("C:\\") << QStringList{QStringLiteral("C:\\PASTA")};
        QTest::newRow("escape char") << QStringLiteral("!") << QStringList{QStringLiteral("!AVISO")};
        // The counterpart of the first case: without the sign both names are found, in the order
        // of the list.
        QTest::newRow("plain prefix") << QStringLiteral("100") << QStringList{QStringLiteral("100% OURO"),
                                                                             QStringLiteral("1000 OURO")};
    }
    void wildcardsAreLiteral()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, achados);
        // The table holds both the names that should be found and near ones that only a pattern
        // would match, such as AXB beside A_B.
        for (const char *nome : {"1000 OURO", "100% OURO", "A_B", "AXB", "%ESPECIAL", "C:\\PASTA", "CX", "!AVISO"})
            insertRow(QString::fromUtf8(nome));
        TfrmCadTeste &f = *form;
        f.PageControl1->setCurrentWidget(f.tabListagem);
        f.edtPesquisa->clear();
        QTest::keyClicks(f.edtPesquisa, texto);
        QCOMPARE(gridColumn(f, 1), achados);
    }
};

// Creates the QApplication that the widgets need and runs the slots in the order of their
// declaration. The .moc is included below because a class with Q_OBJECT is defined in this source
// and not in a header.
QTEST_MAIN(TstRegisterForm)
#include "tst_registerform.moc"
