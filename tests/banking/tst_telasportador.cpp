/*
 * Drives the bearer windows with simulated typing and clicks over a freshly created schema, then
 * checks both what the widgets show and what was stored in portador. The setup seeds three
 * receivables of one client, and their keys are shared by the tests that follow. Qt Test runs the
 * slots in the order they are declared: the searches only read, the transfer test then adds bearer
 * rows to the open cheque, and the last test relies on the third title still having none. Message
 * boxes go through a recorder that is rebuilt around each test.
 */
#include "banking/telasbanking.h"
#include "banking/tfrmconsultaportador.h"
#include "platform/db.h"
#include "platform/textpage.h"
#include "shell/grupoopcoes.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "tests/banking/ajudastelas.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <memory>

using namespace AjudaTelas;

namespace {

const QString kSchema = QStringLiteral("tst_telasportador");

qint64 titulo(int moeda, const QString &numcheque, qint64 numped, bool quitado = false)
{
    // An open title binds a null QVariant typed as QDate, so dtquitacao is stored as NULL; a
    // settled one gets today's date. The kind is written twice, as a number in moeda and as text
    // in moedaorig.
    return Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, numped, parcela, vlliq, dtfaturamento, dtvencimento,"
                                   " moeda, moedaorig, numcheque, dtquitacao)"
                                   " VALUES (30, ?, '1', 410, CURRENT_DATE, CURRENT_DATE, ?, ?, ?, ?)"),
                    {numped, moeda, QString::number(moeda), numcheque,
                     quitado ? QVariant(QDate::currentDate()) : QVariant(QMetaType(QMetaType::QDate))})
        .lastInsertId()
        .toLongLong();
}

// Matches the menu text exactly. A missing entry ends the whole run through qFatal, so callers can
// trigger the result without a null check.
QAction *acao(TfrmConsultaPortador &f, const QString &texto)
{
    for (QAction *a : f.PopupMenu1->actions())
        if (a->text() == texto)
            return a;
    qFatal("no action %s", qPrintable(texto));
}

} // namespace

