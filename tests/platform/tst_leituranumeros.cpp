/*
 * Feeds typed text, stored doubles, discounts and sums to the number functions of
 * platform/leituranumeros.h and compares what comes back with tables of expected results. Each
 * slot ending in _data fills a table, and QtTest then runs the slot of the same name once per row,
 * so rows are independent and the class keeps no state. A RegraNumero says what a box takes; the
 * reading and checking functions answer with a LeituraNumero holding the verdict, the value and
 * the message for the user. Expected amounts are mostly whole units of the rule's last decimal,
 * which avoids binary fractions. The sample and formatting tests close the circle by reading the
 * produced text back under the same rule.
 */
#include "platform/leituranumeros.h"

#include <QTest>

#include <cmath>

// Lets RegraNumero travel in test columns, which go through Qt's meta-type system. It must stand
// at global scope, before the first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(RegraNumero)

// The one reader of typed numbers: each kind of box, what it reads and what
// it refuses (always naming the field, never rounding or cutting).
class TstLeituraNumeros : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest pairs the slots by name: renaming one without its _data twin leaves the test without
    // its rows, and QFETCH then has nothing to fetch.
    void leNumero_data();
    void leNumero();
    void mensagens_data();
    void mensagens();
    void confereNumero_data();
    void confereNumero();
    void confereDescontos_data();
    void confereDescontos();
    void confereSoma_data();
    void confereSoma();
    void amostraDoCampo_data();
    void amostraDoCampo();
    void formatarNumero_data();
    void formatarNumero();
};

