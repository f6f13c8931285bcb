/*
 * Checks the worksheet arithmetic, the reading of typed values and the raw-material cost against
 * figures worked by hand. In the recalculation table a row carries a function that fills a fresh
 * PlanilhaCusto, the recalculation to run, the members to compare and a fragment of the notice
 * expected. The test looks those members up by name through the ColunasPlanilha table, which the
 * last test in turn checks for repeated names. The lowest-price figures depend on the sale price
 * kept by an earlier recalculation, so one test runs the calls in sequence on a single worksheet.
 */
#include "production/planilhacusto.h"

#include <QTest>
#include <functional>

// The worksheet's three recalculations and the raw-material cost, on the
// worked figures of the business.
class TstPlanilhaCusto : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs a "_data" slot with the test of the same name and runs that test once per row,
    // so the two must be renamed together.
    void recalculos_data();
    void recalculos();
    void menorPrecoUsaVendaDaUltimaRecalculacao();
    void leituraDeValores_data();
    void leituraDeValores();
    void custoMateriaPrima_data();
    void custoMateriaPrima();
    void colunasSaoUnicas();
};

using Ajuste = std::function<void(PlanilhaCusto &)>;
using Conferencia = QList<QPair<QString, double>>;   // member name -> expected
// Travels through the test table as an int, so it needs no metatype declaration of its own.
enum Recalculo { Planilha, PeloPrecoVenda, PeloMenorPreco };

// QFETCH takes the cells out of a QVariant, which needs both types registered. The alias also
// keeps the comma inside QPair<QString, double> from splitting the macro's argument.
Q_DECLARE_METATYPE(Ajuste)
Q_DECLARE_METATYPE(Conferencia)

namespace {
// Finds a member by its column name, with upper and lower case significant. An unknown name ends
// the run through qFatal, so a typing slip in a row cannot pass as a value of 0.
double valorDe(const PlanilhaCusto &p, const QString &coluna)
{
    // Answered by hand, ahead of the search through the column table.
    if (coluna == QLatin1String("cargaPercentual"))
        return p.cargaPercentual;
    for (const ColunaPlanilha &c : ColunasPlanilha())
        if (coluna == QLatin1String(c.coluna))
            return p.*(c.membro);
    qFatal("coluna desconhecida %s", qPrintable(coluna));
    return 0;
}
} // namespace

