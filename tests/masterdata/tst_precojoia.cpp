/*
 * Checks jewellery price calculations on in-memory products, with no database or window. Most
 * tests are tables: a data slot fills the rows, and the slot of the same name runs once per row on
 * a new product. The plating step runs through the gross step to the plated step, and each writes
 * its results into the product that the next one reads. Warnings come back as string lists and not
 * as failures, so the tests compare these lists as well as the numbers. Expected values depend on
 * the rounding of each step, so a change in order or rounding shows up here.
 */
#include "masterdata/precojoia.h"

#include <QTest>

using namespace PrecoJoia;

// Lets QTest carry the enum as a data column, for addColumn and QFETCH. The macro has to stand at
// global scope, hence the qualified name.
Q_DECLARE_METATYPE(PrecoJoia::GrupoPreco)

namespace {

// With gold at 100, the index is the final price divided by 100, so 18,95 gives 0,1895 before
// rounding. The three margins are the ones padroesSecao expects back: 80 and 40 for ordinary
// sections, 120 for accessory sections.
Parametros parametros(double ouro = 100, double dolar = 5)
{
    Parametros p;
    p.vlourocompra = ouro;
    p.vldolar = dolar;
    p.mglucro = 80;
    p.mglucroBruto = 40;
    p.mglucroAcessorio = 120;
    return p;
}

// A gross piece: purchase 10, labour 2, stone 1, others 0,5 (gross cost 13,5).
Produto peca(const QString &ref, bool vendaEmOuro)
{
    // At 2,5 g there are 1000 / 2,5 = 400 pieces per kilogram, and layer 3 with gold at 100 gives
    // a plating of 3 x 100 / 400 = 0,75. The margins of 33 and 50 multiply a cost by 1,33 and 1,5.
    Produto p;
    p.Referencia = ref;
    p.vendaemouro = vendaEmOuro;
    p.peso = 2.5;
    p.camada = 3.0;
    p.pcompra = 10;
    p.maodeobra = 2;
    p.pedra = 1;
    p.outros = 0.5;
    p.perlucro = 33;
    p.MARGELUCROBRUTO = 50;
    return p;
}

} // namespace

// QTest finds the private slots by name and calls each _data slot before its test. No product is
// shared between slots, so a test can change its own freely.
class TstPrecoJoia : public QObject
{
    Q_OBJECT
private slots:
    void grupo_data();
    void grupo();

    void acessorio_data();
    void acessorio();
    void margemAcessorio_data();
    void margemAcessorio();

    void folheacao_data();
    void folheacao();
    void brutoEmDolar();
    void margemBruto_data();
    void margemBruto();

    void folheado_data();
    void folheado();
    void folheadoSemPeso();
    void folheadoSemOuro();
    void camadaEmBranco();

    void pecasKG_data();
    void pecasKG();
    void recalculaAposMover();

    void padroesSecao_data();
    void padroesSecao();

    void camposEditaveis_data();
    void camposEditaveis();
};

void TstPrecoJoia::grupo_data()
{
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<GrupoPreco>("grupo");
    // The digits after the prefix play no part in the group; the row name is the prefix itself, so
    // a failure names it.
    for (const char *p : {"AC", "DV", "PB", "FV", "KT", "PQ"})
        QTest::newRow(p) << QString::fromLatin1(p) + "0001" << GrupoPreco::Acessorio;
    for (const char *p : {"BR", "AN", "PG", "BC", "TE", "CO", "BH", "CJ", "PU", "GP"})
        QTest::newRow(p) << QString::fromLatin1(p) + "0001" << GrupoPreco::BrutoFolheado;
    QTest::newRow("SE") << "SE0001" << GrupoPreco::Servico;
    QTest::newRow("other prefix") << "XX0001" << GrupoPreco::Outro;
    // One letter is too short for a two-letter prefix and must fall to Outro, as the empty
    // reference does, without reading past the end of the string.
    QTest::newRow("one letter") << "A" << GrupoPreco::Outro;
    QTest::newRow("empty") << "" << GrupoPreco::Outro;
    // The prefix is enough to pick the group, even before a number has been typed.
    QTest::newRow("prefix alone") << "AN" << GrupoPreco::BrutoFolheado;
}

