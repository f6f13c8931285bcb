#include "tests/common/caminhospedido.h"

#include "followup/trocas.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "till/tfrmrelcredcliente.h"
#include "tests/common/outraestacao.h"
#include "tests/common/testdb.h"

#include <QTest>

// Every road that puts a billed order's money somewhere (a receivable line by
// the order or by its origin, a credit by the order it came from or was used
// on, an exchange of used goods, the order's plan mark), then "Estornar
// Lançamento" and billing again: either the reversal refuses naming what
// holds the money and leaves every row as it was, with the order still
// billed, or it goes through and billing bills the order again. An order is
// never left unbilled with money at the till.

namespace {

const QString kSchema = QStringLiteral("tst_estornofaturamento");

// The rows that hold an order's money, as text, for a before-and-after.
QStringList estado(qint64 numped)
{
    QStringList r;
    const auto p = Db::first(QStringLiteral("SELECT dtfatura, NumPedOrig FROM pedido WHERE numped = ?"), {numped});
    r << QStringLiteral("pedido %1 %2").arg(p->value(0).toString(), p->value(1).toString());
    for (const QSqlRecord &l : Db::rows(QStringLiteral("SELECT codrec, numped, parcela, vlliq, acertado, moeda, dtquitacao"
                                                       " FROM contasreceber WHERE numped = ? OR NumPedOrig = ?"
                                                       " ORDER BY codrec"),
                                        {numped, numped}))
        r << QStringLiteral("receber %1 %2 %3 %4 %5 %6 %7")
                 .arg(l.value(0).toString(), l.value(1).toString(), l.value(2).toString(), l.value(3).toString(),
                      l.value(4).toString(), l.value(5).toString(), l.value(6).toString());
    for (const QSqlRecord &l : Db::rows(QStringLiteral("SELECT CodCred, valor, DtBaixaCredito, NumPedDest FROM credcli"
                                                       " WHERE NumPedOrig = ? OR NumPedDest = ? ORDER BY CodCred"),
                                        {numped, numped}))
        r << QStringLiteral("crédito %1 %2 %3 %4")
                 .arg(l.value(0).toString(), l.value(1).toString(), l.value(2).toString(), l.value(3).toString());
    for (const QSqlRecord &l : Db::rows(QStringLiteral("SELECT CodPedTroca, valor, dtprocessamento FROM pedidotroca"
                                                       " WHERE numped = ? ORDER BY CodPedTroca"),
                                        {numped}))
        r << QStringLiteral("troca %1 %2 %3").arg(l.value(0).toString(), l.value(1).toString(), l.value(2).toString());
    r << QStringLiteral("pagar %1").arg(
        Db::scalar(QStringLiteral("SELECT COUNT(*) FROM contaspagar WHERE NUMPED = ?"), {numped}).toInt());
    return r;
}

bool faturado(qint64 numped)
{
    return !Db::scalar(QStringLiteral("SELECT dtfatura FROM pedido WHERE numped = ?"), {numped}).isNull();
}

} // namespace

class TstEstornoFaturamento : public QObject
{
    Q_OBJECT

    int m_produto = 0;
    int m_vendedor = 0;

    // "Troca de Mercadoria" on an order's line of 30,00: its credit.
    qint64 trocaDeMercadoria(qint64 numped, qint64 coditem)
    {
        const qint64 troca = Trocas::AbreTroca();
        Trocas::DevolveItemTroca(troca, numped, coditem, 1);
        Trocas::ProcessaTroca(troca, numped);
        return Db::scalar(QStringLiteral("SELECT CodCred FROM credcli WHERE CodTroca = ?"), {troca}).toLongLong();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        m_produto = Caminhos::PreparaCaixa();
        m_vendedor = Caminhos::NovoVendedor(QStringLiteral("ANA"));
    }

