/*
 * Pins down how balances held in whole cents turn into text and add up, with no window or
 * database. Each data function feeds its rows to the test function of the same name, while the
 * period case builds its own figures. Amounts carry a sign in the code; the text drops it and
 * shows C or D instead.
 */
#include "banking/saldos.h"

#include <QTest>

// The one C/D convention of the statements: money in is credit.
class TstSaldos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textoSaldo_data()
    {
        QTest::addColumn<qlonglong>("centavos");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("positivo") << 10000LL << "100,00 C";
        QTest::newRow("milhar") << 123456LL << "1.234,56 C";
        QTest::newRow("negativo") << -3000LL << "30,00 D";
        // Zero takes D, so C needs an amount above zero.
        QTest::newRow("zero") << 0LL << "0,00 D";
        QTest::newRow("um centavo devedor") << -1LL << "0,01 D";
    }
    void textoSaldo()
    {
        QFETCH(qlonglong, centavos);
        QFETCH(QString, esperado);
        QCOMPARE(Saldos::TextoSaldo(centavos), esperado);
    }

    // C 100 before the period and D 30 inside it: 100,00 C then 70,00 C.
    void periodo()
    {
        Saldos::Periodo p;
        p.anterior = 10000;
        p.debitos = 3000;
        QCOMPARE(Saldos::TextoSaldo(p.anterior), QStringLiteral("100,00 C"));
        QCOMPARE(p.movimento(), -3000);
        QCOMPARE(Saldos::TextoSaldo(p.atual()), QStringLiteral("70,00 C"));
    }

    // The running balance of a printed statement, line by line.
    void acumulados_data()
    {
        using Linhas = QList<QPair<qint64, qint64>>;
        QTest::addColumn<qlonglong>("inicial");
        QTest::addColumn<Linhas>("linhas");
        QTest::addColumn<QList<qint64>>("esperado");
        // The opening balance gets no entry of its own: 500 with no lines gives an empty list.
        QTest::newRow("sem linhas") << 500LL << Linhas{} << QList<qint64>{};
        QTest::newRow("debito no periodo") << 10000LL << Linhas{{0, 3000}} << QList<qint64>{7000};
        // Each pair is credit, then debit: 0 + 2500 = 2500, 2500 - 4000 = -1500, -1500 + 1500 = 0.
        QTest::newRow("credito e debito") << 0LL << Linhas{{2500, 0}, {0, 4000}, {1500, 0}}
                                          << QList<qint64>{2500, -1500, 0};
        QTest::newRow("linha com os dois") << -100LL << Linhas{{300, 50}} << QList<qint64>{150};
    }
    void acumulados()
    {
        using Linhas = QList<QPair<qint64, qint64>>;
        QFETCH(qlonglong, inicial);
        // The alias keeps the comma of QPair out of the macro, which would take it for another
        // argument.
        QFETCH(Linhas, linhas);
        QFETCH(QList<qint64>, esperado);
        QCOMPARE(Saldos::Acumulados(inicial, linhas), esperado);
    }
};

QTEST_APPLESS_MAIN(TstSaldos)
#include "tst_saldos.moc"
