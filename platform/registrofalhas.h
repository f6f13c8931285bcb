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

// The log never writes the text of a literal or of a bound value: every
// statement goes there as its digest (semLiterais), its values as how many
// and of what kind (tiposDosValores), the server's words without what they
// repeat of them (semEcoDoComando), whether it failed or not, whoever wrote
// it. A statement that can carry a secret (a password, a key) goes there as
// its leading words only ("CREATE USER …"), nothing after them, whatever
// quotes it uses (backquotes, typographic ones, none), and the server's words
// about it as their leading words only, cut before anything they repeat of
// it.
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

// The statement's digest: every literal as "?" (a text between quotes, with
// its escapes, doubled quotes and introducer, _utf8mb4'...', N'...'; a
// hexadecimal or bit literal, X'..', 0x.., b'..', 0b..; a number, 12, 1.5,
// 1e-5, but not the digits of a name, t1), comments left out (an executable
// comment's statement stays, digested); names, keywords, signs and the
// placeholders stay, so it still says which statement it was. Where a
// literal ends depends on how the session reads a backslash (and an
// executable comment that names a version on the server's version): what
// either reading takes for a literal is masked, a run of them one "?".
QString semLiterais(const QString &sql);

// The server's words about `sql` without what they repeat of it: the piece
// of the statement a syntax error quotes ("near '...'"), any literal of the
// statement (as written and as read) and any of its values found in them as
// a whole (never a piece of a longer word: a literal 'x' leaves "syntax"
// whole), and whatever they hold between quotes but what names a name of
// the digest, no part of it held by a literal or value ("Unknown column
// 'idade'", "Table 'loja.t_x' doesn't exist"). Words about a statement with
// no literal, comment or value stay whole.
QString semEcoDoComando(const QString &texto, const QString &sql, const QVariantList &valores = {});

// Bound values as the log shows them: how many and of what kind ("3 (texto,
// inteiro, nulo)"), never what they hold; the kinds tell a NULL or a date
// where a number was due without a value's text.
QString tiposDosValores(const QVariantList &valores);

// What the log keeps of a failed statement.
struct Anotado
{
    QString comando;    // the digest, or the leading words of one that can carry a secret
    QString servidor;   // the server's words as written down
    QString tipos;      // tiposDosValores; empty without values
};
Anotado anota(const QString &sql, const QString &servidor, const QVariantList &valores);

} // namespace RegistroFalhas