// A row sets just the inputs it needs and lists just the results it cares about; other members
// keep the defaults of PlanilhaCusto.
void TstPlanilhaCusto::recalculos_data()
{
    QTest::addColumn<Ajuste>("ajuste");
    QTest::addColumn<int>("recalculo");
    QTest::addColumn<Conferencia>("esperado");
    QTest::addColumn<QString>("aviso");   // a part of the reason expected, empty: none

    // The production-cost value enters the cost twice: once among the
    // additions and once on its own; no excess, 50 being below 100.
    QTest::newRow("producao contada duas vezes") << Ajuste([](PlanilhaCusto &p) {
        p.pcompra = 100;
        p.gerencial = 50;
        // 10 % of the 50 is 5, and 100 + 5 + 5 gives 110.
        p.PerCustoProducao = 10;
    }) << int(Planilha)
        << Conferencia{{"VLCustoProducao", 5}, {"pcusto", 110}, {"PCustoCont", 110}} << QString();
    // The 120 exceeds the purchase price by 20. That excess goes into pcusto, 100 + 20, while
    // PCustoCont stays at 100.
    QTest::newRow("excesso do preco de referencia") << Ajuste([](PlanilhaCusto &p) {
        p.pcompra = 100;
        p.gerencial = 120;
    }) << int(Planilha) << Conferencia{{"pcusto", 120}, {"PCustoCont", 100}} << QString();
    // The price is the cost over what the percentages leave: 80 / (1 - 0,20 - 0,30) = 160.
    // Break-even leaves the margin out: 80 / 0,80 = 100. The parts add up again: 80 + 32 + 48 =
    // 160.
    QTest::newRow("preco pela margem") << Ajuste([](PlanilhaCusto &p) {
        p.pcompra = 80;
        p.percdebicms = 20;
        p.perlucro = 30;
    }) << int(Planilha)
        << Conferencia{{"pcusto", 80}, {"cargaPercentual", 20}, {"punit", 160}, {"lucrozero", 100},
                       {"prconcorrente", 160}, {"vldebicms", 32}, {"vllucro", 48}}
        << QString();
    // The profit is taken on the rounded price and is not rounded itself: 70 % of 33,33 is 23,331.
    QTest::newRow("preco arredondado ao centavo") << Ajuste([](PlanilhaCusto &p) {
        p.pcompra = 10;
        p.perlucro = 70;   // 10 / 0,3 = 33,333...
    }) << int(Planilha)
        << Conferencia{{"punit", 33.33}, {"vllucro", 0.7 * 33.33}} << QString();
    // 20 + 80 leaves a divisor of zero, so both typed prices stay as they were. The rest is still
    // worked out: profit 80 % of 150 = 120, break-even 80 / 0,80 = 100.
    QTest::newRow("margem mais impostos 100 mantem o preco") << Ajuste([](PlanilhaCusto &p) {
        p.pcompra = 80;
        p.percdebicms = 20;
        p.perlucro = 80;
        p.punit = 150;
        p.prconcorrente = 140;
    }) << int(Planilha)
        << Conferencia{{"punit", 150}, {"prconcorrente", 140}, {"vllucro", 120}, {"lucrozero", 100}}
        << QStringLiteral("Pr. Unitário mantido");
    // Above 100 % the divisor is negative, and so is the price: 80 / -0,15.
    QTest::newRow("margem mais impostos acima de 100 da preco negativo") << Ajuste([](PlanilhaCusto &p) {
        p.pcompra = 80;
        p.percdebicms = 20;
        p.perlucro = 95;
        // Overwritten here, unlike in the row before: only the zero divisor keeps the typed price.
        p.punit = 150;
    }) << int(Planilha) << Conferencia{{"punit", -533.33}, {"vllucro", 0.95 * -533.33}}
        << QStringLiteral("Pr. Unitário negativo");
    // A credit of 150 % turns the cost into 100 - 150 = -50, and -50 / 0,90 rounds to -55,56. The
    // divisor is positive here, so the sign comes from the cost alone.
    QTest::newRow("custo negativo da preco negativo") << Ajuste([](PlanilhaCusto &p) {
        p.pcompra = 100;
        p.perccredicms = 150;
        p.perlucro = 10;
        p.punit = 90;
    }) << int(Planilha) << Conferencia{{"pcusto", -50}, {"punit", -55.56}} << QStringLiteral("Pr. Unitário negativo");
    // 60 + 40 takes the whole price, so no break-even price exists: lucrozero becomes 0 with a
    // notice. The charges are still computed on 200, as 120 and 80.
    QTest::newRow("lucro zero com carga de 100") << Ajuste([](PlanilhaCusto &p) {
        p.pcompra = 80;
        p.percomis = 60;
        p.percustoop = 40;
        p.punit = 200;
    }) << int(PeloPrecoVenda)
        << Conferencia{{"lucrozero", 0}, {"cargaPercentual", 100}, {"vlcomissao", 120}, {"vlcustooperacional", 80}}
        << QStringLiteral("Lucro Zero");
    // 5 % of 100 replaces the typed 7. The credit is 10 % of that new freight, 0,5, so the cost is
    // 100 + 5 - 0,5 = 104,5.
    QTest::newRow("frete pelo percentual") << Ajuste([](PlanilhaCusto &p) {
        p.pcompra = 100;
        p.percfrete = 5;
        p.vlfrete = 7;
        p.fretePeloPercentual = true;
        p.percredicmsfrete = 10;
    }) << int(Planilha)
        << Conferencia{{"vlfrete", 5}, {"vlcredicmsfrete", 0.5}, {"pcusto", 104.5}} << QString();
    QTest::newRow("percentual de frete 0 mantem o frete digitado") << Ajuste([](PlanilhaCusto &p) {
        p.pcompra = 100;
        p.vlfrete = 7;
        p.fretePeloPercentual = false;
    }) << int(Planilha) << Conferencia{{"vlfrete", 7}, {"pcusto", 107}} << QString();
    // Differs from the row before only in the flag: fretePeloPercentual decides whether the
    // percentage applies, so a percentage of 0 can clear a typed freight.
    QTest::newRow("frete pelo percentual de 0 zera o frete") << Ajuste([](PlanilhaCusto &p) {
        p.pcompra = 100;
        p.vlfrete = 7;
        p.fretePeloPercentual = true;
    }) << int(Planilha) << Conferencia{{"vlfrete", 0}, {"pcusto", 100}} << QString();
    // The base is 100 + 10 + 10 = 120. The substitution and both credits are taken on it: 12, 1,2
    // and 2,4, which brings the cost to 128,4.
    QTest::newRow("substituicao sobre compra ipi e frete") << Ajuste([](PlanilhaCusto &p) {
        p.pcompra = 100;
        p.percipi = 10;
        p.vlfrete = 10;
        p.percsubstituicao = 10;
        p.perccredpiscofins = 1;
        p.perccredcofins = 2;
    }) << int(Planilha)
        << Conferencia{{"vlBaseST", 120}, {"vlsubstituicao", 12}, {"vlcredpiscofins", 1.2}, {"vlcredcofins", 2.4},
                       {"pcusto", 100 + 10 + 10 + 12 - 3.6}}
        << QString();
    // The 10 % discount makes the net price 180, on which ICMS and ISS give 18 and 9. The
    // commissions and the operating cost use the full 200.
    QTest::newRow("impostos no preco liquido, comissoes no preco cheio") << Ajuste([](PlanilhaCusto &p) {
        p.pcompra = 50;
        p.punit = 200;
        p.percdifconcorrente = 10;
        p.percdebicms = 10;
        p.iss = 5;
        p.percomis = 5;
        p.PerComissExt = 2;
        p.percustoop = 1;
        p.perlucro = 0;
    }) << int(PeloPrecoVenda)
        << Conferencia{{"vldebicms", 18}, {"vliss", 9}, {"vlcomissao", 10}, {"VlComissExt", 4},
                       {"vlcustooperacional", 2}, {"prconcorrente", 180},
                       // (200 - (18 + 9 + 10 + 4 + 2 + 50)) x 100 / 200
                       {"perlucro", 53.5}, {"vllucro", 107}}
        << QString();
    // Here the margin is a result and the typed 30 is replaced: 200 - 40 - 80 leaves 80, which is
    // 40 % of 200.
    QTest::newRow("margem pelo preco de venda") << Ajuste([](PlanilhaCusto &p) {
        p.pcompra = 80;
        p.percdebicms = 20;
        p.punit = 200;
        p.perlucro = 30;
    }) << int(PeloPrecoVenda)
        << Conferencia{{"pcusto", 80}, {"vldebicms", 40}, {"perlucro", 40}, {"vllucro", 80}, {"lucrozero", 100}}
        << QString();
    // A margin is a share of the price, so a price of zero has none: margin and profit both become
    // 0, with a notice, instead of showing the cost of 80 as a loss.
    QTest::newRow("margem com preco de venda zero") << Ajuste([](PlanilhaCusto &p) {
        p.pcompra = 80;
        p.punit = 0;
        p.perlucro = 30;
    }) << int(PeloPrecoVenda) << Conferencia{{"perlucro", 0}, {"vllucro", 0}} << QStringLiteral("preço de venda zero");
    // The same freight inputs as in "frete pelo percentual", yet the 7 stays: this recalculation
    // does not apply the percentage even with the flag set.
    QTest::newRow("frete digitado fica no preco pela venda") << Ajuste([](PlanilhaCusto &p) {
        p.pcompra = 100;
        p.percfrete = 5;
        p.vlfrete = 7;
        p.fretePeloPercentual = true;
        p.punit = 200;
    }) << int(PeloPrecoVenda) << Conferencia{{"vlfrete", 7}, {"pcusto", 107}} << QString();
    // The old 12 must not survive: with no price to divide by, the percentage is reset to 0.
    QTest::newRow("menor preco zero") << Ajuste([](PlanilhaCusto &p) {
        p.pcusto = 80;
        p.vendaLida = 200;
        p.vlmenorpreco = 0;
        p.perclucromenorpreco = 12;
    }) << int(PeloMenorPreco)
        << Conferencia{{"perclucromenorpreco", 0}, {"vllucromenpreco", 0}} << QStringLiteral("menor preço zero");
    // pcusto and vendaLida are set directly because this recalculation reads them and does not
    // rebuild the cost. 150 - (80 + 20 + 10 + 15) leaves 25, about 16,67 % of 150.
    QTest::newRow("margem no menor preco") << Ajuste([](PlanilhaCusto &p) {
        p.pcusto = 80;
        p.vendaLida = 200;
        p.percdebicms = 10;   // on the sale price last read: 20
        p.PerComissExt = 5;   // on the sale price last read too: 10
        p.percomis = 10;      // on the lowest price: 15
        p.vlmenorpreco = 150;
    }) << int(PeloMenorPreco)
        << Conferencia{{"vllucromenpreco", 25}, {"perclucromenorpreco", 25.0 * 100 / 150}} << QString();
}

