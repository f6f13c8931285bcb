/*
 * Pins down how amounts of money, quantities, prices and rates are rounded, formatted, parsed,
 * summed and spelled out in Portuguese, by comparing results with literal expected texts and
 * integers. Most checks are table driven: a data slot declares typed columns and adds named rows,
 * and its partner runs once per row and fetches the columns by name. Many partners push one value
 * through several functions and demand that they agree, so a change to one rounding path shows up
 * against the others. The tests share no state and need no order among themselves. Two themes
 * recur: half a unit goes away from zero on the decimal digits as typed, and an amount whose
 * centavos overflow 64 bits becomes a mark shown as four asterisks.
 */
#include "platform/leituranumeros.h"
#include "platform/numbers.h"

#include <QTest>

#include <QRandomGenerator>

#include <cmath>
#include <functional>
#include <limits>

// Qt Test finds the tests through the meta-object, so a new one must be declared here as a private
// slot or it never runs. A slot ending in _data is not a test itself: it is called just before the
// slot whose name it extends.
class TstNumbers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The tables in this group cover number to text and centavo sums; parsing, rounding, SQL text
    // and words follow in the groups below.
    void formatFloat_data();
    void formatFloat();
    void formatarValor();
    void dinheiroAlemDeQuinzeDigitos_data();
    void dinheiroAlemDeQuinzeDigitos();
    void formatFloatSpecialValues();
    void centavosComoAMascara_data();
    void centavosComoAMascara();
    void centavosForaDoAlcance_data();
    void centavosForaDoAlcance();
    void somaSemVolta_data();
    void somaSemVolta();
    void somaExataDoServidor_data();
    void somaExataDoServidor();
    void quantidadeComSuasCasas_data();
    void quantidadeComSuasCasas();
    void precoETaxaComSuasCasas_data();
    void precoETaxaComSuasCasas();

    void parseValor_data();
    void parseValor();
    void parseValorRoundTrip_data();
    void parseValorRoundTrip();

    void arredonda_data();
    void arredonda();
    void textoSql_data();
    void textoSql();

    void valorPorExtenso_data();
    void valorPorExtenso();
    void centavosPorExtenso_data();
    void centavosPorExtenso();
};

