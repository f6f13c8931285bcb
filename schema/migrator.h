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
//
// A setup interrupted at any point (the server or the program killed) is
// finished by running it again: each statement done of the file being
// applied is recorded in `schema_passo`, and the rerun goes on after the last
// one recorded. A statement that changes data is recorded in its own
// transaction; a DDL statement commits by itself, so when it ran but its
// record did not, the rerun tolerates finding its object already there.
void migrate(QSqlDatabase db);

// For tests: makes migrate throw right after the n-th statement it runs
// (counted from 1 over the whole call), before that statement is recorded,
// as if the server had been killed there. 0 turns it off.
void setStopAfterStatement(int n);

// Throws Db::Error with a clear message when the database holds a schema
// newer than this program knows.
void checkNotNewer(QSqlDatabase db);

// Splits a script into statements at the semicolons outside quotes and
// comments. Comments are dropped. A line "DELIMITER xx" before a statement
// makes xx end the statements that follow (as in the mariadb client), so
// a trigger's body can hold semicolons; "DELIMITER ;" turns it back.
QStringList splitStatements(const QString &script);

} // namespace Schema
