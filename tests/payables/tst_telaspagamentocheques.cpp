/*
 * Drives the supplier payment windows with customers' cheques on a database schema of its own, and
 * compares what the windows show with what the tables hold afterwards. The tests create titles and
 * cheques, stage a cheque through the code field and "Inserir", then press "Sair" with the dialog
 * answers already queued. A batch is settled by "Sair" itself, while the one-title window only
 * emits its choice, which QuitaTituloComCheques then writes. The schema is created once and rows
 * stay in it from test to test, so the checks look rows up by the ids just created.
 */
#include "banking/recusa.h"
#include "payables/tfrmpagamentotitulos.h"
#include "payables/titulospagar.h"
#include "platform/db.h"
#include "shell/session.h"
#include "tests/banking/ajudastelas.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/outraestacao.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <memory>
#include <optional>

namespace {

// Given to the simulated second workstation too, which has to change the same tables the window
// has read.
const QString kSchema = QStringLiteral("tst_telaspagamentocheques");

// Saves an open title and returns its id. Supplier 7 and account 40 must match the rows inserted
// by initTestCase: the window's supplier label is filled from there.
qint64 titulo(double valor)
{
    TituloPagar t;
    t.codfornec = 7;
    t.codconta = 40;
    t.historico = QStringLiteral("barras de ouro");
    t.dtvencimento = QDate(2030, 2, 1);
    t.valor = valor;
    return SalvaTituloPagar({}, t);
}

// Inserts a customer's cheque straight into contasreceber with StatusCH 'CA', which turns into
// 'PF' once a payment hands it to the supplier. Returns codrec, the code typed into the window,
// not numcheque, which is '9001' for every cheque made here.
qint64 cheque(double valor)
{
    return Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, parcela, vlliq, dtfaturamento, dtvencimento,"
                                   " acertado, moeda, moedaorig, numcheque, numbanco, StatusCH)"
                                   " VALUES (30, '1', ?, CURRENT_DATE, CURRENT_DATE, 'S', 21, '21', '9001', '104', 'CA')"),
                    {valor})
        .lastInsertId()
        .toLongLong();
}

} // namespace

using namespace AjudaTelas;