    void estornoOuFaturamento_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<bool>("estorna");
        QTest::addColumn<QString>("nomeia");   // what the refusal names
        QTest::newRow("only the pending total") << QStringLiteral("pendente") << true << QString();
        QTest::newRow("an open credit applied by billing") << QStringLiteral("credito") << true << QString();
        QTest::newRow("an exchange of used goods applied by billing") << QStringLiteral("usados") << true << QString();
        QTest::newRow("an exchange of goods on its line")
            << QStringLiteral("troca") << false << QStringLiteral("tem um crédito de troca de R$ 30,00 (troca nº");
        QTest::newRow("its exchange credit used on the next order")
            << QStringLiteral("trocaUsada") << false << QStringLiteral("já usado no pedido");
        QTest::newRow("its exchange credit reversed") << QStringLiteral("trocaEstornada") << false
                                                      << QStringLiteral("crédito de troca de R$ 30,00");
        QTest::newRow("planned in cash") << QStringLiteral("plano") << false
                                         << QStringLiteral("a parcela 1 de R$ 130,00 no contas a receber");
        QTest::newRow("planned with a surplus credit")
            << QStringLiteral("sobra") << false << QStringLiteral("um crédito de R$ 20,00");
        QTest::newRow("conciliated into another order") << QStringLiteral("conciliadoEmOutro") << false
                                                        << QStringLiteral("a marca de parcelado no caixa com o pedido");
        QTest::newRow("conciliated on its own row") << QStringLiteral("conciliadoNele") << false
                                                    << QStringLiteral("a parcela 1 de R$ 200,00");
        QTest::newRow("planned in Borderô, back to pending")
            << QStringLiteral("bordero") << false << QStringLiteral("a marca de parcelado no caixa");
        QTest::newRow("running-account debit") << QStringLiteral("contaCorrente") << false
                                               << QStringLiteral("a parcela 1 de R$ 130,00");
    }
    void estornoOuFaturamento()
    {
        QFETCH(QString, caminho);
        QFETCH(bool, estorna);
        QFETCH(QString, nomeia);
        const int codcli = Caminhos::NovoCliente(caminho == QLatin1String("contaCorrente"));
        QList<qint64> linhas;
        const qint64 n = Caminhos::Pedido(m_produto, codcli, m_vendedor, {{100, 5, false}, {30, 1.5, false}}, &linhas);
        if (caminho == QLatin1String("credito"))
            Db::exec(QStringLiteral("INSERT INTO credcli (codcli, valor, dtlancamento, Avulso) VALUES (?, 25, CURRENT_DATE, 'S')"),
                     {codcli});
        if (caminho == QLatin1String("usados"))
            Db::exec(QStringLiteral("INSERT INTO pedidotroca (NumPedUsado, codcli, valor) VALUES (0, ?, 20)"), {codcli});
        Caminhos::Fatura(n);
        if (caminho.startsWith(QLatin1String("troca"))) {
            const qint64 credito = trocaDeMercadoria(n, linhas.at(1));
            if (caminho == QLatin1String("trocaUsada")) {
                const qint64 seguinte = Caminhos::Pedido(m_produto, codcli, m_vendedor, {{50, 0, false}});
                Caminhos::Fatura(seguinte);
                QCOMPARE(Db::scalar(QStringLiteral("SELECT NumPedDest FROM credcli WHERE CodCred = ?"), {credito}).toLongLong(),
                         seguinte);
                nomeia += QStringLiteral(" %1").arg(seguinte);
            } else if (caminho == QLatin1String("trocaEstornada")) {
                EstornaCredito({credito, -3000, codcli});
            }
        } else if (caminho == QLatin1String("plano")) {
            Caminhos::Planeja(n, Caminhos::kDinheiro, 130);
        } else if (caminho == QLatin1String("sobra")) {
            Caminhos::Planeja(n, Caminhos::kDinheiro, 150);
        } else if (caminho.startsWith(QLatin1String("conciliado"))) {
            const qint64 outro = Caminhos::Pedido(m_produto, codcli, m_vendedor, {{70, 0, false}});
            Caminhos::Fatura(outro);
            Caminhos::Concilia(caminho == QLatin1String("conciliadoNele") ? QList<qint64>{n, outro}
                                                                          : QList<qint64>{outro, n});
        } else if (caminho == QLatin1String("bordero")) {
            Caminhos::Planeja(n, Caminhos::kBordero, 130);
            QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ? AND parcela = '0'"), {n})
                         .toInt(),
                     1);
        }
        const QStringList antes = estado(n);

        bool estornou = false;
        QString recusa;
        try {
            estornou = Faturamento().Estorna(n);
        } catch (const RecusaCaixa &e) {
            recusa = e.mensagem();
        }
        QVERIFY2(estornou == estorna, qPrintable(recusa));
        if (estorna) {
            QVERIFY(!faturado(n));
            Caminhos::Fatura(n);
        } else {
            QVERIFY2(recusa.contains(nomeia), qPrintable(recusa));
            QVERIFY2(recusa.contains(QStringLiteral("Nada foi gravado")), qPrintable(recusa));
            QCOMPARE(estado(n), antes);
            // Still with the till: a pending total left is planned.
            if (Caminhos::Pendente(n) != 0) {
                const double pendente =
                    Db::scalar(QStringLiteral("SELECT vlliq FROM contasreceber WHERE codrec = ?"), {Caminhos::Pendente(n)})
                        .toDouble();
                Caminhos::Planeja(n, Caminhos::kDinheiro, pendente);
                QCOMPARE(Caminhos::Pendente(n), 0);
            }
        }
        QVERIFY(faturado(n));
    }

    // An order an earlier build's reversal left unbilled after "Troca de
    // Mercadoria" on its line (its pending total deleted, its exchange credit
    // kept): billing takes the credit as the customer's, not as money of the
    // order, and bills it; an open credit is applied as any customer credit
    // is (the order is owed less what came back), one the next order used
    // already is not.
    void estornadoPorBuildAnterior_data()
    {
        QTest::addColumn<bool>("usadoNoSeguinte");
        QTest::addColumn<double>("pendente");
        QTest::newRow("the exchange credit still open") << false << 100.0;
        QTest::newRow("the exchange credit used on the next order") << true << 130.0;
    }
    void estornadoPorBuildAnterior()
    {
        QFETCH(bool, usadoNoSeguinte);
        QFETCH(double, pendente);
        const int codcli = Caminhos::NovoCliente();
        QList<qint64> linhas;
        const qint64 n = Caminhos::Pedido(m_produto, codcli, m_vendedor, {{100, 5, false}, {30, 1.5, false}}, &linhas);
        Caminhos::Fatura(n);
        const qint64 credito = trocaDeMercadoria(n, linhas.at(1));
        // What that reversal wrote: the pending total gone, the order unbilled.
        Db::exec(QStringLiteral("DELETE FROM contasreceber WHERE numped = ? AND parcela = '0'"), {n});
        Db::exec(QStringLiteral("UPDATE pedido SET dtfatura = NULL WHERE numped = ?"), {n});
        if (usadoNoSeguinte)
            Caminhos::Fatura(Caminhos::Pedido(m_produto, codcli, m_vendedor, {{50, 0, false}}));
        const bool usado = !Db::scalar(QStringLiteral("SELECT NumPedDest FROM credcli WHERE CodCred = ?"), {credito}).isNull();
        QCOMPARE(usado, usadoNoSeguinte);

        Caminhos::Fatura(n);
        QVERIFY(faturado(n));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlliq FROM contasreceber WHERE numped = ? AND parcela = '0'"), {n})
                     .toDouble(),
                 pendente);
        if (!usadoNoSeguinte)
            QCOMPARE(Db::scalar(QStringLiteral("SELECT NumPedDest FROM credcli WHERE CodCred = ?"), {credito}).toLongLong(), n);
        // Billed, it is as any order with an exchange: not reversed again.
        QVERIFY_THROWS_EXCEPTION(RecusaCaixa, Faturamento().Estorna(n));
        QVERIFY(faturado(n));
    }

    // "Troca de Mercadoria" saved at this workstation while another one is
    // reversing the order's billing: the exchange waits for the order and
    // then finds it unbilled, and writes nothing; the order is billed again.
    void trocaDuranteOEstorno()
    {
        const int codcli = Caminhos::NovoCliente();
        QList<qint64> linhas;
        const qint64 n = Caminhos::Pedido(m_produto, codcli, m_vendedor, {{100, 5, false}, {30, 1.5, false}}, &linhas);
        Caminhos::Fatura(n);
        const qint64 troca = Trocas::AbreTroca();
        Trocas::DevolveItemTroca(troca, n, linhas.at(1), 1);
        QString recusa;
        const QString problema = TestDb::ComOutraEstacao(
            kSchema, [n](QSqlDatabase db) { Faturamento(db).Estorna(n); },
            [&] {
                try {
                    Trocas::ProcessaTroca(troca, n);
                } catch (const Recusa &e) {
                    recusa = e.mensagem();
                }
            });
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        QCOMPARE(recusa, QStringLiteral("Não foi encontrado este pedido."));
        QVERIFY(!faturado(n));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM credcli WHERE NumPedOrig = ?"), {n}).toInt(), 0);
        Caminhos::Fatura(n);
        QVERIFY(faturado(n));
    }
};

QTEST_GUILESS_MAIN(TstEstornoFaturamento)
#include "tst_estornofaturamento.moc"