// Each row is a mask, a value and the exact text. Masks are written with '.' for decimals and ','
// for grouping, while the output uses the Brazilian signs, so 1234.5 under "##,##0.00" gives
// "1.234,50".
void TstNumbers::formatFloat_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // Money and quantity masks of the screens and prints.
    QTest::newRow("money") << "##,##0.00" << 1234.5 << "1.234,50";
    // Values are written as 0.0 or 7.0 rather than 0 or 7 because Qt Test checks the type of each
    // item against its column, and an int would not match a double column.
    QTest::newRow("money zero") << "##,##0.00" << 0.0 << "0,00";
    QTest::newRow("money below one") << "##,##0.00" << 0.5 << "0,50";
    QTest::newRow("money millions") << "##,##0.00" << 1234567.891 << "1.234.567,89";
    QTest::newRow("money largest") << "##,##0.00" << 999999999999.99 << "999.999.999.999,99";
    QTest::newRow("money hundreds of billions") << "##,##0.00" << 123456789012.34
                                                << "123.456.789.012,34";
    QTest::newRow("money negative") << "##,##0.00" << -1234.5 << "-1.234,50";
    QTest::newRow("money negative small") << "##,##0.00" << -0.5 << "-0,50";
    // The fourth decimal decides here: 1234.5678 cut to three places is 1234.567 with an 8 left
    // over, which gives 1.234,568.
    QTest::newRow("quantity") << "##,##0.000" << 1234.5678 << "1.234,568";
    QTest::newRow("four places") << "##,##0.0000" << 1.23456 << "1,2346";
    QTest::newRow("print qty 3") << "#,##0.000" << 1234.0 << "1.234,000";
    QTest::newRow("print qty 2") << "#,##0.00" << 1234567.0 << "1.234.567,00";
    QTest::newRow("print index") << "#,##0.0000" << 0.12345 << "0,1235";
    QTest::newRow("plain 2") << "0.00" << 1234.5 << "1234,50";
    QTest::newRow("plain 3") << "0.000" << 0.75 << "0,750";
    QTest::newRow("gram index") << "#0.000" << 1.5 << "1,500";
    QTest::newRow("gram index zero") << "#0.000" << 0.0 << "0,000";
    QTest::newRow("qty no grouping") << "#####0.000" << 1234.5 << "1234,500";

    // Rounding: half away from zero on the decimal digits as typed.
    QTest::newRow("half up cents") << "##,##0.00" << 0.005 << "0,01";
    // The double nearest 1.005 lies slightly below it, about 1.00499999999999989, so rounding the
    // stored binary value would give 1,00. Taking the decimal digits first restores the 5, and the
    // half then goes up to 1,01. The same holds for 2.675 in the next row.
    QTest::newRow("half 1,005") << "##,##0.00" << 1.005 << "1,01";
    QTest::newRow("half 2,675") << "##,##0.00" << 2.675 << "2,68";
    // 0.125 is exact in binary, so this is a true tie. Rounding half to even would give 0,12; the
    // expected 0,13 fixes the rule as away from zero.
    QTest::newRow("half 0,125") << "0.00" << 0.125 << "0,13";
    QTest::newRow("below half") << "0.00" << 0.12499 << "0,12";
    // The carry runs through the integer part and adds a digit, so grouping has to be worked out
    // after rounding: 999.995 becomes 1000.00 and only then gains its thousands point.
    QTest::newRow("carry into thousands") << "##,##0.00" << 999.995 << "1.000,00";
    QTest::newRow("half negative") << "##,##0.00" << -0.005 << "-0,01";
    // The sign follows the rounded figure, not the input. -0.004 has no digit left at two places
    // and prints without a minus, whereas -0.005 in the row above keeps it.
    QTest::newRow("negative rounds to zero") << "##,##0.00" << -0.004 << "0,00";
    QTest::newRow("0 half") << "0" << 0.5 << "1";
    QTest::newRow("0 1.5") << "0" << 1.5 << "2";
    // With 0.5 giving 1, 1.5 giving 2 and 2.5 giving 3, these rows together exclude half to even,
    // which would give 0, 2 and 2.
    QTest::newRow("0 2.5") << "0" << 2.5 << "3";
    QTest::newRow("0 -0.5") << "0" << -0.5 << "-1";
    QTest::newRow("0 0.4") << "0" << 0.4 << "0";
    QTest::newRow("0 -0.4") << "0" << -0.4 << "0";

    // Whole-number masks with leading zeros.
    QTest::newRow("00") << "00" << 7.0 << "07";
    // A mask sets the least number of digits, never a limit: 123 under two placeholders still
    // prints whole.
    QTest::newRow("00 overflow") << "00" << 123.0 << "123";
    QTest::newRow("000") << "000" << 5.0 << "005";
    QTest::newRow("0000") << "0000" << 42.0 << "0042";
    QTest::newRow("00000") << "00000" << 1.0 << "00001";
    QTest::newRow("000000") << "000000" << 1.0 << "000001";
    QTest::newRow("##### rounds") << "#####" << 2.6 << "3";
    // '#' prints no digit that is not needed, and zero needs none, so a mask without '0' yields an
    // empty text for 0.
    QTest::newRow("##### zero is empty") << "#####" << 0.0 << "";
    QTest::newRow("literal mid digits") << "00-00" << 5.0 << "00-05";
    // Digits fill the placeholders from the right, and the surplus comes out at the first one. For
    // 123456 under four placeholders, the last three take 4, 5 and 6, the first takes 123, and the
    // literal dash stays between the second and third, giving 1234-56.
    QTest::newRow("excess digits at first") << "00-00" << 123456.0 << "1234-56";

    // ',' anywhere means thousands grouping; without '.' there are no decimals.
    QTest::newRow("#####0,000 grams") << "#####0,000" << 1500.0 << "1.500";
    // The four '0' placeholders from the one before the comma onwards force four digits, so 250 is
    // padded to 0250 and then grouped as 0.250. That is how a count of grams reads as kilograms,
    // although the point is a thousands separator and nothing is divided.
    QTest::newRow("#####0,000 small") << "#####0,000" << 250.0 << "0.250";
    QTest::newRow("#####0,000 tiny") << "#####0,000" << 12.4 << "0.012";
    QTest::newRow("#####0,000 zero") << "#####0,000" << 0.0 << "0.000";
    QTest::newRow("#####0,000 millions") << "#####0,000" << 1234567.0 << "1.234.567";

    // Literals and optional decimals.
    QTest::newRow("currency prefix") << "R$ ##,##0.00" << 1234.5 << "R$ 1.234,50";
    // The minus goes before the whole text, literals included, not next to the digits.
    QTest::newRow("currency negative") << "R$ ##,##0.00" << -5.0 << "-R$ 5,00";
    QTest::newRow("percent suffix") << "00 %" << 12.0 << "12 %";
    QTest::newRow("days") << "##,## dias" << 1234.0 << "1.234 dias";
    QTest::newRow("days one") << "##,## dias" << 5.0 << "5 dias";
    // The digits vanish for zero but the literal stays, leading blank included, hence the text
    // that starts with a space.
    QTest::newRow("days zero") << "##,## dias" << 0.0 << " dias";
    // With no '0' before the decimal point, an integer part of zero is not printed at all, and the
    // text starts with the comma.
    QTest::newRow("optional decimals") << "#.##" << 0.5 << ",5";
    QTest::newRow("optional decimals whole") << "#.##" << 1234.0 << "1234";
    QTest::newRow("optional decimals some") << "0.0#" << 1.5 << "1,5";
    QTest::newRow("quoted single") << "0.00' kg'" << 1.5 << "1,50 kg";
    QTest::newRow("quoted double") << "\"Total: \"0" << 3.0 << "Total: 3";
    // Inside quotes '#', '0' and '.' are plain characters. Only the last '0' is a placeholder, and
    // the quoted point is neither turned into a comma nor taken as the start of the decimals.
    QTest::newRow("quoted placeholders") << "'#0.'0" << 5.0 << "#0.5";

    // Sections positive;negative;zero.
    QTest::newRow("negative section") << "#,##0.00;(#,##0.00)" << -1234.0 << "(1.234,00)";
    QTest::newRow("negative section positive") << "#,##0.00;(#,##0.00)" << 1234.0 << "1.234,00";
    QTest::newRow("zero section") << "#,##0.00;;Zero" << 0.0 << "Zero";
    // The zero section is picked by the value before rounding. 0.001 is not zero, so the first
    // section formats it, even though the result shows 0,00.
    QTest::newRow("zero section not for tiny") << "#,##0.00;;Zero" << 0.001 << "0,00";
    QTest::newRow("zero section negative") << "#,##0.00;;Zero" << -2.0 << "-2,00";
    // An empty negative section counts as absent: the first section is used and the minus comes
    // back.
    QTest::newRow("empty negative section") << "0.00;" << -1.0 << "-1,00";
    // A quoted semicolon does not split sections. The mask stays one section with two
    // placeholders, so 12 is spread around the literal as 1 ; 2.
    QTest::newRow("semicolon quoted") << "0' ; '0" << 12.0 << "1 ; 2";

    // Without a mask the number is written in general form, with a decimal comma and no grouping.
    QTest::newRow("empty mask") << "" << 1234.5 << "1234,5";
    // Past ten trillion fifteen digits stop before the centavo: a figure
    // without a money mask (a graphic report's, a grid's being typed) is
    // read to its centavo too.
    QTest::newRow("optional decimals past ten trillion") << "0.##########" << 29999999999999.97 << "29999999999999,97";
    QTest::newRow("empty mask past ten trillion") << "" << 29999999999999.97 << "29999999999999,97";
    QTest::newRow("three decimals past ten trillion") << "#,##0.000" << 10000000000000.01 << "10.000.000.000.000,010";
}

