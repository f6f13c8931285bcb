#include "platform/documentos.h"

#include <algorithm>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// An ASCII letter or digit as a CNPJ holds it (letters as capitals), or a
// null character for anything else.
QChar cnpjCharacter(QChar c)
{
    if (isDigit(c) || (c >= u'A' && c <= u'Z'))
        return c;
    if (c >= u'a' && c <= u'z')
        return QChar(c.unicode() - u'a' + u'A');
    return QChar();
}

QString digitsOf(const QString &text)
{
    QString d;
    for (QChar c : text)
        if (isDigit(c))
            d += c;
    return d;
}

bool allDigits(const QString &text, int count)
{
    return text.size() == count && std::all_of(text.begin(), text.end(), isDigit);
}

// The characters of a CNPJ in capitals, or "" when one of them cannot be in
// a CNPJ. Neither length nor the digits-only check pair is looked at here.
QString cnpjCharacters(const QString &text)
{
    QString out;
    for (QChar c : text) {
        const QChar k = cnpjCharacter(c);
        if (k.isNull())
            return QString();
        out += k;
    }
    return out;
}

// 11 - (weighted sum mod 11), 0 when that is 10 or 11. Each character counts
// as its code minus 48: "0".."9" are 0..9, "A".."Z" 17..42.
QChar checkDigit(const QString &characters, const int *weights)
{
    int sum = 0;
    for (int i = 0; i < characters.size(); ++i)
        sum += (characters.at(i).unicode() - u'0') * weights[i];
    const int d = 11 - sum % 11;
    return QChar(u'0' + (d >= 10 ? 0 : d));
}

// A document as typed: blanks around it and ".", "/" and "-" anywhere are
// dropped, wherever the person put them.
QString withoutSeparators(const QString &text)
{
    QString out = text.trimmed();
    out.remove(u'.');
    out.remove(u'/');
    out.remove(u'-');
    return out;
}

bool oneRepeatedCharacter(const QString &characters)
{
    return characters.count(characters.at(0)) == characters.size();
}

QString applyMask(const QString &characters, const QString &mask)
{
    QString out;
    int i = 0;
    for (QChar m : mask)
        out += m == u'0' ? characters.at(i++) : m;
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

QString DigitosCNPJ(const QString &twelveCharacters)
{
    static const int w1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int w2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    const QString base = cnpjCharacters(twelveCharacters);
    if (base.size() != 12)
        return QString();
    const QChar c1 = checkDigit(base, w1);
    const QChar c2 = checkDigit(base + c1, w2);
    return QString(c1) + c2;
}

bool ValidaCPF(const QString &cpf)
{
    const QString d = withoutSeparators(cpf);
    if (!allDigits(d, 11) || oneRepeatedCharacter(d))
        return false;
    return DigitosCPF(d.left(9)) == d.right(2);
}

bool ValidaCNPJ(const QString &cnpj)
{
    const QString d = cnpjCharacters(withoutSeparators(cnpj));
    if (d.size() != 14 || oneRepeatedCharacter(d))
        return false;
    // DigitosCNPJ gives digits only, so a letter among the last two fails here.
    return DigitosCNPJ(d.left(12)) == d.right(2);
}

QString MascaraCPF(const QString &text)
{
    const QString d = digitsOf(text);
    return d.size() == 11 ? applyMask(d, QStringLiteral("000.000.000-00")) : text;
}

QString MascaraCNPJ(const QString &text)
{
    QString d;
    for (QChar c : text)
        if (const QChar k = cnpjCharacter(c); !k.isNull())
            d += k;
    if (d.size() != 14 || !allDigits(d.right(2), 2))
        return text;
    return applyMask(d, QStringLiteral("00.000.000/0000-00"));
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
