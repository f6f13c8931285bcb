#pragma once
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <limits>

// Number texts as the program shows and reads them: decimal comma, thousands
// point, whatever the process locale is.

// Formats a value with a Delphi-style mask:
//   0  a digit, always written        #  a digit, written only when significant
//   .  the decimal separator (shown ",")   ,  anywhere in a section: group the
//   integer part by thousands (shown ".")  'x' "x"  literal text
//   ;  sections: positive;negative;zero (an empty or missing section falls
//      back to the first; the first section gets a "-" in front when negative)
// Any other character is written as it stands. Integer digits beyond the
// mask's placeholders are written at the first placeholder. The value is first
// taken to 15 significant digits and then rounded half away from zero, so
// 1,005 with "0.00" gives "1,01" as typed, not "1,00" as the binary double
// would. Money (a section of two decimals) is written from its whole
// centavos (Centavos): from 10.000.000.000.000,00 on, where 15 digits stop
// before the centavo, the value is read in full, so 29.999.999.999.999,97
// prints as typed, not as 30.000.000.000.000,00; so is any figure of more
// decimals there ("0.##########" gives "29999999999999,97"). A value that
// rounds to zero never carries a minus sign. A mask with
// no "0" before the decimal point writes no integer digit for zero ("#" -> "").
// Thus "#####0,000" (a "," and no ".") means thousands grouping, no decimals
// and at least four integer digits: 1500 -> "1.500", 250 -> "0.250".
// An empty mask writes the value in general format (up to 15 digits; from
// ten trillion to a quatrillion, to its centavo as "0.##" does).
QString FormatFloat(const QString &mask, double value);

// A quantity (a count, a weight of goods: a column of three decimals) by a
// print's mask, never with fewer decimals than it holds: the mask as it
// stands while it shows the quantity whole ("#,##0.00": 2,5 -> "2,50"),
// else with as many decimals as the quantity has, up to three
// (999.999,999 -> "999.999,999", never "1.000.000,00").
QString FormatarQuantidade(const QString &mascara, double quantidade);
// That mask, for a grid's or a report's quantity column ("##,#0.0" ->
// "##,#0.0##").
QString MascaraDeQuantidade(const QString &mascara);

// The same rule for the other figures a print shows at its column's
// decimals, each up to what its column keeps: a unit price (a note's, an
// entry's, a unit cost: kCasasDoPreco, the four decimals its boxes take and
// the NF-e file writes) and a rate (a tax's percentage: kCasasDaTaxa, the four
// decimals the editor of notes takes, as the NF-e's rates have). A
// line's price printed rounded ("1,01" for 1,005) would not multiply out
// to the total printed beside it, and a rate of 17,5 printed "18" is
// another tax: the mask as it stands while it shows the value whole
// ("##,##0.00": 10 -> "10,00"; "##0": 18 -> "18"), else with as many
// decimals as the value has (1,005 -> "1,005", 0,3333 -> "0,3333"; 17,5 ->
// "17,5").
inline constexpr int kCasasDoPreco = 4;
inline constexpr int kCasasDaTaxa = 4;
QString FormatarPreco(const QString &mascara, double preco);
QString FormatarTaxa(const QString &mascara, double taxa);
// The mask that writes a figure so: `mascara` with optional decimals ("#")
// up to `casas` ("##,##0.00", 4 -> "##,##0.00##"; "##0", 2 -> "##0.##"),
// for a grid's or a graphic report's column.
QString MascaraComCasas(const QString &mascara, int casas);

// "##,##0.00", the money format of every screen: the value's whole centavos
// (Centavos) written by FormatarCentavos. A value that is no number, or
// infinite, is shown as kMarcaForaDoAlcance.
QString FormatarValor(double value);
// The same for an amount kept in whole centavos, every digit exact (a sum
// past 15 significant digits, which a double's FormatFloat rounds);
// kCentavosForaDoAlcance is shown as kMarcaForaDoAlcance.
QString FormatarCentavos(qint64 centavos);

// Money in whole centavos that no 64-bit count holds: a double past
// about 92 quadrillion reais (or no number at all) taken to centavos, or a
// sum of centavos that would wrap round. The mark stays through every
// checked sum it enters, and is shown as kMarcaForaDoAlcance, never as a
// figure of the other sign. No amount a column keeps comes near it.
inline constexpr qint64 kCentavosForaDoAlcance = std::numeric_limits<qint64>::min();
inline constexpr const char16_t *kMarcaForaDoAlcance = u"****";
// The most a money column keeps, either sign: 9.999.999.999.999,99, the
// fifteen digits of its floating-point column (LimiteValor(2)).
inline constexpr qint64 kMaximoCentavosColuna = Q_INT64_C(999999999999999);

// Centavos added and subtracted without wrapping: past what 64 bits hold,
// or with kCentavosForaDoAlcance on either side, the result is
// kCentavosForaDoAlcance.
qint64 SomaCentavosChecada(qint64 a, qint64 b);
qint64 SubtraiCentavosChecada(qint64 a, qint64 b);

