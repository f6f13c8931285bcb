/*
 * Checks how an amount is split into notes and coins, how reais become centavos and how one piece
 * is written out. Amounts are whole centavos in qint64, so the splitting itself meets no rounding;
 * doubles appear just in the conversion tests. Fixed tables pin the wording and the rounding, and
 * a loop over a range of amounts checks the rules that the split must keep.
 */
#include "shell/troco.h"

#include <QTest>

class TstTroco : public QObject
{
    Q_OBJECT
private slots:
    void breakdown_data();
    void breakdown();
    void negativeRefused();
    void greedyAndExact();
    void centavos_data();
    void centavos();
    void description_data();
    void description();
};

void TstTroco::breakdown_data()
{
    QTest::addColumn<qint64>("centavos");
    QTest::addColumn<QStringList>("linhas");
    // Zero gives an empty list that is still a value; a negative amount gives no value at all, as
    // negativeRefused shows.
    QTest::newRow("zero") << qint64(0) << QStringList{};
    QTest::newRow("one centavo") << qint64(1) << QStringList{"1 Moeda de R$ 0,01"};
    // The noun stays in the singular whatever the quantity, so the expected text is "2 Cédula".
    QTest::newRow("40,00") << qint64(4000) << QStringList{"2 Cédula de R$ 20,00"};
    QTest::newRow("one real is a coin") << qint64(100) << QStringList{"1 Moeda de R$ 1,00"};
    // 20000 + 10000 + 5000 + 2000 + 1000 + 500 + 200 + 100 + 50 + 25 + 10 + 5 + 1 = 38891, one of
    // each piece.
    QTest::newRow("every value once")
        << qint64(38891)
        << QStringList{"1 Cédula de R$ 200,00", "1 Cédula de R$ 100,00", "1 Cédula de R$ 50,00",
                       "1 Cédula de R$ 20,00",  "1 Cédula de R$ 10,00",  "1 Cédula de R$ 5,00",
                       "1 Cédula de R$ 2,00",   "1 Moeda de R$ 1,00",    "1 Moeda de R$ 0,50",
                       "1 Moeda de R$ 0,25",    "1 Moeda de R$ 0,10",    "1 Moeda de R$ 0,05",
                       "1 Moeda de R$ 0,01"};
    // 99 - 50 = 49, less 25 is 24, less two of 10 is 4. That is below 5, so the rest goes in four
    // coins of 1.
    QTest::newRow("0,99 in coins") << qint64(99)
                                   << QStringList{"1 Moeda de R$ 0,50", "1 Moeda de R$ 0,25", "2 Moeda de R$ 0,10",
                                                  "4 Moeda de R$ 0,01"};
    QTest::newRow("4,00 two notes of 2") << qint64(400) << QStringList{"2 Cédula de R$ 2,00"};
    QTest::newRow("1.250,50") << qint64(125050)
                              << QStringList{"6 Cédula de R$ 200,00", "1 Cédula de R$ 50,00", "1 Moeda de R$ 0,50"};
    // 6172 notes of 20000 leave 16789. Later 1789 is too little for a 2000 and 89 too little for a
    // 100, so those two values are missing from the lines.
    QTest::newRow("large amount") << qint64(123456789)
                                  << QStringList{"6172 Cédula de R$ 200,00", "1 Cédula de R$ 100,00",
                                                 "1 Cédula de R$ 50,00",   "1 Cédula de R$ 10,00",
                                                 "1 Cédula de R$ 5,00",    "1 Cédula de R$ 2,00",
                                                 "1 Moeda de R$ 0,50",     "1 Moeda de R$ 0,25",
                                                 "1 Moeda de R$ 0,10",     "4 Moeda de R$ 0,01"};
}

void TstTroco::breakdown()
{
    QFETCH(qint64, centavos);
    QFETCH(QStringList, linhas);
    const auto itens = DecompoeTroco(centavos);
    QVERIFY(itens.has_value());
    QStringList obtidas;
    for (const ItemTroco &i : *itens)
        obtidas << DescricaoItemTroco(i);
    QCOMPARE(obtidas, linhas);
}

