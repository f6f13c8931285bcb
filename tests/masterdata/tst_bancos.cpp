/*
 * Drives the bank-account and payment-kind registers the way a person does, with clicks and
 * keystrokes from Qt Test, and checks both what the forms show and what reached the database.
 * initTestCase builds a fresh schema and seeds one account and two suppliers; the slots share
 * those rows and leave their own behind, so expected counts rest on that state. The forms save
 * over the default connection, while stored values are read mainly over a second one, `other`,
 * which sees committed data. Dialogs are recorded and answered from a list, and picker steps are
 * queued before the focus change that opens the picker.
 */
#include "masterdata/pickers_banco_moeda.h"
#include "masterdata/telasbancos.h"
#include "masterdata/tfrmcadastrobanco.h"
#include "masterdata/tfrmcadastromoeda.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "shell/screenregistry.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QTest>
#include <memory>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "tests/common/uitest.h"

namespace {

using UiTest::child;
using UiTest::show;
using UiTest::type;

// Handed both to createFresh and to openExtra, so the forms and the checking connection work on
// the same schema.
const QString kSchema = QStringLiteral("tst_bancos");

// Searches the list and double-clicks the first row found.
void locate(RegisterForm &f, const QString &text, const QString &column, const QString &expected)
{
    // The bank register opens on the details page, so the list page is brought forward before its
    // search box and grid receive input.
    f.PageControl1->setCurrentWidget(f.tabListagem);
    f.edtPesquisa->clear();
    QTest::keyClicks(f.edtPesquisa, text);
    // An empty result stops here, before row 0 is read and clicked. A failed check returns from
    // this helper alone: the calling test is marked failed but runs on with its next line.
    QVERIFY(f.list()->rowCount() >= 1);
    QCOMPARE(f.list()->valueAt(0, column).toString(), expected);
    // visualRect answers in viewport coordinates, which is why the clicks go to viewport() and not
    // to the table itself. The double click must end on the details page, the sign that the row
    // was opened.
    const QRect r = f.DBGrid1->visualRect(f.DBGrid1->model()->index(0, 1));
    QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(f.PageControl1->currentWidget(), f.tabDetalhes);
}

// Chooses a row of the picker that is open now by typing and Enter.
template<typename Picker>
void pickLater(QObject *ctx, QPointer<Picker> &picker, const QString &text, bool *ran)
{
    QTimer::singleShot(0, ctx, [&picker, text, ran] {
        Picker *p = picker;
        QVERIFY(p);
        QVERIFY(p->isVisible());
        *ran = true;
        QTest::keyClicks(p->edtPesquisa, text);
        QTest::keyClick(p->edtPesquisa, Qt::Key_Return);   // to the grid
        QTest::keyClick(p->DBGrid1, Qt::Key_Return);       // chooses
    });
}

} // namespace

// Qt Test runs the slots in the order they are declared, against one database built once. Rows
// saved by one slot are still there for the next: the account stored by bankRoundTrip is in the
// list that emptyAccountOpensPicker searches later.
class TstBancos : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    // Second connection to the schema. Reading a saved row through it proves that the save was
    // committed, not merely visible to the session that wrote it.
    QSqlDatabase other;
    // Key of the supplier with the trade name REDECARD, typed into forms and compared with the
    // stored codfornec.
    qlonglong fornec = 0;

