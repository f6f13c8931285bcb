/*
 * Drives the screen that enters loose receivables through its own widgets, then checks the rows
 * written to contasreceber and portador, the dialogs raised and the text printed. Most tests type
 * a title with digita, save it by calling btnSalvarClick for its boolean result, and read the
 * stored row back with SQL. The customers, kinds and company are inserted once and shared, while
 * the two tables written by the tests, the session and the dialog recorder are renewed before each
 * run. Printed documents reach a test through a callback given to TextPrinter, which cleanup takes
 * away again.
 */
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/session.h"
#include "till/receberavulso.h"
#include "till/tfrmlancamentoavulsocontasreceber.h"
#include "tests/common/expectedtext.h"
#include "tests/common/outraestacao.h"
#include "tests/common/printfaults.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

const QString kSchema = QStringLiteral("tst_receberavulso");
// The clock is fixed on this date, and the cheque and settlement checks count from it. Moving it
// also means changing the literal 10/02/2027 in the expected bearer history and checking the
// stored results for dates typed as plain literals.
const QDate kHoje(2027, 2, 10);   // a Wednesday

// The folder comes from the environment, so caso("recibo") gives the source folder followed by
// /till/cases/recibo/expected.txt. With the variable unset the path begins at /till and the
// comparison looks in the root of the disk.
QString caso(const QString &nome)
{
    return qEnvironmentVariable("ZENTRIVO_TEST_SOURCE_DIR") + QStringLiteral("/till/cases/") + nome
        + QStringLiteral("/expected.txt");
}

// toInt turns a null or non-numeric value into 0, so this suits COUNT(*), which returns a number
// even over an empty table. With other queries a 0 would not tell an absent value from a stored
// zero.
int conta(const QString &sql, const QVariantList &valores = {})
{
    return Db::scalar(sql, valores).toInt();
}

// Selects by stored code, not by position or caption. findData gives -1 for a code that is not
// offered, and setCurrentIndex(-1) then clears the choice; the "sem moeda" refusal row depends on
// this by passing -1 as its kind.
void escolhe(QComboBox *c, const QVariant &dado)
{
    c->setCurrentIndex(c->findData(dado));
}

// Types a new title on the screen: customer, amount, due date and kind.
void digita(TfrmLancamentoAvulsoContasReceber &f, const QString &cliente, const QString &valor, const QDate &venc,
            int moeda)
{
    // "Novo" comes first so that the fields typed next belong to a new title. This also lets one
    // form take several titles in a row, as the boleto test does.
    f.btnNovo->click();
    UiTest::type(f.edtCodCli, cliente);
    UiTest::type(UiTest::child<QLineEdit>(&f, QStringLiteral("edtValor")), valor);
    // The date is typed as digits alone, so 13 February 2027 goes in as 13022027 with no
    // separators.
    UiTest::type(f.edtVencimento, venc.toString(QStringLiteral("ddMMyyyy")));
    auto *moedas = UiTest::child<QComboBox>(&f, QStringLiteral("cbxMoeda"));
    UiTest::foca(moedas);   // leaves the due date
    escolhe(moedas, moeda);
}

} // namespace

