#include "fiscal/regrasnf.h"

#include <QTest>

// The tax and CFOP rules of every invoice generator, on their own.
class TstRegrasNF : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
        // 3,33 x 17 % = 0,5661: cut, not rounded.
        QTest::newRow("3,33 a 17%") << 1.0 << 3.33 << true << 17.0 << 0.0 << 0.0 << 3.33 << 0.566 << 0.0 << 0.0 << 0.0;
        QTest::newRow("10,00 a 17%") << 1.0 << 10.0 << true << 17.0 << 0.0 << 0.0 << 10.0 << 1.7 << 0.0 << 0.0 << 0.0;
        QTest::newRow("2 x 0,35 a 18%") << 2.0 << 0.35 << true << 18.0 << 0.0 << 0.0 << 0.7 << 0.126 << 0.0 << 0.0 << 0.0;
        QTest::newRow("sem ICMS") << 3.0 << 10.0 << false << 17.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("so COFINS") << 2.0 << 5.0 << false << 0.0 << 0.0 << 3.0 << 0.0 << 0.0 << 0.0 << 10.0 << 0.3;
        QTest::newRow("PIS inteiro") << 3.0 << 3.33 << true << 12.0 << 0.65 << 3.0 << 9.99 << 1.198 << 0.064935 << 9.99
                                     << 0.2997;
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
        QCOMPARE(i.aliqicms, levaIcms ? r : 0.0);
        QFETCH(double, vlPis);
        QVERIFY2(qAbs(i.vlPis - vlPis) < 1e-12, qPrintable(QString::number(i.vlPis, 'g', 17)));
        QCOMPARE(i.aliqPis, pis);
        QCOMPARE(i.basePis, pis != 0 ? q * p : 0.0);
        QTEST(i.baseCofins, "baseCofins");
        QFETCH(double, vlCofins);
        QVERIFY2(qAbs(i.vlCofins - vlCofins) < 1e-12, qPrintable(QString::number(i.vlCofins, 'g', 17)));
        QCOMPARE(i.aliqCofins, cofins);
    }

    void truncaCasas_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("esperado");
        QTest::newRow("0,5661") << 0.5661 << 0.566;
        QTest::newRow("1,7 binario abaixo") << 10 * 0.17 << 1.7;
        QTest::newRow("0,9999") << 0.9999 << 0.999;
        QTest::newRow("zero") << 0.0 << 0.0;
        QTest::newRow("12,3456789") << 12.3456789 << 12.345;
    }
    void truncaCasas()
    {
        QFETCH(double, valor);
        QTEST(TruncaCasas(valor, 3), "esperado");
    }

    void aliquota_data()
    {
        QTest::addColumn<QString>("ufCliente");
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QString>("regime");
        QTest::addColumn<double>("esperada");
        QTest::newRow("mesmo estado") << "PE" << "" << "1" << 17.0;
        QTest::newRow("outro estado, empresa") << "SP" << "" << "1" << 12.0;
        QTest::newRow("outro estado, pessoa fisica") << "SP" << "111.444.777-35" << "1" << 17.0;
        QTest::newRow("CPF mascarado vazio") << "SP" << ".   .   -" << "1" << 12.0;
        QTest::newRow("regime 7") << "PE" << "" << "7" << 0.0;
        QTest::newRow("regime 8 fora") << "SP" << "111.444.777-35" << " 8" << 0.0;
    }
    void aliquota()
    {
        QFETCH(QString, ufCliente);
        QFETCH(QString, cpf);
        QFETCH(QString, regime);
        QTEST(AliquotaICMS(QStringLiteral("PE"), ufCliente, cpf, regime, 17, 12), "esperada");
    }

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
};

QTEST_GUILESS_MAIN(TstRegrasNF)
#include "tst_regrasnf.moc"