void TstPrecoJoia::grupo()
{
    QFETCH(QString, referencia);
    QFETCH(GrupoPreco, grupo);
    QCOMPARE(GrupoPorReferencia(referencia), grupo);
}

void TstPrecoJoia::acessorio_data()
{
    QTest::addColumn<bool>("dolar");
    QTest::addColumn<double>("vlDollar");
    QTest::addColumn<double>("compra");
    QTest::addColumn<double>("maoDeObra");
    QTest::addColumn<double>("outros");
    QTest::addColumn<double>("margem");
    QTest::addColumn<double>("pcompra");
    QTest::addColumn<double>("custo");
    QTest::addColumn<double>("sugestao");
    // U$ 10 at 5,00: purchase 50; + labour 5 + others 5 = 60; margin 100 -> 120.
    QTest::newRow("in dollars") << true << 10.0 << 0.0 << 5.0 << 5.0 << 100.0 << 50.0 << 60.0 << 120.0;
    // The typed purchase in reais is ignored while priced in dollars.
    QTest::newRow("dollars win over reais") << true << 10.0 << 33.0 << 5.0 << 5.0 << 100.0 << 50.0 << 60.0 << 120.0;
    // The dollar value of 10 is ignored here: 20 + 5 + 5 = 30, and a margin of 50 gives 45.
    QTest::newRow("in reais") << false << 10.0 << 20.0 << 5.0 << 5.0 << 50.0 << 20.0 << 30.0 << 45.0;
    QTest::newRow("empty margin is 0") << false << 0.0 << 20.0 << 0.0 << 0.0 << 0.0 << 20.0 << 20.0 << 20.0;
    // Stored unrounded: 1/3 of a cent survives.
    QTest::newRow("no rounding") << false << 0.0 << 10.0 / 3 << 0.0 << 0.0 << 0.0 << 10.0 / 3 << 10.0 / 3 << 10.0 / 3;
}

void TstPrecoJoia::acessorio()
{
    QFETCH(bool, dolar);
    QFETCH(double, vlDollar);
    QFETCH(double, compra);
    QFETCH(double, maoDeObra);
    QFETCH(double, outros);
    QFETCH(double, margem);
    QFETCH(double, pcompra);
    QFETCH(double, custo);
    QFETCH(double, sugestao);
    Produto p;
    p.Referencia = "AC0001";
    p.PrecoDolar = dolar;
    p.VlDollar = vlDollar;
    p.pcompra = compra;
    p.maodeobra = maoDeObra;
    p.outros = outros;
    p.perlucro = margem;
    // An odd value set beforehand, so that a calculation that wrote the final price would be
    // noticed below.
    p.punit = 99.9;
    CalculaPrecoAcessorio(p, parametros(100, 5));
    QCOMPARE(p.pcompra, pcompra);
    QCOMPARE(p.pcusto, custo);
    QCOMPARE(p.VlSugeridoPR, sugestao);
    QCOMPARE(p.punit, 99.9);   // the final price is the user's
}

// The reverse of the suggestion: the margin is worked out from the cost and the final price, as
// (final - cost) x 100 / cost. For 50 and 40 that is -10 x 100 / 50 = -20, so a sale below cost
// gives a negative margin and no warning.
void TstPrecoJoia::margemAcessorio_data()
{
    QTest::addColumn<double>("custo");
    QTest::addColumn<double>("final");
    QTest::addColumn<double>("margem");
    QTest::addColumn<QStringList>("avisos");
    QTest::newRow("doubled") << 60.0 << 120.0 << 100.0 << QStringList{};
    QTest::newRow("unrounded") << 3.0 << 4.0 << 100.0 / 3 << QStringList{};
    QTest::newRow("below cost") << 50.0 << 40.0 << -20.0 << QStringList{};
    // Dividing by a zero cost would give infinity, so the margin becomes 0 and the warning tells
    // the user why.
    QTest::newRow("zero cost") << 0.0 << 40.0 << 0.0 << QStringList{kAvisoCustoZero};
}

