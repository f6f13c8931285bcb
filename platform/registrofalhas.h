#pragma once
#include <QDateTime>
#include <QString>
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

// No secret reaches the log: a statement that can carry one (a password, a
// key) is written without its literals and values, and the server's words
// about it without what they repeat of it.
//
// Whether `sql` can carry a secret in a literal or a bound value: a name of a
// password ("senha", "SenhaDesconto", "password", MASTER_PASSWORD, PASSWORD()),
// a user's or a server's definition (CREATE/ALTER USER or SERVER, IDENTIFIED
// BY/VIA/USING, GRANT, SET PASSWORD, CHANGE MASTER), a connection string
// (CONNECTION='mysql://user:password@...') or an encryption function and its
// key (AES_ENCRYPT, ENCODE, ...). Read also inside the server's executable
// comments (/*! ... */).
bool podeLevarSegredo(const QString &sql);

// `sql` with every literal left out: the text between quotes ('...'), numbers
// and hexadecimal values (...); comments go whole (an executable comment's
// statement stays, without its literals).
QString semLiterais(const QString &sql);

// The server's words about `sql` without what they repeat of it: the piece of
// the statement a syntax error quotes ("near '...'"), any literal of the
// statement and any of its text values found in them, and whatever else they
// hold between quotes.
QString semEcoDoComando(const QString &texto, const QString &sql, const QVariantList &valores = {});

} // namespace RegistroFalhas
