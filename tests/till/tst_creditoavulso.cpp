/*
 * Drives the till's credit entry, credit list with its reversal, and cash credit screens against a
 * schema of its own, and compares the dialogs raised and the rows written. Schema, clock and
 * session are set once; the dialog recorder is renewed for each data row, so stored rows outlive a
 * test but recorded messages do not. Order therefore matters: the refusal tests expect empty
 * tables, so a test that stores rows either runs after them or deletes what it wrote. The reversal
 * tests empty credcli and contaspagar themselves before inserting their own credits.
 */
#include "platform/clock.h"
#include "platform/db.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "till/pickers_recebiveis.h"
#include "till/telascaixa.h"
#include "till/tfrmcreddinheirocaixa.h"
#include "till/tfrmlanccredcliavulso.h"
#include "till/tfrmproccredito.h"
#include "till/tfrmrelcredcliente.h"
#include "till/planocaixa.h"
#include "tests/common/outraestacao.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <memory>

namespace {

// Also passed to TestDb::ComOutraEstacao, so that the other workstation's statement reaches the
// same rows as the screen under test.
const QString kSchema = QStringLiteral("tst_creditoavulso");

// A null result turns into 0 through toInt, the same as a true zero. Pass a COUNT query, which
// yields a number even when no row matches.
int conta(const QString &sql, const QVariantList &valores = {})
{
    return Db::scalar(sql, valores).toInt();
}

// Typing alone leaves the focus in the field. The Tab moves it out, which is what the label
// lookups and the bank picker checked below depend on.
void digitaESai(QLineEdit *e, const QString &texto)
{
    UiTest::type(e, texto);
    QTest::keyClick(e, Qt::Key_Tab);
}

} // namespace

