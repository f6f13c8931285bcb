#include "platform/numbers.h"
#include "platform/leituranumeros.h"

#include <QRegularExpression>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

const QChar kDecimal(u',');
const QChar kThousands(u'.');

// A non-negative value rounded to `decimals` places: integer digits without
// leading zeros ("" for zero) and exactly `decimals` fraction digits.
struct Rounded
{
    QString intDigits;
    QString fracDigits;
    bool isZero() const
    {
        return intDigits.isEmpty() && fracDigits.count(u'0') == fracDigits.size();
    }
};

// Delphi reads a double at 15 significant digits and rounds that decimal text
// half away from zero; doing the same keeps 1,005 -> 1,01 and 0,125 -> 0,13.
Rounded roundDecimal(double absValue, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", absValue);
    // buf is "d.dddddddddddddde[+-]XX"
    QString digits = QString(QChar::fromLatin1(buf[0])) + QString::fromLatin1(buf + 2, 14);
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    const int keep = exponent + 1 + decimals;   // digits up to the last decimal kept

    QString units;   // the value in units of 10^-decimals
    bool up = false;
    if (keep <= 0) {
        up = keep == 0 && digits.at(0) >= u'5';
    } else if (keep >= digits.size()) {
        units = digits + QString(keep - digits.size(), u'0');
    } else {
        units = digits.left(keep);
        up = digits.at(keep) >= u'5';
    }
    if (up) {
        int i = units.size() - 1;
        for (; i >= 0; --i) {
            if (units.at(i) == u'9') {
                units[i] = u'0';
            } else {
                units[i] = QChar(units.at(i).unicode() + 1);
                break;
            }
        }
        if (i < 0)
            units.prepend(u'1');
    }
    if (units.size() < decimals)
        units.prepend(QString(decimals - units.size(), u'0'));

    Rounded r;
    r.intDigits = units.left(units.size() - decimals);
    r.fracDigits = units.right(decimals);
    int lead = 0;
    while (lead < r.intDigits.size() && r.intDigits.at(lead) == u'0')
        ++lead;
    r.intDigits.remove(0, lead);
    return r;
}

// Money in whole centavos, half a centavo away from zero; nothing for a
// value that is not a number or whose centavos a 64-bit integer does not
// hold. Below ten trillion fifteen significant digits reach the centavo and
// the value is read at them, as Delphi reads a double (1,005 is 1,01). From
// there on fifteen digits stop before the centavo (29.999.999.999.999,97
// would read 30.000.000.000.000,00): the value is read in full, as the
// shortest decimal that is this same double, the amount as it was typed,
// stored or summed.
std::optional<qint64> centavosExatos(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double a = std::fabs(value);
    qint64 centavos = 0;
    // Below a hundred billion the fifteen digits lie within 0.005 centavo of
    // the value, and a*100 within far less of its product: unless the value
    // is that near a half centavo, both round to the same whole centavo, and
    // no text is written (a list's totals pass here at every key).
    if (a < 1e11) {
        const double x = a * 100.0;
        const double inteiros = std::floor(x);
        if (const double fracao = x - inteiros; std::fabs(fracao - 0.5) > 0.01) {
            centavos = qint64(inteiros) + (fracao > 0.5 ? 1 : 0);
            return value < 0 ? -centavos : centavos;
        }
    }
    if (a < 1e13) {
        const Rounded r = roundDecimal(a, 2);
        centavos = (r.intDigits + r.fracDigits).toLongLong();
    } else {
        if (a >= 9e16)
            return std::nullopt;
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed);
        if (res.ec != std::errc())
            return std::nullopt;
        const std::string_view text(buf, res.ptr - buf);
        const size_t point = text.find('.');
        const std::string_view whole = text.substr(0, point);
        std::string frac = point == std::string_view::npos ? std::string() : std::string(text.substr(point + 1));
        frac.resize(3, '0');
        for (char c : whole)
            centavos = centavos * 10 + (c - '0');
        centavos = centavos * 100 + (frac[0] - '0') * 10 + (frac[1] - '0') + (frac[2] >= '5' ? 1 : 0);
    }
    return value < 0 ? -centavos : centavos;
}

