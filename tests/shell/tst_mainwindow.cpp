/*
 * Drives the real main window and its login dialog with Qt Test against a MySQL schema created for
 * the run, and checks widgets, session values and table rows. The tests share that database, the
 * static Session values, the clock and a counter of program endings; only the connection, clock
 * and counter are reset between tests, so rows and session values carry over. The first test must
 * run first, because it needs the configuration file to be absent and then writes the files that
 * later windows start from. Modal logins are answered from a timer scheduled before the window or
 * button that opens them.
 */
#include "tests/common/conferelivrocaixa.h"
#include "tests/common/uitest.h"
#include "banking/livrocaixa.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/emtransacao.h"
#include "platform/marcalivrocaixa.h"
#include "platform/password.h"
#include "shell/actioncatalog.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "shell/tfrmpincipal.h"
#include "shell/tlogin.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QAction>
#include <QBarSet>
#include <QChartView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <QImage>
#include <QSysInfo>
#include <QTest>

namespace {

// Used three ways: as the database schema, as the key of the work directory, and as the text
// written to banco.txt.
const QString kSchema = QStringLiteral("tst_mainwindow");

QString sysTxt() { return TestDb::workDir(kSchema) + "/C/Arquivos de programas/Quelvar/sys.txt"; }

// Creates the missing parent folders, replaces any old content and ends the text with CR LF. The
// return type has to be void because QVERIFY leaves the function with a bare return; that return
// ends this helper only, not the test calling it.
void escreve(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8() + "\r\n");
}

// Gives null both when no modal widget is open and when the modal one is not a login, so callers
// can poll it.
TLogin *dialogoDeLogin() { return qobject_cast<TLogin *>(QApplication::activeModalWidget()); }

// The login runs modally inside whatever waits for events: the person's
// part is played from a timer, inside the dialog's own event loop.
void quandoLogin(std::function<void(TLogin *)> acao)
{
    // Polls every 10 ms and must be started before the call that opens the dialog, since that call
    // may not return until the dialog closes. Variables the action captures by reference have to
    // live until it has run.
    auto *t = new QTimer;
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, t, [t, acao] {
        TLogin *d = dialogoDeLogin();
        if (!d || !d->isVisible())
            return;
        // Stopped before the action, because the action can enter another event loop in which the
        // timer would fire again. It is released with deleteLater since its own signal is still
        // being delivered.
        t->stop();
        t->deleteLater();
        // Activating the dialog gives it the keyboard focus, which tests that type into
        // QApplication::focusWidget() depend on.
        QApplication::setActiveWindow(d);
        acao(d);
    });
    t->start();
}