void TstPlanilhaCusto::recalculos()
{
    QFETCH(Ajuste, ajuste);
    QFETCH(int, recalculo);
    QFETCH(Conferencia, esperado);
    QFETCH(QString, aviso);

    // A new worksheet per row, so nothing carries over from one row to the next.
    PlanilhaCusto p;
    ajuste(p);
    switch (recalculo) {
    case Planilha: RecalculaPlanilha(p); break;
    case PeloPrecoVenda: RecalculaPeloPrecoVenda(p); break;
    default: RecalculaPeloMenorPreco(p); break;
    }
    for (const auto &[coluna, valor] : esperado) {
        const double obtido = valorDe(p, coluna);
        // An absolute tolerance, because several expected values are 0, where the relative
        // comparison of QCOMPARE is of little use. A NaN fails this test too.
        QVERIFY2(qAbs(obtido - valor) < 1e-9,
                 qPrintable(QStringLiteral("%1: %2, esperado %3").arg(coluna).arg(obtido, 0, 'g', 15).arg(valor)));
    }
    // A row without a notice demands that there be none at all; a row with one accepts further
    // notices beside it.
    if (aviso.isEmpty())
        QVERIFY2(p.avisos.isEmpty(), qPrintable(p.avisos.join(QLatin1Char('|'))));
    else
        QVERIFY2(p.avisos.join(QLatin1Char('|')).contains(aviso), qPrintable(p.avisos.join(QLatin1Char('|'))));
    // Covers the columns the row does not list, where a division by zero could leave an infinity
    // or a NaN.
    for (const ColunaPlanilha &c : ColunasPlanilha())
        QVERIFY2(std::isfinite(p.*(c.membro)), c.coluna);
}