void TstPrecoJoia::margemAcessorio()
{
    QFETCH(double, custo);
    QFETCH(double, final);
    QFETCH(double, margem);
    QFETCH(QStringList, avisos);
    Produto p;
    p.pcusto = custo;
    p.punit = final;
    // A leftover margin that matches no row, which proves that the result is written in the zero
    // cost case too.
    p.perlucro = 77;
    // The calculation runs inside this comparison; the checks below read the margin it left in the
    // product.
    QCOMPARE(CalculaMargemAcessorio(p), avisos);
    QCOMPARE(p.perlucro, margem);
    QVERIFY(std::isfinite(p.perlucro));
}

// The cost takes the plating as the plating step rounds it, to two decimals, while the product
// ends up with the value of the plated step, to three. The 3 g row tells them apart: cost 13,5 +
// 0,90 = 14,40, but a stored plating of 0,901.
void TstPrecoJoia::folheacao_data()
{
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<bool>("vendaEmOuro");
    QTest::addColumn<double>("peso");
    QTest::addColumn<int>("pecasKG");
    QTest::addColumn<double>("folheacao");   // as left by the plated step
    QTest::addColumn<double>("custo");
    QTest::addColumn<double>("final");
    QTest::addColumn<double>("punit");
    QTest::addColumn<double>("sugindice");
    QTest::addColumn<int>("valorReal");   // -1 untouched, 0 read-only, 1 editable

    // Sold by gold: 2,5 g, layer 3, gold 100: 400 pieces/kg, plating 0,75
    // (plating step) and again 0,750 (plated step). Cost 13,5 + 0,75; x 1,33
    // = 18,9525 -> 18,95; index 0,1895 -> 0,190; saved price 0.
    QTest::newRow("plated, by gold") << "AN0001" << true << 2.5 << 400 << 0.75 << 14.25 << 18.95 << 0.0 << 0.19 << 0;
    // Not by gold: no plating in the cost, 13,5 x 1,33 = 17,955 -> 17,96.
    QTest::newRow("plated, fixed price") << "AN0001" << false << 2.5 << 400 << 0.75 << 13.5 << 17.96 << 17.96 << 0.18
                                         << 1;
    // An accessory's real value is never touched; the final price is kept.
    QTest::newRow("AC by gold") << "AC0001" << true << 2.5 << 400 << 0.75 << 14.25 << 18.95 << 18.95 << 0.19 << -1;
    QTest::newRow("DV") << "DV0001" << false << 2.5 << 400 << 0.75 << 13.5 << 17.96 << 17.96 << 0.18 << -1;
    QTest::newRow("PQ") << "PQ0001" << false << 2.5 << 400 << 0.75 << 13.5 << 17.96 << 17.96 << 0.18 << -1;
    // PB is an accessory prefix, but only AC, DV and PQ skip the real value.
    QTest::newRow("PB by gold") << "PB0001" << true << 2.5 << 400 << 0.75 << 14.25 << 18.95 << 0.0 << 0.19 << 0;
    // 8 g: 125 pieces; plating step 100 x 3 / 1000 x 8 = 2,40; plated step
    // 3 x 100 / 125 = 2,400.
    QTest::newRow("8 g") << "BR0001" << true << 8.0 << 125 << 2.4 << 15.9 << 21.15 << 0.0 << 0.212 << 0;
    // 3 g: 333 pieces; plating step 0,90, plated step 300 / 333 = 0,901.
    QTest::newRow("3 g") << "BR0001" << true << 3.0 << 333 << 0.901 << 14.4 << 19.15 << 0.0 << 0.192 << 0;
}

