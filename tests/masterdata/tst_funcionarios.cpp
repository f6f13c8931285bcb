/*
 * Exercises the employee register through its widgets and compares the stored rows, the warnings,
 * the filtered list and the printed report. Two employees, one active and one inactive, are
 * inserted before the first test and stay for the whole run; the duplicate CPF and the type filter
 * tests rest on them. Tests that only try the fields cancel at the end, so that these rows and the
 * counts taken from them stay right. The clock is fixed at 04/05/2026, which is the registration
 * date expected on a new row.
 */
#include "masterdata/tfrmcadastrodefuncionarios.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "shell/maskeddateedit.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <memory>
#include <QPushButton>

#include "tests/common/uitest.h"

namespace {

using UiTest::child;
using UiTest::locate;
using UiTest::show;
using UiTest::type;

// Used to build the schema and again to open the second connection, which must both mean the same
// one.
const QString kSchema = QStringLiteral("tst_funcionarios");

// Collects the `nome` column of the form's list from top to bottom, so a test can ask who is
// listed under the current filter. An empty list gives an empty result.
QStringList listedNames(RegisterForm &f)
{
    QStringList r;
    for (int i = 0; i < f.list()->rowCount(); ++i)
        r << f.list()->valueAt(i, QStringLiteral("nome")).toString();
    return r;
}

} // namespace

