#include "platform/clock.h"
#include "platform/db.h"
#include "shell/session.h"
#include "stock/extrato.h"
#include "tests/common/testdb.h"

#include <QTest>

using namespace Extrato;

namespace {

const QString kSchema = QStringLiteral("tst_extrato");

int produto(double qtestoque, double quota, const QString &revenda = QStringLiteral("S"))
{
    const QSqlQuery q = Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, revenda, qtestoque, quota)"
                                                " VALUES ('PRODUTO', ?, ?, ?)"),
                                 {revenda, qtestoque, quota});
    return q.lastInsertId().toInt();
}

double fisico(int codprod, QSqlDatabase db = Db::main())
{
    return Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {codprod}, db).toDouble();
}

double fiscal(int codprod, QSqlDatabase db = Db::main())
{
    return Db::scalar(QStringLiteral("SELECT quota FROM cadprod WHERE codprod = ?"), {codprod}, db).toDouble();
}

int linhas(int codprod)
{
    return Db::scalar(QStringLiteral("SELECT COUNT(*) FROM extratoitens WHERE codprod = ?"), {codprod}).toInt();
}

} // namespace

Q_DECLARE_METATYPE(Extrato::Tipo)
Q_DECLARE_METATYPE(Extrato::Contador)

class TstExtrato : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(kSchema);
        Clock::setFixed(QDateTime(QDate(2026, 6, 1), QTime(14, 5, 9)));
        Session::CodUsuario = QStringLiteral("7");
        Session::NomeUsuario = QStringLiteral("ANA");
    }

    // Each type code with its stored sign moves the counter the ledger says,
    // in the right direction, and leaves one row with the type and the user.
    void lancaMoveOContadorDoTipo_data()
    {
        QTest::addColumn<Tipo>("tipo");
        QTest::addColumn<Contador>("contador");
        QTest::addColumn<double>("qt");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<double>("fisicoDepois");
        QTest::addColumn<double>("fiscalDepois");
        // Stock before: physical 10, fiscal 20.
        QTest::newRow("PN leaves") << Tipo::PN << contadorPadrao(Tipo::PN) << 2.0 << "PN" << 8.0 << 20.0;
        QTest::newRow("EN gives back") << Tipo::EN << contadorPadrao(Tipo::EN) << -2.0 << "EN" << 12.0 << 20.0;
        QTest::newRow("SP leaves") << Tipo::SP << contadorPadrao(Tipo::SP) << 3.0 << "SP" << 7.0 << 20.0;
        QTest::newRow("SD leaves") << Tipo::SD << contadorPadrao(Tipo::SD) << 1.5 << "SD" << 8.5 << 20.0;
        QTest::newRow("EM kind B") << Tipo::EM << contadorDaNota(QStringLiteral("B")) << 4.0 << "EM" << 14.0 << 20.0;
        QTest::newRow("EM kind A") << Tipo::EM << contadorDaNota(QStringLiteral("A")) << 4.0 << "EM" << 10.0 << 24.0;
        QTest::newRow("EM kind AB") << Tipo::EM << contadorDaNota(QStringLiteral("AB")) << 2.5 << "EM" << 12.5
                                    << 22.5;
        QTest::newRow("EM kind EC") << Tipo::EM << contadorDaNota(QStringLiteral("EC")) << 4.0 << "EM" << 10.0
                                    << 20.0;
        QTest::newRow("EM kind CT") << Tipo::EM << contadorDaNota(QStringLiteral("CT")) << 4.0 << "EM" << 10.0
                                    << 20.0;
        QTest::newRow("EI count gain") << Tipo::EI << contadorPadrao(Tipo::EI) << 3.0 << "EI" << 13.0 << 20.0;
        QTest::newRow("SI count loss") << Tipo::SI << contadorPadrao(Tipo::SI) << -3.0 << "SI" << 7.0 << 20.0;
    }
    void lancaMoveOContadorDoTipo()
    {
        QFETCH(Tipo, tipo);
        QFETCH(Contador, contador);
        QFETCH(double, qt);
        QFETCH(QString, codigo);
        QFETCH(double, fisicoDepois);
        QFETCH(double, fiscalDepois);
        const int p = produto(10, 20);
        Movimento m(tipo, p, qt);
        m.contador = contador;
        m.numped = 55;
        const qint64 cod = Lanca(m);
        QCOMPARE(fisico(p), fisicoDepois);
        QCOMPARE(fiscal(p), fiscalDepois);
        const auto r = Db::first(QStringLiteral("SELECT codprod, qt, tipo, codusur, usuario, dtmov, hora, numped"
                                                " FROM extratoitens WHERE codextrato = ?"),
                                 {cod});
        QVERIFY(r);
        QCOMPARE(r->value(0).toInt(), p);
        QCOMPARE(r->value(1).toDouble(), qt);
        QCOMPARE(r->value(2).toString(), codigo);
        QCOMPARE(r->value(3).toInt(), 7);
        QCOMPARE(r->value(4).toString(), QStringLiteral("ANA"));
        QCOMPARE(r->value(5).toDate(), Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate());
        QCOMPARE(r->value(6).toTime(), QTime(14, 5, 9));
        QCOMPARE(r->value(7).toLongLong(), 55);

        // Undoing the row gives back exactly what it moved.
        QCOMPARE(Estorna(Documento::Pedido, 55), 1);
        QCOMPARE(fisico(p), 10.0);
        QCOMPARE(fiscal(p), 20.0);
        QCOMPARE(linhas(p), 0);
    }

    // Columns that do not apply to a type stay empty; an entry note's row
    // carries its number, supplier and the note itself.
    void linhaDeNotaDeEntrada()
    {
        const int p = produto(0, 0);
        Movimento m(Tipo::EM, p, 6);
        m.contador = Contador::Ambos;
        m.numnota = 1234;
        m.codfornec = 9;
        m.numtransent = 77;
        m.codUsuario = QStringLiteral("3");
        m.usuario = QStringLiteral("BETO");
        const qint64 cod = Lanca(m);
        const auto r = Db::first(QStringLiteral("SELECT numnota, codfornec, numtransent, numped, codcli, numinvent,"
                                                " coditem, codusur, usuario, contador FROM extratoitens"
                                                " WHERE codextrato = ?"),
                                 {cod});
        QVERIFY(r);
        QCOMPARE(r->value(0).toInt(), 1234);
        QCOMPARE(r->value(1).toInt(), 9);
        QCOMPARE(r->value(2).toInt(), 77);
        QVERIFY(r->value(3).isNull());
        QVERIFY(r->value(4).isNull());
        QVERIFY(r->value(5).isNull());
        QVERIFY(r->value(6).isNull());
        QCOMPARE(r->value(7).toInt(), 3);
        QCOMPARE(r->value(8).toString(), QStringLiteral("BETO"));
        QCOMPARE(r->value(9).toString(), QStringLiteral("A"));
        QCOMPARE(fisico(p), 6.0);
        QCOMPARE(fiscal(p), 6.0);
    }

    // A product not for resale keeps its counters; the row is still written
    // and marks that nothing moved, so undoing it moves nothing either.
    void produtoQueNaoEhRevenda()
    {
        const int p = produto(5, 5, QStringLiteral("N"));
        Movimento m(Tipo::EM, p, 4);
        m.contador = Contador::Ambos;
        m.numtransent = 501;
        Lanca(m);
        QCOMPARE(fisico(p), 5.0);
        QCOMPARE(fiscal(p), 5.0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT contador FROM extratoitens WHERE numtransent = 501")).toString(),
                 QStringLiteral("N"));
        QCOMPARE(Estorna(Documento::NotaEntrada, 501), 1);
        QCOMPARE(fisico(p), 5.0);
        QCOMPARE(fiscal(p), 5.0);
        QVERIFY(!MoveSaldo(p, Contador::Fiscal, -1));
    }

    // An empty counter counts as zero instead of staying empty.
    void contadorVazioContaComoZero()
    {
        const int p = produto(0, 0);
        Db::exec(QStringLiteral("UPDATE cadprod SET qtestoque = NULL, quota = NULL WHERE codprod = ?"), {p});
        Movimento m(Tipo::EM, p, 2);
        m.contador = Contador::Ambos;
        Lanca(m);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {p}).toDouble(), 2.0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT quota FROM cadprod WHERE codprod = ?"), {p}).toDouble(), 2.0);
    }

    // A movement that must not take a counter below zero is refused and
    // leaves nothing behind; without the flag the counter may go negative.
    void saldoInsuficiente()
    {
        const int p = produto(1, 0);
        Movimento m(Tipo::PN, p, 2);
        m.semNegativo = true;
        QVERIFY_THROWS_EXCEPTION(SaldoInsuficiente, Lanca(m));
        QCOMPARE(fisico(p), 1.0);
        QCOMPARE(linhas(p), 0);
        QVERIFY_THROWS_EXCEPTION(SaldoInsuficiente, MoveSaldo(p, Contador::Ambos, -0.5, true));
        m.semNegativo = false;
        Lanca(m);
        QCOMPARE(fisico(p), -1.0);
    }

    void produtoInexistente()
    {
        QVERIFY_THROWS_EXCEPTION(Recusa, Lanca(Movimento(Tipo::PN, 999999, 1)));
        QCOMPARE(linhas(999999), 0);
    }

    // Booked inside the caller's transaction: the caller's rollback takes the
    // row and the counter with it.
    void dentroDaTransacaoDoChamador()
    {
        const int p = produto(10, 10);
        {
            Db::Transaction t;
            Lanca(Movimento(Tipo::SP, p, 4));
            QCOMPARE(fisico(p), 6.0);
            // not committed
        }
        QCOMPARE(fisico(p), 10.0);
        QCOMPARE(linhas(p), 0);
        {
            Db::Transaction t;
            Lanca(Movimento(Tipo::SP, p, 4));
            t.commit();
        }
        const QSqlDatabase outra = TestDb::openExtra(QStringLiteral("outra"), kSchema);
        QCOMPARE(fisico(p, outra), 6.0);
    }

    // Undoing one type of a document leaves its other rows, and undoing one
    // entry note leaves another note of the same number and supplier.
    void estornaSoODocumentoPedido()
    {
        const int p = produto(10, 10);
        Movimento pn(Tipo::PN, p, 2);
        pn.numped = 900;
        Lanca(pn);
        Movimento sp(Tipo::SP, p, 3);
        sp.numped = 900;
        Lanca(sp);
        QCOMPARE(fisico(p), 5.0);
        QCOMPARE(Estorna(Documento::Pedido, 900, Tipo::SP), 1);
        QCOMPARE(fisico(p), 8.0);
        QCOMPARE(linhas(p), 1);

        for (int nota : {801, 802}) {
            Movimento em(Tipo::EM, p, 5);
            em.contador = Contador::Ambos;
            em.numnota = 10;
            em.codfornec = 4;
            em.numtransent = nota;
            Lanca(em);
        }
        QCOMPARE(fisico(p), 18.0);
        QCOMPARE(fiscal(p), 20.0);
        QCOMPARE(Estorna(Documento::NotaEntrada, 801), 1);
        QCOMPARE(fisico(p), 13.0);
        QCOMPARE(fiscal(p), 15.0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM extratoitens WHERE numtransent = 802")).toInt(), 1);
    }

    // Rows written before the ledger knew its counters (the order screens'
    // 'PN' rows) are undone on the physical counter.
    void linhaAntigaSemContador()
    {
        const int p = produto(7, 7);
        Db::exec(QStringLiteral("INSERT INTO extratoitens (codprod, qt, tipo, numped) VALUES (?, 3, 'PN', 950)"), {p});
        QCOMPARE(Estorna(Documento::Pedido, 950), 1);
        QCOMPARE(fisico(p), 10.0);
        QCOMPARE(fiscal(p), 7.0);
    }

    // Sold by weight: the counter is compared and stored at three decimals,
    // so the last sale of what is left succeeds and leaves exactly zero, the
    // next one is refused, and the ledger adds up to the counter. `contador`
    // is the counter moved (the fiscal one for an exit note's kind of move).
    void vendaPorPeso_data()
    {
        QTest::addColumn<Contador>("contador");
        QTest::addColumn<double>("inicial");
        QTest::addColumn<double>("venda");
        QTest::addColumn<int>("vezes");
        QTest::newRow("0,3 em três vendas de 0,1") << Contador::Fisico << 0.3 << 0.1 << 3;
        QTest::newRow("1,0 em dez vendas de 0,1") << Contador::Fisico << 1.0 << 0.1 << 10;
        QTest::newRow("0,7 em sete vendas de 0,1") << Contador::Fisico << 0.7 << 0.1 << 7;
        QTest::newRow("2,4 em oito vendas de 0,3") << Contador::Fisico << 2.4 << 0.3 << 8;
        QTest::newRow("fiscal: 0,3 em três de 0,1") << Contador::Fiscal << 0.3 << 0.1 << 3;
    }
    void vendaPorPeso()
    {
        QFETCH(Contador, contador);
        QFETCH(double, inicial);
        QFETCH(double, venda);
        QFETCH(int, vezes);
        const bool fisc = contador == Contador::Fiscal;
        const int p = produto(fisc ? 0 : inicial, fisc ? inicial : 0);
        const auto saldo = [&] { return fisc ? fiscal(p) : fisico(p); };
        Movimento m(Tipo::PN, p, venda);
        m.contador = contador;
        m.semNegativo = true;
        for (int i = 0; i < vezes; ++i) {
            try {
                Lanca(m);
            } catch (const SaldoInsuficiente &) {
                QFAIL(qPrintable(QStringLiteral("sale %1 refused with %2 left").arg(i + 1).arg(saldo(), 0, 'g', 17)));
            }
        }
        // Exactly zero, as stored: not 1e-16, nor -1e-17.
        QVERIFY2(saldo() == 0.0, qPrintable(QString::number(saldo(), 'g', 17)));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadprod WHERE codprod = ? AND %1 = 0")
                                .arg(fisc ? QStringLiteral("quota") : QStringLiteral("qtestoque")),
                            {p})
                     .toInt(),
                 1);
        QVERIFY_THROWS_EXCEPTION(SaldoInsuficiente, Lanca(m));
        QCOMPARE(linhas(p), vezes);
        // What the ledger took is what the counter lost, at three decimals.
        const double levado = Db::scalar(QStringLiteral("SELECT SUM(qt) FROM extratoitens WHERE codprod = ?"), {p}).toDouble();
        QCOMPARE(Milesimos(levado), Milesimos(inicial));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM extratoitens WHERE codprod = ? AND qt = ?"), {p, venda})
                     .toInt(),
                 vezes);

        // Undone, the counter is back to exactly what it was.
        Db::exec(QStringLiteral("UPDATE extratoitens SET numped = 960 WHERE codprod = ?"), {p});
        QCOMPARE(Estorna(Documento::Pedido, 960), vezes);
        QVERIFY2(saldo() == Arredonda(inicial), qPrintable(QString::number(saldo(), 'g', 17)));
    }

    // Quantities compare at three decimals, whatever binary remainder they carry.
    void comparaEmMilesimos_data()
    {
        QTest::addColumn<double>("saldo");
        QTest::addColumn<double>("qt");
        QTest::addColumn<bool>("falta");
        QTest::newRow("resto binário de 0,3 - 0,1 - 0,1") << (0.3 - 0.1 - 0.1) << 0.1 << false;
        QTest::newRow("resto binário de dez vezes 0,1") << 1.3877787807814457e-16 << 0.0 << false;
        QTest::newRow("um milésimo a menos") << 0.999 << 1.0 << true;
        QTest::newRow("igual") << 2.5 << 2.5 << false;
        QTest::newRow("saldo negativo") << -0.001 << 0.0 << true;
    }
    void comparaEmMilesimos()
    {
        QFETCH(double, saldo);
        QFETCH(double, qt);
        QFETCH(bool, falta);
        QCOMPARE(Falta(saldo, qt), falta);
    }
};

QTEST_GUILESS_MAIN(TstExtrato)
#include "tst_extrato.moc"
