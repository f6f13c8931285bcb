/*
 * Drives the supplier register as a user would, with clicks, typing and focus changes, and then
 * checks the stored row, the recorded dialogs and the state of the form. One schema is built
 * before the first test and kept to the end, so rows saved by one test are still there for the
 * next, while the form and the dialog recorder are new for each test. Stored values are read back
 * through a second connection to the same schema, apart from codes taken right after an insert.
 * The clock stands at 20/03/2026, and the days overdue are counted from it.
 */
#include "masterdata/telasfornecfunc.h"
#include "masterdata/tfrmcadastrofornecedores.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "shell/screenregistry.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QComboBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <memory>
#include <QPushButton>

#include "tests/common/uitest.h"

namespace {

using UiTest::child;
using UiTest::show;
using UiTest::type;

// createFresh and openExtra are both given this name, so the second connection looks at the schema
// that was just built.
const QString kSchema = QStringLiteral("tst_fornecedores");

// Searches the list and opens the first row found, which must be `expected`.
void locate(RegisterForm &f, const QString &text, const QString &expected)
{
    UiTest::locate(f, text);
    // The form must hold the right supplier, not just some row that matched. On a mismatch
    // QCOMPARE marks the test failed and returns from this helper only; the calling test goes on
    // with its next line.
    QCOMPARE(f.currentRecord().value(QStringLiteral("fornecedor")).toString(), expected);
}

} // namespace

// Qt Test runs the private slots in the order they are declared. init and cleanup run around each
// test, and around each row of a data-driven one; initTestCase runs once, before them.
class TstFornecedores : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    // Opened once in initTestCase and passed to Db as the last argument by the checks that read
    // back what a form has stored.
    QSqlDatabase other;