void TstPrecoJoia::folheacao()
{
    QFETCH(QString, referencia);
    QFETCH(bool, vendaEmOuro);
    QFETCH(double, peso);
    QFETCH(int, pecasKG);
    QFETCH(double, folheacao);
    QFETCH(double, custo);
    QFETCH(double, final);
    QFETCH(double, punit);
    QFETCH(double, sugindice);
    QFETCH(int, valorReal);

    Produto p = peca(referencia, vendaEmOuro);
    p.peso = peso;
    // Differs from the saved prices in the table, so a row fails if the step leaves the old price
    // in place.
    p.punit = 55;
    // The section's layer of 9 is a decoy: used instead of the typed 3, it would give 9 x 100 /
    // 400 = 2,25 of plating and not 0,75.
    const QStringList avisos = CalculaFolheacao(p, parametros(100), 9);
    QVERIFY2(avisos.isEmpty(), qPrintable(avisos.join('\n')));
    QCOMPARE(p.PecasKG, pecasKG);
    // The gross cost is 13,5 in every row, because neither the weight nor the sale by gold enters
    // it.
    QCOMPARE(p.PRCUSTOBRUTO, 13.5);
    QCOMPARE(p.VlSugeridoBR, 20.25);   // 13,5 x 1,5
    QCOMPARE(p.pcusto, custo);
    QCOMPARE(p.folheacao, folheacao);
    QCOMPARE(p.punit, punit);
    QCOMPARE(p.sugindice, sugindice);
    QCOMPARE(*p.camada, 3.0);   // the typed layer, not the section's
    // The plating step returns only warnings, so the plated step is run once more to get the final
    // price and the real value state. It comes after the checks on the product because it writes
    // to the product again; the cost stays as it was, so the final price comes out the same.
    const ResultadoFolheado r = CalculaPrecoFolheado(p, parametros(100), 9);
    QCOMPARE(r.precoFinal, final);
    // An empty optional means that the real value field is left as it is, which is different from
    // being set to read-only. The value may be read only once its presence is known.
    QCOMPARE(r.valorRealEditavel.has_value(), valorReal >= 0);
    if (valorReal >= 0)
        QCOMPARE(*r.valorRealEditavel, valorReal == 1);
}

// In dollars the purchase becomes 2 x 5,1 = 10,2 and replaces the 10 of the piece. The gross cost
// is then 13,7 and the suggestion 20,55. The 0,8 of plating is already on the product, and the
// gross step adds it to the cost (14,5) although the piece is not sold by gold.
void TstPrecoJoia::brutoEmDolar()
{
    Produto p = peca("BR0001", false);
    p.PrecoDolar = true;
    p.VlDollar = 2;
    p.folheacao = 0.8;
    CalculaPrecoBruto(p, parametros(100, 5.1));
    QCOMPARE(p.pcompra, 10.2);
    QCOMPARE(p.PRCUSTOBRUTO, 10.2 + 2 + 1 + 0.5);
    QCOMPARE(p.pcusto, p.PRCUSTOBRUTO + 0.8);
    QCOMPARE(p.VlSugeridoBR, 1.5 * p.PRCUSTOBRUTO);
}

void TstPrecoJoia::margemBruto_data()
{
    QTest::addColumn<double>("custoBruto");
    QTest::addColumn<double>("finalBruto");
    QTest::addColumn<double>("margem");
    QTest::addColumn<bool>("aviso");
    // 6,5 x 100 / 13,5 = 48,148... -> 48,15.
    QTest::newRow("rounded to cents") << 13.5 << 20.0 << 48.15 << false;
    QTest::newRow("below cost") << 20.0 << 15.0 << -25.0 << false;
    // The difference of 0,0001 gives 0,0001 x 100 / 8 = 0,00125, which rounds to 0,00 at two
    // decimals.
    QTest::newRow("a tenth of a cent is 0") << 8.0 << 8.0001 << 0.0 << false;
    // With no gross cost to divide by, the margin of 12 set by the test is replaced by 0 and the
    // warning is returned.
    QTest::newRow("zero gross cost") << 0.0 << 20.0 << 0.0 << true;
}

