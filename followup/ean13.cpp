/*
 * Reads, checks and prints product codes held as text. Validation rewrites a code to 13 digits and
 * then recomputes its last one; printing takes its own path, which strips and pads without
 * checking the digit.
 */
#include "ean13.h"

#include "platform/documentos.h"

QString CalculaDigitoEAN13(const QString &dozeDigitos)
{
    if (dozeDigitos.size() != 12 || !SoDigitos(dozeDigitos))
        return {};
    int soma = 0;
    for (int i = 0; i < 12; ++i)
        soma += (dozeDigitos.at(i).unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    // The outer remainder turns 10 into 0: a weighted sum of 73 gives 7, a sum of 80 gives 0.
    return QString::number((10 - soma % 10) % 10);
}

QString EAN13Com13Digitos(const QString &ean13)
{
    const QString t = ean13.trimmed();
    if (!SoDigitos(t))
        return {};
    QString semZeros = t;
    while (semZeros.size() > 1 && semZeros.startsWith(QLatin1Char('0')))
        semZeros.remove(0, 1);
    if (semZeros.size() > 13)
        return {};
    return semZeros.rightJustified(13, QLatin1Char('0'));
}

bool EAN13Valido(const QString &ean13)
{
    const QString t = EAN13Com13Digitos(ean13);
    return !t.isEmpty() && CalculaDigitoEAN13(t.left(12)) == t.right(1);
}

QString TiraZerosEsquerda(const QString &texto)
{
    QString t = texto;
    while (t.size() > 1 && t.back() < QLatin1Char(' '))
        t.chop(1);
    int i = 0;
    while (i < t.size() - 1 && (t.at(i) == QLatin1Char(' ') || t.at(i) == QLatin1Char('0')))
        ++i;
    return t.mid(i);
}

QString EANImpresso(const QString &ean13)
{
    // The length test is on the stripped text, so a 13-digit code with no leading zero goes out as
    // stored.
    const QString t = TiraZerosEsquerda(ean13);
    if (t.size() > 12)
        return ean13;
    return t.rightJustified(13, QLatin1Char('0'));
}
