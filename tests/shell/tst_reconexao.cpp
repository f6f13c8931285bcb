#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/possedialogo.h"
#include "schema/migrator.h"
#include "shell/registerform.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QPushButton>

// The database server killed and started again under an open screen. The
// run's shared server is left alone: this test kills a private one of its own.

namespace {

const QString kSchema = QStringLiteral("tst_reconexao");

QString script(const QString &name)
{
    return qEnvironmentVariable("ZENTRIVO_TEST_SOURCE_DIR") + QStringLiteral("/../scripts/") + name;
}

class Servidor
{
public:
    Servidor() : m_dir(TestDb::workDir(QStringLiteral("servidor_reconexao"))) {}

    void start(const QString &port = {})
    {
        QStringList args{m_dir};
        if (!port.isEmpty())
            args << port;
        QProcess p;
        p.start(script(QStringLiteral("db-start")), args);
        QVERIFY(p.waitForFinished(120000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    }
    void stop()
    {
        QProcess::execute(script(QStringLiteral("db-stop")), {m_dir});
    }
    qint64 pid() const
    {
        QFile f(pidFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed().toLongLong() : 0;
    }
    QString pidFile() const { return m_dir + QStringLiteral("/mariadb.pid"); }
    // As a crash or a power cut does: no shutdown, the process just ends.
    void kill()
    {
        const qint64 pid = this->pid();
        QVERIFY(pid > 0);
        QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-9"), QString::number(pid)});
        QTRY_VERIFY_WITH_TIMEOUT(QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-0"), QString::number(pid)})
                                     != 0,
                                 20000);
    }
    void restart()
    {
        const QString p = port();
        kill();
        start(p);
    }
    QString port() const
    {
        QFile f(m_dir + QStringLiteral("/port"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
    }
    Db::ConnectionParams params(const QString &schema) const
    {
        Db::ConnectionParams p;
        p.host = TestDb::host();
        p.port = port().toInt();
        p.user = QStringLiteral("root");
        p.password = TestDb::rootPassword(m_dir);
        p.schema = schema;
        return p;
    }

private:
    QString m_dir;
};

// A register whose save can lose the connection half-way through: after its
// row went in, inside the save's transaction.
class TfrmCadQueda : public RegisterForm
{
public:
    explicit TfrmCadQueda(Servidor &s) : m_servidor(s)
    {
        setTable(QStringLiteral("t_queda"), QStringLiteral("codigo"));
        addEdit(QStringLiteral("edtNome"), QStringLiteral("Nome:"), QStringLiteral("nome"), FieldKind::Upper, 30);
        addListColumn(QStringLiteral("nome"), QStringLiteral("Nome"));
        addSearchColumn(QStringLiteral("nome"));
    }
    bool quedaNoMeio = false;

protected:
    void afterSave() override
    {
        if (!quedaNoMeio)
            return;
        quedaNoMeio = false;
        m_servidor.restart();
        Db::exec(QStringLiteral("UPDATE t_queda SET nome = CONCAT(nome, '!') WHERE codigo = ?"), {currentKey()});
    }

private:
    Servidor &m_servidor;
};

int linhas(const QString &nome)
{
    QSqlDatabase other = Db::open(Servidor().params(kSchema), QStringLiteral("outra"));
    const int n = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM t_queda WHERE nome LIKE ?"), {nome + '%'}, other)
                      .toInt();
    other.close();
    return n;
}

} // namespace

class TstReconexao : public QObject
{
    Q_OBJECT
    Servidor servidor;

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(kSchema);   // the settings and dialogs of a test; the shared server is not used below
        servidor.start();
        QSqlDatabase s = Db::open(servidor.params(QString()), QStringLiteral("setup"));
        TestDb::dropSchema(s, QStringLiteral("tst_reconexao"));
        Db::exec(QStringLiteral("CREATE DATABASE tst_reconexao"), {}, s);
        s.close();
        Db::open(servidor.params(kSchema));
        Db::exec(QStringLiteral("CREATE TABLE t_queda (codigo INT AUTO_INCREMENT PRIMARY KEY, nome VARCHAR(30)) "
                                "ENGINE=InnoDB"));
    }
    void cleanupTestCase() { servidor.stop(); }
    // A case that failed while its server was down leaves it running for the next.
    void cleanup() { servidor.start(servidor.port()); }

    // Killed and back while the screen was open: the next save just works,
    // and so does the list after it.
    void saveAfterRestart()
    {
        RecordingDialogs dialogs;
        TfrmCadQueda f(servidor);
        UiTest::show(&f);
        servidor.restart();
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        QTest::keyClicks(UiTest::child<QLineEdit>(&f, "edtNome"), "depois da queda");
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
        QCOMPARE(f.state(), RegisterForm::State::Browse);
        QCOMPARE(linhas("DEPOIS DA QUEDA"), 1);
        QCOMPARE(f.list()->rowCount(), 1);
    }

    // Lost inside the save's transaction: nothing stored, the person is told
    // in Portuguese, the row stays typed; saving again stores it once.
    void lostInsideTheSave()
    {
        RecordingDialogs dialogs;
        TfrmCadQueda f(servidor);
        UiTest::show(&f);
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
        auto *nome = UiTest::child<QLineEdit>(&f, "edtNome");
        QTest::keyClicks(nome, "no meio");
        f.quedaNoMeio = true;
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs.count(Dialogs::Kind::Error), 1);
        QCOMPARE(dialogs.last(), Db::lostConnectionMessage());
        QCOMPARE(f.state(), RegisterForm::State::New);
        QCOMPARE(nome->text(), QString("NO MEIO"));
        QCOMPARE(linhas("NO MEIO"), 0);
        dialogs.clear();
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
        QCOMPARE(f.state(), RegisterForm::State::Browse);
        QCOMPARE(linhas("NO MEIO"), 1);
    }

    // Once lost, nothing more of that transaction runs, not even on the new
    // connection in autocommit; the next transaction is a fresh one.
    void transactionStaysLost()
    {
        try {
            Db::Transaction tx;
            Db::exec(QStringLiteral("INSERT INTO t_queda (nome) VALUES ('TX ANTES')"));
            servidor.restart();
            try {
                Db::exec(QStringLiteral("INSERT INTO t_queda (nome) VALUES ('TX DURANTE')"));
                QFAIL("the statement after the loss must fail");
            } catch (const Db::Error &e) {
                QCOMPARE(e.message(), Db::lostConnectionMessage());
            }
            try {
                Db::exec(QStringLiteral("INSERT INTO t_queda (nome) VALUES ('TX DEPOIS')"));
                QFAIL("and so must the next one");
            } catch (const Db::Error &e) {
                QCOMPARE(e.message(), Db::lostConnectionMessage());
            }
            tx.commit();
            QFAIL("the commit must fail");
        } catch (const Db::Error &e) {
            QCOMPARE(e.message(), Db::lostConnectionMessage());
        }
        QCOMPARE(linhas("TX ANTES"), 0);
        QCOMPARE(linhas("TX DURANTE"), 0);
        QCOMPARE(linhas("TX DEPOIS"), 0);
        Db::Transaction tx;
        Db::exec(QStringLiteral("INSERT INTO t_queda (nome) VALUES ('NOVA')"));
        tx.commit();
        QCOMPARE(linhas("NOVA"), 1);
    }

    // With the server still down the statement fails with a clear message;
    // once it is back, the next one works.
    void serverStillDown()
    {
        servidor.kill();
        try {
            Db::scalar(QStringLiteral("SELECT 1"));
            QFAIL("no server, no answer");
        } catch (const Db::Error &e) {
            QVERIFY2(e.message().contains(QStringLiteral("não pôde ser refeita")), qPrintable(e.message()));
        }
        servidor.start(servidor.port());
        QCOMPARE(Db::scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    }

    // Lost inside a transaction with the server still down: every further
    // statement and the commit say the connection could not be made again,
    // never that it was; nothing is stored, and once the server is back the
    // next transaction works.
    void lostInsideATransactionWhileDown()
    {
        const auto naoRefeita = [](const Db::Error &e) {
            QVERIFY2(!e.message().contains(QStringLiteral("foi refeita")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("não pôde ser refeita")), qPrintable(e.message()));
        };
        {
            Db::Transaction tx;
            Db::exec(QStringLiteral("INSERT INTO t_queda (nome) VALUES ('SEM SERVIDOR')"));
            servidor.kill();
            for (int i = 0; i < 2; ++i) {
                try {
                    Db::exec(QStringLiteral("INSERT INTO t_queda (nome) VALUES ('SEM SERVIDOR 2')"));
                    QFAIL("no server, no statement");
                } catch (const Db::Error &e) {
                    naoRefeita(e);
                }
            }
            try {
                tx.commit();
                QFAIL("no server, no commit");
            } catch (const Db::Error &e) {
                naoRefeita(e);
            }
        }
        servidor.start(servidor.port());
        QCOMPARE(linhas("SEM SERVIDOR"), 0);
        Db::Transaction tx;
        Db::exec(QStringLiteral("INSERT INTO t_queda (nome) VALUES ('DE VOLTA')"));
        tx.commit();
        QCOMPARE(linhas("DE VOLTA"), 1);
    }

    // The server stopped the way it is shut down (or ended as by a crash),
    // with a screen open: an action tried meanwhile says the server does
    // not answer. Once the server answers again the first action works at
    // once, whether one was tried while it was down or not:
    // the list's reading, a save (one transaction) and a statement outside
    // any; the connection keeps the person's short wait for held rows.
    void firstActionAfterTheServerReturns_data()
    {
        QTest::addColumn<bool>("parado");
        QTest::addColumn<bool>("tentada");
        QTest::addColumn<QString>("acao");
        for (const char *acao : {"lista", "gravacao", "comando"}) {
            QTest::addRow("stopped, an action tried while down, then %s", acao) << true << true << QString(acao);
            QTest::addRow("stopped, nothing tried while down, then %s", acao) << true << false << QString(acao);
        }
        QTest::newRow("killed, an action tried while down, then gravacao") << false << true << QStringLiteral("gravacao");
        QTest::newRow("killed, nothing tried while down, then lista") << false << false << QStringLiteral("lista");
    }
    void firstActionAfterTheServerReturns()
    {
        QFETCH(bool, parado);
        QFETCH(bool, tentada);
        QFETCH(QString, acao);
        const QString nome = QStringLiteral("VOLTA %1").arg(QTest::currentDataTag()).left(30).toUpper();
        const int antes = linhas(QString());
        RecordingDialogs dialogs;
        TfrmCadQueda f(servidor);
        UiTest::show(&f);
        QCOMPARE(f.list()->rowCount(), antes);
        const QString porta = servidor.port();
        if (parado)
            servidor.stop();
        else
            servidor.kill();
        if (tentada) {
            QTest::mouseClick(f.btnNovo, Qt::LeftButton);
            QTest::keyClicks(UiTest::child<QLineEdit>(&f, "edtNome"), "enquanto parado");
            QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
            QVERIFY(dialogs.count(Dialogs::Kind::Error) >= 1);
            QVERIFY2(dialogs.shown.first().text.contains(QStringLiteral("não pôde ser refeita")),
                     qPrintable(dialogs.shown.first().text));
            QCOMPARE(f.state(), RegisterForm::State::New);
            QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
            f.list()->refresh();
            QVERIFY2(dialogs.last().contains(QStringLiteral("não pôde ser refeita")), qPrintable(dialogs.last()));
            dialogs.clear();
        }
        servidor.start(porta);
        if (acao == QLatin1String("lista")) {
            f.list()->refresh();
            QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
            QCOMPARE(f.list()->rowCount(), antes);
        } else if (acao == QLatin1String("gravacao")) {
            QTest::mouseClick(f.btnNovo, Qt::LeftButton);
            QTest::keyClicks(UiTest::child<QLineEdit>(&f, "edtNome"), nome);
            QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
            QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
            QCOMPARE(f.state(), RegisterForm::State::Browse);
            QCOMPARE(linhas(nome), 1);
        } else {
            QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM t_queda")).toInt(), antes);
        }
        QCOMPARE(Db::scalar(QStringLiteral("SELECT @@SESSION.innodb_lock_wait_timeout")).toInt(),
                 Db::kEsperaInterativaSegundos);
        QCOMPARE(linhas(QStringLiteral("ENQUANTO PARADO")), 0);
    }

    // A dialog's hold (an order's plan) dies with its server: killed with
    // -9 and started again, the server numbers its connections anew, and a
    // connection of the same account that now carries the dead holder's
    // number neither holds the plan nor keeps it from another workstation.
    void posseMorreComOServidor()
    {
        const QString esquema = QStringLiteral("tst_reconexao_posse");
        {
            QSqlDatabase s = Db::open(servidor.params(QString()), QStringLiteral("posse_setup"));
            TestDb::dropSchema(s, esquema);
            Db::exec(QStringLiteral("CREATE DATABASE ") + esquema, {}, s);
            s.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("posse_setup"));
        QStringList nomes;
        const auto abre = [&](const QString &nome) {
            nomes << nome;
            return Db::open(servidor.params(esquema), nome);
        };
        const auto fecha = qScopeGuard([&] {
            for (const QString &n : std::as_const(nomes)) {
                QSqlDatabase::database(n, false).close();
                QSqlDatabase::removeDatabase(n);
            }
        });
        QSqlDatabase holder = abre(QStringLiteral("posse_holder"));
        Schema::migrate(holder);
        constexpr qint64 kPedido = 4242;
        QVERIFY(PosseDialogo::Segura(PosseDialogo::Objeto::PlanoDoPedido, kPedido, holder));
        const qint64 numero = Db::scalar(QStringLiteral("SELECT CONNECTION_ID()"), {}, holder).toLongLong();
        servidor.restart();
        // Connections of the same account until one carries the holder's number.
        QSqlDatabase mesmoNumero;
        for (int i = 0; i < 200 && !mesmoNumero.isValid(); ++i) {
            QSqlDatabase c = abre(QStringLiteral("posse_depois_%1").arg(i));
            const qint64 n = Db::scalar(QStringLiteral("SELECT CONNECTION_ID()"), {}, c).toLongLong();
            QVERIFY2(n <= numero, "the server passed the holder's number without giving it again");
            if (n == numero)
                mesmoNumero = c;
        }
        QVERIFY(mesmoNumero.isValid());
        QSqlDatabase outra = abre(QStringLiteral("posse_outra"));
        QVERIFY(!PosseDialogo::DestaConexao(PosseDialogo::Objeto::PlanoDoPedido, kPedido, mesmoNumero));
        QVERIFY(!PosseDialogo::SeguradaPorOutra(PosseDialogo::Objeto::PlanoDoPedido, kPedido, outra));
        QVERIFY(PosseDialogo::Segura(PosseDialogo::Objeto::PlanoDoPedido, kPedido, outra));
        QVERIFY(PosseDialogo::SeguradaPorOutra(PosseDialogo::Objeto::PlanoDoPedido, kPedido, mesmoNumero));
    }

    // db-start run at once after its server was killed with -9 (the pid file
    // left, the process maybe still going away) waits for it to be gone and
    // starts a new one, which answers.
    void dbStartRightAfterKill9()
    {
        const qint64 antes = servidor.pid();
        QVERIFY(antes > 0);
        QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-9"), QString::number(antes)});
        servidor.start(servidor.port());
        QVERIFY(servidor.pid() != antes);
        QCOMPARE(linhas("DE VOLTA"), 1);   // a new connection: the server answers
    }

    // A pid file naming a live process that is no server (its number taken
    // by another program since the crash) is no running server either.
    void dbStartWithAPidFileOfAnotherProcess()
    {
        servidor.kill();
        QProcess outro;
        outro.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        QVERIFY(outro.waitForStarted());
        {
            QFile f(servidor.pidFile());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray::number(outro.processId()));
        }
        servidor.start(servidor.port());
        QVERIFY(servidor.pid() != outro.processId());
        QCOMPARE(linhas("DE VOLTA"), 1);
        outro.kill();
        outro.waitForFinished();
    }
};

QTEST_MAIN(TstReconexao)
#include "tst_reconexao.moc"
