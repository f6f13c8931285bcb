/*
 * Checks the cost arithmetic for goods received, from the text typed for an item to the average
 * cost of the stock. CalculaItem turns the typed text into unit values and a line total, and
 * TaxaInvalida decides whether its rates can be accepted at all. SubstituicaoUnitaria and
 * CustoUnitarioContabil work instead from an item's stored numbers, and CustoMedio blends a unit
 * cost into the stock. The cases are tables of inputs and expected results with no database behind
 * them, and they share no state, so each can run alone.
 */
#include "stock/custoentrada.h"

#include <QTest>

// Lets Qt Test keep this enum in a data column and fetch it back by type. It has to stand outside
// any namespace and before the first use of the type in a column.
Q_DECLARE_METATYPE(VarianteCusto)

namespace {

ItemDigitado digitado(double preco, double qt, const QString &icms, const QString &ipi, const QString &pis,
                      const QString &cofins)
{
    ItemDigitado i;
    i.preco = preco;
    i.quantidade = qt;
    i.icms = icms;
    i.ipi = ipi;
    i.pis = pis;
    i.cofins = cofins;
    // The text is "0" and not "0,00" because the two differ: with "0" the ST base stays 0, while
    // "0,00" would make it the price.
    i.desc = i.frete = i.st = i.antecip = i.difaliq = QStringLiteral("0");
    return i;
}

// Only the ST rate varies between cases. The fixed part gives 100 + 10 of IPI = 110 before ST and
// credits.
ItemGravado gravado(double st)
{
    ItemGravado g;
    g.prcompra = 100;
    g.aliqicms = 18;
    g.aliqipi = 10;
    g.aliqpis = 1.65;
    g.aliqcofins = 7.6;
    g.aliqst = st;
    return g;
}

} // namespace