void TstNumbers::formatFloat()
{
    QFETCH(QString, mask);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(FormatFloat(mask, value), expected);
}

void TstNumbers::formatarValor()
{
    QCOMPARE(FormatarValor(1234.5), QStringLiteral("1.234,50"));
    // -0.015 is a tie at two places and moves away from zero to -0,02, just as with the mask in
    // the table above.
    QCOMPARE(FormatarValor(-0.015), QStringLiteral("-0,02"));
    // From centavos every digit stays, past the 15 a double's format keeps.
    QCOMPARE(FormatarCentavos(0), QStringLiteral("0,00"));
    // The sign has to be handled apart from the reais: -5 centavos holds zero whole reais, and an
    // integer zero carries no minus.
    QCOMPARE(FormatarCentavos(-5), QStringLiteral("-0,05"));
    QCOMPARE(FormatarCentavos(123456), QStringLiteral("1.234,56"));
    QCOMPARE(FormatarCentavos(-1999999999999998), QStringLiteral("-19.999.999.999.999,98"));
    // The lowest count used is min() + 1, the exact negative of max(). The two texts therefore
    // differ only in the minus.
    QCOMPARE(FormatarCentavos(std::numeric_limits<qint64>::min() + 1), QStringLiteral("-92.233.720.368.547.758,07"));
    QCOMPARE(FormatarCentavos(std::numeric_limits<qint64>::max()), QStringLiteral("92.233.720.368.547.758,07"));
}

// Money from ten trillion on, where fifteen significant digits stop before
// the centavo: every figure (a print's mask, the screens' format, the
// centavos a total is summed in, a file's text) keeps the centavos the
// double holds, as typed or summed.
void TstNumbers::dinheiroAlemDeQuinzeDigitos_data()
{
    // One expected amount is stated twice, as an integer count and as text, so that neither the
    // conversion nor the formatting can hide a slip in the other.
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("centavos");
    QTest::addColumn<QString>("expected");
    // Thirteen integer digits and two decimals make exactly fifteen, so this row is the last that
    // fits within that many; the next one needs sixteen.
    QTest::newRow("the most a money box takes") << 9999999999999.99 << Q_INT64_C(999999999999999)
                                                << "9.999.999.999.999,99";
    QTest::newRow("ten trillion and a cent") << 10000000000000.01 << Q_INT64_C(1000000000000001)
                                             << "10.000.000.000.000,01";
    QTest::newRow("three boxes at the most") << 29999999999999.97 << Q_INT64_C(2999999999999997)
                                             << "29.999.999.999.999,97";
    QTest::newRow("negative") << -29999999999999.97 << Q_INT64_C(-2999999999999997) << "-29.999.999.999.999,97";
    QTest::newRow("fourteen digits") << 12345678901234.56 << Q_INT64_C(1234567890123456) << "12.345.678.901.234,56";
    // A double holds centavos one in two here: ...999,99 is stored as
    // ...999,984375, whose shortest decimal is ...999,98.
    QTest::newRow("a hundred trillion less two centavos") << 99999999999999.98 << Q_INT64_C(9999999999999998)
                                                          << "99.999.999.999.999,98";
    // Stored as ...999,875: its shortest decimal is what was stored.
    QTest::newRow("largest double below a quatrillion") << 999999999999999.9 << Q_INT64_C(99999999999999990)
                                                        << "999.999.999.999.999,90";
    QTest::newRow("a quatrillion") << 1e15 << Q_INT64_C(100000000000000000) << "1.000.000.000.000.000,00";
}

