/*
 * Exercises the settling of cheques from a list and the return of a cheque to its customer,
 * reading the result back from the titles, bearer and ledger tables. Titles are written straight
 * to the database, then a screen is opened, searched and acted on as a person would. The cases
 * share one schema and run in the order declared, so titles left behind by one can be counted by
 * another. For that reason one case deletes its title and another uses a customer of its own.
 */
#include "banking/telasbanking.h"
#include "banking/tfrmconciliacaoch.h"
#include "platform/db.h"
#include "shell/grupoopcoes.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "tests/banking/ajudastelas.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <memory>
#include <QCheckBox>

using namespace AjudaTelas;

namespace {

const QString kSchema = QStringLiteral("tst_telasconciliacao");

// Writes a title of 320,00 due in five days and returns its key. The kind goes in twice, as the
// current one and as the original one, so that a case can change the first and leave the second.
// The defaults describe a cheque that is not a stand-alone title.
qint64 titulo(qint64 codcli, const QString &estado, int moeda = 21, const QString &avulso = QStringLiteral("N"),
              const QString &numero = QStringLiteral("500"))
{
    return Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, numped, parcela, vlliq, dtfaturamento, dtvencimento,"
                                   " moeda, moedaorig, numcheque, numbanco, StatusCH, avulso)"
                                   " VALUES (?, 9, '1', 320, CURRENT_DATE, CURRENT_DATE + INTERVAL 5 DAY, ?, ?, ?, '341',"
                                   " ?, ?)"),
                    {codcli, moeda, QString::number(moeda), numero, estado, avulso})
        .lastInsertId()
        .toLongLong();
}

// The title must exist, since the result is dereferenced without a test. The callers read the
// values by position: 0 the state, 1 the settlement date, 2 the user who settled it.
QSqlRecord linha(qint64 codrec)
{
    return *Db::first(QStringLiteral("SELECT StatusCH, dtquitacao, codusurbaixa FROM contasreceber WHERE codrec = ?"),
                      {codrec});
}

} // namespace

