#pragma once
// Typed text inside a LIKE pattern. A person searching for "100%", "A_B" or
// "C:\" means those characters, not wildcards: every search that binds what
// was typed into a LIKE escapes it here and adds kLikeEscape after the
// placeholder ("descricao LIKE ? ESCAPE '!'"). The escape is "!" rather than
// the server's default backslash so that a backslash is an ordinary character
// whatever the server's SQL mode.

#include <QString>

// " ESCAPE '!'": follows every LIKE ? bound to one of the patterns below.
inline constexpr const char kLikeEscape[] = " ESCAPE '!'";

// The text with "%", "_" and "!" taken literally.
QString EscapaLike(const QString &texto);
// Rows whose value starts with the text ("100%" -> "100!%%").
QString PadraoPrefixo(const QString &texto);
// Rows whose value contains the text anywhere.
QString PadraoContem(const QString &texto);
