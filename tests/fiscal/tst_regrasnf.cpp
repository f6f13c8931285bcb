/*
 * Checks the invoice arithmetic as pure functions: the taxes of one line, the state-dependent rate
 * and CFOP, and the totals of a whole note with their split over its items. Each check is a pair:
 * the _data slot fills a table and the slot of the same name runs once per row, so a column's name
 * and type must match in both. QTEST compares a result with the column it names. Amounts go in as
 * doubles in reais, and the note's totals come back as qint64 centavos, which is why those are
 * compared exactly. Compact strings describe the lines of a note and are parsed in the test
 * itself. The slots share no state and can run in any order.
 */
#include "fiscal/regrasnf.h"
#include "fiscal/totaisnota.h"

#include <QTest>

#include <numeric>

// The tax and CFOP rules of every invoice generator, on their own.
class TstRegrasNF : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first six columns are the arguments of CalculaImpostosItem in its own order: quantity,
    // unit price, whether the line carries ICMS, then the ICMS, PIS and COFINS rates in percent.
    // The rest are the expected bases and values. Values stream into a row by position, so a new
    // column has to be added to every row at the same place.
    void impostosDoItem_data()
    {
        QTest::addColumn<double>("q");
        QTest::addColumn<double>("p");
        QTest::addColumn<bool>("levaIcms");
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("pis");
        QTest::addColumn<double>("cofins");
        QTest::addColumn<double>("bsicms");
        QTest::addColumn<double>("vlicms");
        QTest::addColumn<double>("vlPis");
        QTest::addColumn<double>("baseCofins");
        QTest::addColumn<double>("vlCofins");
        // Each tax to the centavo, on the line's products to the centavo:
        // the head adds them up as every reader does. 3,33 x 17 % = 0,5661.
        QTest::newRow("3,33 a 17%") << 1.0 << 3.33 << true << 17.0 << 0.0 << 0.0 << 3.33 << 0.57 << 0.0 << 0.0 << 0.0;
        QTest::newRow("10,00 a 17%") << 1.0 << 10.0 << true << 17.0 << 0.0 << 0.0 << 10.0 << 1.7 << 0.0 << 0.0 << 0.0;
        // 10,03 x 18 % = 1,8054: two such lines are 3,62, never 3,61.
        QTest::newRow("10,03 a 18%") << 1.0 << 10.03 << true << 18.0 << 0.0 << 0.0 << 10.03 << 1.81 << 0.0 << 0.0 << 0.0;
        // The line's products are 0,70, and 18 % of that is 0,126, stored as 0,13.
        QTest::newRow("2 x 0,35 a 18%") << 2.0 << 0.35 << true << 18.0 << 0.0 << 0.0 << 0.7 << 0.13 << 0.0 << 0.0 << 0.0;
        // 3 x 1,005 = 3,015: the base is the line's products, 3,02.
        QTest::newRow("3 x 1,005 a 18%") << 3.0 << 1.005 << true << 18.0 << 1.65 << 7.6 << 3.02 << 0.54 << 0.05 << 3.02
                                         << 0.23;
        // A rate of 17 is passed on purpose: without ICMS on the line, base and value stay 0
        // although the products are 30,00.
        QTest::newRow("sem ICMS") << 3.0 << 10.0 << false << 17.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
        // COFINS does not depend on the line carrying ICMS: the ICMS base is 0, yet the COFINS
        // base is the full 10,00 and 3 % of it gives 0,30.
        QTest::newRow("so COFINS") << 2.0 << 5.0 << false << 0.0 << 0.0 << 3.0 << 0.0 << 0.0 << 0.0 << 10.0 << 0.3;
        // All three taxes are taken on 9,99 and each is rounded by itself: 1,1988 becomes 1,20,
        // 0,064935 becomes 0,06 and 0,2997 becomes 0,30.
        QTest::newRow("PIS inteiro") << 3.0 << 3.33 << true << 12.0 << 0.65 << 3.0 << 9.99 << 1.2 << 0.06 << 9.99
                                     << 0.3;
    }
    void impostosDoItem()
    {
        QFETCH(double, q);
        QFETCH(double, p);
        QFETCH(bool, levaIcms);
        QFETCH(double, r);
        QFETCH(double, pis);
        QFETCH(double, cofins);
        const ImpostosItem i = CalculaImpostosItem(q, p, levaIcms, r, pis, cofins);
        QTEST(i.bsicms, "bsicms");
        QTEST(i.vlicms, "vlicms");
        // The rate is cleared together with the base, so a line without ICMS does not keep the 17
        // it was given.
        QCOMPARE(i.aliqicms, levaIcms ? r : 0.0);
        QFETCH(double, vlPis);
        // An absolute tolerance, because QCOMPARE on doubles is relative and gets very strict near
        // 0, which several rows expect here. The 17 digits in the message show the exact double
        // when it fails.
        QVERIFY2(qAbs(i.vlPis - vlPis) < 1e-12, qPrintable(QString::number(i.vlPis, 'g', 17)));
        QCOMPARE(i.aliqPis, pis);
        // The PIS base is the ICMS base, and only when there is a PIS rate. The COFINS base has a
        // column of its own because it can differ from the ICMS base, as in "so COFINS".
        QCOMPARE(i.basePis, pis != 0 ? i.bsicms : 0.0);
        QTEST(i.baseCofins, "baseCofins");
        QFETCH(double, vlCofins);
        QVERIFY2(qAbs(i.vlCofins - vlCofins) < 1e-12, qPrintable(QString::number(i.vlCofins, 'g', 17)));
        QCOMPARE(i.aliqCofins, cofins);
    }

    // TruncaCasas cuts and does not round: with three places 0,9999 stays at 0,999 where rounding
    // would give 1.
    void truncaCasas_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("esperado");
        QTest::newRow("0,5661") << 0.5661 << 0.566;
        // The product 10 * 0.17 is not exactly 1,7 in binary; the cut must still give 1,7 and not
        // drop to 1,699.
        QTest::newRow("1,7 binario abaixo") << 10 * 0.17 << 1.7;
        QTest::newRow("0,9999") << 0.9999 << 0.999;
        QTest::newRow("zero") << 0.0 << 0.0;
        // Rounding would give 12,346 here, so this row tells the two apart.
        QTest::newRow("12,3456789") << 12.3456789 << 12.345;
    }
    void truncaCasas()
    {
        QFETCH(double, valor);
        QTEST(TruncaCasas(valor, 3), "esperado");
    }

    // The seller is in PE with 17 as the rate inside the state and 12 as the rate outside. The
    // lower one needs both another state and a customer without a CPF; regimes 7 and 8 give 0
    // before either matters.
    void aliquota_data()
    {
        QTest::addColumn<QString>("ufCliente");
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QString>("regime");
        QTest::addColumn<double>("esperada");
        QTest::newRow("mesmo estado") << "PE" << "" << "1" << 17.0;
        QTest::newRow("outro estado, empresa") << "SP" << "" << "1" << 12.0;
        // A customer with a CPF pays the inside rate even in another state: 17, where the same
        // sale without a CPF gets 12.
        QTest::newRow("outro estado, pessoa fisica") << "SP" << "111.444.777-35" << "1" << 17.0;
        // An input mask left blank still stores its dots and dash. Only digits make a CPF, so this
        // customer counts as having none and gets 12.
        QTest::newRow("CPF mascarado vazio") << "SP" << ".   .   -" << "1" << 12.0;
        QTest::newRow("regime 7") << "PE" << "" << "7" << 0.0;
        // State and CPF alone would give 17, but the regime wins. The leading blank in " 8" must
        // not hide it.
        QTest::newRow("regime 8 fora") << "SP" << "111.444.777-35" << " 8" << 0.0;
    }
    void aliquota()
    {
        QFETCH(QString, ufCliente);
        QFETCH(QString, cpf);
        QFETCH(QString, regime);
        QTEST(AliquotaICMS(QStringLiteral("PE"), ufCliente, cpf, regime, 17, 12), "esperada");
    }

    // The CFOP depends only on whether the two states match: 5102 inside, 6102 outside. Blanks
    // after the customer's state are ignored, and an empty state counts as another one.
    void cfop_data()
    {
        QTest::addColumn<QString>("ufCliente");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("dentro") << "PE" << "5102";
        QTest::newRow("fora") << "BA" << "6102";
        QTest::newRow("uf com brancos") << "PE " << "5102";
        QTest::newRow("sem uf") << "" << "6102";
    }
    void cfop()
    {
        QFETCH(QString, ufCliente);
        QTEST(CFOPDaNota(QStringLiteral("PE"), ufCliente, QStringLiteral("5102"), QStringLiteral("6102")), "esperado");
    }

    // A note's products, discount and value in centavos: each item to the
    // centavo, the products their sum, the discount spread so that the
    // items' shares add up to it, the value never below zero. The first
    // three rows are the service notes of 1,002 x 2,00 and 1,001 x 1,00
    // (stored 3,005 before) and of two lines of 0,5 x 0,01.
    void totaisNota_data()
    {
        QTest::addColumn<QString>("itens");              // "qt x preço; ..."
        QTest::addColumn<double>("desconto");
        // Inputs are in reais as doubles, the expected results in centavos as integers. The six
        // surcharges are read by index in totaisNota, so their order here is fixed.
        QTest::addColumn<QList<double>>("acrescimos");   // ST, frete, seguro, II, IPI, outras
        QTest::addColumn<QList<qint64>>("produtos");
        QTest::addColumn<QList<qint64>>("descontos");
        QTest::addColumn<qint64>("vNF");
        QTest::addColumn<bool>("cabe");
        const QList<double> nada = {0, 0, 0, 0, 0, 0};
        // The lines are 2,004 and 1,001, so 2,00 and 1,00. A discount of 3,01 does not fit: each
        // item gives up its whole value, one centavo is left with no item to take it, and the
        // note's value stops at 0 instead of -0,01.
        QTest::newRow("3,01 passa dos produtos 3,00") << "1.002x2; 1.001x1" << 3.01 << nada << QList<qint64>{200, 100}
                                                      << QList<qint64>{200, 100} << qint64(0) << false;
        QTest::newRow("3,00: valor 0,00") << "1.002x2; 1.001x1" << 3.0 << nada << QList<qint64>{200, 100}
                                          << QList<qint64>{200, 100} << qint64(0) << true;
        // Each line is 0,005 and rounds up to 0,01, so the products are 0,02. Both have an equal
        // claim to the single centavo of discount, and the first item gets it.
        QTest::newRow("0,01 sobre 0,5 x 0,01 duas vezes") << "0.5x0.01; 0.5x0.01" << 0.01 << nada
                                                          << QList<qint64>{1, 1} << QList<qint64>{1, 0} << qint64(1)
                                                          << true;
        // The exact shares are 166,67, 333,33 and 500 centavos. Cut to whole centavos they make
        // 999, and the missing one goes to the largest remainder, the first item.
        QTest::newRow("centavo que sobra ao maior resto") << "1x10; 1x20; 1x30" << 10.0 << nada
                                                          << QList<qint64>{1000, 2000, 3000}
                                                          << QList<qint64>{167, 333, 500} << qint64(5000) << true;
        // The surcharges add up to 11,75, so the value is 50,00 - 10,50 + 11,75 = 51,25.
        QTest::newRow("acréscimos somam ao valor") << "1x50" << 10.5 << QList<double>{2, 5, 1, 0.5, 3, 0.25}
                                                   << QList<qint64>{5000} << QList<qint64>{1050} << qint64(5125)
                                                   << true;
        // The discount is measured against the products alone: 50,01 does not fit in 50,00 even
        // with 5,00 of freight on the note. The items' shares stop at 50,00, while the value still
        // takes off the whole discount: 55,00 - 50,01 = 4,99.
        QTest::newRow("frete não leva desconto") << "1x50" << 50.01 << QList<double>{0, 5, 0, 0, 0, 0}
                                                 << QList<qint64>{5000} << QList<qint64>{5000} << qint64(499) << false;
        // 1,5 x 583,33 is 874,995, half a centavo that a double may hold slightly low. It has to
        // become 875,00, or a discount of 875,00 would be refused.
        QTest::newRow("meio centavo arredonda para cima") << "1.5x583.33" << 875.0 << nada << QList<qint64>{87500}
                                                          << QList<qint64>{87500} << qint64(0) << true;
        // A negative discount is refused and gives the items no share. It does not raise the value
        // either, which stays at 10,00 and not 11,00.
        QTest::newRow("desconto negativo") << "1x10" << -1.0 << nada << QList<qint64>{1000} << QList<qint64>{0}
                                           << qint64(1000) << false;
        // A note without items is still valid: its value is the 7,00 of freight, and the share
        // lists are empty.
        QTest::newRow("sem itens") << "" << 0.0 << QList<double>{0, 7, 0, 0, 0, 0} << QList<qint64>{}
                                   << QList<qint64>{} << qint64(700) << true;
    }
    void totaisNota()
    {
        QFETCH(QString, itens);
        QFETCH(double, desconto);
        QFETCH(QList<double>, acrescimos);
        QFETCH(QList<qint64>, produtos);
        QFETCH(QList<qint64>, descontos);
        ValoresNota v;
        for (const QString &i : itens.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            v.itens << ItemDaNota{i.section(QLatin1Char('x'), 0, 0).trimmed().toDouble(),
                                  i.section(QLatin1Char('x'), 1, 1).trimmed().toDouble()};
        v.desconto = desconto;
        v.substituicao = acrescimos.at(0);
        v.frete = acrescimos.at(1);
        v.seguro = acrescimos.at(2);
        v.ii = acrescimos.at(3);
        v.ipi = acrescimos.at(4);
        v.outras = acrescimos.at(5);
        const TotaisNota t = CalculaTotaisNota(v);
        QCOMPARE(t.produtos, produtos);
        QCOMPARE(t.descontos, descontos);
        qint64 soma = 0;
        for (qint64 p : produtos)
            soma += p;
        // The total is the sum of the rounded items, not the rounded sum: two lines of 0,005 make
        // 0,02, not 0,01.
        QCOMPARE(t.vProd, soma);
        QTEST(t.vNF, "vNF");
        QTEST(t.descontoCabe, "cabe");
        // Only a discount that fits can be handed out in full. In the refused rows the shares stop
        // at the products or at 0, so their sum need not be the discount.
        if (t.descontoCabe) {
            // The items' shares are the note's discount, none past its item.
            qint64 dado = 0;
            for (int i = 0; i < t.descontos.size(); ++i) {
                QVERIFY(t.descontos.at(i) <= t.produtos.at(i));
                dado += t.descontos.at(i);
            }
            QCOMPARE(dado, t.vDesc);
        }
    }

    // What the note adds is carried by its items, in proportion to their
    // products, adding up to the note's figure to the centavo; the ST only
    // by items whose CST takes it; lines that carry their own IPI and ST
    // keep them when they add up to the note's.
    void partesDosItens_data()
    {
        // Items "qt x preço CST [st/base/ipi próprios]"; the note's freight,
        // ST, ST base and IPI; each item's freight, ST, ST base and IPI.
        QTest::addColumn<QString>("itens");
        QTest::addColumn<QList<double>>("nota");
        QTest::addColumn<QList<qint64>>("fretes");
        QTest::addColumn<QList<qint64>>("sts");
        QTest::addColumn<QList<qint64>>("basesST");
        QTest::addColumn<QList<qint64>>("ipis");
        QTest::addColumn<bool>("stCabe");
        QTest::newRow("frete pelos produtos, centavo ao maior resto")
            << "1x10 00; 1x20 00; 1x30 00" << QList<double>{10, 0, 0, 0} << QList<qint64>{167, 333, 500}
            << QList<qint64>{0, 0, 0} << QList<qint64>{0, 0, 0} << QList<qint64>{0, 0, 0} << true;
        // The products are 25,00, 1,00 and 1000,00. The ST of 3,00 is shared over the two CST 10
        // lines only, on 1025,00: 7,32 and 292,68 centavos give 7 and 293. The IPI of 2,00 is
        // shared over all three lines, on 1026,00, and the middle line's 0,19 centavo comes out as
        // 0.
        QTest::newRow("ST só nos itens de CST com ST")
            << "2.5x10 10; 0.333x3 00; 999.999x1 10" << QList<double>{0, 3, 30, 2}
            << QList<qint64>{0, 0, 0} << QList<qint64>{7, 0, 293} << QList<qint64>{73, 0, 2927}
            << QList<qint64>{5, 0, 195} << true;
        // The lines' own figures add up to the note's: IPI 1,50 + 1,17 = 2,67, ST 2,16 and base
        // 36,00. They are therefore kept as they stand.
        QTest::newRow("IPI e ST próprios que somam à nota")
            << "1.5x20 10 2.16/36/1.5; 3x7.77 00 0/0/1.17" << QList<double>{0, 2.16, 36, 2.67}
            << QList<qint64>{0, 0} << QList<qint64>{216, 0} << QList<qint64>{3600, 0} << QList<qint64>{150, 117}
            << true;
        // The lines claim 1,00 + 1,00 of IPI but the note says 4,00. The note's figure wins and is
        // shared by products, 10 to 30, giving 1,00 and 3,00.
        QTest::newRow("próprios que não somam: a nota repartida")
            << "1x10 00 0/0/1; 1x30 00 0/0/1" << QList<double>{0, 0, 0, 4} << QList<qint64>{0, 0}
            << QList<qint64>{0, 0} << QList<qint64>{0, 0} << QList<qint64>{100, 300} << true;
        // With products of 0 there is no proportion to follow, so the split is even. Of 3 centavos
        // the odd one goes to the first item.
        QTest::newRow("sem produtos: partes iguais") << "1x0 10; 1x0 10" << QList<double>{0.03, 0.03, 0, 0}
                                                     << QList<qint64>{2, 1} << QList<qint64>{2, 1}
                                                     << QList<qint64>{0, 0} << QList<qint64>{0, 0} << true;
        // Neither CST 00 nor CST 60 takes ST, so the note's 3,00 has no item to carry it: the
        // shares stay 0 and stCabe reports it.
        QTest::newRow("ST sem item que a leve") << "1x10 00; 1x20 60" << QList<double>{0, 3, 30, 0}
                                                << QList<qint64>{0, 0} << QList<qint64>{0, 0} << QList<qint64>{0, 0}
                                                << QList<qint64>{0, 0} << false;
    }
    void partesDosItens()
    {
        QFETCH(QString, itens);
        QFETCH(QList<double>, nota);
        ValoresNota v;
        for (const QString &i : itens.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // Trimming comes first: the blank after each semicolon would otherwise become an empty
            // first token and shift the quantity, CST and own figures by one.
            const QStringList p = i.trimmed().split(QLatin1Char(' '));
            ItemDaNota item{p.at(0).section(QLatin1Char('x'), 0, 0).toDouble(), p.at(0).section(QLatin1Char('x'), 1, 1).toDouble()};
            item.levaST = CSTLevaST(p.at(1));
            // The third token is optional. When present it must hold all three of ST, ST base and
            // IPI, since each is read by index; without it the item keeps its default figures.
            if (p.size() > 2) {
                const QStringList proprios = p.at(2).split(QLatin1Char('/'));
                item.st = proprios.at(0).toDouble();
                item.baseST = proprios.at(1).toDouble();
                item.ipi = proprios.at(2).toDouble();
            }
            v.itens << item;
        }
        v.frete = nota.at(0);
        v.substituicao = nota.at(1);
        v.baseST = nota.at(2);
        v.ipi = nota.at(3);
        const TotaisNota t = CalculaTotaisNota(v);
        QList<qint64> fretes, sts, basesST, ipis;
        for (const PartesDoItem &p : t.partes) {
            fretes << p.frete;
            sts << p.st;
            basesST << p.baseST;
            ipis << p.ipi;
        }
        QTEST(fretes, "fretes");
        QTEST(sts, "sts");
        QTEST(basesST, "basesST");
        QTEST(ipis, "ipis");
        QTEST(t.stCabe, "stCabe");
        // What the items carry adds up to the note's (where some item takes it).
        const auto soma = [](const QList<qint64> &l) { return std::accumulate(l.cbegin(), l.cend(), qint64(0)); };
        QCOMPARE(soma(fretes), t.frete);
        QCOMPARE(soma(ipis), t.ipi);
        // When no item takes ST the shares are all 0 and cannot match the note's figure, so the
        // sums are checked only when it fits.
        if (t.stCabe) {
            QCOMPARE(soma(sts), t.substituicao);
            QCOMPARE(soma(basesST), t.baseST);
        }
    }
    // The head's ICMS rate: that of the lines carrying ICMS of their own
    // (their CST owes it, and they have a rate on a base or with a value),
    // the first of them where they differ; 0 when none does or under a
    // regime without ICMS. Lines "CST rate base value".
    void aliquotaDaNota_data()
    {
        QTest::addColumn<QString>("linhas");
        QTest::addColumn<bool>("semICMS");
        QTest::addColumn<double>("aliquota");
        QTest::newRow("60 e 00") << "60 0 0 0; 00 18 10.03 1.81" << false << 18.0;
        QTest::newRow("00 e 60") << "00 18 10.03 1.81; 60 0 0 0" << false << 18.0;
        QTest::newRow("só 60") << "60 0 0 0; 60 0 0 0" << false << 0.0;
        // CST 60 is passed over even when the line was stored with a rate, base and value; the 18
        // comes from the second line.
        QTest::newRow("60 guardado com ICMS, depois 00") << "60 17 10 1.7; 00 18 10.03 1.81" << false << 18.0;
        QTest::newRow("00 sem ICMS, depois 00 a 12") << "00 0 0 0; 00 12 10 1.2" << false << 12.0;
        // A rate alone does not count. The first line has 18 but neither base nor value, so the 12
        // of the second line is taken.
        QTest::newRow("alíquota sem base nem valor") << "00 18 0 0; 20 12 9.03 1.08" << false << 12.0;
        QTest::newRow("alíquotas que diferem: a primeira") << "10 17.5 10 1.75; 00 18 10 1.8" << false << 17.5;
        // Codes outside the known CSTs owe nothing here, so the result is 0 although both lines
        // have a rate, base and value.
        QTest::newRow("CST desconhecido") << "6 18 10 1.8; 99 12 10 1.2" << false << 0.0;
        QTest::newRow("regime sem ICMS") << "00 18 10.03 1.81" << true << 0.0;
        QTest::newRow("sem linhas") << "" << false << 0.0;
    }
    void aliquotaDaNota()
    {
        QFETCH(QString, linhas);
        QFETCH(bool, semICMS);
        QList<ICMSDaLinha> l;
        for (const QString &linha : linhas.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList p = linha.trimmed().split(QLatin1Char(' '));
            // The four words fill ICMSDaLinha by position: CST, rate, base, value. A row with
            // fewer words would fail at p.at.
            l << ICMSDaLinha{p.at(0), p.at(1).toDouble(), p.at(2).toDouble(), p.at(3).toDouble()};
        }
        QTEST(AliquotaDaNota(l, semICMS), "aliquota");
    }

    // The one check of a line's CST and own ICMS: a CST the NF-e does not
    // know is refused naming where it is typed (or the product's register);
    // own ICMS on a CST 60 names each box that holds it.
    void recusaDoICMSDaLinha_data()
    {
        QTest::addColumn<QString>("cst");
        QTest::addColumn<QList<double>>("icms");   // rate, base, value
        QTest::addColumn<bool>("cstDigitado");
        QTest::addColumn<QStringList>("nomeadas");   // empty: stored
        const QList<double> nada = {0, 0, 0};
        const QList<double> proprio = {18, 10.03, 1.81};
        // Own ICMS is refused on CST 60 only. The other ten codes pass with it, among them 40, 41
        // and 50.
        for (const char *cst : {"00", "10", "20", "30", "40", "41", "50", "51", "70", "90"})
            QTest::newRow(qPrintable(QStringLiteral("CST %1 com ICMS").arg(QLatin1String(cst))))
                << QString::fromLatin1(cst) << proprio << true << QStringList();
        QTest::newRow("CST 60 sem ICMS") << "60" << nada << true << QStringList();
        QTest::newRow("CST 60 com alíquota") << "60" << QList<double>{18, 0, 0} << true << QStringList{"% ICMS"};
        QTest::newRow("CST 60 com base") << "60" << QList<double>{0, 50, 0} << true << QStringList{"Base ICMS"};
        QTest::newRow("CST 60 com valor") << "60" << QList<double>{0, 0, 0.01} << true << QStringList{"Vl. ICMS"};
        QTest::newRow("CST 60 com tudo") << "60" << proprio << true
                                         << QStringList{"% ICMS", "Base ICMS", "Vl. ICMS"};
        // An amount too small to show in its box counts as 0; otherwise the refusal would name a
        // box in which the user sees nothing.
        QTest::newRow("CST 60 com 0,00001 (0 na caixa)") << "60" << QList<double>{0.00001, 0, 0} << true << QStringList();
        // The code must match exactly, two digits and no blanks: neither "6" nor " 6" is read as a
        // CST, and "600" is not cut to 60.
        for (const char *cst : {"6", "99", " 6", "0", "600"})
            QTest::newRow(qPrintable(QStringLiteral("CST \"%1\" digitado").arg(QLatin1String(cst))))
                << QString::fromLatin1(cst) << nada << true << QStringList{"CST"};
        QTest::newRow("CST vazio digitado") << "" << nada << true << QStringList{"CST"};
        // With the CST not typed on the screen there is no box to name, so the refusal points to
        // the product's register instead.
        QTest::newRow("CST vazio do cadastro") << "" << nada << false << QStringList{"cadastro do produto"};
    }
    void recusaDoICMSDaLinha()
    {
        QFETCH(QString, cst);
        QFETCH(QList<double>, icms);
        QFETCH(bool, cstDigitado);
        QFETCH(QStringList, nomeadas);
        const ICMSDaLinha l{cst, icms.at(0), icms.at(1), icms.at(2)};
        // An empty CST box name tells the check that the CST was not typed here. The other names
        // are the labels the refusal quotes, and the rows look for these same texts.
        const CaixasICMSDaLinha caixas{cstDigitado ? QStringLiteral("CST") : QString(), QStringLiteral("% ICMS"),
                                       QStringLiteral("Base ICMS"), QStringLiteral("Vl. ICMS"), QString()};
        const QString recusa = RecusaDoICMSDaLinha(l, caixas, QStringLiteral("10 - CANETA"));
        // An empty text means the line is accepted. Any refusal has to name the item and say that
        // nothing was stored.
        if (nomeadas.isEmpty()) {
            QVERIFY2(recusa.isEmpty(), qPrintable(recusa));
            return;
        }
        QVERIFY2(recusa.contains(QStringLiteral("10 - CANETA")) && recusa.contains(QStringLiteral("Nada foi gravado")),
                 qPrintable(recusa));
        for (const QString &n : nomeadas)
            QVERIFY2(recusa.contains(n), qPrintable(recusa));
        // Only the boxes that hold it are named.
        for (const char *c : {"% ICMS", "Base ICMS", "Vl. ICMS"})
            if (!nomeadas.contains(QLatin1String(c)))
                QVERIFY2(!recusa.contains(QLatin1String(c)), qPrintable(recusa));
    }

    // A head's taxes as stored, for every reader. One an earlier build
    // wrote as its lines' exact sum (1,805 + 1,805 under 3,61) is 3,61, its
    // lines' centavos spread to make it; a figure typed over the lines stays
    // the head's while the lines keep theirs (the NF-e file names it).
    void impostosDaCabeca_data()
    {
        QTest::addColumn<QList<double>>("linhas");   // each line's ICMS as stored
        QTest::addColumn<double>("cabeca");
        QTest::addColumn<QList<qint64>>("itens");
        QTest::addColumn<bool>("difere");
        // Each 1,805 rounds to 1,81, which makes 3,62 against a head of 3,61. Since 3,61 is the
        // exact sum of the lines, one centavo comes off the last line and no difference is
        // reported.
        QTest::newRow("3,61 de 1,805 + 1,805") << QList<double>{1.805, 1.805} << 3.61 << QList<qint64>{181, 180} << false;
        QTest::newRow("3,62 digitado sobre 1,805 + 1,805") << QList<double>{1.805, 1.805} << 3.62
                                                           << QList<qint64>{181, 181} << false;
        // 3,70 is neither the exact sum, 3,61, nor the sum of the rounded lines, 3,62. It counts
        // as typed: the lines keep 1,81 each and the difference is reported.
        QTest::newRow("3,70 digitado") << QList<double>{1.805, 1.805} << 3.7 << QList<qint64>{181, 181} << true;
        QTest::newRow("linhas ao centavo") << QList<double>{1.81, 1.81} << 3.62 << QList<qint64>{181, 181} << false;
        // The exact sum is 1,005, so 1,01, while three lines of 0,34 make 1,02. Again the last
        // line gives up the centavo.
        QTest::newRow("três linhas de 0,335 sob 1,01") << QList<double>{0.335, 0.335, 0.335} << 1.01
                                                       << QList<qint64>{34, 34, 33} << false;
        QTest::newRow("0,566 + 0,566 + 0,004 sob 1,14") << QList<double>{0.566, 0.566, 0.004} << 1.14
                                                        << QList<qint64>{57, 57, 0} << false;
    }
    void impostosDaCabeca()
    {
        QFETCH(QList<double>, linhas);
        QFETCH(double, cabeca);
        QFETCH(QList<qint64>, itens);
        ValoresNota v;
        for (double l : linhas) {
            ItemDaNota i{1, 10.03};
            i.levaST = false;
            i.baseICMS = 10.03;
            i.icms = l;
            v.itens << i;
        }
        // The head's base equals the sum of the lines' bases, which leaves the ICMS value as the
        // figure under test.
        v.baseICMS = 10.03 * linhas.size();
        v.icms = cabeca;
        const TotaisNota t = CalculaTotaisNota(v);
        // The head's own figure is kept in every row, even the 3,70 that its lines do not make.
        QCOMPARE(t.impostosDaNota.icms, Centavos(cabeca));
        QList<qint64> dosItens;
        for (const ImpostosDoItem &i : t.impostos)
            dosItens << i.icms;
        QTEST(dosItens, "itens");
        QCOMPARE(t.impostosDosItens.icms, std::accumulate(dosItens.cbegin(), dosItens.cend(), qint64(0)));
        bool diferenca = false;
        // Only an entry for the column vlicms counts; differences in other columns do not affect
        // the result.
        for (const DiferencaDaNota &d : DiferencasDaNota(t))
            diferenca = diferenca || d.coluna == QLatin1String("vlicms");
        QTEST(diferenca, "difere");
    }
};

// These rules need no window, so the test runs on a QCoreApplication without a display. The class
// with Q_OBJECT is declared in this .cpp, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(TstRegrasNF)
#include "tst_regrasnf.moc"
