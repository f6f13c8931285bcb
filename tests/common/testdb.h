#pragma once
#include <QSqlDatabase>
#include <QString>

// Test access to the private MariaDB server of the run (started by the
// CTest fixture). Each test class gets a fresh schema built from schema/.
namespace TestDb {

// Drops and recreates schema `name`, applies every schema file, and opens
// the main connection `mySQLDatabase1` on it. Also writes a settings file
// for the test (ZENTRIVO_CONFIG) pointing at the server.
QSqlDatabase createFresh(const QString &name);

// Opens another connection (another "workstation") on the same schema.
QSqlDatabase openExtra(const QString &connectionName, const QString &schema);

// Connection to the server with no schema selected.
QSqlDatabase openServer(const QString &connectionName);

// DROP DATABASE IF EXISTS `name` on `server`. A busy server may still be
// removing the files of tables it has just dropped (its background cleanup
// finishes them), and then refuses to remove the schema's folder ("can't
// rmdir", 1010): the drop is tried again for a while before it fails.
void dropSchema(QSqlDatabase server, const QString &name);

// When the server of the main connection started, in whole seconds, as a
// hold of a dialog names it (PosseDialogo).
qint64 inicioDoServidor();

int port();
QString host();   // "127.0.0.1"
// root's password of the private server in `dir` (the run's server when empty).
QString rootPassword(const QString &dir = {});

// Folder for the test's files (drive root, program folder, settings).
QString workDir(const QString &name);

// Runs the statements of the program's schema file `arquivo`
// ("0640_aliquota_icms_da_nota.sql") on the main connection, as the
// migrator runs them on a shop's database made by the build before: for a
// test of what a mend changes. How many statements it ran; -1 when the
// program ships no such file.
int aplicaArquivoDoEsquema(const QString &arquivo);

} // namespace TestDb