// Refused rows carry 0 units only to fill the column; leNumero() compares the units of accepted
// rows alone.
void TstLeituraNumeros::leNumero_data()
{
    // Names and types here must match the QFETCH calls in leNumero(), and the order of the columns
    // is the order of the << values in each row.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<RegraNumero>("regra");
    QTest::addColumn<bool>("ok");
    // With two decimals "2,5" is 250 units, with three it would be 2500.
    QTest::addColumn<qint64>("unidades");   // in units of the rule's last decimal

    const RegraNumero dinheiro = RegraNumero::dinheiro();
    const RegraNumero dinheiroNeg = RegraNumero::dinheiro(true);
    // medida and valor can keep the same number of decimals and still read a lone point
    // differently: "1.500" is one and a half under medida(3) and fifteen hundred under valor(3).
    const RegraNumero gramas = RegraNumero::medida(3);
    const RegraNumero taxa4 = RegraNumero::medida(4);
    const RegraNumero preco3 = RegraNumero::valor(3);
    const RegraNumero preco4 = RegraNumero::valor(4);
    const RegraNumero qt = RegraNumero::quantidade();
    // The unit rule refuses fractions but still counts in thousandths, so "3" is expected as 3000.
    const RegraNumero unidade = RegraNumero::quantidade(true);
    const RegraNumero inteiro = RegraNumero::inteiro();
    const RegraNumero pequeno = RegraNumero::inteiro(1, 999);

    // Money as Brazilians write it.
    QTest::newRow("milhar e centavos") << "5.000,00" << dinheiro << true << qint64(500000);
    // A missing decimal is filled with zero: 1234,5 becomes 1234,50, or 123450 cents.
    QTest::newRow("milhar e uma casa") << "1.234,5" << dinheiro << true << qint64(123450);
    // Exactly three digits after a lone point make it a thousands mark in a two-decimal box:
    // 1234,00, not 1,23.
    QTest::newRow("ponto de milhar") << "1.234" << dinheiro << true << qint64(123400);
    QTest::newRow("milhoes") << "1.234.567" << dinheiro << true << qint64(123456700);
    // One or two digits after the point cannot be a thousands group, so here the point stands for
    // the comma.
    QTest::newRow("tecla decimal do teclado") << "2.5" << dinheiro << true << qint64(250);
    QTest::newRow("tecla decimal duas casas") << "12.50" << dinheiro << true << qint64(1250);
    QTest::newRow("virgula") << "2,5" << dinheiro << true << qint64(250);
    QTest::newRow("so decimais") << ",5" << dinheiro << true << qint64(50);
    QTest::newRow("virgula no fim") << "12," << dinheiro << true << qint64(1200);
    QTest::newRow("brancos") << "  10,00 " << dinheiro << true << qint64(1000);
    // The third decimal is accepted because it is zero and dropping it loses nothing; "10,005"
    // below is refused for the same position.
    QTest::newRow("zeros a mais nas casas") << "10,000" << dinheiro << true << qint64(1000);
    QTest::newRow("mascara de moeda") << "R$ 1.234,56" << dinheiro << true << qint64(123456);
    // No thousands group starts with a lone zero, so the point is decimal despite its three
    // digits: 0,250 loses its last zero and gives 25 cents.
    QTest::newRow("zero e ponto de milhar nao") << "0.250" << dinheiro << true << qint64(25);
    // The top is fifteen nines in cents, well under 2^53, so a double can still hold the unit
    // count exactly.
    QTest::newRow("maior valor") << "9.999.999.999.999,99" << dinheiro << true << qint64(999999999999999);
    QTest::newRow("negativo aceito") << "-0,01" << dinheiroNeg << true << qint64(-1);
    // An empty box is accepted as zero; the vazio flag checked in leNumero() is what tells it from
    // a typed 0.
    QTest::newRow("vazio") << "" << dinheiro << true << qint64(0);
    // Refused, never read as another amount.
    QTest::newRow("negativo recusado") << "-0,01" << dinheiro << false << qint64(0);
    QTest::newRow("tres casas") << "10,005" << dinheiro << false << qint64(0);
    QTest::newRow("ponto com quatro casas") << "1.2345" << dinheiro << false << qint64(0);
    // Four digits before the point rule out a thousands group, and three after it are one decimal
    // too many, so neither reading holds.
    QTest::newRow("ponto ambiguo") << "1234.567" << dinheiro << false << qint64(0);
    QTest::newRow("grupo torto") << "1.23,4" << dinheiro << false << qint64(0);
    // The last group has one digit: with two points neither can be the decimal mark, and the
    // grouping is broken.
    QTest::newRow("pontos tortos") << "1.234.5" << dinheiro << false << qint64(0);
    QTest::newRow("duas virgulas") << "1,2,3" << dinheiro << false << qint64(0);
    QTest::newRow("ponto depois da virgula") << "1,234.5" << dinheiro << false << qint64(0);
    QTest::newRow("expoente") << "1e15" << dinheiro << false << qint64(0);
    QTest::newRow("nao cabe") << "1000000000000000" << dinheiro << false << qint64(0);
    // One cent past the top accepted above, which pins the limit from both sides.
    QTest::newRow("nao cabe por pouco") << "10.000.000.000.000,00" << dinheiro << false << qint64(0);
    QTest::newRow("letras") << "abc" << dinheiro << false << qint64(0);
    // Uses the rule that takes negatives, so the refusal comes from the missing digits and not
    // from the sign.
    QTest::newRow("so sinal") << "-" << dinheiroNeg << false << qint64(0);
    // Blanks are dropped at the ends only; joining the two parts would turn a typing slip into
    // 1234.
    QTest::newRow("espaco no meio") << "1 234" << dinheiro << false << qint64(0);

    // Boxes of three or more decimals: a single point is the comma.
    QTest::newRow("gramas ponto") << "0.250" << gramas << true << qint64(250);
    // The money rule would take text of this shape as thousands; here it is 1,250, or 1250
    // thousandths.
    QTest::newRow("gramas um ponto") << "1.250" << gramas << true << qint64(1250);
    QTest::newRow("gramas milhar e virgula") << "1.234,5" << gramas << true << qint64(1234500);
    // Two points cannot both be decimal marks, so they group thousands even in a box where a
    // single point is the comma.
    QTest::newRow("gramas milhoes") << "1.234.567" << gramas << true << qint64(1234567000);
    QTest::newRow("gramas quatro casas") << "1,2345" << gramas << false << qint64(0);
    QTest::newRow("taxa quatro casas") << "1.2345" << taxa4 << true << qint64(12345);
    QTest::newRow("taxa cinco casas") << "0,00001" << taxa4 << false << qint64(0);
    QTest::newRow("gramas 1.500") << "1.500" << gramas << true << qint64(1500);
    // The comma settles the matter: once it is there, the point before it can only group
    // thousands. Compare "1.500" just above, read as one and a half.
    QTest::newRow("gramas 1.500,5") << "1.500,5" << gramas << true << qint64(1500500);
    QTest::newRow("gramas 0,250") << "0,250" << gramas << true << qint64(250);
    QTest::newRow("gramas 2.5") << "2.5" << gramas << true << qint64(2500);

    // Money kept at three or four decimals: a point groups thousands, as in
    // every money box; a single point that groups none is refused, since the
    // keypad's point cannot be this box's decimal mark before three digits.
    QTest::newRow("preco 1.500") << "1.500" << preco3 << true << qint64(1500000);
    QTest::newRow("preco 2.000") << "2.000" << preco3 << true << qint64(2000000);
    QTest::newRow("preco 1.500,5") << "1.500,5" << preco3 << true << qint64(1500500);
    QTest::newRow("preco 0,250") << "0,250" << preco3 << true << qint64(250);
    QTest::newRow("preco tres casas") << "12,345" << preco3 << true << qint64(12345);
    QTest::newRow("preco milhoes") << "1.234.567" << preco3 << true << qint64(1234567000);
    // Refused although the two-decimal money box takes it as 2,50. Accepting it here would let
    // "2.5" mean two and a half while "2.500" means two thousand five hundred.
    QTest::newRow("preco 2.5") << "2.5" << preco3 << false << qint64(0);
    QTest::newRow("preco 12.50") << "12.50" << preco3 << false << qint64(0);
    QTest::newRow("preco 0.250") << "0.250" << preco3 << false << qint64(0);
    QTest::newRow("preco ponto sem milhar") << "1234.567" << preco3 << false << qint64(0);
    QTest::newRow("preco quatro casas") << "1,2345" << preco3 << false << qint64(0);
    // Fifteen hundred in ten-thousandths: 1500 x 10000 = 15000000.
    QTest::newRow("preco4 1.500") << "1.500" << preco4 << true << qint64(15000000);
    QTest::newRow("preco4 1.2345") << "1.2345" << preco4 << false << qint64(0);
    // Changed on a copy so that the other rows keep the plain rule. With pontoDecimal set, the
    // "1.500" read above as 15000000 units becomes 1,5000, or 15000.
    RegraNumero precoTeclaVirgula = preco4;
    precoTeclaVirgula.pontoDecimal = true;
    QTest::newRow("preco ponto como virgula") << "1.500" << precoTeclaVirgula << true << qint64(15000);
    // A box that takes no more than its print holds.
    const RegraNumero indice = RegraNumero::medida(3).ate(999999.999);
    // On a rule that takes negatives the ceiling bounds both ends, as the two saldo rows show.
    const RegraNumero saldo = RegraNumero::dinheiro(true).ate(9999999.99);
    QTest::newRow("teto") << "999.999,999" << indice << true << qint64(999999999);
    QTest::newRow("passa do teto") << "1.000.000" << indice << false << qint64(0);
    QTest::newRow("teto negativo") << "-9.999.999,99" << saldo << true << qint64(-999999999);
    QTest::newRow("abaixo do teto negativo") << "-10.000.000,00" << saldo << false << qint64(0);

    // Quantities, and the unit rule.
    QTest::newRow("quantidade ponto") << "1.250" << qt << true << qint64(1250);
    QTest::newRow("quantidade milhar") << "1.234,5" << qt << true << qint64(1234500);
    QTest::newRow("unidade inteira") << "3" << unidade << true << qint64(3000);
    QTest::newRow("unidade milhar") << "1.000,000" << unidade << true << qint64(1000000);
    // The plain quantity rule reads "1.250" as one and a quarter; a unit box takes no fraction, so
    // the point of "1.234" groups thousands and gives 1234 units, stored as 1234000.
    QTest::newRow("unidade ponto de milhar") << "1.234" << unidade << true << qint64(1234000);
    QTest::newRow("unidade fracao") << "0,1" << unidade << false << qint64(0);
    QTest::newRow("unidade fracao ponto") << "2.5" << unidade << false << qint64(0);

    // Whole numbers within the column.
    QTest::newRow("inteiro") << "42" << inteiro << true << qint64(42);
    QTest::newRow("inteiro milhar") << "1.234" << inteiro << true << qint64(1234);
    // Decimals are tolerated in a whole-number box when they are zeros; "2,5" is not rounded.
    QTest::newRow("inteiro com ,00") << "12,00" << inteiro << true << qint64(12);
    // The largest signed 32-bit value, followed by the first one past it.
    QTest::newRow("inteiro maior INT") << "2.147.483.647" << inteiro << true << qint64(2147483647);
    QTest::newRow("inteiro passa do INT") << "2147483648" << inteiro << false << qint64(0);
    QTest::newRow("inteiro com fracao") << "2,5" << inteiro << false << qint64(0);
    QTest::newRow("inteiro ponto decimal") << "2.5" << inteiro << false << qint64(0);
    QTest::newRow("inteiro negativo") << "-1" << inteiro << false << qint64(0);
    QTest::newRow("faixa abaixo") << "0" << pequeno << false << qint64(0);
    // Read as one thousand, which the range of 1 to 999 refuses; it is not taken as 1,000.
    QTest::newRow("faixa acima") << "1.000" << pequeno << false << qint64(0);
    QTest::newRow("faixa dentro") << "999" << pequeno << true << qint64(999);
}

