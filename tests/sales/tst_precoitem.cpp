#include "sales/precoitem.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace PrecoItem;

Q_DECLARE_METATYPE(PrecoItem::Produto)
Q_DECLARE_METATYPE(PrecoItem::Classe)
Q_DECLARE_METATYPE(PrecoItem::Gramas)

namespace {

Produto produto(const QString &ref, const QString &cor, const QString &ouro, double indouro, double punit,
                double prbruto = 0, const QString &fracionamento = QStringLiteral("INTEIRO"))
{
    Produto p;
    p.Referencia = ref;
    p.cormiudeza = cor;
    p.vendaemouro = ouro;
    p.indouro = indouro;
    p.punit = punit;
    p.PRBRUTO = prbruto;
    p.TipoFracionamento = fracionamento;
    return p;
}

// Gold at 100 a gram; the customer has 10 % on small pieces and 5 % on
// chains; the payment radio stands at 15 %.
Pedido pedido(bool bruto = false)
{
    Pedido o;
    o.indice = 100;
    o.vendaBruta = bruto;
    o.descontoMiudeza = 10;
    o.descontoCorrente = 5;
    o.descontoForma = 15;
    return o;
}

} // namespace

class TstPrecoItem : public QObject
{
    Q_OBJECT
private slots:
    void classe_data();
    void classe();

    void proposta_data();
    void proposta();

    void saiQuantidade_data();
    void saiQuantidade();

    void gramasDigitadas_data();
    void gramasDigitadas();

    void formaDePagamento_data();
    void formaDePagamento();

    void quantidade_data();
    void quantidade();

    void trunca_data();
    void trunca();

    void semValorOuro_data();
    void semValorOuro();

    void semPreco_data();
    void semPreco();
    void foraDaImpressao_data();
    void foraDaImpressao();
};

void TstPrecoItem::classe_data()
{
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<QString>("cor");
    QTest::addColumn<QString>("ouro");
    QTest::addColumn<Classe>("classe");
    QTest::newRow("corrente em ouro") << "CR0001" << "C" << "S" << Classe::A;
    QTest::newRow("corrente PU") << "PU0001" << "C" << "N" << Classe::B;
    QTest::newRow("corrente CO") << "CO0001" << "C" << "N" << Classe::B;
    QTest::newRow("corrente TE") << "TE0001" << "C" << "" << Classe::B;
    QTest::newRow("outra corrente") << "BR0001" << "C" << "N" << Classe::C;
    QTest::newRow("miudeza em ouro") << "AN0001" << "M" << "S" << Classe::D;
    QTest::newRow("miudeza") << "AC0001" << "M" << "N" << Classe::E;
    QTest::newRow("sem cor conta como miudeza") << "PU0001" << "" << "N" << Classe::E;
    QTest::newRow("prefixo PU so vale para corrente") << "PU0001" << "M" << "S" << Classe::D;
}

void TstPrecoItem::classe()
{
    QFETCH(QString, referencia);
    QFETCH(QString, cor);
    QFETCH(QString, ouro);
    QFETCH(Classe, classe);
    QCOMPARE(ClasseDoProduto(produto(referencia, cor, ouro, 1, 1)), classe);
}

