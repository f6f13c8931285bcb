/*
 * Runs the utility screens in-process against a freshly created database, clicking and typing as a
 * person would, then checks what the screens show, what they write to files and what they leave in
 * the tables. Most of the code concerns the command window: who may use it, how it reports one or
 * several statements, what it writes to the log and to standard error, and whether the cash book
 * still agrees with its rows after a text changes them. Forms are built inside each test, while
 * the database, the Session values and the settings file are shared by the whole run. The initial
 * setup must therefore come first, and tests that change shared state put it back or set their own
 * starting values. Recorded dialogs stand as evidence of each outcome.
 */
#include "platform/db.h"
#include "platform/emtransacao.h"
#include "platform/marcalivrocaixa.h"
#include "platform/navegador.h"
#include "platform/paths.h"
#include "platform/registrofalhas.h"
#include "platform/settings.h"
#include "platform/system.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "shell/telasutilitarios.h"
#include "shell/tfrmdolar.h"
#include "shell/tfrmexecutor.h"
#include "shell/tfrminformes.h"
#include "shell/tfrmtestehardware.h"
#include "tests/common/conferelivrocaixa.h"
#include "tests/common/erropadrao.h"
#include "tests/common/outraestacao.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"
#include "till/quitacao.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTest>

#include <atomic>
#include <thread>

namespace {
// The second station in the cash book test opens this same schema by name, so both connections see
// the same rows.
const QString kSchema = QStringLiteral("tst_utilitarios");

// A file that cannot be opened gives an empty array, the same as an empty file. Callers look for
// expected text in the result, so a missing file fails their checks instead of passing unnoticed.
QByteArray LeArquivo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Enters the text as key events, so the memo receives it the way it does from a keyboard. The memo
// is cleared first because keys insert at the cursor, and an earlier statement would otherwise
// stay joined to the new one.
void Digita(QPlainTextEdit *memo, const QString &texto)
{
    UiTest::foca(memo);
    memo->clear();
    QTest::keyClicks(memo, texto);
}
} // namespace

// Qt Test runs the slots in the order they are declared, and a slot ending in _data fills the rows
// for the slot of the same name. The order matters: product descriptions changed by one test are
// still there for the next, and the product count of 3 is relied on later.
class TstUtilitarios : public QObject
{
    Q_OBJECT

    // Two payables paid on `dia` (1.397,49 and 100,00) of supplier 1, and
    // nothing else payable.
    static void contasDoDia(const QDate &dia)
    {
        // Payables go before suppliers because they refer to them by codfornec, and the new
        // supplier goes in before the rows that name it.
        Db::exec("DELETE FROM contaspagar");
        Db::exec("DELETE FROM cadfornec");
        Db::exec("INSERT INTO cadfornec (codfornec, fornecedor) VALUES (1, 'IMOBILIARIA')");
        // Both amounts are written as doubles, 100.0 included, because the braced list needs both
        // pairs to have one type. The sum is 1497.49, which the cash book tests expect as 149749
        // cents.
        for (const auto &[historico, valor] : {std::pair{"ALUGUEL", 1397.49}, std::pair{"LUZ", 100.0}})
            Db::exec("INSERT INTO contaspagar (codfornec, dtpagamento, vlpago, quitado, codbanco, historico, CodContaN4)"
                     " VALUES (1, ?, ?, 'S', 1, ?, '1.1.1.01')",
                     {dia, valor, QString::fromLatin1(historico)});
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before any form is built: the dollar page test expects its form to have no browser
        // widget.
        qputenv("ZENTRIVO_SEM_NAVEGADOR", "1");
        ConfiguraLocalidade();
        TestDb::createFresh(kSchema);
        // The dollar page test later writes and reads Mapa.html in this folder, so it has to
        // exist.
        QVERIFY(QDir().mkpath(PastaPrograma()));
        RegistraTelasUtilitarios();
        // The three products are the rows the command window tests update. The refusal test counts
        // them to prove that a delete did not run, so a test that adds or removes products here
        // changes that expectation.
        Db::exec("INSERT INTO cadprod (codprod, descricao, revenda) VALUES (1, 'ANEL', 'S'), (2, 'BRINCO', 'S'), "
                 "(3, 'COLAR', 'N')");
        // Currency 2 and client 1 are the ones used by the title that the second station receives.
        Db::exec("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (2, 'PROMISSORIA', 'PR')");
        Db::exec("INSERT INTO cadcliente (codcli, cliente) VALUES (1, 'ANA')");
        Session::CodCaixa = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
    }

