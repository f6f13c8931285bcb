#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The log of what the database server refused or failed to do: its own words
// and the statement, which a person never reads on screen (the message there
// says in Portuguese what failed). Kept for whoever looks after the shop's
// server, in the program's data folder (Settings::dataDir) and on standard
// error. The file is the workstation's own; past kTamanhoMaximo bytes it is
// moved to the same name with ".1" (the one before goes) and begun again.
// Both files are their owner's alone (0600), also one made by an older
// version or copied in with looser rights.
namespace RegistroFalhas {

inline constexpr qint64 kTamanhoMaximo = 5 * 1024 * 1024;

// <data folder>/zentrivo.log
QString caminho();

// Writes one entry (its lines as they are) after the date and time, to the
// file and to standard error; a file that cannot be written leaves standard
// error alone to hold it. `quando`: the moment the entry is about (an entry
// held back and written later keeps its own time); now when invalid.
void escreve(const QString &entrada, const QDateTime &quando = {});

// No secret reaches the log, in whatever spelling it was written: a
// statement that can carry one (a password, a key) goes there as its leading
// words only ("CREATE USER …"), nothing after them, whatever quotes it uses
// (backquotes, typographic ones, none), without its values; the server's
// words about it as their leading words only, cut before anything they
// repeat of it.
//
// Whether `sql` can carry a secret in a literal, a name or a bound value: a
// name of a password ("senha", "SenhaDesconto", "password", MASTER_PASSWORD,
// PASSWORD() and OLD_PASSWORD()), a user's or a server's definition
// (CREATE/ALTER USER or SERVER, IDENTIFIED BY/VIA/USING, GRANT, SET PASSWORD,
// CHANGE MASTER), a connection string (CONNECTION='mysql://user:password@...'),
// a hashing or encryption function and its key (SHA, SHA1, SHA2, MD5,
// AES_ENCRYPT, DES_ENCRYPT, ENCODE, ENCRYPT, ...), or the server's own tables
// of accounts (mysql.user, mysql.global_priv and their authentication_string,
// also named inside a literal: a JSON path). Read also inside the server's
// executable comments (/*! ... */), and inside the text a statement runs
// (EXECUTE IMMEDIATE '...', PREPARE s FROM '...': its quotes undone, read as
// a statement); a text it runs that the log cannot read (PREPARE s FROM @v,
// EXECUTE IMMEDIATE CONCAT(...), EXECUTE s USING ...) may carry one.
// Every text is read as the server reads it, under either reading of a
// backslash (PecasSql::Barra): its escapes (\t, \n, \', ...) and doubled
// quotes undone, a hexadecimal or bit literal as its bytes (X'..', 0x..,
// b'..', 0b..), texts written one after the other joined; what it holds is
// read as a statement too (a text a variable keeps, a text inside a text),
// and so is what a comment holds. A text under a character set's
// introducer the log does not read as the server would (_utf16, _ucs2,
// _utf32, one it does not know) may carry one.
bool podeLevarSegredo(const QString &sql);

// The words that make podeLevarSegredo true wherever they stand in a
// statement (a word containing "SENHA", "PASSWORD" or "PASSWD" too).
const QStringList &palavrasDeSegredo();

// The statement's leading words, in capitals, and " …": its verb and what
// it acts on, while they are keywords of a fixed list ("CREATE USER …",
// "SET PASSWORD FOR …", "SELECT …"); "…" alone when it begins otherwise.
// No name, literal or number of the statement is ever part of it.
QString inicioDoComando(const QString &sql);

// The server's words `texto` about `sql` up to the first thing that may
// repeat it: a quote of any kind, a digit, or a word that the statement or
// one of its values holds (its leading words apart); then " …".
QString inicioDaMensagem(const QString &texto, const QString &sql, const QVariantList &valores = {});

// `sql` with every literal left out: the text between quotes ('...'), numbers
// and hexadecimal values (...); comments go whole (an executable comment's
// statement stays, without its literals). For a text a person typed that
// carries no secret.
QString semLiterais(const QString &sql);

// The server's words about `sql` without what they repeat of it: the piece of
// the statement a syntax error quotes ("near '...'"), any literal of the
// statement and any of its text values found in them as a whole (never a
// piece of a longer word: a literal 'x' leaves "syntax" whole), and whatever
// else they hold between quotes.
QString semEcoDoComando(const QString &texto, const QString &sql, const QVariantList &valores = {});

// What the log keeps of a failed statement.
struct Anotado
{
    QString comando;    // the statement as written down
    QString servidor;   // the server's words as written down
    bool valores;       // whether its bound values may be written
};
// `digitado`: a text a person typed (the SQL command window), whose
// literals never go, secret or not; one whose literals depend on how the
// session reads a backslash goes as its leading words only.
Anotado anota(const QString &sql, const QString &servidor, const QVariantList &valores, bool digitado);

} // namespace RegistroFalhas