// Leaving the reference with the product found.
void TstPrecoItem::proposta_data()
{
    QTest::addColumn<Produto>("prod");
    QTest::addColumn<bool>("bruto");
    QTest::addColumn<double>("qtDigitada");
    QTest::addColumn<double>("qt");
    QTest::addColumn<double>("gramas");
    QTest::addColumn<double>("unit");
    QTest::addColumn<double>("desconto");
    QTest::addColumn<double>("liquido");
    QTest::addColumn<double>("total");
    QTest::addColumn<Gramas>("edit");

    // A: 2,5 g x 100 = 250; chain discount 5 % -> 237,5 x 2 pieces.
    QTest::newRow("A ouro x gramas") << produto("CR0001", "C", "S", 2.5, 80) << false << 2.0 << 2.0 << 2.5 << 250.0
                                     << 5.0 << 237.5 << 475.0 << Gramas::Desabilita;
    // B: list price by weight: 76 x 3,2 g whatever the quantity.
    QTest::newRow("B preco x gramas") << produto("PU0001", "C", "N", 3.2, 80) << false << 5.0 << 5.0 << 3.2 << 80.0
                                      << 5.0 << 76.0 << 243.2 << Gramas::Habilita;
    // C: no price proposed; the radio's discount.
    QTest::newRow("C sem preco") << produto("BR0009", "C", "N", 3.0, 80) << false << 1.0 << 1.0 << 3.0 << 0.0 << 15.0
                                 << 0.0 << 0.0 << Gramas::Mantem;
    // D: 1,5 g x 100 = 150; piece discount 10 % -> 135 x 3.
    QTest::newRow("D ouro x gramas") << produto("AN0001", "M", "S", 1.5, 80) << false << 3.0 << 3.0 << 1.5 << 150.0
                                     << 10.0 << 135.0 << 405.0 << Gramas::Desabilita;
    // E: 3 x 19,90 = 59,70 less 10 %.
    QTest::newRow("E preco de lista") << produto("AC0001", "M", "N", 0, 19.9) << false << 3.0 << 3.0 << 0.0 << 19.9
                                      << 10.0 << 17.91 << 53.73 << Gramas::Desabilita;
    QTest::newRow("quantidade 0 vira 1") << produto("AC0001", "M", "N", 0, 19.9) << false << 0.0 << 1.0 << 0.0
                                         << 19.9 << 10.0 << 17.91 << 17.91 << Gramas::Desabilita;
    // Gross order: PRBRUTO as price, grams 0.
    QTest::newRow("A bruto") << produto("CR0001", "C", "S", 2.5, 80, 60) << true << 1.0 << 1.0 << 0.0 << 60.0 << 5.0
                             << 57.0 << 57.0 << Gramas::Desabilita;
    QTest::newRow("C bruto sem gramas") << produto("BR0009", "C", "N", 3.0, 80, 120) << true << 1.0 << 1.0 << 0.0
                                        << 120.0 << 15.0 << 102.0 << 0.0 << Gramas::Mantem;
    // E in a gross order shows PRBRUTO but totals on the list price.
    QTest::newRow("E bruto totaliza pela lista")
        << produto("AC0001", "M", "N", 0.8, 19.9, 25) << true << 3.0 << 3.0 << 0.0 << 25.0 << 10.0 << 22.5 << 53.73
        << Gramas::Desabilita;
    // Gold x grams to 3 decimals: 98,765 x 1,234 = 121,876 01.
    QTest::newRow("A preco a 3 casas")
        << produto("CR0002", "C", "S", 1.234, 0) << false << 1.0 << 1.0 << 1.234 << 121.876 << 5.0 << 115.782 << 115.78
        << Gramas::Desabilita;
    // Grams are cut, not rounded, to 3 decimals.
    QTest::newRow("gramas cortadas") << produto("AN0002", "M", "S", 1.2349, 0) << false << 1.0 << 1.0 << 1.234
                                     << 123.4 << 10.0 << 111.06 << 111.06 << Gramas::Desabilita;
    // 3 x 1,95 = 5,85 less 10 % = 5,265: half a centavo goes up.
    QTest::newRow("total ao centavo") << produto("AC0003", "M", "N", 0, 1.95) << false << 3.0 << 3.0 << 0.0 << 1.95
                                      << 10.0 << 1.755 << 5.27 << Gramas::Desabilita;
}

void TstPrecoItem::proposta()
{
    QFETCH(Produto, prod);
    QFETCH(bool, bruto);
    QFETCH(double, qtDigitada);
    QFETCH(double, qt);
    QFETCH(double, gramas);
    QFETCH(double, unit);
    QFETCH(double, desconto);
    QFETCH(double, liquido);
    QFETCH(double, total);
    QFETCH(Gramas, edit);
    Pedido o = pedido(bruto);
    if (QByteArray(QTest::currentDataTag()) == "A preco a 3 casas")
        o.indice = 98.765;
    const Linha l = PropoeProduto(prod, o, qtDigitada);
    QCOMPARE(l.qt, qt);
    QCOMPARE(l.gramas, gramas);
    QCOMPARE(l.unit, unit);
    QCOMPARE(l.desconto, desconto);
    QCOMPARE(l.liquido, liquido);
    QCOMPARE(l.total, total);
    QCOMPARE(l.editGramas, edit);
}

