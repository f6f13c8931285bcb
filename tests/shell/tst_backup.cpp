/*
 * Runs the backup screen against a real test database and proves the copy by loading it into a
 * second schema and comparing the tables. The setup slot fills a schema, creates an account with
 * an awkward password, opens the main connection as that account and lays out picture files. The
 * tests then drive TfrmBackup by its button, catch its messages in RecordingDialogs and learn the
 * result from the backupConcluido signal. The tests share the main connection, the settings file
 * and one day's folder, so what one test leaves there is what the next one finds.
 */
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "shell/backup.h"
#include "shell/tfrmbackup.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString kSchema = QStringLiteral("tst_backup");
const QString kRestaurado = QStringLiteral("tst_backup_rest");
// A user of its own, with a password that needs escaping in an option file.
const QString kUsuario = QStringLiteral("zbkp_tst");
// Holds a double quote, a hash, a backslash, a space, a single quote and a semicolon. The plain
// characters before the first quote are what optionFile searches for in the dump arguments.
const QString kSenha = QStringLiteral("s3cr\"e#t\\ 'x;");

// The shared server's socket as db-start gave it to its clients (not always
// in the server's folder: a deep checkout leaves no room for it there).
QString Socket()
{
    const QSettings cnf(qEnvironmentVariable("ZENTRIVO_TEST_DB_DIR") + QStringLiteral("/client.cnf"),
                        QSettings::IniFormat);
    return cnf.value(QStringLiteral("client/socket")).toString();
}

// The main connection as the program opens it on the server's own machine:
// host "localhost" from the configuration file, reached through the socket
// of the settings, as the program's own user.
void ConectaLocal(const QString &usuario, const QString &senha)
{
    {
        // The inner block ends the life of this QSettings, whose destructor writes pending values
        // to disk. Without it, reload() below could read the file before the new user, password
        // and socket are in it.
        QSettings ini(Settings::filePath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("database/user"), usuario);
        ini.setValue(QStringLiteral("database/password"), senha);
        ini.setValue(QStringLiteral("database/socket"), Socket());
    }
    Settings::instance().reload();
    Db::open(Db::paramsFromSettings(QStringLiteral("localhost"), kSchema));
}

// Maps each table's lower-case name to its row count and checksum, so that two schemas can be
// compared table by table. Views are left out by the table_type filter.
QMap<QString, QPair<qlonglong, qlonglong>> Resumo(const QString &schema)
{
    QSqlDatabase s = TestDb::openServer(QStringLiteral("resumo"));
    QMap<QString, QPair<qlonglong, qlonglong>> r;
    for (const QSqlRecord &t : Db::rows(QStringLiteral("SELECT table_name FROM information_schema.tables "
                                                       "WHERE table_schema = ? AND table_type = 'BASE TABLE'"),
                                        {schema}, s)) {
        const QString nome = Db::quoted(t.value(0).toString());
        const QString tabela = Db::quoted(schema) + QLatin1Char('.') + nome;
        // A table name cannot be bound to a placeholder, so the schema and table are quoted and
        // joined into the text here and in CHECKSUM TABLE.
        const qlonglong linhas = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabela, {}, s).toLongLong();
        const auto soma = Db::first(QStringLiteral("CHECKSUM TABLE ") + tabela, {}, s);
        // CHECKSUM TABLE answers with the table's name in column 0 and the sum in column 1. When
        // no row comes back, -1 is stored.
        r.insert(t.value(0).toString().toLower(), {linhas, soma ? soma->value(1).toLongLong() : -1});
    }
    return r;
}

void Escreve(const QString &arquivo, const QByteArray &dados)
{
    QFile f(arquivo);
    // QVERIFY returns from this helper alone: a failed open is recorded as a failure, but the
    // calling test goes on to its next line.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

} // namespace