private Q_SLOTS:
    void initTestCase()
    {
        // The expected texts are Brazilian, such as "1.234,50" and "10/03/2026", so the default
        // locale is set here and not left to the machine.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // The order matters: the schema has to exist before the second connection can be opened on
        // it.
        TestDb::createFresh(kSchema);
        other = TestDb::openExtra(QStringLiteral("other"), kSchema);
        // The lateness of a title is today minus its due date, so a moving clock would change the
        // numbers expected in titlesAndDelete.
        Clock::setFixed(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    }

    // A new recorder starts with nothing shown, so the dialogs counted in a test are its own and
    // not left over from the one before.
    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    void cleanup() { dialogs.reset(); }

    void registration()
    {
        // The other tests build the form directly and do not need the registry. Here the names are
        // looked up as text, which the compiler cannot check against the class names.
        RegistraTelasFornecFunc();
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmCadastroFornecedores")));
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmCadastroDeFuncionarios")));
    }

    // A new company supplier: stored with its masks and the new-row defaults.
    void newSupplierWithCnpj()
    {
        TfrmCadastroFornecedores f;
        show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Cadastro de Fornecedores"));
        QVERIFY(f.btnNovo->isEnabled() && f.btnSair->isEnabled());
        // Nothing is located yet, so there is no row to change, save or delete, and the name
        // cannot be typed into.
        QVERIFY(!f.btnAlterar->isEnabled() && !f.btnSalvar->isEnabled() && !f.btnExcluir->isEnabled());
        QVERIFY(!f.edtNomeFornecedor->isEnabled());

        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        QVERIFY(f.btnSalvar->isEnabled() && f.btnCancelar->isEnabled());
        // A row under way has to be saved or cancelled first: neither a second new row nor leaving
        // is offered, and there is no stored row to delete yet.
        QVERIFY(!f.btnNovo->isEnabled() && !f.btnSair->isEnabled() && !f.btnExcluir->isEnabled());
        // Small letters and bare digits are typed on purpose. The stored row is expected in
        // capitals and with masks, 8532221100 becoming (85)3222-1100, so the conversion has to
        // come from the screen.
        type(f.edtNomeFornecedor, QStringLiteral("joias brilho ltda"));
        type(f.edtCnpj, QStringLiteral("11222333000181"));
        type(child<QLineEdit>(&f, "edtTel1"), QStringLiteral("8532221100"));
        QVERIFY(!f.edtCpf->isEnabled());   // a CNPJ was typed: no CPF
        f.cbxTipoBairro->setCurrentIndex(f.cbxTipoBairro->findText(QStringLiteral("JARDIM")));
        // A street type added while the screen is open is offered once the box is clicked.
        Db::exec(QStringLiteral("INSERT INTO tipologradouro (Logradouro) VALUES ('TRAVESSA ZZ')"));
        // LAST_INSERT_ID() belongs to the connection that made the insert, so it is asked without
        // `other`, and before the save below makes an insert of its own.
        const int rua = Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
        // The box still holds the types it read earlier. Without this check, finding the new one
        // later would not prove that the click read them again.
        QCOMPARE(f.cbxTipoLogradouro->findText(QStringLiteral("TRAVESSA ZZ")), -1);
        // The box can be clicked only while its page is showing.
        f.PageControl1->setCurrentWidget(f.tabExtras);
        QTest::mouseClick(f.cbxTipoLogradouro, Qt::LeftButton);
        // The click may have opened the drop-down list, which would take the next mouse click.
        // Escape closes it without choosing; if no popup is active, the key goes to the box
        // itself.
        QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : f.cbxTipoLogradouro,
                        Qt::Key_Escape);
        const int i = f.cbxTipoLogradouro->findText(QStringLiteral("TRAVESSA ZZ"));
        // findText gives -1 for a missing text. Index 0 is refused too, so the new type has to
        // stand after some other entry.
        QVERIFY(i > 0);
        f.cbxTipoLogradouro->setCurrentIndex(i);
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 0);

        const qlonglong cod = f.currentKey().toLongLong();
        QVERIFY(cod > 0);
        auto row = Db::first(QStringLiteral("SELECT * FROM cadfornec WHERE codfornec = ?"), {cod}, other);
        // The row is dereferenced from here on, so a missing one has to end the test now.
        QVERIFY(row);
        QCOMPARE(row->value("fornecedor").toString(), QStringLiteral("JOIAS BRILHO LTDA"));
        QCOMPARE(row->value("cgc").toString(), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(row->value("tel1").toString(), QStringLiteral("(85)3222-1100"));
        // This value, the country and the delivery term were never typed; they come from the
        // defaults of a new row.
        QCOMPARE(row->value("ativo").toString(), QStringLiteral("S"));
        QCOMPARE(row->value("codpais").toInt(), 1058);
        QCOMPARE(row->value("prazoentrega").toInt(), 0);
        // Asked before the value is compared, because toInt() gives 0 for a null as well and would
        // hide the difference.
        QVERIFY(!row->value("diasentregamercadoria").isNull());
        QCOMPARE(row->value("diasentregamercadoria").toInt(), 0);   // saved empty
        QCOMPARE(row->value("TipoBairro").toString(), QStringLiteral("JARDIM"));
        // The street type is stored as its code, written as text, while the district type above is
        // stored as the word itself.
        QCOMPARE(row->value("TipoLogradouro").toString(), QString::number(rua));

        // The list finds it by the start of the name, whatever the case typed.
        locate(f, QStringLiteral("joias b"), QStringLiteral("JOIAS BRILHO LTDA"));
        // The same key proves that the search opened the row saved above and not another supplier
        // with that name.
        QCOMPARE(f.currentKey().toLongLong(), cod);
        QVERIFY(f.btnAlterar->isEnabled());
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        QVERIFY(f.btnExcluir->isEnabled());   // deleting is offered while editing
        // Despite its name, this edit fills diasentregamercadoria and not the prazoentrega column;
        // the query below reads the former.
        type(f.edtPrazoEntrega, QStringLiteral("15"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT diasentregamercadoria FROM cadfornec WHERE codfornec = ?"), {cod},
                            other)
                     .toInt(),
                 15);
    }

    // The name pasted is stored as the box holds it, in whole characters: the
    // box takes the column's 90, an emoji one of them, and never leaves half
    // an emoji, stored as a "?" nobody typed.
    void nomeColado_data()
    {
        // The shared rows must supply the columns `colado` and `gravado`, which nomeColado
        // fetches. The 90 has to follow the width of the fornecedor column.
        UiTest::colagensNoLimite(90, QLatin1Char('J'));
    }
    void nomeColado()
    {
        QFETCH(QString, colado);
        QFETCH(QString, gravado);
        TfrmCadastroFornecedores f;
        show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        UiTest::cola(f.edtNomeFornecedor, colado);
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 0);
        const QVariant hex = Db::scalar(QStringLiteral("SELECT HEX(fornecedor) FROM cadfornec WHERE codfornec = ?"),
                                        {f.currentKey()}, other);
        // The bytes are compared, so a character replaced on the way cannot pass unseen: "J" is 4A
        // and a "?" would be 3F. toHex() writes small letters and HEX() capitals, hence toUpper().
        QCOMPARE(hex.toByteArray(), gravado.toUtf8().toHex().toUpper());
    }

    // Leaving a document field checks its digits; a wrong one is warned about
    // and the focus goes back to the field.
    void documents_data()
    {
        // `cnpj` picks the field to type into, and an empty `message` means that no dialog is
        // expected and the focus may move on.
        QTest::addColumn<bool>("cnpj");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("cnpj right") << true << "11222333000181" << "";
        QTest::newRow("cnpj last digit changed") << true << "11222333000182" << "Existe um erro do CNPJ informado";
        QTest::newRow("cnpj first check digit wrong") << true << "11222333000171" << "Existe um erro do CNPJ informado";
        // Small letters are accepted, as the screen works in capitals. The next row changes only
        // the C to a D, which no longer fits the final 35.
        QTest::newRow("cnpj alphanumeric right") << true << "12abc34501de35" << "";
        QTest::newRow("cnpj alphanumeric, a letter changed") << true << "12ABD34501DE35" << "Existe um erro do CNPJ informado";
        QTest::newRow("cnpj half typed") << true << "1122233" << "Existe um erro do CNPJ informado";
        // Empty is not the same as half typed: a field left blank is accepted, seven digits are
        // refused.
        QTest::newRow("cnpj left empty") << true << "" << "";
        QTest::newRow("cpf right") << false << "11144477735" << "";
        // The second check digit comes from the sum 1*11 + 2*3 + 8*2 = 33. Its remainder by 11 is
        // 0, and 11 - 0 is no single digit, so the digit is 0.
        QTest::newRow("cpf check digit 0") << false << "10000000280" << "";
        QTest::newRow("cpf last digit changed") << false << "11144477736" << "Existe um erro do CPF informado";
        QTest::newRow("cpf first check digit wrong") << false << "11144477725" << "Existe um erro do CPF informado";
    }
    void documents()
    {
        QFETCH(bool, cnpj);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TfrmCadastroFornecedores f;
        show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        type(f.edtNomeFornecedor, QStringLiteral("TESTE"));
        QLineEdit *doc = cnpj ? f.edtCnpj : f.edtCpf;
        QVERIFY(doc->isEnabled());
        type(doc, typed);
        auto *next = child<QLineEdit>(&f, "edtIe");
        // Leaving the field is what starts the check; typing alone does not. The next field is one
        // that stays enabled whichever document was typed.
        next->setFocus(Qt::TabFocusReason);
        if (message.isEmpty()) {
            QCOMPARE(dialogs->shown.size(), 0);
            // The focus is sent back through the event loop, after the dialog. The short wait
            // gives a wrong return time to happen, which an immediate look would miss.
            QTest::qWait(20);
            QCOMPARE(QApplication::focusWidget(), next);
        } else {
            QCOMPARE(dialogs->shown.size(), 1);
            QCOMPARE(dialogs->last(), message);
            QTRY_COMPARE(QApplication::focusWidget(), doc);
        }
        // Cancelling keeps the "TESTE" supplier out of the table, which the later tests share.
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
    }

    // A CNPJ of zeros leaves the CPF open: the supplier is a person.
    void zeroCnpjKeepsCpfOpen()
    {
        TfrmCadastroFornecedores f;
        show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        type(f.edtNomeFornecedor, QStringLiteral("PESSOA FISICA"));
        type(f.edtCnpj, QStringLiteral("00000000000000"));
        f.edtCpf->setFocus(Qt::TabFocusReason);
        QVERIFY(f.edtCpf->isEnabled());
        // The same form then gets a real number, so the CPF has to be closed again when the CNPJ
        // is left, not settled once by the first value.
        type(f.edtCnpj, QStringLiteral("11222333000181"));
        f.edtCpf->setFocus(Qt::TabFocusReason);
        QVERIFY(!f.edtCpf->isEnabled());
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 0);
    }

    // Enters the name and leaves it with nothing typed, then tries to save. Both paths must give
    // the same message, and neither may end the new row.
    void emptyNameOnExit()
    {
        TfrmCadastroFornecedores f;
        show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        f.edtNomeFornecedor->setFocus(Qt::TabFocusReason);
        child<QLineEdit>(&f, "edtFantasia")->setFocus(Qt::TabFocusReason);
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->shown.last().kind, Dialogs::Kind::Error);
        QCOMPARE(dialogs->shown.last().caption, QStringLiteral("Atenção"));
        QCOMPARE(dialogs->last(), QStringLiteral("Por favor, digite o nome do fornecedor."));
        QTRY_COMPARE(QApplication::focusWidget(), f.edtNomeFornecedor);
        // Nor can it be saved without a name.
        dialogs->clear();
        // The recorder was emptied just before, so the message found below can only come from this
        // click or the focus changes it causes.
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QVERIFY(dialogs->contains(QStringLiteral("Por favor, digite o nome do fornecedor.")));
        QCOMPARE(f.state(), RegisterForm::State::New);
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
    }

    // The payable titles of the located supplier, then its delete: "No"
    // keeps it, "Yes" removes it and its titles keep the old code.
    void titlesAndDelete()
    {
        Db::exec(QStringLiteral("INSERT INTO cadfornec (fornecedor) VALUES ('OURO FINO DISTRIBUIDORA')"));
        const qlonglong cod = Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao) VALUES (40, 'MERCADORIAS')"));
        // Four titles cover the cases: open and overdue, open and not yet due, paid, and one under
        // another supplier's code that must not be listed.
        const QString ins = QStringLiteral("INSERT INTO contaspagar (codfornec, codconta, dtlancamento, dtvencimento, "
                                           "dtpagamento, valor, historico) VALUES (?, ?, ?, ?, ?, ?, ?)");
        // A variant that has the date type but no value is bound as NULL, which makes this title
        // unpaid.
        Db::exec(ins, {cod, 40, QDate(2026, 3, 1), QDate(2026, 3, 10), QVariant(QMetaType(QMetaType::QDate)), 1234.5,
                       QStringLiteral("NF 100 1/2")});
        // The account is NULL here: a title without one must still appear in the open list.
        Db::exec(ins, {cod, QVariant(QMetaType(QMetaType::Int)), QDate(2026, 3, 1), QDate(2026, 4, 10),
                       QVariant(QMetaType(QMetaType::QDate)), 10.0, QStringLiteral("SEM CONTA")});
        Db::exec(ins, {cod, 40, QDate(2026, 2, 1), QDate(2026, 2, 10), QDate(2026, 2, 13), 99.9,
                       QStringLiteral("NF 90")});
        Db::exec(ins, {cod + 1000, 40, QDate(2026, 2, 1), QDate(2026, 2, 10), QVariant(QMetaType(QMetaType::QDate)),
                       5.0, QStringLiteral("OUTRO")});

        TfrmCadastroFornecedores f;
        show(&f);
        QCOMPARE(f.qryAberto->rowCount(), 0);
        locate(f, QStringLiteral("OURO"), QStringLiteral("OURO FINO DISTRIBUIDORA"));
        QCOMPARE(f.qryAberto->rowCount(), 2);
        QCOMPARE(f.qryAberto->item(0, 0)->text(), QStringLiteral("10/03/2026"));
        QCOMPARE(f.qryAberto->item(0, 1)->text(), QStringLiteral("01/03/2026"));
        QCOMPARE(f.qryAberto->item(0, 2)->text(), QStringLiteral("10"));   // due 10/03, today 20/03
        QCOMPARE(f.qryAberto->item(0, 3)->text(), QStringLiteral("1.234,50"));
        QCOMPARE(f.qryAberto->item(0, 4)->text(), QStringLiteral("MERCADORIAS"));
        QCOMPARE(f.qryAberto->item(0, 5)->text(), QStringLiteral("NF 100 1/2"));
        // Eleven days are left in March and ten more run in April, so 20/03 to 10/04 is 21 days,
        // negative while the title is not due.
        QCOMPARE(f.qryAberto->item(1, 2)->text(), QStringLiteral("-21"));   // not due yet
        QCOMPARE(f.qryAberto->item(1, 5)->text(), QStringLiteral("SEM CONTA"));
        QCOMPARE(f.qryQuitado->rowCount(), 1);
        QCOMPARE(f.qryQuitado->horizontalHeaderItem(1)->text(), QStringLiteral("Pagamento"));
        QCOMPARE(f.qryQuitado->item(0, 1)->text(), QStringLiteral("13/02/2026"));
        // For a paid title the days run from the due date to the payment, 10/02 to 13/02, and not
        // to today.
        QCOMPARE(f.qryQuitado->item(0, 2)->text(), QStringLiteral("3"));

        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        // The recorder answers the next question with "No". Two dialogs follow: the question and
        // the notice that nothing was done.
        dialogs->answers = {false};
        QTest::mouseClick(f.btnExcluir, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 2);
        QCOMPARE(dialogs->shown.at(0).text, QStringLiteral("Tem certeza de que quer excluir esse fornecedor?"));
        QCOMPARE(dialogs->last(), QStringLiteral("Operação abortada com sucesso!"));
        // Refusing also ends the editing, so btnAlterar has to be clicked again before the second
        // attempt.
        QCOMPARE(f.state(), RegisterForm::State::Browse);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadfornec WHERE codfornec = ?"), {cod}, other).toInt(),
                 1);

        dialogs->clear();
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        dialogs->answers = {true};
        QTest::mouseClick(f.btnExcluir, Qt::LeftButton);
        QCOMPARE(dialogs->last(), QStringLiteral("Fornecedor excluído com sucesso!"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadfornec WHERE codfornec = ?"), {cod}, other).toInt(),
                 0);
        // Two open titles and one paid; the fourth was stored under cod + 1000.
        QCOMPARE(
            Db::scalar(QStringLiteral("SELECT COUNT(*) FROM contaspagar WHERE codfornec = ?"), {cod}, other).toInt(), 3);
        QCOMPARE(f.qryAberto->rowCount(), 0);
    }

    // Typed text is a value of the search, never part of the statement.
    void searchWithQuote()
    {
        Db::exec(QStringLiteral("INSERT INTO cadfornec (fornecedor) VALUES ('D''AVILA JOIAS')"));
        TfrmCadastroFornecedores f;
        show(&f);
        // A quote pasted into the statement would end its text early and give an SQL error; bound
        // as a value, it is just a letter of the name.
        locate(f, QStringLiteral("D'AV"), QStringLiteral("D'AVILA JOIAS"));
        QCOMPARE(dialogs->count(Dialogs::Kind::Error), 0);
    }
};

// The class with Q_OBJECT lives in this .cpp, so the moc file has to be included after it.
QTEST_MAIN(TstFornecedores)
#include "tst_fornecedores.moc"
