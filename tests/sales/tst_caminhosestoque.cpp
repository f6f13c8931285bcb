#include "platform/clock.h"
#include "platform/db.h"
#include "sales/consultapedidos.h"
#include "sales/pedidovenda.h"
#include "sales/vendafuncionario.h"
#include "shell/session.h"
#include "stock/extrato.h"
#include "till/faturamento.h"
#include "tests/common/testdb.h"

#include <QTest>

// Every road that moves a product's stock books it through the ledger writer:
// the sale's line, the employee purchase, the quote turned into a sale and
// the used goods taken back at billing. Each takes (or gives) its stock once,
// with its ledger row, refuses to take a counter below zero, and leaves the
// ledger adding up to the counter.

namespace {

const QString kSchema = QStringLiteral("tst_caminhosestoque");

enum class Caminho { Venda, CompraFuncionario, ConversaoOrcamento, TrocaNaFatura };

QVariant valor(const QString &sql, const QVariantList &v = {})
{
    return Db::scalar(sql, v);
}

double estoque(int codprod)
{
    return valor(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {codprod}).toDouble();
}

// The physical counter as the ledger explains it: what came in less what
// went out, over the rows that moved it.
double razao(int codprod)
{
    return valor(QStringLiteral("SELECT IFNULL(SUM(qt * IF(tipo IN ('EM', 'EI', 'SI'), 1, -1)), 0) FROM extratoitens"
                                " WHERE codprod = ? AND IFNULL(contador, 'E') IN ('E', 'A')"),
                 {codprod})
        .toDouble();
}

int linhasDoPedido(qint64 numped, int codprod)
{
    return valor(QStringLiteral("SELECT COUNT(*) FROM extratoitens WHERE numped = ? AND codprod = ?"), {numped, codprod})
        .toInt();
}

} // namespace

Q_DECLARE_METATYPE(Caminho)

class TstCaminhosEstoque : public QObject
{
    Q_OBJECT

    int m_codcli = 0;
    int m_proximo = 0;

    // A product whose stock came in through the ledger (a count), so the
    // ledger explains the whole counter.
    int produto(double inicial, const QString &revenda = QStringLiteral("S"))
    {
        const int codprod = Db::exec(QStringLiteral("INSERT INTO cadprod (descricao, revenda, qtestoque, punit)"
                                                    " VALUES (?, ?, 0, 10)"),
                                     {QStringLiteral("PRODUTO %1").arg(++m_proximo), revenda})
                                .lastInsertId()
                                .toInt();
        if (inicial > 0)
            Extrato::Lanca(Extrato::Movimento(Extrato::Tipo::EI, codprod, inicial));
        return codprod;
    }

    qint64 pedido(const QString &status, double total, int codcli)
    {
        return Db::exec(QStringLiteral("INSERT INTO pedido (dtpedido, status, tipopedido, Estatistica, codcli, vlliquido)"
                                       " VALUES (CURRENT_DATE, ?, 'P', ?, ?, ?)"),
                        {status, status == QLatin1String("V") ? QStringLiteral("S") : QString(), codcli, total})
            .lastInsertId()
            .toLongLong();
    }

