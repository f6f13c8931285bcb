#pragma once
#include <QString>

// The log of what the database server refused or failed to do: its own words
// and the statement, which a person never reads on screen (the message there
// says in Portuguese what failed). Kept for whoever looks after the shop's
// server, in the program's data folder (Settings::dataDir) and on standard
// error. The file is the workstation's own; past kTamanhoMaximo bytes it is
// moved to the same name with ".1" (the one before goes) and begun again.
namespace RegistroFalhas {

inline constexpr qint64 kTamanhoMaximo = 5 * 1024 * 1024;

// <data folder>/zentrivo.log
QString caminho();

// Writes one entry (its lines as they are) after the date and time, to the
// file and to standard error; a file that cannot be written leaves standard
// error alone to hold it.
void escreve(const QString &entrada);

} // namespace RegistroFalhas
