#include "platform/like.h"

QString EscapaLike(const QString &texto)
{
    QString out;
    out.reserve(texto.size() + 4);
    for (const QChar c : texto) {
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('!');
        out += c;
    }
    return out;
}

QString PadraoPrefixo(const QString &texto)
{
    return EscapaLike(texto) + QLatin1Char('%');
}

QString PadraoContem(const QString &texto)
{
    return QLatin1Char('%') + EscapaLike(texto) + QLatin1Char('%');
}

QString ChaveDeComparacao(const QString &texto)
{
    QString out;
    out.reserve(texto.size());
    for (const QChar ch : texto) {
        if (ch.unicode() < 0x80) {
            out += ch.toCaseFolded();
            continue;
        }
        // The marks a decomposition adds are dropped; a letter with no
        // decomposition (ø, ß) is kept as it is: the shops' descriptions are
        // Portuguese, whose accented letters all decompose.
        for (const QChar d : QString(ch).normalized(QString::NormalizationForm_D))
            if (d.category() != QChar::Mark_NonSpacing)
                out += d.toCaseFolded();
    }
    return out;
}

bool ComecaComoNoBanco(const QString &chaveValor, bool valorNulo, const QString &chavePrefixo)
{
    return !valorNulo && chaveValor.startsWith(chavePrefixo);
}