// A non-negative value rounded as the program shows it, at fifteen
// significant digits; below ten trillion they reach the centavo and more
// (every grid cell passes here). From there on they stop before it: a
// figure shown to the centavo or further (money, or a figure without a
// mask) is written from its whole centavos, the digits past the centavo
// being no more than the binary double's own.
Rounded arredondado(double absValue, int decimals)
{
    if (decimals >= 2 && absValue >= 1e13)
        if (const std::optional<qint64> c = centavosExatos(absValue)) {
            Rounded r;
            r.intDigits = *c >= 100 ? QString::number(*c / 100) : QString();
            r.fracDigits = QString::number(*c % 100).rightJustified(2, u'0') + QString(decimals - 2, u'0');
            return r;
        }
    return roundDecimal(absValue, decimals);
}

// Splits a mask at ';' outside quotes.
QStringList sectionsOf(const QString &mask)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

struct Token
{
    enum Kind { Digit, Point, Literal } kind;
    QChar placeholder;   // '0' or '#'
    QString text;        // literal
};

struct Layout
{
    QList<Token> tokens;
    bool thousands = false;
    int intCount = 0;   // placeholders before the decimal point
    int minInt = 0;     // integer digits always written
    int decCount = 0;   // placeholders after the decimal point
    int minDec = 0;     // decimals always written
};

Layout parseSection(const QString &section)
{
    Layout l;
    bool afterPoint = false;
    int firstIntZero = -1;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == u'\'' || c == u'"') {
            const int end = section.indexOf(c, i + 1);
            const QString lit = section.mid(i + 1, end < 0 ? -1 : end - i - 1);
            l.tokens.append({Token::Literal, QChar(), lit});
            i = end < 0 ? section.size() : end;
        } else if (c == u'0' || c == u'#') {
            l.tokens.append({Token::Digit, c, QString()});
            if (afterPoint) {
                ++l.decCount;
                if (c == u'0')
                    l.minDec = l.decCount;
            } else {
                if (c == u'0' && firstIntZero < 0)
                    firstIntZero = l.intCount;
                ++l.intCount;
            }
        } else if (c == u'.') {
            if (!afterPoint) {   // a second point is ignored, as Delphi does
                afterPoint = true;
                l.tokens.append({Token::Point, QChar(), QString()});
            }
        } else if (c == u',') {
            l.thousands = true;
        } else {
            l.tokens.append({Token::Literal, QChar(), QString(c)});
        }
    }
    if (firstIntZero >= 0)
        l.minInt = l.intCount - firstIntZero;
    return l;
}

QString applySection(const Layout &l, const Rounded &r, bool minus)
{
    QString intDigits = r.intDigits;
    if (intDigits.size() < l.minInt)
        intDigits.prepend(QString(l.minInt - intDigits.size(), u'0'));
    QString frac = r.fracDigits;
    while (frac.size() > l.minDec && frac.endsWith(u'0'))
        frac.chop(1);

    QString out;
    if (minus)
        out += u'-';
    auto writeDigit = [&](int position) {   // position counted from the right, 1 = units
        out += intDigits.at(intDigits.size() - position);
        if (l.thousands && position > 1 && position % 3 == 1)
            out += kThousands;
    };
    auto writeAllFrom = [&](int position) {
        for (int q = intDigits.size(); q >= position; --q)
            writeDigit(q);
    };

    int intSeen = 0;
    int decSeen = 0;
    bool afterPoint = false;
    for (const Token &t : l.tokens) {
        switch (t.kind) {
        case Token::Literal:
            out += t.text;
            break;
        case Token::Point:
            if (l.intCount == 0)
                writeAllFrom(1);
            afterPoint = true;
            if (!frac.isEmpty())
                out += kDecimal;
            break;
        case Token::Digit:
            if (afterPoint) {
                if (decSeen < frac.size())
                    out += frac.at(decSeen);
                ++decSeen;
            } else {
                const int position = l.intCount - intSeen;
                if (intSeen == 0)
                    writeAllFrom(position);
                else if (position <= intDigits.size())
                    writeDigit(position);
                ++intSeen;
            }
            break;
        }
    }
    return out;
}

QString toDelphiText(double value, int casas)
{
    const Rounded r = arredondado(std::fabs(value), casas);
    QString s = r.intDigits.isEmpty() ? QStringLiteral("0") : r.intDigits;
    if (casas > 0)
        s += u'.' + r.fracDigits;
    if (value < 0 && !r.isZero())
        s.prepend(u'-');
    return s;
}

} // namespace

