/*
 * Runs the writers of vouchers, employee orders, purchase orders, payslips and payables against a
 * freshly created schema, then reads the tables back with SQL to check what was stored.
 * initTestCase prepares the parameters, session and master rows that the tests share. Qt Test runs
 * the slots in declaration order and no reset happens between them, so a test starts from the rows
 * and stock the earlier ones left. Refusals are checked by the Recusa exception and by comparing
 * stored rows before and after. The closing data-driven test runs the table of payables writes
 * from casos() and compares the cash book around each one.
 */
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "banking/recusa.h"
#include "payables/folhapgto.h"
#include "payables/pagamentocheques.h"
#include "payables/pedidocompra.h"
#include "payables/pedidofuncionario.h"
#include "payables/titulospagar.h"
#include "payables/vales.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "shell/session.h"
#include "stock/extrato.h"
#include "tests/common/outraestacao.h"
#include "tests/common/testdb.h"
#include "tests/common/conferelivrocaixa.h"

#include <QHash>
#include <QTest>

#include <functional>

namespace {

// The schema name is shared by createFresh and the helpers that play a second workstation, so both
// sides work on the same tables.
const QString kSchema = QStringLiteral("tst_valespedidos");
// These keys must agree with the rows initTestCase inserts, where several are written as literals:
// employee 3, supplier 7, accounts 40 and 15. kCaixa must likewise match Session::CodCaixa, since
// the tests compare the till stored from the session.
constexpr int kFunc = 3, kDinheiro = 1, kContaVale = 15, kFornec = 7, kConta = 40, kCaixa = 1;

// A query that yields no row or a null reads as 0 here, because QVariant::toInt falls back to 0. A
// test that must tell a missing row from a zero needs Db::scalar or Db::first directly.
int conta(const QString &sql, const QVariantList &v = {})
{
    return Db::scalar(sql, v).toInt();
}

// A missing row or a null reads as 0.0, as in conta().
double valor(const QString &sql, const QVariantList &v = {})
{
    return Db::scalar(sql, v).toDouble();
}

// Builds a voucher that GravaVale accepts, so a refusal test can spoil one field and know that
// field is the cause. The braces fill NovoVale by position: employee, due date, value, history.
NovoVale vale(double v = 150.5)
{
    return {kFunc, QDate(2031, 5, 5), v, QStringLiteral("ADIANTAMENTO")};
}

// Rows of the tables a voucher touches, to prove a refusal wrote nothing.
QString retrato()
{
    // Two vouchers, three payables and no receivable give "2/3/0". Rows changed in place leave the
    // text as it was, so a test that cares about an update has to read the columns too.
    return QStringLiteral("%1/%2/%3")
        .arg(conta(QStringLiteral("SELECT COUNT(*) FROM vale")))
        .arg(conta(QStringLiteral("SELECT COUNT(*) FROM contaspagar")))
        .arg(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber")));
}

// An employee order as the employee purchase leaves it: order, lines, stock
// taken through the ledger, its voucher and its paid payable.
qint64 pedidoFuncionario(const QDate &data)
{
    // The net value 37 is the sum of the three lines inserted next, and the voucher and the
    // payable repeat it; change one and the others must follow. The generated order number ties
    // all these rows together.
    const qint64 n = Db::exec(QStringLiteral("INSERT INTO pedido (dtpedido, codfuncdeb, vlliquido, dtvenc)"
                                             " VALUES (?, ?, 37, ?)"),
                              {data, kFunc, data.addMonths(1)})
                         .lastInsertId()
                         .toLongLong();
    // The lines add up to the order's 37: 1.5 x 10 = 15, 2 x 10 = 20 and 1 x 2 = 2. Product 12 is
    // the one initTestCase registers with revenda 'N', so it stands for a line that moves no
    // stock.
    Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codfuncdeb, codprod, qt, punit, vlliq) VALUES"
                            " (?, ?, 10, 1.5, 10, 15), (?, ?, 11, 2, 10, 20), (?, ?, 12, 1, 2, 2)"),
             {n, kFunc, n, kFunc, n, kFunc});
    // Receives the order number but not the lines, so the lines have to be stored before this
    // call. It takes 1.5 off product 10 and 2 off product 11.
    Extrato::LancaItensPedido(n, Extrato::Tipo::PN, true, QStringLiteral("1"), QStringLiteral("ADMIN"));
    // The voucher starts open ('N') and carries the order number, which is how the cancel tests
    // find it again.
    Db::exec(QStringLiteral("INSERT INTO vale (codfunc, dtvale, valor, quitado, numped) VALUES (?, ?, 37, 'N', ?)"),
             {kFunc, data, n});
    // The payable is already paid in full, 37 of 37, and also carries the order number. That keeps
    // it out of the voucher test's query, which looks for payables with NUMPED null.
    Db::exec(QStringLiteral("INSERT INTO contaspagar (codfunc, dtpagamento, valor, vlpago, quitado, NUMPED)"
                            " VALUES (?, ?, 37, 37, 'S', ?)"),
             {kFunc, data, n});
    return n;
}