// The order of calls is the point of this test: each lowest-price result depends on the
// recalculation that ran before it.
void TstPlanilhaCusto::menorPrecoUsaVendaDaUltimaRecalculacao()
{
    PlanilhaCusto p;
    p.pcompra = 80;
    p.percdebicms = 20;
    p.perlucro = 30;
    p.vlmenorpreco = 120;
    RecalculaPeloMenorPreco(p);   // before any recalculation no sale price was read
    QCOMPARE(p.vllucromenpreco, 120.0 - 0.0);   // pcusto still 0, no tax: all profit

    // 80 / (1 - 0,20 - 0,30) = 160; this call also fills pcusto with the 80 used next.
    RecalculaPlanilha(p);   // price 160 read
    QCOMPARE(p.vendaLida, 160.0);
    RecalculaPeloMenorPreco(p);
    // 120 - (80 + 20 % of 160)
    QCOMPARE(p.vllucromenpreco, 8.0);

    p.punit = 100;
    // Makes 100 the sale price last read, so the tax falls from 32 to 20 and the profit rises from
    // 8 to 20.
    RecalculaPeloPrecoVenda(p);
    RecalculaPeloMenorPreco(p);
    QCOMPARE(p.vllucromenpreco, 20.0);   // 120 - (80 + 20)
}