void TstLeituraNumeros::leNumero()
{
    QFETCH(QString, texto);
    QFETCH(RegraNumero, regra);
    QFETCH(bool, ok);
    QFETCH(qint64, unidades);

    // The caption is given with its colon, while the message is expected to quote the name without
    // it.
    const LeituraNumero l = LeNumero(texto, QStringLiteral("Limite de Crédito:"), regra);
    QCOMPARE(l.ok, ok);
    if (ok) {
        // This is the exact check. QCOMPARE on doubles, used for valor below, allows a small
        // relative difference.
        QCOMPARE(l.unidades, unidades);
        QCOMPARE(l.mensagem, QString());
        // Text of blanks alone counts as empty, hence the trim before comparing.
        QCOMPARE(l.vazio, texto.trimmed().isEmpty());
        // The double is the nearest one to the decimal text.
        const int casas = regra.tipo == TipoNumero::Inteiro ? 0 : regra.casas;
        QCOMPARE(l.valor, double(unidades) / std::pow(10.0, casas));
    } else {
        QVERIFY2(l.mensagem.contains(QStringLiteral("\"Limite de Crédito\"")), qPrintable(l.mensagem));
        // A refused text leaves zero in valor, not the part that could be read.
        QCOMPARE(l.valor, 0.0);
    }
}

