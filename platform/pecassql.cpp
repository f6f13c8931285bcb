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
// a backslash escapes inside a literal, a quote doubled stands for itself.
qsizetype fimEntreAspas(const QString &sql, qsizetype i)
{
    const QChar aspa = sql.at(i);
    const qsizetype n = sql.size();
    qsizetype j = i + 1;
    while (j < n) {
        const QChar d = sql.at(j);
        if (d == QLatin1Char('\\') && aspa != QLatin1Char('`') && j + 1 < n) {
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
    return n;
}

// The text between a quoted piece's quotes.
QStringView entreAspas(const QString &sql, const Peca &p)
{
    const QChar aspa = sql.at(p.inicio);
    const qsizetype fim = p.fim - p.inicio >= 2 && sql.at(p.fim - 1) == aspa ? p.fim - 1 : p.fim;
    return QStringView(sql).mid(p.inicio + 1, fim - p.inicio - 1);
}

} // namespace

QList<Peca> pecas(const QString &sql)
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
            const qsizetype fim = fimEntreAspas(sql, i);
            r.append({c == QLatin1Char('`') ? Peca::Palavra : Peca::Literal, i, fim});
            i = fim;
        } else if (c == QLatin1Char('#')
                   || (em(i, QLatin1String("--")) && (i + 2 >= n || sql.at(i + 2).isSpace()))) {
            qsizetype j = i;
            while (j < n && sql.at(j) != QLatin1Char('\n'))
                ++j;
            r.append({Peca::Comentario, i, j});
            i = j;
        } else if (em(i, QLatin1String("/*!")) || em(i, QLatin1String("/*M!"))) {
            qsizetype j = i + (sql.at(i + 2) == QLatin1Char('M') ? 4 : 3);
            while (j < n && sql.at(j).isDigit())
                ++j;
            r.append({Peca::Outro, i, j});
            executavel = true;
            i = j;
        } else if (executavel && em(i, QLatin1String("*/"))) {
            r.append({Peca::Outro, i, i + 2});
            executavel = false;
            i += 2;
        } else if (em(i, QLatin1String("/*"))) {
            const qsizetype fim = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype j = fim < 0 ? n : fim + 2;
            r.append({Peca::Comentario, i, j});
            i = j;
        } else if (letraDeNome(c)) {
            qsizetype j = i;
            while (j < n && letraDeNome(sql.at(j)))
                ++j;
            // A name seldom begins with a digit.
            r.append({c.isDigit() ? Peca::Numero : Peca::Palavra, i, j});
            i = j;
        } else {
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
    return entreAspas(sql, p).toString();
}

QString lido(const QString &sql, const Peca &p)
{
    const QChar aspa = sql.at(p.inicio);
    const QStringView e = entreAspas(sql, p);
    QString r;
    r.reserve(e.size());
    for (qsizetype i = 0; i < e.size(); ++i) {
        const QChar c = e.at(i);
        if ((c == QLatin1Char('\\') || (c == aspa && i + 1 < e.size() && e.at(i + 1) == aspa)) && i + 1 < e.size()) {
            r += e.at(++i);
            continue;
        }
        r += c;
    }
    return r;
}

} // namespace PecasSql
