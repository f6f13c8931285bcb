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
        Numero,       // a run that begins with a digit (12, 1e5, 0x1F)
        Comentario,   // # ..., -- ..., /* ... */
        Outro,        // one sign, or the bounds of an executable comment
    };
    Tipo tipo;
    qsizetype inicio;
    qsizetype fim;   // one past its last character
};

// The pieces of `sql` in order; the blanks between them belong to none. The
// statement inside an executable comment (/*! ... */, /*M! ... */), which the
// server runs, is read as any other.
QList<Peca> pecas(const QString &sql);

// A word as written, without its backquotes (a doubled one stands for one).
QString nome(const QString &sql, const Peca &p);

// A literal's text between its quotes as written, and as the server reads
// it (an escape or a doubled quote undone).
QString escrito(const QString &sql, const Peca &p);
QString lido(const QString &sql, const Peca &p);

} // namespace PecasSql
