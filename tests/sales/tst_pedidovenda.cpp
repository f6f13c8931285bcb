#include "platform/clock.h"
#include "platform/db.h"
#include "sales/ordemservico.h"
#include "sales/pedidovenda.h"
#include "platform/leituranumeros.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"

#include <QTest>

namespace {

const QString kSchema = QStringLiteral("tst_pedidovenda");

double estoque(int codprod, QSqlDatabase db = Db::main())
{
    return Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {codprod}, db).toDouble();
}

// What each line of the order still holds taken, from its 'PN' and 'EN'
// ledger rows, as "codprod:qt" in line order (lines holding nothing left out).
QStringList razao(qint64 numped)
{
    QStringList r;
    for (const QSqlRecord &e : Db::rows(QStringLiteral("SELECT codprod, SUM(qt) FROM extratoitens"
                                                       " WHERE numped = ? AND tipo IN ('PN', 'EN')"
                                                       " GROUP BY coditem, codprod HAVING SUM(qt) <> 0 ORDER BY coditem"),
                                        {numped}))
        r << QStringLiteral("%1:%2").arg(e.value(0).toInt()).arg(e.value(1).toDouble());
    return r;
}

// (tipo qt) of the ledger rows of one line, in booking order.
QStringList trilha(qint64 coditem)
{
    QStringList r;
    for (const QSqlRecord &e : Db::rows(QStringLiteral("SELECT tipo, qt FROM extratoitens WHERE coditem = ? ORDER BY codextrato"),
                                        {coditem}))
        r << e.value(0).toString() + QLatin1Char(' ') + QString::number(e.value(1).toDouble());
    return r;
}

int produto(const QString &ref, double qtestoque, const QString &revenda = QStringLiteral("S"))
{
    const QSqlQuery q = Db::exec(QStringLiteral("INSERT INTO cadprod (Referencia, descricao, revenda, qtestoque, punit,"
                                                " cormiudeza, vendaemouro) VALUES (?, ?, ?, ?, 10, 'M', 'N')"),
                                 {ref, QStringLiteral("PRODUTO ") + ref, revenda, qtestoque});
    return q.lastInsertId().toInt();
}

ItemPedido item(int codprod, double qt, double punit, double vldesc = 0)
{
    ItemPedido i;
    i.codprod = codprod;
    i.qt = qt;
    i.punit = punit;
    i.ptabela = punit;
    i.vldesc = vldesc;
    i.vlliq = qt * punit * (1 - vldesc / 100);
    i.vllucro = 1;
    i.vendaemouro = QStringLiteral("N");
    return i;
}

} // namespace