// Runs each amount through the separate routes to a printed or stored figure and expects the same
// centavos from all of them.
void TstNumbers::dinheiroAlemDeQuinzeDigitos()
{
    QFETCH(double, value);
    QFETCH(qint64, centavos);
    QFETCH(QString, expected);
    QCOMPARE(Centavos(value), centavos);
    QCOMPARE(FormatarCentavos(Centavos(value)), expected);
    QCOMPARE(FormatarValor(value), expected);
    QCOMPARE(FormatFloat(QStringLiteral("##,##0.00"), value), expected);
    // For a negative amount the expected text already starts with a minus. mid(1) drops it and the
    // prefix puts it back before the currency sign, so -29.999... becomes -R$ 29.999... .
    QCOMPARE(FormatFloat(QStringLiteral("R$ ##,##0.00"), value),
             (value < 0 ? QStringLiteral("-R$ ") + expected.mid(1) : QStringLiteral("R$ ") + expected));
    // QCOMPARE allows doubles a relative difference of about one part in 10^12, which is many
    // reais at this size. The exact centavo is therefore held by the integer and text comparisons
    // around this line.
    QCOMPARE(Arredonda(value, 2), double(centavos) / 100.0);
    // The points must go before the comma is turned into one, or the decimal point would be
    // removed too: 10.000.000.000.000,01 becomes 10000000000000,01 and then 10000000000000.01. The
    // copy is there because remove() and replace() change the string in place.
    QCOMPARE(TextoSql(value, 2), QString(expected).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')));
}

// Whole centavos, however they are reached, are those the money mask shows
// (its fifteen significant digits, half a centavo away from zero), for
// amounts of every size up to ten trillion: thousandths (half centavos among
// them), half centavos on large amounts, and doubles at random.
void TstNumbers::centavosComoAMascara_data()
{
    QTest::addColumn<int>("quantos");
    // A row carries a generator instead of a value, so three rows stand for 420,000 amounts. The
    // lambdas are wrapped in std::function explicitly because the item type has to match the
    // column type.
    QTest::addColumn<std::function<double(int)>>("valor");
    QTest::newRow("thousandths up to 200") << 200000 << std::function<double(int)>([](int k) { return k / 1000.0; });
    // k % 12 picks a power of ten from 0 to 11, and the integer division 1 + k / 2000 a factor
    // from 1 to 10. For k = 2003 that is 10^11 * 2 + 0.005, or 200000000000.005, whose half
    // centavo is the fifteenth significant digit.
    QTest::newRow("half centavos up to a hundred billion")
        << 20000 << std::function<double(int)>([](int k) { return std::pow(10.0, k % 12) * (1 + k / 2000) + 0.005; });
    QTest::newRow("doubles at random up to ten trillion") << 200000 << std::function<double(int)>([](int k) {
        // The seed depends on k alone, so a value that fails comes back on the next run. The
        // unsigned product wraps modulo 2^32 by definition, and since the factor is odd, different
        // values of k keep different seeds.
        QRandomGenerator g(quint32(k) * 2654435761u);
        // The exponent is drawn evenly from 0 up to but not including 13, which gives small and
        // large amounts similar weight. A plain uniform draw up to 10^13 would hardly ever produce
        // a few reais.
        const double v = std::pow(10.0, g.bounded(13.0)) * g.generateDouble();
        return k % 2 ? -v : v;
    });
}

void TstNumbers::centavosComoAMascara()
{
    QFETCH(int, quantos);
    QFETCH(std::function<double(int)>, valor);
    for (int k = 0; k < quantos; ++k) {
        const double v = valor(k);
        // The mask has no grouping, so dropping the comma leaves the count of centavos: "1234,50"
        // becomes 123450, and "-0,01" becomes "-001", read as -1.
        const qint64 pelaMascara = FormatFloat(QStringLiteral("0.00"), v).remove(QLatin1Char(',')).toLongLong();
        // QFAIL leaves the test at the first mismatch. The message gives the value with 17
        // significant digits, enough to recover the exact double, where fewer could name a
        // neighbour.
        if (Centavos(v) != pelaMascara)
            QFAIL(qPrintable(QStringLiteral("%1: %2 centavos, the mask shows %3")
                                 .arg(QString::number(v, 'g', 17))
                                 .arg(Centavos(v))
                                 .arg(pelaMascara)));
    }
}

// A value whose centavos no 64-bit count holds is reported as such, never
// turned into a figure (llround's undefined result gave the most negative
// count, a positive amount shown negative); in reais it stays as it was.
void TstNumbers::centavosForaDoAlcance_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("noAlcance");

    QTest::newRow("a quatrillion") << 1e15 << true;
    // 9e16 reais are 9e18 centavos, still under the 64-bit limit of about 9.22e18.
    QTest::newRow("ninety quadrillion") << 9e16 << true;
    // In centavos this is -9223372036854780000, just past the lowest count of
    // -9223372036854775808. It tests the edge itself, where the rows with 1e19 and -1e300 lie far
    // outside.
    QTest::newRow("stored payment past the range") << -92233720368547800.0 << false;
    QTest::newRow("its positive") << 92233720368547800.0 << false;
    QTest::newRow("1e19") << 1e19 << false;
    QTest::newRow("-1e300") << -1e300 << false;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << false;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << false;
}

// Within range the count must keep the sign of the value, and EmReais gives back the rounded
// amount. Out of range the checks split again: finite values can still be shown in reais, NaN and
// infinity cannot.
void TstNumbers::centavosForaDoAlcance()
{
    QFETCH(double, value);
    QFETCH(bool, noAlcance);
    const qint64 c = Centavos(value);
    QCOMPARE(c != kCentavosForaDoAlcance, noAlcance);
    if (noAlcance) {
        QCOMPARE(c > 0, value > 0);
        QCOMPARE(EmReais(value), double(c) / 100.0);
        return;
    }
    QCOMPARE(FormatarCentavos(c), QStringLiteral("****"));
    // One amount out of range spoils the whole sum. Adding -10 afterwards must not bring it back
    // to a figure.
    QCOMPARE(SomaDinheiro().soma(value).soma(-10.0).texto(), QStringLiteral("****"));
    if (std::isfinite(value)) {
        QCOMPARE(EmReais(value), value);
        QCOMPARE(FormatarValor(value).startsWith(QLatin1Char('-')), value < 0);
    } else {
        // FormatarValor gives the asterisks for NaN and infinity, whereas FormatFloat with a mask
        // answers NAN, INF or -INF, as formatFloatSpecialValues checks.
        QCOMPARE(FormatarValor(value), QStringLiteral("****"));
    }
}

// Centavos added in 64 bits: a sum that would wrap round is out of range,
// and stays so whatever is added after.
void TstNumbers::somaSemVolta_data()
{
    QTest::addColumn<QList<qint64>>("parcelas");
    QTest::addColumn<QString>("texto");

    const qint64 maior = std::numeric_limits<qint64>::max();
    // The lowest count used is -maior, not min(), so the lower limit mirrors the upper one.
    const qint64 menor = std::numeric_limits<qint64>::min() + 1;
    QTest::newRow("shop") << QList<qint64>{87500, 1000, -500} << "880,00";
    // Nine times 999999999999999 is 8999999999999991, and the single centavo at the end makes it
    // ...992. That last digit would be lost if the sum were kept to fifteen significant digits.
    QTest::newRow("ninety trillion to the centavo")
        << QList<qint64>{Q_INT64_C(999999999999999), Q_INT64_C(999999999999999), Q_INT64_C(999999999999999),
                         Q_INT64_C(999999999999999), Q_INT64_C(999999999999999), Q_INT64_C(999999999999999),
                         Q_INT64_C(999999999999999), Q_INT64_C(999999999999999), Q_INT64_C(999999999999999),
                         Q_INT64_C(1)}
        << "89.999.999.999.999,92";
    // Reaching the limit exactly is still valid; only the next centavo goes out of range, as the
    // following row shows.
    QTest::newRow("the largest count") << QList<qint64>{maior - 5, 5} << "92.233.720.368.547.758,07";
    QTest::newRow("past the largest") << QList<qint64>{maior, 1} << "****";
    QTest::newRow("past the smallest") << QList<qint64>{menor, -1000} << "****";
    QTest::newRow("two negative payments") << QList<qint64>{menor + 5, -1000} << "****";
    // In plain arithmetic the total is back at the maximum, which fits, yet the result stays
    // marked because the overflow happened along the way. The order of the amounts can thus decide
    // whether a sum is valid.
    QTest::newRow("out of range stays") << QList<qint64>{maior, 1, -1} << "****";
    QTest::newRow("marked amount") << QList<qint64>{kCentavosForaDoAlcance, 1000} << "****";
}

