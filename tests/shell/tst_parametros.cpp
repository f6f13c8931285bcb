/*
 * Drives the company parameters form as a person would, with keys and clicks, and checks what it
 * shows, what it says and what ends up in the database. One form edits two tables, cadparametos
 * and cadempresa, for the company named by Session::CodEmpresa, so many cases look at both rows
 * after a save. Test rows are seeded once and copied aside, and init() puts them back before each
 * case. A case prepares rows and session first, then opens the form with abre(), works it through
 * the typing and clicking helpers, and reads the result back through lidoDeFora() on a second
 * connection. Messages go to a RecordingDialogs object, whose list of shown dialogs the cases
 * compare.
 */
#include "platform/db.h"
#include "shell/screenregistry.h"
#include "shell/searchdialog.h"
#include "shell/session.h"
#include "shell/telasparametros.h"
#include "shell/tfrmparametros.h"
#include "tests/common/uitest.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QAbstractItemView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <memory>

namespace {

// Both the form's database and the extra connection in lidoDeFora() use this name; if they
// differed, the checks would read another schema than the one the form writes.
const QString kSchema = QStringLiteral("tst_parametros");
// The three messages are compared whole, so a change of wording in the form has to be made here
// too.
const QString kMsgConta = QStringLiteral(
    "Não foi encontrada a conta desejada, por favor, verifique se digitou o código correto e tente de novo.");
const QString kMsgBanco = QStringLiteral(
    "Não foi encontrado o banco desejado, por favor, verifique se digitou o código correto e tente de novo.");
const QString kMsgMoeda = QStringLiteral(
    "Não foi encontrada a moeda desejada, por favor, verifique se digitou o código correto e tente de novo.");

// The stored row as another workstation reads it.
QSqlRecord lidoDeFora(const QString &tabela, int codempresa)
{
    // A connection of its own, so a check does not rest on what the form's connection alone can
    // see, such as a save it has not committed.
    QSqlDatabase outra = TestDb::openExtra(QStringLiteral("outra"), kSchema);
    // The table name goes in as text because a placeholder can only stand for a value; the company
    // code is bound.
    const auto row = Db::first(QStringLiteral("select * from %1 where codempresa = ?").arg(tabela), {codempresa}, outra);
    // With no row the record is empty, and its values convert to 0 or an empty text. A check that
    // expects 0, empty or null would therefore also pass on a missing row.
    return row.value_or(QSqlRecord());
}

} // namespace

