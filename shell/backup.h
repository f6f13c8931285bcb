#pragma once
#include <QByteArray>
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The rules of the backup: where the day's copy goes and how the server's
// dump tool is called for the connected schema.
namespace Backup {

// "c:\bkp\" + the day as ddmmyyyy.
QString PastaDoDia(const QDate &dia);

// The picture and document files copied with the database.
QString PastaFotosOrigem();
QStringList PadroesFotos();

// A value for a MariaDB option file, in double quotes with the escapes the
// client reads back ("\\", "\"", "\n", ...).
QString ValorOpcao(const QString &valor);

// The [client] section of an option file that reaches the server of `db`
// as `db` does (host, port or socket, user, password). It is handed to the
// dump tool as a file of mode 600, so the password never stands on a
// command line.
QByteArray OpcoesCliente(const QSqlDatabase &db);

// Arguments of mariadb-dump for a consistent copy of `schema` (one
// transaction, routines and triggers) written to its standard output. The
// dump names no schema, so it can be restored into any one.
QStringList ArgumentosDump(const QString &arquivoOpcoes, const QString &schema);

// What the dump file starts with, before the tool's output: the settings
// the schema's own creation needs, so that a restore creates every table.
QByteArray CabecalhoDump();

// The dump program (setting backup/mariadb_dump, default "mariadb-dump").
QString ProgramaDump();

} // namespace Backup