// Feeds the same amounts to the SomaDinheiro object and to the free function SomaCentavosChecada,
// which must end on the same count, mark included.
void TstNumbers::somaSemVolta()
{
    QFETCH(QList<qint64>, parcelas);
    QFETCH(QString, texto);
    SomaDinheiro soma;
    qint64 checada = 0;
    for (qint64 c : parcelas) {
        soma.somaCentavos(c);
        checada = SomaCentavosChecada(checada, c);
    }
    QCOMPARE(soma.texto(), texto);
    QCOMPARE(soma.valida(), texto != QLatin1String("****"));
    QCOMPARE(checada, soma.centavos());
    // Only the presence of the mark is compared, not the figure: near the largest count, doubles
    // are 16 reais apart and cannot hold the centavos.
    QCOMPARE(FormatarValor(soma.reais()) == QLatin1String("****"), !soma.valida());
    // Taking each back leaves nothing, unless the sum went out of range.
    for (qint64 c : parcelas)
        soma.subtraiCentavos(c);
    QCOMPARE(soma.centavos(), texto == QLatin1String("****") ? kCentavosForaDoAlcance : 0);
}

// The mask plays no part for values that are not finite: no decimals, no grouping, just the word,
// with a minus for negative infinity.
void TstNumbers::formatFloatSpecialValues()
{
    QCOMPARE(FormatFloat("##,##0.00", std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NAN"));
    QCOMPARE(FormatFloat("##,##0.00", std::numeric_limits<double>::infinity()), QStringLiteral("INF"));
    QCOMPARE(FormatFloat("##,##0.00", -std::numeric_limits<double>::infinity()), QStringLiteral("-INF"));
}

// The rows with true are accepted input, and those with false must report failure and return 0. As
// zero is also a valid entry ("0,00"), a caller can tell the two apart only through the flag.
void TstNumbers::parseValor_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("ok");

    QTest::newRow("grouped") << "1.234,56" << 1234.56 << true;
    QTest::newRow("ungrouped") << "1234,56" << 1234.56 << true;
    QTest::newRow("one decimal") << "12,5" << 12.5 << true;
    QTest::newRow("blanks") << " 10 " << 10.0 << true;
    QTest::newRow("negative") << "-3,2" << -3.2 << true;
    QTest::newRow("plus") << "+7" << 7.0 << true;
    QTest::newRow("leading comma") << ",5" << 0.5 << true;
    QTest::newRow("trailing comma") << "5," << 5.0 << true;
    QTest::newRow("zero") << "0,00" << 0.0 << true;
    // A point followed by exactly three digits is a thousands separator, so "1.234" is one
    // thousand two hundred and thirty-four.
    QTest::newRow("thousands only") << "1.234" << 1234.0 << true;
    QTest::newRow("millions") << "1.234.567,89" << 1234567.89 << true;
    QTest::newRow("largest") << "999.999.999.999,99" << 999999999999.99 << true;
    QTest::newRow("many decimals") << "0,123456" << 0.123456 << true;

    QTest::newRow("empty") << "" << 0.0 << false;
    QTest::newRow("only blanks") << "   " << 0.0 << false;
    QTest::newRow("letters") << "abc" << 0.0 << false;
    QTest::newRow("digits then letter") << "12a" << 0.0 << false;
    // A lone point with one or two digits after it is read as a decimal point. Three digits would
    // mean thousands, and four fit neither reading, so "1.2345" is refused.
    QTest::newRow("keypad decimal point") << "1.5" << 1.5 << true;
    QTest::newRow("keypad decimal point 2") << "12.50" << 12.5 << true;
    QTest::newRow("point with four decimals") << "1.2345" << 0.0 << false;
    QTest::newRow("bad group") << "1.23,4" << 0.0 << false;
    // Three digits follow the point, so it has to be a thousands separator, but four digits before
    // it are too many for a first group. The text is refused rather than guessed at.
    QTest::newRow("long first group") << "1234.567" << 0.0 << false;
    QTest::newRow("two commas") << "1,2,3" << 0.0 << false;
    QTest::newRow("sign only") << "-" << 0.0 << false;
    QTest::newRow("comma only") << "," << 0.0 << false;
    QTest::newRow("inner blank") << "1 234" << 0.0 << false;
    QTest::newRow("exponent") << "1e5" << 0.0 << false;
    QTest::newRow("double sign") << "--1" << 0.0 << false;
    QTest::newRow("currency") << "R$ 10" << 0.0 << false;
}

void TstNumbers::parseValor()
{
    QFETCH(QString, typed);
    QFETCH(double, value);
    QFETCH(bool, ok);
    // Starting from the opposite of the expected answer proves that ParseValor writes the flag in
    // both cases; a flag left untouched fails the comparison two lines down.
    bool parsed = !ok;
    QCOMPARE(ParseValor(typed, &parsed), value);
    QCOMPARE(parsed, ok);
    QCOMPARE(ParseValor(typed), value);   // ok is optional
}

// The values have no more decimals than their mask shows, so formatting loses nothing and the way
// back can be compared with the original.
void TstNumbers::parseValorRoundTrip_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<double>("value");
    QTest::newRow("money") << "##,##0.00" << 1234567.89;
    QTest::newRow("money negative") << "##,##0.00" << -0.75;
    QTest::newRow("quantity") << "##,##0.000" << 12345.678;
    QTest::newRow("plain") << "0.00" << 98765.43;
}