QString FormatFloat(const QString &mask, double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (mask.isEmpty()) {
        // Past ten trillion fifteen digits stop before the centavo.
        if (std::fabs(value) >= 1e13 && std::fabs(value) < 1e15)
            return FormatFloat(QStringLiteral("0.##"), value);
        QString s = QString::number(value, 'g', 15);
        s.replace(u'.', kDecimal);
        return s;
    }

    const QStringList sections = sectionsOf(mask);
    // The zero section is for a value that is zero, not one that rounds to it.
    const bool zero = value == 0.0;
    int chosen = 0;
    if (zero && sections.size() > 2 && !sections.at(2).isEmpty())
        chosen = 2;
    else if (!zero && value < 0 && sections.size() > 1 && !sections.at(1).isEmpty())
        chosen = 1;

    const Layout layout = parseSection(sections.at(chosen));
    const Rounded r = arredondado(std::fabs(value), layout.decCount);
    const bool minus = chosen == 0 && value < 0 && !r.isZero();
    return applySection(layout, r, minus);
}

QString FormatarValor(double value)
{
    if (!std::isfinite(value))
        return QString::fromUtf16(kMarcaForaDoAlcance);
    if (const std::optional<qint64> c = centavosExatos(value))
        return FormatarCentavos(*c);
    return FormatFloat(QStringLiteral("##,##0.00"), value);
}

QString FormatarCentavos(qint64 centavos)
{
    if (centavos == kCentavosForaDoAlcance)
        return QString::fromUtf16(kMarcaForaDoAlcance);
    const bool negativo = centavos < 0;
    const quint64 v = negativo ? quint64(-(centavos + 1)) + 1 : quint64(centavos);
    QString inteira = QString::number(v / 100);
    for (qsizetype i = inteira.size() - 3; i > 0; i -= 3)
        inteira.insert(i, u'.');
    return (negativo ? QStringLiteral("-") : QString()) + inteira + kDecimal
           + QString::number(v % 100).rightJustified(2, u'0');
}

namespace {

// The centavos of an exact decimal text ("-12.345" is -1235: half a centavo
// away from zero); false when it is no such text (blanks, an optional minus,
// digits, optionally a point and more digits, blanks). Read by hand, not by
// a pattern: a list sums and sorts thousands of them.
bool centavosDoTexto(const QString &texto, qint64 &centavos)
{
    if (texto == QString::fromUtf16(kMarcaForaDoAlcance)) {
        centavos = kCentavosForaDoAlcance;
        return true;
    }
    const auto branco = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
    };
    const auto digito = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const QChar *p = texto.constData();
    const QChar *const fim = p + texto.size();
    while (p < fim && branco(*p))
        ++p;
    const bool negativo = p < fim && *p == u'-';
    if (negativo)
        ++p;
    if (p == fim || !digito(*p))
        return false;
    qint64 c = 0;
    bool cabe = true;
    for (; p < fim && digito(*p); ++p)
        cabe = cabe && !__builtin_mul_overflow(c, 10, &c) && !__builtin_add_overflow(c, p->unicode() - u'0', &c);
    int fracao[3] = {0, 0, 0};
    if (p < fim && *p == u'.')
        for (int k = 0; ++p < fim && digito(*p); ++k)
            if (k < 3)
                fracao[k] = p->unicode() - u'0';
    while (p < fim && branco(*p))
        ++p;
    if (p != fim)
        return false;
    cabe = cabe && !__builtin_mul_overflow(c, 100, &c) && !__builtin_add_overflow(c, fracao[0] * 10 + fracao[1], &c)
           && !(fracao[2] >= 5 && __builtin_add_overflow(c, 1, &c));
    centavos = !cabe ? kCentavosForaDoAlcance : (negativo ? -c : c);
    return true;
}

} // namespace

qint64 CentavosDe(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return 0;
    qint64 c = 0;
    if (valor.typeId() == QMetaType::QString && centavosDoTexto(valor.toString(), c))
        return c;
    if (valor.typeId() == QMetaType::LongLong || valor.typeId() == QMetaType::Int) {
        qint64 r = 0;
        return __builtin_mul_overflow(valor.toLongLong(), qint64(100), &r) ? kCentavosForaDoAlcance : r;
    }
    return Centavos(valor.toDouble());
}

