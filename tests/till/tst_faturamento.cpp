/*
 * Runs the till's billing against a real test database and checks the rows it leaves in orders,
 * receivables, payables, credits, exchanges and stock. Most tests follow one path: create a
 * customer and a sale, read the order as the list shows it with Listado, hand that reading to
 * Fatura, then query the tables. Others reverse a billing, reopen orders when the screen opens, or
 * let a second connection change rows or bill orders meanwhile. The tests share one schema, its
 * single set of parameters and a growing customer number, so a test that changes a parameter has
 * to put it back or the later ones start from a different setup.
 */
#include "platform/db.h"
#include "shell/session.h"
#include "stock/extrato.h"
#include "till/conciliacao.h"
#include "till/faturamento.h"
#include "till/planocaixa.h"
#include "tests/common/outraestacao.h"
#include "tests/common/testdb.h"

#include <QScopeGuard>
#include <QTest>
#include <atomic>
#include <thread>

namespace {

// The extra connections opened for a second workstation name this same schema; with another name
// they would not meet the rows the main connection wrote.
const QString kSchema = QStringLiteral("tst_faturamento");
// The first two are account codes and the last two are payment kinds. 8 and 20 are repeated as
// literals in the cadmoeda insert of initTestCase, so a change here has to be made there too.
constexpr int kTroca = 40, kEstornoCredito = 41, kContaCorrente = 8, kDinheiro = 20;
// Written to both cadparametos and cadempresa by reaberturaSoSemDinheiro, so that the company
// running the till is the one whose billing is reopened.
const QString kCnpjLoja = QStringLiteral("12345678000199");

// The till's pending row as the plan's origin (a sale billed already).
class OrigemPendente : public OrigemParcelamento
{
public:
    // Has to be filled in before Conclui receives this object, because PedidoAtual returns a copy
    // of whatever it holds at that moment.
    PedidoEmMaos pedido;
    PedidoEmMaos PedidoAtual() const override { return pedido; }
    // The order is already billed when these plans are made, so there is no quotation to turn into
    // a sale and the conversion below can stay empty.
    bool ConverteAoConcluir() const override { return false; }
    void ConverteOrcamentoEmVenda(qint64) override {}
    void AtualizaPedidos() override {}
};

// Reads one value for a check. A NULL result converts to 0 or 0.0 through QVariant, so a check
// that expects zero may need a row count or isNull beside it to tell "zero" from "no row".
QVariant valor(const QString &sql, const QVariantList &v = {})
{
    return Db::scalar(sql, v);
}

int conta(const QString &sql, const QVariantList &v = {})
{
    return valor(sql, v).toInt();
}

// Asks the database for the date, since the rows are stamped with CURRENT_DATE; the date of the
// test machine could differ by time zone or around midnight.
QDate hoje()
{
    return valor(QStringLiteral("SELECT CURRENT_DATE")).toDate();
}

} // namespace

// Each slot builds its own customers and orders, so slots do not compete for the same credits or
// exchanges. Stock and the row of parameters are common to all of them, which is why stock checks
// compare with a value read just before billing.
class TstFaturamento : public QObject
{
    Q_OBJECT

    int m_cliente = 100;

    // The number is raised before use, so the first customer is 101. A fresh customer matters
    // because open credits and exchanges hang on the customer: one left open by an earlier test
    // would otherwise be applied to this one's order.
    int novoCliente(const QString &contaCorrente = QStringLiteral("N"), int prazo = 0)
    {
        const int codcli = ++m_cliente;
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, ContaCorrente, PrazoContaCorrente)"
                                " VALUES (?, ?, ?, ?)"),
                 {codcli, QStringLiteral("CLIENTE %1").arg(codcli), contaCorrente, prazo});
        return codcli;
    }

    // A sale of `valor` (at least 10,00) with one line of 2 units of
    // product 1 and one of 10,00 of product 2, which took its stock when sold
    // (it has its 'PN' row).
    qint64 venda(int codcli, double valor, double comissao = 0)
    {
        // The header value equals the sum of the two lines, (valor - 10) + 10. The percentage is
        // derived from the amount: a commission of 1.5 on 30 gives 5. The test on valor avoids a
        // division by zero.
        const qint64 numped = Db::exec(QStringLiteral("INSERT INTO pedido (dtpedido, status, tipopedido, Estatistica,"
                                                      " codcli, codfunc, vlliquido, VLCOMISSAO, PERCCOMISS)"
                                                      " VALUES (CURRENT_DATE, 'V', 'P', 'S', ?, 7, ?, ?, ?)"),
                                       {codcli, valor, comissao, valor > 0 ? comissao * 100 / valor : 0})
                                  .lastInsertId()
                                  .toLongLong();
        // Product 1 carries what is left after the 10,00 of product 2. For a sale of 30 the line
        // is worth 20, at a unit price of (30 - 10) / 2 = 10. This line gets no stock movement
        // here, so taking its stock is left to billing.
        Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codcli, codprod, qt, punit, vlliq)"
                                " VALUES (?, ?, 1, 2, ?, ?)"),
                 {numped, codcli, (valor - 10) / 2, valor - 10});
        const qint64 coditem = Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codcli, codprod, qt, punit,"
                                                       " vlliq) VALUES (?, ?, 2, 1, 10, 10)"),
                                        {numped, codcli})
                                   .lastInsertId()
                                   .toLongLong();
        // The movement names both the order and the line, which ties the stock already taken to
        // product 2's line and not just to the order. The tests rely on it to tell the two lines
        // apart at billing.
        Extrato::Movimento m(Extrato::Tipo::PN, 2, 1);
        m.numped = numped;
        m.coditem = coditem;
        m.codcli = codcli;
        Extrato::Lanca(m);
        return numped;
    }

    double estoque(int codprod)
    {
        return valor(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {codprod}).toDouble();
    }

    // 'S' makes billing leave the stock alone and 'N' makes it take the stock. A failed check
    // returns from a test at once and skips its restoring line, so tests that count on 'N' set it
    // themselves at the start.
    void verEstoque(bool sim)
    {
        Db::exec(QStringLiteral("UPDATE cadparametos SET VerEstoque = ?"), {sim ? QStringLiteral("S") : QStringLiteral("N")});
    }