// A valid unpaid title with a fixed due date; the value is the part callers vary.
TituloPagar titulo(double valor = 100)
{
    TituloPagar t;
    t.codfornec = kFornec;
    t.codconta = kConta;
    t.historico = QStringLiteral("nota de compra");
    t.dtvencimento = QDate(2030, 3, 10);
    t.valor = valor;
    return t;
}

qint64 aberto(double valor = 100)
{
    // The empty first argument means there is no earlier title, so a new one is created and its
    // key returned. To alter a title, callers pass what LeTituloPagar read instead.
    return SalvaTituloPagar({}, titulo(valor));
}

// One write of the payables, after what it needs was prepared: `prepara`
// returns the key the write works on (0 when none).
struct Caso
{
    // Kept apart from the write so that escritorMarcaDias can take its cash book baseline between
    // the two. Whatever runs here counts as starting state, not as the effect under test.
    std::function<qint64()> prepara;
    // Receives the key prepara returned; cases that start from nothing ignore it.
    std::function<void(qint64)> escreve;
};

// The names are both the hash keys and the data row names of escritorMarcaDias, so a new writer is
// covered by adding one entry here.
const QHash<QString, Caso> &casos()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. The lambdas run later, when the test calls them, so building the table touches
    // no database.
    static const QHash<QString, Caso> c = {
        {QStringLiteral("título pago na entrada"),
         {[] { return qint64(0); },
          [](qint64) { SalvaTituloPagar({}, titulo(), PagamentoNaEntrada{kDinheiro, {}}); }}},
        {QStringLiteral("título aberto alterado e pago"),
         {[] { return aberto(); },
          [](qint64 k) { SalvaTituloPagar(LeTituloPagar(k), titulo(80), PagamentoNaEntrada{kDinheiro, {}}); }}},
        {QStringLiteral("quitação"),
         {[] { return aberto(); },
          [](qint64 k) {
              BaixaPagar b;
              b.coddebito = k;
              b.vljuros = 5;
              b.moeda = kDinheiro;
              b.codbanco = kCaixa;
              // Equals the value aberto() saved by default, so the settlement starts from a figure
              // that agrees with the stored title. Changing one means changing the other.
              b.valorLido = 100;
              QuitaTituloPagar(b);
          }}},
        {QStringLiteral("quitação parcial"),
         {[] { return aberto(); }, [](qint64 k) { QuitaParcialPagar({k, Centavos(100)}, 40, kDinheiro, kCaixa, QStringLiteral("parte")); }}},
        {QStringLiteral("despesa paga"),
         {[] { return qint64(0); },
          [](qint64) {
              TituloPago t;
              t.codfunc = kFunc;
              // The test compares the rows of the database's current day, so the expense must fall
              // on that day. The test object's hoje is out of reach in this free function, hence
              // the query.
              t.dtvencimento = Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate();
              t.valor = 25.3;
              t.moeda = QString::number(kDinheiro);
              t.historico = QStringLiteral("viagem");
              t.codconta = kConta;
              t.codbanco = kCaixa;
              LancaTituloPago(t);
          }}},
        {QStringLiteral("vale"),
         {[] { return qint64(0); },
          [](qint64) { GravaVale({kFunc, QDate(2031, 5, 5), 150.5, QStringLiteral("ADIANTAMENTO")}); }}},
        {QStringLiteral("vale quitado"),
         {[] { return GravaVale({kFunc, QDate(2031, 5, 5), 60, QStringLiteral("ADIANTAMENTO")}); },
          [](qint64 k) { QuitaVale(k, 60); }}},
        {QStringLiteral("pedido de funcionário cancelado"),
         {[] { return pedidoFuncionario(Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate()); },
          [](qint64 n) { CancelaPedidoFuncionario(n); }}},
        {QStringLiteral("títulos pagos em dinheiro"),
         {[] { return aberto(70); },
          [](qint64 k) {
              // Pays two titles in one go, the prepared one of 70 and a second of 30 opened here,
              // for 100 in all. The second title is created after the baseline, so its insertion
              // is part of the write being checked.
              const PagamentoFornecedor p = LePagamento({k, aberto(30)});
              EstagiaDinheiro(p);
              ProcessaPagamento(p, false, false);
          }}},
        // The title settled by the settlement screen with what its cheque
        // window staged, the discount granted a settled row of its own.
        {QStringLiteral("desconto concedido nos cheques do título"),
         {[] {
              // The cheque kind must exist before the title is settled with it; IGNORE lets the
              // row be there already.
              Db::exec(QStringLiteral("INSERT IGNORE INTO cadmoeda (codmoeda, moeda, tipo) VALUES (21, 'CHEQUE', 'CH')"));
              return aberto(100);
          },
          [](qint64 k) {
              PagamentoFornecedor p = LePagamento({k});
              // The order matters: the discount is granted and the cash staged on the same p that
              // QuitaTituloComCheques then receives together with the settlement data.
              ConcedeDesconto(p, 1250);
              EstagiaDinheiro(p);
              BaixaPagar b;
              b.coddebito = k;
              // Must be the code of the 'CH' kind inserted while preparing this case.
              b.moeda = 21;
              b.codbanco = kCaixa;
              b.valorLido = 100;
              QuitaTituloComCheques(p, false, b);
          }}},
    };
    return c;
}