// Column and decimals together pick the reading rule, so one text can have two values: "12.500" is
// 12500 as a sale price and 12,5 as a freight percentage.
void TstPlanilhaCusto::leituraDeValores_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("coluna");   // the worksheet column: a percentage or money, the margin negative
    QTest::addColumn<int>("casas");   // the decimals the box shows
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("erro");   // a part of the refusal, empty: read

    // The field's name, as the kit's reader gives it in every refusal.
    const QString ilegivel = QStringLiteral("O valor digitado em \"% IPI\" não é válido");
    const QString perc = QStringLiteral("percipi"), margem = QStringLiteral("perlucro");
    const QString preco = QStringLiteral("punit"), frete = QStringLiteral("percfrete");
    QTest::newRow("vazio e zero") << QStringLiteral("  ") << margem << 2 << 0.0 << QString();
    QTest::newRow("virgula decimal") << QStringLiteral("12,5") << margem << 2 << 12.5 << QString();
    QTest::newRow("milhar") << QStringLiteral("1.234,56") << perc << 2 << 1234.56 << QString();
    // The comma settles that the point groups thousands, even in a percentage of three decimals,
    // where a lone point would be the decimal one.
    QTest::newRow("milhar e uma casa") << QStringLiteral("1.234,5") << perc << 3 << 1234.5 << QString();
    QTest::newRow("dinheiro com milhar") << QStringLiteral("5.000,00") << QStringLiteral("pcompra") << 2 << 5000.0
                                         << QString();
    // Three digits after the point make it a thousands point in a box of two decimals: 1000, not
    // 1.
    QTest::newRow("percentual de 1000") << QStringLiteral("1.000") << perc << 2 << 1000.0 << QString();
    // No ceiling for IPI and the margins: the margin of a price far below
    // cost is a loss of thousands of percent, a markup over cost passes 100.
    QTest::newRow("percentual acima de 1000") << QStringLiteral("1000,01") << perc << 2 << 1000.01 << QString();
    QTest::newRow("markup da materia-prima") << QStringLiteral("250") << QStringLiteral("percmargem") << 2 << 250.0
                                             << QString();
    // Every other percentage is a share: 0 to 100.
    QTest::newRow("cem por cento") << QStringLiteral("100") << frete << 3 << 100.0 << QString();
    // One step of the third decimal above the limit, so it is refused for its size and not for its
    // decimals.
    QTest::newRow("share acima de 100") << QStringLiteral("100,001") << frete << 3 << 0.0 << ilegivel;
    QTest::newRow("ICMS antecipado acima de 100") << QStringLiteral("100,01") << QStringLiteral("perc_icms_antec") << 2
                                                  << 0.0 << ilegivel;
    // The margin takes a minus sign, for a loss; the IPI percentage and the sale price below
    // refuse theirs.
    QTest::newRow("prejuizo de milhares") << QStringLiteral("-12.245,60") << margem << 2 << -12245.6 << QString();
    QTest::newRow("preco acima de 1000 vale") << QStringLiteral("5.000") << QStringLiteral("pcompra") << 2 << 5000.0
                                              << QString();
    QTest::newRow("negativo") << QStringLiteral("-3") << perc << 2 << 0.0 << ilegivel;
    QTest::newRow("preco negativo") << QStringLiteral("-3") << preco << 3 << 0.0 << ilegivel;
    QTest::newRow("nao e numero") << QStringLiteral("abc") << margem << 2 << 0.0 << ilegivel;
    // The keypad's decimal key: "1.5" is 1,50; a point that is neither a
    // thousands point nor that key stays refused in a box of two decimals.
    QTest::newRow("ponto do teclado") << QStringLiteral("1.5") << perc << 2 << 1.5 << QString();
    QTest::newRow("ponto ambiguo") << QStringLiteral("1234.567") << perc << 2 << 0.0 << ilegivel;
    // A price showing three decimals (the sale price, the lowest price): a
    // point groups thousands, as in the purchase price beside it, so "12.500"
    // is 12.500,00; a single point that groups none is refused.
    QTest::newRow("preco: ponto de milhar") << QStringLiteral("12.500") << preco << 3 << 12500.0 << QString();
    QTest::newRow("preco: milhar e virgula") << QStringLiteral("1.500,5") << preco << 3 << 1500.5 << QString();
    QTest::newRow("preco: tres decimais") << QStringLiteral("12,345") << preco << 3 << 12.345 << QString();
    QTest::newRow("preco: ponto do teclado") << QStringLiteral("2.5") << preco << 3 << 0.0 << ilegivel;
    // Three digits follow the point, but a lone 0 cannot lead a thousands group.
    QTest::newRow("preco: zero e ponto") << QStringLiteral("0.250") << preco << 3 << 0.0 << ilegivel;
    QTest::newRow("preco: ponto sem milhar") << QStringLiteral("1234.567") << preco << 3 << 0.0 << ilegivel;
    // A percentage showing three decimals (the freight and production-cost
    // percentages): a single point is its decimal comma.
    QTest::newRow("percentual: ponto") << QStringLiteral("12.500") << frete << 3 << 12.5 << QString();
    QTest::newRow("percentual: zero e ponto") << QStringLiteral("0.250") << frete << 3 << 0.25 << QString();
    QTest::newRow("percentual: virgula") << QStringLiteral("12,5") << frete << 3 << 12.5 << QString();
    QTest::newRow("percentual: ponto sem milhar") << QStringLiteral("1234.567") << perc << 3 << 1234.567 << QString();
    // More decimals than the box shows would be cut when it shows the value
    // again: refused instead.
    QTest::newRow("tres casas: quatro decimais") << QStringLiteral("10,0005") << preco << 3 << 0.0 << ilegivel;
    QTest::newRow("duas casas: tres decimais") << QStringLiteral("10,005") << margem << 2 << 0.0 << ilegivel;
    // Four decimals are typed, yet the extra ones are zeros and nothing is lost when the box shows
    // 10,500.
    QTest::newRow("zeros a direita valem") << QStringLiteral("10,5000") << frete << 3 << 10.5 << QString();
    // Properly grouped, and IPI has no ceiling of 100, so the refusal comes from sheer size.
    QTest::newRow("grande demais") << QStringLiteral("99.999.999.999.999") << perc << 2 << 0.0 << ilegivel;
    QTest::newRow("notacao cientifica") << QStringLiteral("1e15") << frete << 3 << 0.0 << ilegivel;
}