// What a screen shows must read back to the same value.
void TstNumbers::parseValorRoundTrip()
{
    QFETCH(QString, mask);
    QFETCH(double, value);
    // Starts false so that the final check passes only if the parser reports success itself.
    bool ok = false;
    QCOMPARE(ParseValor(FormatFloat(mask, value), &ok), value);
    QVERIFY(ok);
}

void TstNumbers::arredonda_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("casas");
    QTest::addColumn<double>("expected");
    QTest::newRow("1,005") << 1.005 << 2 << 1.01;
    QTest::newRow("0,125") << 0.125 << 2 << 0.13;
    QTest::newRow("2,5") << 2.5 << 0 << 3.0;
    QTest::newRow("-2,5") << -2.5 << 0 << -3.0;
    QTest::newRow("three places") << 1234.5678 << 3 << 1234.568;
    // QCOMPARE takes -0.0 and 0.0 as equal, so this row does not settle the sign of the zero. The
    // "negative zero" row of textoSql_data does, because a text would show the minus.
    QTest::newRow("negative to zero") << -0.004 << 2 << 0.0;
    QTest::newRow("already round") << 10.25 << 2 << 10.25;
}

void TstNumbers::arredonda()
{
    QFETCH(double, value);
    QFETCH(int, casas);
    QFETCH(double, expected);
    QCOMPARE(Arredonda(value, casas), expected);
}

// SQL text has a point for decimals, no grouping and a fixed number of places, zeros included:
// 1234.5 with two places is "1234.50".
void TstNumbers::textoSql_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("casas");
    QTest::addColumn<QString>("expected");
    QTest::newRow("cents") << 1234.5 << 2 << "1234.50";
    // With no places the point is left out as well, and the tie at -0.5 goes away from zero to
    // "-1".
    QTest::newRow("no places") << -0.5 << 0 << "-1";
    QTest::newRow("zero") << 0.0 << 2 << "0.00";
    // Twelve integer digits and three decimals use all fifteen significant digits, and the tie in
    // the last one still rounds up to .13.
    QTest::newRow("large") << 100000000000.125 << 2 << "100000000000.13";
    QTest::newRow("three") << 12.3456 << 3 << "12.346";
    QTest::newRow("negative zero") << -0.001 << 2 << "0.00";
}

void TstNumbers::textoSql()
{
    QFETCH(double, value);
    QFETCH(int, casas);
    QFETCH(QString, expected);
    QCOMPARE(TextoSql(value, casas), expected);
}

// The rows build up the grammar step by step: units and teens, "cem" against "cento", the joining
// of groups of three digits, and singular against plural.
void TstNumbers::valorPorExtenso_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("0,01") << 0.01 << "um centavo";
    QTest::newRow("0,10") << 0.10 << "dez centavos";
    QTest::newRow("0,99") << 0.99 << "noventa e nove centavos";
    QTest::newRow("1,00") << 1.0 << "um real";
    QTest::newRow("1,01") << 1.01 << "um real e um centavo";
    QTest::newRow("2") << 2.0 << "dois reais";
    QTest::newRow("10") << 10.0 << "dez reais";
    QTest::newRow("14") << 14.0 << "quatorze reais";
    QTest::newRow("17") << 17.0 << "dezessete reais";
    QTest::newRow("21") << 21.0 << "vinte e um reais";
    QTest::newRow("100") << 100.0 << "cem reais";
    QTest::newRow("101") << 101.0 << "cento e um reais";
    QTest::newRow("115") << 115.0 << "cento e quinze reais";
    QTest::newRow("200") << 200.0 << "duzentos reais";
    QTest::newRow("999") << 999.0 << "novecentos e noventa e nove reais";
    // One thousand is just "mil", without "um" before it, while a million does take it: "um
    // milhão".
    QTest::newRow("1.000") << 1000.0 << "mil reais";
    QTest::newRow("1.001") << 1001.0 << "mil e um reais";
    // The last nonzero group is joined by "e" when it is at most 100 or an exact hundred, and
    // otherwise by a comma: 1100 reads "mil e cem", 1500 "mil e quinhentos", but 1101 "mil, cento
    // e um".
    QTest::newRow("1.100") << 1100.0 << "mil e cem reais";
    QTest::newRow("1.101") << 1101.0 << "mil, cento e um reais";
    QTest::newRow("1.500,75") << 1500.75 << "mil e quinhentos reais e setenta e cinco centavos";
    QTest::newRow("2.000") << 2000.0 << "dois mil reais";
    QTest::newRow("21.000") << 21000.0 << "vinte e um mil reais";
    QTest::newRow("100.000") << 100000.0 << "cem mil reais";
    QTest::newRow("101.000") << 101000.0 << "cento e um mil reais";
    // "de" comes before "reais" when nothing follows the millions or a larger unit. One real more,
    // as in 1.000.001, and it disappears.
    QTest::newRow("1.000.000") << 1000000.0 << "um milhão de reais";
    QTest::newRow("2.000.000") << 2000000.0 << "dois milhões de reais";
    QTest::newRow("1.000.001") << 1000001.0 << "um milhão e um reais";
    QTest::newRow("1.001.000") << 1001000.0 << "um milhão e mil reais";
    // The "e" belongs to the last group alone. Here "mil" is in the middle and gets a comma, while
    // in 1.001.000 it comes last and gets the "e".
    QTest::newRow("1.001.001") << 1001001.0 << "um milhão, mil e um reais";
    QTest::newRow("1.100.000") << 1100000.0 << "um milhão e cem mil reais";
    QTest::newRow("1.000.000,50") << 1000000.50 << "um milhão de reais e cinquenta centavos";
    QTest::newRow("1.234.567,89")
        << 1234567.89
        << "um milhão, duzentos e trinta e quatro mil, quinhentos e sessenta e sete reais e "
           "oitenta e nove centavos";
    QTest::newRow("1.000.000.000") << 1e9 << "um bilhão de reais";
    QTest::newRow("2.001.000.000") << 2001000000.0 << "dois bilhões e um milhão de reais";
    QTest::newRow("largest accepted")
        << 999999999999.99
        << "novecentos e noventa e nove bilhões, novecentos e noventa e nove milhões, "
           "novecentos e noventa e nove mil, novecentos e noventa e nove reais e noventa e "
           "nove centavos";
    QTest::newRow("trillions") << 1e14 << "cem trilhões de reais";
    // Past fifteen significant digits the centavos are still read.
    QTest::newRow("ten trillion and a cent") << 10000000000000.01 << "dez trilhões de reais e um centavo";
    QTest::newRow("fourteen digits and cents")
        << 12345678901234.56
        << "doze trilhões, trezentos e quarenta e cinco bilhões, seiscentos e setenta e oito milhões, "
           "novecentos e um mil, duzentos e trinta e quatro reais e cinquenta e seis centavos";
    // 999.999.999.999.999,90 is stored as ...999,875, the last double below
    // a quatrillion: its shortest decimal is what was stored.
    QTest::newRow("largest double below a quatrillion")
        << 999999999999999.9
        << "novecentos e noventa e nove trilhões, novecentos e noventa e nove bilhões, "
           "novecentos e noventa e nove milhões, novecentos e noventa e nove mil, "
           "novecentos e noventa e nove reais e noventa centavos";

    QTest::newRow("zero") << 0.0 << "zero reais";
    QTest::newRow("rounds to zero") << 0.004 << "zero reais";
    QTest::newRow("rounds to a cent") << 0.005 << "um centavo";
    // Rounding comes before the split into reais and centavos, so 0.995 carries over to one real
    // and is not spelled as a hundred centavos.
    QTest::newRow("rounds to a real") << 0.995 << "um real";
    QTest::newRow("negative") << -1.5 << "menos um real e cinquenta centavos";
    // From a quatrillion on there are no words, and the empty text is the only sign of it, as it
    // is for NaN in the next row.
    QTest::newRow("too large") << 1e15 << "";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "";
}