QString DecimalDosCentavos(qint64 centavos)
{
    if (centavos == kCentavosForaDoAlcance)
        return QString::fromUtf16(kMarcaForaDoAlcance);
    const quint64 a = centavos < 0 ? quint64(-(centavos + 1)) + 1 : quint64(centavos);
    return (centavos < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + u'.'
           + QString::number(a % 100).rightJustified(2, u'0');
}

bool DecimalExato(const QVariant &valor)
{
    qint64 c = 0;
    return valor.typeId() == QMetaType::QString && centavosDoTexto(valor.toString(), c);
}

bool FormatarPelaMascara(const QString &mascara, const QVariant &valor, QString &texto)
{
    static const QRegularExpression decimal(QStringLiteral("^\\s*(-?)([0-9]+)(?:\\.([0-9]*))?\\s*$"));
    if (valor.typeId() == QMetaType::QString) {
        const QString t = valor.toString();
        if (t == QString::fromUtf16(kMarcaForaDoAlcance)) {
            texto = t;
            return true;
        }
        // Digit by digit, at the mask's decimals (half away from zero).
        if (const QRegularExpressionMatch m = decimal.match(t); m.hasMatch()) {
            const QStringList sections = sectionsOf(mascara);
            QString inteira = m.captured(2);
            while (inteira.size() > 1 && inteira.front() == u'0')
                inteira.remove(0, 1);
            const QString fracao = m.captured(3);
            const bool zero = QString(inteira + fracao).count(u'0') == inteira.size() + fracao.size();
            const bool negativo = !m.captured(1).isEmpty() && !zero;
            int chosen = 0;
            if (zero && sections.size() > 2 && !sections.at(2).isEmpty())
                chosen = 2;
            else if (negativo && sections.size() > 1 && !sections.at(1).isEmpty())
                chosen = 1;
            const Layout layout = parseSection(sections.at(chosen));
            QString unidades = inteira + fracao.leftJustified(layout.decCount, u'0', true);
            if (fracao.size() > layout.decCount && fracao.at(layout.decCount) >= u'5') {
                qsizetype i = unidades.size() - 1;
                for (; i >= 0 && unidades.at(i) == u'9'; --i)
                    unidades[i] = u'0';
                if (i < 0)
                    unidades.prepend(u'1');
                else
                    unidades[i] = QChar(unidades.at(i).unicode() + 1);
            }
            Rounded r;
            r.intDigits = unidades.left(unidades.size() - layout.decCount);
            r.fracDigits = unidades.right(layout.decCount);
            while (!r.intDigits.isEmpty() && r.intDigits.front() == u'0')
                r.intDigits.remove(0, 1);
            texto = applySection(layout, r, chosen == 0 && negativo && !r.isZero());
            return true;
        }
    }
    bool ok = false;
    const double v = valor.toDouble(&ok);
    if (ok)
        texto = FormatFloat(mascara, v);
    return ok;
}

double ParseValor(const QString &typed, bool *ok)
{
    // The numeric keypad's decimal key: "2.5" and "12.50" are 2,50 and
    // 12,50, as the kit's reader of money boxes takes them.
    static const QRegularExpression teclado(QStringLiteral("^\\s*([+-])?([0-9]+)\\.([0-9]{1,2})\\s*$"));
    if (const QRegularExpressionMatch t = teclado.match(typed); t.hasMatch()) {
        if (ok)
            *ok = true;
        return (t.captured(1) + t.captured(2) + u'.' + t.captured(3)).toDouble();
    }
    static const QRegularExpression re(
        QStringLiteral("^([+-])?([0-9]+|[0-9]{1,3}(?:\\.[0-9]{3})+)?(?:,([0-9]*))?$"));
    const QString text = typed.trimmed();
    const QRegularExpressionMatch m = re.match(text);
    const bool valid = m.hasMatch() && (!m.captured(2).isEmpty() || !m.captured(3).isEmpty());
    if (ok)
        *ok = valid;
    if (!valid)
        return 0.0;
    QString plain = m.captured(1) + m.captured(2).remove(u'.');
    if (m.captured(2).isEmpty())
        plain += u'0';
    plain += u'.' + m.captured(3) + u'0';
    return plain.toDouble();
}

qint64 ParseInteiro(const QString &typed, bool *ok)
{
    static const QRegularExpression re(QStringLiteral("^([+-])?([0-9]+|[0-9]{1,3}(?:\\.[0-9]{3})+)$"));
    const QRegularExpressionMatch m = re.match(typed.trimmed());
    bool valid = m.hasMatch();
    qint64 value = 0;
    if (valid)
        value = (m.captured(1) + m.captured(2).remove(u'.')).toLongLong(&valid);
    if (ok)
        *ok = valid;
    return valid ? value : 0;
}

double Arredonda(double value, int casas)
{
    if (!std::isfinite(value))
        return value;
    return toDelphiText(value, casas).toDouble();
}

qint64 Centavos(double valor)
{
    if (const std::optional<qint64> c = centavosExatos(valor))
        return *c;
    // llround of a value past the 64-bit range is undefined (on x86 it gives
    // the most negative count, a positive amount turned negative).
    const double centavos = Arredonda(valor, 2) * 100.0;
    if (!std::isfinite(centavos) || std::fabs(centavos) >= 9223372036854775808.0)
        return kCentavosForaDoAlcance;
    return std::llround(centavos);
}

double EmReais(double valor)
{
    const qint64 c = Centavos(valor);
    // Past the range of whole centavos a double holds no fraction at all:
    // the value is already whole reais.
    if (c == kCentavosForaDoAlcance)
        return valor;
    return double(c) / 100.0;
}

qint64 SomaCentavosChecada(qint64 a, qint64 b)
{
    qint64 r = 0;
    if (a == kCentavosForaDoAlcance || b == kCentavosForaDoAlcance || __builtin_add_overflow(a, b, &r))
        return kCentavosForaDoAlcance;
    return r;
}

qint64 SubtraiCentavosChecada(qint64 a, qint64 b)
{
    qint64 r = 0;
    if (a == kCentavosForaDoAlcance || b == kCentavosForaDoAlcance || __builtin_sub_overflow(a, b, &r))
        return kCentavosForaDoAlcance;
    return r;
}

SomaDinheiro &SomaDinheiro::somaCentavos(qint64 centavos)
{
    m_centavos = SomaCentavosChecada(m_centavos, centavos);
    return *this;
}

SomaDinheiro &SomaDinheiro::subtraiCentavos(qint64 centavos)
{
    m_centavos = SubtraiCentavosChecada(m_centavos, centavos);
    return *this;
}

SomaDinheiro &SomaDinheiro::soma(double reais)
{
    return somaCentavos(Centavos(reais));
}

SomaDinheiro &SomaDinheiro::subtrai(double reais)
{
    return subtraiCentavos(Centavos(reais));
}

double SomaDinheiro::reais() const
{
    return valida() ? double(m_centavos) / 100.0 : std::numeric_limits<double>::quiet_NaN();
}

double LimiteValor(int casas)
{
    // The largest value with 15 digits, `casas` of them decimals.
    return (std::pow(10.0, 15) - 1) / std::pow(10.0, casas);
}

bool ValorCabe(double value, int casas)
{
    if (!std::isfinite(value))
        return false;
    if (std::fabs(value) >= std::pow(10.0, 15 - casas))
        return false;
    return std::fabs(Arredonda(value, casas)) <= LimiteValor(casas);
}

int CasasDaMascara(const QString &mask, int semMascara)
{
    if (mask.isEmpty())
        return semMascara;
    const QString secao = mask.section(QLatin1Char(';'), 0, 0);
    const int ponto = secao.indexOf(QLatin1Char('.'));
    if (ponto < 0)
        return 0;
    int casas = 0;
    for (int i = ponto + 1; i < secao.size(); ++i)
        if (secao.at(i) == QLatin1Char('0') || secao.at(i) == QLatin1Char('#'))
            ++casas;
    return casas;
}

QString MascaraDeQuantidade(const QString &mascara)
{
    // The decimals a quantity column keeps: three.
    return MascaraComCasas(mascara, 3);
}

QString MascaraComCasas(const QString &mascara, int casas)
{
    // The mask's own decimals, and optional ones ("#") up to `casas`, which
    // FormatFloat writes only when the value has them ("#,##0.00#": 2,5 ->
    // "2,50", 12,125 -> "12,125").
    QStringList secoes;
    for (const QString &secao : sectionsOf(mascara)) {
        QString s = secao;
        qsizetype ponto = s.indexOf(QLatin1Char('.'));
        if (ponto < 0) {
            qsizetype ultimo = s.size() - 1;
            while (ultimo >= 0 && s.at(ultimo) != QLatin1Char('0') && s.at(ultimo) != QLatin1Char('#'))
                --ultimo;
            s.insert(ultimo + 1, QLatin1Char('.'));
            ponto = ultimo + 1;
        }
        qsizetype fim = ponto + 1;
        while (fim < s.size() && (s.at(fim) == QLatin1Char('0') || s.at(fim) == QLatin1Char('#')))
            ++fim;
        if (fim - ponto - 1 < casas)
            s.insert(fim, QString(casas - (fim - ponto - 1), QLatin1Char('#')));
        secoes << s;
    }
    return secoes.join(QLatin1Char(';'));
}

QString FormatarQuantidade(const QString &mascara, double quantidade)
{
    return FormatFloat(MascaraDeQuantidade(mascara), quantidade);
}

QString FormatarPreco(const QString &mascara, double preco)
{
    return FormatFloat(MascaraComCasas(mascara, kCasasDoPreco), preco);
}

QString FormatarTaxa(const QString &mascara, double taxa)
{
    return FormatFloat(MascaraComCasas(mascara, kCasasDaTaxa), taxa);
}

QString TextoSql(double value, int casas)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    return toDelphiText(value, casas);
}