// Money as a row hands it: a number (taken to its centavos, Centavos), or
// the exact decimal text of a server's sum ("9999999999999999.90",
// Db::somaExata), read digit by digit: past about 90 trillion a double
// holds no centavo. A text past what 64 bits of centavos hold is
// kCentavosForaDoAlcance; NULL is 0.
qint64 CentavosDe(const QVariant &valor);
// Whether `valor` is such an exact decimal text.
bool DecimalExato(const QVariant &valor);
// Centavos as such a text ("-1234.56"), for a row the program sums itself;
// kCentavosForaDoAlcance as kMarcaForaDoAlcance, which CentavosDe reads
// back as out of range.
QString DecimalDosCentavos(qint64 centavos);
// A cell's value by its mask: an exact decimal text (a server's exact sum)
// digit by digit at the mask's decimals, any other number as FormatFloat
// writes it; false when `valor` is no number.
bool FormatarPelaMascara(const QString &mascara, const QVariant &valor, QString &texto);

// A running sum of money in centavos, checked at every step: once it passes
// what 64 bits hold, or takes in an amount that had no centavos, it is out
// of range for good (valida() false, centavos() kCentavosForaDoAlcance,
// texto() kMarcaForaDoAlcance).
class SomaDinheiro
{
public:
    SomaDinheiro() = default;
    explicit SomaDinheiro(qint64 centavos) : m_centavos(centavos) {}
    SomaDinheiro &somaCentavos(qint64 centavos);
    SomaDinheiro &subtraiCentavos(qint64 centavos);
    // An amount in reais, taken to its centavos (Centavos).
    SomaDinheiro &soma(double reais);
    SomaDinheiro &subtrai(double reais);
    SomaDinheiro &soma(const SomaDinheiro &outra) { return somaCentavos(outra.m_centavos); }
    SomaDinheiro &subtrai(const SomaDinheiro &outra) { return subtraiCentavos(outra.m_centavos); }

    bool valida() const { return m_centavos != kCentavosForaDoAlcance; }
    qint64 centavos() const { return m_centavos; }
    // In reais, to the centavo; a sum out of range is no number (NaN), which
    // FormatarValor shows as the mark.
    double reais() const;
    QString texto() const { return FormatarCentavos(m_centavos); }

private:
    qint64 m_centavos = 0;
};

// A typed amount: optional sign, digits with or without thousands points
// (which must then stand between groups of three: "1.234.567"), and an
// optional decimal comma with its decimals ("12,5", ",5", "1.234,56").
// Blanks around the text are ignored. Empty text or anything else ("abc",
// "1.5", "12.5", "1,2,3") gives 0 and *ok = false, so a point typed as a
// decimal mark is refused instead of silently read as thousands.
double ParseValor(const QString &typed, bool *ok = nullptr);

// A typed whole number with the same grammar as ParseValor but no decimal
// comma ("1.234" is 1234, "-12" is -12). Exact over the whole 64-bit range,
// which a double is not. Anything else, or a number out of range, gives 0
// and *ok = false.
qint64 ParseInteiro(const QString &typed, bool *ok = nullptr);

// The value rounded as FormatFloat rounds it (half away from zero on the
// decimal digits): what a screen gets by formatting with "0.00" and reading
// the text back.
double Arredonda(double value, int casas);

// Amounts are stored in floating-point columns, which keep 15 significant
// digits: an amount fits its column when, at its `casas` decimals, it has at
// most 15 digits in all (up to 9.999.999.999.999,99 for money). A larger one
// would be stored with other centavos than typed, or refused by the server.
double LimiteValor(int casas);
bool ValorCabe(double value, int casas = 2);

// The decimals a Delphi-style mask writes ("##,##0.00" -> 2, "#,##0.###" ->
// 3, "##,##0" -> 0); `semMascara` for an empty mask.
int CasasDaMascara(const QString &mask, int semMascara = 2);

// Plain text with a decimal point and exactly `casas` decimals, no grouping:
// for files and texts that need "1234.50" (never for SQL values, which are
// bound).
QString TextoSql(double value, int casas = 2);

// An amount in words, in lower case, in reais and centavos:
//   0,01 "um centavo"; 1 "um real"; 1,01 "um real e um centavo";
//   1.000 "mil reais"; 1.000.000 "um milhão de reais" ("de" when the amount
//   ends in whole millions, billions or trillions).
// Groups are joined by ", "; the last group is joined by " e " instead when
// it is below one hundred or a whole hundred ("mil e um", "mil e cem",
// "um milhão e duzentos mil", but "mil, cento e um",
// "um milhão, duzentos e trinta e quatro mil, quinhentos e sessenta e sete").
// Zero gives "zero reais"; a negative amount is preceded by "menos ".
// Amounts of a quatrillion or more give an empty text. The words are worked
// out on whole centavos, so every amount up to 999.999.999.999.999,99 comes
// out exact.
QString CentavosPorExtenso(qint64 centavos);

// The same for an amount in reais, first taken to whole centavos (half a
// centavo away from zero). Below ten trillion the value is read at 15
// significant digits, as FormatFloat reads it, so the words say what
// FormatarValor prints; from there on, as the shortest decimal that is this
// same double, which still holds the centavos ("10000000000000.01" gives
// "dez trilhões de reais e um centavo"). A double does not tell every
// centavo apart past about 70 trillion: amounts that large should come as
// centavos. Values that are not numbers give an empty text.
QString ValorPorExtenso(double value);