// Qt Test pairs each slot with the slot of the same name ending in _data and runs it once per row,
// so the two must be renamed together.
class TstCustoEntrada : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The unit values stored with an item as it is added.
    void valoresDoItem_data()
    {
        QTest::addColumn<ItemDigitado>("item");
        QTest::addColumn<double>("freteNota");
        QTest::addColumn<double>("vlpis");
        QTest::addColumn<double>("vlcofins");
        QTest::addColumn<double>("bsicms");
        QTest::addColumn<double>("bsst");
        QTest::addColumn<double>("vlcustocont");
        QTest::addColumn<double>("vltotal");

        const ItemDigitado base = digitado(100, 2, QStringLiteral("18"), QStringLiteral("10"), QStringLiteral("1,65"),
                                           QStringLiteral("7,6"));
        // PIS and COFINS on 100 + 10 of IPI; the ICMS is no part of the item's own cost.
        QTest::newRow("taxes") << base << 0.0 << 1.815 << 8.36 << 100.0 << 0.0 << 99.825 << 220.0;

        ItemDigitado zero = base;
        zero.icms = QStringLiteral("0");
        zero.pis = QStringLiteral("0");
        zero.st = QStringLiteral("0,00");
        // "0" gives no base; "0,00" counts as typed: the base is the price and the value 0.
        QTest::newRow("zero and 0,00") << zero << 0.0 << 0.0 << 8.36 << 0.0 << 100.0 << 101.64 << 220.0;

        ItemDigitado frete = base;
        frete.frete = QStringLiteral("5");
        frete.pis = frete.cofins = QStringLiteral("0");
        // The freight share enters the cost always, the total only when the note has freight.
        QTest::newRow("freight, note without") << frete << 0.0 << 0.0 << 0.0 << 100.0 << 0.0 << 115.0 << 220.0;
        QTest::newRow("freight, note with") << frete << 10.0 << 0.0 << 0.0 << 100.0 << 0.0 << 115.0 << 230.0;

        // The ST of 10 and the discount of 10 cancel out, so PIS, COFINS, cost and total equal
        // those of the "taxes" row; only the ST base differs.
        ItemDigitado desc = base;
        desc.desc = QStringLiteral("10");
        desc.st = QStringLiteral("10");
        // base of PIS/COFINS: 100 + 0 + 10 + 10 - 10 = 110
        QTest::newRow("discount and ST") << desc << 0.0 << 1.815 << 8.36 << 100.0 << 100.0 << 99.825 << 220.0;

        ItemDigitado milhar = digitado(1234.5, 1, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                       QStringLiteral("0"));
        // Both rates are taken on the price and raise the cost alone: 1234.5 × (1 + 0.02 + 0.015)
        // = 1277.7075, while the total stays 1234.5.
        milhar.antecip = QStringLiteral("2");
        milhar.difaliq = QStringLiteral("1,5");
        QTest::newRow("advance and differential") << milhar << 0.0 << 0.0 << 0.0 << 0.0 << 0.0
                                                  << 1234.5 * 1.035 << 1234.5;
    }
    void valoresDoItem()
    {
        QFETCH(ItemDigitado, item);
        QFETCH(double, freteNota);
        const ValoresItem v = CalculaItem(item, freteNota);
        // QTEST compares doubles with a relative tolerance, which shrinks to nothing around zero,
        // so a column expecting 0.0 needs an exact zero.
        QTEST(v.vlpis, "vlpis");
        QTEST(v.vlcofins, "vlcofins");
        QTEST(v.bsicms, "bsicms");
        QTEST(v.bsst, "bsst");
        QTEST(v.vlcustocont, "vlcustocont");
        QTEST(v.vltotal, "vltotal");
    }

    // A rate typed into the item, as the kit's reader reads a box keeping
    // four decimals: a single point is the decimal comma, points before a
    // comma group thousands, more decimals than kept are refused naming the
    // rate's caption, never rounded.
    void taxaDigitada_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("aliquota");   // read as, when taken
        QTest::addColumn<bool>("recusada");
        QTest::newRow("vírgula") << "12,5" << 12.5 << false;
        QTest::newRow("ponto com três casas") << "12.500" << 12.5 << false;
        QTest::newRow("ponto do teclado") << "7.6" << 7.6 << false;
        QTest::newRow("ponto com zero à esquerda") << "0.650" << 0.65 << false;
        QTest::newRow("quatro casas") << "10,0005" << 10.0005 << false;
        QTest::newRow("cem por cento") << "100" << 100.0 << false;
        // A rate is a share: past 100 it is refused, naming the box.
        QTest::newRow("milhar e vírgula: passa de 100") << "1.234,5" << 0.0 << true;
        QTest::newRow("100,0001") << "100,0001" << 0.0 << true;
        // An empty box is accepted and read as a rate of 0.
        QTest::newRow("vazio") << "" << 0.0 << false;
        QTest::newRow("cinco casas") << "10,00005" << 0.0 << true;
        // Refused because the point is followed by two digits before the comma, so it groups no
        // thousands.
        QTest::newRow("ambíguo") << "1.23,4" << 0.0 << true;
        QTest::newRow("letras") << "1x" << 0.0 << true;
        QTest::newRow("negativa") << "-1" << 0.0 << true;
        QTest::newRow("notação científica") << "1e15" << 0.0 << true;
    }
    void taxaDigitada()
    {
        QFETCH(QString, texto);
        QFETCH(double, aliquota);
        QFETCH(bool, recusada);
        // The text under test goes in as COFINS while the other rates stay acceptable, so a
        // refusal can only name that box.
        ItemDigitado i = digitado(10, 1, QStringLiteral("18"), QStringLiteral("10"), QStringLiteral(""), texto);
        const QString recusa = TaxaInvalida(i);
        if (recusada) {
            QVERIFY2(recusa.contains(QStringLiteral("\"% Cofins\"")), qPrintable(recusa));
            QVERIFY2(recusa.contains(QStringLiteral("não é válido")), qPrintable(recusa));
            return;
        }
        QVERIFY2(recusa.isEmpty(), qPrintable(recusa));
        QCOMPARE(CalculaItem(i, 0).aliqcofins, aliquota);
    }

    // The first refused rate is the one named.
    void primeiraTaxaRecusadaNomeada()
    {
        // Two rates are bad at once. IPI is reported first, and COFINS only shows once IPI is
        // corrected.
        ItemDigitado i = digitado(10, 1, QStringLiteral("18"), QStringLiteral("1x"), QStringLiteral(""),
                                  QStringLiteral("1.23,4"));
        QVERIFY2(TaxaInvalida(i).contains(QStringLiteral("\"% IPI\"")), qPrintable(TaxaInvalida(i)));
        i.ipi = QStringLiteral("10");
        QVERIFY2(TaxaInvalida(i).contains(QStringLiteral("\"% Cofins\"")), qPrintable(TaxaInvalida(i)));
        i.cofins = QStringLiteral("7,6");
        QCOMPARE(TaxaInvalida(i), QString());
    }

    // The unit accounting cost posting averages in.
    void custoContabil_data()
    {
        QTest::addColumn<ItemGravado>("item");
        QTest::addColumn<VarianteCusto>("variante");
        QTest::addColumn<QString>("regime");
        QTest::addColumn<double>("st");
        QTest::addColumn<double>("custo");

        // 100 + 10 of IPI = 110, less the credits: 18 of ICMS, 1.815 of PIS and 8.36 of COFINS,
        // leaving 81.825.
        QTest::newRow("credits") << gravado(0) << VarianteCusto::Salvar << "3" << 0.0 << 81.825;
        QTest::newRow("later, no ST") << gravado(0) << VarianteCusto::Posterior << "3" << 0.0 << 81.825;
        // Regimes 7 and 8 take no credits, so the full 110 is the cost.
        QTest::newRow("regime 8") << gravado(0) << VarianteCusto::Salvar << "8" << 0.0 << 110.0;
        QTest::newRow("regime 7") << gravado(0) << VarianteCusto::Posterior << "7" << 0.0 << 110.0;
        // ST on the price at save; on price + IPI + freight later.
        QTest::newRow("ST at save") << gravado(10) << VarianteCusto::Salvar << "3" << 10.0
                                    << 120 - (18 + 1.98 + 9.12);
        // ST is 10% of 110 = 11, which lifts the PIS and COFINS base to 121; the ICMS credit stays
        // 18, on the price alone.
        QTest::newRow("ST later") << gravado(10) << VarianteCusto::Posterior << "3" << 11.0
                                  << 121 - (18 + 121 * 0.0165 + 121 * 0.076);
        ItemGravado resto = gravado(0);
        // These are amounts, not rates, and are added as they stand: 110 + 2 + 3 + 4 = 119.
        resto.vlfreteent = 2;
        resto.vlantecip = 3;
        resto.vldifaliq = 4;
        QTest::newRow("freight, advance, differential, regime 8")
            << resto << VarianteCusto::Salvar << "8" << 0.0 << 119.0;
    }
    void custoContabil()
    {
        QFETCH(ItemGravado, item);
        QFETCH(VarianteCusto, variante);
        QFETCH(QString, regime);
        QTEST(SubstituicaoUnitaria(item, variante), "st");
        QTEST(CustoUnitarioContabil(item, variante, regime), "custo");
    }

    // The average is weighted by quantity: (10 × 5 + 10 × 7) / 20 = 6.
    void custoMedio_data()
    {
        QTest::addColumn<double>("quota");
        QTest::addColumn<double>("custocont");
        QTest::addColumn<double>("qtent");
        QTest::addColumn<double>("custo");
        QTest::addColumn<double>("medio");
        QTest::newRow("10 at 5 + 10 at 7") << 10.0 << 5.0 << 10.0 << 7.0 << 6.0;
        QTest::newRow("no stock before") << 0.0 << 5.0 << 10.0 << 7.0 << 7.0;
        // The quantities sum to -10 + 10 = 0, which cannot be divided by, so the entry's own cost
        // becomes the average.
        QTest::newRow("stock and entry add to zero") << -10.0 << 5.0 << 10.0 << 7.0 << 7.0;
        QTest::newRow("fraction") << 3.0 << 2.0 << 2.5 << 4.2 << (6 + 10.5) / 5.5;
    }
    void custoMedio()
    {
        QFETCH(double, quota);
        QFETCH(double, custocont);
        QFETCH(double, qtent);
        QFETCH(double, custo);
        QTEST(CustoMedio(quota, custocont, qtent, custo), "medio");
    }
};

QTEST_GUILESS_MAIN(TstCustoEntrada)
#include "tst_custoentrada.moc"
