#include "tests/common/caminhospedido.h"

#include "followup/comissoes.h"
#include "platform/db.h"
#include "platform/listachaves.h"
#include "platform/numbers.h"
#include "schema/migrator.h"
#include "tests/common/testdb.h"

#include <QHash>
#include <functional>
#include <QTest>

// Orders with an exchange line stored as an earlier "Lançar como Troca" left
// it (the line's commission positive: 100,00 at 5,00 and -30,00 at +1,50, the
// order at 6,50 and 9,29 %), walked through the program's roads (billing, the
// till's plan in cash, the commission maintenance by hand, a conciliation,
// the till closing), then the shipped mend run by the migrator as on a
// database that had not applied it. Every reader of a commission is read
// before and after: the order (the maintenance), each receivable line, and
// each scheme's unpaid total for the seller ("Acerto de Comissão", "Pagar
// Comissão", the billed lines' form). What the fault wrote is mended; a
// commission a person set stays, and so does its instalment; a conciliation's
// instalment, which holds another order's commission too, loses only what the
// fault added to the exchange order's.

namespace {

const QString kSchema = QStringLiteral("tst_comissaotrocaguardada");
const QString kArquivo = QStringLiteral("0631_troca_devolve_comissao.sql");

QString reais(double v)
{
    return FormatarCentavos(Centavos(v));
}

QString reaisCentavos(qint64 c)
{
    return FormatarCentavos(c);
}

// One commission and its rate as the screens show them: "6,50 a 9,29 %".
QString comissao(double valor, double percentual)
{
    return reais(valor) + QStringLiteral(" a ") + reais(percentual) + QStringLiteral(" %");
}

struct Caso
{
    qint64 pedido = 0;            // the exchange order
    QList<qint64> pedidos;        // every order of the case
    int vendedor = 0;
};

// What every reader shows of a case.
struct Leitura
{
    QString pedido;
    QStringList receber;
    QString vendedor;
};

} // namespace

class TstComissaoTrocaGuardada : public QObject
{
    Q_OBJECT

    int m_produto = 0;
    int m_cliente = 0;
    QHash<QString, Caso> m_casos;
    QHash<QString, Leitura> m_antes;

    // An order of 1 x 100,00 with an exchange of 30,00 (net 70,00) of
    // `vendedor` at 5 %, as the build before stored it.
    qint64 pedidoComTroca(int vendedor)
    {
        QList<qint64> linhas;
        const qint64 n = Caminhos::Pedido(m_produto, m_cliente, vendedor, {{100, 5, false}, {30, 1.5, true}}, &linhas);
        Db::exec(QStringLiteral("UPDATE pedidoitens SET vlcomissao = 1.5 WHERE coditem = ?"), {linhas.at(1)});
        Caminhos::Regrava(n);
        return n;
    }

