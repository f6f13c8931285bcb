#include "banking/saldos.h"

#include <QtTest>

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
};

QTEST_APPLESS_MAIN(TstSaldos)
#include "tst_saldos.moc"
