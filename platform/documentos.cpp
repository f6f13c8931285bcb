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

bool SoDigitos(const QString &texto)
{
    return !texto.isEmpty() && std::all_of(texto.cbegin(), texto.cend(), isDigit);
}

QString DigitoChaveAcesso(const QString &chaveSemDigito)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = chaveSemDigito.size() - 1; i >= 0; --i) {
        const QChar c = chaveSemDigito.at(i);
        if (!isDigit(c) && !(c >= u'A' && c <= u'Z'))
            return QString();
        soma += (c.unicode() - u'0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto <= 1 ? QStringLiteral("0") : QString::number(11 - resto);
}

QString CaracteresDaChave(const QString &texto)
{
    QString r;
    // A key pasted from a page or a document in full-width digits
    // ("３５２６…") is the same key: the compatibility form gives each its
    // ASCII digit or letter before the key's characters are taken.
    for (QChar c : texto.normalized(QString::NormalizationForm_KC)) {
        const QChar k = cnpjCharacter(c);
        // A key begins with its state's digits: letters before them are a
        // word of the print or of the file it came from.
        if (!k.isNull() && (isDigit(k) || !r.isEmpty()))
            r += k;
    }
    return r;
}

QString RecusaChaveAcesso(const QString &chave, const QString &campo)
{
    QString rotulo = campo.trimmed();
    while (rotulo.endsWith(QLatin1Char(':')))
        rotulo.chop(1);
    const QString nome = QLatin1Char('"') + rotulo.trimmed() + QLatin1Char('"');
    if (chave.size() != 44)
        return QStringLiteral("A chave de acesso em %1 tem %2 caracteres: uma chave tem 44, os dígitos que o DANFE"
                              " imprime em grupos de quatro.")
            .arg(nome)
            .arg(chave.size());
    // Only the issuer's CNPJ, but its check digits, may hold letters.
    for (qsizetype i = 0; i < chave.size(); ++i)
        if (!isDigit(chave.at(i)) && !(i >= 6 && i < 18))
            return QStringLiteral("A chave de acesso em %1 tem a letra \"%2\" na posição %3: fora do CNPJ do emitente"
                                  " uma chave só tem dígitos.")
                .arg(nome, chave.at(i))
                .arg(i + 1);
    const QString digito = DigitoChaveAcesso(chave.left(43));
    if (digito != chave.right(1))
        return QStringLiteral("O dígito verificador da chave de acesso em %1 não confere (a chave termina em %2 e os"
                              " seus 43 primeiros caracteres pedem %3): confira a chave digitada.")
            .arg(nome, chave.right(1), digito);
    return QString();
}

PartesChaveAcesso PartesDaChave(const QString &chave)
{
    PartesChaveAcesso p;
    if (chave.size() != 44)
        return p;
    // A key's characters are ASCII: its 44 are as many units.
    const std::pair<QString *, qsizetype> partes[] = {{&p.uf, 2},     {&p.anoMes, 4},      {&p.emitente, 14},
                                                      {&p.modelo, 2}, {&p.serie, 3},       {&p.numero, 9},
                                                      {&p.tipoEmissao, 1}, {&p.codigo, 8}, {&p.digito, 1}};
    qsizetype de = 0;
    for (const auto &[parte, largura] : partes) {
        *parte = chave.mid(de, largura);
        de += largura;
    }
    return p;
}

QString DocumentoChaveNFe(const QString &cnpj)
{
    QString doc = cnpj.trimmed().toUpper();
    doc.remove(QLatin1Char('.')).remove(QLatin1Char('-')).remove(QLatin1Char('/'));
    if (doc.size() == 11 && SoDigitos(doc))
        return doc.rightJustified(14, QLatin1Char('0'));
    return doc;
}

QString SqlDocumentoChaveNFe(const QString &expressao)
{
    const QString limpo = QStringLiteral("UPPER(REPLACE(REPLACE(REPLACE(TRIM(IFNULL(%1, '')), '.', ''), '-', ''), '/', ''))")
                              .arg(expressao);
    return QStringLiteral("IF(%1 REGEXP '^[0-9]{11}$', LPAD(%1, 14, '0'), %1)").arg(limpo);
}

QString SerieDoDocumento(const QString &serie)
{
    const QString s = serie.trimmed();
    // Empty, never null: bound to a statement it is the empty series, which
    // a null (SQL's NULL) would never equal.
    if (s.isEmpty())
        return QStringLiteral("");
    if (!SoDigitos(s)) {
        // Letter by letter, as the server's UPPER does (no letter becomes two).
        QString maiusculas;
        for (const char32_t c : s.toUcs4()) {
            const char32_t m = QChar::toUpper(c);
            maiusculas += QString::fromUcs4(&m, 1);
        }
        return maiusculas;
    }
    qsizetype i = 0;
    while (i + 1 < s.size() && s.at(i) == QLatin1Char('0'))
        ++i;
    return s.mid(i);
}

QString SqlSerieDoDocumento(const QString &coluna)
{
    // The same rule as above: leading zeros off a series of digits (one zero
    // left for series 0), any other series trimmed and in capitals, no
    // series the empty one.
    return QStringLiteral("IF(TRIM(IFNULL(%1, '')) REGEXP '^[0-9]+$', IF(TRIM(LEADING '0' FROM TRIM(%1)) = '', '0',"
                          " TRIM(LEADING '0' FROM TRIM(%1))), UPPER(TRIM(IFNULL(%1, ''))))")
        .arg(coluna);
}