    void linha(qint64 numped, int codprod, double qt)
    {
        Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codcli, codprod, qt, punit, vlliq) VALUES (?, ?, ?, ?, 10, ?)"),
                 {numped, m_codcli, codprod, qt, qt * 10});
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Clock::setFixed(QDateTime(QDate(2027, 3, 10), QTime(11, 0)));
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        Session::CodEmpresa = QStringLiteral("1");
        Session::CodCaixa = QStringLiteral("1");
        // The sales screen took the stock already: billing takes none.
        Db::exec(QStringLiteral("UPDATE cadparametos SET VerEstoque = 'S', codcontatroca = 30"));
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome, ativo) VALUES (3, 'JOANA', 'S')"));
        m_codcli = Db::exec(QStringLiteral("INSERT INTO cadcliente (cliente, ContaCorrente) VALUES ('MARIA', 'N')"))
                       .lastInsertId()
                       .toInt();
    }

    // `estoque` in stock, a road asking for `qt` of the product: refused when
    // it would go below zero (nothing changes), else the counter moves by the
    // road's sign with one ledger row naming the order. `revenda` 'N': a
    // service, which moves no counter but keeps its row.
    void caminho_data()
    {
        QTest::addColumn<Caminho>("caminho");
        QTest::addColumn<QString>("revenda");
        QTest::addColumn<double>("inicial");
        QTest::addColumn<double>("qt");
        QTest::addColumn<bool>("recusa");
        QTest::addColumn<double>("depois");
        QTest::newRow("venda: 5 de 2") << Caminho::Venda << "S" << 2.0 << 5.0 << true << 2.0;
        QTest::newRow("venda: 2 de 5") << Caminho::Venda << "S" << 5.0 << 2.0 << false << 3.0;
        QTest::newRow("funcionário: 3 de 1") << Caminho::CompraFuncionario << "S" << 1.0 << 3.0 << true << 1.0;
        QTest::newRow("funcionário: 1 de 1") << Caminho::CompraFuncionario << "S" << 1.0 << 1.0 << false << 0.0;
        QTest::newRow("funcionário: serviço") << Caminho::CompraFuncionario << "N" << 0.0 << 1.0 << false << 0.0;
        QTest::newRow("orçamento em venda: 5 de 2") << Caminho::ConversaoOrcamento << "S" << 2.0 << 5.0 << true << 2.0;
        QTest::newRow("orçamento em venda: 2 de 2") << Caminho::ConversaoOrcamento << "S" << 2.0 << 2.0 << false << 0.0;
        QTest::newRow("orçamento em venda: serviço") << Caminho::ConversaoOrcamento << "N" << 0.0 << 1.0 << false
                                                     << 0.0;
        QTest::newRow("troca de usados na fatura") << Caminho::TrocaNaFatura << "S" << 0.0 << 2.0 << false << 2.0;
    }
    void caminho()
    {
        QFETCH(Caminho, caminho);
        QFETCH(QString, revenda);
        QFETCH(double, inicial);
        QFETCH(double, qt);
        QFETCH(bool, recusa);
        QFETCH(double, depois);
        const int p = produto(inicial, revenda);
        qint64 numped = 0;
        bool recusado = false;
        QString tipo = QStringLiteral("PN");
        try {
            switch (caminho) {
            case Caminho::Venda: {
                PedidoVenda pv;
                numped = pv.Cria(Clock::today(), 150, 0);
                CabecalhoPedido cab;
                cab.codcli = m_codcli;
                ItemPedido item;
                item.codprod = p;
                item.qt = qt;
                item.punit = item.ptabela = 10;
                item.vlliq = qt * 10;
                pv.InsereItem(numped, cab, item, true);
                break;
            }
            case Caminho::CompraFuncionario: {
                // The purchase's line as the screen stored it (the stock may go
                // meanwhile): "Finalizar" takes the stock.
                VendaFuncionario v;
                numped = v.Cria(QStringLiteral("1"));
                Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codfuncdeb, codprod, qt, punit, vlliq)"
                                        " VALUES (?, 3, ?, ?, 10, ?)"),
                         {numped, p, qt, qt * 10});
                v.Finaliza(numped, 3, QStringLiteral("1"), QStringLiteral("ADMIN"));
                break;
            }
            case Caminho::ConversaoOrcamento:
                numped = pedido(QStringLiteral("O"), qt * 10, m_codcli);
                linha(numped, p, qt);
                AlteracaoConsulta().ConverteOrcamentoEmVenda(numped, QStringLiteral("1"), QStringLiteral("ADMIN"));
                break;
            case Caminho::TrocaNaFatura: {
                // The customer brings used goods worth 40 against a sale of 100.
                const int codcli = Db::exec(QStringLiteral("INSERT INTO cadcliente (cliente, ContaCorrente)"
                                                           " VALUES ('TROCA', 'N')"))
                                       .lastInsertId()
                                       .toInt();
                Db::exec(QStringLiteral("INSERT INTO pedidotroca (NumPedUsado, codcli, valor) VALUES (?, ?, 40)"),
                         {700 + p, codcli});
                Db::exec(QStringLiteral("INSERT INTO pedidousadoitens (NumPedUsado, CodProd, Qt) VALUES (?, ?, ?)"),
                         {700 + p, p, qt});
                const int servico = produto(0, QStringLiteral("N"));
                numped = pedido(QStringLiteral("V"), 100, codcli);
                linha(numped, servico, 10);
                Faturamento().Fatura(Faturamento::Listado(numped));
                tipo = QStringLiteral("EN");
                break;
            }
            }
        } catch (const EstoqueInsuficiente &e) {
            recusado = true;
            QCOMPARE(e.codprod(), p);
        }
        QCOMPARE(recusado, recusa);
        QCOMPARE(estoque(p), depois);
        QCOMPARE(Extrato::Milesimos(razao(p)), Extrato::Milesimos(estoque(p)));
        QCOMPARE(linhasDoPedido(numped, p), recusa ? 0 : 1);
        if (recusa) {
            // Nothing of the road stays: no voucher, the quote still a quote.
            QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM vale WHERE numped = ?"), {numped}).toInt(), 0);
            if (caminho == Caminho::ConversaoOrcamento)
                QCOMPARE(valor(QStringLiteral("SELECT status FROM pedido WHERE numped = ?"), {numped}).toString(),
                         QStringLiteral("O"));
            return;
        }
        const auto r = Db::first(QStringLiteral("SELECT tipo, qt, contador FROM extratoitens WHERE numped = ? AND codprod = ?"),
                                 {numped, p});
        QCOMPARE(r->value(0).toString(), tipo);
        QCOMPARE(r->value(1).toDouble(), tipo == QLatin1String("EN") ? -qt : qt);
        QCOMPARE(r->value(2).toString(), revenda == QLatin1String("S") ? QStringLiteral("E") : QStringLiteral("N"));
        if (caminho == Caminho::TrocaNaFatura) {
            // Reversing the billing gives back exactly what the exchange brought.
            QVERIFY(Faturamento().Estorna(numped));
            QCOMPARE(estoque(p), inicial);
            QCOMPARE(linhasDoPedido(numped, p), 0);
            QCOMPARE(Extrato::Milesimos(razao(p)), Extrato::Milesimos(estoque(p)));
        }
    }

    // The employee purchase tells at once when a line asks for more than the
    // goods' stock, counting the purchase's other lines of the product.
    void compraFuncionarioRecusaALinha()
    {
        const int p = produto(3);
        VendaFuncionario v;
        const qint64 n = v.Cria(QStringLiteral("1"));
        v.InsereItem(n, 3, p, 2, 10, QStringLiteral("1"));
        QVERIFY_THROWS_EXCEPTION(EstoqueInsuficiente, v.InsereItem(n, 3, p, 2, 10, QStringLiteral("1")));
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE numped = ?"), {n}).toInt(), 1);
        v.InsereItem(n, 3, p, 1, 10, QStringLiteral("1"));
        v.Finaliza(n, 3, QStringLiteral("1"), QStringLiteral("ADMIN"));
        QCOMPARE(estoque(p), 0.0);
        QCOMPARE(linhasDoPedido(n, p), 2);
    }
};

QTEST_GUILESS_MAIN(TstCaminhosEstoque)
#include "tst_caminhosestoque.moc"