void TstTroco::negativeRefused()
{
    QVERIFY(!DecompoeTroco(-1).has_value());
    QVERIFY(!DecompoeTroco(-4000).has_value());
}

// For every amount up to R$ 600,00 the pieces add up to the amount, come
// largest first, and after each value what is left is less than that value.
void TstTroco::greedyAndExact()
{
    // The bound is included and reaches three notes of R$ 200,00, so the largest piece is also
    // tested with quantities above one.
    for (qint64 c = 0; c <= 60000; ++c) {
        const auto itens = DecompoeTroco(c);
        QVERIFY(itens.has_value());
        qint64 resto = c;
        // Starts at the largest qint64 so that the first piece passes the comparison. From then on
        // strictly smaller values also rule out the same value appearing twice.
        qint64 anterior = std::numeric_limits<qint64>::max();
        for (const ItemTroco &i : *itens) {
            QVERIFY2(i.quantidade > 0, qPrintable(QString::number(c)));
            QVERIFY2(i.valorCentavos < anterior, qPrintable(QString::number(c)));
            anterior = i.valorCentavos;
            resto -= i.quantidade * i.valorCentavos;
            // A rest smaller than the value just used means one more of that piece would not have
            // fitted. For 4000, two of 2000 leave 0.
            QVERIFY2(resto >= 0 && resto < i.valorCentavos, qPrintable(QString::number(c)));
        }
        // Must reach zero exactly; the coin of 1 centavo makes that possible for whole amounts.
        QVERIFY2(resto == 0, qPrintable(QString::number(c)));
    }
}

void TstTroco::centavos_data()
{
    QTest::addColumn<double>("reais");
    QTest::addColumn<qint64>("centavos");
    QTest::newRow("40") << 40.0 << qint64(4000);
    QTest::newRow("0,1 + 0,2") << (0.1 + 0.2) << qint64(30);
    QTest::newRow("50 - 10,01") << (50.0 - 10.01) << qint64(3999);
    // In doubles 0.285 times 100 falls just under 28.5, so plain rounding would give 28; the
    // conversion has to follow the decimal as typed and give 29.
    QTest::newRow("0,285 as typed") << 0.285 << qint64(29);
    QTest::newRow("1,005 as typed") << 1.005 << qint64(101);
    QTest::newRow("1250,5") << 1250.5 << qint64(125050);
    // Half a centavo below zero rounds to -1 and not to 0. Negative amounts are converted here,
    // although DecompoeTroco refuses them.
    QTest::newRow("negative half away from zero") << -0.005 << qint64(-1);
    QTest::newRow("-40") << -40.0 << qint64(-4000);
}

void TstTroco::centavos()
{
    QFETCH(double, reais);
    QFETCH(qint64, centavos);
    QCOMPARE(ParaCentavos(reais), centavos);
}

void TstTroco::description_data()
{
    QTest::addColumn<qint64>("quantidade");
    QTest::addColumn<qint64>("valor");
    // This flag, not the value, picks the word: Cédula when true and Moeda when false.
    QTest::addColumn<bool>("cedula");
    QTest::addColumn<QString>("texto");
    QTest::newRow("notes") << qint64(2) << qint64(2000) << true << "2 Cédula de R$ 20,00";
    QTest::newRow("200") << qint64(3) << qint64(20000) << true << "3 Cédula de R$ 200,00";
    QTest::newRow("coin") << qint64(1) << qint64(50) << false << "1 Moeda de R$ 0,50";
}

void TstTroco::description()
{
    QFETCH(qint64, quantidade);
    QFETCH(qint64, valor);
    QFETCH(bool, cedula);
    QFETCH(QString, texto);
    QCOMPARE(DescricaoItemTroco(ItemTroco{quantidade, valor, cedula}), texto);
}

// No widget is used, so the main without a GUI application is enough.
QTEST_GUILESS_MAIN(TstTroco)
#include "tst_troco.moc"
