/*
 * Checks two sales calculations against hand-worked figures: CalculaLucroItem, for one product
 * line, and CalculaFigurasPedido, for the lines of a whole order. Each has a _data slot that lists
 * inputs and expected results, and a slot of the same name that QtTest runs once for each row. A
 * further test compares several calls to show that taxes follow the competitor price while the
 * commission follows the selling price. The tests share no state, so a row can be added or run
 * alone.
 */
#include "sales/lucroitem.h"

#include <QTest>

using namespace LucroItem;

// QTest::addColumn and QFETCH carry values through Qt's meta-type system, so these types are
// declared to it before the columns below use them.
Q_DECLARE_METATYPE(LucroItem::Produto)
Q_DECLARE_METATYPE(QList<LucroItem::LinhaPedido>)

namespace {

// A product that pays every tax: 25,85 % of its competitor price 100.
Produto tributado()
{
    // With a competitor price of 100 each rate is also its amount: 2 + 1 + 1 + 1,2 + 3 + 0,65 + 17
    // = 25,85. The two commission rates differ, so a result shows which of them was used.
    Produto p;
    p.prconcorrente = 100;
    p.iss = 2;
    p.perinss = 1;
    p.percsll = 1;
    p.perirpj = 1.2;
    p.percofins = 3;
    p.percdebpiscofins = 0.65;
    p.percdebicms = 17;
    p.pcusto = 30;
    p.percomis = 3;
    p.PerComissExt = 5;
    return p;
}

// The tax rates stay as Produto sets them, and the rows count on these adding nothing: the first
// row expects a cost of exactly 10 + 5.
Produto semImpostos(double percomis, double ext, double op, double custo = 0)
{
    Produto p;
    p.percomis = percomis;
    p.PerComissExt = ext;
    p.percustoop = op;
    p.pcusto = custo;
    return p;
}

} // namespace

class TstLucroItem : public QObject
{
    Q_OBJECT
private slots:
    void lucro_data();
    void lucro();
    void impostosSobreConcorrente();
    void figuras_data();
    void figuras();
};

// custoTotal is for one piece, while vllucro, vllucroreal and vlcomissao are for the line of Q
// pieces. The real figures leave out the operating cost: in the first row 2 x (100 - 15) = 170,
// but 2 x (100 - 10) = 180.
void TstLucroItem::lucro_data()
{
    QTest::addColumn<Produto>("prod");
    QTest::addColumn<double>("P");
    QTest::addColumn<double>("Q");
    QTest::addColumn<bool>("interno");
    QTest::addColumn<double>("custoTotal");
    QTest::addColumn<double>("vllucro");
    QTest::addColumn<double>("perlucro");
    QTest::addColumn<double>("vllucroreal");
    QTest::addColumn<double>("perlucroreal");
    QTest::addColumn<double>("vlcomissao");

    // No tax, no cost: TC = COM + OP; profit 100 - 10 - 5 = 85 %.
    QTest::newRow("so comissao e operacional")
        << semImpostos(10, 0, 5) << 100.0 << 2.0 << true << 15.0 << 170.0 << 85.0 << 180.0 << 90.0 << 20.0;
    // Every tax on B = 100: 25,85; external 5 % of 80 = 4; cost 30.
    // 80 - 59,85 = 20,15 -> 25,1875 % cut to 25,187.
    QTest::newRow("todos os impostos, vendedor externo")
        << tributado() << 80.0 << 1.0 << false << 59.85 << 20.15 << 25.187 << 20.15 << 25.187 << 4.0;
    // The internal seller gets percomis (3 % of 80 = 2,40).
    QTest::newRow("vendedor interno") << tributado() << 80.0 << 1.0 << true << 58.25 << 21.75 << 27.187 << 21.75
                                      << 27.187 << 2.4;
    // External percentage counts in the cost, but no commission without percomis.
    QTest::newRow("sem percomis nao comissiona")
        << semImpostos(0, 5, 0) << 100.0 << 1.0 << false << 5.0 << 95.0 << 95.0 << 95.0 << 95.0 << 0.0;
    // The same product as in the row before, but for an internal seller the external 5 % stays out
    // of the cost, which drops from 5 to 0.
    QTest::newRow("interno sem percomis") << semImpostos(0, 5, 0) << 100.0 << 1.0 << true << 0.0 << 100.0 << 100.0
                                          << 100.0 << 100.0 << 0.0;
    // A price of 0 (class C chain): percentages stored as 0.
    QTest::newRow("preco zero") << semImpostos(10, 10, 5, 12) << 0.0 << 2.0 << true << 12.0 << -24.0 << 0.0 << -24.0
                                << 0.0 << 0.0;
    // Figures are cut to 3 decimals, towards zero.
    QTest::newRow("corte a 3 casas") << semImpostos(0, 0, 0, 1) << 3.0 << 1.0 << true << 1.0 << 2.0 << 66.666 << 2.0
                                     << 66.666 << 0.0;
    // 1 - 1,2345 = -0,2345 is cut to -0,234, not lowered to -0,235. The percentage comes from the
    // uncut loss: -0,234 would give -23,4 instead of -23,45.
    QTest::newRow("prejuizo cortado") << semImpostos(0, 0, 0, 1.2345) << 1.0 << 1.0 << true << 1.2345 << -0.234
                                      << -23.45 << -0.234 << -23.45 << 0.0;
    // Commission to the centavo: 3 x 33,335 x 5 % = 5,00025.
    QTest::newRow("comissao ao centavo") << semImpostos(5, 0, 0) << 33.335 << 3.0 << true << 1.66675 << 95.004
                                         << 95.0 << 95.004 << 95.0 << 5.0;
}