class TstPedidoVenda : public QObject
{
    Q_OBJECT
    int codcli = 0;
    CabecalhoPedido cab;

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(kSchema);
        Clock::setFixed(QDateTime(QDate(2026, 5, 4), QTime(9, 30, 15)));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (cliente, limcred) VALUES ('MARIA DAS JOIAS', 1000)"));
        codcli = Db::scalar(QStringLiteral("SELECT MAX(codcli) FROM cadcliente")).toInt();
        cab.codcli = codcli;
        cab.indice = 150;
        cab.obs1 = QStringLiteral("entregar sexta");
    }

    // One order through insert, change, exchange, delete, save and cancel,
    // with the stock and the ledger checked after each step.
    void walkOfAnOrder()
    {
        const int anel = produto(QStringLiteral("AN0001"), 10);
        const int servico = produto(QStringLiteral("SE0001"), 0, QStringLiteral("N"));
        PedidoVenda pv;
        pv.setUsuario(QStringLiteral("7"), QStringLiteral("ANA"));
        const qint64 n = pv.Cria(QDate(2026, 5, 4), 150, 0);
        QVERIFY(n > 0);

        const qint64 l1 = pv.InsereItem(n, cab, item(anel, 3, 10), true);
        QCOMPARE(estoque(anel), 7.0);
        QCOMPARE(razao(n), QStringList{QStringLiteral("%1:3").arg(anel)});
        const auto pn = Db::first(QStringLiteral("SELECT coditem, codusur, usuario, codcli, dtmov, hora FROM extratoitens"
                                                 " WHERE numped = ?"),
                                  {n});
        QCOMPARE(pn->value(0).toLongLong(), l1);
        QCOMPARE(pn->value(1).toInt(), 7);
        QCOMPARE(pn->value(2).toString(), QStringLiteral("ANA"));
        QCOMPARE(pn->value(3).toInt(), codcli);
        QCOMPARE(pn->value(5).toTime(), QTime(9, 30, 15));

        // A service takes no stock and writes no ledger row.
        pv.InsereItem(n, cab, item(servico, 2, 50), true);
        QCOMPARE(estoque(servico), 0.0);
        QCOMPARE(razao(n).size(), 1);
        auto p = Db::first(QStringLiteral("SELECT vlliquido, codcli, obs1, indice, status FROM pedido WHERE numped = ?"), {n});
        QCOMPARE(p->value(0).toDouble(), 130.0);
        QCOMPARE(p->value(1).toInt(), codcli);
        QCOMPARE(p->value(2).toString(), cab.obs1);
        QCOMPARE(p->value(4).toString(), QStringLiteral("V"));

        // More of the same line takes only the difference; too much takes nothing.
        AlteracaoItem a{5, 10, 0, 50, 0, 0, 0, 0, 0};
        pv.AlteraItem(l1, a);
        QCOMPARE(estoque(anel), 5.0);
        QCOMPARE(razao(n), QStringList{QStringLiteral("%1:5").arg(anel)});
        a.qt = 20;
        QVERIFY_THROWS_EXCEPTION(EstoqueInsuficiente, pv.AlteraItem(l1, a));
        QCOMPARE(estoque(anel), 5.0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT qt FROM pedidoitens WHERE coditem = ?"), {l1}).toDouble(), 5.0);
        a.qt = 2;
        pv.AlteraItem(l1, a);
        QCOMPARE(estoque(anel), 8.0);
        QCOMPARE(razao(n), QStringList{QStringLiteral("%1:2").arg(anel)});
        // A change that leaves the line with no price is refused, the line
        // and its stock as they were; a discount of 100 % keeps a unit price.
        QVERIFY_THROWS_EXCEPTION(RecusaPedido, pv.AlteraItem(l1, AlteracaoItem{3, 0, 0, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(estoque(anel), 8.0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT punit FROM pedidoitens WHERE coditem = ?"), {l1}).toDouble(), 10.0);
        pv.AlteraItem(l1, AlteracaoItem{2, 10, 100, 0, 0, 0, 0, 0, 0});
        pv.AlteraItem(l1, a);
        // A change below zero is refused too: stored, its sign was dropped
        // and the line kept a price nobody typed.
        for (const AlteracaoItem &negativa : {AlteracaoItem{3, -10, 0, -30, 0, 0, 0, 0, 0},
                                              AlteracaoItem{3, 10, 0, -30, 0, 0, 0, 0, 0}}) {
            QVERIFY_THROWS_EXCEPTION(RecusaPedido, pv.AlteraItem(l1, negativa));
            QCOMPARE(estoque(anel), 8.0);
            QCOMPARE(Db::scalar(QStringLiteral("SELECT punit FROM pedidoitens WHERE coditem = ?"), {l1}).toDouble(), 10.0);
        }

        // An exchange line gives back what it took and the piece brought back.
        const qint64 l3 = pv.InsereItem(n, cab, item(anel, 1, 10), true);
        QCOMPARE(estoque(anel), 7.0);
        pv.TrocaItem(l3);
        QCOMPARE(estoque(anel), 9.0);
        QCOMPARE(razao(n), (QStringList{QStringLiteral("%1:2").arg(anel), QStringLiteral("%1:-1").arg(anel)}));
        auto l = Db::first(QStringLiteral("SELECT qt, punit, vlliq FROM pedidoitens WHERE coditem = ?"), {l3});
        QCOMPARE(l->value(0).toDouble(), -1.0);
        QCOMPARE(l->value(1).toDouble(), -10.0);
        QCOMPARE(l->value(2).toDouble(), -10.0);

        // Deleting a line gives its stock back with an 'EN' row: the ledger
        // keeps the sale, each change and the reversal.
        pv.ExcluiItem(n, l1);
        QCOMPARE(estoque(anel), 11.0);
        QCOMPARE(razao(n), QStringList{QStringLiteral("%1:-1").arg(anel)});
        QCOMPARE(trilha(l1), (QStringList{"PN 3", "PN 2", "EN -3", "EN -2"}));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlliquido FROM pedido WHERE numped = ?"), {n}).toDouble(), 90.0);

        // The save moves no stock: each unit was taken once, at its line.
        QCOMPARE(pv.Grava(n, cab), 90.0);
        QCOMPARE(estoque(anel), 11.0);
        QCOMPARE(razao(n), QStringList{QStringLiteral("%1:-1").arg(anel)});
        p = Db::first(QStringLiteral("SELECT vltotal, vlliquido, vldesconto FROM pedido WHERE numped = ?"), {n});
        QCOMPARE(p->value(0).toDouble(), 90.0);
        QCOMPARE(p->value(2).toDouble(), 0.0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT dtultvenda FROM cadprod WHERE codprod = ?"), {servico}).toDate(),
                 Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate());

        // Cancelling gives back what is left and leaves only the log.
        pv.Cancela(n, QStringLiteral("cancelado"));
        QCOMPARE(estoque(anel), 10.0);
        QCOMPARE(estoque(servico), 0.0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM extratoitens WHERE numped = ?"), {n}).toInt(), 0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedido WHERE numped = ?"), {n}).toInt(), 0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE numped = ?"), {n}).toInt(), 0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT log FROM log_sistema WHERE numped = ?"), {n}).toString(),
                 QStringLiteral("cancelado"));
    }

    // Without the stock check a line takes nothing, and nothing is given back.
    void withoutStockCheck()
    {
        const int brinco = produto(QStringLiteral("BR0001"), 4);
        PedidoVenda pv;
        const qint64 n = pv.Cria(QDate(2026, 5, 4), 150, 0);
        const qint64 l = pv.InsereItem(n, cab, item(brinco, 9, 10), false);   // more than there is: not checked
        QCOMPARE(estoque(brinco), 4.0);
        pv.AlteraItem(l, AlteracaoItem{2, 10, 0, 20, 0, 0, 0, 0, 0});
        pv.TrocaItem(l);
        QCOMPARE(estoque(brinco), 4.0);
        pv.Grava(n, cab);
        pv.Cancela(n, QStringLiteral("x"));
        QCOMPARE(estoque(brinco), 4.0);
        QCOMPARE(razao(n).size(), 0);
    }

    // A seller at 5 % and three orders: 100,00 with an exchange of 30,00,
    // 90,00 with 30,00, and an exchange of 30,00 alone, made on every screen
    // that marks an exchange. The goods taken back take their commission
    // back: the lines' commission is 5 % of the sales (100,00 -> 5,00), and
    // each order's commission is 5 % of its value (-30,00 -> -1,50). An
    // exchange turned back is the line it was.
    void trocaDevolveComissao_data()
    {
        QTest::addColumn<QString>("escritor");
        QTest::newRow("Vendas") << QStringLiteral("V");
        QTest::newRow("orçamento") << QStringLiteral("O");
        QTest::newRow("Serviços") << QStringLiteral("S");
    }
    void trocaDevolveComissao()
    {
        QFETCH(QString, escritor);
        const int p = produto(QStringLiteral("TC%1").arg(escritor), 1000);
        PedidoVenda pv(Db::main(), escritor == QLatin1String("S") ? QStringLiteral("V") : escritor);
        OrdemServico::Servicos sv;
        const bool servico = escritor == QLatin1String("S");
        // A line of `valor` carrying the seller's 5 %; returns its key.
        const auto linha = [&](qint64 n, double valor) -> qint64 {
            qint64 coditem = 0;
            if (servico) {
                OrdemServico::Linha l;
                l.codprod = p;
                l.kgentrada = 1;
                l.punit = valor;
                l.vlliq = valor;
                coditem = sv.InsereItem(n, codcli, 150, l);
                // The commission the maintenance gives a service line.
                Db::exec(QStringLiteral("UPDATE pedidoitens SET vlcomissao = ? WHERE coditem = ?"), {valor * 0.05, coditem});
            } else {
                ItemPedido i = item(p, 1, valor);
                i.vlcomissao = valor * 0.05;
                coditem = pv.InsereItem(n, cab, i, true);
            }
            return coditem;
        };
        const auto troca = [&](qint64 coditem) {
            if (servico)
                sv.TrocaItem(coditem);
            else
                pv.TrocaItem(coditem);
        };
        const QList<QPair<double, double>> pedidos{{100, 30}, {90, 30}, {0, 30}};
        QList<qint64> numeros;
        qint64 ultimaTroca = 0;
        for (const auto &[venda, devolvido] : pedidos) {
            const qint64 n = servico ? sv.Cria(QDate(2026, 5, 4), 150, 0) : pv.Cria(QDate(2026, 5, 4), 150, 0, 7);
            numeros << n;
            if (venda > 0)
                linha(n, venda);
            ultimaTroca = linha(n, devolvido);
            troca(ultimaTroca);
        }
        const QString em = QStringLiteral("(%1, %2, %3)").arg(numeros[0]).arg(numeros[1]).arg(numeros[2]);
        const auto soma = [&](const QString &coluna) {
            return Db::scalar(QStringLiteral("SELECT ROUND(SUM(%1), 2) FROM pedidoitens WHERE numped IN %2").arg(coluna, em))
                .toDouble();
        };
        QCOMPARE(soma(QStringLiteral("vlliq")), 100.0);
        QCOMPARE(soma(QStringLiteral("vlcomissao")), 5.0);
        // No line's commission has a sign other than its value's.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE numped IN %1"
                                           " AND SIGN(vlcomissao) <> SIGN(vlliq)").arg(em))
                     .toInt(),
                 0);
        const QList<double> valores{70, 60, -30};
        for (int k = 0; k < 3; ++k) {
            const auto h = Db::first(QStringLiteral("SELECT vlliquido, vlcomissao, PercComiss FROM pedido WHERE numped = ?"),
                                     {numeros[k]});
            QVERIFY(h);
            QCOMPARE(h->value(0).toDouble(), valores[k]);
            QCOMPARE(qRound64(h->value(1).toDouble() * 100), qRound64(valores[k] * 5));
            if (!servico)
                QCOMPARE(qRound64(h->value(2).toDouble() * 100), qint64(500));
        }
        // Turned back: the sale it was, commission and all.
        troca(ultimaTroca);
        const auto l = Db::first(QStringLiteral("SELECT qt, vlliq, vlcomissao FROM pedidoitens WHERE coditem = ?"),
                                 {ultimaTroca});
        QVERIFY(l);
        QCOMPARE(l->value(1).toDouble(), 30.0);
        QCOMPARE(l->value(2).toDouble(), 1.5);
    }

    // Exchange lines stored with a positive commission by earlier builds:
    // the shipped mend turns the commission of the line whose commission is
    // unpaid, the order's commission and rate follow, and so does the
    // commission its receivable lines carry; a line whose commission was paid
    // stays as it was.
    void trocasGuardadasCorrigidas()
    {
        const int p = produto(QStringLiteral("TCG"), 1000);
        PedidoVenda pv(Db::main());
        const qint64 n = pv.Cria(QDate(2026, 5, 4), 150, 0, 7);
        ItemPedido venda = item(p, 1, 100);
        venda.vlcomissao = 5;
        pv.InsereItem(n, cab, venda, true);
        ItemPedido devolvido = item(p, 1, 30);
        devolvido.vlcomissao = 1.5;
        const qint64 troca = pv.InsereItem(n, cab, devolvido, true);
        pv.TrocaItem(troca);
        // As an earlier build left it: the exchange line's commission positive,
        // the order at 6,50 (9,29 %) and its instalment planned at that rate.
        Db::exec(QStringLiteral("UPDATE pedidoitens SET vlcomissao = 1.5 WHERE coditem = ?"), {troca});
        Db::exec(QStringLiteral("UPDATE pedido SET vlcomissao = 6.5, PercComiss = 6.5 * 100 / 70 WHERE numped = ?"), {n});
        Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, acertado, VLCOMISSAO, PERCCOMISS)"
                                " VALUES (?, ?, '1', 70, 'S', 6.5, 6.5 * 100 / 70)"),
                 {n, codcli});
        // An order whose exchange line's commission was paid already.
        const qint64 pago = pv.Cria(QDate(2026, 5, 4), 150, 0, 7);
        const qint64 trocaPaga = pv.InsereItem(pago, cab, devolvido, true);
        pv.TrocaItem(trocaPaga);
        Db::exec(QStringLiteral("UPDATE pedidoitens SET vlcomissao = 1.5, dtpagcomissao = '2026-05-01' WHERE coditem = ?"),
                 {trocaPaga});

        QCOMPARE(TestDb::aplicaArquivoDoEsquema(QStringLiteral("0631_troca_devolve_comissao.sql")), 4);

        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlcomissao FROM pedidoitens WHERE coditem = ?"), {troca}).toDouble(), -1.5);
        const auto h = Db::first(QStringLiteral("SELECT vlcomissao, PercComiss FROM pedido WHERE numped = ?"), {n});
        QVERIFY(h);
        QCOMPARE(qRound64(h->value(0).toDouble() * 100), qint64(350));
        QCOMPARE(qRound64(h->value(1).toDouble() * 100), qint64(500));
        const auto r = Db::first(QStringLiteral("SELECT VLCOMISSAO, PERCCOMISS FROM contasreceber WHERE numped = ?"), {n});
        QVERIFY(r);
        QCOMPARE(qRound64(r->value(0).toDouble() * 100), qint64(350));
        QCOMPARE(qRound64(r->value(1).toDouble() * 100), qint64(500));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlcomissao FROM pedidoitens WHERE coditem = ?"), {trocaPaga}).toDouble(),
                 1.5);
    }

    void badLinesStoreNothing_data()
    {
        QTest::addColumn<double>("qt");
        QTest::addColumn<bool>("produtoExiste");
        QTest::addColumn<double>("punit");
        QTest::addColumn<bool>("totalNegativo");   // the total handed below zero whatever the price
        QTest::addColumn<double>("desconto");
        QTest::newRow("zero") << 0.0 << true << 10.0 << false << 0.0;
        QTest::newRow("negative") << -2.0 << true << 10.0 << false << 0.0;
        QTest::newRow("not a number") << qQNaN() << true << 10.0 << false << 0.0;
        QTest::newRow("unknown product") << 1.0 << false << 10.0 << false << 0.0;
        QTest::newRow("more than in stock") << 3.5 << true << 10.0 << false << 0.0;
        // A chain no price is proposed for, stored by a caller that did not
        // ask the screens' rule.
        QTest::newRow("no price") << 1.0 << true << 0.0 << false << 0.0;
        QTest::newRow("price under a tenth of a centavo") << 1.0 << true << 0.0004 << false << 0.0;
        // Below zero: the order's total would drop with stock taken and no
        // exchange behind it.
        QTest::newRow("negative price") << 1.0 << true << -10.0 << false << 0.0;
        QTest::newRow("negative total") << 1.0 << true << 10.0 << true << 0.0;
        // A discount past 100 % with its total handed back above zero: the
        // discount itself is refused.
        QTest::newRow("discount past 100 %") << 1.0 << true << 10.0 << true << 150.0;
        // Past what the order documents print in the line's cells.
        QTest::newRow("price past the printed cell") << 1.0 << true << 100000000.0 << false << 0.0;
    }
    void badLinesStoreNothing()
    {
        QFETCH(double, qt);
        QFETCH(bool, produtoExiste);
        QFETCH(double, punit);
        QFETCH(bool, totalNegativo);
        QFETCH(double, desconto);
        const int p = produto(QStringLiteral("PU%1").arg(QTest::currentDataTag()).left(20), 3);
        PedidoVenda pv;
        const qint64 n = pv.Cria(QDate(2026, 5, 4), 150, 0);
        ItemPedido linha = item(produtoExiste ? p : 999999, qt, punit, desconto);
        if (totalNegativo)
            linha.vlliq = -linha.vlliq;
        QVERIFY_THROWS_EXCEPTION(RecusaPedido, pv.InsereItem(n, cab, linha, true));
        QCOMPARE(estoque(p), 3.0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE numped = ?"), {n}).toInt(), 0);
        QCOMPARE(razao(n).size(), 0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlliquido FROM pedido WHERE numped = ?"), {n}).toDouble(), 0.0);
        QVERIFY(pv.DescartaSeVazio(n));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedido WHERE numped = ?"), {n}).toInt(), 0);
    }

    // An order's total is the sum of its lines, stored: a line stored before
    // the lines took no more than their print holds (9.999.999.900.000,00)
    // stays, the next line at the largest the print holds (10 x
    // 9.999.999,99) takes the sum past what the column keeps and is refused
    // naming the line's box, nothing of it written; the first line and the
    // order's totals stay as they were.
    void linhasAlemDaColuna_data()
    {
        QTest::addColumn<QString>("escritor");
        QTest::newRow("venda") << "venda";
        QTest::newRow("servico") << "servico";
    }
    void linhasAlemDaColuna()
    {
        QFETCH(QString, escritor);
        const int p = produto(QStringLiteral("COLUNA") + escritor.toUpper(), 100);
        PedidoVenda pv;
        OrdemServico::Servicos sv;
        const bool venda = escritor == QLatin1String("venda");
        const qint64 n = venda ? pv.Cria(QDate(2026, 5, 4), 150, 0) : sv.Cria(QDate(2026, 5, 4), 150, 0);
        OrdemServico::Linha servico;
        servico.codprod = p;
        servico.kgentrada = 10;
        servico.punit = 9999999.99;
        servico.vlliq = 99999999.9;
        const auto insere = [&] {
            if (venda)
                pv.InsereItem(n, cab, item(p, 10, 9999999.99), true);
            else
                sv.InsereItem(n, 0, 150, servico);
        };
        insere();
        // The line as an earlier version stored it.
        Db::exec(QStringLiteral("UPDATE pedidoitens SET vlliq = 9999999900000.00, vldesc = 0 WHERE numped = ?"), {n});
        Db::exec(QStringLiteral("UPDATE pedido SET vltotal = 9999999900000.00, vlliquido = 9999999900000.00"
                                " WHERE numped = ?"),
                 {n});
        QString recusa;
        try {
            insere();
        } catch (const RecusaPedido &e) {
            recusa = e.mensagem();
        }
        QCOMPARE(recusa, QStringLiteral("O campo \"Total\" leva o total do pedido a 10.000.099.899.999,90, além do que"
                                        " se pode guardar (9.999.999.999.999,99). Nada foi gravado."));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE numped = ?"), {n}).toInt(), 1);
        const auto t = Db::first(QStringLiteral("SELECT vltotal, vlliquido FROM pedido WHERE numped = ?"), {n});
        QCOMPARE(Centavos(t->value(0).toDouble()), Q_INT64_C(999999990000000));
        QCOMPARE(Centavos(t->value(1).toDouble()), Q_INT64_C(999999990000000));
        if (venda)
            QCOMPARE(estoque(p), 90.0);
    }

    // Two workstations both saw one unit left; the second sale is refused.
    void lastUnitTwoWorkstations()
    {
        const int p = produto(QStringLiteral("CO0001"), 1);
        QSqlDatabase outra = TestDb::openExtra(QStringLiteral("outra"), kSchema);
        PedidoVenda a;
        PedidoVenda b(outra);
        const qint64 na = a.Cria(QDate(2026, 5, 4), 150, 0);
        const qint64 nb = b.Cria(QDate(2026, 5, 4), 150, 0);
        QCOMPARE(estoque(p, outra), 1.0);   // what the second clerk's screen showed
        a.InsereItem(na, cab, item(p, 1, 10), true);
        QVERIFY_THROWS_EXCEPTION(EstoqueInsuficiente, b.InsereItem(nb, cab, item(p, 1, 10), true));
        QCOMPARE(estoque(p), 0.0);
        QCOMPARE(razao(na).size(), 1);
        QCOMPARE(razao(nb).size(), 0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE numped = ?"), {nb}, outra).toInt(), 0);
        // An order that has a line is never discarded as empty.
        QVERIFY(!a.DescartaSeVazio(na));
        QVERIFY(b.DescartaSeVazio(nb));
    }

    // A failure in the middle of the save leaves the order as it was.
    void saveFailsWhole()
    {
        const int p = produto(QStringLiteral("TE0001"), 5);
        PedidoVenda pv;
        const qint64 n = pv.Cria(QDate(2026, 5, 4), 150, 0);
        pv.InsereItem(n, cab, item(p, 2, 10, 10), true);
        const auto antes = Db::first(QStringLiteral("SELECT vltotal, vldesconto, obs1 FROM pedido WHERE numped = ?"), {n});
        QCOMPARE(antes->value(1).toDouble(), 2.0);
        Db::exec(QStringLiteral("CREATE TRIGGER falha_visita BEFORE UPDATE ON cadcliente FOR EACH ROW "
                                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'disco cheio'"));
        CabecalhoPedido outro = cab;
        outro.obs1 = QStringLiteral("mudou");
        QVERIFY_THROWS_EXCEPTION(Db::Error, pv.Grava(n, outro));
        Db::exec(QStringLiteral("DROP TRIGGER falha_visita"));
        const auto depois = Db::first(QStringLiteral("SELECT vltotal, vldesconto, obs1 FROM pedido WHERE numped = ?"), {n});
        QCOMPARE(depois->value(0), antes->value(0));
        QCOMPARE(depois->value(1).toDouble(), 2.0);
        QCOMPARE(depois->value(2).toString(), cab.obs1);
        QCOMPARE(estoque(p), 3.0);
    }

    // The save writes the header's figures from its lines; a commission
    // already on the header stays when the lines earn none; the customer's
    // visit is stamped; an order with no line is refused and left as it was.
    void saveWritesHeaderFigures()
    {
        const int p = produto(QStringLiteral("FG0001"), 10);
        PedidoVenda pv;
        const qint64 n = pv.Cria(QDate(2026, 5, 4), 150, 0);
        ItemPedido a = item(p, 2, 50, 10);   // 90,00 net
        a.vlcomissao = 4.5;
        ItemPedido b = item(p, 1, 30);        // 30,00 net
        b.vlcomissao = 1.5;
        pv.InsereItem(n, cab, a, true);
        pv.InsereItem(n, cab, b, true);
        Db::exec(QStringLiteral("UPDATE cadcliente SET dtultvisita = NULL WHERE codcli = ?"), {codcli});
        CabecalhoPedido c = cab;
        c.bruto = true;
        c.obs1 = QStringLiteral("embrulhar");
        QCOMPARE(pv.Grava(n, c), 120.0);
        const TotaisPedido t = pv.Totais(n);
        auto h = Db::first(QStringLiteral("SELECT vltotal, vlliquido, vldesconto, vlcusto, vlcomissao, PercComiss,"
                                          " perlucro, perlucroreal, vlpcustovenda, VENDABRUTO, obs1, codcli"
                                          " FROM pedido WHERE numped = ?"),
                           {n});
        QCOMPARE(h->value(0).toDouble(), 120.0);
        QCOMPARE(h->value(1).toDouble(), 120.0);
        QCOMPARE(h->value(2).toDouble(), 0.0);
        QCOMPARE(h->value(3).toDouble(), t.vlcusto);
        QCOMPARE(h->value(4).toDouble(), 6.0);
        QCOMPARE(h->value(5).toDouble(), 5.0);
        QCOMPARE(h->value(6).toDouble(), t.perlucro);
        QCOMPARE(h->value(7).toDouble(), t.perlucroreal);
        QCOMPARE(h->value(8).toDouble(), t.vlpcustovenda);
        QCOMPARE(h->value(9).toString(), QStringLiteral("S"));
        QCOMPARE(h->value(10).toString(), QStringLiteral("embrulhar"));
        QCOMPARE(h->value(11).toInt(), codcli);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT dtultvisita FROM cadcliente WHERE codcli = ?"), {codcli}).toDate(),
                 Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate());

        // Lines that earn no commission leave the header's as it was.
        Db::exec(QStringLiteral("UPDATE pedidoitens SET vlcomissao = 0 WHERE numped = ?"), {n});
        pv.Grava(n, c);
        h = Db::first(QStringLiteral("SELECT vlcomissao, PercComiss FROM pedido WHERE numped = ?"), {n});
        QCOMPARE(h->value(0).toDouble(), 6.0);
        QCOMPARE(h->value(1).toDouble(), 5.0);

        // With every line gone the save is refused and changes nothing.
        Db::exec(QStringLiteral("DELETE FROM pedidoitens WHERE numped = ?"), {n});
        CabecalhoPedido outro = c;
        outro.obs1 = QStringLiteral("mudou");
        QVERIFY_THROWS_EXCEPTION(RecusaPedido, pv.Grava(n, outro));
        h = Db::first(QStringLiteral("SELECT vlliquido, obs1 FROM pedido WHERE numped = ?"), {n});
        QCOMPARE(h->value(0).toDouble(), 120.0);
        QCOMPARE(h->value(1).toString(), QStringLiteral("embrulhar"));
    }

    // A reopened billed order: its pending receivable takes the new total.
    void billedOrderPendingReceivable()
    {
        const int p = produto(QStringLiteral("PG0001"), 5);
        PedidoVenda pv;
        const qint64 n = pv.Cria(QDate(2026, 5, 4), 150, 0);
        pv.InsereItem(n, cab, item(p, 1, 10), true);
        Db::exec(QStringLiteral("UPDATE pedido SET dtfatura = '2026-05-04' WHERE numped = ?"), {n});
        Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, moeda) VALUES"
                                " (?, ?, '0', 10, 0), (?, ?, '1', 10, 1)"),
                 {n, codcli, n, codcli});
        pv.InsereItem(n, cab, item(p, 2, 10), true);
        pv.Grava(n, cab);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlliq FROM contasreceber WHERE numped = ? AND parcela = '0'"), {n})
                     .toDouble(),
                 30.0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlliq FROM contasreceber WHERE numped = ? AND parcela = '1'"), {n})
                     .toDouble(),
                 10.0);
        QVERIFY(!pv.DescartaSeVazio(n));
    }

    // A billed order reopened here while the till planned it (its pending
    // total became instalments at another workstation): every write of its
    // lines and its save is refused, saying so, and nothing changes; the
    // instalments keep standing for what the order holds.
    void billedOrderPlannedMeanwhile_data()
    {
        QTest::addColumn<QString>("escrita");
        QTest::newRow("inserir item") << QStringLiteral("insere");
        QTest::newRow("alterar item") << QStringLiteral("altera");
        QTest::newRow("lançar como troca") << QStringLiteral("troca");
        QTest::newRow("excluir item") << QStringLiteral("exclui");
        QTest::newRow("salvar") << QStringLiteral("grava");
    }
    void billedOrderPlannedMeanwhile()
    {
        QFETCH(QString, escrita);
        const int p = produto(QStringLiteral("PL") + escrita, 10);
        PedidoVenda pv;
        const qint64 n = pv.Cria(QDate(2026, 5, 4), 150, 0);
        const qint64 coditem = pv.InsereItem(n, cab, item(p, 1, 100), true);
        pv.Grava(n, cab);
        Db::exec(QStringLiteral("UPDATE pedido SET dtfatura = '2026-05-04' WHERE numped = ?"), {n});
        // Planned at the till: the pending total is gone, the instalment (of
        // the plan made for this order) stands.
        Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, moeda, acertado, NumPedOrig)"
                                " VALUES (?, ?, '1', 100, 1, 'S', ?)"),
                 {n, codcli, n});
        // The order's figures, its lines and the product's stock, as one text.
        const auto antes = [&] {
            return Db::scalar(QStringLiteral("SELECT CONCAT_WS('|', p.vlliquido, p.obs1, COUNT(i.coditem), SUM(i.qt),"
                                             " SUM(i.vlliq), (SELECT qtestoque FROM cadprod WHERE codprod = ?))"
                                             " FROM pedido p LEFT JOIN pedidoitens i ON i.numped = p.numped"
                                             " WHERE p.numped = ? GROUP BY p.numped"),
                              {p, n})
                .toString();
        };
        const QString estado = antes();
        CabecalhoPedido outro = cab;
        outro.obs1 = QStringLiteral("mudou");
        AlteracaoItem a;
        a.qt = 2;
        a.punit = 100;
        a.vlliq = 200;
        QString recusa;
        try {
            if (escrita == QLatin1String("insere"))
                pv.InsereItem(n, cab, item(p, 1, 50), true);
            else if (escrita == QLatin1String("altera"))
                pv.AlteraItem(coditem, a);
            else if (escrita == QLatin1String("troca"))
                pv.TrocaItem(coditem);
            else if (escrita == QLatin1String("exclui"))
                pv.ExcluiItem(n, coditem);
            else
                pv.Grava(n, outro);
        } catch (const RecusaPedido &e) {
            recusa = e.mensagem();
        }
        QCOMPARE(recusa, QStringLiteral("O pedido %1 já foi parcelado no caixa em outra estação e não pode mais ser"
                                        " alterado. Nada foi gravado.")
                             .arg(n));
        QCOMPARE(antes(), estado);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ?"), {n}).toInt(), 1);
    }

    // The order cancelling screen's work, by what the order went through.
    void cancelStoredOrder_data()
    {
        QTest::addColumn<bool>("faturado");
        QTest::addColumn<bool>("comNota");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("verEstoque");
        QTest::addColumn<bool>("cabecalhoFica");
        QTest::addColumn<bool>("itensFicam");
        QTest::addColumn<bool>("pendenteFica");
        QTest::newRow("not billed") << false << false << "V" << true << false << false << false;
        QTest::newRow("billed, waiting for its plan") << true << false << "V" << true << true << false << false;
        QTest::newRow("with an invoice") << true << true << "V" << true << true << true << false;
        QTest::newRow("internal sale, stock not checked") << true << false << "I" << false << true << false << true;
    }
    void cancelStoredOrder()
    {
        QFETCH(bool, faturado);
        QFETCH(bool, comNota);
        QFETCH(QString, tipo);
        QFETCH(bool, verEstoque);
        QFETCH(bool, cabecalhoFica);
        QFETCH(bool, itensFicam);
        QFETCH(bool, pendenteFica);
        const int p = produto(QStringLiteral("GP%1").arg(QTest::currentDataTag()).left(20), 6);
        PedidoVenda pv;
        const qint64 n = pv.Cria(QDate(2026, 5, 4), 150, 0);
        pv.InsereItem(n, cab, item(p, 2, 10), true);
        pv.Grava(n, cab);
        Db::exec(QStringLiteral("UPDATE pedido SET tipopedido = ?, dtfatura = ?, emissaonf = ? WHERE numped = ?"),
                 {tipo, faturado ? QVariant(QDate(2026, 5, 5)) : QVariant(QMetaType(QMetaType::QDate)),
                  comNota ? QVariant(QDate(2026, 5, 6)) : QVariant(QMetaType(QMetaType::QDate)), n});
        if (faturado)
            Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, acertado, dtfaturamento)"
                                    " VALUES (?, ?, '0', 20, 'N', '2026-05-05')"),
                     {n, codcli});
        QCOMPARE(estoque(p), 4.0);

        CancelamentoPedido c;
        QCOMPARE(c.TemNota(n), comNota);
        c.Cancela(n, verEstoque);
        QCOMPARE(estoque(p), 6.0);   // exactly what the line took
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM extratoitens WHERE numped = ?"), {n}).toInt(), 0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedido WHERE numped = ?"), {n}).toInt() == 1,
                 cabecalhoFica);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE numped = ?"), {n}).toInt() == 1,
                 itensFicam);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ?"), {n}).toInt() == 1,
                 pendenteFica);
        if (comNota)
            QCOMPARE(Db::scalar(QStringLiteral("SELECT Estatistica FROM pedido WHERE numped = ?"), {n}).toString(),
                     QStringLiteral("N"));
    }
};

QTEST_GUILESS_MAIN(TstPedidoVenda)
#include "tst_pedidovenda.moc"
