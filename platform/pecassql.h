#pragma once
#include <QList>
#include <QString>

// An SQL statement cut into the pieces the server reads: the one reading of
// its text for the kit's checks of the values a statement writes and for the
// log, which leaves its literals out.
namespace PecasSql {

struct Peca
{
    enum Tipo
    {
        Palavra,      // a name or a keyword, also a name between backquotes
        Literal,      // a text between quotes ('...' or "...")
        Numero,       // a number as the server reads it (12, 1.5, .5, 1e-5), or a run of a
                      // name's letters that begins with a digit (1abc)
        Comentario,   // # ..., -- ..., /* ... */
        Outro,        // one sign, or the bounds of an executable comment
        Binario,      // a hexadecimal or bit literal: X'4A', x'4a', 0x4A, B'01', b'01', 0b01
    };
    Tipo tipo;
    qsizetype inicio;
    qsizetype fim;   // one past its last character
};

// How the session reads a backslash in a text between quotes: as an escape
// (the server's default) or as itself (sql_mode NO_BACKSLASH_ESCAPES, which
// a session may set). It decides where a text ends and what it holds.
enum class Barra
{
    Escapa,
    Literal,
};

// How an executable comment that names a version (/*!50001 ... */,
// /*M!100500 ... */) is read: as the statement the server runs (a server of
// that version or later), or as a comment (an older one skips it to its first
// "*/", quotes or none). One without a version is always run.
enum class Versao
{
    Executa,
    Ignora,
};

// The pieces of `sql` in order; the blanks between them belong to none. The
// statement inside an executable comment (/*! ... */, /*M! ... */), which the
// server runs, is read as any other.
QList<Peca> pecas(const QString &sql, Barra barra = Barra::Escapa, Versao versao = Versao::Executa);

// A word as written, without its backquotes (a doubled one stands for one).
QString nome(const QString &sql, const Peca &p);

// A literal's text between its quotes as written, and as the server reads
// it: an escape undone as the server undoes it (\t a tab, \n a new line,
// \0 a zero, \Z the character 26, \% and \_ kept with their backslash,
// any other the character escaped) and a doubled quote as one. A hexadecimal
// or bit literal's bytes (padded on the left to whole bytes, as the server
// pads them), read as UTF-8; escrito gives its digits.
QString escrito(const QString &sql, const Peca &p);
QString lido(const QString &sql, const Peca &p, Barra barra = Barra::Escapa);

// The text inside a comment, without its marks (# , -- , /* */).
QString dentroDoComentario(const QString &sql, const Peca &p);

} // namespace PecasSql