void TstLucroItem::lucro()
{
    QFETCH(Produto, prod);
    QFETCH(double, P);
    QFETCH(double, Q);
    QFETCH(bool, interno);
    QFETCH(double, custoTotal);
    QFETCH(double, vllucro);
    QFETCH(double, perlucro);
    QFETCH(double, vllucroreal);
    QFETCH(double, perlucroreal);
    QFETCH(double, vlcomissao);
    const Resultado r = CalculaLucroItem(prod, P, Q, interno);
    // The cost is an uncut sum of floating-point parts, so it gets a tolerance; the 17 digits
    // printed on failure show the exact double.
    QVERIFY2(qAbs(r.custoTotal - custoTotal) < 1e-9, qPrintable(QString::number(r.custoTotal, 'g', 17)));
    QCOMPARE(r.vllucro, vllucro);
    QCOMPARE(r.perlucro, perlucro);
    QCOMPARE(r.vllucroreal, vllucroreal);
    QCOMPARE(r.perlucroreal, perlucroreal);
    QCOMPARE(r.vlcomissao, vlcomissao);
    // Holds for each row: total cost is real cost plus operating cost, for one piece.
    QVERIFY(qAbs(r.custoTotal - r.custoReal - r.operacional) < 1e-9);
}

// A line sold below the competitor price still bears the whole taxes.
void TstLucroItem::impostosSobreConcorrente()
{
    Produto p = tributado();
    const Resultado caro = CalculaLucroItem(p, 100, 1, false);
    const Resultado barato = CalculaLucroItem(p, 50, 1, false);
    // 17 % of the competitor price 100 is 17 at both selling prices, although 50 is half of 100.
    QCOMPARE(barato.icms, caro.icms);
    QCOMPARE(barato.icms, 17.0);
    QCOMPARE(barato.iss + barato.inss + barato.csll + barato.irpj + barato.cofins + barato.pis,
             caro.iss + caro.inss + caro.csll + caro.irpj + caro.cofins + caro.pis);
    QCOMPARE(barato.comissao, 2.5);   // the commission follows the price
    QCOMPARE(caro.comissao, 5.0);
    p.prconcorrente = 200;
    // Doubling the competitor price doubles the tax to 17 % of 200, with the selling price still
    // 50.
    QCOMPARE(CalculaLucroItem(p, 50, 1, false).icms, 34.0);
}

void TstLucroItem::figuras_data()
{
    // The cost of sale adds quantity x (unit price - line profit), and the percentages are taken
    // on the net total. For the exchange row: 1 x (80 - 20) + -1 x (-30 + 10) = 80, then (50 - 80)
    // / 50 = -60 % and 4 / 50 = 8 %.
    QTest::addColumn<QList<LinhaPedido>>("linhas");
    QTest::addColumn<double>("totalLiquido");
    QTest::addColumn<double>("vlpcustovenda");
    QTest::addColumn<double>("perlucro");
    QTest::addColumn<double>("vlpcustovendareal");
    QTest::addColumn<double>("perlucroreal");
    QTest::addColumn<double>("PercComiss");

    // Quantity 1: the cost of sale is the unit cost (80 - 20,15).
    QTest::newRow("quantidade 1") << QList<LinhaPedido>{{1, 80, 80, 20.15, 22.15, 30, 4}} << 80.0 << 59.85 << 25.187
                                  << 57.85 << 27.687 << 5.0;
    // vllucro is a line value: with 2 pieces the cost of sale goes wrong
    // exactly as the stored figures say (2 x (100 - 170)).
    QTest::newRow("linha de 2 pecas") << QList<LinhaPedido>{{2, 100, 200, 170, 180, 0, 20}} << 200.0 << -140.0 << 170.0
                                      << -160.0 << 180.0 << 10.0;
    // An exchange line nets against the sale.
    QTest::newRow("troca") << QList<LinhaPedido>{{1, 80, 80, 20, 20, 30, 4}, {-1, -30, -30, -10, -10, -10, 0}}
                           << 50.0 << 80.0 << -60.0 << 80.0 << -60.0 << 8.0;
    // An empty order has a total of 0, and its percentages must come out as 0 rather than as a
    // division by zero.
    QTest::newRow("sem linhas") << QList<LinhaPedido>{} << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
}

void TstLucroItem::figuras()
{
    QFETCH(QList<LinhaPedido>, linhas);
    QFETCH(double, totalLiquido);
    QFETCH(double, vlpcustovenda);
    QFETCH(double, perlucro);
    QFETCH(double, vlpcustovendareal);
    QFETCH(double, perlucroreal);
    QFETCH(double, PercComiss);
    const FigurasPedido f = CalculaFigurasPedido(linhas);
    QCOMPARE(f.totalLiquido, totalLiquido);
    QVERIFY(qAbs(f.vlpcustovenda - vlpcustovenda) < 1e-9);
    QCOMPARE(f.perlucro, perlucro);
    QVERIFY(qAbs(f.vlpcustovendareal - vlpcustovendareal) < 1e-9);
    QCOMPARE(f.perlucroreal, perlucroreal);
    QVERIFY(qAbs(f.PercComiss - PercComiss) < 1e-9);
}

// The calculations need no window, so a main without a GUI is enough. The class with Q_OBJECT is
// defined here, which is why its .moc is included after it.
QTEST_GUILESS_MAIN(TstLucroItem)
#include "tst_lucroitem.moc"
