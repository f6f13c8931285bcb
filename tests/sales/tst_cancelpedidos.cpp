/*
 * Drives the order-cancel screen and the classes behind it against a fresh schema, then reads the
 * tables back to see what a cancel removes, gives back or refuses. The fixture sells five orders
 * of one product and moves some into later billing states with plain updates. A test picks a row
 * in the grid, queues the answers to the coming questions and triggers the menu action. The slots
 * share the fixture and run in the order they are declared: the list is checked before orders are
 * cancelled, and a cancelled order cannot serve a later test. Tests that need a plan make their
 * own billed sale.
 */
#include "platform/clock.h"
#include "platform/db.h"
#include "sales/consultapedidos.h"
#include "sales/pedidovenda.h"
#include "sales/telasvendas.h"
#include "sales/tfrmcancelpedidos.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "till/planocaixa.h"
#include "tests/sales/gradepedidos.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QMenu>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>

namespace {

// Names the schema for both createFresh and openExtra, so a second connection works on the same
// rows as the screen.
const QString kSchema = QStringLiteral("tst_cancelpedidos");

// The card's key, inserted by initTestCase. Each plan line made by faturadaComPlano refers to it,
// so that row must exist first.
constexpr int kCartao = 20;

int conta(const QString &sql, const QVariantList &valores = {})
{
    return Db::scalar(sql, valores).toInt();
}

// Asks the database each time, so one call before an action and one after it show the change.
double estoque(int codprod)
{
    return Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {codprod}).toDouble();
}

QStringList pedidosListados(TfrmCancelPedidos &f)
{
    return PedidosListados(f.DBGrid1);
}

// Finds the row by order number, as a row's position changes when orders come and go. Setting the
// current index is how a test tells "Excluir Pedido" which order it means.
void escolheLinha(TfrmCancelPedidos &f, qint64 numped)
{
    const int linha = LinhaDoPedido(f.DBGrid1, numped);
    if (linha < 0)
        QFAIL("order not listed");
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(linha, 0));
}

} // namespace

