#include "platform/documentos.h"

#include <QRegularExpression>

namespace {

QString digitsOf(const QString &text)
{
    QString d;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            d += c;
    return d;
}

bool allDigits(const QString &text, int count)
{
    if (text.size() != count)
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// 11 - (weighted sum mod 11), 0 when that is 10 or 11.
QChar checkDigit(const QString &digits, const int *weights)
{
    int sum = 0;
    for (int i = 0; i < digits.size(); ++i)
        sum += (digits.at(i).unicode() - u'0') * weights[i];
    const int d = 11 - sum % 11;
    return QChar(u'0' + (d >= 10 ? 0 : d));
}

// The bare digits of a number typed bare or with exactly its mask, else "".
QString plainNumber(const QString &text, int length, const QRegularExpression &masked)
{
    const QString t = text.trimmed();
    if (allDigits(t, length))
        return t;
    if (masked.match(t).hasMatch())
        return digitsOf(t);
    return QString();
}

bool oneRepeatedDigit(const QString &digits)
{
    return digits.count(digits.at(0)) == digits.size();
}

QString applyMask(const QString &digits, const QString &mask)
{
    QString out;
    int i = 0;
    for (QChar m : mask)
        out += m == u'0' ? digits.at(i++) : m;
    return out;
}

} // namespace

QString DigitosCPF(const QString &nineDigits)
{
    static const int w1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int w2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    if (!allDigits(nineDigits, 9))
        return QString();
    const QChar c1 = checkDigit(nineDigits, w1);
    const QChar c2 = checkDigit(nineDigits + c1, w2);
    return QString(c1) + c2;
}

QString DigitosCNPJ(const QString &twelveDigits)
{
    static const int w1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int w2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    if (!allDigits(twelveDigits, 12))
        return QString();
    const QChar c1 = checkDigit(twelveDigits, w1);
    const QChar c2 = checkDigit(twelveDigits + c1, w2);
    return QString(c1) + c2;
}

bool ValidaCPF(const QString &cpf)
{
    static const QRegularExpression masked(QStringLiteral("^[0-9]{3}\\.[0-9]{3}\\.[0-9]{3}-[0-9]{2}$"));
    const QString d = plainNumber(cpf, 11, masked);
    if (d.isEmpty() || oneRepeatedDigit(d))
        return false;
    return DigitosCPF(d.left(9)) == d.right(2);
}

bool ValidaCNPJ(const QString &cnpj)
{
    static const QRegularExpression masked(QStringLiteral("^[0-9]{2}\\.[0-9]{3}\\.[0-9]{3}/[0-9]{4}-[0-9]{2}$"));
    const QString d = plainNumber(cnpj, 14, masked);
    if (d.isEmpty() || oneRepeatedDigit(d))
        return false;
    return DigitosCNPJ(d.left(12)) == d.right(2);
}

QString MascaraCPF(const QString &text)
{
    const QString d = digitsOf(text);
    return d.size() == 11 ? applyMask(d, QStringLiteral("000.000.000-00")) : text;
}

QString MascaraCNPJ(const QString &text)
{
    const QString d = digitsOf(text);
    return d.size() == 14 ? applyMask(d, QStringLiteral("00.000.000/0000-00")) : text;
}

QString MascaraCEP(const QString &text)
{
    const QString d = digitsOf(text);
    return d.size() == 8 ? applyMask(d, QStringLiteral("00.000-000")) : text;
}

QString MascaraTelefone(const QString &text)
{
    const QString d = digitsOf(text);
    if (d.size() == 10)
        return applyMask(d, QStringLiteral("(00)0000-0000"));
    if (d.size() == 11)
        return applyMask(d, QStringLiteral("(00)00000-0000"));
    return text;
}