// The expected texts are whole sentences, so any change of wording, range or example in the reader
// must be repeated here.
void TstLeituraNumeros::mensagens_data()
{
    QTest::addColumn<RegraNumero>("regra");
    QTest::addColumn<QString>("mensagem");

    QTest::newRow("dinheiro") << RegraNumero::dinheiro()
                              << "O valor digitado em \"Valor\" não é válido: informe um valor de 0,00 a "
                                 "9.999.999.999.999,99, com até 2 casas decimais (ex.: 1.234,56).";
    QTest::newRow("dinheiro negativo") << RegraNumero::dinheiro(true)
                                       << "O valor digitado em \"Valor\" não é válido: informe um valor de "
                                          "-9.999.999.999.999,99 a 9.999.999.999.999,99, com até 2 casas decimais "
                                          "(ex.: 1.234,56).";
    QTest::newRow("gramas") << RegraNumero::medida(3)
                            << "O valor digitado em \"Valor\" não é válido: informe um valor de 0,000 a "
                               "999.999.999.999,999, com até 3 casas decimais (ex.: 1,250).";
    // Same text as medida(3): the two rules differ in how they read a point, not in the range or
    // decimals they announce.
    QTest::newRow("preco tres casas") << RegraNumero::valor(3)
                                      << "O valor digitado em \"Valor\" não é válido: informe um valor de 0,000 a "
                                         "999.999.999.999,999, com até 3 casas decimais (ex.: 1,250).";
    // The ceiling replaces the upper figure alone; the lower one stays at 0,000.
    QTest::newRow("gramas com teto") << RegraNumero::medida(3).ate(999999.999)
                                     << "O valor digitado em \"Valor\" não é válido: informe um valor de 0,000 a "
                                        "999.999,999, com até 3 casas decimais (ex.: 1,250).";
    QTest::newRow("quantidade") << RegraNumero::quantidade()
                                << "A quantidade digitada em \"Valor\" não é válida: informe uma quantidade de 0,000 a "
                                   "999.999.999.999,999, com até 3 casas decimais (ex.: 1,250).";
    // The limits are written without decimals, since a unit box would refuse a fraction.
    QTest::newRow("unidade") << RegraNumero::quantidade(true)
                             << "A quantidade digitada em \"Valor\" não é válida: este produto é vendido por unidade, "
                                "informe uma quantidade inteira de 0 a 999.999.999.999.";
    QTest::newRow("inteiro") << RegraNumero::inteiro()
                             << "O número digitado em \"Valor\" não é válido: informe um número inteiro de 0 a "
                                "2.147.483.647.";
}