void TstPrecoJoia::margemBruto()
{
    QFETCH(double, custoBruto);
    QFETCH(double, finalBruto);
    QFETCH(double, margem);
    QFETCH(bool, aviso);
    Produto p = peca("AN0001", false);
    // The gross cost is set by hand and not computed from the parts of the piece, so each row
    // controls the divisor.
    p.PRCUSTOBRUTO = custoBruto;
    p.PRBRUTO = finalBruto;
    p.MARGELUCROBRUTO = 12;
    // Cost 10 and margin 50 give a plated price of 15,00, and 15 / 100 gives the index 0,15. They
    // do not depend on the row, so the plated step must run even when the gross margin cannot be
    // computed.
    p.pcusto = 10;
    p.perlucro = 50;
    const QStringList avisos = CalculaMargemBruto(p, parametros(100), 0);
    QCOMPARE(p.MARGELUCROBRUTO, margem);
    QCOMPARE(avisos.contains(kAvisoCustoBrutoZero), aviso);
    // the plated price follows
    QCOMPARE(p.punit, 15.0);
    QCOMPARE(p.sugindice, 0.15);
}

// The plated step rounds the final price and the weight to two decimals and the plating to three.
// The pieces come from the rounded weight, and the plating from the rounded pieces, so the order
// of these roundings changes the result.
void TstPrecoJoia::folheado_data()
{
    QTest::addColumn<double>("custo");
    QTest::addColumn<double>("margem");
    QTest::addColumn<double>("peso");
    QTest::addColumn<double>("final");
    QTest::addColumn<double>("pesoSalvo");
    QTest::addColumn<int>("pecasKG");
    QTest::addColumn<double>("folheacao");
    QTest::newRow("empty margin: final = cost") << 14.25 << 0.0 << 2.5 << 14.25 << 2.5 << 400 << 0.75;
    // 10 x 1,0005 = 10,005, exactly between two cents.
    QTest::newRow("half a cent goes up") << 10.0 << 0.05 << 2.5 << 10.01 << 2.5 << 400 << 0.75;
    // 2,346 g is kept as 2,35 g; 1000 / 2,35 = 425,53 -> 426.
    QTest::newRow("weight to two decimals") << 10.0 << 10.0 << 2.346 << 11.0 << 2.35 << 426 << 0.704;
    // 80 g: 12,5 pieces shown as "#####" -> 13 in this step.
    QTest::newRow("80 g, plated step") << 10.0 << 0.0 << 80.0 << 10.0 << 80.0 << 13 << 23.077;
    // Past 2 kg there is not one whole piece per kilogram: no plating.
    QTest::newRow("heavier than 2 kg") << 10.0 << 0.0 << 2500.0 << 10.0 << 2500.0 << 0 << 0.0;
}

void TstPrecoJoia::folheado()
{
    QFETCH(double, custo);
    QFETCH(double, margem);
    QFETCH(double, peso);
    QFETCH(double, final);
    QFETCH(double, pesoSalvo);
    QFETCH(int, pecasKG);
    QFETCH(double, folheacao);
    Produto p = peca("AN0001", false);
    p.pcusto = custo;
    p.perlucro = margem;
    p.peso = peso;
    const ResultadoFolheado r = CalculaPrecoFolheado(p, parametros(100), 0);
    QVERIFY2(r.avisos.isEmpty(), qPrintable(r.avisos.join('\n')));
    QCOMPARE(r.precoFinal, final);
    // The piece is not sold by gold, so the saved price equals the final price. By gold the saved
    // price would be 0.
    QCOMPARE(p.punit, final);
    QCOMPARE(p.peso, pesoSalvo);
    QCOMPARE(p.PecasKG, pecasKG);
    QCOMPARE(p.folheacao, folheacao);
    QCOMPARE(p.pcusto, custo);   // the plated step never changes the cost
}

// A weight that rounds to 0,00 counts as no weight. The pieces left from before are cleared and
// the plating becomes 0, but the final price still comes from cost and margin: 20 x 1,10 = 22.
void TstPrecoJoia::folheadoSemPeso()
{
    Produto p = peca("AN0001", true);
    p.peso = 0.004;       // shows as 0,00
    p.PecasKG = 400;      // left from an earlier weight
    p.pcusto = 20;
    p.perlucro = 10;
    const ResultadoFolheado r = CalculaPrecoFolheado(p, parametros(100), 0);
    QCOMPARE(r.avisos, QStringList{kAvisoPesoZero});
    QCOMPARE(p.peso, 0.0);
    QCOMPARE(p.PecasKG, 0);
    QCOMPARE(p.folheacao, 0.0);
    QCOMPARE(r.precoFinal, 22.0);

    // The plating step says it too, and only once.
    Produto q = peca("AN0001", true);
    q.peso = 0;
    const QStringList avisos = CalculaFolheacao(q, parametros(100), 0);
    QCOMPARE(avisos, QStringList{kAvisoPesoZero});
    QCOMPARE(q.folheacao, 0.0);
    // The piece is sold by gold, yet the cost stays at the gross 13,5 because the plating it would
    // add is 0.
    QCOMPARE(q.pcusto, 13.5);
}

