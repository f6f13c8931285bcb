#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The schema is the ordered set of files schema/NNNN_what.sql, built into
// the program. Each applied file is recorded in `schema_versao` by its name,
// with a checksum of its bytes.
namespace Schema {

// Highest version this program knows (the number of its last file).
int knownVersion();

// Version recorded in the database (0 when the table is missing).
int databaseVersion(QSqlDatabase db);

// Applies every shipped file not recorded yet, in number order: also one
// numbered below files already applied (a file merged late). Throws Db::Error
// when a statement fails, the database is newer than the program, or a file
// already applied has changed since (checkApplied), before applying anything.
//
// A database recorded before files were recorded by name (one row a number,
// no checksum) has its rows matched to the shipped files and takes their
// checksums: what was applied then cannot be compared any more.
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

// checkNotNewer, and throws Db::Error naming the file when a file recorded
// as applied has changed since, or is one this program does not ship. A
// file mended after it shipped is not refused where the database applied
// one of its earlier texts that the program lists as reviewed: that
// database keeps what the earlier text did.
void checkApplied(QSqlDatabase db);

// For tests: reads the schema files from `dir` instead of the ones built
// into the program (empty: back to those).
void setSourceDir(const QString &dir);

// Splits a script into statements at the semicolons outside quotes and
// comments. Comments are dropped. A line "DELIMITER xx" before a statement
// makes xx end the statements that follow (as in the mariadb client), so
// a trigger's body can hold semicolons; "DELIMITER ;" turns it back.
QStringList splitStatements(const QString &script);

} // namespace Schema