// Leaving the quantity: the class rule again, half units for 'MEIA'.
void TstPrecoItem::saiQuantidade_data()
{
    QTest::addColumn<Produto>("prod");
    QTest::addColumn<double>("qtEditor");
    QTest::addColumn<double>("descontoEditor");
    QTest::addColumn<double>("qt");
    QTest::addColumn<double>("desconto");
    QTest::addColumn<double>("total");

    const Produto meia = produto("AC0005", "M", "N", 0, 10, 0, QStringLiteral("MEIA"));
    QTest::newRow("meia acima da metade sobe") << meia << 2.7 << 10.0 << 3.0 << 10.0 << 27.0;
    QTest::newRow("meia abaixo da metade corta") << meia << 2.3 << 10.0 << 2.0 << 10.0 << 18.0;
    QTest::newRow("meia exata fica") << meia << 2.5 << 10.0 << 2.5 << 10.0 << 22.5;
    QTest::newRow("inteiro nao arredonda")
        << produto("AC0006", "M", "N", 0, 10) << 2.7 << 10.0 << 2.7 << 10.0 << 24.3;
    QTest::newRow("vazio vira 1") << produto("AC0006", "M", "N", 0, 10) << 0.0 << 10.0 << 1.0 << 10.0 << 9.0;
    // The radio's 20 % typed before gives way to the customer's discount.
    QTest::newRow("desconto do cliente volta")
        << produto("AC0006", "M", "N", 0, 10) << 1.0 << 20.0 << 1.0 << 10.0 << 9.0;
    // Class C keeps the radio's discount.
    QTest::newRow("C fica com a forma") << produto("BR0009", "C", "N", 2, 80) << 1.0 << 20.0 << 1.0 << 15.0 << 0.0;
}

void TstPrecoItem::saiQuantidade()
{
    QFETCH(Produto, prod);
    QFETCH(double, qtEditor);
    QFETCH(double, descontoEditor);
    QFETCH(double, qt);
    QFETCH(double, desconto);
    QFETCH(double, total);
    Linha editor = PropoeProduto(prod, pedido(), 1);
    editor.qt = qtEditor;
    editor.desconto = descontoEditor;
    const Linha l = SaiQuantidade(prod, pedido(), editor);
    QCOMPARE(l.qt, qt);
    QCOMPARE(l.desconto, desconto);
    QCOMPARE(l.total, total);
}

// Grams typed into the editor (classes B and C, and after the quantity for
// A and D whose price follows the grams shown).
void TstPrecoItem::gramasDigitadas_data()
{
    QTest::addColumn<Produto>("prod");
    QTest::addColumn<bool>("bruto");
    QTest::addColumn<double>("gramas");
    QTest::addColumn<double>("qt");
    QTest::addColumn<double>("unit");
    QTest::addColumn<double>("total");

    // B is priced by weight: 76 x 4 g, the quantity does not count.
    QTest::newRow("B por peso") << produto("PU0001", "C", "N", 3.2, 80) << false << 4.0 << 7.0 << 80.0 << 304.0;
    // C in a gross order: PRBRUTO 120 less 15 % x 2 g typed.
    QTest::newRow("C bruto com gramas") << produto("BR0009", "C", "N", 3.0, 80, 120) << true << 2.0 << 1.0 << 120.0
                                        << 204.0;
    // D: the gold value follows the grams shown when the quantity is left.
    QTest::newRow("D segue as gramas") << produto("AN0001", "M", "S", 1.5, 0) << false << 2.0 << 2.0 << 200.0
                                       << 360.0;
}

void TstPrecoItem::gramasDigitadas()
{
    QFETCH(Produto, prod);
    QFETCH(bool, bruto);
    QFETCH(double, gramas);
    QFETCH(double, qt);
    QFETCH(double, unit);
    QFETCH(double, total);
    const Pedido o = pedido(bruto);
    Linha l = PropoeProduto(prod, o, qt);
    l.gramas = gramas;
    const Classe c = ClasseDoProduto(prod);
    if (c == Classe::A || c == Classe::D)
        l = SaiQuantidade(prod, o, l);
    else
        CalculaTotal(prod, l);
    QCOMPARE(l.unit, unit);
    QCOMPARE(l.total, total);
}

void TstPrecoItem::formaDePagamento_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<double>("desconto");
    QTest::newRow("00%") << 0 << 0.0;
    QTest::newRow("10%") << 1 << 10.0;
    QTest::newRow("15%") << 2 << 15.0;
    QTest::newRow("20%") << 3 << 20.0;
    QTest::newRow("nenhum") << -1 << 0.0;
}

