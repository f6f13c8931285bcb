/*
 * Gives each database test a newly created schema on a private server and the settings that point
 * the program at it. The directory in ZENTRIVO_TEST_DB_DIR is the shared root: the port, the root
 * password, the work folders and the server's data files are found below it. createFresh ties the
 * rest together: it writes the settings, drops and creates the schema over a server connection,
 * then opens and migrates it. That server must already be running, since its port file is read
 * before any connection.
 */
#include "testdb.h"
#include "recordingdialogs.h"

#include "platform/db.h"
#include "platform/settings.h"
#include "schema/migrator.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>
#include <stdexcept>

namespace TestDb {

static QString dbDir()
{
    const QString d = qEnvironmentVariable("ZENTRIVO_TEST_DB_DIR");
    if (d.isEmpty())
        throw std::runtime_error("ZENTRIVO_TEST_DB_DIR is not set: run the tests through ctest");
    return d;
}

int port()
{
    QFile f(dbDir() + QStringLiteral("/port"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("the test database server is not running (no port file)");
    return QString::fromLatin1(f.readAll()).trimmed().toInt();
}

// The numeric address makes the MySQL client use TCP, where the port counts; on Unix "localhost"
// would mean the local socket.
QString host() { return QStringLiteral("127.0.0.1"); }

QString rootPassword(const QString &dir)
{
    QFile f((dir.isEmpty() ? dbDir() : dir) + QStringLiteral("/rootpw"));
    if (!f.open(QIODevice::ReadOnly))
        return {};   // a server set up before root had a password
    return QString::fromLatin1(f.readAll()).trimmed();
}

QString workDir(const QString &name)
{
    const QString d = dbDir() + QStringLiteral("/work/") + name;
    QDir().mkpath(d);
    return d;
}

static Db::ConnectionParams params(const QString &schema)
{
    Db::ConnectionParams p;
    p.host = host();
    p.port = port();
    p.user = QStringLiteral("root");
    p.password = rootPassword();
    p.schema = schema;
    return p;
}

QSqlDatabase openServer(const QString &connectionName)
{
    // With no schema named, the connection does not depend on the one about to be dropped or
    // created.
    return Db::open(params(QString()), connectionName);
}

// A drop that the server could not finish (its files still being removed)
// may leave a trigger's name file behind after its table is gone, and a
// trigger statement cut short (the server stopped under it) its backup copy
// of the table's trigger file ("t.TRG-"); the server no longer knows either
// file and every later drop fails on the directory it is in. Only such
// orphans are removed, from the private test server's own data.
static void removeOrphanTriggerNames(const QString &name)
{
    const QDir dir(dbDir() + QStringLiteral("/data/") + name);
    if (!dir.exists())
        return;
    for (const QString &f : dir.entryList({QStringLiteral("*.TRG-"), QStringLiteral("*.TRN-")}, QDir::Files))
        QFile::remove(dir.filePath(f));
    for (const QString &f : dir.entryList({QStringLiteral("*.TRN")}, QDir::Files)) {
        QFile trn(dir.filePath(f));
        if (!trn.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(trn.readAll());
        trn.close();
        static const QRegularExpression table(QStringLiteral("trigger_table=(\\S+)"));
        const auto m = table.match(text);
        // A name file holding "trigger_table=itens" stays while itens.frm exists and goes once
        // that table file is gone.
        if (m.hasMatch() && !dir.exists(m.captured(1) + QStringLiteral(".frm")))
            QFile::remove(dir.filePath(f));
    }
}

void dropSchema(QSqlDatabase server, const QString &name)
{
    const QString sql = QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name);
    // Only error 1010 (the directory could not be removed) is tried again, up to 40 times 250 ms
    // apart, so about 10 s of pauses; another error, or the 40th failure, goes to the caller.
    // Orphans are cleared after failures 8, 16, 24 and 32, which leaves the server time to finish
    // by itself first.
    for (int tentativa = 1;; ++tentativa) {
        try {
            Db::exec(sql, {}, server);
            return;
        } catch (const Db::Error &e) {
            if (e.code() != QLatin1String("1010") || tentativa == 40)
                throw;
        }
        if (tentativa % 8 == 0)
            removeOrphanTriggerNames(name);
        QThread::msleep(250);
    }
}

QSqlDatabase openExtra(const QString &connectionName, const QString &schema)
{
    return Db::open(params(schema), connectionName);
}

QSqlDatabase createFresh(const QString &name)
{
    InstallUnansweredDialogsGuard();
    // The name becomes both a folder and a quoted identifier in the SQL, so it is checked before
    // either use.
    static const QRegularExpression ok(QStringLiteral("^[a-z0-9_]+$"));
    if (!ok.match(name).hasMatch())
        throw std::runtime_error("test schema names are lower-case letters, digits and _");
    const QString dir = workDir(name);
    // Settings of the test: the private server, files under dir.
    const QString ini = dir + QStringLiteral("/zentrivo.ini");
    {
        QSettings s(ini, QSettings::IniFormat);
        s.setValue("database/user", "root");
        s.setValue("database/password", rootPassword());
        s.setValue("database/port", port());
        s.setValue("paths/drive_root", dir + QStringLiteral("/C"));
        s.setValue("paths/program_dir", dir + QStringLiteral("/prog"));
        s.setValue("paths/data_dir", dir + QStringLiteral("/dados"));
        s.sync();
    }
    QDir().mkpath(dir + QStringLiteral("/C"));
    QDir().mkpath(dir + QStringLiteral("/prog"));
    // The file is complete by now, and the variable must name it before the reload.
    qputenv("ZENTRIVO_CONFIG", ini.toLocal8Bit());
    Settings::instance().reload();

    {
        QSqlDatabase server = openServer(QStringLiteral("testdb_server"));
        dropSchema(server, name);
        Db::exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(name),
                 {}, server);
        server.close();
    }
    // Qt wants no handle to a connection left when it is removed, hence the block that ends
    // `server` first.
    QSqlDatabase::removeDatabase(QStringLiteral("testdb_server"));
    QSqlDatabase db = Db::open(params(name));
    Schema::migrate(db);
    return db;
}

int aplicaArquivoDoEsquema(const QString &arquivo)
{
    QFile f(QStringLiteral(":/schema/") + arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // Gives the number of statements run: 0 for a file without any, -1 when it can't be opened. A
    // failing statement throws, and those before it have already run.
    int comandos = 0;
    for (const QString &comando : Schema::splitStatements(QString::fromUtf8(f.readAll()))) {
        Db::exec(comando);
        ++comandos;
    }
    return comandos;
}

qint64 inicioDoServidor()
{
    // Clock minus uptime, in seconds: at 1000000 with 600 s up it gives 999400. A restart begins
    // the uptime again and so moves the result.
    return Db::scalar(QStringLiteral("SELECT UNIX_TIMESTAMP() - VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS"
                                     " WHERE VARIABLE_NAME = 'UPTIME'"))
        .toLongLong();
}

} // namespace TestDb