// The tests share the schema and run in the order declared; the dialog recorder is replaced before
// each of them and before each data row.
class TstFuncionarios : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    // The saved rows are read back over this second connection, so the checks do not lean on what
    // the form itself holds.
    QSqlDatabase other;

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // The schema comes first, then the connection to it, and last the two employees, who need
        // the tables.
        TestDb::createFresh(kSchema);
        other = TestDb::openExtra(QStringLiteral("other"), kSchema);
        // Compared with dtcadastro in roundTripWithCommission; with a running clock the expected
        // date would be wrong from the next day on.
        Clock::setFixed(QDateTime(QDate(2026, 5, 4), QTime(9, 0)));
        // CARLA owns the CPF that cpfWarning and duplicateCpfStillSaves type again, and her second
        // telephone is looked for on the print.
        Db::exec(QStringLiteral("INSERT INTO cadfunc (nome, cpf, ativo, tel2) VALUES ('CARLA SOUZA', '111.444.777-35', 'S', '(85)3333-4444')"));
        // Both names begin with CARL, so one search text finds the two and only the type filter
        // can tell them apart.
        Db::exec(QStringLiteral("INSERT INTO cadfunc (nome, ativo) VALUES ('CARLOS ANTIGO', 'N')"));
    }

    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    void cleanup() { dialogs.reset(); }

    // A seller with a commission of his own: stored, read back, edited.
    void roundTripWithCommission()
    {
        TfrmCadastroDeFuncionarios f;
        show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Cadastro de Funcionários"));
        // This screen offers no delete: the button is hidden, not merely disabled.
        QVERIFY(!f.btnExcluir->isVisible());
        QVERIFY(f.btnNovo->isEnabled() && f.btnSair->isEnabled());
        QVERIFY(!f.btnAlterar->isEnabled() && !f.btnSalvar->isEnabled() && !f.btnCancelar->isEnabled());

        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        QVERIFY(!f.btnSair->isEnabled());
        QVERIFY(!f.edtComissao->isVisible());   // not "Especial" yet
        type(f.edtNomeFuncionario, QStringLiteral("joana vendedora"));
        type(child<QLineEdit>(&f, "edtApelido"), QStringLiteral("jo"));
        type(f.edtCpfFuncionario, QStringLiteral("52998224725"));
        child<QCheckBox>(&f, "chkRecebeComissao")->setChecked(true);
        // The Space key makes the box emit clicked as well as toggled, as a user's press does;
        // setChecked would emit only the state change.
        QTest::keyClick(f.chkEspecial, Qt::Key_Space);
        QVERIFY(f.edtComissao->isVisible() && f.edtComissao->isEnabled());
        // The label is tested for null first, so a missing one fails the check and does not crash
        // the test.
        QVERIFY(f.lblComissao && f.lblComissao->isVisible());
        type(f.edtComissao, QStringLiteral("2,5"));
        auto *tipo = child<QComboBox>(&f, "cbxTipoVendedor");
        // The entry is found by its data, the letter that goes to tipovendedor, and not by the
        // text shown.
        tipo->setCurrentIndex(tipo->findData(QStringLiteral("E")));
        type(child<QLineEdit>(&f, "edtPremio"), QStringLiteral("150,75"));
        // The admission date is entered and differs from the fixed today, so it cannot be confused
        // with the registration date that the screen fills in.
        child<MaskedDateEdit>(&f, "edtDtAdmissao")->setDate(QDate(2025, 8, 1));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 0);

        const int cod = f.currentKey().toInt();
        QVERIFY(cod > 0);
        auto row = Db::first(QStringLiteral("SELECT * FROM cadfunc WHERE codfunc = ?"), {cod}, other);
        QVERIFY(row);
        QCOMPARE(row->value("nome").toString(), QStringLiteral("JOANA VENDEDORA"));
        QCOMPARE(row->value("Apelido").toString(), QStringLiteral("JO"));
        QCOMPARE(row->value("cpf").toString(), QStringLiteral("529.982.247-25"));
        QCOMPARE(row->value("recebecomissao").toString(), QStringLiteral("S"));
        QCOMPARE(row->value("especial").toString(), QStringLiteral("S"));
        // "2,5" was typed with a decimal comma; a conversion that did not know the comma would not
        // give 2.5.
        QCOMPARE(row->value("comissaoespecial").toDouble(), 2.5);
        QCOMPARE(row->value("tipovendedor").toString(), QStringLiteral("E"));
        QCOMPARE(row->value("Premio").toDouble(), 150.75);
        // A box nobody ticked is stored as "N", not left null.
        QCOMPARE(row->value("Motorista").toString(), QStringLiteral("N"));
        QCOMPARE(row->value("ativo").toString(), QStringLiteral("S"));
        QCOMPARE(row->value("dtcadastro").toDate(), QDate(2026, 5, 4));
        QCOMPARE(row->value("dtadmissao").toDate(), QDate(2025, 8, 1));

        // Found again, the commission shows; unticking "Especial" hides it.
        locate(f, QStringLiteral("joana"));
        QCOMPARE(f.currentKey().toInt(), cod);
        QVERIFY(f.edtComissao->isVisible());
        // Typed as "2,5" and stored as 2.5, the commission is shown again with two decimals.
        QCOMPARE(f.edtComissao->text(), QStringLiteral("2,50"));
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        QTest::keyClick(f.chkEspecial, Qt::Key_Space);
        QVERIFY(!f.edtComissao->isVisible());
        child<QCheckBox>(&f, "chkRecebeComissao")->setChecked(false);
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        // Read again under the same code, since the row fetched earlier still holds the values
        // from before the edit.
        row = Db::first(QStringLiteral("SELECT * FROM cadfunc WHERE codfunc = ?"), {cod}, other);
        QCOMPARE(row->value("especial").toString(), QStringLiteral("N"));
        QCOMPARE(row->value("recebecomissao").toString(), QStringLiteral("N"));
    }

    // A seller saved without a nickname (the box left blank, or only blanks
    // typed) has none, and the seller lists show him by name.
    void sellerWithoutNickname_data()
    {
        // A null string means that the nickname is never touched, while three blanks are really
        // typed. Both have to end as NULL in the table.
        QTest::addColumn<QString>("apelido");
        QTest::newRow("vazio") << QString();
        QTest::newRow("brancos") << QStringLiteral("   ");
    }
    void sellerWithoutNickname()
    {
        QFETCH(QString, apelido);
        // The tag makes the name unique, for instance "SEM APELIDO VAZIO" and "SEM APELIDO
        // BRANCOS". The rows of this test share one table and are looked up by name.
        const QString nome = (QStringLiteral("SEM APELIDO ") + QTest::currentDataTag()).toUpper();
        TfrmCadastroDeFuncionarios f;
        show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        type(f.edtNomeFuncionario, nome.toLower());
        if (!apelido.isEmpty())
            type(child<QLineEdit>(&f, "edtApelido"), apelido);
        // The seller query below takes only rows with recebecomissao = 'S', so without this tick
        // the employee would be missing for another reason.
        child<QCheckBox>(&f, "chkRecebeComissao")->setChecked(true);
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 0);
        const auto row = Db::first(QStringLiteral("SELECT codfunc, apelido FROM cadfunc WHERE nome = ?"), {nome}, other);
        QVERIFY(row);
        // NULL and an empty text are told apart here. ifnull() replaces only a NULL; an empty
        // nickname would be kept, have length 0, and drop the seller from the query below, which
        // asks for more than 1.
        QVERIFY2(row->value("apelido").isNull(), qPrintable("apelido: '" + row->value("apelido").toString() + "'"));
        const QStringList vendedores = [&] {
            QStringList l;
            for (const QSqlRecord &r : Db::rows(QStringLiteral("select ifnull(apelido,nome) nome2 from cadfunc where "
                                                               "length(ifnull(apelido,nome))>1 and recebecomissao='S'"),
                                                {}, other))
                l << r.value(0).toString();
            return l;
        }();
        QVERIFY(vendedores.contains(nome));
    }

    // A new employee without a name is dropped silently.
    void saveWithoutNameDiscards()
    {
        // Counted at the start because the earlier tests have already added rows; only the
        // difference matters.
        const int before = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadfunc")).toInt();
        TfrmCadastroDeFuncionarios f;
        show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        type(child<QLineEdit>(&f, "edtFuncao"), QStringLiteral("OURIVES"));
        // Blanks count as no name, and the job typed above is not enough to keep the row.
        type(f.edtNomeFuncionario, QStringLiteral("   "));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 0);
        // The form does not stay in the new row waiting for a name: it goes back to browsing.
        QCOMPARE(f.state(), RegisterForm::State::Browse);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadfunc"), {}, other).toInt(), before);
    }

    // Leaving the CPF: a wrong one or one of another employee is warned
    // about, and the row can be saved all the same.
    void cpfWarning_data()
    {
        // `editing` chooses between a new employee and CARLA's own row; an empty `message` means
        // that no dialog may appear.
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("caption");
        QTest::newRow("right, unused") << false << "10000000280" << "" << "";
        QTest::newRow("wrong digit") << false << "11144477736" << "O CPF informado está incorreto." << "Informação";
        // The arithmetic alone would let this pass: 2 * 54 = 108 leaves 9 by 11, and 11 - 9 = 2,
        // the digit typed; the second digit, from 130, gives 2 again. A number of one repeated
        // digit therefore needs a rule of its own.
        QTest::newRow("one repeated digit") << false << "22222222222" << "O CPF informado está incorreto."
                                            << "Informação";
        QTest::newRow("half typed") << false << "111444" << "O CPF informado está incorreto." << "Informação";
        QTest::newRow("left empty") << false << "" << "" << "";
        // CARLA's number, typed for a new employee. Its digits are right, so only the search among
        // the stored rows can object.
        QTest::newRow("another employee's") << false << "11144477735"
                                            << "Este CPF já está cadastrado em outro funcionário." << "Atenção";
        // The search for a duplicate has to leave out the row being edited, or every employee
        // would clash with himself.
        QTest::newRow("own CPF while editing") << true << "11144477735" << "" << "";
    }
    void cpfWarning()
    {
        QFETCH(bool, editing);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, caption);
        TfrmCadastroDeFuncionarios f;
        show(&f);
        if (editing) {
            locate(f, QStringLiteral("CARLA"));
            QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        } else {
            QTest::mouseClick(f.btnNovo, Qt::LeftButton);
            type(f.edtNomeFuncionario, QStringLiteral("TESTE CPF"));
        }
        type(f.edtCpfFuncionario, typed);
        // The check runs when the focus leaves the CPF; edtIdentidade only serves as a place to
        // go.
        child<QLineEdit>(&f, "edtIdentidade")->setFocus(Qt::TabFocusReason);
        if (message.isEmpty()) {
            QCOMPARE(dialogs->shown.size(), 0);
        } else {
            QCOMPARE(dialogs->shown.size(), 1);
            // A warning and not an error, unlike the empty supplier name: the entry is doubtful
            // but not refused.
            QCOMPARE(dialogs->shown.last().kind, Dialogs::Kind::Warning);
            QCOMPARE(dialogs->last(), message);
            QCOMPARE(dialogs->shown.last().caption, caption);
            // Only a warning: the same text is not warned about again.
            f.edtCpfFuncionario->setFocus(Qt::TabFocusReason);
            child<QLineEdit>(&f, "edtIdentidade")->setFocus(Qt::TabFocusReason);
            QCOMPARE(dialogs->shown.size(), 1);
        }
        // Cancelling leaves CARLA as she was and stores no "TESTE CPF", which keeps the count in
        // duplicateCpfStillSaves at two.
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
        QCOMPARE(f.state(), RegisterForm::State::Browse);
    }

    // A duplicate CPF does not stop the save.
    void duplicateCpfStillSaves()
    {
        TfrmCadastroDeFuncionarios f;
        show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        type(f.edtNomeFuncionario, QStringLiteral("DUPLICADO"));
        type(f.edtCpfFuncionario, QStringLiteral("11144477735"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        // CARLA from initTestCase and the row just saved. The dialogs are not checked here, only
        // that the save went through.
        QCOMPARE(
            Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadfunc WHERE cpf = '111.444.777-35'"), {}, other).toInt(),
            2);
    }

    // An inactive employee is listed only under "Inativo" and "Todos".
    void typeFilter_data()
    {
        // `ativa` says whether CARLA SOUZA is expected, and `inativo` whether CARLOS ANTIGO is, in
        // the list and on the print alike.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("ativa");
        QTest::addColumn<bool>("inativo");
        QTest::newRow("Ativo") << "Ativo" << true << false;
        QTest::newRow("Inativo") << "Inativo" << false << true;
        QTest::newRow("Todos") << "Todos" << true << true;
    }
    void typeFilter()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, ativa);
        QFETCH(bool, inativo);
        TfrmCadastroDeFuncionarios f;
        show(&f);
        // The screen opens on the active employees, so the "Ativo" row selects what is already
        // chosen.
        QCOMPARE(f.cbxTipo->currentText(), QStringLiteral("Ativo"));
        f.PageControl1->setCurrentWidget(f.tabListagem);
        f.cbxTipo->setCurrentIndex(f.cbxTipo->findText(tipo));
        // "carl" fits both names whatever the type, which leaves the filter to decide. It is typed
        // key by key, as the list follows the text.
        QTest::keyClicks(f.edtPesquisa, QStringLiteral("carl"));
        const QStringList nomes = listedNames(f);
        QCOMPARE(nomes.contains(QStringLiteral("CARLA SOUZA")), ativa);
        QCOMPARE(nomes.contains(QStringLiteral("CARLOS ANTIGO")), inativo);

        // The print follows the same type and carries the telephones.
        QCOMPARE(f.btnImprimir->text(), QStringLiteral("Imprimir ") + (tipo == "Ativo" ? "Ativos" : tipo == "Inativo" ? "Inativos" : "Todos"));
        // Only the first page is joined and searched. value(0) gives an empty list when there is
        // no page, so the checks then fail without an index out of range.
        const QString texto = f.RelacaoFuncionarios().pageTexts().value(0).join(QLatin1Char('\n'));
        QVERIFY(texto.contains(QStringLiteral("Relação de Funcionários")));
        QCOMPARE(texto.contains(QStringLiteral("CARLA SOUZA")), ativa);
        // One labelled block an employee, its name on a line of its own.
        QCOMPARE(f.RelacaoFuncionarios().pageTexts().value(0).contains(QStringLiteral("Nome: CARLA SOUZA")), ativa);
        QVERIFY(!texto.contains(QStringLiteral("Nome: | Endereço:")));   // no column heads
        // The number belongs to CARLA alone, so it must come and go with her.
        QCOMPARE(texto.contains(QStringLiteral("(85)3333-4444")), ativa);
        QCOMPARE(texto.contains(QStringLiteral("CARLOS ANTIGO")), inativo);
        const QString tipoTexto = tipo == "Ativo" ? QStringLiteral("Somente Ativos")
                                  : tipo == "Inativo" ? QStringLiteral("Somente Inativos")
                                                      : QStringLiteral("Todos os Funcionários");
        // The same wording is asked of the form and then looked for on the page, so the heading
        // cannot name another type than the one filtered.
        QCOMPARE(f.tipoRelatorio(), tipoTexto);
        QVERIFY(texto.contains(tipoTexto));
    }
};

// Makes the main function with a QApplication, which the widgets need; the moc file follows
// because the class is declared in this .cpp.
QTEST_MAIN(TstFuncionarios)
#include "tst_funcionarios.moc"