void TstPrecoItem::formaDePagamento()
{
    QFETCH(int, item);
    QFETCH(double, desconto);
    QCOMPARE(DescontoDaForma(item), desconto);
}

void TstPrecoItem::quantidade_data()
{
    QTest::addColumn<double>("qt");
    QTest::addColumn<bool>("aceita");
    QTest::newRow("um") << 1.0 << true;
    QTest::newRow("fracao") << 0.5 << true;
    QTest::newRow("zero") << 0.0 << false;
    QTest::newRow("negativa") << -2.0 << false;
    QTest::newRow("nao numero") << std::numeric_limits<double>::quiet_NaN() << false;
}

void TstPrecoItem::quantidade()
{
    QFETCH(double, qt);
    QFETCH(bool, aceita);
    QCOMPARE(ValidaQuantidade(qt).isEmpty(), aceita);
    if (!aceita)
        QCOMPARE(ValidaQuantidade(qt), QStringLiteral("Corrija a quantidade do produto ou serviço."));
}

void TstPrecoItem::trunca_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<int>("casas");
    QTest::addColumn<double>("esperado");
    QTest::newRow("corta") << 1.2349 << 3 << 1.234;
    QTest::newRow("0,3 binario") << 0.3 << 3 << 0.3;
    QTest::newRow("66,666...") << 200.0 / 3.0 << 3 << 66.666;
    QTest::newRow("negativo para o zero") << -0.2345 << 3 << -0.234;
    QTest::newRow("duas casas") << 25.1875 << 2 << 25.18;
    QTest::newRow("nao numero") << std::numeric_limits<double>::infinity() << 3 << 0.0;
}

void TstPrecoItem::trunca()
{
    QFETCH(double, valor);
    QFETCH(int, casas);
    QFETCH(double, esperado);
    QCOMPARE(Trunca(valor, casas), esperado);
}


// Only a piece priced by the gold value goes without a price when that value
// is 0; a gross document prices by the gross price instead.
void TstPrecoItem::semValorOuro_data()
{
    QTest::addColumn<Produto>("p");
    QTest::addColumn<double>("indice");
    QTest::addColumn<bool>("bruto");
    QTest::addColumn<bool>("recusa");
    QTest::newRow("A, gold 0") << produto("CO0001", "C", "S", 2.5, 100) << 0.0 << false << true;
    QTest::newRow("D, gold 0") << produto("AN0001", "M", "S", 1.2, 100) << 0.0 << false << true;
    QTest::newRow("D, gold set") << produto("AN0001", "M", "S", 1.2, 100) << 150.0 << false << false;
    QTest::newRow("D, gold 0, gross") << produto("AN0001", "M", "S", 1.2, 100, 40) << 0.0 << true << false;
    QTest::newRow("B, gold 0") << produto("PU0001", "C", "N", 3, 20) << 0.0 << false << false;
    QTest::newRow("E, gold 0") << produto("BR0001", "M", "N", 0, 50) << 0.0 << false << false;
}

void TstPrecoItem::semValorOuro()
{
    QFETCH(Produto, p);
    QFETCH(double, indice);
    QFETCH(bool, bruto);
    QFETCH(bool, recusa);
    Pedido o = pedido(bruto);
    o.indice = indice;
    const QString m = FaltaValorOuro(p, o);
    QCOMPARE(!m.isEmpty(), recusa);
    if (recusa) {
        QVERIFY2(m.startsWith(QStringLiteral("O produto ") + p.Referencia + QStringLiteral(" é vendido")), qPrintable(m));
        QVERIFY(m.contains(QStringLiteral("\"Valor do Ouro (Venda):\"")));
        // What the line would be given: nothing.
        QCOMPARE(PropoeProduto(p, o, 1).unit, 0.0);
    }
}

