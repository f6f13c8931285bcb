#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The schema is the ordered set of files schema/NNNN_what.sql, built into
// the program. Each applied file is recorded in `schema_versao`.
namespace Schema {

// Highest version this program knows (the number of its last file).
int knownVersion();

// Version recorded in the database (0 when the table is missing).
int databaseVersion(QSqlDatabase db);

// Applies every file above the database's version, in order. Throws
// Db::Error when a statement fails or the database is newer than the program.
void migrate(QSqlDatabase db);

// Throws Db::Error with a clear message when the database holds a schema
// newer than this program knows.
void checkNotNewer(QSqlDatabase db);

// Splits a script into statements at the semicolons outside quotes and
// comments. Comments are dropped.
QStringList splitStatements(const QString &script);

} // namespace Schema