private Q_SLOTS:
    void initTestCase()
    {
        // Amounts are typed and shown with a decimal comma: "2,5" must be stored as 2.5 and come
        // back as "2,50".
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        other = TestDb::openExtra(QStringLiteral("other"), kSchema);
        // The key is fixed at 7 so that tests can type it, expect it as "007" in the picker, and
        // tell a newly created account by its higher key.
        Db::exec(QStringLiteral("INSERT INTO cadbanco (codbanco, banco, caixa) VALUES (7, 'BRADESCO', 'N')"));
        Db::exec(QStringLiteral("INSERT INTO cadfornec (fornecedor, fantasia, cgc) "
                                "VALUES ('REDE CARTOES LTDA', 'REDECARD', '01.425.787/0001-04')"));
        // LAST_INSERT_ID() belongs to the connection and changes with the next generated key, so
        // it is read before the second supplier goes in. Read after it, `fornec` would point at
        // ZETA COMERCIO.
        fornec = Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
        // Gives the supplier picker a row to filter out: two rows at first, one after typing
        // "rede".
        Db::exec(QStringLiteral("INSERT INTO cadfornec (fornecedor, fantasia) VALUES ('ZETA COMERCIO', 'ZETA')"));
    }

    // A new recorder for each test and each data row, so checks such as "no dialog shown" count
    // from zero and no answer is left over from an earlier test.
    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    void cleanup() { dialogs.reset(); }

    void registration()
    {
        RegistraTelasBancos();
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmCadastroBanco")));
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmCadastroMoeda")));
    }

    // A bank account: new, save, search, edit, each read back elsewhere.
    void bankRoundTrip()
    {
        TfrmCadastroBanco f;
        show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Cadastro de Banco"));
        QCOMPARE(f.PageControl1->currentWidget(), f.tabDetalhes);
        // With no record loaded there is nothing to edit or delete, so of these three buttons New
        // alone is enabled.
        QVERIFY(f.btnNovo->isEnabled() && !f.btnAlterar->isEnabled() && !f.btnExcluir->isEnabled());

        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        QVERIFY(!f.btnExcluir->isEnabled());
        // Typed in small letters on purpose: the stored name is compared below with its capital
        // form.
        type(child<QLineEdit>(&f, "edtBanco"), QStringLiteral("banco do brasil"));
        type(child<QLineEdit>(&f, "edtAgencia"), QStringLiteral("1234-5"));
        type(child<QLineEdit>(&f, "edtContaCorrente"), QStringLiteral("98765-0"));
        type(child<QLineEdit>(&f, "edtNumBanco"), QStringLiteral("001"));
        auto *tipo = child<QComboBox>(&f, "rgCaixa");
        QCOMPARE(tipo->itemText(0), QStringLiteral("Caixa"));
        // The entry is chosen by caption, so the test does not depend on its position. Column
        // `caixa` stores the choice as a letter: "Banco" gives N here, and "Caixa" gives S after
        // the edit below.
        tipo->setCurrentIndex(tipo->findText(QStringLiteral("Banco")));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 0);
        const qlonglong cod = f.currentKey().toLongLong();
        // The seeded account has key 7, so a higher key shows that the save made a new row instead
        // of writing over that one.
        QVERIFY(cod > 7);
        auto row = Db::first(QStringLiteral("SELECT * FROM cadbanco WHERE codbanco = ?"), {cod}, other);
        QVERIFY(row);
        QCOMPARE(row->value("banco").toString(), QStringLiteral("BANCO DO BRASIL"));
        QCOMPARE(row->value("agencia").toString(), QStringLiteral("1234-5"));
        QCOMPARE(row->value("contacorrente").toString(), QStringLiteral("98765-0"));
        QCOMPARE(row->value("numbanco").toString(), QStringLiteral("001"));
        QCOMPARE(row->value("caixa").toString(), QStringLiteral("N"));

        // The search text is in small letters while the stored name is in capitals, so this also
        // checks that the search ignores case.
        locate(f, QStringLiteral("banco d"), QStringLiteral("banco"), QStringLiteral("BANCO DO BRASIL"));
        QCOMPARE(f.currentKey().toLongLong(), cod);
        QVERIFY(f.btnAlterar->isEnabled());
        QVERIFY(!f.btnExcluir->isEnabled());   // accounts are never deleted here
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        type(child<QLineEdit>(&f, "edtAgencia"), QStringLiteral("4321"));
        tipo->setCurrentIndex(tipo->findText(QStringLiteral("Caixa")));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        row = Db::first(QStringLiteral("SELECT * FROM cadbanco WHERE codbanco = ?"), {cod}, other);
        QCOMPARE(row->value("agencia").toString(), QStringLiteral("4321"));
        QCOMPARE(row->value("caixa").toString(), QStringLiteral("S"));
        // Exactly one row of that name after the edit: the second save updated the account and did
        // not insert a copy.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadbanco WHERE banco = 'BANCO DO BRASIL'"), {}, other)
                     .toInt(),
                 1);
    }

    // The register offers the first eight kind codes, in the register's order.
    void kindCodesOffered()
    {
        TfrmCadastroMoeda f;
        show(&f);
        QCOMPARE(f.PageControl1->currentWidget(), f.tabListagem);   // list first
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        QCOMPARE(f.PageControl1->currentWidget(), f.tabDetalhes);
        auto *tipo = child<QComboBox>(&f, "cbxTipo");
        QStringList codes, captions;
        // Codes and captions are collected by the same index, so equal positions in the two
        // expected lists describe one entry, for example "D" with "Dinheiro". The order follows
        // the captions, which is why DB comes before D.
        for (int i = 0; i < tipo->count(); ++i) {
            codes << tipo->itemData(i).toString();
            captions << tipo->itemText(i);
        }
        QCOMPARE(codes, (QStringList{"BD", "CC", "CH", "CP", "DB", "D", "DS", "PR"}));
        QCOMPARE(captions, (QStringList{"Borderô", "Cartão de Crédito", "Cheque", "Cheque Próprio",
                                        "Depósito Bancário", "Dinheiro", "Duplicata Simples", "Promissória"}));
        // The full table has eleven kinds and the box offers eight, so three are held back.
        // kindNotOfferedKeepsCode covers a record that carries a code outside the eight.
        QCOMPARE(TiposMoeda().size(), 11);
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
    }

    // A card kind: typed, saved, found and read back; the settling account
    // and the paying supplier show their names.
    void paymentKindRoundTrip()
    {
        TfrmCadastroMoeda f;
        show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Cadastro de Moedas"));
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        QVERIFY(!f.btnSair->isEnabled() && !f.btnExcluir->isEnabled());
        type(child<QLineEdit>(&f, "edtMoeda"), QStringLiteral("visa credito"));
        auto *tipo = child<QComboBox>(&f, "cbxTipo");
        tipo->setCurrentIndex(tipo->findText(QStringLiteral("Cartão de Crédito")));
        type(child<QLineEdit>(&f, "edtTxAdministrativa"), QStringLiteral("2,5"));
        type(child<QLineEdit>(&f, "edtTxFixa"), QStringLiteral("0,35"));
        type(child<QLineEdit>(&f, "edtPrazo"), QStringLiteral("30"));
        // The box starts unticked, so one click ticks it and `parcela` must be stored as S. The
        // debit card column gets no input and must be stored as N.
        child<QCheckBox>(&f, "chkParcela")->click();
        type(f.edtCodFornec, QString::number(fornec));
        type(f.edtCodBanco, QStringLiteral("7"));   // leaves the supplier: names shown
        QCOMPARE(f.lblFantasia->text(), QStringLiteral("REDECARD"));
        QCOMPARE(f.lblRazaoSocial->text(), QStringLiteral("REDE CARTOES LTDA"));
        // The account name is filled in when the focus leaves the code, so the focus is moved away
        // before the label is read.
        UiTest::foca(child<QLineEdit>(&f, "edtMoeda"));
        QCOMPARE(f.lblBanco->text(), QStringLiteral("BRADESCO"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 0);
        const qlonglong cod = f.currentKey().toLongLong();

        const auto row = Db::first(QStringLiteral("SELECT * FROM cadmoeda WHERE codmoeda = ?"), {cod}, other);
        QVERIFY(row);
        QCOMPARE(row->value("moeda").toString(), QStringLiteral("VISA CREDITO"));
        QCOMPARE(row->value("tipo").toString(), QStringLiteral("CC"));
        QCOMPARE(row->value("txadministrativa").toDouble(), 2.5);
        // QCOMPARE compares doubles with a small relative tolerance, so 0.35, which has no exact
        // binary form, still matches.
        QCOMPARE(row->value("txfixa").toDouble(), 0.35);
        QCOMPARE(row->value("prazo").toInt(), 30);
        QCOMPARE(row->value("parcela").toString(), QStringLiteral("S"));
        QCOMPARE(row->value("CartDebito").toString(), QStringLiteral("N"));
        QCOMPARE(row->value("codfornec").toLongLong(), fornec);
        QCOMPARE(row->value("codbanco").toInt(), 7);

        // Found again from the list, with the names shown.
        TfrmCadastroMoeda g;
        show(&g);
        locate(g, QStringLiteral("vis"), QStringLiteral("moeda"), QStringLiteral("VISA CREDITO"));
        QCOMPARE(g.currentKey().toLongLong(), cod);
        QCOMPARE(tipo->count(), 8);
        // currentData holds the stored code, while the visible text is the caption; the code is
        // what must survive a save and reload.
        QCOMPARE(child<QComboBox>(&g, "cbxTipo")->currentData().toString(), QStringLiteral("CC"));
        QCOMPARE(child<QLineEdit>(&g, "edtTxAdministrativa")->text(), QStringLiteral("2,50"));
        QCOMPARE(g.lblFantasia->text(), QStringLiteral("REDECARD"));
        QCOMPARE(g.lblBanco->text(), QStringLiteral("BRADESCO"));
        QVERIFY(g.btnAlterar->isEnabled());
    }

    // Leaving the account code empty makes it 0 and opens the account
    // picker, which hands the chosen code back and runs the exit again.
    void emptyAccountOpensPicker()
    {
        TfrmCadastroMoeda f;
        show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        type(child<QLineEdit>(&f, "edtMoeda"), QStringLiteral("deposito"));
        UiTest::foca(f.edtCodBanco);
        bool ran = false;
        // Queued before the focus change below, because that call does not return until the picker
        // has closed; the zero timer fires in the picker's own event loop. `ran` shows afterwards
        // that these steps took place, since otherwise a picker that stayed closed would go
        // unnoticed.
        QTimer::singleShot(0, this, [&] {
            TfrmProcBanco4 *p = f.frmProcBanco4;
            QVERIFY(p);
            ran = true;
            QCOMPARE(p->windowTitle(), QStringLiteral("Procura Banco/Caixa"));
            QCOMPARE(p->lblPesquisa->text(), QStringLiteral("Digite o nome do banco desejado:"));
            QCOMPARE(f.edtCodBanco->text(), QStringLiteral("0"));   // the exit made it 0 first
            QCOMPARE(p->list()->rowCount(), Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadbanco")).toInt());
            QTest::keyClicks(p->edtPesquisa, QStringLiteral("bra"));
            // "bra" leaves just BRADESCO although BANCO DO BRASIL was saved earlier, so the search
            // matches the beginning of the name and not any part of it.
            QCOMPARE(p->list()->rowCount(), 1);
            // The grid pads the key to three digits, 7 to "007", but the form receives the plain
            // "7", as checked after the picker closes.
            QCOMPARE(p->DBGrid1->model()->index(0, 0).data().toString(), QStringLiteral("007"));
            QTest::keyClick(p->edtPesquisa, Qt::Key_Return);
            QTest::keyClick(p->DBGrid1, Qt::Key_Return);
        });
        UiTest::foca(child<QLineEdit>(&f, "edtPrazo"));   // leaves the account code empty
        QVERIFY(ran);
        // The form's picker pointer is set while the picker is open and must be null again once it
        // has closed.
        QVERIFY(!f.frmProcBanco4);
        QCOMPARE(f.edtCodBanco->text(), QStringLiteral("7"));
        QCOMPARE(f.lblBanco->text(), QStringLiteral("BRADESCO"));

        // Closed with Sair, the 0 stays and is stored.
        QApplication::setActiveWindow(&f);
        // Exit handlers run on focus changes, and those reach the widgets of the active window.
        // After the picker has closed, the form is made active again before the field is left a
        // second time.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        UiTest::foca(f.edtCodBanco);
        f.edtCodBanco->clear();
        ran = false;
        QTimer::singleShot(0, this, [&] {
            ran = true;
            QVERIFY(f.frmProcBanco4);
            QTest::mouseClick(f.frmProcBanco4->btnSair, Qt::LeftButton);
        });
        UiTest::foca(child<QLineEdit>(&f, "edtPrazo"));
        QVERIFY(ran);
        QCOMPARE(f.edtCodBanco->text(), QStringLiteral("0"));
        QVERIFY(f.lblBanco->text().isEmpty());
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        // Code 0 means no account: the form shows no name for it, and the save accepts it.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT codbanco FROM cadmoeda WHERE codmoeda = ?"), {f.currentKey()}, other)
                     .toInt(),
                 0);
    }

    // An unknown supplier asks first; Yes opens the supplier picker, which
    // searches by the chosen column.
    void unknownSupplier_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void unknownSupplier()
    {
        QFETCH(bool, answer);
        TfrmCadastroMoeda f;
        show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        // Neither seeded supplier has code 999, so leaving the field finds nothing and brings the
        // question.
        type(f.edtCodFornec, QStringLiteral("999"));
        dialogs->answers = {answer};
        bool ran = false;
        // The picker steps are queued for "Yes" alone. For "No" `ran` stays false, which the
        // comparison with `answer` below uses as proof that no picker was driven.
        if (answer)
            QTimer::singleShot(0, this, [&] {
                TfrmProcFornecedor2 *p = f.frmProcFornecedor2;
                QVERIFY(p);
                ran = true;
                QCOMPARE(p->windowTitle(), QStringLiteral("Procura Fornecedor"));
                QCOMPARE(p->list()->rowCount(), 2);
                // The searched column is changed before typing, so "rede" is looked for in the
                // trade name, REDECARD, and no longer in the default column.
                p->list()->setSearchColumn(QStringLiteral("fantasia"));
                QTest::keyClicks(p->edtPesquisa, QStringLiteral("rede"));
                QCOMPARE(p->list()->rowCount(), 1);
                QTest::keyClick(p->edtPesquisa, Qt::Key_Return);
                QTest::keyClick(p->DBGrid1, Qt::Key_Return);
            });
        UiTest::foca(child<QLineEdit>(&f, "edtPrazo"));
        QCOMPARE(dialogs->count(Dialogs::Kind::Question), 1);
        QCOMPARE(dialogs->shown.first().text,
                 QStringLiteral("Não foi encontrado o fornecedor desejado. Deseja procurar em uma lista agora?"));
        QCOMPARE(dialogs->shown.first().caption, QStringLiteral("Atenção"));
        QCOMPARE(ran, answer);
        if (answer) {
            QCOMPARE(f.edtCodFornec->text(), QString::number(fornec));
            QCOMPARE(f.lblFantasia->text(), QStringLiteral("REDECARD"));
        } else {
            QCOMPARE(f.edtCodFornec->text(), QStringLiteral("999"));
            QVERIFY(f.lblFantasia->text().isEmpty());
        }
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
    }

    // A kind loaded with the data (not offered) keeps its code when edited,
    // and a supplier code 0 shows no supplier.
    void kindNotOfferedKeepsCode()
    {
        // VB is not among the eight offered codes, supplier 0 stands for none, and account 1 comes
        // with the fresh schema under the name CAIXA.
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (moeda, tipo, codfornec, codbanco) VALUES ('VERBA FORNECEDOR', 'VB', 0, 1)"));
        const QVariant cod = Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()"));
        TfrmCadastroMoeda f;
        show(&f);
        locate(f, QStringLiteral("verba"), QStringLiteral("moeda"), QStringLiteral("VERBA FORNECEDOR"));
        auto *tipo = child<QComboBox>(&f, "cbxTipo");
        // The stored code must become an entry of the box when the record loads; otherwise the
        // save below would have no VB to write back.
        QCOMPARE(tipo->currentData().toString(), QStringLiteral("VB"));
        QVERIFY(f.lblFantasia->text().isEmpty());
        QVERIFY(f.lblRazaoSocial->text().isEmpty());
        QCOMPARE(f.lblBanco->text(), QStringLiteral("CAIXA"));
        QTest::mouseClick(f.btnAlterar, Qt::LeftButton);
        type(child<QLineEdit>(&f, "edtPrazo"), QStringLiteral("5"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        const auto row = Db::first(QStringLiteral("SELECT tipo, prazo FROM cadmoeda WHERE codmoeda = ?"), {cod}, other);
        QCOMPARE(row->value("tipo").toString(), QStringLiteral("VB"));
        QCOMPARE(row->value("prazo").toInt(), 5);
        // A new kind is offered the eight codes again.
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        // The entry added for the loaded record must be gone: a new kind starts with eight
        // choices, not nine.
        QCOMPARE(tipo->count(), 8);
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
    }
};

// Supplies main() with a QApplication and runs the slots. The .moc include after it is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstBancos)
#include "tst_bancos.moc"
