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

// A text as the server's collation compares it in a LIKE: letters without
// their accents and case-folded ("Açaí" -> "acai"), so that a list already
// read can be narrowed in memory to the rows a prefix LIKE would give.
QString ChaveDeComparacao(const QString &texto);
// Whether a value starts with the typed text as "LIKE PadraoPrefixo(texto)"
// finds it (`chaveValor` already through ChaveDeComparacao). A null value
// never matches, as NULL LIKE anything is not true.
bool ComecaComoNoBanco(const QString &chaveValor, bool valorNulo, const QString &chavePrefixo);