// The batch payment screen driven as a person does.
class TstTelasPagamentoCheques : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    // Runs once, before the first test, so the parameters and rows written by one test are still
    // there for the next.
    void initTestCase()
    {
        // The expected texts use the decimal comma, as in "65,00", so the locale must not depend
        // on the machine that runs the tests.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        Session::CodCaixa = QStringLiteral("1");
        Session::CodFuncionario = QStringLiteral("0");
        // The codes 7, 40, 21 and 30 are the ones that titulo() and cheque() write into their
        // rows; changing one here means changing it there.
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor) VALUES (7, 'OURO FINO LTDA')"));
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao) VALUES (40, 'FORNECEDORES')"));
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (21, 'CHEQUE', 'CH')"));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) VALUES (30, 'BRUNO')"));
    }

    // Runs before each test and each data row, so queued answers and recorded messages do not leak
    // from one to the next. With false as the default answer, a test has to queue true for each
    // "Sim" it relies on.
    void init()
    {
        dialogs = std::make_unique<RecordingDialogs>();
        dialogs->defaultAnswer = false;
    }
    // Runs after the test function has returned, when its local windows are already destroyed, so
    // no window outlives the recorder.
    void cleanup() { dialogs.reset(); }

    // A cheque and the balance in cash, then "Sair" processes the payment.
    void chequeEDinheiro()
    {
        // 40,00 and 25,00 make the 65,00 to pay; the 50,00 cheque leaves 15,00 for cash to cover.
        const qint64 t1 = titulo(40), t2 = titulo(25);
        const qint64 c = cheque(50);
        TfrmPagamentoTitulos f({t1, t2});
        UiTest::show(&f);
        QCOMPARE(f.lblFornecedor->text(), QStringLiteral("OURO FINO LTDA"));
        QCOMPARE(f.lblValor->text(), QStringLiteral("65,00"));
        // "Tipo de Cheque:": customers' cheques only are looked up.
        QCOMPARE(f.rgTipoCheque->title(), QStringLiteral("Tipo de Cheque:"));
        QVERIFY(f.rbTerceiros->isChecked());
        // The code belongs to an existing customer's cheque, so the empty client and the disabled
        // "Inserir" come from the chosen type alone. The same code typed again under rbTerceiros
        // is found.
        f.rbProprio->click();
        digitaESai(f.edtCodigo, QString::number(c), f.DBGrid1);
        QVERIFY(f.lblCliente->text().isEmpty());
        QVERIFY(!f.btnInserir->isEnabled());
        f.rbTerceiros->click();
        digitaESai(f.edtCodigo, QString::number(c), f.DBGrid1);
        QCOMPARE(f.lblCliente->text(), QStringLiteral("BRUNO"));
        f.btnInserir->click();
        QCOMPARE(f.DBGrid1->rowCount(), 1);
        QCOMPARE(f.lblSaldo->text(), QStringLiteral("15,00"));
        // The answer is queued before the click because the question is asked and answered inside
        // it. Cash then takes the 15,00 left, and the total becomes 50 + 15 = 65,00.
        dialogs->answers = {true};
        f.btnSaldarDinheiro->click();
        QCOMPARE(f.lblSaldo->text(), QStringLiteral("0,00"));
        QCOMPARE(f.lblTotal->text(), QStringLiteral("65,00"));
        dialogs->answers = {true};
        f.btnSair->click();
        QVERIFY(f.processado());
        // The batch is settled through its last title: both rows, t2 itself included, must carry
        // t2 in coddebitobaixa.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM contaspagar WHERE coddebito IN (?, ?) AND quitado = 'S'"
                                           " AND coddebitobaixa = ?"),
                            {t1, t2, t2})
                     .toInt(),
                 2);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT StatusCH FROM contasreceber WHERE codrec = ?"), {c}).toString(),
                 QStringLiteral("PF"));
    }

    // A balance left: "Sim" to undo drops the staging and settles nothing.
    void saldoDesfeito()
    {
        // 101,00 to pay against a 30,00 cheque leaves 71,00 uncovered when "Sair" is pressed.
        const qint64 t1 = titulo(100), t2 = titulo(1);
        const qint64 c = cheque(30);
        TfrmPagamentoTitulos f({t1, t2});
        UiTest::show(&f);
        digitaESai(f.edtCodigo, QString::number(c), f.DBGrid1);
        f.btnInserir->click();
        dialogs->answers = {true, true};
        f.btnSair->click();
        QVERIFY(!f.processado());
        // A batch keeps its staged lines under its last title, so the staging is looked for on t2.
        // The first title must still have no payment date and the cheque must still be 'CA'.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pagtitulo WHERE coddebito = ?"), {t2}).toInt(), 0);
        QVERIFY(Db::scalar(QStringLiteral("SELECT dtpagamento FROM contaspagar WHERE coddebito = ?"), {t1}).isNull());
        QCOMPARE(Db::scalar(QStringLiteral("SELECT StatusCH FROM contasreceber WHERE codrec = ?"), {c}).toString(),
                 QStringLiteral("CA"));
    }

    // One title with its interest and discount: the discount granted is
    // refused without the parameter, then lowers the balance. "Sair" writes
    // nothing: it hands what was chosen to the settlement screen, whose
    // confirmed "Salvar" hands the cheque over (settled too, as the
    // parameter asks), keeps the discount as a row of its own and settles
    // the title, together.
    void umTituloComDesconto()
    {
        // The empty account makes the first click on the discount box fail, and BaixaCHPagFornec =
        // 'S' is what gives the cheque a settlement date at the end. No later test resets these
        // parameters.
        Db::exec(QStringLiteral("UPDATE cadparametos SET contadescontosconcedidos = NULL, BaixaCHPagFornec = 'S'"));
        const qint64 t = titulo(100);
        const qint64 c = cheque(80);
        // Interest of 10 and discount of 5 on a title of 100 give the 105,00 shown as the amount
        // to pay.
        TfrmChequePagamento f(t, 10, 5);
        // Stays empty until the signal arrives, so has_value() below tells whether "Sair" emitted
        // the choice. The pair holds the payment and the credit flag for QuitaTituloComCheques.
        std::optional<std::pair<PagamentoFornecedor, bool>> escolha;
        connect(&f, &TfrmPagamentoTitulos::chequesEscolhidos, this,
                [&escolha](const PagamentoFornecedor &p, bool credito) { escolha.emplace(p, credito); });
        UiTest::show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Cheques para Pagamento"));
        QCOMPARE(f.lblVlPagamento->text(), QStringLiteral("105,00"));
        f.chkDesconto->click();
        QVERIFY(dialogs->contains(QStringLiteral("O parâmetro de Descontos Concedidos não está preenchido.")));
        QVERIFY(!f.edtDesconto->isEnabled());
        // The account is filled in with the window already open and the same window then accepts
        // the discount, so the value is not fixed when the window is built.
        Db::exec(QStringLiteral("UPDATE cadparametos SET contadescontosconcedidos = 40"));
        // Each click toggles the box, so two clicks bring it back to the state the refused one
        // left, this time with the parameter filled in.
        f.chkDesconto->click();
        f.chkDesconto->click();
        QVERIFY(f.edtDesconto->isEnabled());
        // 105 - 25 = 80, exactly the cheque's value, so inserting the cheque brings the balance to
        // zero and no credit arises.
        digitaESai(f.edtDesconto, QStringLiteral("25"), f.DBGrid1);
        QCOMPARE(f.lblSaldo->text(), QStringLiteral("80,00"));
        digitaESai(f.edtCodigo, QString::number(c), f.DBGrid1);
        f.btnInserir->click();
        QCOMPARE(f.lblSaldo->text(), QStringLiteral("0,00"));
        dialogs->answers = {true};
        f.btnSair->click();
        QVERIFY(escolha.has_value());
        // The discount travels in cents: 25,00 becomes 2500.
        QCOMPARE(escolha->first.descontoConcedido, qint64(2500));
        QVERIFY(!escolha->second);
        QVERIFY(!f.isVisible());
        // True while no trace of a settlement exists: the title has no payment date, the cheque is
        // 'CA' and has no portador row, no row is settled by this title and no staged line is
        // processed. Unprocessed staging is allowed. It queries the tables anew at each call, so
        // it serves both after "Sair" and after the refused settlement.
        const auto nada = [&] {
            return Db::scalar(QStringLiteral("SELECT dtpagamento FROM contaspagar WHERE coddebito = ?"), {t}).isNull()
                && Db::scalar(QStringLiteral("SELECT StatusCH FROM contasreceber WHERE codrec = ?"), {c}).toString()
                       == QLatin1String("CA")
                && conta(QStringLiteral("SELECT COUNT(*) FROM portador WHERE CodRec = ?"), {c}) == 0
                && conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar WHERE coddebitobaixa = ?"), {t}) == 0
                && conta(QStringLiteral("SELECT COUNT(*) FROM pagtitulo WHERE coddebito = ? AND processado = 'S'"), {t})
                       == 0;
        };
        QVERIFY(nada());
        // The settlement screen's confirmed "Salvar" with a kind other than
        // the cheques were chosen for is refused whole.
        BaixaPagar b;
        // Title, interest, discount and value read repeat what the window was opened with, which
        // is what the chosen cheques add up to.
        b.coddebito = t;
        b.vljuros = 10;
        b.vldesconto = 5;
        b.moeda = 21;
        b.codbanco = 1;
        b.valorLido = 100;
        // With a discount of 6 the title would cost 100 + 10 - 6 = 104,00, while the cheques were
        // chosen for 105,00. Only this field differs from b, so the refusal can have no other
        // cause.
        BaixaPagar outroDesconto = b;
        outroDesconto.vldesconto = 6;
        QVERIFY_THROWS_EXCEPTION(Recusa, QuitaTituloComCheques(escolha->first, escolha->second, outroDesconto));
        QVERIFY(nada());
        // The same choice is still usable after the refusal, now with the matching figures.
        QuitaTituloComCheques(escolha->first, escolha->second, b);
        // The title is paid at its full 105,00 and the discount row carries -25,00, so the two
        // rows together come to the 80,00 of the cheque.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlpago FROM contaspagar WHERE coddebito = ?"), {t}).toDouble(), 105.0);
        // The title itself is excluded by id, so that only the extra row it settles can match.
        const auto r = Db::first(QStringLiteral("SELECT vlpago, quitado, valor, codconta, dtvencimento, codfornec"
                                                " FROM contaspagar WHERE coddebitobaixa = ? AND coddebito <> ?"),
                                 {t, t});
        QVERIFY(r.has_value());
        QCOMPARE(r->value(0).toDouble(), -25.0);
        QCOMPARE(r->value(1).toString(), QStringLiteral("S"));
        QVERIFY(r->value(2).isNull() && r->value(3).isNull() && r->value(4).isNull());
        QCOMPARE(r->value(5).toInt(), 7);
        const auto ch = Db::first(QStringLiteral("SELECT StatusCH, dtquitacao FROM contasreceber WHERE codrec = ?"), {c});
        QCOMPARE(ch->value(0).toString(), QStringLiteral("PF"));
        QVERIFY(!ch->value(1).isNull());
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM portador WHERE CodRec = ?"), {c}), 1);
    }

    // The batch's last answers: "Não" to processing drops the staging and
    // says nothing was written, "Não" to the credit keeps the screen open;
    // neither moves a cheque nor settles a title. "Sim" to the credit writes
    // everything, once, unless another workstation changed the first title
    // (40,00 to 400,00) after the window read it: then the whole batch is
    // refused naming that title, nothing written, the screen still open.
    void loteAteOFim_data()
    {
        // The answers are given to "Sair" in order: first whether to process, then whether to keep
        // the excess as credit. An empty mudanca means that no other workstation takes part;
        // otherwise it is the SET clause of the update and recusa is the reason expected in the
        // message.
        QTest::addColumn<QList<bool>>("respostas");
        QTest::addColumn<QString>("mudanca");   // what another workstation writes to the first title
        QTest::addColumn<QString>("recusa");
        QTest::newRow("Não ao processar") << QList<bool>{false} << QString() << QString();
        QTest::newRow("Não ao crédito") << QList<bool>{true, false} << QString() << QString();
        QTest::newRow("Sim ao crédito") << QList<bool>{true, true} << QString() << QString();
        QTest::newRow("outra estação muda o primeiro título")
            << QList<bool>{true, true} << QStringLiteral("valor = 400")
            << QStringLiteral("o valor passou de 40,00 para 400,00");
        // Moved to another supplier ("Edição de Contas a Pagar" elsewhere):
        // not paid with this supplier's cheque, nor its credit grown by it.
        QTest::newRow("outra estação passa o primeiro título ao fornecedor 8")
            << QList<bool>{true, true} << QStringLiteral("codfornec = 8")
            << QStringLiteral("passou do fornecedor 7 para o fornecedor 8");
    }
    void loteAteOFim()
    {
        QFETCH(QList<bool>, respostas);
        QFETCH(QString, mudanca);
        QFETCH(QString, recusa);
        const bool outraEstacao = !mudanca.isEmpty();
        // Titles of 65,00 against a cheque of 75,00 leave the balance at -10,00, which is what
        // raises the credit question.
        const qint64 t1 = titulo(40), t2 = titulo(25);
        const qint64 c = cheque(75);
        TfrmPagamentoTitulos f({t1, t2});
        UiTest::show(&f);
        QCOMPARE(f.lblValor->text(), QStringLiteral("65,00"));
        digitaESai(f.edtCodigo, QString::number(c), f.DBGrid1);
        dialogs->answers = {true};   // the cheque past the balance: credit
        f.btnInserir->click();
        QCOMPARE(f.lblSaldo->text(), QStringLiteral("-10,00"));
        dialogs->answers = respostas;
        // Started after the window has read the titles and before "Sair" is pressed, so the window
        // holds old values when it comes to write. The optional keeps the other data rows free of
        // a second connection.
        std::optional<TestDb::OutraEstacao> outra;
        if (outraEstacao)
            outra.emplace(kSchema, QStringLiteral("UPDATE contaspagar SET %1 WHERE coddebito = ?").arg(mudanca),
                          QVariantList{t1}, Db::main(), 1);
        f.btnSair->click();
        if (outra) {
            // The other workstation has to be finished before its outcome is read. An error there
            // would mean the title was never changed, and the refusal would prove nothing.
            outra->termina();
            QVERIFY2(outra->erro().isEmpty(), qPrintable(outra->erro()));
            QVERIFY(outra->soltouAposEsperas());
            QCOMPARE(dialogs->last(), QStringLiteral("O título %1 foi alterado em outra estação depois de lido aqui: %2."
                                                     " Nada foi gravado: os títulos continuam em aberto.")
                                          .arg(t1)
                                          .arg(recusa));
        }
        // There are three outcomes: processed and closed, not processed but still open, and, for a
        // single false, not processed and closed. The checks below take their expected values from
        // these two flags.
        const bool sim = respostas == QList<bool>{true, true} && !outraEstacao;
        const bool aberta = respostas == QList<bool>{true, false} || outraEstacao;
        if (respostas == QList<bool>{false})
            QCOMPARE(dialogs->last(), QStringLiteral("Nada foi gravado: os títulos continuam em aberto. Nenhum cheque foi"
                                                     " repassado."));
        QCOMPARE(f.processado(), sim);
        QCOMPARE(f.isVisible(), aberta);
        const auto ch = Db::first(QStringLiteral("SELECT StatusCH, TransfFornec FROM contasreceber WHERE codrec = ?"), {c});
        QCOMPARE(ch->value(0).toString(), sim ? QStringLiteral("PF") : QStringLiteral("CA"));
        QCOMPARE(ch->value(1).toString(), sim ? QStringLiteral("S") : QStringLiteral("N"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM portador WHERE CodRec = ? AND CodFornec = 7"), {c}), sim ? 1 : 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM extratocheque WHERE codrec = ?"), {c}), sim ? 1 : 0);
        // The credit is the excess, 75 - 65 = 10,00, kept under the last title. SUM over no rows
        // gives NULL, which IFNULL turns into the 0 expected elsewhere.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT IFNULL(SUM(valor), 0) FROM pagtitulocred WHERE coddebito = ?"), {t2})
                     .toDouble(),
                 sim ? 10.0 : 0.0);
        // The staged line turns to 'S' when the batch is written, stays at 'N' while the window is
        // open for another try, and is gone after the refusal to process.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pagtitulo WHERE coddebito = ? AND processado = 'S'"), {t2}),
                 sim ? 1 : 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pagtitulo WHERE coddebito = ? AND processado = 'N'"), {t2}),
                 aberta ? 1 : 0);
        // All or nothing: when the first title is refused, the untouched second one must stay open
        // as well.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar WHERE coddebito IN (?, ?) AND dtpagamento IS NULL"),
                       {t1, t2}),
                 sim ? 0 : 2);
        f.close();
    }

    // A code not found: each screen asks in its own words, and "Sim" opens
    // its own list, which hands the chosen cheque back to "Lançamento:".
    void buscaDoCheque_data()
    {
        QTest::addColumn<bool>("umTitulo");
        QTest::addColumn<QString>("pergunta");
        QTest::addColumn<QString>("legenda");
        QTest::newRow("one title") << true
                                   << QStringLiteral("Não foi encotrado este cheque. Deseja procurar em uma lista?")
                                   << QStringLiteral("Busca de Cheques");
        QTest::newRow("batch") << false << QStringLiteral("Não foi encontrado este cheque. Deseja procurar em uma lista?")
                               << QStringLiteral("Busca Cheques");
    }
    void buscaDoCheque()
    {
        QFETCH(bool, umTitulo);
        QFETCH(QString, pergunta);
        QFETCH(QString, legenda);
        const qint64 t = titulo(90);
        const qint64 c = cheque(90);
        // Every cheque starts with number 9001, so a number built from its own id, such as 7712
        // for id 12, lets the search come down to a single row.
        const QString numero = QStringLiteral("77%1").arg(c);
        Db::exec(QStringLiteral("UPDATE contasreceber SET numcheque = ? WHERE codrec = ?"), {numero, c});
        // Both windows are handled through the base type, so the same steps and checks run for one
        // title and for a batch.
        std::unique_ptr<TfrmPagamentoTitulos> f;
        if (umTitulo)
            f = std::make_unique<TfrmChequePagamento>(t, 0, 0);
        else
            f = std::make_unique<TfrmPagamentoTitulos>(QList<qint64>{t});
        UiTest::show(f.get());
        QString visto;
        bool aberta = false;
        // Registered before the code is typed, because the list opens, is answered and closes
        // before digitaESai returns.
        UiTest::quandoAberta<TfrmBuscaCheque4>(
            [&visto, numero](TfrmBuscaCheque4 *p) {
                visto = p->windowTitle();
                QTest::keyClicks(p->edtPesquisa, numero);
                // Any other number of rows closes the list without a choice, so the test fails in
                // the comparisons below instead of waiting on an open window.
                if (p->list()->rowCount() == 1)
                    p->choose(p->list()->keyAt(0));
                else
                    p->reject();
            },
            &aberta);
        dialogs->answers = {true};
        digitaESai(f->edtCodigo, QStringLiteral("999999"), f->DBGrid1);
        QVERIFY(aberta);
        QCOMPARE(dialogs->shown.size(), 1);
        // Question and title are compared whole, so the texts in the data rows must stay exactly
        // as each window shows them.
        QCOMPARE(dialogs->shown.first().text, pergunta);
        QCOMPARE(dialogs->shown.first().caption, QStringLiteral("Atenção"));
        QCOMPARE(visto, legenda);
        // The list is searched by cheque number but hands back codrec, the code the field works
        // with.
        QCOMPARE(f->edtCodigo->text(), QString::number(c));
        QVERIFY(f->btnInserir->isEnabled());
        Db::exec(QStringLiteral("DELETE FROM contasreceber WHERE codrec = ?"), {c});
    }

    // "Não" to processing one title says nothing was written and keeps its
    // staged cheque for next time.
    void umTituloNaoGuardaEstagio()
    {
        const qint64 t = titulo(70);
        const qint64 c = cheque(70);
        {
            // The inner block destroys the first window, so the second can only get the cheque
            // from what was stored in the database.
            TfrmChequePagamento f(t, 0, 0);
            UiTest::show(&f);
            digitaESai(f.edtCodigo, QString::number(c), f.DBGrid1);
            f.btnInserir->click();
            dialogs->answers = {false};
            f.btnSair->click();
            QVERIFY(!f.processado());
            QCOMPARE(dialogs->last(),
                     QStringLiteral("Nada foi gravado: o título continua em aberto. Nenhum cheque foi repassado."));
        }
        // The staged 70,00 already covers the title when the window opens, hence one row and a
        // zero balance without typing anything.
        TfrmChequePagamento f(t, 0, 0);
        UiTest::show(&f);
        QCOMPARE(f.DBGrid1->rowCount(), 1);
        QCOMPARE(f.lblSaldo->text(), QStringLiteral("0,00"));
        QVERIFY(Db::scalar(QStringLiteral("SELECT dtpagamento FROM contaspagar WHERE coddebito = ?"), {t}).isNull());
    }
};

// Supplies main() with the application object the windows need. The .moc file is included below
// because a Q_OBJECT class defined in a .cpp needs its generated code in the same unit.
QTEST_MAIN(TstTelasPagamentoCheques)
#include "tst_telaspagamentocheques.moc"