// The conciliation and the return of a cheque to the customer.
class TstTelasConciliacao : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("3");
        Session::NomeUsuario = QStringLiteral("TESOURARIA");
        Session::CodCaixa = QStringLiteral("1");
        Session::CodFuncionario = QStringLiteral("2");
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (21, 'CHEQUE', 'CH')"));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) VALUES (30, 'JOALHERIA AURORA')"));
        // City and state are filled in for this customer because the return screen shows them
        // joined.
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, cidade, uf) VALUES (31, 'RUBENS ALVES',"
                                " 'MARINGA', 'PR')"));
        RegistraTelasBanking();
    }

    void init()
    {
        dialogs = std::make_unique<RecordingDialogs>();
        // A question with no answer queued by the case gets No, so nothing is settled or returned
        // by accident.
        dialogs->defaultAnswer = false;
    }
    void cleanup() { dialogs.reset(); }

    void registro()
    {
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmConciliacaoCH")));
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmDevolucaoChequeCliente")));
    }

    // Open cheques are listed (in custody or returned too, or still without
    // a state), settled ones and other kinds not; "Tipo CH:" splits
    // stand-alone titles; a double click settles the line and leaves its
    // state (one without a state gets the one the control screen gives it).
    void conciliacao()
    {
        const qint64 custodia = titulo(30, QStringLiteral("CC"));
        const qint64 devolvido = titulo(30, QStringLiteral("CD1"), 21, QStringLiteral("S"));
        const qint64 semSituacao = titulo(30, QString());
        const qint64 quitado = titulo(30, QStringLiteral("CDP"));
        // Only the settlement date is set; the state remains CDP. It is the date that keeps this
        // title off the list.
        Db::exec(QStringLiteral("UPDATE contasreceber SET dtquitacao = CURRENT_DATE WHERE codrec = ?"), {quitado});
        const qint64 dinheiro = titulo(30, QString(), 1);
        TfrmConciliacaoCH f;
        UiTest::show(&f);
        QTest::keyClicks(f.edtPesquisa, QStringLiteral("JOALH"));
        // Three of the five titles remain: in custody, returned and without a state. The settled
        // one and the one of kind 1 are out.
        QCOMPARE(f.lista->rowCount(), 3);
        // linhaDo gives -1 for a title that is not in the list.
        QCOMPARE(linhaDo(f.lista, quitado), -1);
        QCOMPARE(linhaDo(f.lista, dinheiro), -1);
        f.rgTipo->botao(0)->click();   // Avulso
        QCOMPARE(f.lista->rowCount(), 1);
        QCOMPARE(f.lista->keyAt(0).toLongLong(), devolvido);
        // The last option lifts the split, so all three open cheques can be reached again.
        f.rgTipo->botao(2)->click();

        // No: nothing written.
        dialogs->answers = {false};
        duploClique(f.DBGrid1, linhaDo(f.lista, custodia));
        QVERIFY(dialogs->contains(QStringLiteral("Conciliar este cheque?")));
        QVERIFY(linha(custodia).value(1).isNull());

        // Due five days after it was billed: post-dated.
        for (const auto &[codrec, estado] : {std::pair{custodia, QStringLiteral("CC")},
                                             std::pair{devolvido, QStringLiteral("CD1")},
                                             std::pair{semSituacao, QStringLiteral("CP")}}) {
            // One round for each open cheque. CC and CD1 keep their state; the one without a state
            // becomes CP, as it falls due after the day it was billed.
            dialogs->answers = {true};
            duploClique(f.DBGrid1, linhaDo(f.lista, codrec));
            const QSqlRecord r = linha(codrec);
            QCOMPARE(r.value(0).toString(), estado);
            QVERIFY(r.value(1).toDate().isValid());
            // The user and the employee come from the session: 3 in the title, 2 in the bearer
            // row.
            QCOMPARE(r.value(2).toInt(), 3);
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM portador WHERE CodRec = ? AND CodFunc = 2"), {codrec}), 1);
            // Once settled, the cheque leaves the open list without a new search.
            QCOMPARE(linhaDo(f.lista, codrec), -1);
        }
    }

    // Another workstation changes the cheque after the list read it: the
    // conciliation is refused naming what changed, nothing settled.
    void conciliacaoOutraEstacao_data()
    {
        // The first column is the SQL assignment made by the other workstation, the second the
        // part of the refusal that names the change.
        QTest::addColumn<QString>("mudanca");
        QTest::addColumn<QString>("recusa");
        QTest::newRow("outro valor") << "vlliq = 3200" << "o valor passou de 320,00 para 3.200,00";
        QTest::newRow("outro cliente") << "codcli = 31" << "passou do cliente 30 para o cliente 31";
    }
    void conciliacaoOutraEstacao()
    {
        QFETCH(QString, mudanca);
        QFETCH(QString, recusa);
        const qint64 c = titulo(30, QStringLiteral("CP"));
        TfrmConciliacaoCH f;
        UiTest::show(&f);
        QTest::keyClicks(f.edtPesquisa, QStringLiteral("JOALH"));
        QVERIFY(linhaDo(f.lista, c) >= 0);
        // The change has to come after the list has read the cheque and through a connection of
        // its own, so that the screen still holds the old values when the line is double clicked.
        QSqlDatabase outra = TestDb::openExtra(QStringLiteral("outra_estacao"), kSchema);
        Db::exec(QStringLiteral("UPDATE contasreceber SET %1 WHERE codrec = ?").arg(mudanca), {c}, outra);
        outra.close();
        QSqlDatabase::removeDatabase(QStringLiteral("outra_estacao"));
        // Yes is queued, so it is the changed data and not the answer that stops the settlement.
        dialogs->answers = {true};
        duploClique(f.DBGrid1, linhaDo(f.lista, c));
        QCOMPARE(dialogs->last(), QStringLiteral("O cheque do lançamento %1 foi alterado em outra estação depois de lido"
                                                 " aqui: %2. Nada foi gravado.")
                                      .arg(c)
                                      .arg(recusa));
        // Neither half of the settlement may remain: no date in the title and no bearer row.
        QVERIFY(linha(c).value(1).isNull());
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM portador WHERE CodRec = ?"), {c}), 0);
        // The later cases count the customers' cheques: this one goes.
        Db::exec(QStringLiteral("DELETE FROM contasreceber WHERE codrec = ?"), {c});
    }

    // The return's search narrows by its option groups: cheques only (ticked
    // at opening) or every title of the customer, open, settled or both,
    // and searches by order number.
    void pesquisaChequeOpcoes()
    {
        // IGNORE lets this run whether or not kind 22 is already there.
        Db::exec(QStringLiteral("INSERT IGNORE INTO cadmoeda (codmoeda, moeda, tipo) VALUES (22, 'DINHEIRO', 'DI')"));
        // A customer used by no other case, so the counts below depend only on the five titles
        // written here.
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) VALUES (40, 'TERESA')"));
        titulo(40, QStringLiteral("CA"), 21, QStringLiteral("N"), QStringLiteral("801"));
        const qint64 quitado = titulo(40, QStringLiteral("CA"), 21, QStringLiteral("N"), QStringLiteral("802"));
        // The order number 77 is given to this title alone, for the search at the end.
        Db::exec(QStringLiteral("UPDATE contasreceber SET dtquitacao = CURRENT_DATE, numped = 77 WHERE codrec = ?"),
                 {quitado});
        titulo(40, QString(), 22, QStringLiteral("N"), QStringLiteral("0"));
        // A cheque the customer paid off in cash ("Receber em Mãos"): its
        // current kind is cash, it is still a cheque here.
        const qint64 emMaos = titulo(40, QStringLiteral("RM"), 21, QStringLiteral("N"), QStringLiteral("803"));
        // Changes only the current kind. The original kind still says cheque, and that is what the
        // list goes by.
        Db::exec(QStringLiteral("UPDATE contasreceber SET moeda = 22, dtquitacao = CURRENT_DATE WHERE codrec = ?"), {emMaos});
        // A cheque handed back already is listed too.
        const qint64 devolvido = titulo(40, QStringLiteral("CDC"), 21, QStringLiteral("N"), QStringLiteral("804"));
        TfrmPesquisaCheque p(40);
        UiTest::show(&p);
        QVERIFY(p.chkSomenteCheques->isChecked());
        // No option is chosen at opening, and open and settled cheques are both listed.
        QCOMPARE(p.rgTipo->itemIndex(), -1);
        // The four cheques 801 to 804; the cash title is left out.
        QCOMPARE(p.list()->rowCount(), 4);
        QVERIFY(linhaDo(p.list(), emMaos) >= 0);
        QVERIFY(linhaDo(p.list(), devolvido) >= 0);
        QCOMPARE(p.list()->valueAt(linhaDo(p.list(), emMaos), QStringLiteral("nomemoedaorig")).toString(),
                 QStringLiteral("CHEQUE"));
        p.chkSomenteCheques->click();
        // Without the tick the cash title joins them: 4 + 1 = 5.
        QCOMPARE(p.list()->rowCount(), 5);
        p.rgTipo->botao(0)->click();
        // Open titles: 801, the cash one and 804, which was given back but has no settlement date
        // here.
        QCOMPARE(p.list()->rowCount(), 3);
        p.rgTipo->botao(1)->click();
        // Settled titles: 802 and the one paid off in cash.
        QCOMPARE(p.list()->rowCount(), 2);
        QVERIFY(linhaDo(p.list(), quitado) >= 0);
        // Back to both, as the title with order 77 is settled.
        p.rgTipo->botao(2)->click();
        p.list()->setSearchColumn(QStringLiteral("numped"));
        QTest::keyClicks(p.edtPesquisa, QStringLiteral("77"));
        QCOMPARE(p.list()->rowCount(), 1);
        QVERIFY(p.list()->lblQuantidade->text().startsWith(QStringLiteral("Quantidade: 01")));
    }

    // The return: the customer found through the picker, the cheque through
    // the search of that customer's cheques, a short history refused, then
    // the move with its bearer and ledger rows.
    void devolucao()
    {
        // A cheque of another customer, there to show that the search leaves it out and that the
        // return does not touch it.
        const qint64 deOutro = titulo(30, QStringLiteral("CP"), 21, QStringLiteral("N"), QStringLiteral("700"));
        const qint64 dele = titulo(31, QStringLiteral("CD1"), 21, QStringLiteral("N"), QStringLiteral("701"));
        TfrmDevolucaoChequeCliente f;
        UiTest::show(&f);
        QVERIFY(!f.btnProcessar->isEnabled());
        bool visto = false;
        // Set up before the code is typed: 999 is no customer, and leaving the field opens the
        // picker.
        UiTest::quandoAberta<TfrmProcCli4>(
            [](TfrmProcCli4 *p) {
                QTest::keyClicks(p->edtPesquisa, QStringLiteral("RUBENS"));
                if (p->list()->rowCount() == 1)
                    p->choose(p->list()->keyAt(0));
                else
                    p->reject();
            },
            &visto);
        digitaESai(f.edtCodigo, QStringLiteral("999"), f.edtHistorico);
        QVERIFY(visto);
        // The chosen customer's code replaces the 999 that was typed.
        QCOMPARE(f.edtCodigo->text(), QStringLiteral("31"));
        QCOMPARE(f.lblCliente->text(), QStringLiteral("RUBENS ALVES"));
        QCOMPARE(f.lblCidade->text(), QStringLiteral("MARINGA PR"));

        // Reset, or the flag left by the first picker would hide that the second one never opened.
        visto = false;
        // Starts at -1 to tell a search that never opened from one that listed nothing.
        int listados = -1;
        UiTest::quandoAberta<TfrmPesquisaCheque>(
            [&listados](TfrmPesquisaCheque *p) {
                listados = p->list()->rowCount();
                if (listados >= 1)
                    p->choose(p->list()->keyAt(0));
                else
                    p->reject();
            },
            &visto);
        f.btnPesquisar->click();
        QVERIFY(visto);
        // This count also relies on the earlier case deleting the cheque it had moved to customer
        // 31.
        QCOMPARE(listados, 1);   // only his own
        QCOMPARE(f.lblNumCheque->text(), QStringLiteral("701"));
        QCOMPARE(f.lblValor->text(), QStringLiteral("320,00"));
        QVERIFY(f.btnProcessar->isEnabled());

        // Five characters as typed, but three once the outer spaces are gone, and three are too
        // few.
        digitaESai(f.edtHistorico, QStringLiteral(" abc "), f.edtCodigo);
        dialogs->answers = {true};
        f.btnProcessar->click();
        QVERIFY(dialogs->contains(QStringLiteral("Por favor, digite um histórico válido")));
        // Three emoji are three characters, however many units they take.
        dialogs->clear();
        // Each emoji takes two units in a QString, so size() would say 6 for these three
        // characters. Counting units would let this history through.
        f.edtHistorico->setText(QStringLiteral("\U0001F600\U0001F600\U0001F600"));
        dialogs->answers = {true};
        f.btnProcessar->click();
        QVERIFY(dialogs->contains(QStringLiteral("Por favor, digite um histórico válido")));
        // Both refusals happen before anything is written: state and bearer rows are as they were.
        QCOMPARE(linha(dele).value(0).toString(), QStringLiteral("CD1"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM portador WHERE CodRec = ?"), {dele}), 0);

        // The history is saved in capitals, followed by a dash and more text, hence the LIKE
        // below.
        digitaESai(f.edtHistorico, QStringLiteral("devolvido a pedido"), f.edtCodigo);
        dialogs->answers = {true};
        f.btnProcessar->click();
        QVERIFY(dialogs->contains(QStringLiteral("Processo concluído com sucesso.")));
        const QSqlRecord r = linha(dele);
        QCOMPARE(r.value(0).toString(), QStringLiteral("CDC"));
        // The return also settles the title, besides changing its state to CDC.
        QVERIFY(r.value(1).toDate().isValid());
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM portador WHERE CodRec = ? AND CodCli = 31"
                                      " AND Historico LIKE 'DEVOLVIDO A PEDIDO - %'"),
                       {dele}),
                 1);
        // The ledger names the customer and the session user.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT historico FROM extratocheque WHERE codrec = ?"), {dele}).toString(),
                 QStringLiteral("CHEQUE ENTREGUE AO CLIENTE RUBENS ALVES POR TESOURARIA"));
        // The screen drops the cheque after success, so a second click cannot return it again.
        QVERIFY(f.lblNumCheque->text().isEmpty());
        QVERIFY(!f.btnProcessar->isEnabled());
        QCOMPARE(linha(deOutro).value(0).toString(), QStringLiteral("CP"));

        // A cheque handed back already is refused when chosen.
        QVERIFY(!f.EscolheCheque(dele));
        // The search lists cheques already given back too, so the refusal has to come at the
        // moment of choosing.
        QVERIFY(dialogs->contains(QStringLiteral("Este cheque foi devolvido para o cliente.")));
    }
};

QTEST_MAIN(TstTelasConciliacao)
#include "tst_telasconciliacao.moc"
