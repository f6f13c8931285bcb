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