// Each test gets its own RecordingDialogs, while the product and the orders live on from test to
// test. Stock is therefore compared with a value read in the same test, not with a fixed number.
class TstCancelPedidos : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;
    // The one product of every sale here, starting with 100 pieces.
    int produto = 0;
    // The five fixture orders, named after their state and filled by initTestCase. Their numbers
    // come from the database, so tests refer to these fields and not to literals.
    qint64 aberto = 0, faturado = 0, planejado = 0, comNota = 0, outroCliente = 0;

    // Sells through PedidoVenda instead of inserting rows, so the order has a real stock movement
    // and ledger row for a cancel to undo. At 10,00 a piece the value follows from the quantity: 3
    // pieces make 30,00.
    qint64 venda(int codcli, double qt)
    {
        PedidoVenda pv;
        const qint64 n = pv.Cria(QDate(2026, 6, 1), 100, 0);
        CabecalhoPedido c;
        c.codcli = codcli;
        ItemPedido i;
        i.codprod = produto;
        i.qt = qt;
        i.punit = 10;
        i.vlliq = 10 * qt;
        pv.InsereItem(n, c, i, true);
        pv.Grava(n, c);
        return n;
    }

    // A billed sale (customer 1, 10,00 a piece) waiting for its plan: the
    // order in hand of the till's plan, with its plan typed (card rows,
    // made at `db`) but not concluded.
    PedidoEmMaos faturadaComPlano(double qt, int parcelas, QSqlDatabase db = Db::main())
    {
        // Filled by hand with what the plan needs to know of the order. The value must agree with
        // the line sold by venda, so both use 10 times the quantity.
        PedidoEmMaos p;
        p.numped = venda(1, qt);
        p.codcli = p.codcliPendente = 1;
        p.vlliquido = 10 * qt;
        Db::exec(QStringLiteral("UPDATE pedido SET dtfatura = '2026-06-02' WHERE numped = ?"), {p.numped});
        // The pending total: parcela '0' with acertado 'N' is what makes a billed order still wait
        // for its plan. Its key goes into codrec so that the plan can find this row.
        p.codrec = Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, acertado,"
                                           " dtfaturamento) VALUES (?, 1, '0', ?, 'N', '2026-06-02')"),
                            {p.numped, p.vlliquido})
                       .lastInsertId()
                       .toLongLong();
        // Only types the rows: 3 pieces in 2 instalments give 2 x 15,00. Conclui is left to the
        // caller, who may run it on another connection with the returned order.
        LinhaPlano l;
        l.parcela = 1;
        l.codmoeda = kCartao;
        l.vencimento = QDate(2026, 7, 2);
        PlanoCaixa(p, db).AdicionaParcelas(l, parcelas);
        return p;
    }

    // What a cancel must leave alone, to compare before and after.
    QVariantList estado(qint64 numped)
    {
        // The order of the entries matters, since planejadoEmOutraEstacao reads entry 3, the
        // unpaid rows of a concluded plan. CONCAT gives NULL when one of its parts is NULL, so the
        // last entry tells something only for an order that has its billing date.
        return {estoque(produto),
                conta(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE numped = ?"), {numped}),
                conta(QStringLiteral("SELECT COUNT(*) FROM extratoitens WHERE numped = ?"), {numped}),
                conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ? AND acertado = 'S'"
                                     " AND dtquitacao IS NULL"),
                      {numped}),
                Db::scalar(QStringLiteral("SELECT CONCAT(dtfatura, Estatistica, vlliquido) FROM pedido WHERE numped = ?"),
                           {numped})};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // One day after the date of the fixture's sales and before the plan's first due date, so
        // nothing depends on the day the tests run.
        Clock::setFixed(QDateTime(QDate(2026, 6, 2), QTime(10, 0)));
        // Must come before the sales below: with 'S' the goods leave the stock at the sale itself,
        // which is what the cancels give back.
        Db::exec(QStringLiteral("UPDATE cadparametos SET VerEstoque = 'S'"));
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        Session::CodCaixa = QStringLiteral("1");
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo, txadministrativa) VALUES"
                                " (?, 'CARTAO', 'CC', 3)"),
                 {kCartao});
        // The names serve the filter test. One has a real '_', and 'ANA% FALSA' has a real '%' but
        // no orders, so typing "ANA%" must list nothing, whereas a wildcard would bring up ANA
        // JOIAS.
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) VALUES (1, 'ANA JOIAS'), (2, 'BETO_OURO'),"
                                " (3, 'ANA% FALSA')"));
        produto = Db::exec(QStringLiteral("INSERT INTO cadprod (Referencia, descricao, qtestoque) VALUES"
                                          " ('AN0001', 'ANEL', 100)"))
                      .lastInsertId()
                      .toInt();
        // Each order has its own quantity, 1 to 5, so a stock difference tells which order came
        // back. Together they take 15 of the 100 pieces.
        aberto = venda(1, 1);
        faturado = venda(1, 2);     // billed, its plan already made: not cancellable here
        planejado = venda(1, 3);    // billed, waiting for its plan
        comNota = venda(1, 4);      // waiting for its plan, with an invoice
        outroCliente = venda(2, 5);
        Db::exec(QStringLiteral("UPDATE pedido SET dtfatura = '2026-06-01' WHERE numped IN (?, ?, ?)"),
                 {faturado, planejado, comNota});
        // The invoice date brings the second question in cancelOrders, and the type 'E' brings the
        // yellow row in list.
        Db::exec(QStringLiteral("UPDATE pedido SET emissaonf = '2026-06-01', tipopedido = 'E' WHERE numped = ?"), {comNota});
        // The values are the quantities times 10,00. Only the row of `faturado` has acertado 'S',
        // which keeps that order out of the list.
        Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, acertado, dtfaturamento) VALUES"
                                " (?, 1, '0', 20, 'S', '2026-06-01'), (?, 1, '0', 30, 'N', '2026-06-01'),"
                                " (?, 1, '0', 40, 'N', '2026-06-01')"),
                 {faturado, planejado, comNota});
    }

    // A new recorder for each test, so no queued answer or recorded text passes from one to the
    // next.
    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    void cleanup() { dialogs.reset(); }

    void registration()
    {
        RegistraTelasVendas();
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmCancelPedidos")));
    }

    // The list: unbilled orders and billed ones still waiting for a plan,
    // by the start of the customer's name, '%' and '_' typed as themselves.
    void list()
    {
        TfrmCancelPedidos f;
        UiTest::show(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Cancelamento de Pedidos"));
        const QStringList todos{QString::number(aberto), QString::number(planejado), QString::number(comNota),
                                QString::number(outroCliente)};
        // Compared as sets, because the order of the rows is not what is checked here.
        QStringList lidos = pedidosListados(f);
        QCOMPARE(QSet<QString>(lidos.begin(), lidos.end()), QSet<QString>(todos.begin(), todos.end()));
        // Typed in small letters to see the field turn them into capitals. The three rows are
        // `aberto`, `planejado` and `comNota`, all of customer 1.
        QTest::keyClicks(f.Edit1, QStringLiteral("ana"));
        QCOMPARE(f.Edit1->text(), QStringLiteral("ANA"));
        QCOMPARE(pedidosListados(f).size(), 3);
        f.Edit1->clear();
        QTest::keyClicks(f.Edit1, QStringLiteral("BETO_"));
        QCOMPARE(pedidosListados(f), QStringList{QString::number(outroCliente)});
        f.Edit1->clear();
        QTest::keyClicks(f.Edit1, QStringLiteral("ANA%"));
        QCOMPARE(pedidosListados(f).size(), 0);
        f.Edit1->clear();
        // An external sale stands out in yellow.
        const auto &regs = f.DBGrid1->modelo()->registros();
        // Checked both ways: the row of `comNota` must be yellow and no other row may be.
        for (int i = 0; i < regs.size(); ++i) {
            const QVariant fundo = f.DBGrid1->model()->data(f.DBGrid1->model()->index(i, 0), Qt::BackgroundRole);
            QCOMPARE(fundo.value<QColor>() == QColor(Qt::yellow),
                     regs.at(i).value(QStringLiteral("numped")).toLongLong() == comNota);
        }
    }

    // "Excluir Pedido": the questions, then the stock back and the rows gone.
    void cancelOrders()
    {
        TfrmCancelPedidos f;
        UiTest::show(&f);
        // The base for both cancels of this test: one piece back after the first, then four more,
        // which makes the 5 compared further down.
        const double antes = Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {produto}).toDouble();

        escolheLinha(f, aberto);
        // A No first. The row stays selected, so the next trigger asks about the same order.
        dialogs->answers = {false};
        f.ExcluirPedido1->trigger();
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedido WHERE numped = ?"), {aberto}).toInt(), 1);

        dialogs->answers = {true};
        f.ExcluirPedido1->trigger();
        QCOMPARE(dialogs->last(), QStringLiteral("Tem certeza de que deseja excluir esse pedido?"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedido WHERE numped = ?"), {aberto}).toInt(), 0);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {produto}).toDouble(), antes + 1);
        QVERIFY(!pedidosListados(f).contains(QString::number(aberto)));

        // With an invoice: a second question; No keeps everything.
        escolheLinha(f, comNota);
        // The answers are used up in the order of the questions: Yes to the deletion, No to the
        // invoice.
        dialogs->answers = {true, false};
        f.ExcluirPedido1->trigger();
        QCOMPARE(dialogs->last(),
                 QStringLiteral("Para este pedido já fôra emitida Nota Fiscal. Deseja assim mesmo excluí-lo?"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT Estatistica FROM pedido WHERE numped = ?"), {comNota}).toString(),
                 QStringLiteral("S"));
        dialogs->answers = {true, true};
        f.ExcluirPedido1->trigger();
        // Unlike `aberto`, whose row is deleted, a billed order keeps its header and is only
        // marked 'N'. That is why this check reads Estatistica instead of counting orders.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT Estatistica FROM pedido WHERE numped = ?"), {comNota}).toString(),
                 QStringLiteral("N"));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {produto}).toDouble(), antes + 5);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ?"), {comNota}).toInt(), 0);
        QVERIFY(!pedidosListados(f).contains(QString::number(comNota)));
    }

    // The screen lists a billed order of 30,00; meanwhile another
    // workstation plans it into 2 x 15,00. "Excluir Pedido" is refused and
    // changes nothing: the customer owes for goods still sold.
    void planejadoEmOutraEstacao()
    {
        const PedidoEmMaos p = faturadaComPlano(3, 2);
        TfrmCancelPedidos f;
        // The list must be loaded before the other connection concludes the plan, so that the
        // screen still shows the order as cancellable.
        UiTest::show(&f);
        escolheLinha(f, p.numped);
        {
            QSqlDatabase outra = TestDb::openExtra(QStringLiteral("outraEstacao"), kSchema);
            PlanoCaixa(p, outra).Conclui(nullptr);
            outra.close();
        }
        // Taken after the plan and before the cancel. The two concluded rows prove that the other
        // workstation's work really went in, or an unchanged state would mean little.
        const QVariantList antes = estado(p.numped);
        QCOMPARE(antes.at(3).toInt(), 2);
        // The user confirms and the refusal comes after that, so the order's state is checked
        // again at the cancel and not taken from the list.
        dialogs->answers = {true};
        f.ExcluirPedido1->trigger();
        QCOMPARE(dialogs->last(), QStringLiteral("Não posso mais excluir. Já foi gerado financeiro."));
        QCOMPARE(estado(p.numped), antes);
    }

    // Cancel and plan from two workstations, at the same moment or one a
    // moment after the other: always exactly one of them, never a half of
    // each, never a deadlock.
    void cancelaContraPlano()
    {
        // Six rounds, so each of the three starting orders runs twice: rounds 0 and 3 together, 1
        // and 4 with the plan first, 2 and 5 with the cancel first.
        for (int rodada = 0; rodada < 6; ++rodada) {
            // 0: together; 1: the plan first; 2: the cancel first.
            const int primeiro = rodada % 3;
            const PedidoEmMaos p = faturadaComPlano(2, 2);
            const double estoqueAntes = estoque(produto);
            // Both threads write these, hence atomics. The threads only count, and the comparisons
            // wait until both have joined.
            std::atomic<int> prontos{0}, feitos{0}, recusados{0}, erros{0};
            std::atomic<bool> cancelou{false};
            const auto estacao = [&](bool cancela) {
                // A Qt database connection may be used only in the thread that opened it, so each
                // thread opens its own. The name carries the role and the round because connection
                // names must be unique.
                QSqlDatabase db = TestDb::openExtra(QStringLiteral("corrida%1_%2").arg(int(cancela)).arg(rodada), kSchema);
                ++prontos;
                // Each thread waits until both are connected, so the time taken to connect does
                // not decide the race.
                while (prontos.load() < 2)
                    std::this_thread::yield();
                if ((primeiro == 1 && cancela) || (primeiro == 2 && !cancela))
                    std::this_thread::sleep_for(std::chrono::milliseconds(150));
                try {
                    if (cancela) {
                        CancelamentoPedido(db).Cancela(p.numped, true);
                        // Set only when Cancela returned without throwing, so it tells which side
                        // won.
                        cancelou = true;
                    } else {
                        PlanoCaixa(p, db).Conclui(nullptr);
                    }
                    ++feitos;
                } catch (const RecusaPedido &) {
                    ++recusados;
                } catch (const RecusaCaixa &) {
                    ++recusados;
                } catch (...) {
                    // A deadlock reported as a database error would be counted here. Nothing may
                    // leave the thread function, as an uncaught exception in a std::thread ends
                    // the whole program.
                    ++erros;
                }
                db.close();
            };
            std::thread a(estacao, true);
            std::thread b(estacao, false);
            a.join();
            b.join();
            QCOMPARE(erros.load(), 0);
            QCOMPARE(feitos.load(), 1);
            QCOMPARE(recusados.load(), 1);
            // If the cancel won, no rows are left and the 2 pieces are back. If the plan won,
            // there are exactly 2 rows, so the pending total no longer stands beside the
            // instalments.
            const int parcelas = conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ?"), {p.numped});
            if (cancelou) {
                QCOMPARE(parcelas, 0);
                QCOMPARE(estoque(produto), estoqueAntes + 2);
            } else {
                QCOMPARE(parcelas, 2);
                QCOMPARE(estoque(produto), estoqueAntes);
                QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE numped = ?"), {p.numped}), 1);
            }
        }
    }

    // A billed order cancelled before its plan keeps its header and billing
    // date, but it is a sale no more: not in the sales figures, with no
    // value or commission left to count.
    void faturadoCanceladoNaoEhVenda()
    {
        // Gives the order a commission, so that the zero checked after the cancel is a real
        // change.
        Db::exec(QStringLiteral("UPDATE pedido SET vlcomissao = 3 WHERE numped = ?"), {planejado});
        FiltroConsulta filtro;
        filtro.de = QDate(2026, 1, 1);
        filtro.ate = QDate(2026, 12, 31);
        filtro.digitado = QStringLiteral("ANA JOIAS");
        filtro.faturamento = FiltroConsulta::Faturamento::Todos;
        // Builds and runs the query anew at each call, giving the number of orders and their total
        // value for the same filter before and after.
        const auto figuras = [&filtro] {
            const SqlConsulta c = SqlTotalPedidos(filtro);
            const auto r = Db::first(c.sql, c.valores);
            return std::make_pair(r->value(0).toInt(), r->value(1).toDouble());
        };
        const auto antes = figuras();

        TfrmCancelPedidos f;
        UiTest::show(&f);
        escolheLinha(f, planejado);
        dialogs->answers = {true};
        f.ExcluirPedido1->trigger();

        const auto cab = Db::first(QStringLiteral("SELECT dtfatura, Estatistica, vlliquido, vltotal, vlcomissao FROM pedido"
                                                  " WHERE numped = ?"),
                                   {planejado});
        QVERIFY(cab);
        QCOMPARE(cab->value(0).toDate(), QDate(2026, 6, 1));
        QCOMPARE(cab->value(1).toString(), QStringLiteral("N"));
        QCOMPARE(cab->value(2).toDouble(), 0.0);
        QCOMPARE(cab->value(3).toDouble(), 0.0);
        QCOMPARE(cab->value(4).toDouble(), 0.0);
        const auto depois = figuras();
        // One order less and 30,00 less, the 3 pieces of `planejado` at 10,00.
        QCOMPARE(depois.first, antes.first - 1);
        QCOMPARE(depois.second, antes.second - 30.0);
        // What every sum of a customer's orders adds (the customer card, the
        // goal chart, the points) has nothing of it.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT IFNULL(SUM(vlliquido), 0) + IFNULL(SUM(vlcomissao), 0) FROM pedido"
                                           " WHERE numped = ?"),
                            {planejado})
                     .toDouble(),
                 0.0);
    }
};

// QTEST_MAIN and not the guiless form, because the tests show widgets and send them keys.
QTEST_MAIN(TstCancelPedidos)
#include "tst_cancelpedidos.moc"
