/*
 * Drives the company form with simulated clicks and keys, then checks the form's state, the
 * recorded dialogs and the cadempresa table. A typical test opens the form on the company in
 * Session::CodEmpresa, presses Alterar, types into fields, saves or cancels, and reads the row
 * back through a second connection. The schema is built once and rows are not restored between
 * tests, so a later test opens what an earlier one saved. Qt Test runs the slots in declaration
 * order, and that order matters: the opening test needs the seeded names before another test
 * renames company 1.
 */
#include "platform/db.h"
#include "shell/session.h"
#include "shell/tfrmcadastroempresa.h"
#include "tests/common/uitest.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace {

// Both createFresh and openExtra get this name, so the form and the outside reader look at the
// same tables.
const QString kSchema = QStringLiteral("tst_empresa");
// The four message texts are compared whole, so a change of wording in the form, even of one
// accent or full stop, has to be repeated here.
const QString kErroCnpj = QStringLiteral("Existe um erro do CNPJ informado");
const QString kErroCpf = QStringLiteral("Existe um erro do CPF informado");
const QString kCnpjIncompleto =
    QStringLiteral("O CNPJ informado está incompleto: digite todos os números ou deixe o campo vazio.");
const QString kCpfIncompleto =
    QStringLiteral("O CPF informado está incompleto: digite todos os números ou deixe o campo vazio.");

// Reads a company through a second connection, so a value counts as saved only when it is visible
// outside the connection the form uses. If no row has the code, the result is an empty record,
// whose values read as empty text or 0.
QSqlRecord lidoDeFora(const QVariant &codempresa)
{
    QSqlDatabase outra = TestDb::openExtra(QStringLiteral("outra"), kSchema);
    return Db::first(QStringLiteral("select * from cadempresa where codempresa = ?"), {codempresa}, outra)
        .value_or(QSqlRecord());
}

} // namespace

