// scripts/db-stop judges a server by its process, not by its pid file: a
// server that ended without shutting down (crash, kill -9, the kernel out of
// memory) leaves its file behind, and nothing may wait for that file to go.
#include "tests/common/testdb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <csignal>

namespace {

// Longer than any stop of these small servers takes, far shorter than the
// hour a wait on a pid file left behind lasts: reaching it is a hang.
constexpr int kSemResposta = 180 * 1000;

QString script(const QString &name)
{
    return qEnvironmentVariable("ZENTRIVO_TEST_SOURCE_DIR") + QStringLiteral("/../scripts/") + name;
}

QString leArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

void escreveArquivo(const QString &caminho, const QByteArray &conteudo)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
}

// The process has not ended (a zombie has).
bool vivo(qint64 pid)
{
    const QString stat = leArquivo(QStringLiteral("/proc/%1/stat").arg(pid));
    const int fim = stat.lastIndexOf(QLatin1Char(')'));
    if (fim < 0)
        return false;
    const QString estado = stat.mid(fim + 2, 1);
    return !estado.isEmpty() && estado != QLatin1String("Z") && estado != QLatin1String("X");
}

// Signals sent to the whole process and not yet acted on.
quint64 sinaisPendentes(qint64 pid)
{
    for (const QString &linha : leArquivo(QStringLiteral("/proc/%1/status").arg(pid)).split(QLatin1Char('\n')))
        if (linha.startsWith(QLatin1String("ShdPnd:")))
            return linha.mid(7).trimmed().toULongLong(nullptr, 16);
    return 0;
}

void sinal(qint64 pid, int s)
{
    QCOMPARE(::kill(pid_t(pid), s), 0);
}

// db-stop run on `dir`, its ZENTRIVO_DB_STOP_WAIT set to `espera` seconds.
struct Parada
{
    QProcess processo;

    void inicia(const QString &dir, const QString &espera = QStringLiteral("3600"), const QString &path = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZENTRIVO_DB_STOP_WAIT"), espera);
        if (!path.isEmpty())
            env.insert(QStringLiteral("PATH"), path + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        processo.setProcessEnvironment(env);
        processo.setProcessChannelMode(QProcess::MergedChannels);
        processo.start(script(QStringLiteral("db-stop")), {dir});
    }
    // Its exit status and what it said; fails the test when it does not end.
    void termina(int &status, QString &saida)
    {
        const bool terminou = processo.waitForFinished(kSemResposta);
        saida = QString::fromUtf8(processo.readAll());
        if (!terminou) {
            processo.kill();
            processo.waitForFinished();
        }
        QVERIFY2(terminou, qPrintable(QStringLiteral("db-stop did not return: ") + saida));
        QCOMPARE(processo.exitStatus(), QProcess::NormalExit);
        status = processo.exitCode();
    }
};

void para(const QString &dir, int &status, QString &saida, const QString &espera = QStringLiteral("3600"))
{
    Parada p;
    p.inicia(dir, espera);
    p.termina(status, saida);
}

} // namespace

class TstDbStop : public QObject
{
    Q_OBJECT

    const QString m_dir = TestDb::workDir(QStringLiteral("servidor_dbstop"));

    QString pidFile() const { return m_dir + QStringLiteral("/mariadb.pid"); }

    // Starts the server of `dir` (the test's own by default); its pid in `pid`.
    static void inicia(const QString &dir, qint64 &pid)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(script(QStringLiteral("db-start")), {dir});
        QVERIFY(p.waitForFinished(300000));
        QVERIFY2(p.exitCode() == 0, p.readAll().constData());
        pid = leArquivo(dir + QStringLiteral("/mariadb.pid")).toLongLong();
        QVERIFY(pid > 0);
        QVERIFY(vivo(pid));
    }
    // As a crash or the kernel out of memory does: the process just ends.
    static void mata(qint64 pid)
    {
        sinal(pid, SIGKILL);
        QTRY_VERIFY_WITH_TIMEOUT(!vivo(pid), 60000);
    }