    Leitura le(const Caso &c) const
    {
        Leitura l;
        const auto p = Db::first(QStringLiteral("SELECT vlcomissao, PercComiss FROM pedido WHERE numped = ?"), {c.pedido});
        l.pedido = comissao(p->value(0).toDouble(), p->value(1).toDouble());
        QVariantList v;
        for (qint64 n : c.pedidos)
            v << n;
        for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT parcela, VLCOMISSAO, PERCCOMISS FROM contasreceber"
                                                           " WHERE numped IN (%1) ORDER BY codrec")
                                                .arg(Db::placeholders(c.pedidos.size())),
                                            v))
            l.receber << r.value(0).toString() + QStringLiteral(": ")
                             + comissao(r.value(1).toDouble(), r.value(2).toDouble());
        const Periodo hoje{Caminhos::Hoje(), Caminhos::Hoje()};
        QStringList esquemas;
        for (const auto &[e, nome] : {std::pair{Esquema::Pedidos, QStringLiteral("Acerto")},
                                      std::pair{Esquema::Parcelas, QStringLiteral("Pagar")},
                                      std::pair{Esquema::ItensFaturados, QStringLiteral("Itens")}}) {
            qint64 total = 0;
            for (const ComissaoVendedor &cv : LeVendedoresComComissao(e, hoje))
                if (cv.codfunc == c.vendedor)
                    total = cv.comissaoCentavos;
            esquemas << nome + QLatin1Char(' ') + reaisCentavos(total);
        }
        l.vendedor = esquemas.join(QStringLiteral("; "));
        return l;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        m_produto = Caminhos::PreparaCaixa();
        m_cliente = Caminhos::NovoCliente();
        const auto caso = [&](const QString &nome, const std::function<QList<qint64>(int)> &caminho) {
            Caso c;
            c.vendedor = Caminhos::NovoVendedor(nome);
            c.pedidos = caminho(c.vendedor);
            c.pedido = c.pedidos.first();
            m_casos.insert(nome, c);
        };
        const auto parcela = [](qint64 n) {
            Caminhos::Fatura(n);
            Caminhos::Planeja(n, Caminhos::kDinheiro, 70);
        };
        caso(QStringLiteral("deixado pela falha, parcelado"), [&](int v) {
            const qint64 n = pedidoComTroca(v);
            parcela(n);
            ConfirmaPedido(n, Caminhos::Hoje());
            return QList<qint64>{n};
        });
        caso(QStringLiteral("deixado pela falha, só faturado"), [&](int v) {
            const qint64 n = pedidoComTroca(v);
            Caminhos::Fatura(n);
            ConfirmaPedido(n, Caminhos::Hoje());
            return QList<qint64>{n};
        });
        for (const double p : {8.0, 0.0}) {
            caso(QStringLiteral("%1 % à mão depois do parcelamento").arg(p), [&](int v) {
                const qint64 n = pedidoComTroca(v);
                parcela(n);
                ConfirmaPedido(n, Caminhos::Hoje());
                AlteraComissaoPedido(n, p);
                return QList<qint64>{n};
            });
            caso(QStringLiteral("%1 % à mão antes do faturamento").arg(p), [&](int v) {
                const qint64 n = pedidoComTroca(v);
                ConfirmaPedido(n, Caminhos::Hoje());
                AlteraComissaoPedido(n, p);
                parcela(n);
                return QList<qint64>{n};
            });
        }
        // The conciliation's instalment is written on the till's current
        // row: the exchange order, or the other one.
        for (const bool trocaNaLinha : {true, false}) {
            caso(trocaNaLinha ? QStringLiteral("conciliado com um pedido de 100,00")
                              : QStringLiteral("conciliado na linha do pedido de 100,00"),
                 [&](int v) {
                     const qint64 y = pedidoComTroca(v);
                     const qint64 z = Caminhos::Pedido(m_produto, m_cliente, v, {{100, 5, false}});
                     Caminhos::Fatura(y);
                     Caminhos::Fatura(z);
                     Caminhos::Concilia(trocaNaLinha ? QList<qint64>{y, z} : QList<qint64>{z, y});
                     ConfirmaPedido(y, Caminhos::Hoje());
                     ConfirmaPedido(z, Caminhos::Hoje());
                     return QList<qint64>{y, z};
                 });
        }
        Caminhos::EncerraCaixa();
        for (auto it = m_casos.cbegin(); it != m_casos.cend(); ++it)
            m_antes.insert(it.key(), le(it.value()));

        // A database of the build before has not applied the mend: the
        // migrator applies it at the program's start.
        Db::exec(QStringLiteral("DELETE FROM schema_versao WHERE arquivo = ?"), {kArquivo});
        Schema::migrate(Db::main());
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM schema_versao WHERE arquivo = ?"), {kArquivo}).toInt(), 1);
    }

    void leitoresAntesEDepois_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("pedidoAntes");
        QTest::addColumn<QString>("pedidoDepois");
        QTest::addColumn<QStringList>("receberAntes");
        QTest::addColumn<QStringList>("receberDepois");
        QTest::addColumn<QString>("vendedorAntes");
        QTest::addColumn<QString>("vendedorDepois");
        const QString falha = QStringLiteral("6,50 a 9,29 %");
        const QString mendado = QStringLiteral("3,50 a 5,00 %");
        // Planned at the order's rate, rounded to the centavo of a percent.
        const QString parcelaFalha = QStringLiteral("1: 6,50 a 9,29 %");
        QTest::newRow("deixado pela falha, parcelado")
            << QStringLiteral("deixado pela falha, parcelado") << falha << mendado << QStringList{parcelaFalha}
            << QStringList{QStringLiteral("1: 3,50 a 5,00 %")} << QStringLiteral("Acerto 6,50; Pagar 6,50; Itens 6,50")
            << QStringLiteral("Acerto 3,50; Pagar 3,50; Itens 3,50");
        QTest::newRow("deixado pela falha, só faturado")
            << QStringLiteral("deixado pela falha, só faturado") << falha << mendado << QStringList{QStringLiteral("0: ") + falha}
            << QStringList{QStringLiteral("0: ") + mendado} << QStringLiteral("Acerto 6,50; Pagar 0,00; Itens 6,50")
            << QStringLiteral("Acerto 3,50; Pagar 0,00; Itens 3,50");
        // A person's figure stays, with its instalment; only the exchange
        // line, which no person set, turns.
        QTest::newRow("8 % depois do parcelamento")
            << QStringLiteral("8 % à mão depois do parcelamento") << QStringLiteral("5,60 a 8,00 %")
            << QStringLiteral("5,60 a 8,00 %") << QStringList{parcelaFalha} << QStringList{parcelaFalha}
            << QStringLiteral("Acerto 5,60; Pagar 6,50; Itens 6,50") << QStringLiteral("Acerto 5,60; Pagar 6,50; Itens 3,50");
        QTest::newRow("8 % antes do faturamento")
            << QStringLiteral("8 % à mão antes do faturamento") << QStringLiteral("5,60 a 8,00 %")
            << QStringLiteral("5,60 a 8,00 %") << QStringList{QStringLiteral("1: 5,60 a 8,00 %")}
            << QStringList{QStringLiteral("1: 5,60 a 8,00 %")} << QStringLiteral("Acerto 5,60; Pagar 5,60; Itens 6,50")
            << QStringLiteral("Acerto 5,60; Pagar 5,60; Itens 3,50");
        QTest::newRow("0 % depois do parcelamento")
            << QStringLiteral("0 % à mão depois do parcelamento") << QStringLiteral("0,00 a 0,00 %")
            << QStringLiteral("0,00 a 0,00 %") << QStringList{parcelaFalha} << QStringList{parcelaFalha}
            << QStringLiteral("Acerto 0,00; Pagar 6,50; Itens 6,50") << QStringLiteral("Acerto 0,00; Pagar 6,50; Itens 3,50");
        QTest::newRow("0 % antes do faturamento")
            << QStringLiteral("0 % à mão antes do faturamento") << QStringLiteral("0,00 a 0,00 %")
            << QStringLiteral("0,00 a 0,00 %") << QStringList{QStringLiteral("1: 0,00 a 0,00 %")}
            << QStringList{QStringLiteral("1: 0,00 a 0,00 %")} << QStringLiteral("Acerto 0,00; Pagar 0,00; Itens 6,50")
            << QStringLiteral("Acerto 0,00; Pagar 0,00; Itens 3,50");
        // The instalment of 170,00 holds both orders' commission (6,50 and
        // 5,00 at 6,76 %): it loses what the fault added to the exchange
        // order's, 3,00 (8,50 at 5 %); the exchange order is mended, the
        // other order stays.
        const QStringList conciliada{QStringLiteral("1: 11,50 a 6,76 %")};
        const QStringList conciliadaMendada{QStringLiteral("1: 8,50 a 5,00 %")};
        QTest::newRow("conciliado com um pedido de 100,00")
            << QStringLiteral("conciliado com um pedido de 100,00") << falha << mendado << conciliada << conciliadaMendada
            << QStringLiteral("Acerto 11,50; Pagar 11,50; Itens 11,50") << QStringLiteral("Acerto 8,50; Pagar 8,50; Itens 8,50");
        QTest::newRow("conciliado na linha do outro pedido")
            << QStringLiteral("conciliado na linha do pedido de 100,00") << falha << mendado << conciliada << conciliadaMendada
            << QStringLiteral("Acerto 11,50; Pagar 11,50; Itens 11,50") << QStringLiteral("Acerto 8,50; Pagar 8,50; Itens 8,50");
    }
    void leitoresAntesEDepois()
    {
        QFETCH(QString, caso);
        QFETCH(QString, pedidoAntes);
        QFETCH(QString, pedidoDepois);
        QFETCH(QStringList, receberAntes);
        QFETCH(QStringList, receberDepois);
        QFETCH(QString, vendedorAntes);
        QFETCH(QString, vendedorDepois);
        QVERIFY2(m_casos.contains(caso), qPrintable(caso));
        const Leitura &antes = m_antes[caso];
        QCOMPARE(antes.pedido, pedidoAntes);
        QCOMPARE(antes.receber, receberAntes);
        QCOMPARE(antes.vendedor, vendedorAntes);
        const Leitura depois = le(m_casos[caso]);
        QCOMPARE(depois.pedido, pedidoDepois);
        QCOMPARE(depois.receber, receberDepois);
        QCOMPARE(depois.vendedor, vendedorDepois);
        // No exchange line keeps a commission of the other sign.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE numped = ? AND vlliq < 0"
                                           " AND vlcomissao > 0"),
                            {m_casos[caso].pedido})
                     .toInt(),
                 0);
    }

    // Run again (a setup interrupted after it, or a copy of the file applied
    // twice), the mend finds nothing left to change.
    void mendaUmaVezSo()
    {
        QHash<QString, Leitura> agora;
        for (auto it = m_casos.cbegin(); it != m_casos.cend(); ++it)
            agora.insert(it.key(), le(it.value()));
        Db::exec(QStringLiteral("DELETE FROM schema_versao WHERE arquivo = ?"), {kArquivo});
        Schema::migrate(Db::main());
        for (auto it = m_casos.cbegin(); it != m_casos.cend(); ++it) {
            const Leitura l = le(it.value());
            QCOMPARE(l.pedido, agora[it.key()].pedido);
            QCOMPARE(l.receber, agora[it.key()].receber);
            QCOMPARE(l.vendedor, agora[it.key()].vendedor);
        }
    }
};

QTEST_GUILESS_MAIN(TstComissaoTrocaGuardada)
#include "tst_comissaotrocaguardada.moc"