// Qt Test runs the slots in the order they are declared, and that order matters here.
// remoteHostRefused needs the day's folder to be absent, backupAndRestore creates it, and
// sameDayAsks and dumpFails work on the dump found there.
class TstBackup : public QObject
{
    Q_OBJECT
    QString pastaDia;
    QString fotos;

    // Clicks "Backup" and waits for the copy to end.
    bool Roda(TfrmBackup &f, bool esperaFim = true)
    {
        // The spy is connected before the click because the signal may come while the click is
        // still being handled. wait() looks for a new emission, so it is called only when none has
        // arrived yet.
        QSignalSpy fim(&f, &TfrmBackup::backupConcluido);
        QTest::mouseClick(f.Button2, Qt::LeftButton);
        if (!esperaFim)
            return false;
        if (fim.isEmpty() && !fim.wait(120000))
            return false;
        // The signal's first argument tells whether the copy succeeded. A false result therefore
        // means either a failed copy or no signal within 120 seconds.
        return fim.first().first().toBool();
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(kSchema);
        // The fixed day decides the folder name: 7 March 2026 gives 07032026, the same folder that
        // pastaDia names below.
        Clock::setFixed(QDateTime(QDate(2026, 3, 7), QTime(22, 15, 0)));
        // The rows carry what a dump can spoil: accents, both kinds of quote, a backslash, NULLs
        // and a four-byte emoji. The four backslashes of the C++ source are two in the SQL text
        // and one in the stored address.
        Db::exec("INSERT INTO cadcliente (codcli, cliente, endereco, cidade, uf, email, dtnascimento) VALUES "
                 "(1, 'JOÃO D''ÁVILA', 'RUA \"B\" \\\\ 7', 'SÃO PAULO', 'SP', NULL, '1980-02-29'),"
                 "(2, 'MARIA 😀', NULL, 'FORTALEZA', 'CE', 'm@x.com', NULL)");
        Db::exec("INSERT INTO cadprod (codprod, descricao, revenda, qtestoque, pcusto) VALUES "
                 "(1, 'ANEL ÇÃ', 'S', 5.125, 10.5), (2, 'BRINCO', 'N', NULL, NULL)");
        QSqlDatabase s = TestDb::openServer(QStringLiteral("admin"));
        // An account left by an interrupted run would make CREATE USER fail.
        Db::exec(QStringLiteral("DROP USER IF EXISTS ") + kUsuario + QStringLiteral("@localhost"), {}, s);
        // Account statements take no placeholders: the literal is escaped here.
        QString literal = kSenha;
        // Backslashes and single quotes are doubled. Neither replacement produces the character
        // the other one looks for, so they do not disturb each other.
        literal.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("''"));
        Db::exec(QStringLiteral("CREATE USER ") + kUsuario + QStringLiteral("@localhost IDENTIFIED BY '") + literal
                     + QLatin1Char('\''),
                 {}, s);
        // The account has rights on the tested schema and not on the restored one, which is why
        // the restore goes through the admin connection and root.
        Db::exec(QStringLiteral("GRANT ALL ON ") + kSchema + QStringLiteral(".* TO ") + kUsuario
                     + QStringLiteral("@localhost"),
                 {}, s);
        ConectaLocal(kUsuario, kSenha);