// Gold at 0 cannot divide the price into an index, so index and plating become 0 with a single
// warning. The price of 22 does not depend on gold and is still saved.
void TstPrecoJoia::folheadoSemOuro()
{
    Produto p = peca("AN0001", false);
    p.pcusto = 20;
    p.perlucro = 10;
    const ResultadoFolheado r = CalculaPrecoFolheado(p, parametros(0), 0);
    QCOMPARE(r.avisos, QStringList{kAvisoOuroZero});
    QCOMPARE(p.sugindice, 0.0);
    QCOMPARE(p.folheacao, 0.0);
    QCOMPARE(p.punit, 22.0);
}

void TstPrecoJoia::camadaEmBranco()
{
    // The plated step alone takes the section's layer for a blank field...
    Produto p = peca("AN0001", false);
    // A blank layer is an empty optional, not 0. That difference decides whether the section's
    // layer may be filled in.
    p.camada.reset();
    p.pcusto = 10;
    CalculaPrecoFolheado(p, parametros(100), 4);
    QCOMPARE(*p.camada, 4.0);
    QCOMPARE(p.folheacao, 1.0);   // 4 x 100 / 400

    // ...but after the plating and gross steps the blank layer is already 0.
    Produto q = peca("AN0001", true);
    q.camada.reset();
    CalculaFolheacao(q, parametros(100), 4);
    QCOMPARE(*q.camada, 0.0);
    QCOMPARE(q.folheacao, 0.0);
    QCOMPARE(q.pcusto, 13.5);
}

// This step rounds a half to the even number: 12,5 gives 12 and 2,5 gives 2. The plated step takes
// the same 80 g to 13, so the two must not be merged into one rounding without changing results.
void TstPrecoJoia::pecasKG_data()
{
    QTest::addColumn<double>("peso");
    QTest::addColumn<int>("antes");
    QTest::addColumn<int>("pecasKG");
    QTest::addColumn<bool>("aviso");
    QTest::newRow("8 g") << 8.0 << 0 << 125 << false;
    QTest::newRow("3 g") << 3.0 << 0 << 333 << false;
    QTest::newRow("80 g, half to even") << 80.0 << 0 << 12 << false;
    QTest::newRow("400 g, half to even") << 400.0 << 0 << 2 << false;
    QTest::newRow("2,5 g") << 2.5 << 0 << 400 << false;
    // With zero weight the old count of 77 stays and only a warning is returned, unlike the plated
    // step, which clears the count to 0.
    QTest::newRow("zero changes nothing") << 0.0 << 77 << 77 << true;
}

void TstPrecoJoia::pecasKG()
{
    QFETCH(double, peso);
    QFETCH(int, antes);
    QFETCH(int, pecasKG);
    QFETCH(bool, aviso);
    Produto p;
    p.peso = peso;
    p.PecasKG = antes;
    QCOMPARE(CalculaPecasKG(p).contains(kAvisoPesoZero), aviso);
    QCOMPARE(p.PecasKG, pecasKG);
}