// The bearer consultation, its history and the transfer.
class TstTelasPortador : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    // Keys generated by the inserts in initTestCase; the data rows name them by letter because the
    // values are not known until then.
    qint64 cheque = 0, chequeQuitado = 0, dinheiro = 0;

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // Employee 2 is the ZECA CAIXA inserted below; the last test swaps this code for 0 to get
        // its refusal.
        Session::CodUsuario = QStringLiteral("3");
        Session::NomeUsuario = QStringLiteral("TESOURARIA");
        Session::CodFuncionario = QStringLiteral("2");
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (21, 'CHEQUE', 'CH')"));
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (22, 'CARTEIRA', 'CT')"));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, cpf) VALUES (30, 'JOALHERIA AURORA',"
                                " '111.444.777-35')"));
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome) VALUES (2, 'ZECA CAIXA')"));
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fantasia) VALUES (40, 'OURO FINO')"));
        // Order numbers 77, 78 and 79 differ so that a search by order can single out one title.
        cheque = titulo(21, QStringLiteral("9001"), 77);
        chequeQuitado = titulo(21, QStringLiteral("9002"), 78, true);
        dinheiro = titulo(22, QString(), 79);
        RegistraTelasBanking();
    }

    // Runs before each data row too, so no message or queued answer carries over. A test that
    // needs a confirmation queues its own yes just before the click.
    void init()
    {
        dialogs = std::make_unique<RecordingDialogs>();
        dialogs->defaultAnswer = false;
    }
    // Without this reset, init would construct the next recorder while the previous one was still
    // alive.
    void cleanup() { dialogs.reset(); }

    // Each filter, "Tipo:" and "Somente Cheques" as one table: the titles
    // listed for a text.
    void consulta_data()
    {
        // filtro and tipo are button ids in their radio groups. For tipo the rows expect 0 to list
        // open titles, 1 settled ones and 2 both.
        QTest::addColumn<int>("filtro");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("somenteCheques");
        QTest::addColumn<QString>("esperados");   // "c" cheque, "q" settled cheque, "d" other kind
        QTest::newRow("cliente cheques") << 0 << "JOALH" << 2 << true << "cq";
        QTest::newRow("cliente todos os tipos") << 0 << "JOALH" << 2 << false << "cqd";
        // An empty text under the client filter restricts nothing, unlike filters 6 and 1 further
        // down, where it must list no title.
        QTest::newRow("somente abertos") << 0 << "" << 0 << true << "c";
        QTest::newRow("somente quitados") << 0 << "" << 1 << true << "q";
        QTest::newRow("numero do cheque") << 2 << "9002" << 2 << true << "q";
        QTest::newRow("cpf do cliente") << 3 << "111.444" << 2 << false << "cqd";
        QTest::newRow("pedido igual") << 6 << "79" << 2 << false << "d";
        QTest::newRow("pedido vazio") << 6 << "" << 2 << false << "";
        QTest::newRow("lancamento vazio") << 1 << "" << 2 << false << "";
        // The percent sign must be matched as itself: no client name contains it, so nothing is
        // listed. Taken as a wildcard it would bring all three titles.
        QTest::newRow("curinga literal") << 0 << "JOALH%" << 2 << false << "";
    }
    void consulta()
    {
        QFETCH(int, filtro);
        QFETCH(QString, texto);
        QFETCH(int, tipo);
        QFETCH(bool, somenteCheques);
        QFETCH(QString, esperados);
        TfrmConsultaPortador f;
        UiTest::show(&f);
        QCOMPARE(f.lblPesquisa->text(), QStringLiteral("Digite o nome do Cliente desejado:"));
        f.rgFiltros->botao(filtro)->click();
        f.rgTipo->botao(tipo)->click();
        // A click toggles the box, so it is sent only when the state differs from the one wanted,
        // whatever the window opened with.
        if (f.chkCheques->isChecked() != somenteCheques)
            f.chkCheques->click();
        // With an empty text no key is sent, and the rows checked come from the opening and the
        // clicks above.
        QTest::keyClicks(f.edtPesquisa, texto);
        QSet<qint64> vistos;
        for (int i = 0; i < f.lista->rowCount(); ++i)
            vistos.insert(f.lista->keyAt(i).toLongLong());
        QSet<qint64> quero;
        if (esperados.contains(QLatin1Char('c')))
            quero.insert(cheque);
        if (esperados.contains(QLatin1Char('q')))
            quero.insert(chequeQuitado);
        if (esperados.contains(QLatin1Char('d')))
            quero.insert(dinheiro);
        QCOMPARE(vistos, quero);
        // Padded with zeros to two digits: three titles give "Quantidade: 03", none gives
        // "Quantidade: 00".
        QCOMPARE(f.lblQuantidade->text(), QStringLiteral("Quantidade: %1").arg(quero.size(), 2, 10, QLatin1Char('0')));
    }

    // The transfer: a short history refused, the first candidate recorded
    // when none is picked, a supplier picked; the history shows the
    // supplier and the employee, never the bank.
    void transferenciaEExtrato()
    {
        Db::exec(QStringLiteral("INSERT INTO cadbanco (codbanco, banco) VALUES (5, 'CAIXA DA LOJA')"));
        TfrmConsultaPortador f;
        UiTest::show(&f);
        QTest::keyClicks(f.edtPesquisa, QStringLiteral("JOALH"));
        // All three menu actions below work on this selection; it is not made again.
        f.DBGrid1->selectRow(linhaDo(f.lista, cheque));

        bool visto = false;
        // Registered before the trigger that opens the window. A failed check inside the lambda
        // leaves only the lambda, and visto catches a window that never opened.
        UiTest::quandoAberta<TfrmTransferenciaPortador>(
            [this](TfrmTransferenciaPortador *t) {
                QCOMPARE(t->lblNumCheque->text(), QStringLiteral("9001"));
                QTest::keyClicks(t->edtHistorico, QStringLiteral("abc"));
                dialogs->answers = {true};
                t->btnProcessar->click();
                QVERIFY(dialogs->contains(QStringLiteral("Por favor, digite um histórico válido")));
                // Three emoji are three characters, however many units they take.
                dialogs->clear();
                // Each emoji is a surrogate pair, six UTF-16 units in all, yet still refused like
                // "abc". The recorder was cleared so the first refusal's message cannot satisfy
                // this check.
                t->edtHistorico->setText(QStringLiteral("\U0001F600\U0001F600\U0001F600"));
                dialogs->answers = {true};
                t->btnProcessar->click();
                QVERIFY(dialogs->contains(QStringLiteral("Por favor, digite um histórico válido")));
                // The keys typed next are appended to this, giving "abcde banco", which is long
                // enough to be accepted.
                t->edtHistorico->setText(QStringLiteral("abc"));
                QVERIFY(t->isVisible());
                // Banco chosen at opening: its first candidate.
                QTest::keyClicks(t->edtHistorico, QStringLiteral("de banco"));
                dialogs->answers = {true};
                t->btnProcessar->click();
            },
            &visto);
        acao(f, QStringLiteral("Alterar Portador"))->trigger();
        QVERIFY(visto);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM portador WHERE CodRec = ? AND CodBanco IS NOT NULL"), {cheque}),
                 1);

        visto = false;
        UiTest::quandoAberta<TfrmTransferenciaPortador>(
            [this](TfrmTransferenciaPortador *t) {
                t->rgTipo->botao(2)->click();   // Fornecedor
                escolhe(t->cbPortador, QStringLiteral("OURO FINO"));
                QCOMPARE(t->lblPortador->text(), QStringLiteral("OURO FINO"));
                QTest::keyClicks(t->edtHistorico, QStringLiteral("pago ao fornecedor"));
                dialogs->answers = {true};
                t->btnProcessar->click();
            },
            &visto);
        acao(f, QStringLiteral("Alterar Portador"))->trigger();
        QVERIFY(visto);
        // Only CodFunc is filled in, with no bank or supplier, so the history must show this row
        // under the employee's name.
        Db::exec(QStringLiteral("INSERT INTO portador (DtPorte, HrPorte, CodFunc, Historico, CodUsuario, Usuario, CodRec)"
                                " VALUES (CURRENT_DATE, CURRENT_TIME, 2, 'FECHAMENTO', 3, 'TESOURARIA', ?)"),
                 {cheque});

        visto = false;
        UiTest::quandoAberta<TfrmExtratoPortador>(
            [](TfrmExtratoPortador *e) {
                QCOMPARE(e->lblCliente->text(), QStringLiteral("JOALHERIA AURORA"));
                // The first transfer's bank row also belongs to this title but is left out of the
                // list.
                QCOMPARE(e->DBGrid1->rowCount(), 2);
                QCOMPARE(e->DBGrid1->item(0, 0)->text(), QStringLiteral("OURO FINO"));
                QCOMPARE(e->DBGrid1->item(0, 1)->text(), QStringLiteral("FORNECEDOR"));
                // The history was typed in small letters and comes back in capitals, with more
                // text after the dash.
                QVERIFY(e->DBGrid1->item(0, 4)->text().startsWith(QStringLiteral("PAGO AO FORNECEDOR - ")));
                QCOMPARE(e->DBGrid1->item(1, 0)->text(), QStringLiteral("ZECA CAIXA"));
                QCOMPARE(e->DBGrid1->item(1, 1)->text(), QStringLiteral("FUNCIONÁRIO"));
                // The printed history: the title in the heading, a line per row.
                QList<QStringList> paginas;
                // The previous output is put back before any check on the pages, since a failing
                // check returns at once and would leave the printer writing to a dead local.
                const auto anterior =
                    TextPrinter::setOutput([&paginas](const TextPrinter &rd) { paginas = rd.pageTexts(); });
                e->btnImprimir->click();
                TextPrinter::setOutput(anterior);
                QCOMPARE(paginas.size(), 1);
                const QStringList &p = paginas.first();
                QVERIFY(p.at(0).contains(QStringLiteral("Extrato de Portadores")));
                QVERIFY(p.at(1).contains(QStringLiteral("Cliente: JOALHERIA AURORA")));
                QVERIFY(p.at(2).contains(QStringLiteral(" - Lancamento: ") + e->lblLancamento->text()));
                QVERIFY(p.at(5).startsWith(QStringLiteral("OURO FINO")));
                QVERIFY(p.at(5).contains(QStringLiteral("FORNECEDOR")));
                QVERIFY(p.at(6).startsWith(QStringLiteral("ZECA CAIXA")));
                QVERIFY(p.at(6).contains(QStringLiteral("FUNCION")));   // the date overprints the rest in plain text
                QVERIFY(p.at(7).trimmed().isEmpty());
                e->btnSair->click();
            },
            &visto);
        acao(f, QStringLiteral("Ver extrato"))->trigger();
        QVERIFY(visto);
    }

    // A user with no employee in the register is refused; nothing written.
    void usuarioSemFuncionario()
    {
        const QString antes = Session::CodFuncionario;
        // Set before the window is built, so it holds whether the code is read at opening or when
        // processing.
        Session::CodFuncionario = QStringLiteral("0");
        TfrmTransferenciaPortador t(dinheiro);
        UiTest::show(&t);
        QTest::keyClicks(t.edtHistorico, QStringLiteral("historico valido"));
        dialogs->answers = {true};
        // Called directly because its return value tells the refusal, which click() would not
        // give. The history is valid, leaving the missing employee as the reason.
        QVERIFY(!t.btnProcessarClick());
        QVERIFY(dialogs->contains(QStringLiteral("falta colocar o código do funcionário")));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM portador WHERE CodRec = ?"), {dinheiro}), 0);
        Session::CodFuncionario = antes;
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TstTelasPortador)
#include "tst_telasportador.moc"