private Q_SLOTS:
    // Qt Test runs this slot once before the others. The schema has to exist before the inserts,
    // and the session fields stand for the user, till and company that a login would have
    // supplied.
    void initTestCase()
    {
        // The refusal texts compared later hold amounts such as "120,00", with the decimal comma
        // of this locale.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("5");
        Session::NomeUsuario = QStringLiteral("CAIXA");
        Session::CodCaixa = QStringLiteral("1");
        Session::CodFuncionario = QStringLiteral("3");
        Session::CodEmpresa = QStringLiteral("1");
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (8, 'CONTA CORRENTE', 'PR'),"
                                " (20, 'DINHEIRO', 'D')"));
        // An UPDATE, not an insert: it counts on the fresh schema already holding its row of
        // parameters. Without that row it would change nothing and raise no error.
        Db::exec(QStringLiteral("UPDATE cadparametos SET codcontatroca = ?, ContaEstornoCredito = ?,"
                                " MoedaContaCorrente = ?, VerEstoque = 'N'"),
                 {kTroca, kEstornoCredito, kContaCorrente});
        // Product 3 starts at 0 so that the used goods coming back can be checked as an exact
        // quantity. Products 1 and 2 have enough stock for all the sales made by these tests.
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, revenda, qtestoque) VALUES"
                                " (1, 'ANEL', 'S', 100), (2, 'BRINCO', 'S', 100), (3, 'USADO', 'S', 0)"));
    }

    // The order's value V against the exchange or credit X, in centavos.
    void divisao_data()
    {
        // Amounts are whole centavos, so 10000 is 100,00 and the comparisons are exact. The rows
        // sit on both sides of the limit: 10000 against 10000 is applied and leaves 0, while 10001
        // is not applied and leaves the full 10000.
        QTest::addColumn<qint64>("v");
        QTest::addColumn<qint64>("x");
        QTest::addColumn<bool>("aplica");
        QTest::addColumn<qint64>("titulo");
        QTest::newRow("nada a aplicar") << qint64(10000) << qint64(0) << false << qint64(10000);
        QTest::newRow("crédito menor") << qint64(10000) << qint64(3000) << true << qint64(7000);
        QTest::newRow("troca igual ao pedido") << qint64(10000) << qint64(10000) << true << qint64(0);
        QTest::newRow("crédito maior: não se aplica") << qint64(10000) << qint64(10001) << false << qint64(10000);
        QTest::newRow("créditos negativos pela magnitude") << qint64(10000) << qint64(-2500) << true << qint64(7500);
    }
    void divisao()
    {
        QFETCH(qint64, v);
        QFETCH(qint64, x);
        QFETCH(bool, aplica);
        QFETCH(qint64, titulo);
        // This is plain arithmetic without the database, so the rule can be checked apart from the
        // billing that uses it.
        const DivisaoFaturamento d = DivideFaturamento(v, x);
        QCOMPARE(d.aplica, aplica);
        QCOMPARE(d.titulo, titulo);
        // Nothing may be lost or gained in the split. With x = -2500 the title is 7500, so the
        // applied part must come out as a positive 2500; with 10001 it must be 0, because the
        // title keeps the whole 10000.
        QCOMPARE(d.titulo + d.aplicado, v);
    }

    // A plain billing: the pending total, the dates, the commission, and
    // the stock of the line that did not take it when sold.
    void pendenteEDatas()
    {
        verEstoque(false);
        const int codcli = novoCliente();
        const qint64 numped = venda(codcli, 30, 1.5);
        // Read after the sale, so product 2's own movement is already counted and a difference
        // found later comes from billing alone.
        const double antes1 = estoque(1), antes2 = estoque(2);
        Faturamento f;
        const ResultadoFaturamento r = f.Fatura(Faturamento::Listado(numped));
        // The customer is new and has no credit or exchange, so there is nothing to tell the user
        // about.
        QVERIFY(r.avisos.isEmpty());
        const auto p = Db::first(QStringLiteral("SELECT vlliq, acertado, dtfaturamento, VLCOMISSAO, CodVendedor,"
                                                " dtquitacao FROM contasreceber WHERE numped = ? AND parcela = '0'"),
                                 {numped});
        QVERIFY(p);
        QCOMPARE(p->value(0).toDouble(), 30.0);
        QCOMPARE(p->value(1).toString(), QStringLiteral("N"));
        QCOMPARE(p->value(2).toDate(), hoje());
        QCOMPARE(p->value(3).toDouble(), 1.5);
        QCOMPARE(p->value(4).toInt(), 7);
        // The pending total is money still to be received, so it is dated as billed but not as
        // settled.
        QVERIFY(p->value(5).isNull());
        QCOMPARE(valor(QStringLiteral("SELECT dtfatura FROM pedido WHERE numped = ?"), {numped}).toDate(), hoje());
        QCOMPARE(valor(QStringLiteral("SELECT PedidoComiss FROM pedido WHERE numped = ?"), {numped}).toLongLong(), numped);
        // Product 1 had no 'PN' row: billing takes it; product 2's sale did.
        QCOMPARE(estoque(1), antes1 - 2);
        QCOMPARE(estoque(2), antes2);
        // One 'SP' row for an order of two lines: the line of product 2 must not get a second
        // movement.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM extratoitens WHERE numped = ? AND tipo = 'SP'"), {numped}), 1);
        // Billing twice is refused, also from a second workstation.
        QVERIFY_THROWS_EXCEPTION(RecusaCaixa, f.Fatura(Faturamento::Listado(numped)));
        // The refused attempt must not have left a second pending total behind.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ?"), {numped}), 1);
    }

    // The seller's commission goes onto every receivable line of the order:
    // the pending total and the settled line of a credit applied. An order
    // that has a receivable line already is not billed at all (its money is
    // with the till).
    void comissaoEmTodasAsLinhas_data()
    {
        QTest::addColumn<bool>("credito");
        QTest::addColumn<bool>("linhaAntes");
        QTest::newRow("a credit applied") << true << false;
        QTest::newRow("a line from before: refused") << false << true;
    }
    // Runs as two different tests: with a credit it checks the lines that billing creates, and
    // with an earlier line it checks the refusal and stops there.
    void comissaoEmTodasAsLinhas()
    {
        QFETCH(bool, credito);
        QFETCH(bool, linhaAntes);
        const int codcli = novoCliente();
        if (credito)
            Db::exec(QStringLiteral("INSERT INTO credcli (codcli, valor, dtlancamento) VALUES (?, 30, CURRENT_DATE)"),
                     {codcli});
        const qint64 numped = venda(codcli, 100, 4.5);
        // Even a settled line of 5,00 on an order of 100,00 is enough for the refusal. The count
        // of 1 afterwards is that same line, so billing added nothing before it gave up.
        if (linhaAntes) {
            Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, acertado)"
                                    " VALUES (?, ?, '1', 5, 'S')"),
                     {numped, codcli});
            QVERIFY_THROWS_EXCEPTION(RecusaCaixa, Faturamento().Fatura(Faturamento::Listado(numped)));
            QVERIFY(valor(QStringLiteral("SELECT dtfatura FROM pedido WHERE numped = ?"), {numped}).isNull());
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ?"), {numped}), 1);
            return;
        }
        Faturamento().Fatura(Faturamento::Listado(numped));
        // MySQL yields 1 or 0 for a comparison, so the SUM counts the lines whose three commission
        // fields are right. The credit of 30 on an order of 100 gives two lines, 70 and 30, and
        // each carries the full 4.5, not a share of it.
        const auto l = Db::first(QStringLiteral("SELECT COUNT(*), SUM(VLCOMISSAO = 4.5 AND PERCCOMISS = 4.5"
                                                " AND CodVendedor = 7) FROM contasreceber WHERE numped = ?"),
                                 {numped});
        QVERIFY(l);
        QCOMPARE(l->value(0).toInt(), 2);
        QCOMPARE(l->value(1).toInt(), 2);
    }

    // A billing deletes every pending total of value 0, its own or another
    // order's; a pending total with a value, or one already planned, stays.
    void pendentesZeradosApagados()
    {
        const int codcli = novoCliente();
        // Writes a pending total directly, without an order behind it, so the numbers from 9001 up
        // only have to stay clear of those given to real orders.
        const auto pendente = [codcli](qint64 numped, double vlliq, const char *acertado) {
            Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado)"
                                    " VALUES (?, ?, '0', ?, CURRENT_DATE, ?)"),
                     {numped, codcli, vlliq, QLatin1String(acertado)});
        };
        pendente(9001, 0, "N");
        pendente(9002, 15, "N");
        pendente(9003, 0, "S");
        // The order billed here has nothing to do with the three rows. Of those, only 9001 is both
        // zero and not yet planned, so only that one may go.
        Faturamento().Fatura(Faturamento::Listado(venda(codcli, 30)));
        // Joining the numbers in order gives one string to compare, which shows both a row deleted
        // by mistake and a row left by mistake.
        const QString restantes = QStringLiteral("SELECT GROUP_CONCAT(numped ORDER BY numped) FROM contasreceber"
                                                 " WHERE numped IN (9001, 9002, 9003)");
        QCOMPARE(valor(restantes).toString(), QStringLiteral("9002,9003"));
    }

    // Two workstations bill orders of their own customers at the same
    // moment, with a zero pending total waiting: every order is billed
    // once, neither fails, and the zero pending total is deleted once.
    void duasEstacoesFaturam()
    {
        // One list for each thread. The two customers differ, so the threads meet on shared tables
        // and on product stock, not on each other's orders or credits.
        QList<qint64> pedidos[2];
        for (auto &lista : pedidos) {
            const int codcli = novoCliente();
            for (int i = 0; i < 10; ++i)
                lista << venda(codcli, 30 + i);
        }
        Db::exec(QStringLiteral("INSERT INTO contasreceber (numped, codcli, parcela, vlliq, dtfaturamento, acertado)"
                                " VALUES (9101, ?, '0', 0, CURRENT_DATE, 'N')"),
                 {novoCliente()});
        // Holds back the first thread until the second has its connection open too. Without it one
        // thread could finish all ten orders before the other began, and nothing would overlap.
        std::atomic<int> prontos{0};
        QString falhas[2];
        const auto estacao = [&](int n) {
            // A Qt database connection may be used only in the thread that opened it, so each
            // thread opens its own under a different name and passes it to both Listado and
            // Faturamento.
            QSqlDatabase db = TestDb::openExtra(QStringLiteral("faturamento%1").arg(n), kSchema);
            ++prontos;
            while (prontos.load() < 2)
                std::this_thread::yield();
            // An exception leaving a thread function would end the whole program. The text is kept
            // instead and compared in the main thread, since a failed QCOMPARE in here would only
            // return from the lambda.
            try {
                Faturamento f(db);
                for (qint64 p : pedidos[n])
                    f.Fatura(Faturamento::Listado(p, db));
            } catch (const std::exception &e) {
                falhas[n] = QString::fromStdString(e.what());
            }
            db.close();
        };
        std::thread a(estacao, 0);
        std::thread b(estacao, 1);
        // Both threads must have ended before falhas is read. Each writes only its own slot and
        // join makes those writes visible here, so no lock is needed.
        a.join();
        b.join();
        QCOMPARE(falhas[0], QString());
        QCOMPARE(falhas[1], QString());
        for (const auto &lista : pedidos)
            for (qint64 p : lista) {
                QVERIFY(!valor(QStringLiteral("SELECT dtfatura FROM pedido WHERE numped = ?"), {p}).isNull());
                // Each order is worth between 30 and 39 and has no credit, so its pending total is
                // the one line expected; two would mean it was billed twice.
                QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ?"), {p}), 1);
            }
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = 9101")), 0);
    }

    // With VerEstoque on 'S' billing must not touch the stock, not even for the line of product 1,
    // which has no movement of its own yet.
    void semBaixaDeEstoque()
    {
        verEstoque(true);
        const int codcli = novoCliente();
        const qint64 numped = venda(codcli, 30);
        const double antes = estoque(1);
        Faturamento().Fatura(Faturamento::Listado(numped));
        QCOMPARE(estoque(1), antes);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM extratoitens WHERE numped = ? AND tipo = 'SP'"), {numped}), 0);
        // The reversal may give back only what billing took. Here that is nothing, so adding the 2
        // units of product 1 regardless would leave too much stock.
        QVERIFY(Faturamento().Estorna(numped));
        QCOMPARE(estoque(1), antes);
        verEstoque(false);
    }

    // Credit only when 0 < credit <= value: applied, closed, booked.
    void creditoAplicado()
    {
        const int codcli = novoCliente();
        Db::exec(QStringLiteral("INSERT INTO credcli (codcli, valor, dtlancamento) VALUES (?, 30, CURRENT_DATE)"), {codcli});
        const qint64 numped = venda(codcli, 100);
        const ResultadoFaturamento r = Faturamento().Fatura(Faturamento::Listado(numped));
        QVERIFY(r.aplicado);
        QCOMPARE(r.avisos, QStringList{MensagemCredito(30)});
        // The credit of 30 is split off the order of 100, which leaves 70 to be received.
        QCOMPARE(valor(QStringLiteral("SELECT vlliq FROM contasreceber WHERE numped = ? AND parcela = '0'"), {numped})
                     .toDouble(),
                 70.0);
        // The part paid by the credit is a line of its own, settled and with its till closing
        // dated today, so it does not wait for money as line '0' does.
        const auto quitada = Db::first(QStringLiteral("SELECT vlliq, codconta, moeda, dtquitacao, cxencerrado FROM contasreceber"
                                                      " WHERE numped = ? AND parcela = '1'"),
                                       {numped});
        QVERIFY(quitada);
        QCOMPARE(quitada->value(0).toDouble(), 30.0);
        QCOMPARE(quitada->value(1).toInt(), kEstornoCredito);
        QCOMPARE(quitada->value(2).toInt(), 1);
        QCOMPARE(quitada->value(3).toDate(), hoje());
        QCOMPARE(quitada->value(4).toDate(), hoje());
        QCOMPARE(valor(QStringLiteral("SELECT NumPedDest FROM credcli WHERE codcli = ?"), {codcli}).toLongLong(), numped);
        // The two entries have to cancel out. The sum alone proves little, since it would also
        // read as 0.0 with no rows at all, so the count of 2 on the next line is needed with it.
        QCOMPARE(valor(QStringLiteral("SELECT SUM(valor) FROM contaspagar WHERE NUMPED = ?"), {numped}).toDouble(), 0.0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar WHERE NUMPED = ?"), {numped}), 2);
    }

    // An order of 1.000,00 billed for a customer with 30,00 open while
    // another workstation adds a credit (or an exchange) of 500,00, or raises
    // the 30,00 to 500,00: billing waits for it and applies exactly what it
    // closes, closing nothing it did not apply.
    void trocaOuCreditoMudaEmOutraEstacao_data()
    {
        // All four statements bind the customer first and the row of 30,00 second, so one call
        // serves them all. The inserts use the second value just to fill a number column. An added
        // row gives 30 + 500 = 530, while a raised one gives 500.
        QTest::addColumn<bool>("credito");
        QTest::addColumn<QString>("outra");   // bound: the customer, the 30,00 row
        QTest::addColumn<double>("aplicado");
        QTest::newRow("crédito somado")
            << true << "INSERT INTO credcli (codcli, valor, dtlancamento, NumPedOrig) VALUES (?, 500, CURRENT_DATE, ?)"
            << 530.0;
        QTest::newRow("crédito aumentado") << true << "UPDATE credcli SET valor = 500 WHERE codcli = ? AND CodCred = ?"
                                           << 500.0;
        QTest::newRow("troca somada") << false
                                      << "INSERT INTO pedidotroca (codcli, valor, NumPedUsado) VALUES (?, 500, ? + 1000)"
                                      << 530.0;
        QTest::newRow("troca aumentada")
            << false << "UPDATE pedidotroca SET valor = 500 WHERE codcli = ? AND CodPedTroca = ?" << 500.0;
    }
    void trocaOuCreditoMudaEmOutraEstacao()
    {
        QFETCH(bool, credito);
        QFETCH(QString, outra);
        QFETCH(double, aplicado);
        const int codcli = novoCliente();
        // Holds the key of the row inserted, CodCred or CodPedTroca depending on the case, so that
        // the other workstation can raise exactly this row.
        const qint64 aberto =
            Db::exec(credito ? QStringLiteral("INSERT INTO credcli (codcli, valor, dtlancamento) VALUES (?, 30, CURRENT_DATE)")
                             : QStringLiteral("INSERT INTO pedidotroca (NumPedUsado, codcli, valor) VALUES (901, ?, 30)"),
                     {codcli})
                .lastInsertId()
                .toLongLong();
        const qint64 numped = venda(codcli, 1000);
        ResultadoFaturamento r;
        // The helper gets the other workstation's change and the billing as a lambda, and plays
        // the one against the other on a second connection. A text returned by it describes a
        // problem with that set-up and fails the test before the amounts are looked at.
        const QString problema =
            TestDb::ComOutraEstacao(kSchema, outra, {codcli, aberto}, [&] { r = Faturamento().Fatura(Faturamento::Listado(numped)); });
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        QVERIFY(r.aplicado);
        // The line that settles what was applied, the pending total left, and
        // the rows closed by this order: all the same amount.
        QCOMPARE(valor(QStringLiteral("SELECT vlliq FROM contasreceber WHERE numped = ? AND parcela = '1'"), {numped})
                     .toDouble(),
                 aplicado);
        // What remains has to follow the amount as changed: 1000 - 530 = 470 for an added row,
        // 1000 - 500 = 500 for a raised one. A billing that used the old 30 would leave 970.
        QCOMPARE(valor(QStringLiteral("SELECT vlliq FROM contasreceber WHERE numped = ? AND parcela = '0'"), {numped})
                     .toDouble(),
                 1000 - aplicado);
        // Sums the rows that name this order as their destination. A credit keeps it in
        // NumPedDest, an exchange in numped.
        const QString fechados = credito ? QStringLiteral("SELECT SUM(valor) FROM credcli WHERE NumPedDest = ?")
                                         : QStringLiteral("SELECT SUM(valor) FROM pedidotroca WHERE numped = ?");
        QCOMPARE(valor(fechados, {numped}).toDouble(), aplicado);
        // Zero rows left open shows that the row added or raised meanwhile was closed too, and not
        // left for the next order to use.
        QCOMPARE(conta(credito ? QStringLiteral("SELECT COUNT(*) FROM credcli WHERE codcli = ? AND DtBaixaCredito IS NULL")
                               : QStringLiteral("SELECT COUNT(*) FROM pedidotroca WHERE codcli = ?"
                                                " AND dtprocessamento IS NULL"),
                       {codcli}),
                 0);
        QCOMPARE(r.avisos, QStringList{credito ? MensagemCredito(aplicado) : MensagemTroca(aplicado)});
    }

    // The list showed order "120,00" of a customer with an open credit of
    // 200,00, and another of 30,00 open for a second customer; while "Sim"
    // bills it another workstation changes the order (it waits for the
    // other's commit). The customer or the value changed refuses the whole
    // billing naming the change: no title, no billing date, no stock moved,
    // both credits still open.
    void listaMudaEmOutraEstacao_data()
    {
        // Each statement has two markers so that all can be run with the same pair of values; "? >
        // 0" is always true here and only takes up the one not needed. Only the first text has
        // places for the customer numbers.
        QTest::addColumn<QStringList>("outra");   // bound: the order, the second customer
        QTest::addColumn<QString>("mudou");
        QTest::newRow("Alterar Cliente")
            << QStringList{QStringLiteral("UPDATE pedido SET codcli = ? WHERE numped = ?"),
                           QStringLiteral("UPDATE pedidoitens SET codcli = ? WHERE numped = ?")}
            << QStringLiteral("passou do cliente %1 para o cliente %2");
        // The header and the lines change together: 120 + 875 = 995.
        QTest::newRow("item incluído e salvo")
            << QStringList{QStringLiteral("UPDATE pedido SET vlliquido = 995 WHERE numped = ? AND ? > 0"),
                           QStringLiteral("INSERT INTO pedidoitens (numped, codcli, codprod, qt, punit, vlliq)"
                                          " SELECT numped, codcli, 1, 1, 875, 875 FROM pedido WHERE numped = ? AND ? > 0")}
            << QStringLiteral("o valor passou de 120,00 para 995,00");
        // Only the line changes: 2 units at 75 make 150, and with the 10 of product 2 the order is
        // worth 160. The header still says 120, so the change can be seen only by adding up the
        // lines.
        QTest::newRow("item alterado, ainda sem salvar")
            << QStringList{QStringLiteral("UPDATE pedidoitens SET vlliq = 150, punit = 75 WHERE numped = ? AND codprod = 1"
                                          " AND ? > 0")}
            << QStringLiteral("o valor passou de 120,00 para 160,00");
    }
    void listaMudaEmOutraEstacao()
    {
        QFETCH(QStringList, outra);
        QFETCH(QString, mudou);
        verEstoque(false);
        const int codcli = novoCliente();
        const int segundo = novoCliente();
        // The credits are chosen so that a wrong billing would show. 200 is too large for the
        // order of 120 but would fit once it is worth 995, and the second customer's 30 would fit
        // the 120 once the order is his.
        Db::exec(QStringLiteral("INSERT INTO credcli (codcli, valor, dtlancamento) VALUES (?, 200, CURRENT_DATE),"
                                " (?, 30, CURRENT_DATE)"),
                 {codcli, segundo});
        const qint64 numped = venda(codcli, 120);
        // Has to be read before the other workstation acts, because this is the customer and value
        // that the user saw and that billing compares with the locked order.
        const LidoNaTela::Valor listado = Faturamento::Listado(numped);
        const double antes = estoque(1);
        QString recusa;
        const QString problema = TestDb::ComOutraEstacao(
            kSchema,
            [&](QSqlDatabase db) {
                // The marker order differs: where codcli is set, the new customer comes first and
                // the order second; in the other statements the order comes first.
                for (const QString &sql : outra)
                    Db::exec(sql, sql.startsWith(QLatin1String("UPDATE pedido SET codcli"))
                                          || sql.startsWith(QLatin1String("UPDATE pedidoitens SET codcli"))
                                      ? QVariantList{segundo, numped}
                                      : QVariantList{numped, segundo},
                             db);
            },
            [&] {
                // Only this kind of refusal is caught, so another error is not mistaken for it. If
                // billing goes through, recusa stays empty and the comparison of the text fails.
                try {
                    Faturamento().Fatura(listado);
                } catch (const AlteradoEmOutraEstacao &e) {
                    recusa = e.mensagem();
                }
            });
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        // Where mudou has no place markers, arg() leaves the text as it is, so the same expression
        // serves the rows about the customer and those about the value.
        QCOMPARE(recusa, QStringLiteral("O pedido %1 foi alterado em outra estação depois de lido aqui: %2. Nada foi gravado:"
                                        " o pedido continua em aberto.")
                             .arg(QString::number(numped), mudou.arg(codcli).arg(segundo)));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ?"), {numped}), 0);
        QVERIFY(valor(QStringLiteral("SELECT dtfatura FROM pedido WHERE numped = ?"), {numped}).isNull());
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM extratoitens WHERE numped = ? AND tipo = 'SP'"), {numped}), 0);
        QCOMPARE(estoque(1), antes);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM credcli WHERE codcli IN (?, ?) AND DtBaixaCredito IS NULL"),
                       {codcli, segundo}),
                 2);
        Db::exec(QStringLiteral("DELETE FROM credcli WHERE codcli IN (?, ?)"), {codcli, segundo});
    }

    // A credit of 150 against an order of 100 is not used in part: the order stays due in full and
    // the credit stays open. The user still gets one notice, although nothing was applied.
    void creditoMaiorNaoSeAplica()
    {
        const int codcli = novoCliente();
        Db::exec(QStringLiteral("INSERT INTO credcli (codcli, valor, dtlancamento) VALUES (?, 150, CURRENT_DATE)"), {codcli});
        const qint64 numped = venda(codcli, 100);
        const ResultadoFaturamento r = Faturamento().Fatura(Faturamento::Listado(numped));
        QVERIFY(!r.aplicado);
        QCOMPARE(r.avisos.size(), 1);
        QCOMPARE(valor(QStringLiteral("SELECT vlliq FROM contasreceber WHERE numped = ? AND parcela = '0'"), {numped})
                     .toDouble(),
                 100.0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM credcli WHERE codcli = ? AND DtBaixaCredito IS NULL"), {codcli}),
                 1);
    }

    // An exchange equal to the order: the pending total of 0 goes at once,
    // the order keeps its billing date, the used goods come back.
    void trocaIgualAoPedido()
    {
        const int codcli = novoCliente();
        Db::exec(QStringLiteral("INSERT INTO pedidotroca (NumPedUsado, codcli, valor) VALUES (900, ?, 100)"), {codcli});
        // Tied to the exchange by the number 900. Product 3 begins at 0, so these 4 units are the
        // whole stock expected after billing.
        Db::exec(QStringLiteral("INSERT INTO pedidousadoitens (NumPedUsado, CodProd, Qt) VALUES (900, 3, 4)"));
        // An open credit is hidden by the exchange.
        Db::exec(QStringLiteral("INSERT INTO credcli (codcli, valor, dtlancamento) VALUES (?, 10, CURRENT_DATE)"), {codcli});
        const qint64 numped = venda(codcli, 100);
        const ResultadoFaturamento r = Faturamento().Fatura(Faturamento::Listado(numped));
        QCOMPARE(r.avisos, QStringList{MensagemTroca(100)});
        // 100 - 100 leaves a pending total of 0, which the same billing deletes. The billing date
        // checked next is therefore what still marks the order as billed.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ? AND parcela = '0'"), {numped}), 0);
        QVERIFY(!valor(QStringLiteral("SELECT dtfatura FROM pedido WHERE numped = ?"), {numped}).isNull());
        // The settled line goes to the exchange account, not to the one used for credits, which
        // shows which of the two was applied.
        QCOMPARE(valor(QStringLiteral("SELECT codconta FROM contasreceber WHERE numped = ? AND parcela = '1'"), {numped})
                     .toInt(),
                 kTroca);
        QCOMPARE(estoque(3), 4.0);
        QCOMPARE(valor(QStringLiteral("SELECT numped FROM pedidotroca WHERE NumPedUsado = 900")).toLongLong(), numped);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM credcli WHERE codcli = ? AND DtBaixaCredito IS NULL"), {codcli}),
                 1);
        // Puts product 3 back to the 0 it had in initTestCase, so that another test can count from
        // there.
        Db::exec(QStringLiteral("UPDATE cadprod SET qtestoque = 0 WHERE codprod = 3"));
    }

    // For a running-account customer billing goes straight to instalment '1', already planned,
    // with no pending total '0' for the till to handle. The due date comes from the customer's own
    // term, here 20 days.
    void contaCorrente()
    {
        const int codcli = novoCliente(QStringLiteral("S"), 20);
        const qint64 numped = venda(codcli, 55);
        Faturamento().Fatura(Faturamento::Listado(numped));
        const auto d = Db::first(QStringLiteral("SELECT parcela, vlliq, acertado, moeda, dtvencimento FROM contasreceber"
                                                " WHERE numped = ?"),
                                 {numped});
        QVERIFY(d);
        QCOMPARE(d->value(0).toString(), QStringLiteral("1"));
        QCOMPARE(d->value(1).toDouble(), 55.0);
        QCOMPARE(d->value(2).toString(), QStringLiteral("S"));
        QCOMPARE(d->value(3).toInt(), kContaCorrente);
        QCOMPARE(d->value(4).toDate(), hoje().addDays(20));
        // Without the running-account kind nothing of the billing stays.
        Db::exec(QStringLiteral("UPDATE cadparametos SET MoedaContaCorrente = NULL"));
        const qint64 outro = venda(codcli, 10);
        QVERIFY_THROWS_EXCEPTION(RecusaCaixa, Faturamento().Fatura(Faturamento::Listado(outro)));
        // PedidoComiss is filled in by a billing that succeeds, so finding it NULL shows that the
        // refusal undid the order's fields as well as its titles.
        QVERIFY(valor(QStringLiteral("SELECT PedidoComiss FROM pedido WHERE numped = ?"), {outro}).isNull());
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ?"), {outro}), 0);
        // Later tests bill running-account customers too and would be refused without this kind.
        Db::exec(QStringLiteral("UPDATE cadparametos SET MoedaContaCorrente = ?"), {kContaCorrente});
    }

    // The reversal gives back everything billing did, and billing again
    // gives the same result.
    void estornoRestauraTudo()
    {
        verEstoque(false);
        const int codcli = novoCliente();
        Db::exec(QStringLiteral("INSERT INTO credcli (codcli, valor, dtlancamento) VALUES (?, 25, CURRENT_DATE)"), {codcli});
        const qint64 numped = venda(codcli, 100);
        // Read after the sale and before billing, so it is the level to which the reversal must
        // return: 2 units less while billed, the same again afterwards.
        const double estoque1 = estoque(1);
        Faturamento f;
        f.Fatura(Faturamento::Listado(numped));
        QCOMPARE(estoque(1), estoque1 - 2);
        QVERIFY(f.Estorna(numped));
        QVERIFY(valor(QStringLiteral("SELECT dtfatura FROM pedido WHERE numped = ?"), {numped}).isNull());
        // Covers both lines that billing made, the 75 still due and the 25 settled by the credit.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ?"), {numped}), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar WHERE NUMPED = ?"), {numped}), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM credcli WHERE codcli = ? AND DtBaixaCredito IS NULL"), {codcli}),
                 1);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM extratoitens WHERE numped = ? AND tipo = 'SP'"), {numped}), 0);
        // The 'PN' movement belongs to the sale and not to the billing, so the reversal has to
        // leave it. Were it removed, the next billing would take product 2's stock.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM extratoitens WHERE numped = ? AND tipo = 'PN'"), {numped}), 1);
        QCOMPARE(estoque(1), estoque1);
        // Not billed any more: a second reversal does nothing.
        QVERIFY(!f.Estorna(numped));
        f.Fatura(Faturamento::Listado(numped));
        // 100 - 25 = 75 is possible only if the reversal really opened the credit again, and the
        // stock below must drop by 2 once more, not by 4.
        QCOMPARE(valor(QStringLiteral("SELECT vlliq FROM contasreceber WHERE numped = ? AND parcela = '0'"), {numped})
                     .toDouble(),
                 75.0);
        QCOMPARE(estoque(1), estoque1 - 2);
    }

    // Every road by which an order's money reaches the till, then the
    // screen opened for the company whose billing is reopened: the order
    // keeps its billing date (so it is not listed again), and billing it
    // anyway, as an earlier build's reopening left it, is refused with
    // nothing written. An order whose money is nowhere is reopened.
    void reaberturaSoSemDinheiro_data()
    {
        // caminho chooses the steps done after billing, and reabre says whether opening the screen
        // should clear the billing date. "contacorrente", "troca" and "pendente" have no branch of
        // their own below, because billing alone already leaves the order in that state.
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<bool>("reabre");
        QTest::newRow("planned in cash") << QStringLiteral("plano") << false;
        QTest::newRow("planned, then settled") << QStringLiteral("quitado") << false;
        QTest::newRow("running-account debit") << QStringLiteral("contacorrente") << false;
        QTest::newRow("plan surplus left a credit") << QStringLiteral("credito") << false;
        QTest::newRow("exchange equal to the order") << QStringLiteral("troca") << false;
        QTest::newRow("conciliated into another order") << QStringLiteral("conciliado") << false;
        QTest::newRow("pending total still waiting") << QStringLiteral("pendente") << false;
        QTest::newRow("its titles deleted by hand") << QStringLiteral("apagado") << true;
    }
    void reaberturaSoSemDinheiro()
    {
        QFETCH(QString, caminho);
        QFETCH(bool, reabre);
        Db::exec(QStringLiteral("UPDATE cadparametos SET CnpjReabreFaturamento = ?"), {kCnpjLoja});
        Db::exec(QStringLiteral("UPDATE cadempresa SET cnpj = ?"), {kCnpjLoja});
        // A guard and not a last line, because a failed check or the early return would skip that
        // line and the following tests would run with reopening switched on.
        const auto semReabrir = qScopeGuard([] {
            Db::exec(QStringLiteral("UPDATE cadparametos SET CnpjReabreFaturamento = NULL"));
        });
        const int codcli = novoCliente(caminho == QLatin1String("contacorrente") ? QStringLiteral("S")
                                                                                 : QStringLiteral("N"));
        // The exchange has to exist before billing. At 130 it equals the order, so no pending
        // total remains and only the settled line shows where the money went.
        if (caminho == QLatin1String("troca")) {
            Db::exec(QStringLiteral("INSERT INTO pedidotroca (NumPedUsado, codcli, valor) VALUES (0, ?, 130)"), {codcli});
        }
        // A sale ('V'), as the sales screen makes it.
        const qint64 numped = venda(codcli, 130, 6.5);
        Db::exec(QStringLiteral("UPDATE pedido SET tipopedido = 'V' WHERE numped = ?"), {numped});
        Faturamento().Fatura(Faturamento::Listado(numped));
        // Gives the key of the pending total, or 0 when the order has none. It must be asked for
        // before planning, which replaces that line by instalments.
        const auto pendente = [&](qint64 n) {
            return valor(QStringLiteral("SELECT codrec FROM contasreceber WHERE numped = ? AND parcela = '0'"), {n})
                .toLongLong();
        };
        // Plans the order as a single cash instalment due today. The order is worth 130, so 130
        // pays it exactly and anything above is surplus, which becomes a credit for the customer.
        const auto planeja = [&](double pago) {
            PedidoEmMaos p;
            p.numped = numped;
            p.codcli = codcli;
            p.codcliPendente = codcli;
            p.vlliquido = 130;
            p.codfunc = 7;
            p.codrec = pendente(numped);
            OrigemPendente origem;
            origem.pedido = p;
            PlanoCaixa plano(p);
            LinhaPlano l;
            l.parcela = 1;
            l.codmoeda = kDinheiro;
            l.valor = pago;
            l.vencimento = hoje();
            plano.Adiciona(l);
            plano.Conclui(&origem);
        };
        if (caminho == QLatin1String("plano") || caminho == QLatin1String("quitado")) {
            planeja(130);
            if (caminho == QLatin1String("quitado"))
                Db::exec(QStringLiteral("UPDATE contasreceber SET dtquitacao = CURRENT_DATE WHERE numped = ?"), {numped});
        } else if (caminho == QLatin1String("credito")) {
            // Paying 150 for 130 leaves a surplus. Deleting the receivables and clearing
            // NumPedOrig afterwards leaves the credit row as the trace of this order's money, so
            // this case stands or falls with that row being looked at.
            planeja(150);
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM credcli WHERE NumPedOrig = ?"), {numped}), 1);
            // Only the credit is left of it (its instalment settled and removed).
            Db::exec(QStringLiteral("DELETE FROM contasreceber WHERE numped = ?"), {numped});
            Db::exec(QStringLiteral("UPDATE pedido SET NumPedOrig = NULL WHERE numped = ?"), {numped});
        } else if (caminho == QLatin1String("conciliado")) {
            // A second order of the customer holds both in its instalments.
            const qint64 outro = venda(codcli, 70);
            Faturamento().Fatura(Faturamento::Listado(outro));
            // The two pending totals add up to 130 + 70 = 200, which is why the single instalment
            // below is worth 200.
            const ConjuntoPendentes c = PendentesSelecionados({pendente(numped), pendente(outro)});
            PlanoTitulos plano(outro, codcli, c.total);
            LinhaPlano l;
            l.parcela = 1;
            l.codmoeda = kDinheiro;
            l.valor = 200;
            l.vencimento = hoje();
            plano.Adiciona(l);
            ConcluiConciliacao({outro, codcli, QString(), 7}, c, plano, false);
            // After the conciliation no receivable names the first order any more, either as its
            // own or as its origin. Counting receivables would therefore make it look unpaid,
            // though its money sits in the other order's instalments.
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ? OR NumPedOrig = ?"),
                           {numped, numped}),
                     0);
        } else if (caminho == QLatin1String("apagado")) {
            Db::exec(QStringLiteral("DELETE FROM contasreceber WHERE numped = ?"), {numped});
        }
        // Taken before the screen opens, to compare with after the refusal. Both are 0 for the
        // cases whose receivables are gone, and IFNULL turns the NULL sum of no rows into that 0.
        const int linhas = conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ?"), {numped});
        const double devido = valor(QStringLiteral("SELECT IFNULL(SUM(vlliq), 0) FROM contasreceber WHERE numped = ?"),
                                    {numped})
                                  .toDouble();

        Faturamento aberta;
        aberta.PreparaAbertura();
        const bool reaberto = valor(QStringLiteral("SELECT dtfatura FROM pedido WHERE numped = ?"), {numped}).isNull();
        QCOMPARE(reaberto, reabre);
        // An order rightly reopened may be billed again, so the refusal checked below does not
        // apply to it.
        if (reabre)
            return;
        // As an earlier build's reopening left it: billing refuses it whole.
        Db::exec(QStringLiteral("UPDATE pedido SET dtfatura = NULL WHERE numped = ?"), {numped});
        // The listing is read anew after the date was cleared, so the refusal comes from the
        // order's money being with the till and not from an outdated reading.
        QVERIFY_THROWS_EXCEPTION(RecusaCaixa, aberta.Fatura(Faturamento::Listado(numped)));
        QVERIFY(valor(QStringLiteral("SELECT dtfatura FROM pedido WHERE numped = ?"), {numped}).isNull());
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ?"), {numped}), linhas);
        QCOMPARE(valor(QStringLiteral("SELECT IFNULL(SUM(vlliq), 0) FROM contasreceber WHERE numped = ?"), {numped})
                     .toDouble(),
                 devido);
    }

    void estornoRecusado()
    {
        const int codcli = novoCliente();
        const qint64 comNota = venda(codcli, 10);
        Faturamento f;
        f.Fatura(Faturamento::Listado(comNota));
        // Once the order has an invoice number its billing can no longer be reversed; the pending
        // total counted below must still be there.
        Db::exec(QStringLiteral("UPDATE pedido SET numnota = 77 WHERE numped = ?"), {comNota});
        QVERIFY_THROWS_EXCEPTION(RecusaCaixa, f.Estorna(comNota));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber WHERE numped = ?"), {comNota}), 1);
        // Planned meanwhile at another workstation: the pending total is gone.
        const qint64 parcelado = venda(codcli, 10);
        f.Fatura(Faturamento::Listado(parcelado));
        // Imitates planning by turning the pending total into a planned instalment. The reversal
        // then finds no line '0' to take back and must refuse, leaving the billing date in place.
        Db::exec(QStringLiteral("UPDATE contasreceber SET parcela = '1', acertado = 'S' WHERE numped = ?"), {parcelado});
        QVERIFY_THROWS_EXCEPTION(RecusaCaixa, f.Estorna(parcelado));
        QVERIFY(!valor(QStringLiteral("SELECT dtfatura FROM pedido WHERE numped = ?"), {parcelado}).isNull());
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstFaturamento)
#include "tst_faturamento.moc"