void TstPrecoJoia::recalculaAposMover()
{
    // Not sold by gold, 80 g: 13 pieces, the layer from the row, plating from
    // the plated step (3 x 100 / 13 = 23,077), final on the gross cost.
    Produto p = peca("AN0001", false);
    // At 80 g the two ways of rounding part: 12 pieces would give a plating of 25,000, so 23,077
    // shows that the plated step had the last word.
    p.peso = 80;
    p.camada = 3.0;
    const QStringList avisos = RecalculaAposMover(p, parametros(100), 9);
    QVERIFY(avisos.isEmpty());
    QCOMPARE(p.PecasKG, 13);
    QCOMPARE(p.folheacao, 23.077);
    QCOMPARE(p.pcusto, 13.5);
    // 13,5 x 1,33 = 17,955, which rounds to 17,96; the plating is left out of the cost because the
    // piece is not sold by gold.
    QCOMPARE(p.punit, 17.96);

    // No weight: 0 pieces, no plating, and the reason.
    Produto q = peca("AN0001", true);
    q.peso = 0;
    // A stale count that has to be cleared, since the product no longer has a weight to support
    // it.
    q.PecasKG = 50;
    const QStringList a2 = RecalculaAposMover(q, parametros(100), 9);
    QCOMPARE(a2, QStringList{kAvisoPesoZero});
    QCOMPARE(q.PecasKG, 0);
    QCOMPARE(q.folheacao, 0.0);
    // The saved price is 0 because the piece is sold by gold, not because the weight is missing.
    QCOMPARE(q.punit, 0.0);
}

// A colour other than C or M, here X or blank, becomes M, and S in the gold column turns on the
// sale by gold. Section names that start with AC, PQ or DV take the accessory margin of 120 and no
// gross margin. The rows with a layer of blank, 0 or 0,001 receive the section's 2,0, while 1,5
// and 1,0 are left alone.
void TstPrecoJoia::padroesSecao_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("cor");
    QTest::addColumn<QString>("ouro");
    QTest::addColumn<double>("camadaAtual");   // -1 blank
    QTest::addColumn<QString>("corEsperada");
    QTest::addColumn<bool>("vendaEmOuro");
    QTest::addColumn<double>("perlucro");
    QTest::addColumn<double>("margemBruto");
    QTest::addColumn<double>("camada");   // -1 untouched
    QTest::newRow("accessory section") << "ACESSORIOS" << "C" << "N" << -1.0 << "C" << false << 120.0 << 0.0 << 2.0;
    QTest::newRow("PQ section") << "PQ LOJA" << "M" << "S" << 0.0 << "M" << true << 120.0 << 0.0 << 2.0;
    QTest::newRow("DV section") << "DVD" << "" << "" << 0.001 << "M" << false << 120.0 << 0.0 << 2.0;
    QTest::newRow("rings") << "ANEIS" << "X" << "S" << 1.5 << "M" << true << 80.0 << 40.0 << -1.0;
    // The name picks the margins, not the abbreviation.
    QTest::newRow("name not abbreviation") << "BRINCOS AC" << "C" << "N" << 1.0 << "C" << false << 80.0 << 40.0
                                           << -1.0;
}

void TstPrecoJoia::padroesSecao()
{
    QFETCH(QString, nome);
    QFETCH(QString, cor);
    QFETCH(QString, ouro);
    QFETCH(double, camadaAtual);
    QFETCH(QString, corEsperada);
    QFETCH(bool, vendaEmOuro);
    QFETCH(double, perlucro);
    QFETCH(double, margemBruto);
    QFETCH(double, camada);
    const Secao s{nome, cor, ouro, 2.0};
    const PadroesSecao d =
        PadroesDaSecao(s, parametros(), camadaAtual < 0 ? std::nullopt : std::optional<double>(camadaAtual));
    // The -1 of the table is turned into an empty optional here, because a data column of doubles
    // has no blank value.
    QCOMPARE(d.cormiudeza, corEsperada);
    QCOMPARE(d.vendaemouro, vendaEmOuro);
    QCOMPARE(d.perlucro, perlucro);
    QCOMPARE(d.MARGELUCROBRUTO, margemBruto);
    // An empty layer in the result tells the caller to keep the current one, so it is checked
    // before the value is read.
    QCOMPARE(d.camada.has_value(), camada >= 0);
    if (camada >= 0)
        QCOMPARE(*d.camada, camada);
}