// "abc" is no number under any rule, so the message depends on the rule alone.
void TstLeituraNumeros::mensagens()
{
    QFETCH(RegraNumero, regra);
    QFETCH(QString, mensagem);
    // The trailing colon and dots of a caption are not part of the name.
    QCOMPARE(LeNumero(QStringLiteral("abc"), QStringLiteral("Valor.....:"), regra).mensagem, mensagem);
}

// These values arrive as doubles, so there is no text to judge: what counts is whether the double
// stands for a number the rule could hold.
void TstLeituraNumeros::confereNumero_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<RegraNumero>("regra");
    QTest::addColumn<bool>("ok");

    QTest::newRow("centavos") << 1234.56 << RegraNumero::dinheiro() << true;
    // The sum is 0.30000000000000004 in binary; that noise must pass as 0,30, while the real third
    // decimal of 10.005 must not.
    QTest::newRow("soma binaria") << 0.1 + 0.2 << RegraNumero::dinheiro() << true;
    QTest::newRow("tres casas") << 10.005 << RegraNumero::dinheiro() << false;
    QTest::newRow("1e15") << 1e15 << RegraNumero::dinheiro() << false;
    // At this size neighbouring doubles lie about 0.002 apart, so the cents are still distinct but
    // the binary noise is far larger than in 0.1 + 0.2.
    QTest::newRow("maior valor") << 9999999999999.99 << RegraNumero::dinheiro() << true;
    QTest::newRow("infinito") << qInf() << RegraNumero::dinheiro() << false;
    // Comparisons with NaN are false, so a plain test for below the minimum or above the maximum
    // would let it through.
    QTest::newRow("nan") << qQNaN() << RegraNumero::dinheiro() << false;
    QTest::newRow("negativo") << -1.0 << RegraNumero::dinheiro() << false;
    // Closer to a whole cent than 0.1 + 0.2 is, yet refused: nearness alone is not enough, because
    // accepting it would turn a nonzero value into zero.
    QTest::newRow("minusculo") << 1e-20 << RegraNumero::dinheiro() << false;
    QTest::newRow("unidade fracao") << 0.1 << RegraNumero::quantidade(true) << false;
    QTest::newRow("unidade inteira") << 3.0 << RegraNumero::quantidade(true) << true;
    QTest::newRow("quantidade gramas") << 0.25 << RegraNumero::quantidade() << true;
}