// A line with no price at all is refused, saying why: a class C chain
// outside a gross document (a ring of list price 2.500,00 filed as a chain
// would go in at 0,000), a gross price of 0, a list price or gold weight of
// 0. A line that has a price goes in, its total 0 or not: the gross chain
// whose grams are 0, a discount of 100 %, the gross piece totalled on its
// list price while its gross price is 0.
void TstPrecoItem::semPreco_data()
{
    QTest::addColumn<Produto>("p");
    QTest::addColumn<bool>("bruto");
    QTest::addColumn<double>("desconto");   // < 0: the proposed one
    QTest::addColumn<QString>("inicio");    // of the message; empty: accepted
    QTest::newRow("C ring 2.500,00") << produto("AN0101", "C", "N", 0, 2500) << false << -1.0
                                     << "O produto AN0101 é uma corrente que não é vendida pelo peso em ouro";
    QTest::newRow("C gross with its gross price") << produto("AN0101", "C", "N", 3, 2500, 1800) << true << -1.0 << "";
    QTest::newRow("C gross, gross price 0") << produto("AN0101", "C", "N", 3, 2500, 0) << true << -1.0
                                            << "O produto AN0101 está com o preço bruto em 0,00";
    QTest::newRow("E list price 0") << produto("BR0002", "M", "N", 0, 0) << false << -1.0
                                    << "O produto BR0002 não tem preço";
    QTest::newRow("A no gold weight") << produto("CR0003", "C", "S", 0, 80) << false << -1.0
                                      << "O produto CR0003 não tem preço";
    QTest::newRow("A gold value 0") << produto("CR0003", "C", "S", 2, 80) << false << -1.0
                                    << "O produto CR0003 é vendido pelo peso em ouro";
    QTest::newRow("B no grams") << produto("PU0004", "C", "N", 0, 80) << false << -1.0 << "";
    QTest::newRow("E discount 100 %") << produto("BR0005", "M", "N", 0, 30) << false << 100.0 << "";
    QTest::newRow("E gross, gross price 0") << produto("BR0006", "M", "N", 0, 30, 0) << true << -1.0 << "";
}

void TstPrecoItem::semPreco()
{
    QFETCH(Produto, p);
    QFETCH(bool, bruto);
    QFETCH(double, desconto);
    QFETCH(QString, inicio);
    Pedido o = pedido(bruto);
    if (QByteArray(QTest::currentDataTag()) == "A gold value 0")
        o.indice = 0;
    Linha l = PropoeProduto(p, o, 1);
    if (desconto >= 0) {
        l.desconto = desconto;
        CalculaTotal(p, l);
    }
    const QString m = FaltaPreco(p, o, l);
    QVERIFY2(inicio.isEmpty() ? m.isEmpty() : m.startsWith(inicio), qPrintable(m));
    if (!m.isEmpty()) {
        QCOMPARE(l.unit, 0.0);
        QCOMPARE(l.total, 0.0);
    }
    if (QByteArray(QTest::currentDataTag()) == "C ring 2.500,00") {
        // What to do about it: the unit price is not typed here, the product's line can change.
        QVERIFY(m.contains(QStringLiteral("O preço unitário teria de ser digitado")));
        QVERIFY(m.contains(QStringLiteral("altere a linha do produto")));
    }
}

// A line the order documents hold in their cells: up to 999.999,999 units,
// a unit of 9.999.999,999 and a total of 99.999.999,99; past any of them
// the writers refuse it naming what is too large.
void TstPrecoItem::foraDaImpressao_data()
{
    QTest::addColumn<double>("qt");
    QTest::addColumn<double>("punit");
    QTest::addColumn<double>("vlliq");
    QTest::addColumn<QString>("nomeia");   // a part of the refusal; empty: taken
    QTest::newRow("loja") << 3.0 << 100.0 << 300.0 << QString();
    QTest::newRow("no teto") << 10.0 << 9999999.999 << 99999999.99 << QString();
    QTest::newRow("quantidade") << 1000000.0 << 1.0 << 1000000.0 << QStringLiteral("Quantidade");
    QTest::newRow("unitario") << 1.0 << 10000000.0 << 10000000.0 << QStringLiteral("\"Unit\"");
    QTest::newRow("total") << 11.0 << 9999999.999 << 109999999.99 << QStringLiteral("Total do item");
    QTest::newRow("troca") << -10.0 << -9999999.999 << -99999999.99 << QString();
}

void TstPrecoItem::foraDaImpressao()
{
    QFETCH(double, qt);
    QFETCH(double, punit);
    QFETCH(double, vlliq);
    QFETCH(QString, nomeia);
    const QString m = ForaDaImpressao(qt, punit, vlliq);
    QVERIFY2(nomeia.isEmpty() ? m.isEmpty() : m.contains(nomeia), qPrintable(m));
}

QTEST_GUILESS_MAIN(TstPrecoItem)
#include "tst_precoitem.moc"
