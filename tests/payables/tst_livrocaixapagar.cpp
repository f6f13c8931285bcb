/*
 * Checks that the payables' writes keep the cash book's daily sums in agreement with its rows.
 * casos() pairs a preparation with a write under a name, and escritorMarcaDias() runs each pair in
 * the same sequence: prepare, take the base, write, compare. The cases share one schema and run in
 * sorted order, so each works on titles, vouchers or orders of its own. A new write is covered by
 * adding an entry to casos().
 */
#include "payables/pagamentocheques.h"
#include "payables/pedidofuncionario.h"
#include "payables/titulospagar.h"
#include "payables/vales.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "shell/session.h"
#include "stock/extrato.h"
#include "tests/common/testdb.h"
#include "tests/payables/conferelivrocaixa.h"

#include <QHash>
#include <QTest>

#include <functional>

namespace {

const QString kSchema = QStringLiteral("tst_livrocaixapagar");
// The values match the literal keys in the INSERT statements of initTestCase() and must change
// together with them.
constexpr int kDinheiro = 1, kCaixa = 1, kFunc = 3, kConta = 40, kContaVale = 15;
constexpr qint64 kFornecedor = 7;

TituloPagar titulo(double valor = 100)
{
    TituloPagar t;
    t.codfornec = kFornecedor;
    t.codconta = kConta;
    t.historico = QStringLiteral("nota de compra");
    t.dtvencimento = QDate(2030, 3, 10);
    t.valor = valor;
    return t;
}

// Saves a new, unpaid title and returns its key for the write under test.
qint64 aberto(double valor = 100)
{
    return SalvaTituloPagar({}, titulo(valor));
}

// An employee order of today as the employee purchase leaves it: lines,
// stock taken through the ledger, its voucher and its payable paid today.
qint64 pedidoFuncionario(const QDate &hoje)
{
    // The order's total is its single line, 2 x 18,50 = 37,00. The voucher and the payable below
    // carry the same 37 and this order's number.
    const qint64 n = Db::exec(QStringLiteral("INSERT INTO pedido (dtpedido, codfuncdeb, vlliquido, dtvenc)"
                                             " VALUES (?, ?, 37, ?)"),
                              {hoje, kFunc, hoje.addMonths(1)})
                         .lastInsertId()
                         .toLongLong();
    Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codfuncdeb, codprod, qt, punit, vlliq) VALUES"
                            " (?, ?, 10, 2, 18.5, 37)"),
             {n, kFunc});
    // The call gets only the order's number, not its lines, so the item must be inserted before
    // it.
    Extrato::LancaItensPedido(n, Extrato::Tipo::PN, true, QStringLiteral("1"), QStringLiteral("ADMIN"));
    Db::exec(QStringLiteral("INSERT INTO vale (codfunc, dtvale, valor, quitado, numped) VALUES (?, ?, 37, 'N', ?)"),
             {kFunc, hoje, n});
    // Paid today, unlike the voucher, which stays open: this gives the book a row that the
    // cancellation can affect.
    Db::exec(QStringLiteral("INSERT INTO contaspagar (codfunc, dtpagamento, valor, vlpago, quitado, NUMPED)"
                            " VALUES (?, ?, 37, 37, 'S', ?)"),
             {kFunc, hoje, n});
    return n;
}

// One write of the payables, after what it needs was prepared: `prepara`
// returns the key the write works on (0 when none).
struct Caso
{
    // Runs before the book's base is taken, so what it writes is not mistaken for the effect of
    // `escreve`.
    std::function<qint64()> prepara;
    std::function<void(qint64)> escreve;
};