// Each row lists the fields that may be edited. The currency picks between the dollar and the
// reais purchase field, and the sale by gold opens layer and plating where a fixed price opens the
// plated value. For SE the dollar flag opens no purchase field.
void TstPrecoJoia::camposEditaveis_data()
{
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<bool>("dolar");
    QTest::addColumn<bool>("ouro");
    QTest::addColumn<QStringList>("editaveis");   // empty list + "-" = untouched

    const QStringList ac{"edtMObra", "edtPedra", "edtoutros", "edtMargemAC", "PrFinalAC"};
    QTest::newRow("AC in reais") << "AC0001" << false << true << (QStringList{"edtcompra"} + ac);
    QTest::newRow("KT in dollars") << "KT0001" << true << false << (QStringList{"edtPDollar"} + ac);

    const QStringList br{"edtMObraBruto", "edtPredraBruto", "edtOutrosBruto", "MargemPrBruto", "edtPrBruto",
                         "edtmargemdelucro", "edtvendaindice"};
    QTest::newRow("AN by gold") << "AN0001" << false << true
                                << (QStringList{"edtpcompra2"} + br + QStringList{"edtcamada", "edtfolheacao1"});
    QTest::newRow("GP in dollars, fixed price")
        << "GP0001" << true << false << (QStringList{"edtPDollarBR"} + br + QStringList{"edtValorFolheado"});
    QTest::newRow("SE by gold") << "SE0001" << false << true << QStringList{"edtBanhoS", "edtMObraS"};
    QTest::newRow("SE fixed price") << "SE0001" << true << false << QStringList{"edtPrFinalSE"};
    QTest::newRow("other prefix") << "ZZ0001" << false << true << QStringList{"-"};
}

void TstPrecoJoia::camposEditaveis()
{
    QFETCH(QString, referencia);
    QFETCH(bool, dolar);
    QFETCH(bool, ouro);
    QFETCH(QStringList, editaveis);
    const auto c = HabilitaCamposPreco(referencia, dolar, ouro);
    // A reference outside the known groups yields no field set at all, so the form keeps its
    // present state. That differs from a set in which every field is closed.
    if (editaveis == QStringList{"-"}) {
        QVERIFY(!c.has_value());
        return;
    }
    QVERIFY(c.has_value());
    // Pairs each flag with its field name, so that a field opened by mistake fails the comparison
    // just as a missing one does, and the failure shows it by name.
    const QList<QPair<QString, bool>> todos{
        {"edtPDollar", c->edtPDollar},         {"edtcompra", c->edtcompra},
        {"edtMObra", c->edtMObra},             {"edtPedra", c->edtPedra},
        {"edtoutros", c->edtoutros},           {"edtMargemAC", c->edtMargemAC},
        {"PrFinalAC", c->PrFinalAC},           {"edtPDollarBR", c->edtPDollarBR},
        {"edtpcompra2", c->edtpcompra2},       {"edtMObraBruto", c->edtMObraBruto},
        {"edtPredraBruto", c->edtPredraBruto}, {"edtOutrosBruto", c->edtOutrosBruto},
        {"MargemPrBruto", c->MargemPrBruto},   {"edtPrBruto", c->edtPrBruto},
        {"edtmargemdelucro", c->edtmargemdelucro}, {"edtvendaindice", c->edtvendaindice},
        {"edtValorFolheado", c->edtValorFolheado}, {"edtBanhoS", c->edtBanhoS},
        {"edtMObraS", c->edtMObraS},           {"edtPrFinalSE", c->edtPrFinalSE},
        {"edtcamada", c->edtcamada},           {"edtfolheacao1", c->edtfolheacao1},
    };
    QStringList obtidos;
    for (const auto &[nome, editavel] : todos)
        if (editavel)
            obtidos << nome;
    // The table and the list above use different orders; sorting both leaves only the contents to
    // compare.
    std::sort(obtidos.begin(), obtidos.end());
    std::sort(editaveis.begin(), editaveis.end());
    QCOMPARE(obtidos, editaveis);
}

// Runs with a QCoreApplication, so no display is needed. The moc file has to be included after the
// class because Q_OBJECT is used in a source file.
QTEST_GUILESS_MAIN(TstPrecoJoia)
#include "tst_precojoia.moc"