void TstNumbers::valorPorExtenso()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(ValorPorExtenso(value), expected);
}

void TstNumbers::centavosPorExtenso_data()
{
    QTest::addColumn<qint64>("centavos");
    QTest::addColumn<QString>("expected");

    const QString topo = QStringLiteral(
        "novecentos e noventa e nove trilhões, novecentos e noventa e nove bilhões, "
        "novecentos e noventa e nove milhões, novecentos e noventa e nove mil, "
        "novecentos e noventa e nove reais e noventa e nove centavos");
    // The highest amount with words has 17 digits in centavos. No double holds it, since doubles
    // just below a quatrillion are 0.125 apart, so only the integer function can be tested here.
    QTest::newRow("top of the range") << Q_INT64_C(99999999999999999) << topo;
    QTest::newRow("top, negative") << Q_INT64_C(-99999999999999999) << QStringLiteral("menos ") + topo;
    QTest::newRow("a quatrillion") << Q_INT64_C(100000000000000000) << "";
    QTest::newRow("minus a quatrillion") << Q_INT64_C(-100000000000000000) << "";
    // The lowest 64-bit integer has no positive counterpart, so negating it to spell the digits
    // would overflow. It must be turned away as out of range like the amounts above it.
    QTest::newRow("smallest integer") << std::numeric_limits<qint64>::min() << "";
    QTest::newRow("ten trillion and a cent") << Q_INT64_C(1000000000000001) << "dez trilhões de reais e um centavo";
    QTest::newRow("one trillion whole") << Q_INT64_C(100000000000000) << "um trilhão de reais";
    QTest::newRow("one cent") << Q_INT64_C(1) << "um centavo";
    QTest::newRow("one real") << Q_INT64_C(100) << "um real";
    QTest::newRow("zero") << Q_INT64_C(0) << "zero reais";
}

void TstNumbers::centavosPorExtenso()
{
    QFETCH(qint64, centavos);
    QFETCH(QString, expected);
    QCOMPARE(CentavosPorExtenso(centavos), expected);
}

// A server's exact sum comes as its decimal text: read to the centavo
// however large (a double of 9.999.999.999.999.990,00 is ...992,00), by
// any mask, digit by digit; past 64 bits of centavos its centavos are the
// mark, its figure still whole.
void TstNumbers::somaExataDoServidor_data()
{
    // The column is a QVariant because the input may be a text, a double or nothing at all, and
    // each of these has a row.
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<qint64>("centavos");
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<QString>("impresso");
    QTest::newRow("mil no máximo") << QVariant(QStringLiteral("9999999999999990.00"))
                                   << Q_INT64_C(999999999999999000) << "##,##0.00" << "9.999.999.999.999.990,00";
    QTest::newRow("negativo") << QVariant(QStringLiteral("-12.34")) << qint64(-1234) << "##,##0.00" << "-12,34";
    // Each result is rounded from the full text, not from the other: 1234.5675 gives 123457
    // centavos and, at three places, 1.234,568. Going through the centavos would have printed
    // 1.234,570.
    QTest::newRow("três casas") << QVariant(QStringLiteral("1234.5675")) << qint64(123457) << "##,##0.000" << "1.234,568";
    QTest::newRow("zero") << QVariant(QStringLiteral("0.00")) << qint64(0) << "##,##0.00" << "0,00";
    // 184 quadrillion reais are 1.84e19 centavos, beyond the limit of about 9.22e18, so the count
    // is the mark while the text is still formatted from its digits.
    QTest::newRow("além de 64 bits") << QVariant(QStringLiteral("184000000000000000.00")) << kCentavosForaDoAlcance
                                     << "##,##0.00" << "184.000.000.000.000.000,00";
    QTest::newRow("a marca") << QVariant(QString::fromUtf16(kMarcaForaDoAlcance)) << kCentavosForaDoAlcance
                             << "##,##0.00" << "****";
    QTest::newRow("brancos em volta") << QVariant(QStringLiteral(" 12.5\t")) << qint64(1250) << "##,##0.00" << "12,50";
    QTest::newRow("ponto sem casas") << QVariant(QStringLiteral("12.")) << qint64(1200) << "##,##0.00" << "12,00";
    QTest::newRow("meio centavo negativo") << QVariant(QStringLiteral("-0.005")) << qint64(-1) << "##,##0.00" << "-0,01";
    // Text that is no number counts as 0 centavos but prints nothing, which keeps it distinct from
    // a real "0.00", printed as 0,00.
    QTest::newRow("dois pontos: não é um número") << QVariant(QStringLiteral("1.2.3")) << qint64(0) << "##,##0.00" << "";
    QTest::newRow("sinal separado: não é um número") << QVariant(QStringLiteral("- 12")) << qint64(0) << "##,##0.00" << "";
    QTest::newRow("um double") << QVariant(1234.5) << qint64(123450) << "##,##0.00" << "1.234,50";
    QTest::newRow("vazio") << QVariant() << qint64(0) << "##,##0.00" << "";
}

