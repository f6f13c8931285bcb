#include "followup/analises.h"

#include <QTest>
#include <cmath>

// The figures of the sales analyses, apart from any screen.
class TstAnalises : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void price_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("taxa");
        QTest::addColumn<double>("parcelas");
        QTest::addColumn<double>("coeficiente");
        QTest::addColumn<qint64>("prestacao");
        QTest::addColumn<qint64>("valorFinal");
        QTest::addColumn<qint64>("juros");
        QTest::newRow("2 %, 12 x 1.000,00") << 1000.0 << 2.0 << 12.0 << 0.0945596 << qint64(9456) << qint64(113472)
                                          << qint64(13472);
        QTest::newRow("1 %, one instalment") << 500.0 << 1.0 << 1.0 << 1.01 << qint64(50500) << qint64(50500)
                                            << qint64(500);
        // The final value is the instalment shown times the count (83,33 x
        // 12), whatever the unrounded instalment gives.
        QTest::newRow("rate 0: value / n") << 1000.0 << 0.0 << 12.0 << 1.0 / 12 << qint64(8333) << qint64(99996)
                                          << qint64(-4);
        QTest::newRow("3 %, 7 x 1.000,00") << 1000.0 << 3.0 << 7.0 << 0.03 / (1 - std::pow(1.03, -7)) << qint64(16051)
                                          << qint64(112357) << qint64(12357);
        // A fraction of an instalment is used as typed in the power and the products.
        QTest::newRow("2,5 instalments") << 1000.0 << 2.0 << 2.5 << 0.02 / (1 - std::pow(1.02, -2.5))
                                        << qint64(std::llround(1000 * 0.02 / (1 - std::pow(1.02, -2.5)) * 100))
                                        << qint64(std::llround(std::llround(1000 * 0.02 / (1 - std::pow(1.02, -2.5)) * 100)
                                                               * 2.5))
                                        << qint64(std::llround(std::llround(1000 * 0.02 / (1 - std::pow(1.02, -2.5)) * 100)
                                                               * 2.5))
                   - 100000;
    }
    void price()
    {
        QFETCH(double, valor);
        QFETCH(double, taxa);
        QFETCH(double, parcelas);
        QFETCH(double, coeficiente);
        QFETCH(qint64, prestacao);
        QFETCH(qint64, valorFinal);
        QFETCH(qint64, juros);
        const auto r = CalculaPrice(valor, taxa, parcelas);
        QVERIFY(r.has_value());
        QVERIFY2(std::abs(r->coeficiente - coeficiente) < 1e-7, qPrintable(QString::number(r->coeficiente, 'g', 15)));
        QCOMPARE(r->prestacao, prestacao);
        QCOMPARE(r->valorFinal, valorFinal);
        QCOMPARE(r->juros, juros);
    }

    void priceRecusa_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("taxa");
        QTest::addColumn<double>("parcelas");
        QTest::addColumn<QString>("mensagem");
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
        QTest::newRow("by quantity") << int(Criterio::Quantidade) << QStringList{"B", "A", "D", "C"}
                                     << QList<double>{50, 25, 25, 0};
        QTest::newRow("by value") << int(Criterio::Valor) << QStringList{"C", "A", "B", "D"}
                                  << QList<double>{80, 30, 10, -20};
    }
    void classifica()
    {
        QFETCH(int, criterio);
        QFETCH(QStringList, ordem);
        QFETCH(QList<double>, percs);
        QList<LinhaRanking> linhas{{1, "A", 2, 300}, {2, "B", 4, 100}, {3, "C", 0, 800}, {4, "D", 2, -200}};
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
        QVERIFY(std::abs(soma - 100) < 1e-9);
    }

    void classificaVazioEZero()
    {
        QList<LinhaRanking> vazio;
        Classifica(vazio, Criterio::Valor);
        QVERIFY(vazio.isEmpty());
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
        QTest::newRow("one sale") << QList<double>{150} << -1.0;
        QTest::newRow("two") << QList<double>{100, 200} << std::sqrt(5000.0);
        QTest::newRow("sample, not population") << QList<double>{2, 4, 4, 4, 5, 5, 7, 9} << std::sqrt(32.0 / 7);
    }
    void desvioPadrao()
    {
        QFETCH(QList<double>, valores);
        QFETCH(double, desvio);
        const auto d = DesvioPadraoAmostral(valores);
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
        QTest::newRow("one sale") << QList<double>{150} << 150.0;
        QTest::newRow("three") << QList<double>{100, 200, 600} << 300.0;
        QTest::newRow("a sale taken back") << QList<double>{-50, 250} << 100.0;
    }
    void media()
    {
        QFETCH(QList<double>, valores);
        QFETCH(double, media);
        const auto m = Media(valores);
        if (media < 0 && valores.isEmpty()) {
            QVERIFY(!m.has_value());
            return;
        }
        QVERIFY(m.has_value());
        QCOMPARE(*m, media);
    }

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