namespace {

const char *const kUnidades[] = {"",       "um",      "dois",     "três",      "quatro",
                                 "cinco",  "seis",    "sete",     "oito",      "nove",
                                 "dez",    "onze",    "doze",     "treze",     "quatorze",
                                 "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
const char *const kDezenas[] = {"",        "",         "vinte",   "trinta",  "quarenta",
                                "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const char *const kCentenas[] = {"",           "cento",     "duzentos", "trezentos",
                                 "quatrocentos", "quinhentos", "seiscentos", "setecentos",
                                 "oitocentos", "novecentos"};

// 1..999 in words.
QString ate999(int n)
{
    if (n == 100)
        return QStringLiteral("cem");
    QStringList parts;
    if (n / 100)
        parts << QString::fromUtf8(kCentenas[n / 100]);
    const int r = n % 100;
    if (r >= 20) {
        parts << QString::fromUtf8(kDezenas[r / 10]);
        if (r % 10)
            parts << QString::fromUtf8(kUnidades[r % 10]);
    } else if (r > 0) {
        parts << QString::fromUtf8(kUnidades[r]);
    }
    return parts.join(QStringLiteral(" e "));
}

// Whole amount in words; `digits` has no leading zeros and at most 15 digits.
// Sets *wholeMillions when the amount ends in whole millions or more ("de").
QString inteiroPorExtenso(const QString &digits, bool *wholeMillions)
{
    static const char *const singular[] = {"", "mil", "milhão", "bilhão", "trilhão"};
    static const char *const plural[] = {"", "mil", "milhões", "bilhões", "trilhões"};

    QList<int> groups;   // groups[0] = units
    for (int end = digits.size(); end > 0; end -= 3) {
        const int start = qMax(0, end - 3);
        groups << digits.mid(start, end - start).toInt();
    }

    QStringList words;
    int lastValue = 0;
    for (int g = groups.size() - 1; g >= 0; --g) {
        const int v = groups.at(g);
        if (v == 0)
            continue;
        QString w;
        if (g == 0)
            w = ate999(v);
        else if (g == 1 && v == 1)
            w = QStringLiteral("mil");
        else
            w = ate999(v) + u' ' + QString::fromUtf8(v == 1 ? singular[g] : plural[g]);
        words << w;
        lastValue = v;
    }
    *wholeMillions = groups.size() > 2 && groups.at(0) == 0 && groups.at(1) == 0;

    if (words.size() < 2)
        return words.join(QString());
    const bool joinWithE = lastValue < 100 || lastValue % 100 == 0;
    const QString last = words.takeLast();
    return words.join(QStringLiteral(", ")) + (joinWithE ? QStringLiteral(" e ") : QStringLiteral(", "))
           + last;
}

} // namespace

QString CentavosPorExtenso(qint64 centavos)
{
    constexpr qint64 kLimite = 100'000'000'000'000'000;   // a quatrillion reais
    if (centavos <= -kLimite || centavos >= kLimite)
        return QString();
    if (centavos == 0)
        return QStringLiteral("zero reais");
    const qint64 a = centavos < 0 ? -centavos : centavos;
    const qint64 reais = a / 100;
    const int resto = int(a % 100);

    QString text;
    if (reais > 0) {
        bool wholeMillions = false;
        text = inteiroPorExtenso(QString::number(reais), &wholeMillions);
        if (wholeMillions)
            text += QStringLiteral(" de");
        text += reais == 1 ? QStringLiteral(" real") : QStringLiteral(" reais");
    }
    if (resto > 0) {
        if (!text.isEmpty())
            text += QStringLiteral(" e ");
        text += ate999(resto) + (resto == 1 ? QStringLiteral(" centavo") : QStringLiteral(" centavos"));
    }
    if (centavos < 0)
        text.prepend(QStringLiteral("menos "));
    return text;
}

QString ValorPorExtenso(double value)
{
    const std::optional<qint64> centavos = centavosExatos(value);
    return centavos ? CentavosPorExtenso(*centavos) : QString();
}