void TstLeituraNumeros::confereNumero()
{
    QFETCH(double, valor);
    QFETCH(RegraNumero, regra);
    QFETCH(bool, ok);
    const LeituraNumero l = ConfereNumero(valor, QStringLiteral("Valor"), regra);
    QCOMPARE(l.ok, ok);
    if (ok)
        QCOMPARE(l.valor, valor);
    else
        QVERIFY(l.mensagem.contains(QStringLiteral("\"Valor\"")));
}

// A discount or deductions off a base: taken up to the base, the base
// included; past it (or below zero) refused naming the box with which they
// pass it. The boxes are named "A", "B", "C" in order.
void TstLeituraNumeros::confereDescontos_data()
{
    QTest::addColumn<double>("base");
    QTest::addColumn<QList<double>>("descontos");
    QTest::addColumn<QString>("mensagem");   // empty: taken

    QTest::newRow("parte") << 875.0 << QList<double>{100} << QString();
    QTest::newRow("a base toda") << 875.0 << QList<double>{875} << QString();
    QTest::newRow("um centavo acima") << 875.0 << QList<double>{875.01}
                                      << "O campo \"A\" não pode ser maior que o valor (875,00).";
    QTest::newRow("acima") << 875.0 << QList<double>{1000}
                           << "O campo \"A\" não pode ser maior que o valor (875,00).";
    QTest::newRow("negativo") << 875.0 << QList<double>{-0.01} << "O campo \"A\" não aceita valor negativo.";
    // As doubles 0.1 + 0.2 is greater than 0.3, so a bare comparison would refuse a discount equal
    // to its base.
    QTest::newRow("binario na base") << 0.3 << QList<double>{0.1 + 0.2} << QString();
    QTest::newRow("soma na base") << 1000.0 << QList<double>{400, 600, 0} << QString();
    // The sum runs in box order: 400 fits, 400 + 700 = 1100 passes 1000, so "B" is named although
    // neither amount exceeds the base by itself.
    QTest::newRow("soma passa no segundo")
        << 1000.0 << QList<double>{400, 700, 0}
        << "Os descontos não podem ser maiores que o valor (1.000,00): com o campo \"B\" eles somam 1.100,00.";
}

void TstLeituraNumeros::confereDescontos()
{
    QFETCH(double, base);
    QFETCH(QList<double>, descontos);
    QFETCH(QString, mensagem);
    QList<QPair<QString, double>> campos;
    for (int i = 0; i < descontos.size(); ++i)
        campos.append({QString(QChar(u'A' + i)) + QLatin1Char(':'), descontos.at(i)});
    // One discount goes through ConfereDesconto and several through ConfereDescontos, because
    // their messages differ. "o valor" is the name of the base that both put into the sentence.
    const LeituraNumero l = descontos.size() == 1
        ? ConfereDesconto(descontos.first(), base, campos.first().first, QStringLiteral("o valor"))
        : ConfereDescontos(campos, base, QStringLiteral("o valor"));
    // An empty message and ok must go together: a refusal always explains itself, an acceptance
    // says nothing.
    QCOMPARE(l.mensagem, mensagem);
    QCOMPARE(l.ok, mensagem.isEmpty());
}