private Q_SLOTS:
    void cleanupTestCase()
    {
        QProcess::execute(script(QStringLiteral("db-stop")), {m_dir});
    }

    // A running server shut down when asked; asked again, it is not running.
    void stopsARunningServer()
    {
        qint64 pid = 0;
        inicia(m_dir, pid);
        int status = -1;
        QString saida;
        para(m_dir, status, saida);
        QCOMPARE(status, 0);
        QVERIFY2(saida.contains(QLatin1String("is stopped")), qPrintable(saida));
        QVERIFY(!vivo(pid));
        QVERIFY(!QFile::exists(pidFile()));
        para(m_dir, status, saida);
        QCOMPARE(status, 0);
        QVERIFY2(saida.contains(QLatin1String("is not running")), qPrintable(saida));
    }

    // A pid file left by a server that ended without shutting down: what
    // its number names now is not waited for, not stopped and not killed.
    void aPidFileLeftBehind_data()
    {
        QTest::addColumn<QString>("agora");
        QTest::addColumn<QString>("dito");
        QTest::newRow("its process gone") << QStringLiteral("nada") << QStringLiteral("has ended");
        QTest::newRow("its number taken by another program") << QStringLiteral("programa")
                                                             << QStringLiteral("is now sleep, no server of this folder");
        QTest::newRow("its number that of another folder's server")
            << QStringLiteral("servidor") << QStringLiteral("is now mariadbd, no server of this folder");
        QTest::newRow("no number in it") << QStringLiteral("lixo") << QStringLiteral("names no process");
    }
    void aPidFileLeftBehind()
    {
        QFETCH(QString, agora);
        QFETCH(QString, dito);
        qint64 servidor = 0;
        inicia(m_dir, servidor);
        // The folder whose pid file is stopped: the server's own, or for a
        // running server another folder made by db-start.
        QString dir = m_dir;
        QProcess outro;
        if (agora == QLatin1String("servidor")) {
            dir = TestDb::workDir(QStringLiteral("dbstop_outra_pasta"));
            QVERIFY(QDir().mkpath(dir + QStringLiteral("/data/mysql")));
            escreveArquivo(dir + QStringLiteral("/mariadb.pid"), QByteArray::number(servidor) + '\n');
        } else {
            mata(servidor);
            if (agora == QLatin1String("programa")) {
                outro.start(QStringLiteral("sleep"), {QStringLiteral("600")});
                QVERIFY(outro.waitForStarted());
                escreveArquivo(pidFile(), QByteArray::number(outro.processId()) + '\n');
            } else if (agora == QLatin1String("lixo")) {
                escreveArquivo(pidFile(), "desligado\n");
            }
        }
        int status = -1;
        QString saida;
        para(dir, status, saida);
        QCOMPARE(status, 3);
        QVERIFY2(saida.contains(QLatin1String("ended without shutting down")), qPrintable(saida));
        QVERIFY2(saida.contains(dito), qPrintable(saida));
        QVERIFY(!QFile::exists(dir + QStringLiteral("/mariadb.pid")));
        if (agora == QLatin1String("programa")) {
            QVERIFY(vivo(outro.processId()));
            outro.kill();
            outro.waitForFinished();
        }
        if (agora == QLatin1String("servidor")) {
            QVERIFY(vivo(servidor));
            para(m_dir, status, saida);
            QCOMPARE(status, 0);
        }
        QVERIFY(!vivo(servidor));
        // A stopped folder stays stopped, whatever it was left with.
        para(m_dir, status, saida);
        QCOMPARE(status, 0);
        QVERIFY2(saida.contains(QLatin1String("is not running")), qPrintable(saida));
    }

    // The server killed while it shuts down (as the kernel kills a server
    // out of memory) leaves its pid file for good: db-stop does not wait for
    // it, and says the shutdown was not finished.
    void killedDuringItsShutdown()
    {
        qint64 pid = 0;
        inicia(m_dir, pid);
        // Held still, the server cannot act on the shutdown it is asked for.
        sinal(pid, SIGSTOP);
        Parada p;
        p.inicia(m_dir);
        QTRY_VERIFY_WITH_TIMEOUT(sinaisPendentes(pid) & (quint64(1) << (SIGTERM - 1)), 60000);
        sinal(pid, SIGKILL);
        int status = -1;
        QString saida;
        p.termina(status, saida);
        QCOMPARE(status, 3);
        QVERIFY2(saida.contains(QLatin1String("ended during its shutdown without finishing it")), qPrintable(saida));
        QVERIFY(!QFile::exists(pidFile()));
        QVERIFY(!vivo(pid));
    }

    // A server that does not end within the wait is killed, and says so.
    void aServerThatDoesNotEndIsKilled()
    {
        qint64 pid = 0;
        inicia(m_dir, pid);
        sinal(pid, SIGSTOP);
        int status = -1;
        QString saida;
        para(m_dir, status, saida, QStringLiteral("1"));
        QCOMPARE(status, 3);
        QVERIFY2(saida.contains(QLatin1String("did not end within 1 s of being asked to shut down and was killed")),
                 qPrintable(saida));
        QVERIFY(!vivo(pid));
        QVERIFY(!QFile::exists(pidFile()));
    }

    // The wait is counted by the clock, not by turns of its loop: on a
    // machine so loaded that every pause of a tenth of a second takes a whole
    // second (a `sleep` of that kind first on the PATH), a wait of 3 s still
    // ends after about 3 s. Counting turns it lasted 30 s, then 100 s more
    // for the kill.
    void theWaitIsCountedByTheClock()
    {
        const QString lento = m_dir + QStringLiteral("_lento");
        QDir().mkpath(lento);
        escreveArquivo(lento + QStringLiteral("/sleep"), "#!/bin/sh\nexec /bin/sleep 1\n");
        QVERIFY(QFile::setPermissions(lento + QStringLiteral("/sleep"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qint64 pid = 0;
        inicia(m_dir, pid);
        sinal(pid, SIGSTOP);   // it never acts on the shutdown it is asked for
        QElapsedTimer relogio;
        relogio.start();
        Parada p;
        p.inicia(m_dir, QStringLiteral("3"), lento);
        int status = -1;
        QString saida;
        p.termina(status, saida);
        const qint64 ms = relogio.elapsed();
        QCOMPARE(status, 3);
        QVERIFY2(saida.contains(QLatin1String("did not end within 3 s")), qPrintable(saida));
        QVERIFY(!vivo(pid));
        // The bound is far from both answers: the wait and the kill, each
        // with a second's pause at most past its end, against 130 s.
        QVERIFY2(ms < 25000, qPrintable(QString::number(ms)));
    }

    // A cluster folder: every node, the founder (node1) last; one node left
    // dead does not keep the others running, and the status says it.
    void aClusterFolder()
    {
        const QString cluster = TestDb::workDir(QStringLiteral("dbstop_cluster"));
        const QString no1 = cluster + QStringLiteral("/node1");
        const QString no2 = cluster + QStringLiteral("/node2");
        qint64 pid = 0;
        inicia(no1, pid);
        QVERIFY(QDir().mkpath(no2 + QStringLiteral("/data/mysql")));
        // The number of a process that has ended.
        QProcess acabado;
        acabado.start(QStringLiteral("true"), QStringList{});
        QVERIFY(acabado.waitForStarted());
        const qint64 numero = acabado.processId();
        QVERIFY(acabado.waitForFinished());
        escreveArquivo(no2 + QStringLiteral("/mariadb.pid"), QByteArray::number(numero) + '\n');
        int status = -1;
        QString saida;
        para(cluster, status, saida);
        QCOMPARE(status, 3);
        const qsizetype morto = saida.indexOf(no2 + QStringLiteral(" was not running"));
        const qsizetype parado = saida.indexOf(no1 + QStringLiteral(" is stopped"));
        QVERIFY2(morto >= 0 && parado > morto, qPrintable(saida));
        QVERIFY(!vivo(pid));
        para(cluster, status, saida);
        QCOMPARE(status, 0);
    }

    // A folder that holds no server is an error, not a stopped server.
    void aFolderWithNoServer()
    {
        int status = -1;
        QString saida;
        para(TestDb::workDir(QStringLiteral("dbstop_vazia")), status, saida);
        QCOMPARE(status, 1);
        QVERIFY2(saida.contains(QLatin1String("found no database server")), qPrintable(saida));
    }
};

QTEST_GUILESS_MAIN(TstDbStop)
#include "tst_dbstop.moc"