// Shows the main window and leaves its login without ending the program.
void mostraSemLogin(TfrmPincipal &w)
{
    bool fechado = false;
    quandoLogin([&](TLogin *d) {
        // Closing with done() leaves the ending counter untouched, as botaoSairPergunta checks.
        // Pressing Escape in the dialog is different: loginPeloTecladoComPerfilLimitado expects
        // that to end the program.
        d->done(QDialog::Rejected);
        fechado = true;
    });
    w.show();
    QTRY_VERIFY(fechado);
    // The flag is set while the dialog's loop is still unwinding, so a second wait makes sure that
    // no modal widget remains before the caller goes on.
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase once and init
// before each test and each data row. Moving a slot can therefore change what it finds in the
// database.
class TstMainWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(kSchema);
        // Replaces the action that would end the application with a counter, so the test process
        // survives and each test can check how many endings were asked for.
        TfrmPincipal::EncerraAplicacao = [this] { ++m_encerramentos; };
    }

    void init()
    {
        // A test may close the shared connection and then stop at a failed check before opening it
        // again; reopening here keeps that failure from spreading to the next test.
        if (!Db::main().isOpen())
            QVERIFY(Db::main().open());
        m_encerramentos = 0;
        Clock::clearFixed();
    }

    // Runs first: no sys.txt anywhere yet.
    void semArquivoDeConfiguracao()
    {
        // A product with NULL stock serves as a probe. A normal start turns such a value into 0,
        // as criacaoConectaECorrige shows, so finding it still NULL later proves that the
        // corrections did not run.
        Db::exec("INSERT INTO cadprod (codprod, descricao, revenda, qtestoque) VALUES (900, 'X', 'N', NULL)");
        // Closed before the window is built, so that an open connection afterwards could only come
        // from the constructor.
        Db::main().close();
        QFile::remove(sysTxt());   // left by an earlier run
        QVERIFY(!QFile::exists(sysTxt()));
        RecordingDialogs dialogs;
        TfrmPincipal w;
        QVERIFY(w.encerrado());
        QCOMPARE(m_encerramentos, 1);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Error);
        QCOMPARE(dialogs.shown[0].caption, QString("Atenção!"));
        QCOMPARE(dialogs.shown[0].text,
                 QString("Está faltando o arquivo de configuração do sistema procure o responsável pelo sistema."));
        // After C++ escaping, the expected path has two backslashes after the drive and one before
        // the file name.
        QCOMPARE(w.ArquivoConfiguracao, QString("C:\\\\bkp\\sys.txt"));
        // No connection was opened, so not one statement ran anywhere.
        QVERIFY(!Db::main().isOpen());
        QVERIFY(Db::main().open());
        QVERIFY(Db::scalar("SELECT qtestoque FROM cadprod WHERE codprod = 900").isNull());
        Db::exec("DELETE FROM cadprod WHERE codprod = 900");

        // Written last because the checks above need sys.txt to be missing. If one of them fails,
        // the test returns before this point and the later tests start without the file.
        escreve(sysTxt(), TestDb::host());
        escreve(TestDb::workDir(kSchema) + "/prog/banco.txt", kSchema);
    }

    void criacaoConectaECorrige()
    {
        // Two separate corrections are covered: 901 is for resale with NULL stock and must become
        // 0, while 902 is not for resale and must lose its stock of 7.
        Db::exec("INSERT INTO cadprod (codprod, descricao, revenda, qtestoque) VALUES (901, 'A', 'S', NULL), "
                 "(902, 'B', 'N', 7)");
        // All three account columns start as NULL, and the start of the program must set each of
        // them to 1.
        Db::exec("INSERT INTO contasreceber (codrec, vlliq, codbanco, codcaixa, codconta) VALUES (900, 10, NULL, "
                 "NULL, NULL)");
        RecordingDialogs dialogs;
        TfrmPincipal w;
        QVERIFY2(!w.encerrado(), qPrintable(dialogs.last()));
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(w.StatusBar1[4]->text(), QString("Servidor: ") + TestDb::host());
        QCOMPARE(Session::CodCarregamento, QString("0"));
        QCOMPARE(Session::CodVendedorCarregamento, QString("0"));
        QCOMPARE(Db::scalar("SELECT qtestoque FROM cadprod WHERE codprod = 901").toDouble(), 0.0);
        QCOMPARE(Db::scalar("SELECT qtestoque FROM cadprod WHERE codprod = 902").toDouble(), 0.0);
        const auto rec = Db::first("SELECT codbanco, codcaixa, codconta FROM contasreceber WHERE codrec = 900");
        QVERIFY(rec);
        QCOMPARE(rec->value(0).toInt(), 1);
        QCOMPARE(rec->value(1).toInt(), 1);
        QCOMPARE(rec->value(2).toInt(), 1);
        Db::exec("DELETE FROM cadprod WHERE codprod IN (901, 902)");
        Db::exec("DELETE FROM contasreceber WHERE codrec = 900");
        // Before any login every action with a right is disabled.
        QVERIFY(!w.catalogo()->action("CadCliente")->isEnabled());
        // This action is tied to no right, so it is enabled even before a login. Log-off is
        // stricter: logoffLimpaUsuario expects no enabled action at all while the dialog is open.
        QVERIFY(w.catalogo()->action("OpOrcamentos")->isEnabled());
    }

    // The receivables given the first account and management account when
    // the program starts: the cash book sums them under another account (or
    // at all, once they name a management account), and the days they stand
    // on are summed again.
    void contasDosRecebimentosNoLivroCaixa()
    {
        Db::exec("INSERT INTO cadcliente (codcli, cliente) VALUES (910, 'ANA')");
        // Each row lacks a different column: 910 has no bank account and 911 has no management
        // account. Neither may count for bank 1 until the program start fills the gap.
        Db::exec("INSERT INTO contasreceber (codrec, codcli, vlliq, dtquitacao, codbanco, codcaixa, codconta) VALUES"
                 " (910, 910, 40, CURRENT_DATE - INTERVAL 6 DAY, NULL, 1, 1),"
                 " (911, 910, 25, CURRENT_DATE - INTERVAL 5 DAY, 1, 1, NULL)");
        ConfereLivroCaixa::Base();
        // The cash book must agree before the window is built, so that a day found divergent
        // afterwards can only come from the corrections made at start.
        QCOMPARE(LivroCaixa::DiasDivergentes(Db::main()), QList<QDate>());
        const auto noCaixa = [] {
            LivroCaixa::Filtro f;
            // The date comes from the server because the rows were inserted with CURRENT_DATE. The
            // range runs from seven days ago to today and so covers the rows at six and five days.
            f.d1 = Db::scalar("SELECT CURRENT_DATE - INTERVAL 7 DAY").toDate();
            f.d2 = f.d1.addDays(7);
            f.banco = 1;
            return LivroCaixa::Pesquisa(f).saldos.creditos;
        };
        // Taken before the window exists; comparing against it keeps the check independent of
        // other receipts already in the period.
        const qint64 antes = noCaixa();

        RecordingDialogs dialogs;
        TfrmPincipal w;
        QVERIFY2(!w.encerrado(), qPrintable(dialogs.last()));
        // The sums are in hundredths: 40.00 gives 4000 and 25.00 gives 2500, together 6500.
        QCOMPARE(noCaixa(), antes + 6500);
        QCOMPARE(LivroCaixa::DiasDivergentes(Db::main()), QList<QDate>());
        Db::emTransacao([] {
            // The days are marked while the rows still exist, since the condition selects them by
            // codrec; after the delete it would match nothing. Marking and deleting share one
            // transaction.
            MarcaLivroCaixa::Linhas(MarcaLivroCaixa::Tabela::Receber, "codrec IN (910, 911)", {});
            Db::exec("DELETE FROM contasreceber WHERE codrec IN (910, 911)");
            Db::exec("DELETE FROM cadcliente WHERE codcli = 910");
        });
    }

    void legendaRola()
    {
        TfrmPincipal w;
        QVERIFY(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d\\d\\.\\d\\d$").match(VersaoDoExecutavel()).hasMatch());
        const QString inicial = w.windowTitle();
        QVERIFY(inicial.startsWith("Zentrivo - Versão: " + VersaoDoExecutavel() + QString(19, ' ')));
        QVERIFY(inicial.endsWith(QString(22, ' ')));
        w.Timer1Timer();
        // One tick moves the first character to the end, so the text keeps its length and its runs
        // of blanks.
        QCOMPARE(w.windowTitle(), inicial.mid(1) + inicial.at(0));
        // One tick was already made above, so counting from 1 to size - 1 brings the total to
        // exactly size ticks, a full turn. Only the last of them may show the starting text again.
        for (int i = 1; i < inicial.size(); ++i) {
            w.Timer1Timer();
            QCOMPARE(w.windowTitle().size(), inicial.size());
            if (i < inicial.size() - 1)
                QVERIFY(w.windowTitle() != inicial);
        }
        QCOMPARE(w.windowTitle(), inicial);
        QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(w.StatusBar1[0]->text()).hasMatch());
    }

    // The list covers yesterday, today and tomorrow, each with the year in which that day falls.
    // It is sorted by the dd/MM/yyyy text and not by date: on 31/12/2026 the birthday of
    // 01/01/2027 comes first, then 30/12/2026, then 31/12/2026.
    void aniversariantes_data()
    {
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<QStringList>("lista");
        QTest::newRow("31/12: a virada do ano")
            << QDate(2026, 12, 31) << QStringList{"01/01/2027 C", "30/12/2026 A", "31/12/2026 B"};
        QTest::newRow("01/01: a virada do ano")
            << QDate(2027, 1, 1) << QStringList{"01/01/2027 C", "02/01/2027 D", "31/12/2026 B"};
        QTest::newRow("30/11: fim de mês em ordem de texto")
            << QDate(2026, 11, 30) << QStringList{"01/12/2026 G", "29/11/2026 E", "30/11/2026 F"};
        // In a year without 29 February, a birthday on that day is still listed on 1 March, next
        // to the one of 28 February, and keeps the text 29/02 with the current year.
        QTest::newRow("01/03 de ano sem 29/02")
            << QDate(2027, 3, 1) << QStringList{"01/03/2027 J", "28/02/2027 I", "29/02/2027 H"};
        QTest::newRow("ninguém") << QDate(2026, 7, 15) << QStringList{};
    }

    void aniversariantes()
    {
        QFETCH(QDate, hoje);
        QFETCH(QStringList, lista);
        // The test runs once per data row, so the table is emptied first; otherwise the customers
        // would be inserted again for each row.
        Db::exec("DELETE FROM cadcliente");
        // K has no birth date and appears in none of the expected lists.
        Db::exec("INSERT INTO cadcliente (cliente, dtnascimento, tel1, tel2) VALUES "
                 "('A', '1990-12-30', '(85) 1111-1111', NULL), ('B', '1985-12-31', NULL, NULL), "
                 "('C', '1970-01-01', NULL, NULL), ('D', '1999-01-02', NULL, NULL), "
                 "('E', '1980-11-29', NULL, NULL), ('F', '1980-11-30', NULL, NULL), "
                 "('G', '1980-12-01', NULL, NULL), ('H', '2000-02-29', NULL, NULL), "
                 "('I', '1990-02-28', NULL, NULL), ('J', '1990-03-01', NULL, NULL), "
                 "('K', NULL, NULL, NULL)");
        QStringList obtida;
        for (const Aniversariante &a : ListaAniversariantes(hoje))
            obtida << a.data + " " + a.cliente;
        QCOMPARE(obtida, lista);
    }

    void painelDeAniversariantes()
    {
        Db::exec("DELETE FROM cadcliente");
        Db::exec("INSERT INTO cadcliente (cliente, dtnascimento, tel1, tel2) VALUES "
                 "('ONTEM', '1990-12-30', '1', '2'), ('HOJE', '1985-12-31', '3', '4'), "
                 "('AMANHA', '1970-01-01', '5', '6')");
        Clock::setFixed(QDateTime(QDate(2026, 12, 31), QTime(9, 0)));
        TfrmPincipal w;
        // isHidden() reads the panel's own state. isVisible() would be false here in any case,
        // because the window itself is never shown.
        QVERIFY(w.Panel4->isHidden());
        // Called directly rather than through show(), so the panel is filled without a login to
        // answer.
        w.FormShow();
        QVERIFY(!w.Panel4->isHidden());
        QCOMPARE(w.Panel5->text(), QString("Relação de Aniversariantes"));
        QTableWidget *g = w.DBGrid1;
        QCOMPARE(g->rowCount(), 3);
        QStringList titulos;
        for (int c = 0; c < g->columnCount(); ++c)
            titulos << g->horizontalHeaderItem(c)->text();
        QCOMPARE(titulos, (QStringList{"Data", "Cliente", "Tel1", "Tel2"}));
        // 01/01/2027, 30/12/2026, 31/12/2026
        QCOMPARE(g->item(0, 1)->text(), QString("AMANHA"));
        QCOMPARE(g->item(0, 2)->text(), QString("5"));
        QCOMPARE(g->item(0, 3)->text(), QString("6"));
        // Tomorrow's row keeps the default look, yesterday's has red text and today's a yellow
        // background. The row order is again that of the date text.
        QCOMPARE(g->item(0, 0)->foreground().style(), Qt::NoBrush);
        QCOMPARE(g->item(0, 0)->background().style(), Qt::NoBrush);
        QCOMPARE(g->item(1, 1)->text(), QString("ONTEM"));
        QCOMPARE(g->item(1, 1)->foreground().color(), QColor(Qt::red));
        QCOMPARE(g->item(2, 1)->text(), QString("HOJE"));
        QCOMPARE(g->item(2, 1)->background().color(), QColor(Qt::yellow));

        Db::exec("DELETE FROM cadcliente");
        w.FormShow();
        QVERIFY(w.Panel4->isHidden());
    }

    void botaoSairPergunta()
    {
        RecordingDialogs dialogs;
        TfrmPincipal w;
        mostraSemLogin(w);
        // Refuses the coming question, so the window must stay open and no ending may be counted.
        dialogs.answers = {false};
        w.btnSair->click();
        QCOMPARE(dialogs.shown.last().kind, Dialogs::Kind::Question);
        QCOMPARE(dialogs.shown.last().caption, QString("Pergunta"));
        QCOMPARE(dialogs.shown.last().text, QString("Deseja fechar o sistema?"));
        QVERIFY(w.isVisible());
        QCOMPARE(m_encerramentos, 0);
        dialogs.answers = {true};
        w.btnSair->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(m_encerramentos, 1);
        // The menu entry closes without a question.
        QVERIFY(Db::main().open());
        TfrmPincipal w2;
        mostraSemLogin(w2);
        // The recorder already holds the two questions from the first window, so the count is
        // compared before and after instead of with zero.
        const int perguntas = dialogs.count(Dialogs::Kind::Question);
        w2.Sair1Click();
        QVERIFY(!w2.isVisible());
        QCOMPARE(dialogs.count(Dialogs::Kind::Question), perguntas);
    }

    // "Sair" closes the program even when the day's stock snapshot cannot be
    // written: the person is told, then the program ends.
    void sairComFalhaNoEstoqueDoDia()
    {
        Db::exec("UPDATE cadparametos SET GeraEstoque = 'S'");
        Db::exec("DELETE FROM estoque");
        Db::exec("INSERT INTO cadprod (codprod, descricao, revenda, qtestoque) VALUES (950, 'ANEL', 'S', 1)");
        // The trigger rejects each insert into estoque with a known text, which the error dialog
        // must then show.
        Db::exec("CREATE TRIGGER falha_estoque BEFORE INSERT ON estoque FOR EACH ROW "
                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'disco cheio'");
        RecordingDialogs dialogs;
        TfrmPincipal w;
        mostraSemLogin(w);
        const QString antes = Session::NomeUsuario;
        // Session is static and the login was dismissed, so a user name is put in by hand; the old
        // value is kept to be restored.
        Session::NomeUsuario = QStringLiteral("VENDEDOR");   // someone is logged in
        dialogs.clear();
        dialogs.answers = {true};
        w.btnSair->click();
        // Everything is restored before the checks, because a failed check leaves the test at once
        // and the trigger, the user name and the setting would then affect the tests that follow.
        Session::NomeUsuario = antes;
        QVERIFY(Db::main().open());
        Db::exec("DROP TRIGGER falha_estoque");
        Db::exec("DELETE FROM cadprod WHERE codprod = 950");
        Db::exec("UPDATE cadparametos SET GeraEstoque = 'N'");
        // The first dialog is the question about closing and the second is the error about the
        // snapshot.
        QCOMPARE(dialogs.shown.size(), 2);
        QCOMPARE(dialogs.shown[1].kind, Dialogs::Kind::Error);
        QVERIFY2(dialogs.shown[1].text.contains(QStringLiteral("disco cheio")), qPrintable(dialogs.shown[1].text));
        QVERIFY(dialogs.shown[1].text.contains(QStringLiteral("O sistema será fechado.")));
        QVERIFY(!w.isVisible());
        QCOMPARE(m_encerramentos, 1);
        QCOMPARE(Db::scalar("SELECT COUNT(*) FROM estoque").toInt(), 0);
    }

    // The program as a person meets it: the window comes up, the login
    // dialog asks for name and password, and the profile decides what opens.
    void loginPeloTecladoComPerfilLimitado()
    {
        // The columns hold 'S' for a granted right, and the comparison is exact: the lower case
        // 's' in CadEmpresa must not grant it.
        Db::exec("INSERT INTO cadperfil (codperfil, perfil, CadClient, OpVendaProdutos, RelTpVenda, CadEmpresa, "
                 "AnCaixaSimples) VALUES (2, 'BALCAO', 'S', 'S', 'S', 's', 'N')");
        Db::exec("INSERT INTO cadusuario (codusur, login, senha, perfil, status, codcaixa) VALUES (12, 'VENDEDOR', ?, "
                 "'2', 'S', 1)",
                 {Senha::hash("abc")});
        Db::exec("UPDATE cadparametos SET GeraEstoque = 'S', UltBackup = NULL");
        Db::exec("DELETE FROM cadprod");
        Db::exec("INSERT INTO cadprod (codprod, descricao, revenda, qtestoque) VALUES (1, 'ANEL', 'S', 3)");
        Db::exec("DELETE FROM estoque");
        // The static session may still hold a user from an earlier test, which would make the
        // check of the new login meaningless.
        Session::NomeUsuario.clear();
        // One second past 18:00 on a Monday, enough for the evening greeting; the tests fixed at
        // 9:00 expect "Bom dia".
        Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(18, 0, 1)));

        RecordingDialogs dialogs;
        TfrmPincipal w;
        QString nomeDigitado, senhaDigitada, data;
        bool entrou = false;
        quandoLogin([&](TLogin *dlg) {
            // Read while the dialog is still open, which shows that the date is in place before
            // anyone has logged in.
            data = w.StatusBar1[1]->text();
            QTest::keyClicks(dlg->ValorNome, "vendedor");
            nomeDigitado = dlg->ValorNome->text();
            QTest::keyClick(dlg->ValorNome, Qt::Key_Return);
            // The keys go to whatever has the focus, so this also proves that Return in the name
            // field moved on to the password.
            QTest::keyClicks(QApplication::focusWidget(), "ABC");
            senhaDigitada = dlg->ValorSenha->text();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            entrou = true;
        });
        w.show();
        QTRY_VERIFY(entrou);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
        QCOMPARE(data, QString(" Hoje é segunda-feira , 15 de junho de 2026"));
        QCOMPARE(nomeDigitado, QString("VENDEDOR"));
        QCOMPARE(senhaDigitada, QString("abc"));   // typed in capitals, kept in lower case

        QCOMPARE(Session::NomeUsuario, QString("VENDEDOR"));
        QCOMPARE(Session::CodUsuario, QString("12"));
        ActionCatalog *c = w.catalogo();
        QVERIFY(c->action("CadCliente")->isEnabled());          // right column CadClient
        QVERIFY(c->action("OpVendaProdutos")->isEnabled());
        QVERIFY(c->action("AnVendTpPag")->isEnabled());         // right column RelTpVenda
        QVERIFY(!c->action("CadEmpresa")->isEnabled());         // "s" is not "S"
        QVERIFY(!c->action("AnMovCaixa")->isEnabled());
        QVERIFY(!c->action("CadUsuario")->isEnabled());
        QVERIFY(c->action("OpOrcamentos")->isEnabled());        // no right at all
        QCOMPARE(w.Label3->text(), QString("Boa noite VENDEDOR !!!"));
        QVERIFY(!w.Label3->isHidden());
        QVERIFY(!w.Label4->isHidden());                         // never backed up
        QVERIFY(w.chtMeta->isHidden());                         // no employee
        QCOMPARE(w.pstatus[2]->text(), QString("00012"));
        QCOMPARE(w.pstatus[3]->text(), QString("VENDEDOR"));
        // The login itself wrote the day's stock snapshot: one product is in stock, so one row
        // carries the user's name.
        QCOMPARE(Db::scalar("SELECT COUNT(*) FROM estoque WHERE usuario = 'VENDEDOR'").toInt(), 1);
        // The office bar: this workstation, the server and its date, the
        // last backup ("nenhuma" when there never was one).
        QCOMPARE(w.Label4->text(), QString("Última Cópia de Segurança feita foi em nenhuma"));
        QCOMPARE(w.pstatus[11]->text(), QString("nenhuma"));
        QCOMPARE(w.pstatus[5]->text(), QSysInfo::machineHostName());
        QVERIFY(!w.pstatus[5]->text().isEmpty());
        const QString endereco =
            Db::scalar("select host from information_schema.processlist where id = connection_id()").toString();
        // The server reports the client as host and port together, so the panel, which shows the
        // host alone, has to be a prefix of it.
        QVERIFY2(!w.pstatus[7]->text().isEmpty() && endereco.startsWith(w.pstatus[7]->text()),
                 qPrintable(w.pstatus[7]->text() + " / " + endereco));
        QVERIFY(w.pstatus[7]->text() != QLatin1String("0.0.0.0"));
        // The expected date is read from the server, so this panel must ignore the clock fixed
        // above.
        QCOMPARE(w.pstatus[12]->text(), "Data do Sistema : "
                     + Db::scalar("select current_date").toDate().toString("dd/MM/yyyy"));
        QVERIFY(w.pstatus[13]->text().startsWith("Servidor : "));
        QVERIFY(w.pstatus[13]->text().size() > QString("Servidor : ").size());
        // Every tool-bar button shows a glyph (drawn, not an empty picture).
        for (const char *botao : {"btnCadCliente", "btnCadProduto", "btnOpOrcamentos", "btnOpVendaProdutos",
                                  "btnOpServicos", "btnRelImpressao"}) {
            auto *b = w.findChild<QToolButton *>(botao);
            QVERIFY2(b, botao);
            const QImage img = b->icon().pixmap(b->iconSize()).toImage();
            bool desenhado = false;
            // The scan ends at the first pixel that is not fully transparent; an empty picture has
            // none and leaves the flag false.
            for (int y = 0; y < img.height() && !desenhado; ++y)
                for (int x = 0; x < img.width() && !desenhado; ++x)
                    desenhado = qAlpha(img.pixel(x, y)) > 0;
            QVERIFY2(desenhado, botao);
        }

        // Log-off: nobody's rights while the dialog asks again; Escape ends the program.
        bool semDireitos = false;
        quandoLogin([&](TLogin *dlg) {
            // Sampled inside the dialog, because the state that matters is the one during the wait
            // for a new login.
            semDireitos = !c->action("CadCliente")->isEnabled();
            QTest::keyClick(dlg->ValorNome, Qt::Key_Escape);
        });
        w.btnLogoff->click();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(semDireitos);
        QCOMPARE(m_encerramentos, 1);
        QVERIFY(w.encerrado());
    }

    void metaDeVendas()
    {
        Db::exec("DELETE FROM cadfunc");
        Db::exec("INSERT INTO cadfunc (codfunc, nome, apelido, dtnascimento) VALUES (40, 'JOSE DA SILVA', 'ZE', "
                 "'1980-01-20')");
        Db::exec("INSERT INTO cadmetavenda (Mes, Ano, CodFunc, Valor) VALUES (6, 2026, 40, 5000)");
        // Only 9001 and 9002 count, 1000 + 500 = 1500: 9003 falls in May and 9004 has Estatistica
        // 'N'. Order 9002 is dated after the fixed day, 15 June, so the whole month is summed.
        Db::exec("INSERT INTO pedido (numped, codfunc, dtpedido, Estatistica, vlliquido) VALUES "
                 "(9001, 40, '2026-06-02', 'S', 1000), (9002, 40, '2026-06-20', 'S', 500), "
                 "(9003, 40, '2026-05-30', 'S', 700), (9004, 40, '2026-06-03', 'N', 900)");
        Db::exec("INSERT INTO cadusuario (codusur, login, senha, perfil, status, codcaixa, CodFunc) VALUES "
                 "(13, 'ZE', ?, '1', 'S', 1, 40)",
                 {Senha::hash("ze")});
        Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
        RecordingDialogs dialogs;
        TfrmPincipal w;
        TLogin dlg(&w);
        dlg.show();
        dlg.ValorNome->setText("ZE");
        dlg.ValorSenha->setText("ze");
        // The handler is called directly and finishes before returning, so no timer is needed
        // here.
        dlg.BitBtn1Click();
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
        QCOMPARE(Session::CodFuncionario, QString("40"));
        QVERIFY(!w.chtMeta->isHidden());
        QCOMPARE(w.Meta->at(0), 5000.0);
        QCOMPARE(w.Venda->at(0), 1500.0);
        QCOMPARE(w.Label3->text(), QString("Bom dia ZE !!!"));
    }

    // One key press opens its tool once, also when the focus moved while
    // the tool was open.
    void teclaAbreFerramentaUmaVez_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("tela");
        QTest::newRow("F7") << int(Qt::Key_F7) << "TfrmConsultaProdutos";
        QTest::newRow("F2") << int(Qt::Key_F2) << "TfrmNomenclatura";
        QTest::newRow("F9") << int(Qt::Key_F9) << "TfrmCalculaTroco";
    }

    void teclaAbreFerramentaUmaVez()
    {
        QFETCH(int, tecla);
        QFETCH(QString, tela);
        RecordingDialogs dialogs;
        TfrmPincipal w;
        bool fechado = false;
        quandoLogin([&](TLogin *d) {
            d->done(QDialog::Rejected);
            fechado = true;
        });
        w.show();
        QTRY_VERIFY(fechado);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        int abertas = 0;
        ScreenRegistry::add(tela, [&](QWidget *dono) {
            ++abertas;
            auto *d = new QDialog(dono);
            // A person closes the tool; a window manager gives the focus
            // back to the main window only later.
            QTimer::singleShot(30, d, [d, &w] {
                d->reject();
                if (QWidget *f = QApplication::focusWidget())
                    f->clearFocus();
                w.btnLogoff->clearFocus();
            });
            return d;
        });
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The button must be able to take the keyboard focus, because the case tested starts with
        // the focus on a child and loses it while the tool is open.
        w.btnLogoff->setFocusPolicy(Qt::StrongFocus);
        UiTest::foca(w.btnLogoff);
        QCOMPARE(QApplication::focusWidget(), w.btnLogoff);
        QWidget *alvo = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
        QTest::keyClick(alvo, Qt::Key(tecla));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // Waits well beyond the 30 ms after which the tool closes, so that a second opening
        // arriving late would still be counted.
        QTest::qWait(100);
        QCOMPARE(abertas, 1);
    }

    // Log-off leaves nothing of the last user on screen and nothing can be
    // started until the next login.
    void logoffLimpaUsuario()
    {
        Db::exec("INSERT INTO cadusuario (codusur, login, senha, perfil, status, codcaixa) VALUES (14, 'LUIZA', ?, "
                 "'1', 'S', 1)",
                 {Senha::hash("lu")});
        Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
        RecordingDialogs dialogs;
        TfrmPincipal w;
        {
            // The inner scope destroys this dialog before the log-off, leaving only the one that
            // the window opens itself.
            TLogin dlg(&w);
            dlg.show();
            dlg.ValorNome->setText("LUIZA");
            dlg.ValorSenha->setText("lu");
            dlg.BitBtn1Click();
        }
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
        QCOMPARE(w.Label3->text(), QString("Bom dia LUIZA !!!"));
        QCOMPARE(w.btnLogoff->text(), QString("Logoff de: LUIZA"));
        QCOMPARE(w.pstatus[3]->text(), QString("LUIZA"));
        QVERIFY(w.catalogo()->action("CadCliente")->isEnabled());

        // The starting values differ from the expected ones, so the checks on the greeting cannot
        // pass unless the action inside the dialog really ran.
        QString saudacao = "?", botao, menu, usuario, codigo;
        bool saudacaoVisivel = true;
        QStringList habilitadas;
        quandoLogin([&](TLogin *d) {
            saudacao = w.Label3->text();
            saudacaoVisivel = w.Label3->isVisible();
            botao = w.btnLogoff->text();
            menu = w.Logoff1->text();
            usuario = w.pstatus[3]->text();
            codigo = w.pstatus[2]->text();
            for (QAction *a : w.catalogo()->actions())
                if (a->isEnabled())
                    habilitadas << a->objectName();
            // The tool-bar buttons are checked as well as the actions, since a button could stay
            // enabled on its own.
            for (QToolButton *b : w.Panel6->findChildren<QToolButton *>())
                if (b->isEnabled())
                    habilitadas << b->objectName();
            d->done(QDialog::Rejected);
        });
        w.btnLogoff->click();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(saudacao, QString());
        QVERIFY(!saudacaoVisivel);
        QCOMPARE(botao, QString("Logoff"));
        QCOMPARE(menu, QString("Logoff:"));
        QCOMPARE(usuario, QString("USUÁRIO"));
        QCOMPARE(codigo, QString("000000"));
        QCOMPARE(habilitadas, QStringList());
    }

    // The fixed accounts with no payable due this month are named after the
    // first login of the run, and only then.
    void lembreteDeContasFixas()
    {
        Db::exec("DELETE FROM contaspagar");
        Db::exec("INSERT INTO cadcontagerencial (codconta, descricao, Fixa) VALUES (501, 'ALUGUEL', 'S'),"
                 " (502, 'ENERGIA', 'S'), (503, 'INTERNET', 'S'), (504, 'COMPRAS', 'N')");
        const auto titulo = [](int conta, const QDate &venc) {
            Db::exec("INSERT INTO contaspagar (codconta, historico, dtlancamento, dtvencimento, valor, tipo)"
                     " VALUES (?, 'X', ?, ?, 10, 'A')",
                     {conta, venc, venc});
        };
        titulo(502, QDate(2026, 6, 30));   // this month: not named
        titulo(503, QDate(2026, 5, 31));   // last month only
        titulo(501, QDate(2026, 7, 1));    // next month only
        titulo(504, QDate(2026, 5, 1));    // not a fixed account
        const QStringList esperadas{"501 - ALUGUEL", "503 - INTERNET"};
        // The whole calendar month of the given day counts. For 1 June, the payable due on 30 June
        // removes 502; for 10 July, the one due on 1 July removes 501 and brings 502 back.
        QCOMPARE(ContasFixasSemTitulo(QDate(2026, 6, 1)), esperadas);
        QCOMPARE(ContasFixasSemTitulo(QDate(2026, 7, 10)), QStringList({"502 - ENERGIA", "503 - INTERNET"}));

        Db::exec("INSERT INTO cadusuario (codusur, login, senha, perfil, status, codcaixa) VALUES (15, 'GERENTE', ?, "
                 "'1', 'S', 1)",
                 {Senha::hash("ge")});
        Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
        RecordingDialogs dialogs;
        TfrmPincipal w;
        // The login the dialog will be given when it asks.
        const auto agendaLogin = [](bool &entrou) {
            entrou = false;
            quandoLogin([&entrou](TLogin *d) {
                d->ValorNome->setText("GERENTE");
                d->ValorSenha->setText("ge");
                d->BitBtn1Click();
                entrou = true;
            });
        };
        bool entrou = false;
        agendaLogin(entrou);
        w.show();
        QTRY_VERIFY(entrou);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The reminder must be the only dialog of this login.
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].caption, QString("Contas Fixas"));
        for (const QString &c : esperadas)
            QVERIFY2(dialogs.shown[0].text.contains(c), qPrintable(dialogs.shown[0].text));
        QVERIFY(!dialogs.shown[0].text.contains("ENERGIA"));

        // A log-off and a new login do not repeat it.
        dialogs.clear();
        agendaLogin(entrou);
        w.btnLogoff->click();
        QTRY_VERIFY(entrou);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
        Db::exec("DELETE FROM cadcontagerencial WHERE codconta BETWEEN 501 AND 504");
        Db::exec("DELETE FROM contaspagar");
    }

private:
    // Raised by the hook set in initTestCase and set back to zero before each test, so expected
    // values count from the start of that test.
    int m_encerramentos = 0;
};

// Supplies main() with an application object and runs the slots. The moc output is included below
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