// A stored sum from a stored amount and what boxes add or take: taken up to
// what a money column keeps, refused past it naming the box with which it
// passes. The boxes are named "A", "B", "C" in order.
void TstLeituraNumeros::confereSoma_data()
{
    QTest::addColumn<qint64>("base");
    QTest::addColumn<QList<qint64>>("parcelas");
    QTest::addColumn<QString>("mensagem");   // empty: taken

    // The money limit in cents, 9.999.999.999.999,99.
    const qint64 maximo = Q_INT64_C(999999999999999);
    QTest::newRow("juros num titulo") << Q_INT64_C(87500) << QList<qint64>{1000, -500} << QString();
    QTest::newRow("no maximo") << maximo - 100 << QList<qint64>{100} << QString();
    // The running sum goes one cent past the limit and comes back. Only the final sum decides, so
    // a check that stopped at the first excess would refuse this wrongly.
    QTest::newRow("passa e volta ao maximo") << maximo << QList<qint64>{1, -1} << QString();
    QTest::newRow("juros enormes")
        << Q_INT64_C(87500) << QList<qint64>{maximo, 0}
        << "O campo \"A\" leva a soma a 10.000.000.000.874,99, além do que se pode guardar (9.999.999.999.999,99).";
    // Integer division gives 499999999999999 for the half; adding 500000000000001 makes 10^15
    // cents, one past the limit. The zero in "C" shows that the box that passed it is named, not
    // the last one.
    QTest::newRow("passa no segundo")
        << Q_INT64_C(0) << QList<qint64>{maximo / 2, maximo / 2 + 2, 0}
        << "O campo \"B\" leva a soma a 10.000.000.000.000,00, além do que se pode guardar (9.999.999.999.999,99).";
    QTest::newRow("abaixo do minimo")
        << -maximo << QList<qint64>{-1}
        << "O campo \"A\" leva a soma a -10.000.000.000.000,00, além do que se pode guardar (-9.999.999.999.999,99).";
    // Past 64 bits: never a wrapped figure of the other sign.
    QTest::newRow("alem de 64 bits")
        << std::numeric_limits<qint64>::max() << QList<qint64>{1}
        << "O campo \"A\" leva a soma além do que se pode guardar (9.999.999.999.999,99).";
}

void TstLeituraNumeros::confereSoma()
{
    QFETCH(qint64, base);
    QFETCH(QList<qint64>, parcelas);
    QFETCH(QString, mensagem);
    QList<QPair<QString, qint64>> campos;
    qint64 soma = base;
    for (int i = 0; i < parcelas.size(); ++i) {
        campos.append({QString(QChar(u'A' + i)) + QLatin1Char(':'), parcelas.at(i)});
        // Adds only for rows expected to be accepted: in the 64-bit row this addition would itself
        // overflow, which is undefined for signed integers.
        soma += mensagem.isEmpty() ? parcelas.at(i) : 0;
    }
    const LeituraNumero l = ConfereSoma(base, campos, QStringLiteral("a soma"));
    QCOMPARE(l.mensagem, mensagem);
    QCOMPARE(l.ok, mensagem.isEmpty());
    if (l.ok)
        QCOMPARE(l.unidades, soma);
}

// The widest value a shop keeps in a box of each kind, as the screen shows
// it: what every number box must show whole.
void TstLeituraNumeros::amostraDoCampo_data()
{
    QTest::addColumn<RegraNumero>("regra");
    QTest::addColumn<QString>("amostra");

    // The total flag is set by hand on the money rule; it widens the sample by one digit, from
    // 999.999,99 to 9.999.999,99.
    RegraNumero total = RegraNumero::dinheiro();
    total.total = true;
    RegraNumero totalNegativo = RegraNumero::dinheiro(true);
    totalNegativo.total = true;

    QTest::newRow("dinheiro") << RegraNumero::dinheiro() << "999.999,99";
    QTest::newRow("dinheiro negativo") << RegraNumero::dinheiro(true) << "-999.999,99";
    QTest::newRow("preco tres casas") << RegraNumero::valor(3) << "999.999,999";
    QTest::newRow("dinheiro sem casas") << RegraNumero::valor(0) << "999.999";
    QTest::newRow("total de documento") << total << "9.999.999,99";
    QTest::newRow("total negativo") << totalNegativo << "-9.999.999,99";
    QTest::newRow("quantidade") << RegraNumero::quantidade() << "9.999,999";
    QTest::newRow("quantidade duas casas") << RegraNumero::quantidade(false, 2) << "9.999,99";
    QTest::newRow("unidade") << RegraNumero::quantidade(true) << "9.999";
    QTest::newRow("medida duas casas") << RegraNumero::medida(2) << "999,99";
    QTest::newRow("gramas") << RegraNumero::medida(3) << "999,999";
    QTest::newRow("margem negativa") << RegraNumero::medida(2, true) << "-999,99";
    // Whole numbers are shown without thousands points, unlike money and quantities.
    QTest::newRow("inteiro") << RegraNumero::inteiro() << "99999";
    QTest::newRow("inteiro ate 99") << RegraNumero::inteiro(0, 99) << "99";
    QTest::newRow("inteiro negativo") << RegraNumero::inteiro(-2147483647) << "-99999";
    // The sample takes no minus sign here: -999 would be outside the range, and "999" is wider
    // than "-9".
    QTest::newRow("inteiro de -9 a 999") << RegraNumero::inteiro(-9, 999) << "999";
    // A code shows its longest: a whole EAN-13, a bank's three digits.
    QTest::newRow("codigo ean13") << RegraNumero::codigoDe(13) << "9999999999999";
    // A code's sample follows the length given to codigoDe, not the five digits of a plain whole
    // number.
    QTest::newRow("codigo de banco") << RegraNumero::codigoDe(3) << "999";
    // The box's own ceiling, where lower than its kind's.
    QTest::newRow("teto menor") << RegraNumero::valor(2).ate(9999.99) << "9.999,99";
    // A ceiling above the usual sample does not widen it; in the row before, a lower one narrows
    // it.
    QTest::newRow("teto maior") << RegraNumero::medida(3).ate(999999.999) << "999,999";
    QTest::newRow("unidade com teto") << RegraNumero::quantidade(true).ate(250) << "250";
    QTest::newRow("teto de total") << total.ate(50000) << "50.000,00";
}