    // Screens are found by class name given as text, so a renamed or forgotten registration is not
    // caught by the compiler. The failure message is the name of the screen that was not found.
    void registration()
    {
        for (const char *tela : {"TfrmBackup", "TfrmExecutor", "TfrmTesteHardware", "TfrmInformes", "TfrmDolar",
                                 "TfrmEmail"})
            QVERIFY2(ScreenRegistry::has(QString::fromLatin1(tela)), tela);
    }

    // The administrator types statements: each one's result is checked, a
    // failure shows the database's message, and no rows are shown.
    void executorAdministrator()
    {
        Session::CodUsuario = QStringLiteral("1");
        RecordingDialogs dialogs;
        TfrmExecutor f;
        UiTest::show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("EXECUTOR DE COMANDO"));
        QVERIFY(f.findChildren<QTableView *>().isEmpty());

        // Product 3 is used so that the descriptions of products 1 and 2, compared in the tests of
        // several statements, are left alone.
        Digita(f.Memo1, QStringLiteral("update cadprod set descricao = 'COLAR DE OURO' where codprod = 3"));
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Information);
        QCOMPARE(dialogs.shown[0].caption, QStringLiteral("Atenção"));
        QCOMPARE(dialogs.last(), QStringLiteral("Comando executado com sucesso"));
        // Read back through the database, since the success message alone does not show that the
        // row changed.
        QCOMPARE(Db::scalar("select descricao from cadprod where codprod = 3").toString(), QStringLiteral("COLAR DE OURO"));

        Digita(f.Memo1, QStringLiteral("update tabela_que_nao_existe set x = 1"));
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 2);
        QCOMPARE(dialogs.shown[1].kind, Dialogs::Kind::Error);
        // Only the table name is looked for, as the rest of the wording belongs to the server.
        QVERIFY(dialogs.last().contains(QStringLiteral("tabela_que_nao_existe")));
    }

    // A text of several statements: all of them run and say so; when one
    // after the first fails, the error shows (the ones before it stay done,
    // as a statement that ran does) and the connection goes on working.
    void executorSeveralStatements_data()
    {
        // The last two columns are the descriptions of products 1 and 2 after the text has run.
        // Rows build on one another: the second expects BRINCO 2, left by the first, and the third
        // expects ANEL 3, left by the second. A row run by itself can therefore fail.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("falha");
        QTest::addColumn<QString>("anel");
        QTest::addColumn<QString>("brinco");
        // The select in the middle returns rows nobody reads. The update after it must still run,
        // which BRINCO 2 proves.
        QTest::newRow("all run") << "update cadprod set descricao = 'ANEL 2' where codprod = 1;\n"
                                    "select * from cadprod;\n"
                                    "update cadprod set descricao = 'BRINCO 2' where codprod = 2"
                                 << false << "ANEL 2" << "BRINCO 2";
        // ANEL 3 shows that the statement before the failure is kept, and BRINCO 2 instead of
        // BRINCO 3 shows that the one after it is not run.
        QTest::newRow("second fails") << "update cadprod set descricao = 'ANEL 3' where codprod = 1;\n"
                                         "update tabela_que_nao_existe set x = 1;\n"
                                         "update cadprod set descricao = 'BRINCO 3' where codprod = 2"
                                      << true << "ANEL 3" << "BRINCO 2";
        // The first statement succeeds with a result set, so an error in the second is seen only
        // if the results after the first are read too.
        QTest::newRow("select then failure") << "select * from cadprod; select coluna_errada from cadprod"
                                             << true << "ANEL 3" << "BRINCO 2";
    }
    void executorSeveralStatements()
    {
        QFETCH(QString, texto);
        QFETCH(bool, falha);
        QFETCH(QString, anel);
        QFETCH(QString, brinco);
        Session::CodUsuario = QStringLiteral("1");
        RecordingDialogs dialogs;
        TfrmExecutor f;
        UiTest::show(&f);
        f.Memo1->setPlainText(texto);
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        // One click gives one dialog, however many statements the text holds.
        QCOMPARE(dialogs.shown.size(), 1);
        if (falha) {
            QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Error);
            QVERIFY2(dialogs.last().contains(QStringLiteral("tabela_que_nao_existe"))
                         || dialogs.last().contains(QStringLiteral("coluna_errada")),
                     qPrintable(dialogs.last()));
        } else {
            QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Information);
            QCOMPARE(dialogs.last(), QStringLiteral("Comando executado com sucesso"));
        }
        // These reads also prove that the connection still works after a text that failed or left
        // results pending.
        QCOMPARE(Db::scalar("select descricao from cadprod where codprod = 1").toString(), anel);
        QCOMPARE(Db::scalar("select descricao from cadprod where codprod = 2").toString(), brinco);
    }

    // What a person types in the window may carry a password: a text that
    // fails (here the second time it runs) and can carry one is written to
    // the log and to standard error as its leading words only, whatever
    // quotes it uses, and the server's words about it up to the first that
    // may repeat it; any other text as its digest, every literal "?", and the
    // server's words without what they repeat of it (a one-letter literal
    // cut out of no word of theirs).
    void executorSemSegredoNoRegistro_data()
    {
        // The columns are the text typed, the part that must appear in neither output, and the
        // fragments that must appear in both. A fragment ending in a line break also fixes where
        // the logged line stops.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("segredo");
        QTest::addColumn<QStringList>("anotado");
        QTest::newRow("CREATE USER twice")
            << "CREATE USER 'zt_utilitarios'@'localhost' IDENTIFIED BY 'segredoJanela1'" << "segredoJanela1"
            << QStringList{"comando: CREATE USER …\n", "Operation CREATE USER failed for …\n"};
        // The account does not exist, so this fails on the first run as well as on the second.
        QTest::newRow("ALTER USER of no user")
            << "ALTER USER 'zt_nenhum'@'localhost' IDENTIFIED BY 'segredoJanela2'" << "segredoJanela2"
            << QStringList{"comando: ALTER USER …\n"};
        // No password can be in this text, so its shape is kept: both the quoted value and the
        // number 12345 become "?", while table and column names stay readable.
        QTest::newRow("any text, its literals")
            << "update tabela_que_nao_existe set x = 'segredoJanela3' where y = 12345" << "segredoJanela3"
            << QStringList{"comando: update tabela_que_nao_existe set x = ? where y = ?\n"};
        QTest::newRow("IDENTIFIED BY without quotes")
            << "CREATE USER 'zt_utilitarios'@'localhost' IDENTIFIED BY KSEGREDOJANELA4" << "KSEGREDOJANELA4"
            << QStringList{"comando: CREATE USER …\n", "You have an error in your SQL syntax;"};
        QTest::newRow("IDENTIFIED BY in backquotes")
            << "CREATE USER 'zt_utilitarios'@'localhost' IDENTIFIED BY `KSEGREDOJANELA5`" << "KSEGREDOJANELA5"
            << QStringList{"comando: CREATE USER …\n"};
        // The text is typed in lower case but expected in capitals, so the leading words are
        // logged in a fixed form. The curly quotes are not SQL quotes, yet what they enclose must
        // still stay out of the log.
        QTest::newRow("typographic quotes")
            << QStringLiteral("alter user 'zt_nenhum'@'localhost' identified by “KSEGREDOJANELA6”") << "KSEGREDOJANELA6"
            << QStringList{"comando: ALTER USER …\n"};
        QTest::newRow("SET PASSWORD of a name")
            << "SET PASSWORD FOR 'zt_nenhum'@'localhost' = PASSWORD(KSEGREDOJANELA7)" << "KSEGREDOJANELA7"
            << QStringList{"comando: SET PASSWORD FOR …\n"};
        // The unknown column nao_existe makes the statement fail, so no account row is changed.
        QTest::newRow("MD5 on an account table")
            << "update mysql.global_priv set Priv = JSON_SET(Priv, '$.authentication_string', MD5('KSEGREDOJANELA8'))"
               " where nao_existe = 1"
            << "KSEGREDOJANELA8" << QStringList{"comando: UPDATE …\n"};
        // The misspelt "wher" forces a syntax error, whose message repeats the text from about
        // that point; that repetition must be gone. The literal is the single letter x, and
        // removing it blindly would turn "syntax" into "synta", so the server's phrase is expected
        // whole.
        QTest::newRow("a one-letter literal")
            << "update tabela_que_nao_existe set x = 'x' wher y = 1" << "wher y = 1"
            << QStringList{"You have an error in your SQL syntax; check the manual",
                           "comando: update tabela_que_nao_existe set x = ? wher y = ?\n"};
        // Spellings the server reads and an earlier reading took for other
        // letters: escapes between the words, a hexadecimal or bit literal
        // run as a statement, a text a variable keeps.
        QTest::newRow("escaped tabs between the words")
            << "EXECUTE IMMEDIATE 'ALTER\\tUSER ''zt_nenhum''@''localhost''\\tIDENTIFIED\\tBY ''segredoJanela10'''"
            << "segredoJanela10" << QStringList{"comando: EXECUTE …\n", "erro 1396 do servidor: Operation …\n"};
        QTest::newRow("escaped new lines between the words")
            << "EXECUTE IMMEDIATE 'CREATE\\nUSER ''zt_utilitarios''@''localhost''\\nIDENTIFIED\\nBY ''segredoJanela11'''"
            << "segredoJanela11" << QStringList{"comando: EXECUTE …\n", "erro 1396 do servidor: Operation …\n"};
        // The statement is sent as hexadecimal digits, which the server decodes and runs. Its
        // error can then name things that are not readable in the typed text.
        QTest::newRow("EXECUTE IMMEDIATE X'...'")
            << "EXECUTE IMMEDIATE X'"
                   + QString::fromLatin1(QByteArray("CREATE USER 'zt_utilitarios'@'localhost' IDENTIFIED BY"
                                                    " 'segredoJanela12'")
                                             .toHex())
                   + "'"
            << "segredoJanela12" << QStringList{"comando: EXECUTE …\n", "erro 1396 do servidor: Operation …\n"};
        // The unknown variable at the end makes the whole SET fail. The server's message is kept
        // only up to the name it would repeat.
        QTest::newRow("a variable set to a statement with a password")
            << "SET @zt_v = 'CREATE USER ''zt''@''x'' IDENTIFIED BY ''segredoJanela13''', @@naoexiste = 1"
            << "segredoJanela13" << QStringList{"comando: SET …\n", "Unknown system variable …\n"};
        // A text that makes the session read a backslash as itself: which of
        // its parts are literals the log cannot tell alone, and masks what
        // either reading takes for one.
        QTest::newRow("a backslash read as itself")
            << "SET SESSION sql_mode = 'NO_BACKSLASH_ESCAPES';\n"
               "update tabela_que_nao_existe set x = 'a\\', y = 'segredoJanela14' where z = 1"
            << "segredoJanela14"
            << QStringList{"comando: SET SESSION sql_mode = ?; update tabela_que_nao_existe set x = ?\n"};
    }
    void executorSemSegredoNoRegistro()
    {
        QFETCH(QString, texto);
        QFETCH(QString, segredo);
        QFETCH(QStringList, anotado);
        Session::CodUsuario = QStringLiteral("1");
        // Starts from a known state, as an account left by an interrupted run would change what
        // the first click does.
        Db::exec("DROP USER IF EXISTS 'zt_utilitarios'@'localhost'");
        // A text may change how the session reads what follows: put back.
        const QString modo = Db::scalar("SELECT @@SESSION.sql_mode").toString();
        const QString log = RegistroFalhas::caminho();
        // The log is appended to by earlier tests, so its size is noted and only the bytes after
        // it are examined. A log that does not exist yet has size 0.
        const qint64 antes = QFileInfo(log).size();
        RecordingDialogs dialogs;
        TfrmExecutor f;
        UiTest::show(&f);
        QString erroPadrao;
        {
            // The capture lives only in this block, so that failure messages from the checks below
            // go to the real standard error.
            CapturaErroPadrao captura;
            // CREATE USER succeeds on the first click and fails on the second because the account
            // then exists. Texts that fail at once simply fail twice.
            for (int vez = 0; vez < 2; ++vez) {
                f.Memo1->setPlainText(texto);
                QTest::mouseClick(f.Button1, Qt::LeftButton);
            }
            erroPadrao = captura.texto();
        }
        // Session mode and account are put back before the checks, because a failing QVERIFY or
        // QCOMPARE returns from the function at once and would leave them for the tests that
        // follow.
        Db::exec("SET SESSION sql_mode = ?", {modo});
        Db::exec("DROP USER IF EXISTS 'zt_utilitarios'@'localhost'");
        QCOMPARE(dialogs.shown.last().kind, Dialogs::Kind::Error);
        const QString novo = QString::fromUtf8(LeArquivo(log).mid(antes));
        for (const QString &a : anotado) {
            QVERIFY2(novo.contains(a), qPrintable(a + QStringLiteral("\n---\n") + novo));
            QVERIFY2(erroPadrao.contains(a), qPrintable(a + QStringLiteral("\n---\n") + erroPadrao));
        }
        QVERIFY2(!novo.contains(segredo), qPrintable(novo));
        QVERIFY2(!erroPadrao.contains(segredo), qPrintable(erroPadrao));
    }

    // Button3 empties the memo and Button2 closes the window. The statement typed is never run, so
    // no dialog is expected.
    void executorButtons()
    {
        Session::CodUsuario = QStringLiteral("1");
        TfrmExecutor f;
        UiTest::show(&f);
        Digita(f.Memo1, QStringLiteral("select 1"));
        QTest::mouseClick(f.Button3, Qt::LeftButton);
        QVERIFY(f.Memo1->toPlainText().isEmpty());
        QTest::mouseClick(f.Button2, Qt::LeftButton);
        QVERIFY(!f.isVisible());
    }

    // Nobody else gets the window, by any way it is opened, and a screen left
    // open across a change of user runs nothing.
    void executorRefusedForOthers()
    {
        Session::CodUsuario = QStringLiteral("2");
        {
            // Opening through the registry must give 0, show one error and leave no current screen
            // behind.
            RecordingDialogs dialogs;
            QCOMPARE(ScreenRegistry::open(QStringLiteral("TfrmExecutor"), nullptr), 0);
            QCOMPARE(dialogs.count(Dialogs::Kind::Error), 1);
            QCOMPARE(dialogs.last(), QStringLiteral("Somente o administrador do sistema pode executar comandos."));
            QVERIFY(!ScreenRegistry::current(QStringLiteral("TfrmExecutor")));
        }
        RecordingDialogs dialogs;
        // Built directly, past the registry, to stand for a window that was already open. The
        // click handler is called without a mouse, so the refusal must come from the handler
        // itself and not from a disabled button.
        TfrmExecutor f;
        Digita(f.Memo1, QStringLiteral("delete from cadprod"));
        f.Button1Click();
        QCOMPARE(dialogs.count(Dialogs::Kind::Warning), 1);
        // All three products from the initial setup must still be there.
        QCOMPARE(Db::scalar("select count(*) from cadprod").toInt(), 3);
        Session::CodUsuario = QStringLiteral("1");
    }

    // Statements typed in the window that change rows the cash book sums:
    // the book's figures follow the rows on every day they touch, also when
    // the text ends its own transaction or fails after a change it made.
    void executorLivroCaixa_data()
    {
        // Amounts are whole cents. Each row starts from 139749 for ALUGUEL plus 10000 for LUZ on
        // the first day, 149749 in all; raising ALUGUEL to 1497.49 gives 149749 + 10000 = 159749.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("falha");
        QTest::addColumn<qint64>("saidasDia1");
        QTest::addColumn<qint64>("saidasDia2");
        QTest::addColumn<qint64>("saidasAntes");   // paid before both days
        QTest::newRow("update") << "update contaspagar set vlpago = 1497.49 where historico = 'ALUGUEL'" << false
                                << qint64(159749) << qint64(0) << qint64(0);
        QTest::newRow("delete") << "delete from contaspagar where historico = 'ALUGUEL'" << false << qint64(10000)
                                << qint64(0) << qint64(0);
        QTest::newRow("insert")
            << "insert into contaspagar (codfornec, dtpagamento, vlpago, quitado, codbanco, historico, CodContaN4)"
               " values (1, '2026-03-11', 50, 'S', 1, 'AGUA', '1.1.1.01')"
            << false << qint64(149749) << qint64(5000) << qint64(0);
        // Two days change at once: the day the row leaves falls to 10000 and the day it reaches
        // rises to 139749.
        QTest::newRow("moved to another day")
            << "update contaspagar set dtpagamento = '2026-03-11' where historico = 'ALUGUEL'" << false << qint64(10000)
            << qint64(139749) << qint64(0);
        // The new date lies far outside both days under test, so the amount is seen only in the
        // balance carried into later periods.
        QTest::newRow("moved to 2001")
            << "update contaspagar set dtpagamento = '2001-01-02' where historico = 'ALUGUEL'" << false << qint64(10000)
            << qint64(0) << qint64(139749);
        QTest::newRow("several statements")
            << "update contaspagar set vlpago = 1497.49 where historico = 'ALUGUEL';\n"
               "update contaspagar set dtpagamento = '2026-03-11' where historico = 'LUZ'"
            << false << qint64(149749) << qint64(10000) << qint64(0);
        // The text's own commit ends whatever transaction was open, so the delete after it runs
        // outside that one and must still reach the book. The first day ends with no payables at
        // all.
        QTest::newRow("its own commit, the day emptied")
            << "commit; delete from contaspagar where historico in ('ALUGUEL', 'LUZ')" << false << qint64(0) << qint64(0)
            << qint64(0);
        // The update is undone by the text itself, so the figure stays at 149749 although the text
        // ran without error.
        QTest::newRow("its own rollback")
            << "update contaspagar set vlpago = 1497.49 where historico = 'ALUGUEL'; rollback" << false << qint64(149749)
            << qint64(0) << qint64(0);
        QTest::newRow("a change after its own rollback")
            << "rollback; update contaspagar set vlpago = 1497.49 where historico = 'ALUGUEL'" << false << qint64(159749)
            << qint64(0) << qint64(0);
        // Starting a transaction commits the one already open, and the text never ends the new
        // one. The move of LUZ must nevertheless be kept: 149749 - 10000 = 139749 on the first day
        // and 10000 on the second.
        QTest::newRow("start transaction without commit")
            << "start transaction; update contaspagar set dtpagamento = '2026-03-11' where historico = 'LUZ'" << false
            << qint64(139749) << qint64(10000) << qint64(0);
        // A truncate names no rows and commits implicitly, yet the book must fall to zero.
        QTest::newRow("truncate") << "truncate table contaspagar" << false << qint64(0) << qint64(0) << qint64(0);
        // The text names only the supplier table, but the payables of that supplier must leave the
        // book's figures too.
        QTest::newRow("supplier gone") << "delete from cadfornec where codfornec = 1" << false << qint64(0) << qint64(0)
                                       << qint64(0);
        // The first update stays done although the text fails, so the book has to follow it to
        // 159749.
        QTest::newRow("failure after a change")
            << "update contaspagar set vlpago = 1497.49 where historico = 'ALUGUEL';\n"
               "update tabela_que_nao_existe set x = 1"
            << true << qint64(159749) << qint64(0) << qint64(0);
    }
    void executorLivroCaixa()
    {
        QFETCH(QString, texto);
        QFETCH(bool, falha);
        QFETCH(qint64, saidasDia1);
        QFETCH(qint64, saidasDia2);
        QFETCH(qint64, saidasAntes);
        const QDate dia1(2026, 3, 10), dia2(2026, 3, 11);
        // Rebuilt for each data row, because the previous text may have moved, emptied or removed
        // the payables or their supplier.
        contasDoDia(dia1);
        ConfereLivroCaixa::Base();
        // Confirms the starting figure, so that a later mismatch can be put down to the text and
        // not to the setup.
        QCOMPARE(LivroCaixa::Figuras({dia1, dia1, std::nullopt}).debitos, qint64(149749));

        Session::CodUsuario = QStringLiteral("1");
        RecordingDialogs dialogs;
        TfrmExecutor f;
        UiTest::show(&f);
        f.Memo1->setPlainText(texto);
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, falha ? Dialogs::Kind::Error : Dialogs::Kind::Information);
        if (falha) {
            // In the person's words first, the server's below them.
            QVERIFY2(dialogs.shown[0].text.startsWith(QStringLiteral("O comando não pôde ser executado.")),
                     qPrintable(dialogs.shown[0].text));
            QVERIFY2(dialogs.shown[0].text.contains(QStringLiteral("Mensagem do servidor (1146): "))
                         && dialogs.shown[0].text.contains(QStringLiteral("tabela_que_nao_existe")),
                     qPrintable(dialogs.shown[0].text));
        }

        // An empty list means that the book and its rows agree on every day compared, not just on
        // the two days checked by amount below.
        QCOMPARE(ConfereLivroCaixa::Divergentes(), QList<QDate>());
        QCOMPARE(LivroCaixa::Figuras({dia1, dia1, std::nullopt}).debitos, saidasDia1);
        QCOMPARE(LivroCaixa::Figuras({dia2, dia2, std::nullopt}).debitos, saidasDia2);
        // Every later balance before a period follows.
        const QDate depois = dia2.addDays(1);
        // Payments lower the balance, hence the minus sign. For the row moved to 2001 this is
        // -(10000 + 0 + 139749) = -149749, which shows that even the oldest day reaches the later
        // balances.
        QCOMPARE(LivroCaixa::Figuras({depois, depois, std::nullopt}).anterior, -(saidasDia1 + saidasDia2 + saidasAntes));
        // Nothing of the window's is left open.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT @@in_transaction")).toInt(), 0);
    }

    // While the window runs a long text, another workstation receives a
    // title and pays a payable: the window's marks of the cash book hold no
    // lock they meet (the other station waits at most 1 s for a row, so
    // meeting one would refuse it), and the book agrees with its rows after.
    void executorNaoPrendeOutrasEstacoes()
    {
        const QDate dia1(2026, 3, 10);
        contasDoDia(dia1);
        ConfereLivroCaixa::Base();
        // The new title's key is kept to pay it from the other station and to check its settlement
        // date at the end.
        const qint64 titulo = Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq,"
                                                      " dtfaturamento, acertado, dtvencimento, moeda, moedaorig, historico,"
                                                      " NumPedOrig) VALUES (700, 1, '1', 80, CURRENT_DATE, 'S',"
                                                      " '2030-05-10', 2, '2', 'VENDA', 700)"))
                                  .lastInsertId()
                                  .toLongLong();
        // Taken before the thread starts, so that the other station can look for this connection
        // in the server's process list.
        const qint64 conexao = Db::scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();

        // Atomic because the thread writes them and the test reads them. The error text is an
        // ordinary string and may be read only after join.
        std::atomic<bool> recebido{false}, janelaAindaRodava{false};
        QString erro;
        // Started before the click, since the click occupies the main thread until the window's
        // text has ended.
        std::thread outra([&] {
            const QString nome = QStringLiteral("executor_outraestacao");
            try {
                // A Qt database connection may be used only in the thread that created it, so the
                // station opens its own here.
                QSqlDatabase db = TestDb::openExtra(nome, kSchema);
                TestDb::EsperaCurta curta(db);
                // True while the window's connection is running the sleep itself, not merely while
                // its transaction is open.
                const auto rodando = [&] {
                    return Db::scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST"
                                                     " WHERE ID = ? AND INFO LIKE 'DO SLEEP%'"),
                                      {conexao}, db)
                               .toInt()
                           > 0;
                };
                // Waits for the sleep to begin, so that the payment meets the window at work.
                // After 60 s it goes on regardless, and the final flag shows that the two did not
                // overlap.
                QElapsedTimer limite;
                limite.start();
                while (!rodando() && limite.elapsed() < 60000)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                QuitaTotal(titulo, 80, 1, db);
                Db::emTransacao(db, [&] {
                    // The mark and the update use the same condition and share one transaction, so
                    // the book's mark and the row's change are committed or undone together.
                    MarcaLivroCaixa::Linhas(MarcaLivroCaixa::Tabela::Pagar, QStringLiteral("historico = 'LUZ'"), {}, db);
                    Db::exec(QStringLiteral("UPDATE contaspagar SET vlpago = 120 WHERE historico = 'LUZ'"), {}, db);
                });
                recebido = true;
                // Asked after both payments: if the sleep is still running now, neither of them
                // waited for the window to finish.
                janelaAindaRodava = rodando();
            } catch (const std::exception &e) {
                erro = QString::fromUtf8(e.what());
            }
            // Placed after the try block because the connection's handle must be gone before Qt
            // removes the connection by name.
            QSqlDatabase::removeDatabase(nome);
        });

        Session::CodUsuario = QStringLiteral("1");
        RecordingDialogs dialogs;
        TfrmExecutor f;
        UiTest::show(&f);
        // A text that touches no counted row itself (one that did would hold
        // its own locks, as from any client).
        f.Memo1->setPlainText(QStringLiteral("do sleep(8)"));
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        outra.join();
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        QVERIFY(recebido);
        QVERIFY(janelaAindaRodava);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Information);
        QVERIFY(!Db::scalar(QStringLiteral("SELECT dtquitacao FROM contasreceber WHERE codrec = ?"), {titulo}).isNull());
        QCOMPARE(ConfereLivroCaixa::Divergentes(), QList<QDate>());
        // ALUGUEL keeps its 139749 and LUZ goes from 100.00 to 120.00, so the day adds up to
        // 151749 cents.
        QCOMPARE(LivroCaixa::Figuras({dia1, dia1, std::nullopt}).debitos, qint64(139749 + 12000));
    }

    // Memory and disk figures and gauges that fill to them.
    void hardware()
    {
        // The parent is given a fixed size and the first label must repeat it, so the result does
        // not depend on the display of the machine running the test.
        QWidget principal;
        principal.resize(1366, 768);
        TfrmTesteHardware f(&principal);
        UiTest::show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Teste de Hardware"));
        QCOMPARE(f.Label1->text(), QStringLiteral("Resolução do Vídeo: 1366 X 768"));
        QVERIFY(f.Label2->text().startsWith(QStringLiteral("Impressora Padrão: ")));
        QVERIFY(f.Label3->text().startsWith(QStringLiteral("Serial do HD: ")));
        const MemoriaFisica mem = LeMemoriaFisica();
        QVERIFY(mem.total > 0);
        // Bytes become whole megabytes by truncation, and Label9 shows one more than Label4. For
        // 8000000000 bytes that is 7629 in Label4 and 7630 in Label9.
        const quint64 totalMb = mem.total / 1048576;
        QCOMPARE(f.Label4->text(), QStringLiteral("Total de memória física : %1").arg(totalMb));
        QCOMPARE(f.Label9->text(), QStringLiteral("Memória Total : %1 MB").arg(totalMb + 1));
        QVERIFY(QRegularExpression(QStringLiteral("^Total de memória utilizada : \\d{1,3}%$")).match(f.Label5->text()).hasMatch());
        // The size uses a comma before two decimals and may have dots in its whole part, so
        // "1.023,50 GB Tamanho do HD" matches.
        QVERIFY(QRegularExpression(QStringLiteral("^[\\d.]+,\\d\\d GB Tamanho do HD$")).match(f.Label14->text()).hasMatch());
        QVERIFY(f.Label16->text().endsWith(QStringLiteral(" GB Livres no HD")));
        QVERIFY(f.Label15->text().endsWith(QStringLiteral(" GB Usados do HD")));
        // The gauges work in pairs whose targets share out 100 percent. The targets are compared
        // here, before the bars have had time to reach them.
        QCOMPARE(f.alvo(f.Gauge1) + f.alvo(f.Gauge2), 100);
        QCOMPARE(f.alvo(f.Gauge3) + f.alvo(f.Gauge4), 100);
        // The bars move towards their targets over time, so each is polled for up to 5 s. The
        // timer has to stop afterwards instead of running on.
        for (QProgressBar *g : {f.Gauge1, f.Gauge2, f.Gauge3, f.Gauge4})
            QTRY_COMPARE_WITH_TIMEOUT(g->value(), f.alvo(g), 5000);
        QTRY_VERIFY(!f.Timer2->isActive());
    }

    // The page written into the program folder, pointing at the provider.
    void dollarPage()
    {
        const QString arquivo = PastaPrograma() + QStringLiteral("/Mapa.html");
        // Removing the page first proves that the one read below was written by building the form.
        QFile::remove(arquivo);
        RecordingDialogs dialogs;
        {
            TfrmDolar f;
            QCOMPARE(f.windowTitle(), QStringLiteral("Consulta o Dollar"));
            QVERIFY(!f.WebBrowser1);
            QCOMPARE(f.urlAtual(), QUrl::fromLocalFile(arquivo));
            const QByteArray pagina = LeArquivo(arquivo);
            QCOMPARE(pagina.count('\n'), 1);
            QVERIFY(pagina.startsWith("<a href=\"https://www.debit.com.br\" target=\"_blank\""));
            QVERIFY(pagina.contains("<img src=\"https://www.debit.com.br/indicadores.php\""));
            QVERIFY(pagina.contains("title=\"Corre&ccedil;&atilde;o monet&aacute;ria e c&aacute;lculos trabalhistas\""));
        }
        // The temporary settings object writes its value when it is destroyed at the end of the
        // statement, before the next form is built and reads it. Only scheme, host and port are
        // kept: the path and query given here are replaced by the indicators page.
        QSettings(Settings::filePath(), QSettings::IniFormat)
            .setValue(QStringLiteral("dolar/provedor"), QStringLiteral("http://cotacoes.exemplo.com.br:8080/x?y"));
        TfrmDolar f;
        QVERIFY(LeArquivo(arquivo).contains("<img src=\"http://cotacoes.exemplo.com.br:8080/indicadores.php\""));
        // Anything but a web address falls back to the default provider.
        QVERIFY(TfrmDolar::PaginaDolar(QStringLiteral("javascript:alert(1)")).contains(QStringLiteral("https://www.debit.com.br/indicadores.php")));
        // A quote inside the address would end the src attribute early, so such an address is not
        // used.
        QVERIFY(TfrmDolar::PaginaDolar(QStringLiteral("http://a\"b.com/")).contains(QStringLiteral("https://www.debit.com.br/")));
        // Removing the group takes the provider key with it, so later runs find the default again.
        QSettings(Settings::filePath(), QSettings::IniFormat).remove(QStringLiteral("dolar"));
        QVERIFY(dialogs.shown.isEmpty());
    }

    void information()
    {
        // Written before the form is built, because its memo must already show the configured
        // address. The link must use the same setting, with the spaces of its subject written as
        // %20.
        QSettings(Settings::filePath(), QSettings::IniFormat)
            .setValue(QStringLiteral("suporte/email"), QStringLiteral("suporte@exemplo.com.br"));
        TfrmInformes f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Informações sobre o sistema"));
        QCOMPARE(f.Button1->text(), QStringLiteral("Mande um E-mail"));
        QVERIFY(f.Memo1->toPlainText().contains(QStringLiteral("suporte@exemplo.com.br")));
        QCOMPARE(TfrmInformes::LinkEmail(),
                 QStringLiteral("mailto:suporte@exemplo.com.br?subject=A%20respeito%20do%20sistema."));
        QSettings(Settings::filePath(), QSettings::IniFormat).remove(QStringLiteral("suporte"));
    }
};

// Supplies a main function with a Qt application, which the widgets need. The moc output is
// included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TstUtilitarios)
#include "tst_utilitarios.moc"