        pastaDia = CaminhoLocal(QStringLiteral("c:\\bkp\\07032026"));
        // Clears the copy of an earlier run, which would otherwise break the check in
        // remoteHostRefused that no folder was made.
        QDir(pastaDia).removeRecursively();
        fotos = CaminhoLocal(QStringLiteral("C:\\Arquivos de programas\\MySQL"));
        QVERIFY(QDir().mkpath(fotos));
        // Five files, with one extension in capitals. backupAndRestore expects four of them beside
        // the dump and leia.txt left out.
        Escreve(fotos + QStringLiteral("/logo.jpg"), "jpg");
        Escreve(fotos + QStringLiteral("/AN001.JPG"), "JPG maiusculo");
        Escreve(fotos + QStringLiteral("/fundo.bmp"), "bmp");
        Escreve(fotos + QStringLiteral("/nota.pdf"), "%PDF");
        Escreve(fotos + QStringLiteral("/leia.txt"), "nao vai");
    }

    void cleanupTestCase()
    {
        QSqlDatabase s = TestDb::openServer(QStringLiteral("admin"));
        Db::exec(QStringLiteral("DROP USER IF EXISTS ") + kUsuario + QStringLiteral("@localhost"), {}, s);
        TestDb::dropSchema(s, kRestaurado);
    }

    void dayFolder_data()
    {
        QTest::addColumn<QDate>("dia");
        QTest::addColumn<QString>("pasta");
        QTest::newRow("leading zeros") << QDate(2026, 3, 7) << "07032026";
        QTest::newRow("two digits") << QDate(2025, 12, 31) << "31122025";
    }
    void dayFolder()
    {
        QFETCH(QDate, dia);
        QFETCH(QString, pasta);
        QCOMPARE(Backup::PastaDoDia(dia), Settings::instance().driveRoot() + QStringLiteral("/bkp/") + pasta);
    }

    // The password reaches the dump tool only through the option file.
    void optionFile()
    {
        // The value is wrapped in double quotes, inner quotes and backslashes gain a backslash,
        // and a real line break becomes a backslash and the letter n, so the value stays on one
        // line.
        QCOMPARE(Backup::ValorOpcao(QStringLiteral("a\"b\\c\nd")), QStringLiteral("\"a\\\"b\\\\c\\nd\""));
        const QString opcoes = QString::fromUtf8(Backup::OpcoesCliente(Db::main()));
        QVERIFY(opcoes.startsWith(QStringLiteral("[client]\n")));
        QVERIFY(opcoes.contains(QStringLiteral("\nhost=\"localhost\"\n")));
        QVERIFY(opcoes.contains(QStringLiteral("\nsocket=") + Backup::ValorOpcao(Socket()) + QLatin1Char('\n')));
        QVERIFY(opcoes.contains(QStringLiteral("\nuser=\"zbkp_tst\"\n")));
        QVERIFY(opcoes.contains(QStringLiteral("\npassword=") + Backup::ValorOpcao(kSenha) + QLatin1Char('\n')));
        const QStringList args = Backup::ArgumentosDump(QStringLiteral("/tmp/x.cnf"), kSchema);
        // The MariaDB client tools accept --defaults-file only as the first argument.
        QCOMPARE(args.first(), QStringLiteral("--defaults-file=/tmp/x.cnf"));
        QVERIFY(args.contains(QStringLiteral("--single-transaction")));
        QCOMPARE(args.last(), kSchema);
        // Command-line arguments can be seen in the system's process list. The search uses the
        // password's start, which escaping leaves unchanged, so an escaped copy would be found
        // too.
        for (const QString &a : args)
            QVERIFY(!a.contains(QStringLiteral("s3cr")));
    }

    // Only the machine of the server copies: "127.0.0.1" is refused too.
    void remoteHostRefused_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("loopback address") << "127.0.0.1";
        QTest::newRow("other machine") << "servidor-loja";
    }
    void remoteHostRefused()
    {
        QFETCH(QString, host);
        // Copies of a QSqlDatabase refer to the same connection, so a name set through this one is
        // also seen by code that asks for the main connection.
        QSqlDatabase db = Db::main();
        db.setHostName(host);   // the open connection keeps working; only the name differs
        RecordingDialogs dialogs;
        TfrmBackup f;
        UiTest::show(&f);
        QSignalSpy fim(&f, &TfrmBackup::backupConcluido);
        QTest::mouseClick(f.Button2, Qt::LeftButton);
        // Put back before the checks, because a failing QCOMPARE leaves the test at once and the
        // later tests would keep the wrong host.
        db.setHostName(QStringLiteral("localhost"));
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Warning);
        QCOMPARE(dialogs.shown[0].caption, QStringLiteral("Atenção"));
        QCOMPARE(dialogs.last(),
                 QStringLiteral("Não posso fazer o backup de seu banco de dados somente na máquina de IP ") + host);
        QVERIFY(!f.emAndamento());
        QVERIFY(fim.isEmpty());
        QVERIFY(!QDir(pastaDia).exists());
    }

    // The copy restored into a fresh schema has every table with the same
    // rows, to the checksum; the pictures and documents are beside it.
    void backupAndRestore()
    {
        RecordingDialogs dialogs;
        TfrmBackup f;
        UiTest::show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Backup do Sistema"));
        QSignalSpy fim(&f, &TfrmBackup::backupConcluido);
        QTest::mouseClick(f.Button2, Qt::LeftButton);
        // The dump runs beside the screen: the progress shows and the buttons wait.
        if (fim.isEmpty()) {
            QVERIFY(f.ProgressBar1->isVisible());
            QVERIFY(!f.Button2->isEnabled());
            QVERIFY(!f.SpeedButton6->isEnabled());
            QVERIFY(fim.wait(120000));
        }
        QVERIFY2(fim.first().first().toBool(), qPrintable(dialogs.last()));
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Information);
        QCOMPARE(dialogs.last(), QStringLiteral("Processo concluído com sucesso!"));
        QVERIFY(!f.ProgressBar1->isVisible());
        QVERIFY(f.Button2->isEnabled());

        const QString dump = pastaDia + QStringLiteral("/tst_backup.sql");
        QCOMPARE(f.arquivoDump(), dump);
        QVERIFY(QFile::exists(dump));
        QVERIFY(!QFile::exists(dump + QStringLiteral(".parcial")));
        // It holds customer data and password hashes: its owner's alone.
        QCOMPARE(QFile::permissions(dump) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(QDir(pastaDia + QStringLiteral("/FotosDocumentos")).entryList(QDir::Files, QDir::Name),
                 QStringList({"AN001.JPG", "fundo.bmp", "logo.jpg", "nota.pdf"}));
        QFile d(dump);
        QVERIFY(d.open(QIODevice::ReadOnly));
        const QByteArray texto = d.readAll();
        QVERIFY(!texto.contains(kSenha.toUtf8()));
        // A dump that creates and selects its own database would load back into the original
        // schema instead of the one named to the client below.
        QVERIFY(!texto.contains("CREATE DATABASE"));
        // No option file is left behind.
        QVERIFY(QDir::temp().entryList({QStringLiteral("zentrivo-backup-*")}).isEmpty());

        QSqlDatabase s = TestDb::openServer(QStringLiteral("admin"));
        TestDb::dropSchema(s, kRestaurado);
        Db::exec(QStringLiteral("CREATE DATABASE ") + kRestaurado, {}, s);
        QProcess cliente;
        cliente.setStandardInputFile(dump);
        // The test server's root has a password, kept in its client option file.
        cliente.start(QStringLiteral("mariadb"),
                      {QStringLiteral("--defaults-file=") + qEnvironmentVariable("ZENTRIVO_TEST_DB_DIR")
                           + QStringLiteral("/client.cnf"),
                       QStringLiteral("-S"), Socket(), QStringLiteral("-uroot"), kRestaurado});
        QVERIFY(cliente.waitForFinished(120000));
        QVERIFY2(cliente.exitCode() == 0, cliente.readAllStandardError().constData());

        const auto original = Resumo(kSchema);
        const auto restaurado = Resumo(kRestaurado);
        // Two empty summaries would compare as equal, so a minimum number of tables is required
        // first.
        QVERIFY(original.size() > 20);
        QCOMPARE(restaurado.keys(), original.keys());
        for (auto it = original.cbegin(); it != original.cend(); ++it) {
            // Compares row count and checksum together, and names the table that differs.
            QVERIFY2(restaurado.value(it.key()) == it.value(), qPrintable(it.key()));
        }
        QVERIFY(original.value(QStringLiteral("cadcliente")).first >= 2);
        QCOMPARE(Db::scalar("SELECT cliente FROM " + kRestaurado + ".cadcliente WHERE codcli = 2", {}, s).toString(),
                 QStringLiteral("MARIA 😀"));
    }

    // A second backup on the same day asks before it replaces the first.
    void sameDayAsks()
    {
        const QString dump = pastaDia + QStringLiteral("/tst_backup.sql");
        QVERIFY(QFile::exists(dump));
        // Known contents in place of the real dump show afterwards whether the file was replaced.
        Escreve(dump, "antigo");
        {
            RecordingDialogs dialogs;
            dialogs.answers = {false};
            TfrmBackup f;
            QSignalSpy fim(&f, &TfrmBackup::backupConcluido);
            // With "no" as the answer the slot has finished when it returns, so the checks follow
            // without waiting for a signal.
            f.Button2Click();
            QCOMPARE(dialogs.count(Dialogs::Kind::Question), 1);
            QVERIFY(!f.emAndamento());
            QVERIFY(fim.isEmpty());
            QFile d(dump);
            QVERIFY(d.open(QIODevice::ReadOnly));
            QCOMPARE(d.readAll(), QByteArray("antigo"));
        }
        RecordingDialogs dialogs;
        dialogs.answers = {true};
        TfrmBackup f;
        QVERIFY(Roda(f));
        QFile d(dump);
        QVERIFY(d.open(QIODevice::ReadOnly));
        QVERIFY(d.readAll().contains("CREATE TABLE `cadcliente`"));
    }

    // A dump that fails leaves the day's earlier copy as it was and says why;
    // a missing dump program is reported too.
    void dumpFails()
    {
        const QString dump = pastaDia + QStringLiteral("/tst_backup.sql");
        Escreve(dump, "anterior");
        QSqlDatabase db = Db::main();
        // The dump is now asked for a schema that does not exist. Its file would be
        // nao_existe.sql, so no earlier copy is in the way and no answer is prepared for a
        // question.
        db.setDatabaseName(QStringLiteral("nao_existe"));
        {
            RecordingDialogs dialogs;
            TfrmBackup f;
            QVERIFY(!Roda(f));
            QCOMPARE(dialogs.count(Dialogs::Kind::Error), 1);
            QVERIFY(dialogs.last().startsWith(QStringLiteral("O backup do banco de dados falhou:\n")));
            QVERIFY(dialogs.last().contains(QStringLiteral("nao_existe")));
            QVERIFY(!dialogs.last().contains(kSenha));
        }
        db.setDatabaseName(kSchema);
        QVERIFY(!QFile::exists(pastaDia + QStringLiteral("/nao_existe.sql")));
        QVERIFY(!QFile::exists(pastaDia + QStringLiteral("/nao_existe.sql.parcial")));

        // This QSettings lives for one statement, and its destructor writes the program's path to
        // the file before the form is created.
        QSettings(Settings::filePath(), QSettings::IniFormat)
            .setValue(QStringLiteral("backup/mariadb_dump"), QStringLiteral("/nao/existe/mariadb-dump"));
        {
            RecordingDialogs dialogs;
            // The earlier dump exists under this name, so replacing it is agreed to in advance. It
            // must still survive, since the new copy fails.
            dialogs.answers = {true};
            TfrmBackup f;
            QVERIFY(!Roda(f));
            QCOMPARE(dialogs.count(Dialogs::Kind::Error), 1);
            QVERIFY(dialogs.last().contains(QStringLiteral("/nao/existe/mariadb-dump")));
        }
        QSettings(Settings::filePath(), QSettings::IniFormat).remove(QStringLiteral("backup"));
        QFile d(dump);
        QVERIFY(d.open(QIODevice::ReadOnly));
        // The contents written at the start are still there after both failures.
        QCOMPARE(d.readAll(), QByteArray("anterior"));
    }
};

QTEST_MAIN(TstBackup)
#include "tst_backup.moc"