void TstLeituraNumeros::amostraDoCampo()
{
    QFETCH(RegraNumero, regra);
    QFETCH(QString, amostra);
    QCOMPARE(AmostraDoCampo(regra), amostra);
    // What the box shows, the box reads back.
    QVERIFY2(LeNumero(amostra, QStringLiteral("Valor"), regra).ok, qPrintable(amostra));
}

// A stored value as a box or a grid cell of its rule shows it, read back
// by the same rule as the value itself.
void TstLeituraNumeros::formatarNumero_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<RegraNumero>("regra");
    QTest::addColumn<QString>("texto");
    QTest::newRow("dinheiro") << 117283.2 << RegraNumero::dinheiro() << "117.283,20";
    QTest::newRow("dinheiro inteiro") << 10.0 << RegraNumero::dinheiro() << "10,00";
    QTest::newRow("dinheiro negativo") << -1234.5 << RegraNumero::dinheiro(true) << "-1.234,50";
    // A quantity keeps its three decimals even when the last are zeros, whereas the medida(4) rows
    // below drop zeros past the second.
    QTest::newRow("quantidade") << 1.5 << RegraNumero::quantidade() << "1,500";
    QTest::newRow("quantidade de milhar") << 1250.0 << RegraNumero::quantidade() << "1.250,000";
    QTest::newRow("aliquota de quatro casas") << 17.0 << RegraNumero::medida(4) << "17,00";
    QTest::newRow("aliquota com as quatro") << 0.1234 << RegraNumero::medida(4) << "0,1234";
    // The ",00" matters for reading back: "1.250" alone would be one and a quarter under this
    // rule, while the comma makes the point a thousands mark.
    QTest::newRow("medida de milhar") << 1250.0 << RegraNumero::medida(4) << "1.250,00";
    QTest::newRow("preco de quatro casas") << 2.005 << RegraNumero::valor(4) << "2,005";
    QTest::newRow("codigo") << 123456.0 << RegraNumero::inteiro() << "123456";
}

void TstLeituraNumeros::formatarNumero()
{
    QFETCH(double, valor);
    QFETCH(RegraNumero, regra);
    QFETCH(QString, texto);
    QCOMPARE(FormatarNumero(valor, regra), texto);
    // Reading the text back catches a format that looks right but means another amount under the
    // same rule.
    const LeituraNumero l = LeNumero(texto, QStringLiteral("Valor"), regra);
    QVERIFY2(l.ok, qPrintable(l.mensagem));
    QCOMPARE(l.valor, valor);
}

// Runs on a QCoreApplication, with no display needed, since nothing here creates a window. The moc
// include must follow because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TstLeituraNumeros)
#include "tst_leituranumeros.moc"