// Qt Test feeds each slot from the _data slot of the same name and runs init and cleanup around
// every data row, not just around every slot. A row can therefore count whole tables without
// seeing what an earlier row saved.
class TstReceberAvulso : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    void initTestCase()
    {
        // Set before any form exists, because amounts are typed and compared with a decimal comma
        // and messages carry figures such as 50,00.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Clock::setFixed(QDateTime(kHoje, QTime(15, 30, 5)));
        // Customer 1 has a full address and a CPF, with a CNPJ that holds only the punctuation of
        // its mask. Customer 2 has nothing but a name.
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, endereco, bairro, cidade, uf, cep, cpf, cnpj)"
                                " VALUES (1, 'JOÃO DA SILVA', 'RUA A', 'CENTRO', 'FORTALEZA', 'CE', '60.000-000',"
                                " '123.456.789-09', '  .   .   /    -  '), (2, 'MARIA', '', '', '', '', '', '', '')"));
        // Code 1, which the tests pick for cash, is not inserted here. Codes 4 and 5 exist so that
        // the first test can prove that the screen leaves them out; without these rows that check
        // would pass for the wrong reason.
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (2, 'CHEQUE', 'CH'),"
                                " (3, 'DUPLICATA', 'DS'), (4, 'CHEQUE PROPRIO', 'CP'), (5, 'BORDERO', 'BD')"));
        // This UPDATE needs account 1 to be in the new schema already. The value comes back as
        // CodContaN4 on the saved cash title, which shows that the save copies it from the
        // account.
        Db::exec(QStringLiteral("UPDATE cadcontagerencial SET CodContaN4 = '1.1.2.01' WHERE codconta = 1"));
        Db::exec(QStringLiteral("UPDATE cadempresa SET razaosocial = 'EMPRESA MODELO LTDA' WHERE codempresa = 1"));
    }

    void init()
    {
        dialogs = std::make_unique<RecordingDialogs>();
        // The session is set again for each run because some tests switch to user 7 with employee
        // 0. Left in place, that employee would make later saves of new titles fail.
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        Session::CodCaixa = QStringLiteral("1");
        Session::CodFuncionario = QStringLiteral("4");
        Session::CodEmpresa = QStringLiteral("1");
        Db::exec(QStringLiteral("DELETE FROM contasreceber"));
        Db::exec(QStringLiteral("DELETE FROM portador"));
    }
    void cleanup()
    {
        // The callbacks capture local variables of the test by reference. Dropping the callback
        // here keeps a later print from writing into variables that no longer exist.
        TextPrinter::setOutput({});
        dialogs.reset();
    }

    // A cash title is born settled with its bearer row, and never listed;
    // kinds offered leave out own cheques and borderô.
    void dinheiroNasceQuitado()
    {
        TfrmLancamentoAvulsoContasReceber f;
        UiTest::show(&f);
        auto *moedas = UiTest::child<QComboBox>(&f, QStringLiteral("cbxMoeda"));
        // An index of -1 means the kind is not in the box, although its row is in cadmoeda.
        QCOMPARE(moedas->findData(4), -1);
        QCOMPARE(moedas->findData(5), -1);
        // The due date is three days ahead on purpose: the title must still be settled today, so
        // dtquitacao is shown to come from the clock and not from the due date.
        digita(f, QStringLiteral("1"), QStringLiteral("150,25"), kHoje.addDays(3), 1);
        QCOMPARE(f.lblCliente->text(), QStringLiteral("JOÃO DA SILVA"));
        QVERIFY(f.btnSalvarClick());
        // The checks below read these columns by position, so a column added in the middle of the
        // SELECT shifts every index after it.
        const auto r = Db::first(QStringLiteral("SELECT dtquitacao, avulso, numped, parcela, acertado, cxencerrado,"
                                                " moedaorig, codconta, CodContaN4, codusur, nomeusur, codcaixa,"
                                                " codbanco, vlliq, FormaPag, numcheque, dtfaturamento FROM contasreceber"));
        QVERIFY(r);
        QCOMPARE(r->value(0).toDate(), kHoje);
        QCOMPARE(r->value(1).toString(), QStringLiteral("S"));
        // avulso 'S' together with order number 0 is how a loose title is stored. The list filters
        // on such titles, as the recibo test shows with a row marked 'N'.
        QCOMPARE(r->value(2).toInt(), 0);
        QCOMPARE(r->value(3).toString(), QStringLiteral("1"));
        QCOMPARE(r->value(4).toString(), QStringLiteral("S"));
        QCOMPARE(r->value(5).toDate(), kHoje);
        QCOMPARE(r->value(6).toString(), QStringLiteral("1"));
        QCOMPARE(r->value(7).toInt(), 1);
        QCOMPARE(r->value(8).toString(), QStringLiteral("1.1.2.01"));
        QCOMPARE(r->value(9).toInt(), 1);
        QCOMPARE(r->value(10).toString(), QStringLiteral("ADMIN"));
        QCOMPARE(r->value(11).toInt(), 1);
        QCOMPARE(r->value(12).toInt(), 1);
        QCOMPARE(r->value(13).toDouble(), 150.25);
        QCOMPARE(r->value(14).toString(), QStringLiteral("P"));
        QCOMPARE(r->value(15).toString(), QStringLiteral("0"));
        QCOMPARE(r->value(16).toDate(), kHoje);
        const auto p = Db::first(QStringLiteral("SELECT CodFunc, Historico, CodUsuario, Usuario, CodRec, DtPorte"
                                                " FROM portador"));
        QVERIFY(p);
        QCOMPARE(p->value(0).toInt(), 4);
        // The leading space belongs to the stored text. Date and time come from the fixed clock,
        // down to the 5 seconds set in initTestCase.
        QCOMPARE(p->value(1).toString(),
                 QStringLiteral(" Inserção de Contas a Receber Avulsa dia 10/02/2027 às 15:30:05 por ADMIN"));
        // The bearer row points at its title through CodRec, which must equal the key the form
        // holds after the save.
        QCOMPARE(p->value(4), f.currentKey());
        QCOMPARE(p->value(5).toDate(), kHoje);
        f.refreshList();
        QCOMPARE(f.list()->totalCount(), 0);
    }

    void chequeStatus_data()
    {
        // Days are counted from the fixed date. The boundary includes today: 0 and -1 both give
        // CA, and only a due date after today, such as 1, gives CP.
        QTest::addColumn<int>("dias");
        QTest::addColumn<QString>("status");
        QTest::newRow("vence hoje") << 0 << QStringLiteral("CA");
        QTest::newRow("venceu ontem") << -1 << QStringLiteral("CA");
        QTest::newRow("vence amanha") << 1 << QStringLiteral("CP");
    }

    // A cheque title takes its state from its due date, stays open and is
    // listed; editing it keeps the state and writes no bearer row.
    void chequeStatus()
    {
        QFETCH(int, dias);
        QFETCH(QString, status);
        TfrmLancamentoAvulsoContasReceber f;
        UiTest::show(&f);
        digita(f, QStringLiteral("1"), QStringLiteral("80"), kHoje.addDays(dias), 2);
        QVERIFY(f.btnSalvarClick());
        // The past-date message is a notice and not a refusal, since the save above has already
        // succeeded. With -1 both sides are true; with 0 and 1 both are false.
        QCOMPARE(dialogs->contains(QStringLiteral("menor que a data atual")), dias < 0);
        const QVariant codrec = f.currentKey();
        QCOMPARE(Db::scalar(QStringLiteral("SELECT StatusCH FROM contasreceber WHERE codrec = ?"), {codrec}).toString(),
                 status);
        QVERIFY(Db::scalar(QStringLiteral("SELECT dtquitacao FROM contasreceber WHERE codrec = ?"), {codrec}).isNull());
        f.refreshList();
        QCOMPARE(f.list()->totalCount(), 1);

        // Edited to a later due date: the state stays, no bearer row, no employee check.
        Session::CodUsuario = QStringLiteral("7");
        // Employee 0 with user 7 is the pair that recusas shows being refused for a new title. The
        // save below succeeds with it, which proves that the employee rule is not applied to an
        // edit.
        Session::CodFuncionario = QStringLiteral("0");
        f.btnAlterar->click();
        // Thirty days ahead would give CP to a new cheque. The two rows that began as CA must stay
        // CA, so the state is shown not to be worked out again.
        UiTest::type(f.edtVencimento, kHoje.addDays(30).toString(QStringLiteral("ddMMyyyy")));
        QVERIFY(f.btnSalvarClick());
        QCOMPARE(Db::scalar(QStringLiteral("SELECT StatusCH FROM contasreceber WHERE codrec = ?"), {codrec}).toString(),
                 status);
        // The one row left is from the first save, made when the title was new; a second would
        // mean the edit had written its own.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM portador")), 1);
    }

    void recusas_data()
    {
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("moeda");
        QTest::addColumn<bool>("semFuncionario");
        QTest::addColumn<QString>("mensagem");
        // Each row spoils one thing and leaves the rest valid, so the message can be traced to
        // that cause. Here the kind is -1, which leaves the box with no choice.
        QTest::newRow("sem moeda") << "1" << "10" << -1 << false << "Não foi informada a forma de pagamento.";
        QTest::newRow("valor negativo") << "1" << "-10" << 1 << false
                                        << "O valor digitado em \"Valor\" não é válido";
        QTest::newRow("valor zero") << "1" << "0" << 1 << false << "Informe o valor do lançamento.";
        QTest::newRow("cliente inexistente") << "99" << "10" << 1 << false
                                             << "Não foi encontrado esse cliente em nossos registros.";
        QTest::newRow("usuario sem funcionario") << "1" << "10" << 1 << true << "falta colocar o código do funcionário";
        // The bank bill's box holds no more than 999.999.999,99: the title's
        // box takes no more, naming itself.
        QTest::newRow("valor acima do que o boleto comporta")
            << "1" << "1.000.000.000,00" << 3 << false
            << "O valor digitado em \"Valor\" não é válido: informe um valor de 0,00 a 999.999.999,99";
    }

    // Bad input and the employee rule stop the save with nothing written.
    void recusas()
    {
        QFETCH(QString, cliente);
        QFETCH(QString, valor);
        QFETCH(int, moeda);
        QFETCH(bool, semFuncionario);
        QFETCH(QString, mensagem);
        // Changed before the form is built, so the form and its save both see the user without an
        // employee. The next init restores the usual session.
        if (semFuncionario) {
            Session::CodUsuario = QStringLiteral("7");
            Session::CodFuncionario = QStringLiteral("0");
        }
        TfrmLancamentoAvulsoContasReceber f;
        UiTest::show(&f);
        dialogs->defaultAnswer = false;   // no list of customers
        digita(f, cliente, valor, kHoje, moeda);
        QVERIFY(!f.btnSalvarClick());
        // The table holds fragments of some messages, so the test looks for the text inside what
        // was shown instead of comparing it whole. On failure the last dialog is printed to show
        // what came up in its place.
        QVERIFY2(dialogs->contains(mensagem), qPrintable(dialogs->last()));
        // A refused save leaves the form in the New state, so the person can correct the entry and
        // save again.
        QCOMPARE(f.state(), RegisterForm::State::New);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber")), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM portador")), 0);
    }

    // A title settled or changed by another workstation while open here is
    // not written over (the change met under its lock, then read again):
    // refused naming it, what was typed kept; a settled one is not deleted.
    void mudouEmOutraEstacao_data()
    {
        QTest::addColumn<QString>("outra");      // what the other runs on the title
        QTest::addColumn<QString>("mensagem");   // %1: the title
        QTest::addColumn<QString>("depois");     // vlliq|dtquitacao|moeda stored after
        // The single placeholder takes the title's key. In the expected result the amount and kind
        // stay at 50 and 3, with only the other station's settlement date added.
        QTest::newRow("quitado") << "UPDATE contasreceber SET dtquitacao = '2027-02-09' WHERE codrec = ?"
                                 << "Este lançamento já foi quitado ou excluído em outra estação. Nada foi alterado."
                                 << "50|2027-02-09|3";
        QTest::newRow("valor") << "UPDATE contasreceber SET vlliq = 70 WHERE codrec = ?"
                               << "O lançamento %1 foi alterado em outra estação depois de lido aqui: \"Valor\" passou"
                                  " de 50,00 para 70,00. Nada foi gravado. O que foi digitado continua na tela."
                               << "70||3";
    }
    void mudouEmOutraEstacao()
    {
        QFETCH(QString, outra);
        QFETCH(QString, mensagem);
        QFETCH(QString, depois);
        TfrmLancamentoAvulsoContasReceber f;
        UiTest::show(&f);
        // Kind 3 is needed because the title must stay open after the save. A cash title would be
        // settled at once and could not play this part.
        digita(f, QStringLiteral("1"), QStringLiteral("50"), kHoje, 3);
        QVERIFY(f.btnSalvarClick());
        const QVariant codrec = f.currentKey();
        f.btnAlterar->click();
        auto *moedas = UiTest::child<QComboBox>(&f, QStringLiteral("cbxMoeda"));
        // The edit changes the kind from 3 to 1. The stored kind must still be 3 afterwards, while
        // the box must still show 1, so one change proves both that nothing was written and that
        // the typing was kept.
        escolhe(moedas, 1);
        // Starts as true so that the check below fails if the save inside the lambda is not
        // reached.
        bool gravou = true;
        const QString problema =
            TestDb::ComOutraEstacao(kSchema, outra, {codrec}, [&] { gravou = f.btnSalvarClick(); });
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        QVERIFY(!gravou);
        QCOMPARE(dialogs->last(),
                 mensagem.contains(QLatin1String("%1")) ? mensagem.arg(codrec.toLongLong()) : mensagem);
        QCOMPARE(f.state(), RegisterForm::State::Edit);
        QCOMPARE(moedas->currentData().toInt(), 1);
        // CONCAT_WS leaves out NULL values, so IFNULL keeps the place of an open title's
        // settlement date. The second row then reads 70||3; without IFNULL it would read 70|3.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT CONCAT_WS('|', vlliq, IFNULL(dtquitacao, ''), moeda) FROM contasreceber"
                                           " WHERE codrec = ?"),
                            {codrec})
                     .toString(),
                 depois);
        // Nor is it deleted: settled, or at another value than the one shown.
        dialogs->answers = {true};
        // The answer prepared is yes, so it is the changed title that stops the deletion and not a
        // refusal in the dialog.
        QVERIFY(!f.btnExcluirClick());
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber")), 1);
        if (!outra.contains(QLatin1String("dtquitacao")))
            QCOMPARE(dialogs->last(), QStringLiteral("O lançamento %1 foi alterado em outra estação depois de lido aqui: o"
                                                     " valor passou de 50,00 para 70,00. Nada foi gravado: o lançamento"
                                                     " continua em aberto.")
                                          .arg(codrec.toLongLong()));
    }

    // "Excluir" after "Alterar" deletes the open title only.
    void exclui()
    {
        TfrmLancamentoAvulsoContasReceber f;
        UiTest::show(&f);
        digita(f, QStringLiteral("2"), QStringLiteral("20"), kHoje, 3);
        QVERIFY(f.btnSalvarClick());
        // A title just saved is shown but cannot be deleted yet; "Alterar" has to open it for
        // editing first.
        QVERIFY(!f.btnExcluir->isEnabled());
        f.btnAlterar->click();
        dialogs->answers = {true};
        QVERIFY(f.btnExcluirClick());
        QCOMPARE(dialogs->shown.last().text, QStringLiteral("Deseja realmente excluir este lançamento?"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber")), 0);
        // Deleting the title leaves its bearer row behind, so the count stays at the one written
        // when the title was created.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM portador")), 1);
    }

    // The receipt of a listed title: value, words and company, on 33 x 96.
    void recibo()
    {
        // The second row belongs to order 5 and is marked 'N'. It is there to be filtered out: the
        // list must count 1, not 2. The form is built after the insert.
        Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, vlliq, avulso, numped, parcela, dtvencimento,"
                                " dtfaturamento, historico) VALUES (1, 1234.5, 'S', 0, '1', '2027-03-01',"
                                " '2027-02-01', 'CONSERTO'), (1, 99, 'N', 5, '1', '2027-03-01', '2027-02-01', 'X')"));
        TfrmLancamentoAvulsoContasReceber f;
        UiTest::show(&f);
        f.PageControl1->setCurrentWidget(f.tabListagem);
        QCOMPARE(f.list()->totalCount(), 1);   // never a title born from an order
        // The receipt is issued for the current row of the grid, so a row has to be selected
        // before the action is triggered.
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 0));
        QStringList textos;
        int linhas = 0, colunas = 0;
        TextPrinter::setOutput([&](const TextPrinter &doc) {
            textos << doc.plainText();
            linhas = doc.lines();
            colunas = doc.columns();
        });
        f.EmitirRecibo1->trigger();
        QCOMPARE(textos.size(), 1);
        QCOMPARE(linhas, 33);
        QCOMPARE(colunas, 96);
        ExpectedText::compare(textos.first(), caso(QStringLiteral("recibo")));
    }

    // The bank bill prints for a duplicata only, after the question.
    void boleto()
    {
        TfrmLancamentoAvulsoContasReceber f;
        UiTest::show(&f);
        QStringList textos;
        TextPrinter::setOutput([&](const TextPrinter &doc) { textos << doc.plainText(); });
        digita(f, QStringLiteral("1"), QStringLiteral("80"), kHoje, 2);
        QVERIFY(f.btnSalvarClick());
        // The button is enabled for a cheque too. The kind is tested when it is clicked, and the
        // click then ends without a question or a printed page.
        QVERIFY(f.btnImprimirBoleto->isEnabled());
        f.btnImprimirBoleto->click();
        QVERIFY(textos.isEmpty());
        QCOMPARE(dialogs->count(Dialogs::Kind::Question), 0);

        // A second title on the same form, this time of kind 3, goes through the whole path. The
        // texts gathered so far are none, so the sizes 1 and 2 below count only its two prints.
        digita(f, QStringLiteral("1"), QStringLiteral("1234,5"), QDate(2027, 3, 15), 3);
        QVERIFY(f.btnSalvarClick());
        UiTest::type(f.edtDocumento, QStringLiteral("nf 123"));
        dialogs->answers = {true};
        f.btnImprimirBoleto->click();
        QCOMPARE(dialogs->last(), QStringLiteral("Deseja imprimir o boleto agora?"));
        QCOMPARE(textos.size(), 1);
        ExpectedText::compare(textos.first(), caso(QStringLiteral("boleto")));
        f.chkContraApresentacao->setChecked(true);
        f.btnImprimirBoleto->click();
        QCOMPARE(textos.size(), 2);
        // section counts from 0, so this takes the second line of the bill.
        QVERIFY(textos.last().section(QLatin1Char('\n'), 1, 1).contains(QStringLiteral("CONTRA APRESENTACAO")));
    }

    // At the most the "Valor:" box takes, and at the longest amount in
    // words under it, the bill and the receipt hold the value and its words
    // whole: nothing past the paper (which would shrink the page) or over
    // another text, the receipt's value right of "Valor:".
    void impressosNoTeto_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<double>("numero");
        QTest::newRow("o teto da caixa") << "999.999.999,99" << 999999999.99;
        QTest::newRow("extenso mais longo") << "454.454.454,54" << 454454454.54;
    }
    void impressosNoTeto()
    {
        QFETCH(QString, valor);
        QFETCH(double, numero);
        TfrmLancamentoAvulsoContasReceber f;
        UiTest::show(&f);
        QStringList titulos, textos;
        QList<QStringList> escritas;
        TextPrinter::setOutput([&](const TextPrinter &doc) {
            titulos << doc.title();
            textos << doc.plainText();
            // Keeps the writes of the first page only; value(0) gives an empty list instead of
            // failing when there is no page.
            escritas << doc.writtenTexts().value(0);
        });
        digita(f, QStringLiteral("1"), valor, kHoje.addDays(30), 3);
        QVERIFY(f.btnSalvarClick());
        dialogs->answers = {true};
        // Both documents are printed inside one watch, bill first and receipt second, so index 0
        // and index 1 below follow that order. The title is open and alone in the table, so row 0
        // of the list is the one just saved.
        const QStringList faltas = PrintFaults::of([&] {
            f.btnImprimirBoleto->click();
            f.PageControl1->setCurrentWidget(f.tabListagem);
            f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 0));
            f.EmitirRecibo1->trigger();
        });
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        QCOMPARE(titulos, (QStringList{QStringLiteral("Boleto"), QStringLiteral("Recibo")}));
        // What each document wrote, write after write ("line|first|last|text").
        const auto texto = [&](int d) {
            // Taking everything from the fourth field on keeps a text whole even if it contains a
            // bar. The pieces are joined with spaces so that an amount in words split over several
            // writes can still be found as one string.
            QStringList t;
            for (const QString &e : escritas.at(d))
                t << e.section(QLatin1Char('|'), 3);
            return t.join(QLatin1Char(' '));
        };
        const QString extenso = RemoveAcentos(ValorPorExtenso(numero));   // printed without accents
        QVERIFY2(texto(0).contains(extenso), qPrintable(texto(0)));
        // On a string list contains matches a whole entry, so the line, both columns and the
        // amount must all agree.
        QVERIFY(escritas.at(0).contains(QStringLiteral("6|65|73|") + valor));
        QVERIFY2(texto(1).contains(extenso), qPrintable(texto(1)));
        bool valorNaCaixa = false;
        for (const QString &e : escritas.at(1))
            if (e.startsWith(QStringLiteral("4|")) && e.endsWith(QStringLiteral("|R$ ") + valor))
                valorNaCaixa = e.section(QLatin1Char('|'), 1, 1).toInt() > 13 && e.section(QLatin1Char('|'), 2, 2).toInt() < 70;
        QVERIFY2(valorNaCaixa, qPrintable(escritas.at(1).join(QLatin1Char('\n'))));
    }

    void dataPorExtenso()
    {
        // The space at the start and the one before the comma are part of the result, and texts
        // built from it depend on them.
        QCOMPARE(ImpressaoAvulso::DataPorExtenso(QDate(2027, 2, 13)), QStringLiteral(" sábado , 13 de fevereiro de 2027"));
    }
};

// The macro supplies main with the application object that widgets need. The moc include after it
// is required because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstReceberAvulso)
#include "tst_receberavulso.moc"