// Stand-alone customer credits, their list and reversal, and the cash an
// employee puts into a till.
class TstCreditoAvulso : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    void initTestCase()
    {
        // The tests type amounts with a decimal comma (1250,50) and compare dates as
        // day/month/year, so the locale has to be in place before a screen is built.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // Expected dates and times below are written out from this instant: the credit's 15:30,
        // the payment dates of 10/02/2027 and the list's opening date of 12/12/2026. Moving the
        // clock means changing them all.
        Clock::setFixed(QDateTime(QDate(2027, 2, 10), QTime(15, 30)));
        Session::CodUsuario = QStringLiteral("3");
        Session::NomeUsuario = QStringLiteral("CAIXA1");
        // Till 4 is what the reversal is expected to write in contaspagar.codbanco. It differs
        // from user 3 and from bank 3, which the cash credit test picks, so till and bank cannot
        // be mistaken for each other there.
        Session::CodCaixa = QStringLiteral("4");
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) VALUES (1, 'ANA JOIAS'), (2, 'BETO OURO')"));
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome, ativo) VALUES (5, 'JOAO', 'S'), (6, 'JOANA', 'S')"));
        // Just one of the two names begins with BANCO, so the picker search in creditoDinheiro
        // ends on code 3. Code 8 must stay unregistered, because that test needs it to open the
        // picker.
        Db::exec(QStringLiteral("INSERT INTO cadbanco (codbanco, banco) VALUES (3, 'BANCO DO BRASIL'), (4, 'CAIXA 2')"));
        // These two parameters are the source of the currency 1 and account 1 expected on the
        // payable that a reversal books.
        Db::exec(QStringLiteral("UPDATE cadparametos SET moedadinheiro = 1, ContaEstornoCredito = 1"));
    }

    // Qt Test calls init and cleanup around each data row, not just each function, so last()
    // cannot return a message left by the row before.
    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    void cleanup() { dialogs.reset(); }

    void registro()
    {
        RegistraTelasCaixa();
        // Screens are looked up by their name as text, so the compiler does not notice when a
        // class is renamed and its registered name is not.
        for (const char *tela : {"TfrmLancCredCliAvulso", "TfrmRelCredCliente", "TfrmCredDinheiroCaixa"})
            QVERIFY(ScreenRegistry::has(QLatin1String(tela)));
    }

    // The entry's refusals, in order, each leaving nothing stored.
    void lancamentoRecusado_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("historico");
        QTest::addColumn<QString>("mensagem");
        // Each row spoils one field and keeps the other two valid, so the message shows which
        // check refused. Nine characters is the longest history refused; lancamentoEAlteracao
        // saves one of ten.
        QTest::newRow("histórico de 9") << "50" << "1" << "123456789" << "Por favor, informe o histórico deste lançamento.";
        QTest::newRow("valor vazio") << "" << "1" << "DEVOLUCAO DE SINAL" << "Por favor, informe um valor para este lançamento.";
        QTest::newRow("valor zero") << "0,00" << "1" << "DEVOLUCAO DE SINAL" << "Por favor, informe um valor para este lançamento.";
        // A negative amount and one with three decimals (5,555) get the range message, while an
        // empty field and 0,00 get the plain request for a value.
        QTest::newRow("valor negativo") << "-5" << "1" << "DEVOLUCAO DE SINAL" << "O valor digitado em \"Valor\" não é válido: informe um valor de 0,00 a 9.999.999.999.999,99, com até 2 casas decimais (ex.: 1.234,56).";
        QTest::newRow("valor ilegível") << "5,555" << "1" << "DEVOLUCAO DE SINAL" << "O valor digitado em \"Valor\" não é válido: informe um valor de 0,00 a 9.999.999.999.999,99, com até 2 casas decimais (ex.: 1.234,56).";
        // Code 0 and a code missing from cadcliente (99) share one message; customers 1 and 2 are
        // the registered ones.
        QTest::newRow("cliente zero") << "50" << "0" << "DEVOLUCAO DE SINAL" << "Por favor, informe um cliente para este lançamento.";
        QTest::newRow("cliente inexistente") << "50" << "99" << "DEVOLUCAO DE SINAL" << "Por favor, informe um cliente para este lançamento.";
    }
    void lancamentoRecusado()
    {
        QFETCH(QString, valor);
        QFETCH(QString, cliente);
        QFETCH(QString, historico);
        QFETCH(QString, mensagem);
        TfrmLancCredCliAvulso f;
        UiTest::show(&f);
        f.btnNovoClick();
        // setText sends no key events and the focus does not leave the field, so the checks made
        // on saving are what meets these texts.
        f.edtValor->setText(valor);
        f.edtCodCli->setText(cliente);
        f.edtHistorico->setText(historico);
        QVERIFY(!f.btnSalvarClick());
        QCOMPARE(dialogs->last(), mensagem);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM credcli")), 0);
        // Save still enabled means the entry stays open after a refusal, so the user can correct
        // the field and try again.
        QVERIFY(f.btnSalvar->isEnabled());
    }

    // A history of 10 characters passes; the credit is stored as typed, by
    // the user, today, stand-alone; an edit changes value, customer and history.
    void lancamentoEAlteracao()
    {
        TfrmLancCredCliAvulso f;
        UiTest::show(&f);
        f.btnNovo->click();
        UiTest::type(f.edtValor, QStringLiteral("1250,50"));
        digitaESai(f.edtCodCli, QStringLiteral("1"));
        QCOMPARE(f.lblCliente->text(), QStringLiteral("ANA JOIAS"));
        UiTest::type(f.edtHistorico, QStringLiteral("1234567890"));
        // Queued before the save, because the question is asked and answered inside
        // btnSalvarClick.
        dialogs->answers = {true};
        QVERIFY(f.btnSalvarClick());
        QCOMPARE(dialogs->last(), QStringLiteral("Deseja salvar este crédito agora?"));
        QVERIFY(f.btnNovo->isEnabled());
        // The values are read by position below, from CodCred at 0 to DtBaixaCredito at 9. A
        // column added in the middle of this list shifts every check after it.
        const auto r = Db::first(QStringLiteral("SELECT CodCred, valor, codcli, Historico, dtlancamento, hrlancamento,"
                                                " usuario, codusuario, Avulso, DtBaixaCredito FROM credcli"));
        QVERIFY(r);
        QCOMPARE(r->value(1).toDouble(), 1250.5);
        QCOMPARE(r->value(2).toInt(), 1);
        QCOMPARE(r->value(3).toString(), QStringLiteral("1234567890"));
        QCOMPARE(r->value(4).toDate(), QDate(2027, 2, 10));
        QCOMPARE(r->value(5).toTime(), QTime(15, 30));
        QCOMPARE(r->value(6).toString(), QStringLiteral("CAIXA1"));
        QCOMPARE(r->value(7).toInt(), 3);
        QCOMPARE(r->value(8).toString(), QStringLiteral("S"));
        // A null DtBaixaCredito marks the credit as open; further down, filling it in is what
        // makes the same credit refuse a change.
        QVERIFY(r->value(9).isNull());
        const qint64 cod = r->value(0).toLongLong();

        // Found through the finder, then changed.
        {
            TfrmProcCredito p(&f);
            QCOMPARE(p.DBGrid1->quantidade(), 1);
            // BE is the start of BETO OURO, a registered customer without a credit, so the finder
            // goes down to no rows: it lists credits, not customers.
            QTest::keyClicks(p.edtPesquisa, QStringLiteral("BE"));
            QCOMPARE(p.DBGrid1->quantidade(), 0);
            // keyClicks adds to what the field holds; without the clear the search would become
            // BEAN. UiTest::type, in contrast, replaces the text, as the 80 stored in place of
            // 1250,50 shows.
            p.edtPesquisa->clear();
            QTest::keyClicks(p.edtPesquisa, QStringLiteral("AN"));
            QCOMPARE(p.DBGrid1->quantidade(), 1);
            p.DBGrid1DblClick();
        }
        // The finder was built with the entry screen as its parent, and the double click hands the
        // chosen credit back to it. That is what lets Alterar work on this credit.
        QCOMPARE(f.credito(), cod);
        QVERIFY(f.btnAlterar->isEnabled());
        f.btnAlterar->click();
        UiTest::type(f.edtValor, QStringLiteral("80"));
        digitaESai(f.edtCodCli, QStringLiteral("2"));
        dialogs->answers = {true};
        QVERIFY(f.btnSalvarClick());
        // Still one row: saving after Alterar updates the credit in place instead of inserting a
        // second one.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM credcli")), 1);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT valor FROM credcli WHERE CodCred = ?"), {cod}).toDouble(), 80.0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT codcli FROM credcli WHERE CodCred = ?"), {cod}).toInt(), 2);

        // Changed at another workstation after it was shown here (met under
        // its lock): refused naming it, nothing written, what was typed kept.
        f.MostraCredito(cod);
        f.btnAlterar->click();
        UiTest::type(f.edtValor, QStringLiteral("90"));
        dialogs->answers = {true};
        // Starts as true so that the check fails if the save inside the lambda is not reached at
        // all.
        bool gravou = true;
        const QString problema =
            TestDb::ComOutraEstacao(kSchema, QStringLiteral("UPDATE credcli SET valor = 85 WHERE CodCred = ?"), {cod},
                                    [&] { gravou = f.btnSalvarClick(); });
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        QVERIFY(!gravou);
        QCOMPARE(dialogs->last(), QStringLiteral("O crédito %1 foi alterado em outra estação depois de lido aqui: \"Valor\""
                                                 " passou de 80,00 para 85,00. Nada foi gravado. O que foi digitado"
                                                 " continua na tela.")
                                      .arg(cod));
        // 85 is the other workstation's value. Finding 90 here would mean the save overwrote it,
        // and 80 that the other change was lost.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT valor FROM credcli WHERE CodCred = ?"), {cod}).toDouble(), 85.0);
        QCOMPARE(f.edtValor->text(), QStringLiteral("90"));
        // Back to 80, the value the next step expects to find untouched.
        Db::exec(QStringLiteral("UPDATE credcli SET valor = 80 WHERE CodCred = ?"), {cod});

        // A credit used by billing meanwhile is not changed any more.
        f.MostraCredito(cod);
        f.btnAlterar->click();
        // Closed after Alterar was pressed, so the screen still holds the credit as open. The
        // refusal has to come from the state stored at the moment of saving.
        Db::exec(QStringLiteral("UPDATE credcli SET DtBaixaCredito = '2027-02-10' WHERE CodCred = ?"), {cod});
        UiTest::type(f.edtValor, QStringLiteral("999"));
        dialogs->answers = {true};
        QVERIFY(!f.btnSalvarClick());
        QCOMPARE(Db::scalar(QStringLiteral("SELECT valor FROM credcli WHERE CodCred = ?"), {cod}).toDouble(), 80.0);
        Db::exec(QStringLiteral("DELETE FROM credcli"));
    }

    // The list opens on the last 60 days and narrows by the start of the
    // name; a reversal books the value with its sign turned as a paid
    // payable and closes the credit; a closed credit is refused.
    void relacaoEEstorno_data()
    {
        QTest::addColumn<double>("valor");
        // A QVariant column, so that a row can carry a null order. The history then ends right
        // after "PEDIDO " with its trailing space, and the expected text must keep that space.
        QTest::addColumn<QVariant>("pedido");
        QTest::addColumn<QString>("historico");
        QTest::newRow("positivo avulso") << 50.0 << QVariant() << "ESTORNO DE CRÉDITO REFERENTE AO PEDIDO ";
        // The sign turns both ways: a credit of 50,00 is booked as -50,00, and one of -30,25 as
        // 30,25.
        QTest::newRow("negativo de troca") << -30.25 << QVariant(77) << "ESTORNO DE CRÉDITO REFERENTE AO PEDIDO 77";
    }
    void relacaoEEstorno()
    {
        QFETCH(double, valor);
        QFETCH(QVariant, pedido);
        QFETCH(QString, historico);
        // The function runs once per data row and the counts below start from nothing, so credits
        // and payables of the row before are removed first.
        Db::exec(QStringLiteral("DELETE FROM credcli"));
        Db::exec(QStringLiteral("DELETE FROM contaspagar"));
        // Of the three credits, the one of 01/12/2026 falls before the list's first day, which
        // leaves two. The search by name then leaves customer 1's, the one reversed.
        Db::exec(QStringLiteral("INSERT INTO credcli (codcli, valor, dtlancamento, NumPedOrig) VALUES"
                                " (1, ?, '2027-02-01', ?), (2, 10, '2027-02-02', NULL), (1, 5, '2026-12-01', NULL)"),
                 {valor, pedido});
        TfrmRelCredCliente f;
        UiTest::show(&f);
        // Sixty days back from 10/02/2027: 10 days reach 31/01, 31 more reach 31/12, and the last
        // 19 reach 12/12/2026.
        QCOMPARE(f.D1->text(), QStringLiteral("12/12/2026"));
        QCOMPARE(f.DBGrid1->quantidade(), 2);
        QTest::keyClicks(f.Edit1, QStringLiteral("an"));
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        // The reversal acts on the grid's current row, so one has to be selected after the search
        // has narrowed the list.
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 0));
        // Answering no first shows that nothing is booked before the confirmation; the same row is
        // then reversed with a yes.
        dialogs->answers = {false};
        f.EstornarCredito1Click();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), 0);
        dialogs->answers = {true};
        f.EstornarCredito1Click();
        QCOMPARE(dialogs->last(), QStringLiteral("Deseja estornar este crédito."));
        const auto p = Db::first(QStringLiteral("SELECT codcli, valor, vlpago, quitado, moeda, codconta, historico,"
                                                " dtpagamento, codbanco, codusur, nomeusur, codusurbaixa FROM contaspagar"));
        QVERIFY(p);
        QCOMPARE(p->value(0).toInt(), 1);
        QCOMPARE(p->value(1).toDouble(), -valor);
        QCOMPARE(p->value(2).toDouble(), -valor);
        QCOMPARE(p->value(3).toString(), QStringLiteral("S"));
        QCOMPARE(p->value(4).toString(), QStringLiteral("1"));
        QCOMPARE(p->value(5).toInt(), 1);
        QCOMPARE(p->value(6).toString(), historico);
        QCOMPARE(p->value(7).toDate(), QDate(2027, 2, 10));
        QCOMPARE(p->value(8).toInt(), 4);
        QCOMPARE(p->value(9).toInt(), 3);
        QCOMPARE(p->value(10).toString(), QStringLiteral("CAIXA1"));
        QCOMPARE(p->value(11).toInt(), 3);
        // Read from the grid, not the database: the list must show the closing by itself after a
        // reversal, with the same credit still current.
        const QSqlRecord c = f.DBGrid1->registroAtual();
        QCOMPARE(c.value(QStringLiteral("DtBaixaCredito")).toDate(), QDate(2027, 2, 10));
        QCOMPARE(c.value(QStringLiteral("UsuarioBaixaCredito")).toString(), QStringLiteral("CAIXA1"));

        f.EstornarCredito1Click();
        QCOMPARE(dialogs->last(), QStringLiteral("Este crédito já está estornado."));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), 1);
        // Reversed behind the list's back (another workstation): still refused.
        const qint64 outro = Db::scalar(QStringLiteral("SELECT CodCred FROM credcli WHERE codcli = 2")).toLongLong();
        Db::exec(QStringLiteral("UPDATE credcli SET DtBaixaCredito = '2027-02-09' WHERE CodCred = ?"), {outro});
        // Calls the rule without the screen. 1000 is the credit's 10,00 in centavos and 2 its
        // customer, both as stored, so the closing date is the reason left for refusing.
        QVERIFY_THROWS_EXCEPTION(RecusaCaixa, EstornaCredito({outro, 1000, 2}));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), 1);
    }

    // The list shows a credit of 50,00 of customer 1; another workstation
    // changes it between the list's read and the "Sim" of the reversal: the
    // reversal waits for it, reads the credit again and refuses, saying what
    // happened; no payable is booked and the credit stays as the other left it.
    void estornoComCreditoMudadoEmOutraEstacao_data()
    {
        QTest::addColumn<QString>("outra");
        QTest::addColumn<QString>("mensagem");   // %1: the credit
        // The first two rows change what the list had read, and their messages give the old and
        // new values. The last two delete or close the credit, and their messages carry no %1, so
        // arg leaves the text as it is.
        QTest::newRow("valor") << "UPDATE credcli SET valor = 500 WHERE CodCred = ?"
                               << "O crédito %1 foi alterado em outra estação depois de lido aqui: o valor passou de"
                                  " 50,00 para 500,00. Nada foi gravado: o crédito continua em aberto.";
        QTest::newRow("cliente") << "UPDATE credcli SET codcli = 2 WHERE CodCred = ?"
                                 << "O crédito %1 foi alterado em outra estação depois de lido aqui: passou do cliente 1"
                                    " para o cliente 2. Nada foi gravado: o crédito continua em aberto.";
        QTest::newRow("excluído") << "DELETE FROM credcli WHERE CodCred = ?"
                                  << "Este crédito foi excluído em outra estação. Nada foi gravado.";
        QTest::newRow("usado no faturamento") << "UPDATE credcli SET DtBaixaCredito = CURRENT_DATE WHERE CodCred = ?"
                                              << "Este crédito já está estornado.";
    }
    void estornoComCreditoMudadoEmOutraEstacao()
    {
        QFETCH(QString, outra);
        QFETCH(QString, mensagem);
        Db::exec(QStringLiteral("DELETE FROM credcli"));
        Db::exec(QStringLiteral("DELETE FROM contaspagar"));
        const qint64 codcred = Db::exec(QStringLiteral("INSERT INTO credcli (codcli, valor, dtlancamento) VALUES"
                                                       " (1, 50, '2027-02-01')"))
                                   .lastInsertId()
                                   .toLongLong();
        TfrmRelCredCliente f;
        UiTest::show(&f);
        // The list is loaded and the row chosen before the other workstation writes, so the screen
        // goes into the reversal holding 50,00 and customer 1.
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 0));
        dialogs->answers = {true};
        const QString problema =
            TestDb::ComOutraEstacao(kSchema, outra, {codcred}, [&] { f.EstornarCredito1Click(); });
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        QCOMPARE(dialogs->last(), mensagem.arg(codcred));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")), 0);
        // Counts the closing user, not the date, because the billing row fills in DtBaixaCredito
        // itself. A user name here could come just from the reversal.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM credcli WHERE UsuarioBaixaCredito IS NOT NULL")), 0);
    }

    // Cash credit: the checks in order, then a settled employee line with the
    // typed account in both codbanco and codcaixa.
    void creditoDinheiroRecusado_data()
    {
        QTest::addColumn<QString>("func");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("historico");
        QTest::addColumn<QString>("banco");
        QTest::addColumn<QString>("mensagem");
        // Nine characters are refused; the other rows use ten and get past this check to their own
        // message.
        QTest::newRow("histórico de 9") << "5" << "10" << "123456789" << "3" << "Por favor digite um histório com mais de 10 caracteres";
        QTest::newRow("sem funcionário") << "0" << "10" << "1234567890" << "3" << "Por favor digite o código do funcionário";
        QTest::newRow("funcionário inexistente") << "55" << "10" << "1234567890" << "3" << "O funcionário de código 55 não está cadastrado.";
        QTest::newRow("sem caixa") << "5" << "10" << "1234567890" << "0" << "Por favor digite o código do caixa ou banco";
        // Zero is asked for again as a missing value, while a negative amount is refused by the
        // range message, as in the credit entry.
        QTest::newRow("valor zero") << "5" << "0" << "1234567890" << "3" << "Por favor digite o valor do lançamento";
        QTest::newRow("valor negativo") << "5" << "-10" << "1234567890" << "3" << "O valor digitado em \"Valor\" não é válido: informe um valor de 0,00 a 9.999.999.999.999,99, com até 2 casas decimais (ex.: 1.234,56).";
    }
    void creditoDinheiroRecusado()
    {
        QFETCH(QString, func);
        QFETCH(QString, valor);
        QFETCH(QString, historico);
        QFETCH(QString, banco);
        QFETCH(QString, mensagem);
        TfrmCredDinheiroCaixa f;
        UiTest::show(&f);
        f.btnNovoClick();
        f.edtCodFunc->setText(func);
        f.edtValor->setText(valor);
        f.edtHistorico->setText(historico);
        f.edtBanco->setText(banco);
        // The save returns the new codrec, or 0 when refused; creditoDinheiro uses the positive
        // result to find its row.
        QCOMPARE(f.btnSalvarClick(), qint64(0));
        QCOMPARE(dialogs->last(), mensagem);
        QVERIFY(f.btnSalvar->isEnabled());
        // Holds while no earlier test has left a row in contasreceber. creditoDinheiro leaves one
        // and does not remove it, so it has to stay after this test.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber")), 0);
    }

    void creditoDinheiro()
    {
        TfrmCredDinheiroCaixa f;
        UiTest::show(&f);
        f.btnNovo->click();
        // Leaving the screen is blocked while an entry is open.
        QVERIFY(!f.btnSair->isEnabled());
        digitaESai(f.edtCodFunc, QStringLiteral("5"));
        QCOMPARE(f.lblFuncionario->text(), QStringLiteral("JOAO"));
        UiTest::type(f.edtValor, QStringLiteral("300,00"));
        UiTest::type(f.edtHistorico, QStringLiteral("troco inicial"));
        // Account 1 is not inserted by this test; its name comes with the freshly created schema.
        digitaESai(f.edtConta, QStringLiteral("1"));
        QCOMPARE(f.lblConta->text(), QStringLiteral("VENDA DE MERCADORIAS"));
        // An account that does not exist opens the picker; closing it
        // without a choice leaves the typed code.
        bool abriu = false;
        // The picker is modal and holds up the Tab that opens it, so the timer is armed first and
        // fires inside the picker's own event loop. A failed QVERIFY in the lambda leaves just the
        // lambda, hence the flag checked afterwards.
        QTimer::singleShot(0, this, [&] {
            auto *p = qobject_cast<TfrmProcBanco5 *>(QApplication::activeModalWidget());
            QVERIFY(p);
            abriu = true;
            p->close();
        });
        digitaESai(f.edtBanco, QStringLiteral("8"));
        QVERIFY(abriu);
        QCOMPARE(f.edtBanco->text(), QStringLiteral("8"));
        QTimer::singleShot(0, this, [&] {
            auto *p = qobject_cast<TfrmProcBanco5 *>(QApplication::activeModalWidget());
            QVERIFY(p);
            QTest::keyClicks(p->edtPesquisa, QStringLiteral("BANCO"));
            p->choose(p->list()->keyAt(0));
        });
        // The focus has already left the field, so its exit handler is called directly. The field
        // still holds 8, which opens the picker a second time, and now the choice of bank 3
        // replaces it.
        f.edtBancoExit();
        QCOMPARE(f.edtBanco->text(), QStringLiteral("3"));
        const qint64 codrec = f.btnSalvarClick();
        QVERIFY(codrec > 0);
        QVERIFY(f.btnNovo->isEnabled());
        const auto r = Db::first(QStringLiteral("SELECT codfunc, vlliq, vltotal, dtfaturamento, dtvencimento, dtquitacao,"
                                                " avulso, moeda, moedaorig, codusur, historico, codconta, codbanco,"
                                                " codcaixa, numped, parcela, acertado, codcli, cxencerrado"
                                                " FROM contasreceber WHERE codrec = ?"),
                                 {codrec});
        QCOMPARE(r->value(0).toInt(), 5);
        QCOMPARE(r->value(1).toDouble(), 300.0);
        // The amount goes in vlliq alone; vltotal stays at zero for a cash credit.
        QCOMPARE(r->value(2).toDouble(), 0.0);
        // Billing, due and settlement dates are all today: the line is born settled.
        for (int i : {3, 4, 5})
            QCOMPARE(r->value(i).toDate(), QDate(2027, 2, 10));
        QCOMPARE(r->value(6).toString(), QStringLiteral("S"));
        QCOMPARE(r->value(7).toInt(), 1);
        QCOMPARE(r->value(8).toString(), QStringLiteral("1"));
        QCOMPARE(r->value(9).toInt(), 3);
        // Typed in lower case and stored in capitals.
        QCOMPARE(r->value(10).toString(), QStringLiteral("TROCO INICIAL"));
        QCOMPARE(r->value(11).toInt(), 1);
        // Both columns take the typed bank 3, not the session's till 4.
        QCOMPARE(r->value(12).toInt(), 3);
        QCOMPARE(r->value(13).toInt(), 3);
        // Order, instalment, acertado, customer and cxencerrado stay null: the line belongs to an
        // employee, not to a sale.
        for (int i : {14, 15, 16, 17, 18})
            QVERIFY(r->value(i).isNull());
    }
};

// Supplies main with a QApplication, which the widgets need, and runs the private slots in the
// order they are declared. The moc include after it is required because the Q_OBJECT class lives
// in a .cpp.
QTEST_MAIN(TstCreditoAvulso)
#include "tst_creditoavulso.moc"
