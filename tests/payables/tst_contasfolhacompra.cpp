/*
 * Checks the payslip arithmetic of Holerite and the line and footer arithmetic of a purchase
 * order, without a database or any screen. Most tests are table-driven: a _data() slot fills rows
 * and the slot of the same name runs once per row, fetching columns by name and type, so both
 * sides must agree. Amounts go in as doubles in reais. The payslip sums and the order's footer
 * sums come back as whole centavos in qint64, while unit prices and line totals stay doubles.
 */
#include "payables/contapedidocompra.h"
#include "payables/folhapgto.h"

#include <QTest>

// QTest data columns hold their values as QVariant, so the enum must be known to the meta-type
// system before addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(BaldeUnidade)

// The payslip's net and printed sums, and a purchase-order line's arithmetic.
class TstContasFolhaCompra : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void liquidoHolerite_data()
    {
        QTest::addColumn<Holerite>("h");
        QTest::addColumn<qint64>("liquido");
        QTest::addColumn<qint64>("proventos");
        QTest::addColumn<qint64>("descontos");

        // Earnings are 1000 + 50 + 20 = 1070,00 and deductions 80 + 100 = 180,00, which leaves
        // 890,00, or 89000 centavos. The 80 of FGTS is in neither sum; deducting it would give
        // 81000.
        Holerite base;
        base.salBase = 1000;
        base.inss = 80;
        base.vales = 100;
        base.fgts = 80;
        base.vlComissao = 50;
        base.premio = 20;
        QTest::newRow("base, INSS, vouchers, FGTS, commission, prize") << base << qint64(89000) << qint64(107000)
                                                                       << qint64(18000);
        Holerite semFgts = base;
        semFgts.fgts = 0;
        QTest::newRow("FGTS never enters the net") << semFgts << qint64(89000) << qint64(107000) << qint64(18000);
        Holerite contagens = base;
        contagens.qtFaltas = 3;
        contagens.qtHrExtra = 12;
        QTest::newRow("counts of absences and overtime hours never enter") << contagens << qint64(89000)
                                                                           << qint64(107000) << qint64(18000);
        Holerite faltas;
        faltas.salBase = 1500;
        faltas.qtFaltas = 2;
        faltas.vlFaltas = 100;
        QTest::newRow("the absence amount is deducted") << faltas << qint64(140000) << qint64(150000) << qint64(10000);
        // Each amount here is non-zero, so a field left out of the sums, or put on the wrong side,
        // changes the expected result.
        Holerite tudo;
        tudo.salBase = 2000;
        tudo.salFamilia = 45.5;
        tudo.premio = 100;
        tudo.vlHrExtra = 120.25;
        tudo.vlComissao = 300;
        tudo.vlFaltas = 66.67;
        tudo.inss = 180;
        tudo.confederativa = 10;
        tudo.vales = 200;
        tudo.sindicato = 20;
        tudo.adiantSalario = 400;
        tudo.gas = 35;
        tudo.odontoSystem = 25.9;
        tudo.valeSandalia = 12.3;
        // 2565,75 - 949,87
        QTest::newRow("every earning and deduction") << tudo << qint64(161588) << qint64(256575) << qint64(94987);
        Holerite premio;
        premio.premio = 20;
        QTest::newRow("only a prize") << premio << qint64(2000) << qint64(2000) << qint64(0);
        // In doubles 0.1 + 0.2 is slightly more than 0.3, so a net computed on doubles would not
        // be exactly zero. In centavos it is 10 + 20 - 30 = 0.
        Holerite centavo;
        centavo.salBase = 0.1;
        centavo.vlComissao = 0.2;
        centavo.inss = 0.3;
        QTest::newRow("centavos add up exactly") << centavo << qint64(0) << qint64(30) << qint64(30);
    }
    void liquidoHolerite()
    {
        QFETCH(Holerite, h);
        QFETCH(qint64, liquido);
        QFETCH(qint64, proventos);
        QFETCH(qint64, descontos);
        // The net is reached by two routes, directly and through the two sums of SomaHolerite, and
        // both must give the same figure.
        QCOMPARE(LiquidoHoleriteCentavos(h), liquido);
        const SomasHolerite s = SomaHolerite(h);
        QCOMPARE(s.proventos, proventos);
        QCOMPARE(s.descontos, descontos);
        // What the payslip prints adds up to the net it prints.
        QCOMPARE(s.liquido(), liquido);
    }

    void linhasHolerite_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QStringList>("linhas");
        QTest::newRow("payslip") << "O"
                                 << QStringList{"01 Salário 1000 +", "04 Comissão 50 +", "14 Premio 20 +",
                                                "06 INSS 80 -", "08 Vale 100 -"};
        QTest::newRow("advance") << "D"
                                 << QStringList{"01 Adiantamento 1000 +", "04 Comissão 50 +", "14 Premio 20 +",
                                                "06 INSS 80 -", "08 Vale 100 -"};
    }
    void linhasHolerite()
    {
        QFETCH(QString, tipo);
        QFETCH(QStringList, linhas);
        Holerite h;
        h.tipo = tipo;
        h.salBase = 1000;
        h.inss = 80;
        h.vales = 100;
        // FGTS is set but appears in no expected line, and neither do the earnings and deductions
        // left unset.
        h.fgts = 80;
        h.vlComissao = 50;
        h.premio = 20;
        QStringList obtidas;
        for (const LinhaHolerite &l : LinhasHolerite(h))
            obtidas << QStringLiteral("%1 %2 %3 %4").arg(l.codigo, l.texto).arg(l.valor).arg(l.provento ? "+" : "-");
        QCOMPARE(obtidas, linhas);
    }

    void linhaCompra_data()
    {
        QTest::addColumn<double>("vlunit");
        QTest::addColumn<double>("desconto");
        QTest::addColumn<double>("qtde");
        QTest::addColumn<double>("vlliq");
        QTest::addColumn<double>("total");
        QTest::newRow("10 % of 100 x 3") << 100.0 << 10.0 << 3.0 << 90.0 << 270.0;
        QTest::newRow("no discount") << 12.5 << 0.0 << 4.0 << 12.5 << 50.0;
        // The unit net keeps three decimals (10 less 33,33 % is 6,667) and only the line total is
        // rounded to centavos, 6,67.
        QTest::newRow("net at three decimals") << 10.0 << 33.33 << 1.0 << 6.667 << 6.67;
        QTest::newRow("whole discount") << 50.0 << 100.0 << 2.0 << 0.0 << 0.0;
        // 19,90 less 5 % is 18,905; times 2,5 that is 47,2625, which rounds to 47,26.
        QTest::newRow("fractional quantity") << 19.9 << 5.0 << 2.5 << 18.905 << 47.26;
    }
    void linhaCompra()
    {
        QFETCH(double, vlunit);
        QFETCH(double, desconto);
        QFETCH(double, qtde);
        QFETCH(double, vlliq);
        QFETCH(double, total);
        QCOMPARE(VlLiquidoCompra(vlunit, desconto), vlliq);
        QCOMPARE(VlTotalCompra(VlLiquidoCompra(vlunit, desconto), qtde), total);
    }

    void balde_data()
    {
        QTest::addColumn<QString>("und");
        QTest::addColumn<BaldeUnidade>("balde");
        QTest::newRow("KG") << "KG" << BaldeUnidade::Quilos;
        // Lower case and a trailing space do not change the bucket.
        QTest::newRow("kg typed lower") << "kg " << BaldeUnidade::Quilos;
        QTest::newRow("GR") << "GR" << BaldeUnidade::Gramas;
        // Only GR means grams here; a unit that is not recognised, or is empty, falls into pieces.
        QTest::newRow("G counts as pieces") << "G" << BaldeUnidade::Pecas;
        QTest::newRow("UN") << "UN" << BaldeUnidade::Pecas;
        QTest::newRow("empty") << "" << BaldeUnidade::Pecas;
    }
    void balde()
    {
        QFETCH(QString, und);
        QFETCH(BaldeUnidade, balde);
        QCOMPARE(BaldeDaUnidade(und), balde);
    }

    // The footer of the worked example plus one line per unit bucket.
    void somaCompra()
    {
        // Each line gives unit, quantity, gross unit price and net unit price. UN and G share the
        // pieces bucket, 3 + 2 = 5. The gross is 365,00 and the net 332,50, so the discount is
        // 32,50.
        const TotaisCompra t = SomaCompra({{"UN", 3, 100, 90},
                                           {"KG", 1.5, 20, 20},
                                           {"GR", 250, 0.1, 0.09},
                                           {"G", 2, 5, 5}});
        QCOMPARE(t.itens, 4);
        QCOMPARE(t.qtPc, 5.0);
        QCOMPARE(t.qtKg, 1.5);
        QCOMPARE(t.qtGr, 250.0);
        QCOMPARE(t.bruto, qint64(30000 + 3000 + 2500 + 1000));
        QCOMPARE(t.total, qint64(27000 + 3000 + 2250 + 1000));
        QCOMPARE(t.desconto(), qint64(3250));
    }
};

QTEST_GUILESS_MAIN(TstContasFolhaCompra)
#include "tst_contasfolhacompra.moc"