// Built on the first call and then shared. Building it touches no database, since the lambdas run
// only when a test row calls them.
const QHash<QString, Caso> &casos()
{
    static const QHash<QString, Caso> c = {
        {QStringLiteral("título pago na entrada"),
         {[] { return qint64(0); },
          [](qint64) { SalvaTituloPagar({}, titulo(), PagamentoNaEntrada{kDinheiro, {}}); }}},
        {QStringLiteral("título aberto alterado e pago"),
         {[] { return aberto(); },
          [](qint64 k) { SalvaTituloPagar(k, titulo(80), PagamentoNaEntrada{kDinheiro, {}}); }}},
        {QStringLiteral("quitação"),
         {[] { return aberto(); },
          [](qint64 k) {
              BaixaPagar b;
              b.coddebito = k;
              b.vljuros = 5;
              b.moeda = kDinheiro;
              b.codbanco = kCaixa;
              // Repeats the value that aberto() gives a title by default; the two must stay equal
              // for the title to be settled as it was read.
              b.valorLido = 100;
              QuitaTituloPagar(b);
          }}},
        {QStringLiteral("quitação parcial"),
         {[] { return aberto(); }, [](qint64 k) { QuitaParcialPagar(k, 40, kDinheiro, kCaixa, QStringLiteral("parte")); }}},
        {QStringLiteral("despesa paga"),
         {[] { return qint64(0); },
          [](qint64) {
              TituloPago t;
              t.codfunc = kFunc;
              // The server's date, so the expense falls on the day that the test compares.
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
          [](qint64 k) { QuitaVale(k); }}},
        {QStringLiteral("pedido de funcionário cancelado"),
         {[] { return pedidoFuncionario(Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate()); },
          [](qint64 n) { CancelaPedidoFuncionario(n); }}},
        {QStringLiteral("títulos pagos em dinheiro"),
         {[] { return aberto(70); },
          [](qint64 k) {
              // The second title is opened here because a preparation can return only one key.
              // Together they owe 70 + 30 = 100,00, and the cash staged next covers all of it.
              const PagamentoFornecedor p = LePagamento({k, aberto(30)});
              EstagiaDinheiro(p);
              ProcessaPagamento(p, false, false);
          }}},
        // The titles stay open: the discount's own settled row is all the
        // book gets.
        {QStringLiteral("desconto concedido nos cheques do título"),
         {[] { return aberto(100); },
          [](qint64 k) {
              PagamentoFornecedor p = LePagamento({k});
              // The discount is in centavos, 12,50 of the 100,00 owed. It must come before the
              // cash, which takes the balance still open, here 87,50.
              ConcedeDesconto(p, 1250);
              EstagiaDinheiro(p);
              ProcessaChequesDoTitulo(p, false, false);
          }}},
    };
    return c;
}

} // namespace

// Every write of the payables that reaches or leaves a day of the cash book
// marks that day in its own transaction: the book's daily sums agree with
// the rows after it.
class TstLivroCaixaPagar : public QObject
{
    Q_OBJECT
    QDate hoje;

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(kSchema);
        // The day comes from the database and the program's clock is then fixed to it, so dates
        // set by the code and by CURRENT_DATE agree even if the two machines' clocks differ.
        hoje = Db::scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate();
        Clock::setFixed(QDateTime(hoje, QTime(10, 0)));
        Session::CodUsuario = QStringLiteral("5");
        Session::NomeUsuario = QStringLiteral("CAIXA");
        Session::CodCaixa = QString::number(kCaixa);
        Session::CodEmpresa = QStringLiteral("1");
        // ConcedeDesconto refuses a discount while its account is not set, so the discount case
        // depends on this parameter.
        Db::exec(QStringLiteral("UPDATE cadparametos SET moedadinheiro = ?, contavale = ?, contadescontosconcedidos = ?"),
                 {kDinheiro, kContaVale, kConta});
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor) VALUES (7, 'ACME')"));
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome) VALUES (3, 'ANA LIMA')"));
        Db::exec(QStringLiteral("INSERT IGNORE INTO cadcontagerencial (codconta, descricao) VALUES (40, 'FORNECEDORES'),"
                                " (15, 'VALES')"));
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao, Referencia, und, revenda, qtestoque) VALUES"
                                " (10, 'ARROZ', 'ARR', 'KG', 'S', 100)"));
        if (!Db::scalar(QStringLiteral("SELECT 1 FROM cadempresa WHERE codempresa = 1")).isValid())
            Db::exec(QStringLiteral("INSERT INTO cadempresa (codempresa, fantasia) VALUES (1, 'LOJA')"));
    }

    void escritorMarcaDias_data()
    {
        QTest::addColumn<QString>("caso");
        QStringList nomes = casos().keys();
        // QHash keeps its keys in no fixed order; sorting makes the rows run in the same order
        // each time.
        nomes.sort();
        for (const QString &n : std::as_const(nomes))
            QTest::newRow(qPrintable(n)) << n;
    }
    void escritorMarcaDias()
    {
        QFETCH(QString, caso);
        // On a const QHash, operator[] returns a copy, whose life the reference extends. An
        // unknown name would give a Caso with empty functions, and calling one throws.
        const Caso &c = casos()[caso];
        // The order matters: the preparation may itself write to today's book, so it has to finish
        // before the base and the day's rows are read.
        const qint64 chave = c.prepara();
        ConfereLivroCaixa::Base();
        // The book must agree before the write, or a difference found afterwards could not be
        // blamed on it.
        QCOMPARE(ConfereLivroCaixa::Divergentes(), QList<QDate>());
        const QString antes = ConfereLivroCaixa::LinhasDoDia(hoje);
        c.escreve(chave);
        // The case wrote something the book counts today.
        QVERIFY2(ConfereLivroCaixa::LinhasDoDia(hoje) != antes, qPrintable(antes));
        // An empty list alone would also come from a write that did nothing, which is why the
        // change in the day's rows is checked first.
        QCOMPARE(ConfereLivroCaixa::Divergentes(), QList<QDate>());
    }
};

QTEST_GUILESS_MAIN(TstLivroCaixaPagar)
#include "tst_livrocaixapagar.moc"
