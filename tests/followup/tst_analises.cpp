/*
 * Checks the calculations behind the sales analyses on plain numbers, with no database or form.
 * Most cases are tables: a _data function lists inputs and expected figures, and the function of
 * the same name fetches them by column name and compares. Inputs for which a figure is undefined
 * must give an empty optional, or a share of 0, rather than a division by zero. The cases share no
 * state and can run in any order.
 */
#include "followup/analises.h"

#include <QTest>
#include <cmath>

// The figures of the sales analyses, apart from any screen.
class TstAnalises : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The instalment as computed, not as shown: the final value is P x n and
    // the interest P x n - V, each rounded only where it is shown.
    void price_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("taxa");
        QTest::addColumn<double>("parcelas");
        QTest::addColumn<double>("coeficiente");
        QTest::addColumn<double>("prestacao");
        QTest::addColumn<double>("valorFinal");
        QTest::addColumn<double>("juros");
        // The expected coefficient, worked out here apart from the tested code. It takes the rate
        // as a fraction while the taxa column is in percent, so 2.0 goes with c(0.02, n). At rate
        // 0 it would be 0 / 0, which is why that row writes its figures out.
        const auto c = [](double i, double n) { return i / (1 - std::pow(1 + i, -n)); };
        QTest::newRow("2 %, 12 x 1.000,00") << 1000.0 << 2.0 << 12.0 << c(0.02, 12) << 1000 * c(0.02, 12)
                                          << 1000 * c(0.02, 12) * 12 << 1000 * c(0.02, 12) * 12 - 1000;
        // Literal figures, independent of the helper above: 0,01 / (1 - 1 / 1,01) = 1,01, so
        // 500,00 comes back as 505,00.
        QTest::newRow("1 %, one instalment") << 500.0 << 1.0 << 1.0 << 1.01 << 505.0 << 505.0 << 5.0;
        // 340,0221... x 3 = 1.020,0663: the instalment shown (340,02) times
        // three would say 1.020,06.
        QTest::newRow("1 %, 3 x 1.000,00") << 1000.0 << 1.0 << 3.0 << c(0.01, 3) << 1000 * c(0.01, 3)
                                          << 1000 * c(0.01, 3) * 3 << 1000 * c(0.01, 3) * 3 - 1000;
        // No interest: the instalments give back exactly the value financed.
        QTest::newRow("rate 0: value / n") << 1000.0 << 0.0 << 3.0 << 1.0 / 3 << 1000.0 / 3 << 1000.0 << 0.0;
        // A fraction of an instalment is used as typed in the power and the products.
        QTest::newRow("2,5 instalments") << 1000.0 << 2.0 << 2.5 << c(0.02, 2.5) << 1000 * c(0.02, 2.5)
                                        << 1000 * c(0.02, 2.5) * 2.5 << 1000 * c(0.02, 2.5) * 2.5 - 1000;
    }
    void price()
    {
        QFETCH(double, valor);
        QFETCH(double, taxa);
        QFETCH(double, parcelas);
        QFETCH(double, coeficiente);
        QFETCH(double, prestacao);
        QFETCH(double, valorFinal);
        QFETCH(double, juros);
        const auto r = CalculaPrice(valor, taxa, parcelas);
        QVERIFY(r.has_value());
        // The tolerances only absorb floating-point noise; an instalment rounded to the centavo
        // inside the calculation, 340,02 for 340,0221, would fail.
        QVERIFY2(std::abs(r->coeficiente - coeficiente) < 1e-12, qPrintable(QString::number(r->coeficiente, 'g', 15)));
        QVERIFY2(std::abs(r->prestacao - prestacao) < 1e-9, qPrintable(QString::number(r->prestacao, 'g', 15)));
        QVERIFY2(std::abs(r->valorFinal - valorFinal) < 1e-9, qPrintable(QString::number(r->valorFinal, 'g', 15)));
        QVERIFY2(std::abs(r->juros - juros) < 1e-9, qPrintable(QString::number(r->juros, 'g', 15)));
    }

    void priceRecusa_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("taxa");
        QTest::addColumn<double>("parcelas");
        QTest::addColumn<QString>("mensagem");
        // Each row has one bad input, and mensagem is the part of the error text that names it. A
        // rate of 0 is not refused; price_data() holds its result.
        QTest::newRow("negative rate") << 100.0 << -1.0 << 3.0 << "taxa mensal";
        QTest::newRow("no instalments") << 100.0 << 2.0 << 0.0 << "prestações";
        QTest::newRow("negative count") << 100.0 << 2.0 << -2.0 << "prestações";
        QTest::newRow("negative value") << -100.0 << 2.0 << 2.0 << "valor financiado";
    }
    void priceRecusa()
    {
        QFETCH(double, valor);
        QFETCH(double, taxa);
        QFETCH(double, parcelas);
        QFETCH(QString, mensagem);
        QString erro;
        // The result must be empty and the reason written to erro; price() leaves that last
        // argument out.
        QVERIFY(!CalculaPrice(valor, taxa, parcelas, &erro).has_value());
        QVERIFY2(erro.contains(mensagem), qPrintable(erro));
    }

    // Ranked largest first, ties in the order read, each share of the listed
    // rows' sum; negative rows (goods taken back) lower their own sums.
    void classifica_data()
    {
        QTest::addColumn<int>("criterio");
        QTest::addColumn<QStringList>("ordem");
        QTest::addColumn<QList<double>>("percs");
        // Quantities 2, 4, 0 and 2 sum to 8: B has 4 / 8 = 50 %, A and D 25 % each, with A first
        // because it was read first.
        QTest::newRow("by quantity") << int(Criterio::Quantidade) << QStringList{"B", "A", "D", "C"}
                                     << QList<double>{50, 25, 25, 0};
        // Values 300, 100, 800 and -200 sum to 1000, so the row taken back has a share of -20 %
        // and the others together 120 %.
        QTest::newRow("by value") << int(Criterio::Valor) << QStringList{"C", "A", "B", "D"}
                                  << QList<double>{80, 30, 10, -20};
    }
    void classifica()
    {
        QFETCH(int, criterio);
        QFETCH(QStringList, ordem);
        QFETCH(QList<double>, percs);
        QList<LinhaRanking> linhas{{1, "A", 2, 300}, {2, "B", 4, 100}, {3, "C", 0, 800}, {4, "D", 2, -200}};
        // Works in place: it reorders the list and fills perc in each row, which the rows above
        // leave unset.
        Classifica(linhas, Criterio(criterio));
        QStringList nomes;
        double soma = 0;
        for (const LinhaRanking &l : linhas) {
            nomes << l.nome;
            soma += l.perc;
        }
        QCOMPARE(nomes, ordem);
        for (int i = 0; i < percs.size(); ++i)
            QVERIFY2(std::abs(linhas[i].perc - percs[i]) < 1e-9, qPrintable(QString::number(linhas[i].perc)));
        // Holds with a negative share too, since the divisor is the sum with its signs: 80 + 30 +
        // 10 - 20.
        QVERIFY(std::abs(soma - 100) < 1e-9);
    }

    void classificaVazioEZero()
    {
        QList<LinhaRanking> vazio;
        Classifica(vazio, Criterio::Valor);
        QVERIFY(vazio.isEmpty());
        // Both rows tie at 0, so they must also keep the order in which they were read.
        QList<LinhaRanking> zeros{{1, "A", 0, 0}, {2, "B", 0, 0}};
        Classifica(zeros, Criterio::Valor);
        QCOMPARE(zeros[0].perc, 0.0);   // a share of a zero total is 0, not a division by zero
        QCOMPARE(zeros[1].nome, QString("B"));
        QCOMPARE(Participacao(5, 0), 0.0);
        QCOMPARE(Participacao(5, 20), 25.0);
    }

    void desvioPadrao_data()
    {
        QTest::addColumn<QList<double>>("valores");
        QTest::addColumn<double>("desvio");   // -1: none
        QTest::newRow("empty") << QList<double>{} << -1.0;
        // The sample formula divides by n - 1, which is 0 for a single sale, so there is no
        // deviation.
        QTest::newRow("one sale") << QList<double>{150} << -1.0;
        // Mean 150, squares 2500 + 2500 = 5000, divided by 2 - 1.
        QTest::newRow("two") << QList<double>{100, 200} << std::sqrt(5000.0);
        // Mean 5, squares summing to 32: divided by 7 the deviation is about 2,14, while the
        // population formula, dividing by 8, would give exactly 2.
        QTest::newRow("sample, not population") << QList<double>{2, 4, 4, 4, 5, 5, 7, 9} << std::sqrt(32.0 / 7);
    }
    void desvioPadrao()
    {
        QFETCH(QList<double>, valores);
        QFETCH(double, desvio);
        const auto d = DesvioPadraoAmostral(valores);
        // A deviation cannot be negative, so -1 is free to mark a row that expects none.
        if (desvio < 0) {
            QVERIFY(!d.has_value());
            return;
        }
        QVERIFY(d.has_value());
        QVERIFY(std::abs(*d - desvio) < 1e-9);
    }

    void media_data()
    {
        QTest::addColumn<QList<double>>("valores");
        QTest::addColumn<double>("media");   // -1: none
        QTest::newRow("empty") << QList<double>{} << -1.0;
        // Unlike the deviation, the mean exists for a single sale.
        QTest::newRow("one sale") << QList<double>{150} << 150.0;
        QTest::newRow("three") << QList<double>{100, 200, 600} << 300.0;
        QTest::newRow("a sale taken back") << QList<double>{-50, 250} << 100.0;
    }
    void media()
    {
        QFETCH(QList<double>, valores);
        QFETCH(double, media);
        const auto m = Media(valores);
        // A mean can be negative, so the marker alone is not enough: no result is expected only
        // when the list is empty as well.
        if (media < 0 && valores.isEmpty()) {
            QVERIFY(!m.has_value());
            return;
        }
        QVERIFY(m.has_value());
        QCOMPARE(*m, media);
    }

    // Each pair is days and value. The result is the sum of days x value over the sum of values,
    // so it does not exist when that sum is 0. In the last case (0 x 100 + 40 x 300) / 400 = 30,
    // where a plain mean of the days would give 20.
    void prazoMedio()
    {
        QVERIFY(!PrazoMedioPonderado({}).has_value());
        QVERIFY(!PrazoMedioPonderado({{30, 0}, {60, 0}}).has_value());   // all of value 0
        // 100 at 0 days and 300 at 40 days: weighted by value, 30 days.
        QCOMPARE(*PrazoMedioPonderado({{0, 100}, {40, 300}}), 30.0);
    }
};

QTEST_MAIN(TstAnalises)
#include "tst_analises.moc"