double estoque(int codprod)
{
    return valor(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {codprod});
}

} // namespace

// addColumn and QFETCH carry NovoVale inside a QVariant, which needs the type known to Qt's
// meta-type system. The macro specialises a Qt template, so it has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(NovoVale)

// Vouchers and their repayment, the employee order's same-day cancel, the
// purchase order's stored value and the cash book's days each payables
// writer marks, against the database.
class TstValesPedidos : public QObject
{
    Q_OBJECT
    QDate hoje;

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(kSchema);
        // Today is taken from the database and the application clock is then fixed to that same
        // day, so dates written through CURRENT_DATE and dates taken from Clock can be compared
        // with one value.
        hoje = Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate();
        Clock::setFixed(QDateTime(hoje, QTime(10, 0)));
        Session::CodUsuario = QStringLiteral("5");
        Session::NomeUsuario = QStringLiteral("CAIXA");
        Session::CodCaixa = QStringLiteral("1");
        Session::CodEmpresa = QStringLiteral("1");
        // The writers look up the cash kind, the voucher account and the granted discounts account
        // here. Without the voucher account GravaVale refuses, as valeSemPagarNaoFica shows.
        Db::exec(QStringLiteral("UPDATE cadparametos SET moedadinheiro = ?, contavale = ?, contadescontosconcedidos = ?"),
                 {kDinheiro, kContaVale, kConta});
        Db::exec(QStringLiteral("INSERT IGNORE INTO cadcontagerencial (codconta, descricao) VALUES (40, 'FORNECEDORES'),"
                                " (15, 'VALES')"));
        // An invalid QVariant means the query found no row, so the company is inserted just when
        // the fresh schema lacks it.
        if (!Db::scalar(QStringLiteral("SELECT 1 FROM cadempresa WHERE codempresa = 1")).isValid())
            Db::exec(QStringLiteral("INSERT INTO cadempresa (codempresa, fantasia) VALUES (1, 'LOJA')"));
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome, cpf) VALUES (3, 'ANA LIMA', '123.456.789-00')"));
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor) VALUES (7, 'ACME')"));
        // Products 10 and 11 start with 10 units, sold by KG and by UN, which lets the purchase
        // totals separate weight from pieces. Product 12 is not for resale and starts at 0. The
        // stock figures expected below all derive from these.
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, Referencia, und, revenda, qtestoque) VALUES"
                                " (10, 'ARROZ', 'ARR', 'KG', 'S', 10), (11, 'CAFE', 'CAF', 'UN', 'S', 10),"
                                " (12, 'MONTAGEM', 'MON', 'UN', 'N', 0)"));
    }

    // A voucher of 150,50: the open voucher and a paid payable of its value
    // on the cash kind, the voucher account and the user's till; its
    // repayment marks it repaid and writes the settled receivable.
    void valeEQuitacao()
    {
        const qint64 v = GravaVale(vale());
        const auto r = Db::first(QStringLiteral("SELECT codfunc, dtvale, dtvenc, valor, quitado, codconta, codusur,"
                                                " nomeusur, dtpagamento FROM vale WHERE codvale = ?"),
                                 {v});
        QVERIFY(r);
        QCOMPARE(r->value(0).toInt(), kFunc);
        QCOMPARE(r->value(1).toDate(), hoje);
        QCOMPARE(r->value(2).toDate(), QDate(2031, 5, 5));
        QCOMPARE(r->value(3).toDouble(), 150.5);
        QCOMPARE(r->value(4).toString(), QStringLiteral("N"));
        QCOMPARE(r->value(5).toInt(), 2);
        QCOMPARE(r->value(6).toInt(), 5);
        QCOMPARE(r->value(7).toString(), QStringLiteral("CAIXA"));
        QVERIFY(r->value(8).isNull());
        // With a count of 1, each MAX is simply that row's value, so one query checks both that a
        // single payable exists and what it holds. This relies on running before other tests write
        // payables for the same employee.
        const auto p = Db::first(QStringLiteral("SELECT COUNT(*), MAX(valor), MAX(vlpago), MAX(moeda), MAX(codconta),"
                                                " MAX(quitado), MAX(codbanco), MAX(dtpagamento), MAX(historico)"
                                                " FROM contaspagar WHERE codfunc = ? AND NUMPED IS NULL"),
                                 {kFunc});
        QCOMPARE(p->value(0).toInt(), 1);
        QCOMPARE(p->value(1).toDouble(), 150.5);
        QCOMPARE(p->value(2).toDouble(), 150.5);
        QCOMPARE(p->value(3).toString(), QString::number(kDinheiro));
        QCOMPARE(p->value(4).toInt(), kContaVale);
        QCOMPARE(p->value(5).toString(), QStringLiteral("S"));
        QCOMPARE(p->value(6).toInt(), 1);
        QCOMPARE(p->value(7).toDate(), hoje);
        QCOMPARE(p->value(8).toString(), QStringLiteral("LANÇAMENTO REF. VALE DO FUNCIONARIO ANA LIMA"));

        QuitaVale(v, 150.5);
        const auto q = Db::first(QStringLiteral("SELECT quitado, dtpagamento, codusurbaixa, nomeusurbaixa FROM vale"
                                                " WHERE codvale = ?"),
                                 {v});
        QCOMPARE(q->value(0).toString(), QStringLiteral("S"));
        QCOMPARE(q->value(1).toDate(), hoje);
        QCOMPARE(q->value(2).toInt(), 5);
        QCOMPARE(q->value(3).toString(), QStringLiteral("CAIXA"));
        // The same one-row reading as for the payable: the count of 1 holds because no earlier
        // test repaid a voucher of this employee.
        const auto c = Db::first(QStringLiteral("SELECT COUNT(*), MAX(vlliq), MAX(vltotal), MAX(dtquitacao), MAX(moeda),"
                                                " MAX(codconta), MAX(acertado) FROM contasreceber WHERE codfunc = ?"),
                                 {kFunc});
        QCOMPARE(c->value(0).toInt(), 1);
        QCOMPARE(c->value(1).toDouble(), 150.5);
        QCOMPARE(c->value(2).toDouble(), 150.5);
        QCOMPARE(c->value(3).toDate(), hoje);
        QCOMPARE(c->value(4).toInt(), kDinheiro);
        QCOMPARE(c->value(5).toInt(), kContaVale);
        QCOMPARE(c->value(6).toString(), QStringLiteral("S"));

        // Repaid twice (a second workstation): refused, no second receivable.
        const QString antes = retrato();
        QVERIFY_THROWS_EXCEPTION(Recusa, QuitaVale(v, 150.5));
        QCOMPARE(retrato(), antes);
    }

    // The repayment of a voucher another workstation changed after the
    // screen showed it: refused naming it and what happened (a voucher
    // deleted is not called repaid), nothing written.
    void valeMudouEmOutraEstacao_data()
    {
        // The statement the other workstation runs; its single placeholder receives the voucher
        // key.
        QTest::addColumn<QString>("outra");
        QTest::addColumn<QString>("mensagem");   // %1: the voucher
        QTest::newRow("valor") << "UPDATE vale SET valor = 99 WHERE codvale = ?"
                               << "O vale %1 foi alterado em outra estação depois de lido aqui: o valor passou de 60,00 para"
                                  " 99,00. Nada foi gravado: o vale continua em aberto.";
        QTest::newRow("quitado") << "UPDATE vale SET quitado = 'S', dtpagamento = CURRENT_DATE WHERE codvale = ?"
                                 << "O vale %1 já foi quitado em outra estação. Nada foi gravado.";
        QTest::newRow("excluído") << "DELETE FROM vale WHERE codvale = ?"
                                  << "O vale %1 não foi encontrado: foi excluído em outra estação. Nada foi gravado.";
    }
    void valeMudouEmOutraEstacao()
    {
        QFETCH(QString, outra);
        QFETCH(QString, mensagem);
        // The voucher is stored at 60 and QuitaVale is told 60, the value its caller saw. In the
        // first row the stored value has become 99 by then, and that difference is what gets
        // refused.
        const qint64 v = GravaVale(vale(60));
        // Earlier tests have left receivables behind, so the check compares with this count and
        // not with zero.
        const int recebidos = conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber"));
        QString problema;
        // Runs the repayment against the other workstation's change and gives back the refusal
        // text; trouble in the arrangement itself comes out through problema, which is checked
        // first so that it is not mistaken for a wrong message.
        const QString recusa =
            TestDb::RecusaComOutraEstacao<Recusa>(kSchema, outra, {v}, [&] { QuitaVale(v, 60); }, problema);
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        QCOMPARE(recusa, mensagem.arg(v));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber")), recebidos);
        // The simulated repayment sets quitado and dtpagamento but leaves codusurbaixa null, so a
        // filled codusurbaixa could come just from this workstation's own QuitaVale.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM vale WHERE codvale = ? AND codusurbaixa IS NOT NULL"), {v}), 0);
    }

    void valeRecusado_data()
    {
        QTest::addColumn<NovoVale>("v");
        QTest::addColumn<QString>("mensagem");
        // Each row spoils one field of an otherwise valid voucher, and the expected text is a
        // fragment that identifies the field refused.
        NovoVale semFunc = vale();
        semFunc.codfunc = 99;
        QTest::newRow("unknown employee") << semFunc << "Funcionário inexistentente";
        NovoVale zero = vale(0);
        QTest::newRow("value 0") << zero << "valor para o vale";
        QTest::newRow("negative value") << vale(-10) << "O valor digitado em \"Valor\" não é válido";
        NovoVale semData = vale();
        semData.dtvenc = QDate();
        QTest::newRow("no due date") << semData << "vencimento";
        NovoVale semHist = vale();
        // Spaces alone must count as an empty history.
        semHist.historico = QStringLiteral("   ");
        QTest::newRow("blank history") << semHist << "histórico";
    }
    void valeRecusado()
    {
        QFETCH(NovoVale, v);
        QFETCH(QString, mensagem);
        const QString antes = retrato();
        try {
            GravaVale(v);
            // Reached when GravaVale did not throw; QFAIL records the failure and leaves the test.
            // The try block is used in place of QVERIFY_THROWS_EXCEPTION because the message has
            // to be inspected.
            QFAIL("accepted");
        } catch (const Recusa &r) {
            QVERIFY2(r.mensagem().contains(mensagem), qPrintable(r.mensagem()));
        }
        QCOMPARE(retrato(), antes);
    }

    // A voucher whose payable cannot be written leaves no voucher behind.
    void valeSemPagarNaoFica()
    {
        // Removing the voucher account makes the payable impossible while the voucher's own fields
        // stay valid. An unchanged retrato() then shows that neither row was left.
        Db::exec(QStringLiteral("UPDATE cadparametos SET contavale = NULL"));
        const QString antes = retrato();
        QVERIFY_THROWS_EXCEPTION(Recusa, GravaVale(vale()));
        QCOMPARE(retrato(), antes);
        // The parameter is shared by the whole run, and later tests still issue vouchers.
        Db::exec(QStringLiteral("UPDATE cadparametos SET contavale = ?"), {kContaVale});
    }

    // Today's order of 1,5 and 2 units of resale goods and 1 of a service:
    // the goods' stock comes back once, the service's stays; the order, its
    // lines, voucher and payable are gone; a second cancel is refused.
    void cancelaPedidoFuncionario()
    {
        const qint64 n = pedidoFuncionario(hoje);
        // 10 - 1.5 = 8.5 and 10 - 2 = 8 show that the setup took the stock out, so the return to
        // 10 below is the work of the cancel.
        QCOMPARE(estoque(10), 8.5);
        QCOMPARE(estoque(11), 8.0);
        QCOMPARE(estoque(12), 0.0);
        CancelaPedidoFuncionario(n);
        QCOMPARE(estoque(10), 10.0);
        QCOMPARE(estoque(11), 10.0);
        QCOMPARE(estoque(12), 0.0);
        // A table name cannot be bound as a parameter, so it is joined into the text; the order
        // number still is bound. extratoitens is included because the stock ledger's lines must go
        // along with the order.
        for (const QString &t : {QStringLiteral("pedido"), QStringLiteral("pedidoitens"), QStringLiteral("vale"),
                                 QStringLiteral("contaspagar"), QStringLiteral("extratoitens")})
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM ") + t + QStringLiteral(" WHERE numped = ?"), {n}), 0);
        QVERIFY_THROWS_EXCEPTION(Recusa, CancelaPedidoFuncionario(n));
        // Still 10, not 11.5: the refused second cancel returned no stock.
        QCOMPARE(estoque(10), 10.0);
        QCOMPARE(estoque(11), 10.0);
    }

    // The order's voucher already repaid: the cancel is refused with
    // nothing changed, the voucher and its repayment stay together.
    void cancelaPedidoComValeQuitadoRecusado()
    {
        const qint64 n = pedidoFuncionario(hoje);
        // pedidoFuncionario returns the order's key, so the voucher's key is looked up through
        // numped. The local name hides the vale() helper in this method.
        const qint64 vale = Db::scalar(QStringLiteral("SELECT codvale FROM vale WHERE numped = ?"), {n}).toLongLong();
        QuitaVale(vale, 37);
        const int recebidos = conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber"));
        try {
            CancelaPedidoFuncionario(n);
            QFAIL("accepted");
        } catch (const Recusa &r) {
            QCOMPARE(r.mensagem(), QStringLiteral("Este pedido não pode ser cancelado: o vale dele já foi quitado."
                                                  " Nada foi alterado."));
        }
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM vale WHERE numped = ?"), {n}), 1);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pedido WHERE numped = ?"), {n}), 1);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM contasreceber")), recebidos);
        QCOMPARE(estoque(10), 8.5);
        // The refused cancel left product 10 at 8.5. Giving the stock back here lets the next test
        // start again from 10, as its own 8.5 check expects.
        Extrato::Estorna(Extrato::Documento::Pedido, n);
    }

    // An employee order can be cancelled on its own day alone. The order is dated one day before
    // hoje, and its stock, three lines and voucher must all survive the refusal.
    void cancelaPedidoDeOntemRecusado()
    {
        const qint64 n = pedidoFuncionario(hoje.addDays(-1));
        try {
            CancelaPedidoFuncionario(n);
            QFAIL("accepted");
        } catch (const Recusa &r) {
            QCOMPARE(r.mensagem(), MensagemCancelaOutroDia());
        }
        QCOMPARE(estoque(10), 8.5);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE numped = ?"), {n}), 3);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM vale WHERE numped = ?"), {n}), 1);
        Extrato::Estorna(Extrato::Documento::Pedido, n);
    }

    // The order's value follows its lines; a discarded order leaves nothing.
    void pedidoCompra()
    {
        const qint64 n = NovoPedidoCompra();
        QVERIFY(n > 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pedidocompra WHERE NumPed = ? AND Usuario = 'CAIXA'"), {n}),
                 1);
        // The fields are product, quantity, unit price and percentage discount: 100 less 10 % is
        // 90 net, and 3 x 90 = 270. With the next line, 1.5 x 20 = 30, the order comes to 300.
        const qint64 a = InsereItemCompra(n, kFornec, {11, 3, 100, 10});
        InsereItemCompra(n, kFornec, {10, 1.5, 20, 0});
        QCOMPARE(valor(QStringLiteral("SELECT Valor FROM pedidocompra WHERE NumPed = ?"), {n}), 300.0);
        // NovoPedidoCompra was given no supplier; the order takes it from the lines inserted.
        QCOMPARE(conta(QStringLiteral("SELECT CodFornec FROM pedidocompra WHERE NumPed = ?"), {n}), kFornec);
        const auto l = Db::first(QStringLiteral("SELECT und, vlliq, vltotal FROM pedidocompraitens WHERE CodItem = ?"),
                                 {a});
        // The unit was not passed in either: it comes from the product's registration.
        QCOMPARE(l->value(0).toString(), QStringLiteral("UN"));
        QCOMPARE(l->value(1).toDouble(), 90.0);
        QCOMPARE(l->value(2).toDouble(), 270.0);
        // Two units now: 2 x 90 = 180, plus the other line's 30, gives 210.
        AlteraItemCompra(a, {11, 2, 100, 10});
        QCOMPARE(valor(QStringLiteral("SELECT Valor FROM pedidocompra WHERE NumPed = ?"), {n}), 210.0);
        const TotaisCompra t = TotaisPedidoCompra(n);
        // Product 10 is registered in KG and product 11 in UN, so their quantities are added up
        // separately.
        QCOMPARE(t.qtKg, 1.5);
        QCOMPARE(t.qtPc, 2.0);
        // The discount is in cents: 2 x 100 x 10 % = 20.00, hence 2000.
        QCOMPARE(t.desconto(), qint64(2000));
        // A change the printed line would not hold leaves the line as it was.
        QVERIFY_THROWS_EXCEPTION(Recusa, AlteraItemCompra(a, {11, 1001, 999999.99, 0}));
        // 1001 x 999999.99 is 1,000,999,989.99, above the 999,999,999.99 a line may reach, so the
        // order must still be worth 210.
        QCOMPARE(valor(QStringLiteral("SELECT Valor FROM pedidocompra WHERE NumPed = ?"), {n}), 210.0);
        ExcluiItemCompra(a);
        QCOMPARE(valor(QStringLiteral("SELECT Valor FROM pedidocompra WHERE NumPed = ?"), {n}), 30.0);
        DescartaPedidoCompra(n);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pedidocompra WHERE NumPed = ?"), {n}), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pedidocompraitens WHERE NumPed = ?"), {n}), 0);
    }

    void itemCompraRecusado_data()
    {
        QTest::addColumn<int>("fornec");
        QTest::addColumn<qint64>("codprod");
        QTest::addColumn<double>("qtde");
        QTest::addColumn<double>("vlunit");
        QTest::addColumn<double>("desconto");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("antes");   // lines of 999.999.999,99 the order has already
        QTest::newRow("no supplier") << 0 << qint64(10) << 1.0 << 5.0 << 0.0 << "fornecedor" << 0;
        QTest::newRow("unknown supplier") << 99 << qint64(10) << 1.0 << 5.0 << 0.0 << "Cód. Fornecedor" << 0;
        QTest::newRow("unknown product") << kFornec << qint64(999) << 1.0 << 5.0 << 0.0 << "Cód. Produto" << 0;
        QTest::newRow("quantity 0") << kFornec << qint64(10) << 0.0 << 5.0 << 0.0 << "Quantidade" << 0;
        QTest::newRow("negative quantity") << kFornec << qint64(10) << -1.0 << 5.0 << 0.0 << "Quantidade" << 0;
        QTest::newRow("unit price 0") << kFornec << qint64(10) << 1.0 << 0.0 << 0.0 << "Unit." << 0;
        QTest::newRow("negative discount") << kFornec << qint64(10) << 1.0 << 5.0 << -1.0 << "\"Desc\"" << 0;
        // Just above the limit, so a check that rounded to whole percents would let it through.
        QTest::newRow("discount above 100 %") << kFornec << qint64(10) << 1.0 << 5.0 << 100.01 << "\"Desc\"" << 0;
        // What the printed order holds: each figure in its cell, the gross
        // in the footer; sums of what passes it never made.
        QTest::newRow("quantity past the print") << kFornec << qint64(10) << 100000.0 << 5.0 << 0.0 << "\"Quantidade\""
                                                 << 0;
        QTest::newRow("unit price past the print") << kFornec << qint64(10) << 1.0 << 1000000000.0 << 0.0 << "\"Unit\""
                                                   << 0;
        // Quantity and price each fit their own cell here; it is their product, 1,000,999,989.99,
        // that passes the limit.
        QTest::newRow("line total past the print") << kFornec << qint64(10) << 1001.0 << 999999.99 << 0.0
                                                   << "O Total do item (Quantidade x Vl Liq.) passa de 999.999.999,99" << 0;
        // Both figures are beyond their cells, and the expected message names the quantity, so
        // that check has to come before the one on the price.
        QTest::newRow("sum that would overflow") << kFornec << qint64(10) << 999999999999.999 << 9999999999999.99 << 0.0
                                                 << "\"Quantidade\"" << 0;
        // Ten lines of 999,999,999.99 make 9,999,999,999.90, which still fits. One more line of
        // 1.00 gives 10,000,000,000.90 and passes the footer's 9,999,999,999.99.
        QTest::newRow("order gross past the footer") << kFornec << qint64(10) << 1.0 << 1.0 << 0.0
                                                     << "o Valor bruto do pedido passaria de 9.999.999.999,99" << 10;
    }
    void itemCompraRecusado()
    {
        QFETCH(int, fornec);
        QFETCH(qint64, codprod);
        QFETCH(double, qtde);
        QFETCH(double, vlunit);
        QFETCH(double, desconto);
        QFETCH(QString, campo);
        QFETCH(int, antes);
        const qint64 n = NovoPedidoCompra();
        // These lines must all be accepted: a Recusa thrown here is outside the try block and
        // would fail the test.
        for (int i = 0; i < antes; ++i)
            InsereItemCompra(n, kFornec, {10, 1, 999999999.99, 0});
        try {
            InsereItemCompra(n, fornec, {codprod, qtde, vlunit, desconto});
            QFAIL("accepted");
        } catch (const Recusa &r) {
            QVERIFY2(r.mensagem().contains(campo), qPrintable(r.mensagem()));
        }
        // The refused line must not be stored, so the count stays at the lines put in beforehand,
        // 0 or 10.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM pedidocompraitens WHERE NumPed = ?"), {n}), antes);
        // The order keeps the value of the lines it has.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT Valor FROM pedidocompra WHERE NumPed = ?"), {n}).toDouble(),
                 antes * 999999999.99);
        DescartaPedidoCompra(n);
    }

    // Another workstation adding a line to the same order meanwhile: a
    // change weighs the order's gross once that line is in, and is refused
    // when both together pass the printed footer (never both taken).
    void alteraComOutraEstacao()
    {
        const qint64 n = NovoPedidoCompra();
        for (int i = 0; i < 9; ++i)
            InsereItemCompra(n, kFornec, {10, 1, 999999999.99, 0});
        // The nine lines make 8,999,999,999.91. Raising this line from 5 to 999,999,999.99 would
        // give 9,999,999,999.90, which fits by itself; with the other workstation's 5 it becomes
        // 10,000,000,004.90 and does not. The refusal therefore depends on the change counting the
        // line added meanwhile.
        const qint64 a = InsereItemCompra(n, kFornec, {10, 1, 5, 0});
        {
            // It holds the order and its new line, uncommitted, until this
            // workstation is seen waiting for it.
            TestDb::OutraEstacao outra(kSchema,
                                       QStringLiteral("INSERT INTO pedidocompraitens (NumPed, codprod, und, qtde, vlunit,"
                                                      " desconto, vlliq, vltotal) SELECT NumPed, 10, 'UN', 1, 5, 0, 5, 5"
                                                      " FROM pedidocompra WHERE NumPed = ? FOR UPDATE"),
                                       {n}, Db::main(), 1);
            QVERIFY_THROWS_EXCEPTION(Recusa, AlteraItemCompra(a, {10, 1, 999999999.99, 0}));
            // The other workstation is finished before its error is read, so a failure on its side
            // is reported as such.
            outra.termina();
            QVERIFY2(outra.erro().isEmpty(), qPrintable(outra.erro()));
            // Confirms that the two really overlapped; without the wait, the refusal would say
            // nothing about concurrent changes.
            QVERIFY(outra.soltouAposEsperas());
        }
        QCOMPARE(valor(QStringLiteral("SELECT vlunit FROM pedidocompraitens WHERE CodItem = ?"), {a}), 5.0);
        DescartaPedidoCompra(n);
    }

    // An order is received once: the second call is refused and the first date, 2 January, stays.
    void recebimentoUnico()
    {
        const qint64 n = NovoPedidoCompra();
        InsereItemCompra(n, kFornec, {10, 1, 5, 0});
        RecebePedidoCompra(n, QDate(2031, 1, 2));
        QVERIFY_THROWS_EXCEPTION(Recusa, RecebePedidoCompra(n, QDate(2031, 1, 3)));
        QCOMPARE(Db::scalar(QStringLiteral("SELECT DtRecReal FROM pedidocompra WHERE NumPed = ?"), {n}).toDate(),
                 QDate(2031, 1, 2));
    }

    // A payslip stores its amounts and its net (FGTS out); a paid one cannot change.
    void olerite()
    {
        Holerite h;
        h.tipo = QStringLiteral("O");
        h.salBase = 1000;
        h.inss = 80;
        h.vales = 100;
        h.fgts = 80;
        h.vlComissao = 50;
        h.premio = 20;
        // Net pay is 1000 + 50 + 20 - 80 - 100 = 890. The FGTS of 80 is stored in its own column
        // but not deducted, otherwise the net would be 810.
        const qint64 k = SalvaOlerite({}, kFunc, QDate(2031, 3, 5), QStringLiteral("março"), h);
        QCOMPARE(valor(QStringLiteral("SELECT vlpago FROM contaspagar WHERE coddebito = ? AND olerite = 'S'"), {k}),
                 890.0);
        QCOMPARE(valor(QStringLiteral("SELECT FGTS FROM contaspagar WHERE coddebito = ?"), {k}), 80.0);
        h.premio = 0;
        // Passing the title just read makes this a change to the same payslip; without the bonus
        // of 20 the net falls to 870.
        SalvaOlerite(LeTituloPagar(k), kFunc, QDate(2031, 3, 5), QStringLiteral("março"), h);
        QCOMPARE(valor(QStringLiteral("SELECT vlpago FROM contaspagar WHERE coddebito = ?"), {k}), 870.0);
        // The payment date is set directly in the table to turn the payslip into a paid one, and
        // LeTituloPagar is then called again so the attempted change starts from that state.
        Db::exec(QStringLiteral("UPDATE contaspagar SET dtpagamento = CURRENT_DATE WHERE coddebito = ?"), {k});
        h.premio = 50;
        QVERIFY_THROWS_EXCEPTION(Recusa, SalvaOlerite(LeTituloPagar(k), kFunc, QDate(2031, 3, 5), QString(), h));
        QCOMPARE(valor(QStringLiteral("SELECT vlpago FROM contaspagar WHERE coddebito = ?"), {k}), 870.0);
        QVERIFY_THROWS_EXCEPTION(Recusa, SalvaOlerite({}, 99, QDate(2031, 3, 5), QString(), h));
        h.inss = -1;
        QVERIFY_THROWS_EXCEPTION(Recusa, SalvaOlerite({}, kFunc, QDate(2031, 3, 5), QString(), h));
    }

    // Every write of the payables that reaches or leaves a day of the cash
    // book marks that day in its own transaction: the book's daily sums
    // agree with the rows after it. Last: the cases leave paid rows behind.
    void escritorMarcaDias_data()
    {
        QTest::addColumn<QString>("caso");
        QStringList nomes = casos().keys();
        // The order of QHash keys is not fixed between runs. Sorting gives the cases a stable
        // order, which matters because each leaves rows for the next.
        nomes.sort();
        for (const QString &n : std::as_const(nomes))
            QTest::newRow(qPrintable(n)) << n;
    }
    void escritorMarcaDias()
    {
        QFETCH(QString, caso);
        const Caso &c = casos()[caso];
        // Preparation comes before the baseline, so the rows it writes are not taken for the
        // effect of the write.
        const qint64 chave = c.prepara();
        ConfereLivroCaixa::Base();
        // The book must agree before the write as well, so that a divergence found afterwards can
        // be put down to this case.
        QCOMPARE(ConfereLivroCaixa::Divergentes(), QList<QDate>());
        const QString antes = ConfereLivroCaixa::LinhasDoDia(hoje);
        c.escreve(chave);
        // The case wrote something the book counts today.
        QVERIFY2(ConfereLivroCaixa::LinhasDoDia(hoje) != antes, qPrintable(antes));
        QCOMPARE(ConfereLivroCaixa::Divergentes(), QList<QDate>());
    }
};

// The test needs no window system, so it runs on a QCoreApplication. The class with Q_OBJECT is
// defined in this source file, which is why its moc output is included at the end.
QTEST_GUILESS_MAIN(TstValesPedidos)
#include "tst_valespedidos.moc"