void TstNumbers::somaExataDoServidor()
{
    QFETCH(QVariant, valor);
    QFETCH(qint64, centavos);
    QFETCH(QString, mascara);
    QFETCH(QString, impresso);
    QCOMPARE(CentavosDe(valor), centavos);
    QString texto;
    // The return value says whether there was anything to print. The mark counts as printable, and
    // its row expects true together with the asterisks.
    QCOMPARE(FormatarPelaMascara(mascara, valor, texto), !impresso.isEmpty());
    QCOMPARE(texto, impresso);
    // For the text rows in range, the count must survive being written as a decimal and read back.
    // Rows that are no number take part with a count of 0.
    if (centavos != kCentavosForaDoAlcance && valor.typeId() == QMetaType::QString)
        QCOMPARE(CentavosDe(DecimalDosCentavos(centavos)), centavos);
}

// A quantity never prints with fewer decimals than it holds: the mask's
// own while they show it whole, its third where it has one.
void TstNumbers::quantidadeComSuasCasas_data()
{
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<double>("qt");
    QTest::addColumn<QString>("impresso");
    // The mask's own decimals are a minimum, so a whole quantity still prints 3,00 and not 3.
    QTest::newRow("inteira") << "#,##0.00" << 3.0 << "3,00";
    QTest::newRow("meia") << "#,##0.00" << 2.5 << "2,50";
    QTest::newRow("a maior da venda") << "#,##0.00" << 999999.999 << "999.999,999";
    QTest::newRow("uma casa") << "##,#0.0" << 99940.999 << "99.940,999";
    QTest::newRow("uma casa, inteira") << "##,#0.0" << 8.0 << "8,0";
    // Added places are optional ones: a mask without decimals shows 2.5 as 2,5, with no zeros to
    // fill up to three.
    QTest::newRow("sem casas") << "##0" << 2.5 << "2,5";
    QTest::newRow("já com três") << "#,##0.000" << 1.0 << "1,000";
    QTest::newRow("devolvida") << "#,##0.00" << -1.005 << "-1,005";
}

void TstNumbers::quantidadeComSuasCasas()
{
    QFETCH(QString, mascara);
    QFETCH(double, qt);
    QFETCH(QString, impresso);
    QCOMPARE(FormatarQuantidade(mascara, qt), impresso);
    // The widened mask must give the same text when handed to FormatFloat directly, so code that
    // only takes a mask prints like code that calls FormatarQuantidade.
    QCOMPARE(FormatFloat(MascaraDeQuantidade(mascara), qt), impresso);
}

// A unit price and a rate keep up to four decimals: a line of
// 3 x 1,005 printed "1,01" would not multiply out to its 3,02.
void TstNumbers::precoETaxaComSuasCasas_data()
{
    // The flag chooses between the rate and the price functions, so both share one table.
    QTest::addColumn<bool>("taxa");
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("impresso");
    QTest::newRow("preço inteiro") << false << "##,##0.00" << 10.0 << "10,00";
    QTest::newRow("preço de três casas") << false << "##,##0.00" << 1.005 << "1,005";
    QTest::newRow("preço de quatro casas") << false << "###,##0.00" << 0.3333 << "0,3333";
    QTest::newRow("preço com milhar") << false << "##,##0.00" << 117.283 << "117,283";
    QTest::newRow("preço grande") << false << "##,##0.00" << 999999999.9999 << "999.999.999,9999";
    // The fifth decimal is rounded away: 1.00005 is a tie at four places and goes up to 1,0001.
    QTest::newRow("preço de cinco casas") << false << "##,##0.00" << 1.00005 << "1,0001";
    QTest::newRow("custo de três casas na máscara") << false << "##,##0.000" << 1.2345 << "1,2345";
    // A whole rate under a mask without decimals prints neither zeros nor a comma, although the
    // mask has been widened.
    QTest::newRow("taxa inteira") << true << "##,##0" << 18.0 << "18";
    QTest::newRow("taxa de meio") << true << "##,##0" << 17.5 << "17,5";
    QTest::newRow("taxa de duas casas") << true << "##0" << 6.25 << "6,25";
    QTest::newRow("taxa de três casas") << true << "##0" << 6.125 << "6,125";
    QTest::newRow("taxa de cinco casas") << true << "##0" << 6.12345 << "6,1235";
}

void TstNumbers::precoETaxaComSuasCasas()
{
    QFETCH(bool, taxa);
    QFETCH(QString, mascara);
    QFETCH(double, valor);
    QFETCH(QString, impresso);
    QCOMPARE(taxa ? FormatarTaxa(mascara, valor) : FormatarPreco(mascara, valor), impresso);
    // Building the mask with the matching number of places and formatting with it must agree with
    // the direct call above, for rates and prices alike.
    QCOMPARE(FormatFloat(MascaraComCasas(mascara, taxa ? kCasasDaTaxa : kCasasDoPreco), valor), impresso);
}

// Supplies main() with a core application only, so the tests need no display. The include below it
// brings in the meta-object code, which has to follow the class because the class is declared in
// this source and not in a header.
QTEST_GUILESS_MAIN(TstNumbers)
#include "tst_numbers.moc"