// Qt Test runs initTestCase() once, and init() and cleanup() around each case, or around each row
// when the case has a _data function. Cases share only the members below and the database, and
// both are renewed in init().
class TstParametros : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    // Declared after the recorder, so it is also destroyed before it, the same order cleanup()
    // follows.
    std::unique_ptr<TfrmParametros> frm;
    // Company 1's CNAE before any case changed it, kept to prove that a failed save left it alone.
    QString emp1Cnae;

    // Looks a widget up by object name inside the open form, so it can be used only after abre().
    template <class T>
    T *w(const QString &name)
    {
        return UiTest::child<T>(frm.get(), name);
    }
    QLineEdit *edt(const QString &name) { return w<QLineEdit>(name); }

    // Opens the form on the current rows and session. Whatever the form is to find at opening,
    // such as Session::CodEmpresa or an updated column, has to be set before this call.
    void abre()
    {
        frm = std::make_unique<TfrmParametros>();
        UiTest::show(frm.get());
    }

    // Types into a field as a person does: the field's tab shown, the old
    // text selected and erased, the new one typed.
    void digita(QLineEdit *e, const QString &texto)
    {
        // Only the current page of a tab widget is visible, and a hidden field cannot take the
        // focus, so the page that holds the field is brought up first.
        for (int i = 0; i < frm->PageControl1->count(); ++i)
            if (frm->PageControl1->widget(i)->isAncestorOf(e))
                frm->PageControl1->setCurrentIndex(i);
        UiTest::foca(e);
        // A failed check here leaves only this helper: the case is marked as failed, but the
        // caller carries on with its next line.
        QVERIFY(e->hasFocus());
        e->selectAll();
        // Erasing is a step of its own, so an empty text leaves the field empty. The "conta vazia"
        // row depends on it, since typing nothing would otherwise keep the old code.
        QTest::keyClick(e, Qt::Key_Backspace);
        // Real key events pass through the field's input rules and signal an edit by the user,
        // which setText() would not do.
        QTest::keyClicks(e, texto);
    }
    // Leaving by Tab moves the focus and so runs the field's exit handling: the name lookup and
    // its warnings.
    void sai(QWidget *e) { QTest::keyClick(e, Qt::Key_Tab); }
    // A click as a person makes it: the tab shown and the box scrolled into view.
    void clica(QAbstractButton *b)
    {
        for (int i = 0; i < frm->PageControl1->count(); ++i)
            if (frm->PageControl1->widget(i)->isAncestorOf(b))
                frm->PageControl1->setCurrentIndex(i);
        // Climbs from the box to the nearest scroll area around it and stops there; with none, the
        // loop ends at the top and nothing is scrolled.
        for (QWidget *p = b->parentWidget(); p; p = p->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(p)) {
                area->ensureWidgetVisible(b);
                break;
            }
        // On the box itself: the widget is as wide as its row.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    }
    // Chooses by the exact text of the entry. The index is set by program, which works on a hidden
    // page and even on a disabled combo, so a case has to click "Editar" itself if it wants the
    // state a person would need.
    void escolhe(const QString &combo, const QString &texto)
    {
        auto *c = w<QComboBox>(combo);
        const int i = c->findText(texto);
        // findText() gives -1 for an unknown text, and setting that index would clear the combo;
        // the message names the text that was looked for.
        QVERIFY2(i >= 0, qPrintable(texto));
        c->setCurrentIndex(i);
    }

private Q_SLOTS:
    // Adds what the cases need beyond the fresh schema, which already brings the entries they use
    // under low codes, such as account 1, bank 1 (CAIXA) and currency 1 (DINHEIRO).
    void initTestCase()
    {
        TestDb::createFresh(kSchema);
        // The one account that the search for "ju" is expected to list in pesquisaDeConta().
        Db::exec(QStringLiteral("insert into cadcontagerencial (codconta, descricao) values (5, 'JUROS PAGOS')"));
        Db::exec(QStringLiteral("insert into cadbanco (codbanco, banco) values (2, 'BANCO DO BRASIL')"));
        // One currency of each type the cases tell apart: the cash field names only type D and the
        // voucher field only type VB. Code 4 is a second cash entry, so the cash picker has two
        // rows to list.
        Db::exec(QStringLiteral("insert into cadmoeda (codmoeda, moeda, tipo) values (2, 'CHEQUE', 'CH'), "
                                "(3, 'VERBA', 'VB'), (4, 'DINHEIRO LOJA 2', 'D')"));
        // Gives company 1 a card bank that has a name, so that both fields of this column can be
        // seen to show it.
        Db::exec(QStringLiteral("update cadparametos set bancorecebimentocartao = 2 where codempresa = 1"));
        // A second company with its own parameters.
        Db::exec(QStringLiteral("insert into cadempresa (codempresa, razaosocial, CNAE) values (2, 'FILIAL', '1111111')"));
        // Values unlike company 1's (note number 500 against 1), so reading or writing the wrong
        // company's row shows up at once.
        Db::exec(QStringLiteral("insert into cadparametos (codempresa, numnota, contavendamerc, serienf) "
                                "values (2, 500, 2, 'F2')"));
        // The copies are taken after all the seeding above. A row added to these two tables
        // further down would be lost at the first init().
        Db::exec(QStringLiteral("create table par_original as select * from cadparametos"));
        Db::exec(QStringLiteral("create table emp_original as select * from cadempresa"));
        emp1Cnae = Db::scalar(QStringLiteral("select CNAE from cadempresa where codempresa = 1")).toString();
    }

    // Every case starts from the same rows.
    void init()
    {
        // The rows are replaced whole, so a column changed by a save or by a case's own update
        // does not leak into the next case. The copies were made from these same tables, which is
        // why select * lines up column by column.
        Db::exec(QStringLiteral("delete from cadparametos"));
        Db::exec(QStringLiteral("insert into cadparametos select * from par_original"));
        Db::exec(QStringLiteral("delete from cadempresa"));
        Db::exec(QStringLiteral("insert into cadempresa select * from emp_original"));
        // A new recorder for each case, so counts of shown dialogs start from 0.
        dialogs = std::make_unique<RecordingDialogs>();
        // Company 1 is the default; a case that wants another one overwrites this before abre().
        Session::CodEmpresa = QStringLiteral("1");
    }

    // Runs after a failed case as well. The form goes first, while the recorder is still there,
    // and the hook is cleared because dolarAbreACotacao() installs one that refers to a local
    // variable of that case.
    void cleanup()
    {
        frm.reset();
        dialogs.reset();
        ScreenRegistry::setMissingScreenHook(nullptr);
    }

    void registraAsTelas()
    {
        RegistraTelasParametros();
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmParametros")));
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmCadastroEmpresa")));
        // Each action's class name opens its screen, modally.
        for (const QString &tela : {QStringLiteral("TfrmParametros"), QStringLiteral("TfrmCadastroEmpresa")}) {
            QString aberta;
            // Queued before the screen opens, because open() does not return while the modal
            // dialog is up. The timer fires inside the dialog's own event loop, notes the class
            // and closes it.
            QTimer::singleShot(0, this, [&] {
                QWidget *modal = QApplication::activeModalWidget();
                QVERIFY(modal);
                // The run-time class name, so the check sees which screen really opened rather
                // than which one was asked for.
                aberta = QString::fromLatin1(modal->metaObject()->className());
                // Lets open() return; without it the case would wait in the dialog.
                static_cast<QDialog *>(modal)->reject();
            });
            ScreenRegistry::open(tela, nullptr);
            // Stays empty, and so fails here, if the timer found no modal window.
            QCOMPARE(aberta, tela);
        }
        QCOMPARE(dialogs->shown.size(), 0);
    }

    // Each row gives a login code and the company the form should land on. An empty login and
    // company 7, which has no parameters, both fall back to company 1, recognised by its note
    // number 1 and empty CNAE.
    void abreNaEmpresaDoLogin_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("numnota");
        QTest::addColumn<QString>("cnae");
        QTest::newRow("filial") << "2" << 2 << "500" << "1111111";
        QTest::newRow("matriz") << "1" << 1 << "1" << "";
        QTest::newRow("sem login: a primeira") << "" << 1 << "1" << "";
        QTest::newRow("empresa sem parametros: a primeira") << "7" << 1 << "1" << "";
    }

    void abreNaEmpresaDoLogin()
    {
        QFETCH(QString, login);
        QFETCH(int, empresa);
        QFETCH(QString, numnota);
        QFETCH(QString, cnae);
        // Replaces the company set by init(), and has to come before abre().
        Session::CodEmpresa = login;
        abre();
        QCOMPARE(frm->codEmpresa().toInt(), empresa);
        QCOMPARE(edt(QStringLiteral("edtnumnota"))->text(), numnota);
        QCOMPARE(edt(QStringLiteral("edtCNAE"))->text(), cnae);
        QCOMPARE(frm->windowTitle(), QStringLiteral("Parâmetros"));
    }

    // Checks the two states of the form: at opening, with "Editar" and "Sair" on and "Salvar" and
    // "Cancelar" off, and after "Editar", with those four reversed.
    void estadosDosBotoesEAbas()
    {
        abre();
        QCOMPARE(frm->PageControl1->count(), 5);
        QCOMPARE(frm->PageControl1->tabText(0), QStringLiteral("Parâmetros Gerais"));
        QCOMPARE(frm->PageControl1->tabText(4), QStringLiteral("Parâmetros Diversos"));
        QCOMPARE(frm->PageControl1->currentWidget(), frm->tsGerais);
        QVERIFY(frm->btnEditarParamentros->isEnabled());
        QVERIFY(!frm->btnSalvarParamentros->isEnabled());
        QVERIFY(!frm->btnCancelarParametro->isEnabled());
        QVERIFY(frm->btnSairParamentros->isEnabled());
        // The first three tabs and the choice groups wait for "Editar".
        QVERIFY(!edt(QStringLiteral("edtcontavendamerc"))->isEnabled());
        QVERIFY(!w<QToolButton>(QStringLiteral("btnPesqcontavendamerc"))->isEnabled());
        QVERIFY(!edt(QStringLiteral("edtnumnota"))->isEnabled());
        QVERIFY(!edt(QStringLiteral("edtCFOPGarantiaDentro"))->isEnabled());
        QVERIFY(!w<QComboBox>(QStringLiteral("cbxVerEstoque"))->isEnabled());
        // Fields outside that group are open from the start; diversosSoGravaComEditarESalvar()
        // covers what becomes of typing done there without "Editar".
        QVERIFY(edt(QStringLiteral("edtLoteNFe"))->isEnabled());
        QVERIFY(w<QCheckBox>(QStringLiteral("chkGeraEstoque"))->isEnabled());

        QTest::mouseClick(frm->btnEditarParamentros, Qt::LeftButton);
        QVERIFY(frm->editando());
        QVERIFY(!frm->btnEditarParamentros->isEnabled());
        QVERIFY(frm->btnSalvarParamentros->isEnabled());
        QVERIFY(frm->btnCancelarParametro->isEnabled());
        // While editing, the exit button is off, so the way out goes through saving or cancelling.
        QVERIFY(!frm->btnSairParamentros->isEnabled());
        // A sample across several pages instead of one field; the name is passed as the message,
        // so a failure tells which field stayed closed.
        for (const char *n : {"edtcontavendamerc", "edtbancorecebimentocartao2", "edtnumnota", "edtCFOPGarantiaDentro",
                              "edtCodTransmissorSefaz"})
            QVERIFY2(edt(QLatin1String(n))->isEnabled(), n);
        QVERIFY(w<QComboBox>(QStringLiteral("cbxVerEstoque"))->isEnabled());
        QVERIFY(w<QComboBox>(QStringLiteral("cbxCRT"))->isEnabled());
        QVERIFY(w<QToolButton>(QStringLiteral("btnPesqcontavendamerc"))->isEnabled());
    }

    // At opening the form looks up the name behind each stored code, without the user having to
    // enter and leave the fields.
    void nomesDasReferenciasAoAbrir()
    {
        abre();
        QCOMPARE(w<QLabel>(QStringLiteral("lblDesccontavendamerc"))->text(), QStringLiteral("VENDA DE MERCADORIAS"));
        QCOMPARE(w<QLabel>(QStringLiteral("lblDesccontaadmcartao"))->text(),
                 QStringLiteral("TAXA ADMINISTRATIVA DE CARTÃO"));
        QCOMPARE(w<QLabel>(QStringLiteral("lblDescmoedadinheiro"))->text(), QStringLiteral("DINHEIRO"));
        // One column, two fields, both named.
        QCOMPARE(edt(QStringLiteral("edtbancorecebimentocartao2"))->text(), QStringLiteral("2"));
        QCOMPARE(w<QLabel>(QStringLiteral("lblDescbancorecebimentocartao"))->text(), QStringLiteral("BANCO DO BRASIL"));
        QCOMPARE(w<QLabel>(QStringLiteral("lblDescbancorecebimentocartao2"))->text(), QStringLiteral("BANCO DO BRASIL"));
        // The purchase account comes with the schema, for the goods entry.
        QCOMPARE(w<QLabel>(QStringLiteral("lblDesccontcompramercadoria"))->text(), QStringLiteral("COMPRA DE MERCADORIAS"));
        // A reference with no name to show is quiet at opening. The warnings tested in
        // saidaDeUmaReferencia() belong to leaving a field, not to loading the form.
        QCOMPARE(w<QLabel>(QStringLiteral("lblDesccontacomissao"))->text(), QString());
        QCOMPARE(dialogs->shown.size(), 0);
    }

    void saidaDeUmaReferencia_data()
    {
        // The common part of the names: "edt" in front gives the field and "lblDesc" in front
        // gives the label with its description.
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("conta") << "contavendamerc" << "2" << "VALES DE FUNCIONÁRIOS" << "";
        // Code 77 does not exist. This field only goes without a name, while contajurospagos,
        // given the same code below, also warns.
        QTest::newRow("conta inexistente: sem nome") << "contacomissao" << "77" << "" << "";
        QTest::newRow("conta vazia") << "contavale" << "" << "" << kMsgConta;
        QTest::newRow("juros pagos inexistente avisa") << "contajurospagos" << "77" << "" << kMsgConta;
        QTest::newRow("juros pagos") << "contajurospagos" << "5" << "JUROS PAGOS" << "";
        QTest::newRow("banco") << "BancoRecebimentoDuplicata" << "2" << "BANCO DO BRASIL" << "";
        QTest::newRow("banco vazio") << "BancoRecebimentoDuplicata" << "" << "" << kMsgBanco;
        QTest::newRow("dinheiro") << "moedadinheiro" << "4" << "DINHEIRO LOJA 2" << "";
        // Currency 2 does exist, but as type CH, so the cash field treats it like a code without a
        // name: blank label and no message.
        QTest::newRow("dinheiro de outro tipo: sem nome") << "moedadinheiro" << "2" << "" << "";
        QTest::newRow("verba") << "moedaverba" << "3" << "VERBA" << "";
        QTest::newRow("verba de outro tipo: sem nome") << "moedaverba" << "1" << "" << "";
        QTest::newRow("moeda vazia") << "moedaverba" << "" << "" << kMsgMoeda;
        // The second box for the card bank has its own label but shares its column with the first
        // one.
        QTest::newRow("segundo campo do banco do cartão") << "bancorecebimentocartao2" << "1" << "CAIXA" << "";
    }

    // Types a code, leaves the field, and checks the name and the message; then saves and checks
    // that the column holds the typed code, even where no name was found.
    void saidaDeUmaReferencia()
    {
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QString, nome);
        QFETCH(QString, mensagem);
        abre();
        QTest::mouseClick(frm->btnEditarParamentros, Qt::LeftButton);
        QLineEdit *e = edt(QStringLiteral("edt") + campo);
        digita(e, digitado);
        sai(e);
        // The warning must not hold the user in the field: the focus moves on whatever was typed.
        QVERIFY(!e->hasFocus());
        QCOMPARE(w<QLabel>(QStringLiteral("lblDesc") + campo)->text(), nome);
        if (mensagem.isEmpty()) {
            QCOMPARE(dialogs->shown.size(), 0);
        } else {
            QCOMPARE(dialogs->shown.size(), 1);
            QCOMPARE(dialogs->shown[0].kind, Dialogs::Kind::Error);
            QCOMPARE(dialogs->shown[0].caption, QStringLiteral("Atenção!"));
            QCOMPARE(dialogs->shown[0].text, mensagem);
        }
        // Saved as typed, even a kind of another type.
        QVERIFY(frm->btnSalvarParamentrosClick());
        // Turns the field's name into its column: bancorecebimentocartao2 becomes
        // bancorecebimentocartao. This holds for the rows above, where a final 2 marks only a
        // second field.
        const QString coluna = campo.endsWith(QLatin1Char('2')) ? campo.chopped(1) : campo;
        const QVariant gravado = lidoDeFora(QStringLiteral("cadparametos"), 1).value(coluna);
        // A NULL integer would convert to "0", so it is turned into an empty text first. An
        // emptied reference is thus expected to be stored as NULL, not as code 0.
        QCOMPARE(gravado.isNull() ? QString() : gravado.toString(), digitado);
    }

    // The picker of accounts hands the chosen code to the field, whose name shows.
    void pesquisaDeConta()
    {
        abre();
        QTest::mouseClick(frm->btnEditarParamentros, Qt::LeftButton);
        QStringList listados;
        // Set up before the click, since the click returns only when the picker has closed. The
        // lambda can fill the local list by reference for the same reason.
        QTimer::singleShot(0, this, [&] {
            auto *dlg = qobject_cast<SearchDialog *>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            QCOMPARE(dlg->objectName(), QStringLiteral("frmPesquisaConta"));
            // Typing narrows the list; the rows are then read from what is left, which should be
            // JUROS PAGOS alone.
            QTest::keyClicks(dlg->edtPesquisa, QStringLiteral("ju"));
            for (int r = 0; r < dlg->list()->rowCount(); ++r)
                listados << dlg->list()->valueAt(r, QStringLiteral("descricao")).toString();
            // One Return goes to the search box and one to the grid; after both the picker has to
            // be closed with code 5 handed over.
            QTest::keyClick(dlg->edtPesquisa, Qt::Key_Return);
            QTest::keyClick(dlg->DBGrid1, Qt::Key_Return);
        });
        QTest::mouseClick(w<QToolButton>(QStringLiteral("btnPesqcontcompramercadoria")), Qt::LeftButton);
        QCOMPARE(listados, QStringList{QStringLiteral("JUROS PAGOS")});
        QCOMPARE(edt(QStringLiteral("edtcontcompramercadoria"))->text(), QStringLiteral("5"));
        QCOMPARE(w<QLabel>(QStringLiteral("lblDesccontcompramercadoria"))->text(), QStringLiteral("JUROS PAGOS"));
        QCOMPARE(dialogs->shown.size(), 0);
    }

    // The cash field's picker offers only cash kinds.
    void pesquisaDeMoedaDinheiroSoListaDinheiro()
    {
        abre();
        QTest::mouseClick(frm->btnEditarParamentros, Qt::LeftButton);
        QStringList listados;
        QTimer::singleShot(0, this, [&] {
            auto *dlg = qobject_cast<SearchDialog *>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            // Nothing is typed in the search box, so these are the rows the picker offers by
            // itself, limited by the field that opened it.
            for (int r = 0; r < dlg->list()->rowCount(); ++r)
                listados << dlg->list()->valueAt(r, QStringLiteral("moeda")).toString();
            // Leaves without choosing, which has to keep code 1 in the field, as checked below.
            QTest::mouseClick(dlg->btnSair, Qt::LeftButton);
        });
        QTest::mouseClick(w<QToolButton>(QStringLiteral("btnPesqmoedadinheiro")), Qt::LeftButton);
        // CHEQUE and VERBA must be missing, and the order counts too. The extra parentheses keep
        // the macro from taking the comma inside the braces as one between its arguments.
        QCOMPARE(listados, (QStringList{QStringLiteral("DINHEIRO"), QStringLiteral("DINHEIRO LOJA 2")}));
        QCOMPARE(edt(QStringLiteral("edtmoedadinheiro"))->text(), QStringLiteral("1"));
    }

    // One long edit across the pages and a single save, followed by a check of both tables. It
    // covers how shown values become stored ones: number formats, capitals, combo texts to codes,
    // and boxes that share a column.
    void salvaValoresDeVariasAbas()
    {
        abre();
        QTest::mouseClick(frm->btnEditarParamentros, Qt::LeftButton);
        // Gerais
        digita(edt(QStringLiteral("edtindice")), QStringLiteral("1234.56"));
        // A decimal comma here and a decimal point in the field above: both have to be understood,
        // giving 5.4 and 1234.56.
        digita(edt(QStringLiteral("edtvldolar")), QStringLiteral("5,4"));
        // Left by a click on the next field (a Tab would enter an empty
        // reference, whose exit complains).
        digita(edt(QStringLiteral("edtcontcompramercadoria")), QStringLiteral("5"));
        // Typing in the second box must show in the first at once, before any save, because both
        // stand for one column.
        digita(edt(QStringLiteral("edtbancorecebimentocartao2")), QStringLiteral("1"));
        QCOMPARE(edt(QStringLiteral("edtbancorecebimentocartao"))->text(), QStringLiteral("1"));
        // Emptied on purpose: this number is stored as 0, unlike an emptied reference, which is
        // stored as NULL.
        digita(edt(QStringLiteral("edtqtdediasentregaservico")), QString());
        // Fiscais, with the company's tax settings
        digita(edt(QStringLiteral("edtnumnota")), QStringLiteral("321"));
        // Typed in small letters; the column is expected to hold A1.
        digita(edt(QStringLiteral("edtserienf")), QStringLiteral("a1"));
        digita(edt(QStringLiteral("edtpericms_interno")), QStringLiteral("17,5"));
        // What is stored is a code and not the text: ESTIMATIVA ends up as 2 and, on the next
        // line, Regime Normal as 3.
        escolhe(QStringLiteral("cbxregrecolhimento"), QStringLiteral("ESTIMATIVA"));
        escolhe(QStringLiteral("cbxCRT"), QStringLiteral("Regime Normal"));
        escolhe(QStringLiteral("cbxcontribuinteipi"), QStringLiteral("Sim"));
        digita(edt(QStringLiteral("edtCodTransmissorSefaz")), QStringLiteral("TX-9"));
        // Fiscais 2
        auto *obs = w<QPlainTextEdit>(QStringLiteral("mmoObsFixaNF"));
        // The notes box is not a QLineEdit, so digita() cannot be used and its page is brought up
        // by hand before it gets the focus.
        frm->PageControl1->setCurrentWidget(frm->tsFiscais2);
        UiTest::foca(obs);
        QTest::keyClicks(obs, QStringLiteral("DOCUMENTO EMITIDO POR ME"));
        escolhe(QStringLiteral("cbxImprimeNumNota"), QStringLiteral("Não"));
        digita(edt(QStringLiteral("edtCFOPGarantiaDentro")), QStringLiteral("5949"));
        // NF-e
        digita(edt(QStringLiteral("edtEspecieNF")), QStringLiteral("caixas"));
        digita(edt(QStringLiteral("edtCNAE")), QStringLiteral("4783102"));
        // Only the code in front of the dash is stored: "1" here and "99" for the operation below.
        escolhe(QStringLiteral("cbxAmbienteProdNFe"), QStringLiteral("1 - Produção"));
        escolhe(QStringLiteral("cbxOperacaoPISCofins"), QStringLiteral("99 - Outras Operações"));
        // Diversos
        escolhe(QStringLiteral("cbxVerEstoque"), QStringLiteral("Sim"));
        frm->PageControl1->setCurrentWidget(frm->tsDiversos);
        clica(w<QCheckBox>(QStringLiteral("chkGeraEstoque")));
        QVERIFY(w<QCheckBox>(QStringLiteral("chkIncluiEstoque"))->isChecked());   // stored 'S'
        clica(w<QCheckBox>(QStringLiteral("chkIncluiEstoque")));
        // The tick box and the combo are two views of IncluiEstoque, so clearing the tick has to
        // turn the combo to "Não".
        QCOMPARE(w<QComboBox>(QStringLiteral("cbxIncluiEstoque"))->currentText(), QStringLiteral("Não"));
        digita(edt(QStringLiteral("edtfotos")), QStringLiteral("C:\\FOTOS\\"));
        // The names followed the new codes although these fields were left by moving to another
        // field and not by Tab.
        QCOMPARE(w<QLabel>(QStringLiteral("lblDesccontcompramercadoria"))->text(), QStringLiteral("JUROS PAGOS"));
        QCOMPARE(w<QLabel>(QStringLiteral("lblDescbancorecebimentocartao"))->text(), QStringLiteral("CAIXA"));
        // No message may have come up while typing, so the one counted after the save is the
        // save's own.
        QCOMPARE(dialogs->shown.size(), 0);

        QTest::mouseClick(frm->btnSalvarParamentros, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->shown[0].kind, Dialogs::Kind::Information);
        QCOMPARE(dialogs->shown[0].text, QStringLiteral("Alterações salvas com sucesso."));
        QCOMPARE(dialogs->shown[0].caption, QStringLiteral("Informação"));
        QVERIFY(!frm->editando());
        QVERIFY(!edt(QStringLiteral("edtnumnota"))->isEnabled());
        // After the save the box shows the number in its display form: typed as 1234.56, shown as
        // 1.234,56.
        QCOMPARE(edt(QStringLiteral("edtindice"))->text(), QStringLiteral("1.234,56"));
        QCOMPARE(edt(QStringLiteral("edtqtdediasentregaservico"))->text(), QStringLiteral("0"));

        const QSqlRecord par = lidoDeFora(QStringLiteral("cadparametos"), 1);
        QCOMPARE(par.value("indice").toDouble(), 1234.56);
        QCOMPARE(par.value("vldolar").toDouble(), 5.4);
        QCOMPARE(par.value("contcompramercadoria").toInt(), 5);
        QCOMPARE(par.value("bancorecebimentocartao").toInt(), 1);
        // Checked apart from the value, since a NULL would also read as 0 in the line below.
        QVERIFY(!par.value("qtdediasentregaservico").isNull());
        QCOMPARE(par.value("qtdediasentregaservico").toInt(), 0);
        QCOMPARE(par.value("numnota").toInt(), 321);
        QCOMPARE(par.value("serienf").toString(), QStringLiteral("A1"));
        QCOMPARE(par.value("pericms_interno").toDouble(), 17.5);
        QCOMPARE(par.value("ObsFixaNF").toString(), QStringLiteral("DOCUMENTO EMITIDO POR ME"));
        QCOMPARE(par.value("ImprimeNumNota").toString(), QStringLiteral("N"));
        QCOMPARE(par.value("CFOPGarantiaDentro").toInt(), 5949);
        QCOMPARE(par.value("EspecieNF").toString(), QStringLiteral("CAIXAS"));
        QCOMPARE(par.value("AmbienteProdNFe").toString(), QStringLiteral("1"));
        QCOMPARE(par.value("OperacaoPISCofins").toString(), QStringLiteral("99"));
        QCOMPARE(par.value("VerEstoque").toString(), QStringLiteral("S"));
        QCOMPARE(par.value("GeraEstoque").toString(), QStringLiteral("S"));
        QCOMPARE(par.value("IncluiEstoque").toString(), QStringLiteral("N"));
        QCOMPARE(par.value("fotos").toString(), QStringLiteral("C:\\FOTOS\\"));
        // Untouched columns keep their values.
        QCOMPARE(par.value("contavendamerc").toInt(), 1);
        QCOMPARE(par.value("moedadinheiro").toInt(), 1);
        QCOMPARE(par.value("cfop_venda_dentro_estado").toString(), QStringLiteral("5102"));
        QCOMPARE(par.value("Num_Nfe").toInt(), 99999999);

        // The tax fields sit on the same form but belong to the company's row, so the one save has
        // to reach this table as well.
        const QSqlRecord emp = lidoDeFora(QStringLiteral("cadempresa"), 1);
        QCOMPARE(emp.value("regrecolhimento").toString(), QStringLiteral("2"));
        QCOMPARE(emp.value("CRT").toInt(), 3);
        QCOMPARE(emp.value("contribuinteipi").toString(), QStringLiteral("S"));
        QCOMPARE(emp.value("CodTransmissorSefaz").toString(), QStringLiteral("TX-9"));
        QCOMPARE(emp.value("CNAE").toString(), QStringLiteral("4783102"));
        // The form's update of the company must leave columns it was not asked to change, such as
        // the name, as they were.
        QCOMPARE(emp.value("razaosocial").toString(), QStringLiteral("EMPRESA"));

        // The other company's rows are not touched.
        QCOMPARE(lidoDeFora(QStringLiteral("cadparametos"), 2).value("numnota").toInt(), 500);
        QCOMPARE(lidoDeFora(QStringLiteral("cadempresa"), 2).value("CNAE").toString(), QStringLiteral("1111111"));
    }

    // The save writes the parameters and then the company: when the company's
    // statement fails, the parameters written just before are undone too.
    void falhaNoUltimoComandoNaoGravaNada()
    {
        abre();
        QTest::mouseClick(frm->btnEditarParamentros, Qt::LeftButton);
        digita(edt(QStringLiteral("edtnumnota")), QStringLiteral("777"));
        digita(edt(QStringLiteral("edtCNAE")), QStringLiteral("7654321"));
        // Makes the server refuse any update of cadempresa while cadparametos still accepts its
        // own, so the failure falls between the two writes.
        Db::exec(QStringLiteral("CREATE TRIGGER falha_empresa BEFORE UPDATE ON cadempresa FOR EACH ROW "
                                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha simulada'"));
        QTest::mouseClick(frm->btnSalvarParamentros, Qt::LeftButton);
        // Dropped before the first check: a failing check leaves the function, and a trigger left
        // behind would break the later cases that update cadempresa.
        Db::exec(QStringLiteral("DROP TRIGGER falha_empresa"));
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->shown[0].kind, Dialogs::Kind::Error);
        QVERIFY(dialogs->shown[0].text.contains(QStringLiteral("falha simulada")));
        QVERIFY(frm->editando());   // the typing stays, to save again or cancel
        // The note number is back at 1 and not 777, which shows that both writes stand or fall
        // together.
        QCOMPARE(lidoDeFora(QStringLiteral("cadparametos"), 1).value("numnota").toInt(), 1);
        QCOMPARE(lidoDeFora(QStringLiteral("cadempresa"), 1).value("CNAE").toString(),
                 emp1Cnae);
        // Saved again once the fault is gone: both rows.
        dialogs->clear();
        // Nothing is typed again, so this also proves that the form kept both values after the
        // failure.
        QVERIFY(frm->btnSalvarParamentrosClick());
        QCOMPARE(lidoDeFora(QStringLiteral("cadparametos"), 1).value("numnota").toInt(), 777);
        QCOMPARE(lidoDeFora(QStringLiteral("cadempresa"), 1).value("CNAE").toString(), QStringLiteral("7654321"));
    }

    // "Código do Município:" is checked as the company register checks it:
    // a code of the IBGE table, of the company's state; an empty one passes.
    // A refused code stores nothing and leaves the typing on screen.
    void municipioDaEmpresa_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("recusa");   // part of the warning; empty: stored
        QTest::newRow("fora da tabela") << "9999999" << "não está na tabela de municípios do IBGE";
        // IBGE codes begin with two digits for the state: 35 in 3550308 is SP, while 26 in
        // 2611606, the accepted row, is PE.
        QTest::newRow("de outro estado") << "3550308" << "é de SP, mas a UF informada é PE";
        QTest::newRow("do estado da empresa") << "2611606" << "";
        QTest::newRow("vazio") << "" << "";
    }
    void municipioDaEmpresa()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, recusa);
        // Fixes the state the codes are compared with and a known earlier code, so a refused save
        // can be seen to leave 2607901 in place.
        Db::exec(QStringLiteral("update cadempresa set uf = 'PE', codmuni_ibge_cont = 2607901 where codempresa = 1"));
        abre();
        QTest::mouseClick(frm->btnEditarParamentros, Qt::LeftButton);
        // A change for the other table in the same save: it must be stored along with an accepted
        // code and dropped with a refused one.
        digita(edt(QStringLiteral("edtnumnota")), QStringLiteral("42"));
        digita(edt(QStringLiteral("edtcodmuni_ibge_cont")), codigo);
        // Moves away from the page with the code, so that finding tsNFe current after a refusal
        // proves the form went there itself.
        frm->PageControl1->setCurrentWidget(frm->tsGerais);
        QTest::mouseClick(frm->btnSalvarParamentros, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 1);
        const QSqlRecord emp = lidoDeFora(QStringLiteral("cadempresa"), 1);
        const QSqlRecord par = lidoDeFora(QStringLiteral("cadparametos"), 1);
        if (recusa.isEmpty()) {
            QCOMPARE(dialogs->shown[0].kind, Dialogs::Kind::Information);
            // An empty box stores NULL; a NULL read back as an int variant
            // still converts to "0", so the text is compared only for a code.
            QCOMPARE(emp.value("codmuni_ibge_cont").isNull(), codigo.isEmpty());
            if (!codigo.isEmpty())
                QCOMPARE(emp.value("codmuni_ibge_cont").toString(), codigo);
            QCOMPARE(par.value("numnota").toInt(), 42);
            // The checks below are for refused codes only.
            return;
        }
        // A refused entry is a Warning, while the database failure in
        // falhaNoUltimoComandoNaoGravaNada() is an Error.
        QCOMPARE(dialogs->shown[0].kind, Dialogs::Kind::Warning);
        QVERIFY2(dialogs->shown[0].text.contains(recusa), qPrintable(dialogs->shown[0].text));
        QVERIFY(dialogs->shown[0].text.contains(codigo));
        QVERIFY(frm->editando());
        QCOMPARE(frm->PageControl1->currentWidget(), frm->tsNFe);
        QCOMPARE(edt(QStringLiteral("edtcodmuni_ibge_cont"))->text(), codigo);
        // Neither row changed: the old code is still there and the note number is 1, not 42, so
        // the refusal stopped both writes.
        QCOMPARE(emp.value("codmuni_ibge_cont").toInt(), 2607901);
        QCOMPARE(par.value("numnota").toInt(), 1);
    }

    // "Série:" takes five characters, as the exit notes keep them; while the
    // company is registered as a supplier its negotiated sales come back on
    // entry notes of that series, which keep three: a longer one is refused
    // there, naming the box, never cut at the return.
    void serieDoRetornoNegociado_data()
    {
        QTest::addColumn<QString>("fornecedor");   // "Cód. Fornecedor:"
        QTest::addColumn<QString>("serie");
        QTest::addColumn<bool>("grava");
        // Four characters are one more than the three an entry note keeps, so this is the only row
        // that is refused. The last row has the same series, but supplier code 0 counts as no
        // supplier and it is stored.
        QTest::newRow("1234 com a empresa como fornecedor") << "9" << "1234" << false;
        QTest::newRow("123 com a empresa como fornecedor") << "9" << "123" << true;
        QTest::newRow("1234 sem a empresa como fornecedor") << "0" << "1234" << true;
    }
    void serieDoRetornoNegociado()
    {
        QFETCH(QString, fornecedor);
        QFETCH(QString, serie);
        QFETCH(bool, grava);
        abre();
        QTest::mouseClick(frm->btnEditarParamentros, Qt::LeftButton);
        digita(edt(QStringLiteral("edtcodFornec_empresa")), fornecedor);
        digita(edt(QStringLiteral("edtserienf")), serie);
        // As in municipioDaEmpresa(), the page is changed first so that the return to tsFiscais
        // can be noticed.
        frm->PageControl1->setCurrentWidget(frm->tsGerais);
        QTest::mouseClick(frm->btnSalvarParamentros, Qt::LeftButton);
        const QSqlRecord par = lidoDeFora(QStringLiteral("cadparametos"), 1);
        if (grava) {
            // Looks for the success text among the recorded messages instead of counting them; on
            // failure the last message is printed.
            QVERIFY2(dialogs->contains(QStringLiteral("Alterações salvas com sucesso.")), qPrintable(dialogs->last()));
            QCOMPARE(par.value("serienf").toString(), serie);
            return;
        }
        QVERIFY2(dialogs->last().contains(QStringLiteral("A \"Série\" \"1234\" tem 4 caracteres")), qPrintable(dialogs->last()));
        QVERIFY(frm->editando());
        QCOMPARE(frm->PageControl1->currentWidget(), frm->tsFiscais);
        // The form's own focus widget is asked, so the refusal has to put the cursor in the series
        // box and not just show its page.
        QCOMPARE(frm->focusWidget(), edt(QStringLiteral("edtserienf")));
        // The expected series is read from the seed copy, which has a codempresa column as well
        // and so works with lidoDeFora().
        QCOMPARE(par.value("serienf").toString(), lidoDeFora(QStringLiteral("par_original"), 1).value("serienf").toString());
        // The supplier code typed together with the series must not be stored either.
        QVERIFY(par.value("codFornec_empresa").toInt() != 9);
    }

    void salvaNaEmpresaDoLogin()
    {
        // The save has to follow the login as the opening does: company 2 goes from 500 to 501 and
        // company 1 keeps its 1.
        Session::CodEmpresa = QStringLiteral("2");
        abre();
        QTest::mouseClick(frm->btnEditarParamentros, Qt::LeftButton);
        digita(edt(QStringLiteral("edtnumnota")), QStringLiteral("501"));
        QVERIFY(frm->btnSalvarParamentrosClick());
        QCOMPARE(lidoDeFora(QStringLiteral("cadparametos"), 2).value("numnota").toInt(), 501);
        QCOMPARE(lidoDeFora(QStringLiteral("cadparametos"), 1).value("numnota").toInt(), 1);
    }

    void cancelarVoltaAoGravado()
    {
        abre();
        const QString antes = edt(QStringLiteral("edtnumnota"))->text();
        QTest::mouseClick(frm->btnEditarParamentros, Qt::LeftButton);
        digita(edt(QStringLiteral("edtnumnota")), QStringLiteral("999"));
        digita(edt(QStringLiteral("edtcontavendamerc")), QStringLiteral("2"));
        // Leaving the field changes the name beside it, so the check after the cancel shows that
        // the label goes back along with the code.
        sai(edt(QStringLiteral("edtcontavendamerc")));
        QTest::mouseClick(frm->btnCancelarParametro, Qt::LeftButton);
        QVERIFY(!frm->editando());
        QVERIFY(frm->btnEditarParamentros->isEnabled());
        QVERIFY(!frm->btnSalvarParamentros->isEnabled());
        QCOMPARE(edt(QStringLiteral("edtnumnota"))->text(), antes);
        QCOMPARE(w<QLabel>(QStringLiteral("lblDesccontavendamerc"))->text(), QStringLiteral("VENDA DE MERCADORIAS"));
        // The stored number still equals what the form showed at opening, so nothing was written
        // while editing.
        QCOMPARE(lidoDeFora(QStringLiteral("cadparametos"), 1).value("numnota").toString(), antes);
    }

    // "Parâmetros Diversos" takes typing without "Editar", but only
    // "Editar" and "Salvar" store it.
    void diversosSoGravaComEditarESalvar_data()
    {
        QTest::addColumn<bool>("salva");
        QTest::newRow("Sair descarta") << false;
        QTest::newRow("Editar e Salvar gravam") << true;
    }

    void diversosSoGravaComEditarESalvar()
    {
        QFETCH(bool, salva);
        // A known start, so that one click on the box means a change from N to S.
        Db::exec(QStringLiteral("update cadparametos set MostraSite = 'N' where codempresa = 1"));
        abre();
        frm->PageControl1->setCurrentWidget(frm->tsDiversos);
        clica(w<QCheckBox>(QStringLiteral("chkMostraSite")));
        QVERIFY(w<QCheckBox>(QStringLiteral("chkMostraSite"))->isChecked());
        if (salva) {
            // "Editar" comes after the tick here, so it must not reload the page, or the change
            // would be lost before the save.
            QTest::mouseClick(frm->btnEditarParamentros, Qt::LeftButton);
            QTest::mouseClick(frm->btnSalvarParamentros, Qt::LeftButton);
        } else {
            // "Sair" is on because editing never began; it closes the form, and the N set above
            // has to remain.
            QTest::mouseClick(frm->btnSairParamentros, Qt::LeftButton);
            QVERIFY(!frm->isVisible());
        }
        QCOMPARE(lidoDeFora(QStringLiteral("cadparametos"), 1).value("MostraSite").toString(),
                 salva ? QStringLiteral("S") : QStringLiteral("N"));
    }

    // The folder chooser of "Fotos dos Produtos", answered the way a person
    // does (the folder typed into the dialog, Enter): a folder the column
    // keeps goes into the box with its closing separator and is saved; a
    // longer one is refused with the field named, and the box keeps what it
    // had (it would have kept the start of the path: another folder).
    void pastaDasFotos_data()
    {
        // The limit is 60 characters including the closing separator: 60 is the last length that
        // fits, 61 the first that does not, and 150 is far beyond it.
        QTest::addColumn<int>("comprimento");   // of the folder as the box shows it
        QTest::addColumn<bool>("aceita");
        QTest::newRow("60 characters") << 60 << true;
        QTest::newRow("61 characters") << 61 << false;
        QTest::newRow("150 characters") << 150 << false;
    }
    void pastaDasFotos()
    {
        QFETCH(int, comprimento);
        QFETCH(bool, aceita);
        // The folder and the one made inside it are removed when this object goes out of scope,
        // also on the early returns.
        const QTemporaryDir base(QDir::tempPath() + QStringLiteral("/fotos-XXXXXX"));
        QVERIFY(base.isValid());
        // For a base path of 17 characters and a wanted 60, this leaves 41 letters: 17 + 1 + 41 +
        // 1 = 60.
        const int sobra = comprimento - int(base.path().size()) - 2;   // the two separators
        if (sobra < 1)
            QSKIP("the temporary folder's path is too long for this case");
        const QString pasta = base.path() + QLatin1Char('/') + QString(sobra, QLatin1Char('f'));
        // The folder is really created, so the chooser is given one that exists.
        QVERIFY(QDir().mkpath(pasta));
        // The path as the box is to show it: the system's separators, with one more at the end.
        const QString mostrada = QDir::toNativeSeparators(pasta) + QDir::separator();
        QCOMPARE(mostrada.size(), comprimento);

        abre();
        QTest::mouseClick(frm->btnEditarParamentros, Qt::LeftButton);
        frm->PageControl1->setCurrentWidget(frm->tsDiversos);
        QLineEdit *fotos = edt(QStringLiteral("edtfotos"));
        const QString antes = fotos->text();
        bool visto = false;
        // Registered before the button is clicked, because the chooser keeps the click from
        // returning. The flag tells whether the lambda ran, so a chooser that never opened cannot
        // pass unnoticed.
        UiTest::quandoAberta<QFileDialog>(
            [&](QFileDialog *d) {
                // The name that Qt's own file dialog gives to its text box, so this needs that
                // dialog and not the system's native one.
                auto *nome = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                QVERIFY(nome);
                UiTest::foca(nome);
                nome->selectAll();
                QTest::keyClicks(nome, pasta);
                // The completion list, when it opened, is put away first.
                if (nome->completer() && nome->completer()->popup()->isVisible())
                    QTest::keyClick(nome->completer()->popup(), Qt::Key_Escape);
                QTest::keyClick(nome, Qt::Key_Return);
            },
            &visto);
        clica(w<QToolButton>(QStringLiteral("btnFotos")));
        QVERIFY(visto);
        if (!aceita) {
            QCOMPARE(dialogs->shown.size(), 1);
            QCOMPARE(dialogs->shown[0].kind, Dialogs::Kind::Warning);
            QVERIFY2(dialogs->shown[0].text.startsWith(
                         QStringLiteral("O campo Fotos dos Produtos aceita no máximo 60 caracteres")),
                     qPrintable(dialogs->shown[0].text));
            // The warning shows the whole path that was refused, not a shortened one.
            QVERIFY(dialogs->shown[0].text.contains(mostrada));
            QCOMPARE(fotos->text(), antes);
            return;
        }
        QCOMPARE(dialogs->shown.size(), 0);
        QCOMPARE(fotos->text(), mostrada);
        QVERIFY(frm->btnSalvarParamentrosClick());
        QCOMPARE(lidoDeFora(QStringLiteral("cadparametos"), 1).value("fotos").toString(), mostrada);
    }

    // Custody and deposit settle cheques unless the flag says "N": an empty
    // flag shows ticked and a save keeps that meaning.
    void baixaDeChequesVaziaContaComoSim()
    {
        // One flag empty and one at N, to tell "not set" from "switched off".
        Db::exec(QStringLiteral("update cadparametos set BaixaCHCustodia = NULL, BaixaCHDeposito = 'N' "
                                "where codempresa = 1"));
        abre();
        QVERIFY(w<QCheckBox>(QStringLiteral("chkBaixaCHCustodia"))->isChecked());
        QVERIFY(!w<QCheckBox>(QStringLiteral("chkBaixaCHDeposito"))->isChecked());
        QTest::mouseClick(frm->btnEditarParamentros, Qt::LeftButton);
        // Saved without touching either box: the empty flag is written out as S, which is what it
        // already meant, and N stays N.
        QVERIFY(frm->btnSalvarParamentrosClick());
        const QSqlRecord par = lidoDeFora(QStringLiteral("cadparametos"), 1);
        QCOMPARE(par.value("BaixaCHCustodia").toString(), QStringLiteral("S"));
        QCOMPARE(par.value("BaixaCHDeposito").toString(), QStringLiteral("N"));
    }

    void dolarAbreACotacao()
    {
        QStringList pedidas;
        // Stands in for a screen that is not registered: it receives the class name that was asked
        // for, so the case can check the request without that screen. The list must outlive the
        // click, since it is captured by reference.
        ScreenRegistry::setMissingScreenHook([&](const QString &tela) { pedidas << tela; });
        abre();
        // Clicked without "Editar" first, so the button has to work while the form is only being
        // viewed.
        QTest::mouseClick(frm->sbConsultarDolar, Qt::LeftButton);
        QCOMPARE(pedidas, QStringList{QStringLiteral("TfrmDolar")});
    }

    // The same click with no hook in place, cleanup() having cleared it: the user gets one message
    // that names the screen and says it is not available.
    void semDolarConstruidoAvisa()
    {
        abre();
        QTest::mouseClick(frm->sbConsultarDolar, Qt::LeftButton);
        QCOMPARE(dialogs->shown.size(), 1);
        QVERIFY(dialogs->shown[0].text.contains(QStringLiteral("TfrmDolar")));
        QVERIFY(dialogs->shown[0].text.contains(QStringLiteral("não está disponível")));
    }
};

// Supplies main() with the application object the widgets need. The moc include below belongs to
// it, because a Q_OBJECT class declared in a .cpp file needs its generated code in that same file.
QTEST_MAIN(TstParametros)
#include "tst_parametros.moc"
