/*
 * Cuts an SQL text into typed pieces and reads back what a piece holds. pecas scans once from left
 * to right, and at each position the helpers named fim... tell where a quoted text, binary literal
 * or number ends. A piece carries only offsets, so nome, escrito, lido and dentroDoComentario must
 * be given the same string that was cut. lido also needs the same Barra as pecas, or the end of a
 * literal and its content would be read by different rules.
 */
#include "pecassql.h"

#include <QStringView>

#include <algorithm>

namespace PecasSql {

namespace {

bool letraDeNome(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Where a quoted piece that opens at `i` ends (one past its closing quote):
// a backslash escapes inside a literal (unless the session reads it as
// itself), a quote doubled stands for itself.
qsizetype fimEntreAspas(const QString &sql, qsizetype i, Barra barra)
{
    const QChar aspa = sql.at(i);
    const qsizetype n = sql.size();
    qsizetype j = i + 1;
    while (j < n) {
        const QChar d = sql.at(j);
        // The escaped character is skipped unseen, so the quote in 'a\'b' does not close the text.
        // Between backquotes a backslash is an ordinary character, and as the very last character
        // of the statement it escapes nothing.
        if (d == QLatin1Char('\\') && aspa != QLatin1Char('`') && barra == Barra::Escapa && j + 1 < n) {
            j += 2;
            continue;
        }
        if (d == aspa) {
            if (j + 1 < n && sql.at(j + 1) == aspa) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    // Never closed: the piece takes the rest of the statement.
    return n;
}

// The text between a quoted piece's quotes.
QStringView entreAspas(const QString &sql, const Peca &p)
{
    const QChar aspa = sql.at(p.inicio);
    // An unclosed piece has no last quote to drop. The length test keeps a lone quote from
    // counting as both the opening and the closing one.
    const qsizetype fim = p.fim - p.inicio >= 2 && sql.at(p.fim - 1) == aspa ? p.fim - 1 : p.fim;
    return QStringView(sql).mid(p.inicio + 1, fim - p.inicio - 1);
}

bool digitoHex(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

bool digitoBit(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('1');
}

// A hexadecimal or bit literal that begins at `i`: X'...' or B'...' (any
// case), 0x... or 0b... followed by no other letter of a name (0x1G is a
// name). Where it ends, or -1.
qsizetype fimBinario(const QString &sql, qsizetype i)
{
    const qsizetype n = sql.size();
    const QChar c = sql.at(i).toUpper();
    // The quoted form takes either case because c was capitalised. The 0x and 0b forms below
    // compare the letter as written, so 0X1F is not a binary literal and ends up as a Numero run.
    if ((c == QLatin1Char('X') || c == QLatin1Char('B')) && i + 1 < n && sql.at(i + 1) == QLatin1Char('\'')) {
        const qsizetype fecha = sql.indexOf(QLatin1Char('\''), i + 2);
        return fecha < 0 ? n : fecha + 1;
    }
    if (c != QLatin1Char('0') || i + 2 >= n)
        return -1;
    const QChar tipo = sql.at(i + 1);
    const bool hex = tipo == QLatin1Char('x');
    if (!hex && tipo != QLatin1Char('b'))
        return -1;
    qsizetype j = i + 2;
    while (j < n && (hex ? digitoHex(sql.at(j)) : digitoBit(sql.at(j))))
        ++j;
    // At least one digit must follow the prefix, and no letter of a name may touch the last digit.
    if (j == i + 2 || (j < n && letraDeNome(sql.at(j))))
        return -1;
    return j;
}

// The bytes a hexadecimal or bit literal stands for.
QByteArray bytesDoBinario(const QString &sql, const Peca &p)
{
    const bool aspas = sql.at(p.inicio + 1) == QLatin1Char('\'');
    const bool hex = sql.at(p.inicio).toUpper() == QLatin1Char('X') || sql.at(p.inicio + 1) == QLatin1Char('x');
    const qsizetype inicio = p.inicio + 2;
    qsizetype fim = p.fim;
    if (aspas && fim > inicio && sql.at(fim - 1) == QLatin1Char('\''))
        --fim;
    QString digitos;
    // Characters that are not digits of the base are left out.
    for (qsizetype i = inicio; i < fim; ++i)
        if (hex ? digitoHex(sql.at(i)) : digitoBit(sql.at(i)))
            digitos += sql.at(i);
    QByteArray r;
    const int porByte = hex ? 2 : 8;
    // Padded with zeros on the left to whole bytes, as the server reads them.
    while (digitos.size() % porByte != 0)
        digitos.prepend(QLatin1Char('0'));
    // X'F' becomes "0F" and gives one byte, 15; B'101' becomes "00000101" and gives 5.
    for (qsizetype i = 0; i < digitos.size(); i += porByte)
        r += char(digitos.mid(i, porByte).toUInt(nullptr, hex ? 16 : 2));
    return r;
}

bool digito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A number that begins at `i` as the server reads it: digits, a point and
// more digits (1.5, 1., .5), an exponent with its sign (1e5, 2.5E-3). Where
// it ends, or -1 where what begins there is no number: a name that begins
// with digits (1abc, 12e) or a point after a name (t.5).
qsizetype fimNumero(const QString &sql, qsizetype i)
{
    const qsizetype n = sql.size();
    const auto digitos = [&](qsizetype j) {
        while (j < n && digito(sql.at(j)))
            ++j;
        return j;
    };
    qsizetype j = i;
    if (sql.at(i) == QLatin1Char('.')) {
        // A point starts a number only when a digit follows and no name stands right before it; in
        // t.5 and `t`.5 it separates a table from its column.
        if (i + 1 >= n || !digito(sql.at(i + 1))
            || (i > 0 && (letraDeNome(sql.at(i - 1)) || sql.at(i - 1) == QLatin1Char('`'))))
            return -1;
    } else if (!digito(sql.at(i))) {
        return -1;
    } else {
        j = digitos(j);
    }
    if (j < n && sql.at(j) == QLatin1Char('.'))
        j = digitos(j + 1);
    if (j < n && (sql.at(j) == QLatin1Char('e') || sql.at(j) == QLatin1Char('E'))) {
        // The exponent is taken only when a digit follows its optional sign. In 12e the scan
        // therefore stays at the "e", which the last test sees as a letter of a name, and the
        // answer is -1.
        qsizetype k = j + 1;
        if (k < n && (sql.at(k) == QLatin1Char('+') || sql.at(k) == QLatin1Char('-')))
            ++k;
        if (k < n && digito(sql.at(k)))
            j = digitos(k);
    }
    if (j < n && letraDeNome(sql.at(j)))
        return -1;
    return j;
}

// What the server makes of an escape's letter inside a text.
QString escapeLido(QChar e)
{
    switch (e.unicode()) {
    case '0':
        return QString(QChar(0));
    case 'b':
        return QStringLiteral("\b");
    case 'n':
        return QStringLiteral("\n");
    case 'r':
        return QStringLiteral("\r");
    case 't':
        return QStringLiteral("\t");
    case 'Z':
        return QString(QChar(26));
    case '%':
    case '_':
        // The backslash stays because these two escapes matter to a LIKE pattern, where a bare %
        // or _ is a wildcard.
        return QStringLiteral("\\") + e;
    default:
        return QString(e);
    }
}

} // namespace

// The order of the tests decides the reading: comments and literals come before numbers, numbers
// before names, and single signs last. Each branch moves i forward, so the scan ends on any text,
// including one with unclosed quotes or comments.
QList<Peca> pecas(const QString &sql, Barra barra, Versao versao)
{
    QList<Peca> r;
    const qsizetype n = sql.size();
    const auto em = [&](qsizetype k, QLatin1String s) { return QStringView(sql).mid(k, s.size()) == s; };
    bool executavel = false;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            const qsizetype fim = fimEntreAspas(sql, i, barra);
            r.append({c == QLatin1Char('`') ? Peca::Palavra : Peca::Literal, i, fim});
            i = fim;
        } else if (c == QLatin1Char('#')
                   || (em(i, QLatin1String("--")) && (i + 2 >= n || sql.at(i + 2).isSpace()))) {
            // Two dashes need a blank or the end of the text after them: 5--3 is a subtraction of
            // -3, not a comment. The newline stays outside the piece.
            qsizetype j = i;
            while (j < n && sql.at(j) != QLatin1Char('\n'))
                ++j;
            r.append({Peca::Comentario, i, j});
            i = j;
        } else if (em(i, QLatin1String("/*!")) || em(i, QLatin1String("/*M!"))) {
            const qsizetype aposMarca = i + (sql.at(i + 2) == QLatin1Char('M') ? 4 : 3);
            qsizetype j = aposMarca;
            while (j < n && digito(sql.at(j)))
                ++j;
            // Only a comment that names a version can be skipped. Otherwise just the opening mark
            // becomes a piece, and the loop goes on to cut the statement inside.
            if (versao == Versao::Ignora && j > aposMarca) {
                const qsizetype fim = sql.indexOf(QLatin1String("*/"), j);
                j = fim < 0 ? n : fim + 2;
                r.append({Peca::Comentario, i, j});
            } else {
                r.append({Peca::Outro, i, j});
                executavel = true;
            }
            i = j;
        } else if (executavel && em(i, QLatin1String("*/"))) {
            // A closing mark counts only while an executable comment is open; elsewhere "*" and
            // "/" come out as two separate signs.
            r.append({Peca::Outro, i, i + 2});
            executavel = false;
            i += 2;
        } else if (em(i, QLatin1String("/*"))) {
            const qsizetype fim = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype j = fim < 0 ? n : fim + 2;
            r.append({Peca::Comentario, i, j});
            i = j;
        } else if (const qsizetype fim = letraDeNome(c) ? fimBinario(sql, i) : -1; fim >= 0) {
            // Tested before names, or X'4A' would fall apart into a word X and a literal '4A'.
            r.append({Peca::Binario, i, fim});
            i = fim;
        } else if (const qsizetype fim = fimNumero(sql, i); fim >= 0) {
            // Tested before the run of name letters, which would stop at the point in 1.5 and at
            // the sign in 1e-5.
            r.append({Peca::Numero, i, fim});
            i = fim;
        } else if (letraDeNome(c)) {
            qsizetype j = i;
            while (j < n && letraDeNome(sql.at(j)))
                ++j;
            // A name seldom begins with a digit.
            r.append({c.isDigit() ? Peca::Numero : Peca::Palavra, i, j});
            i = j;
        } else {
            // Operators of two characters come out as two pieces: "<=" gives "<" and "=".
            r.append({Peca::Outro, i, i + 1});
            ++i;
        }
    }
    return r;
}

QString nome(const QString &sql, const Peca &p)
{
    if (sql.at(p.inicio) != QLatin1Char('`'))
        return sql.mid(p.inicio, p.fim - p.inicio);
    return entreAspas(sql, p).toString().replace(QStringLiteral("``"), QStringLiteral("`"));
}

QString escrito(const QString &sql, const Peca &p)
{
    if (p.tipo == Peca::Binario) {
        const bool aspas = sql.at(p.inicio + 1) == QLatin1Char('\'');
        // Both forms open with two characters, X' or 0x, but only the quoted one may have a
        // closing quote to leave out.
        const qsizetype fim = aspas && p.fim > p.inicio + 2 && sql.at(p.fim - 1) == QLatin1Char('\'') ? p.fim - 1 : p.fim;
        return sql.mid(p.inicio + 2, fim - p.inicio - 2);
    }
    return entreAspas(sql, p).toString();
}

QString lido(const QString &sql, const Peca &p, Barra barra)
{
    if (p.tipo == Peca::Binario)
        return QString::fromUtf8(bytesDoBinario(sql, p));
    const QChar aspa = sql.at(p.inicio);
    const QStringView e = entreAspas(sql, p);
    QString r;
    r.reserve(e.size());
    for (qsizetype i = 0; i < e.size(); ++i) {
        const QChar c = e.at(i);
        // Only the quote that opened the text is halved: 'it''s' reads it's, while a doubled "
        // inside single quotes stays doubled.
        if (i + 1 < e.size() && c == aspa && e.at(i + 1) == aspa) {
            r += e.at(++i);
            continue;
        }
        if (i + 1 < e.size() && c == QLatin1Char('\\') && barra == Barra::Escapa) {
            r += escapeLido(e.at(++i));
            continue;
        }
        r += c;
    }
    return r;
}

QString dentroDoComentario(const QString &sql, const Peca &p)
{
    const QStringView t = QStringView(sql).mid(p.inicio, p.fim - p.inicio);
    if (t.startsWith(QLatin1Char('#')))
        return t.mid(1).toString();
    if (t.startsWith(QLatin1String("--")))
        return t.mid(2).toString();
    return t.mid(2, t.endsWith(QLatin1String("*/")) && t.size() >= 4 ? t.size() - 4 : t.size() - 2).toString();
}

} // namespace PecasSql