void TstPlanilhaCusto::leituraDeValores()
{
    QFETCH(QString, texto);
    QFETCH(QString, coluna);
    QFETCH(int, casas);
    QFETCH(double, valor);
    QFETCH(QString, erro);
    const ValorLido v = LeValorPlanilha(texto, QStringLiteral("% IPI"), RegraPlanilha(coluna, casas));
    if (erro.isEmpty()) {
        QVERIFY2(v.erro.isEmpty(), qPrintable(v.erro));
        QCOMPARE(v.valor, valor);
    } else {
        QVERIFY2(v.erro.contains(erro), qPrintable(v.erro));
        QVERIFY2(v.erro.contains(QStringLiteral("% IPI")), qPrintable(v.erro));   // names the field
        // A refusal also yields 0, the same value as a blank box, so only erro tells the two
        // apart.
        QCOMPARE(v.valor, 0.0);
    }
}

// The cost before margin is 10 + 1 + 0,5 + 0,5 = 12, and 20 % over it gives 14,4. vlmargem is then
// 14,4 - 10 = 4,4, measured from the purchase price; without a margin it is 0, not the 2 that
// difference would give.
void TstPlanilhaCusto::custoMateriaPrima_data()
{
    QTest::addColumn<double>("margem");
    QTest::addColumn<double>("pcusto");
    QTest::addColumn<double>("vlmargem");
    QTest::newRow("com margem") << 20.0 << 14.4 << 4.4;
    QTest::newRow("sem margem") << 0.0 << 12.0 << 0.0;
}

void TstPlanilhaCusto::custoMateriaPrima()
{
    QFETCH(double, margem);
    QFETCH(double, pcusto);
    QFETCH(double, vlmargem);
    CustoMateriaPrima c;
    // The three charges are each taken on this 10 and not on one another: the 5 % of ICMS gives
    // 0,5, where a base including IPI would give 0,55.
    c.prcompra = 10;
    c.percipi = 10;
    c.perc_icms_antec = 5;
    c.percfrete = 5;
    c.percmargem = margem;
    CalculaCustoMateriaPrima(c);
    QCOMPARE(c.vlipi, 1.0);
    QCOMPARE(c.vl_icms_antec, 0.5);
    QCOMPARE(c.vlfrete, 0.5);
    QVERIFY(qAbs(c.pcusto - pcusto) < 1e-9);
    QVERIFY(qAbs(c.vlmargem - vlmargem) < 1e-9);
}

void TstPlanilhaCusto::colunasSaoUnicas()
{
    // The save writes exactly these columns: a repeated or a stock column
    // would be a fault.
    QSet<QString> vistas;
    for (const ColunaPlanilha &c : ColunasPlanilha()) {
        // Lower case makes two names that differ only in case count as a repeat, and is why the
        // names looked up after the loop are written in lower case.
        const QString n = QString::fromLatin1(c.coluna).toLower();
        QVERIFY2(!vistas.contains(n), c.coluna);
        vistas.insert(n);
    }
    QVERIFY(!vistas.contains(QStringLiteral("qtestoque")));
    QVERIFY(!vistas.contains(QStringLiteral("quota")));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstPlanilhaCusto)
#include "tst_planilhacusto.moc"