// Each test function, and each data row of one, gets a new dialog recorder from init and builds
// its own form with abre. The database is the state that outlives them.
class TstEmpresa : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    // Declared after dialogs, so it is destroyed first: members go in reverse order, and the form
    // must not outlive the recorder.
    std::unique_ptr<TfrmCadastroEmpresa> frm;

    // Looks the field up by object name in the current form. Pointers from an earlier form are
    // dead once frm is reset, so fields are fetched again after a reopening.
    QLineEdit *edt(const QString &name)
    {
        return UiTest::child<QLineEdit>(frm.get(), name);
    }

    // Session::CodEmpresa must hold the wanted code before this call, because the form picks its
    // company while opening.
    void abre()
    {
        frm = std::make_unique<TfrmCadastroEmpresa>();
        UiTest::show(frm.get());
    }

    // As a person: the field's tab shown, the old text erased, the new typed.
    void digita(QLineEdit *e, const QString &texto)
    {
        // A widget on a hidden tab cannot take the focus, so the tab that contains the field is
        // brought forward first.
        for (QWidget *aba : {frm->tsEmpresa, frm->tsSocios, frm->tsContador})
            if (aba->isAncestorOf(e))
                frm->pgcEmpresa->setCurrentWidget(aba);
        UiTest::foca(e);
        // By default a failed check returns from digita alone: the calling test goes on, but is
        // recorded as failed.
        QVERIFY(e->hasFocus());
        // Selecting and deleting clears the old value, and Home puts the cursor at the first
        // position of the input mask. Without it the digits could start in the middle of the mask.
        // With an empty texto the field is simply left erased.
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClick(e, Qt::Key_Home);
        QTest::keyClicks(e, texto);
    }
    // Leaves the field by Tab, which is what triggers the document check. digita alone does not
    // leave the field; there the check comes when the focus next moves.
    void sai(QWidget *e)
    {
        QTest::keyClick(e, Qt::Key_Tab);
        QCoreApplication::processEvents();   // a refused document takes the focus back
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The fresh schema must already hold company 1, named EMPRESA, since the tests open it
        // without inserting it. Company 2 is added so that opening by login has two rows to choose
        // between.
        TestDb::createFresh(kSchema);
        Db::exec(QStringLiteral("insert into cadempresa (codempresa, razaosocial, cnpj) "
                                "values (2, 'FILIAL', '11.444.777/0001-61')"));
    }

    void init()
    {
        // Starts with an empty list, so the tests can compare shown.size() with exact counts.
        dialogs = std::make_unique<RecordingDialogs>();
        Session::CodEmpresa = QStringLiteral("1");
    }

    void cleanup()
    {
        // Closes the form while the recorder still exists. Qt Test also runs cleanup after a
        // failed check, so the next test does not inherit a half-edited form.
        frm.reset();
        dialogs.reset();
    }

    void abreNaEmpresaDoLogin_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("razao");
        QTest::newRow("filial") << "2" << 2 << "FILIAL";
        QTest::newRow("matriz") << "1" << 1 << "EMPRESA";
        QTest::newRow("sem login: a primeira") << "" << 1 << "EMPRESA";
    }

    void abreNaEmpresaDoLogin()
    {
        QFETCH(QString, login);
        QFETCH(int, empresa);
        QFETCH(QString, razao);
        // Replaces the "1" set by init, and must come before abre. An empty login has to land on
        // company 1.
        Session::CodEmpresa = login;
        abre();
        QCOMPARE(frm->windowTitle(), QStringLiteral("Cadastro da Empresa"));
        QCOMPARE(frm->currentKey().toInt(), empresa);
        QCOMPARE(edt(QStringLiteral("edtRazaoSocial"))->text(), razao);
        // The form opens in browse state on the first tab: fields locked, Alterar and Sair
        // available, Salvar and Cancelar not.
        QCOMPARE(frm->pgcEmpresa->currentWidget(), frm->tsEmpresa);
        QVERIFY(!edt(QStringLiteral("edtRazaoSocial"))->isEnabled());
        QVERIFY(!edt(QStringLiteral("edtCnpj"))->isEnabled());
        QVERIFY(frm->btnAlterar->isEnabled());
        QVERIFY(!frm->btnSalvar->isEnabled());
        QVERIFY(!frm->btnCancelar->isEnabled());
        QVERIFY(frm->btnSair->isEnabled());
        // Companies are neither added nor deleted here.
        QVERIFY(frm->btnNovo->isHidden());
        QVERIFY(frm->btnExcluir->isHidden());
    }

    // Leaving a document field checks its digits; a refusal only warns and
    // takes the focus back, the text stays.
    void documentoAoSairDoCampo_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        // The text of a masked QLineEdit drops the blanks but keeps the separators: 11222 reads
        // back as 11.222./- and an empty CNPJ as ../- instead of an empty string.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        // The check digits come from weighted sums modulo 11. For 112223330001 the first sum is
        // 102, remainder 3, digit 11 - 3 = 8; with the 8 included the second is 120, remainder 10,
        // digit 1. The right ending is therefore 81.
        QTest::newRow("cnpj certo") << "edtCnpj" << "11222333000181" << "11.222.333/0001-81" << "";
        QTest::newRow("cnpj errado") << "edtCnpj" << "11222333000180" << "11.222.333/0001-80" << kErroCnpj;
        // Here the 8 of the right ending 81 is changed, while the row above changes the 1, so both
        // positions are covered.
        QTest::newRow("cnpj segundo digito errado") << "edtCnpj" << "11222333000191" << "11.222.333/0001-91" << kErroCnpj;
        QTest::newRow("cnpj vazio") << "edtCnpj" << "" << "../-" << "";
        // Letters count as their ASCII code minus 48, so A is 17. The sums are 459 (remainder 8,
        // digit 3) and 424 (remainder 6, digit 5), which gives 35. Lower case letters are raised
        // by the field.
        QTest::newRow("cnpj alfanumerico certo") << "edtCnpj" << "12abc34501de35" << "12.ABC.345/01DE-35" << "";
        QTest::newRow("cnpj alfanumerico errado") << "edtCnpj" << "12ABC34501DE53" << "12.ABC.345/01DE-53" << kErroCnpj;
        QTest::newRow("cnpj pela metade") << "edtCnpj" << "11222" << "11.222./-" << kCnpjIncompleto;
        QTest::newRow("cpf do socio certo") << "edtCpfSocio1" << "11144477735" << "111.444.777-35" << "";
        // For 100000001 the first sum is 10 + 2 = 12, remainder 1. A remainder of 0 or 1 gives
        // digit 0, not 11 or 10. The second sum is 11 + 3 = 14, remainder 3, digit 8.
        QTest::newRow("cpf de resto 0 ou 1") << "edtCpfSocio2" << "10000000108" << "100.000.001-08" << "";
        QTest::newRow("cpf do socio errado") << "edtCpfSocio1" << "11144477734" << "111.444.777-34" << kErroCpf;
        QTest::newRow("cpf do contador errado") << "edtCpfCont" << "11144477753" << "111.444.777-53" << kErroCpf;
        QTest::newRow("cpf vazio") << "edtCpfCont" << "" << "..-" << "";
        QTest::newRow("cpf pela metade") << "edtCpfSocio2" << "123" << "123..-" << kCpfIncompleto;
        // The same number is refused in edtCnpj, so the check is tied to the field and not to its
        // mask.
        QTest::newRow("cnpj do contador nao e testado") << "edtCnpjCont" << "11222333000180" << "11.222.333/0001-80"
                                                        << "";
    }

    void documentoAoSairDoCampo()
    {
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        abre();
        QTest::mouseClick(frm->btnAlterar, Qt::LeftButton);
        QLineEdit *e = edt(campo);
        digita(e, digitado);
        sai(e);
        QCOMPARE(e->text(), texto);
        if (mensagem.isEmpty()) {
            QCOMPARE(dialogs->shown.size(), 0);
            // An accepted document lets the Tab through; this tells it apart from a refusal that
            // merely showed no message.
            QVERIFY(!e->hasFocus());
        } else {
            QCOMPARE(dialogs->shown.size(), 1);
            QCOMPARE(dialogs->shown[0].kind, Dialogs::Kind::Warning);
            QCOMPARE(dialogs->shown[0].text, mensagem);
            // The focus may return only after more events have run, so this polls instead of
            // checking once.
            QTRY_VERIFY(e->hasFocus());
        }
    }

    // A wrong check digit only warns: the value is saved as typed, with its mask.
    void documentoErradoPodeSerGravado()
    {
        abre();
        QTest::mouseClick(frm->btnAlterar, Qt::LeftButton);
        digita(edt(QStringLiteral("edtCnpj")), QStringLiteral("11222333000180"));
        sai(edt(QStringLiteral("edtCnpj")));
        digita(edt(QStringLiteral("edtCpfSocio1")), QStringLiteral("11144477734"));
        sai(edt(QStringLiteral("edtCpfSocio1")));
        // One warning for each of the two documents. The save that follows must succeed in spite
        // of both.
        QCOMPARE(dialogs->shown.size(), 2);
        QTest::mouseClick(frm->btnSalvar, Qt::LeftButton);
        QCOMPARE(frm->state(), RegisterForm::State::Browse);
        const QSqlRecord r = lidoDeFora(1);
        QCOMPARE(r.value("cnpj").toString(), QStringLiteral("11.222.333/0001-80"));
        QCOMPARE(r.value("cpfsocio1").toString(), QStringLiteral("111.444.777-34"));
    }

    // Empty documents are "not informed": no conversion error, no message,
    // stored empty rather than as bare punctuation.
    void documentosVaziosNaoDaoErro()
    {
        abre();
        QTest::mouseClick(frm->btnAlterar, Qt::LeftButton);
        // edtCnpjCont has no digit check but does have a mask, so it is included to show that
        // leaving it blank is quiet too.
        for (const char *n : {"edtCnpj", "edtCpfSocio1", "edtCpfSocio2", "edtCpfCont", "edtCnpjCont"}) {
            digita(edt(QLatin1String(n)), QString());
            sai(edt(QLatin1String(n)));
        }
        QCOMPARE(dialogs->shown.size(), 0);
        QTest::mouseClick(frm->btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 0);
        QCOMPARE(frm->state(), RegisterForm::State::Browse);
        const QSqlRecord r = lidoDeFora(1);
        QCOMPARE(r.value("cnpj").toString(), QString());
        QCOMPARE(r.value("cpfsocio1").toString(), QString());
        QCOMPARE(r.value("cpfcont").toString(), QString());
    }

    // A half-typed masked field is not stored: the save says which field
    // and shows its tab.
    void campoPelaMetadeNaoEGravado()
    {
        // Known values are written first, because the test before this one saved the accountant's
        // CPF empty. The later checks compare against them.
        Db::exec(QStringLiteral("update cadempresa set cep = '60.115-170', cpfcont = '111.444.777-35' "
                                "where codempresa = 1"));
        abre();
        QTest::mouseClick(frm->btnAlterar, Qt::LeftButton);
        digita(edt(QStringLiteral("edtCep")), QStringLiteral("601"));
        // Moves away from the tab of the bad field, so that finding tsEmpresa in front afterwards
        // proves the refused save switched to it.
        frm->pgcEmpresa->setCurrentWidget(frm->tsSocios);
        QTest::mouseClick(frm->btnSalvar, Qt::LeftButton);
        QCOMPARE(frm->state(), RegisterForm::State::Edit);
        // The single message is the one from the save: leaving a half-typed CEP gives no warning,
        // unlike a half-typed CPF.
        QCOMPARE(dialogs->shown.size(), 1);
        QVERIFY(dialogs->last().startsWith(QStringLiteral("O campo CEP")));
        QCOMPARE(frm->pgcEmpresa->currentWidget(), frm->tsEmpresa);
        QCOMPARE(lidoDeFora(1).value("cep").toString(), QStringLiteral("60.115-170"));

        // A half CPF: warned when left, refused by the save.
        digita(edt(QStringLiteral("edtCep")), QStringLiteral("60115171"));
        digita(edt(QStringLiteral("edtCpfCont")), QStringLiteral("1114"));
        sai(edt(QStringLiteral("edtCpfCont")));
        QCOMPARE(dialogs->last(), kCpfIncompleto);
        QTest::mouseClick(frm->btnSalvar, Qt::LeftButton);
        QCOMPARE(frm->state(), RegisterForm::State::Edit);
        QVERIFY(dialogs->last().startsWith(QStringLiteral("O campo CPF")));
        QCOMPARE(frm->pgcEmpresa->currentWidget(), frm->tsContador);
        QCOMPARE(lidoDeFora(1).value("cpfcont").toString(), QStringLiteral("111.444.777-35"));
        // The CEP typed the second time, 60115171, was complete, yet the old one ending in 170 is
        // still stored. One bad field holds back the whole row.
        QCOMPARE(lidoDeFora(1).value("cep").toString(), QStringLiteral("60.115-170"));
    }

    void idaEVoltaPorOutraConexao()
    {
        abre();
        QTest::mouseClick(frm->btnAlterar, Qt::LeftButton);
        QCOMPARE(frm->state(), RegisterForm::State::Edit);
        // There is no sai between the fields: each digita moves the focus, which leaves the
        // previous field and checks it. The documents here are valid, so the dialog count must
        // still be 0 after the save.
        digita(edt(QStringLiteral("edtCnpj")), QStringLiteral("11222333000181"));
        digita(edt(QStringLiteral("edtRazaoSocial")), QStringLiteral("joias brilho ltda"));
        digita(edt(QStringLiteral("edtFantasia")), QStringLiteral("brilho"));
        digita(edt(QStringLiteral("edtCep")), QStringLiteral("60115170"));
        digita(edt(QStringLiteral("edtTelefone")), QStringLiteral("8532221111"));
        digita(edt(QStringLiteral("edtEmail")), QStringLiteral("Contato@Brilho.com.br"));
        digita(edt(QStringLiteral("edtUf")), QStringLiteral("ce"));
        digita(edt(QStringLiteral("edtSocio1")), QStringLiteral("maria souza"));
        digita(edt(QStringLiteral("edtCpfSocio1")), QStringLiteral("11144477735"));
        digita(edt(QStringLiteral("edtCelSocio2")), QStringLiteral("8599998888"));
        digita(edt(QStringLiteral("edtContador")), QStringLiteral("jose lima"));
        digita(edt(QStringLiteral("edtCpfCont")), QStringLiteral("10000000108"));
        digita(edt(QStringLiteral("edtNumeroCont")), QStringLiteral("123"));
        digita(edt(QStringLiteral("edtCepCont")), QStringLiteral("60000000"));
        QTest::mouseClick(frm->btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 0);
        QCOMPARE(frm->state(), RegisterForm::State::Browse);
        // Typing moved the form to other tabs; a successful save brings it back to the first.
        QCOMPARE(frm->pgcEmpresa->currentWidget(), frm->tsEmpresa);

        const QSqlRecord r = lidoDeFora(1);
        QCOMPARE(r.value("cnpj").toString(), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(r.value("razaosocial").toString(), QStringLiteral("JOIAS BRILHO LTDA"));
        QCOMPARE(r.value("fantasia").toString(), QStringLiteral("BRILHO"));
        QCOMPARE(r.value("cep").toString(), QStringLiteral("60.115-170"));
        QCOMPARE(r.value("telefone").toString(), QStringLiteral("(85)3222-1111"));
        QCOMPARE(r.value("email").toString(), QStringLiteral("contato@brilho.com.br"));
        QCOMPARE(r.value("uf").toString(), QStringLiteral("CE"));
        QCOMPARE(r.value("socio1").toString(), QStringLiteral("MARIA SOUZA"));
        QCOMPARE(r.value("cpfsocio1").toString(), QStringLiteral("111.444.777-35"));
        QCOMPARE(r.value("celsocio2").toString(), QStringLiteral("(85)9999-8888"));
        QCOMPARE(r.value("contador").toString(), QStringLiteral("JOSE LIMA"));
        QCOMPARE(r.value("cpfcont").toString(), QStringLiteral("100.000.001-08"));
        QCOMPARE(r.value("numerocont").toInt(), 123);
        QCOMPARE(r.value("cepcont").toString(), QStringLiteral("60.000-000"));
        // Columns this screen does not show keep their values.
        QCOMPARE(r.value("codpais").toInt(), 1058);
        QCOMPARE(r.value("CRT").toInt(), 1);

        // Reopened, the screen shows what was stored.
        frm.reset();
        // The old form is destroyed before this call, so the texts below must have been loaded
        // from the database.
        abre();
        QCOMPARE(edt(QStringLiteral("edtCnpj"))->text(), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(edt(QStringLiteral("edtCpfCont"))->text(), QStringLiteral("100.000.001-08"));
        QCOMPARE(edt(QStringLiteral("edtTelefone"))->text(), QStringLiteral("(85)3222-1111"));
    }

    void cancelarDescarta()
    {
        abre();
        // Taken from the form instead of written as a literal, because an earlier test may have
        // renamed company 1.
        const QString antes = edt(QStringLiteral("edtRazaoSocial"))->text();
        QTest::mouseClick(frm->btnAlterar, Qt::LeftButton);
        digita(edt(QStringLiteral("edtRazaoSocial")), QStringLiteral("outra"));
        frm->pgcEmpresa->setCurrentWidget(frm->tsSocios);
        QTest::mouseClick(frm->btnCancelar, Qt::LeftButton);
        QCOMPARE(frm->state(), RegisterForm::State::Browse);
        QCOMPARE(edt(QStringLiteral("edtRazaoSocial"))->text(), antes);
        QCOMPARE(frm->pgcEmpresa->currentWidget(), frm->tsEmpresa);
        QCOMPARE(lidoDeFora(1).value("razaosocial").toString(), antes);
    }

    // With no company yet, "Alterar" starts it and "Salvar" creates it; the
    // database gives its code. Runs last: it empties the table.
    void tabelaVaziaCriaAEmpresa()
    {
        Db::exec(QStringLiteral("delete from cadempresa"));
        abre();
        // The session still names company 1, whose row is gone: the form must open without a
        // current row and still offer Alterar.
        QVERIFY(!frm->hasCurrentRow());
        QVERIFY(frm->btnAlterar->isEnabled());
        QTest::mouseClick(frm->btnAlterar, Qt::LeftButton);
        // The same button that gives Edit when a row exists gives New here.
        QCOMPARE(frm->state(), RegisterForm::State::New);
        QVERIFY(edt(QStringLiteral("edtCnpj"))->isEnabled());
        digita(edt(QStringLiteral("edtCnpj")), QStringLiteral("11222333000181"));
        sai(edt(QStringLiteral("edtCnpj")));
        digita(edt(QStringLiteral("edtRazaoSocial")), QStringLiteral("nova empresa"));
        QTest::mouseClick(frm->btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 0);
        QCOMPARE(frm->state(), RegisterForm::State::Browse);
        // After the insert the form must hold the generated code, as this key is what finds the
        // row from outside.
        const QVariant cod = frm->currentKey();
        QVERIFY(cod.toInt() > 0);
        const QSqlRecord r = lidoDeFora(cod);
        QCOMPARE(r.value("cnpj").toString(), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(r.value("razaosocial").toString(), QStringLiteral("NOVA EMPRESA"));
        QCOMPARE(Db::scalar(QStringLiteral("select count(*) from cadempresa")).toInt(), 1);
    }
};

// QTEST_MAIN creates the QApplication that widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstEmpresa)
#include "tst_empresa.moc"
