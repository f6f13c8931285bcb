/*
 * Fills a fresh test database with a small set of payments, receipts, deposits and a cheque, then
 * drives the banking screens as a user would and compares grids, labels and printed text with
 * figures worked out by hand. The database is filled once, before the first test, and shared by
 * the whole class. Several tests insert further rows and leave them there, and Qt Test runs the
 * slots in the order they are declared, so a later test also sees what earlier ones added. A new
 * row must therefore stay outside the periods or filters that other tests count. Screen amounts
 * are expected in reais with a decimal comma, while the calculation functions take and return
 * whole cents.
 */
#include "banking/fluxocaixa.h"
#include "banking/saldos.h"
#include "banking/telasbanking.h"
#include "banking/tfrmcaixasimples.h"
#include "banking/tfrmextratoconta.h"
#include "banking/tfrmextratocontasgerenciais.h"
#include "banking/tfrmfluxocaixareal.h"
#include "banking/tfrmmovperiodo.h"
#include "banking/tfrmpontoequilibrio.h"
#include "banking/tfrmresultadoempresa.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/textpage.h"
#include "shell/gradelista.h"
#include "shell/maskeddateedit.h"
#include "shell/relatoriografico.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "tests/banking/ajudastelas.h"
#include "tests/common/expectedtext.h"
#include "tests/common/printfaults.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPieSeries>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace AjudaTelas;

namespace {

const QString kSchema = QStringLiteral("tst_extratos");

// Types a period into the two date boxes and searches, as a person does.
void periodo(MaskedDateEdit *d1, MaskedDateEdit *d2, QPushButton *pesquisar, const QString &de, const QString &ate)
{
    // Selecting the old text first makes the typed digits replace it, so the same screen can be
    // searched again with another period. Both dates are in place before the click, since the
    // search reads them as a pair.
    for (auto [e, t] : {std::pair{d1, de}, std::pair{d2, ate}}) {
        UiTest::foca(e);
        e->selectAll();
        QTest::keyClicks(e, t);
    }
    pesquisar->click();
}

// Inserts one paid entry in contaspagar and returns its generated key, which
// paginaExtratoContaLarga needs to change the history afterwards. The creditor argument is a
// column name, codfornec or codfunc, put into the SQL text because a column cannot be a bound
// parameter. Due date equals payment date and amount due equals amount paid, so a test cannot tell
// which of the two a screen used. An invalid QVariant for quitado is stored as NULL, meaning not
// marked settled.
qint64 pagar(const QString &credor, int codigo, int conta, const QString &pago, double vlpago, const QVariant &quitado,
             const QString &tipo = QStringLiteral("A"), int banco = 1)
{
    return Db::exec(QStringLiteral("INSERT INTO contaspagar (%1, codconta, dtvencimento, dtpagamento, valor, vlpago,"
                                   " quitado, tipo, codbanco, historico) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'PAGAMENTO')")
                        .arg(credor),
                    {codigo, conta, pago, pago, vlpago, vlpago, quitado, tipo, banco})
        .lastInsertId()
        .toLongLong();
}

// Inserts one settled receipt. The moeda column is fixed at 1 and just moedaorig varies, which
// lets a receipt point to a kind that cadmoeda lacks while moeda stays valid.
void recebido(const QString &devedor, int codigo, int conta, const QString &quitacao, double vlliq,
              const QString &moedaorig = QStringLiteral("1"))
{
    Db::exec(QStringLiteral("INSERT INTO contasreceber (%1, codconta, dtquitacao, vlliq, parcela, moeda, moedaorig,"
                            " historico) VALUES (?, ?, ?, ?, '1', 1, ?, '')")
                 .arg(devedor),
             {codigo, conta, quitacao, vlliq, moedaorig});
}

// Prints an account's statement through its screen on the given day:
// the page as text, and what the print checker found on paper (the page
// text puts one character a column whatever its pitch).
QStringList imprimeExtratoConta(int conta, const Periodo &p, const QDate &dia, QString &texto)
{
    // The clock is fixed before the screen is built, so that a date taken at any point up to the
    // print is the given one and the page can be compared with a stored text.
    Clock::setFixed(QDateTime(dia, QTime(10, 0, 0)));
    TfrmExtratoConta f(nullptr, conta, p);
    // The output hook is global, so the previous one is kept and put back after the print. The
    // lambda writes into the caller's string, which stays as it was if nothing gets printed.
    const auto anterior = TextPrinter::setOutput([&](const TextPrinter &rd) { texto = rd.plainText(); });
    const QStringList faltas = PrintFaults::of([&f] { f.btnImprimir->click(); });
    TextPrinter::setOutput(anterior);
    Clock::clearFixed();
    return faltas;
}

// The printed pages of a text report, through the screen's own print.
QStringList imprime(TfrmRelatorioModelo &, const std::function<void()> &clique)
{
    QList<QStringList> paginas;
    const auto anterior = TextPrinter::setOutput([&](const TextPrinter &rd) { paginas = rd.pageTexts(); });
    clique();
    TextPrinter::setOutput(anterior);
    QStringList todas;
    for (const QStringList &p : paginas)
        todas << p;
    return todas;
}

// Looks for the text inside single lines, so blanks within the expected text count and a text
// broken over two lines is not found.
bool contem(const QStringList &linhas, const QString &texto)
{
    for (const QString &l : linhas)
        if (l.contains(texto))
            return true;
    return false;
}

} // namespace

// The financial statements over one fixture month, March 2026, with figures
// worked out by hand.
class TstExtratos : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    void initTestCase()
    {
        // Set before any screen exists, so that every default QLocale built later formats numbers
        // the Brazilian way, for example 1.699,00.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("3");
        Session::NomeUsuario = QStringLiteral("TESOURARIA");
        // Registers the screens by name; extratoContasGerenciais checks the registry for one of
        // them.
        RegistraTelasBanking();
        // Only account 50 carries the expense flag. The company result and the break-even total
        // count expenses on it alone, while the account statements and the cash screens do not
        // look at the flag.
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao, despesa) VALUES"
                                " (50, 'ALUGUEL', 'S'), (51, 'DIVERSOS', 'N'), (52, 'VENDAS', 'N')"));
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor, fantasia) VALUES (10, 'FORNECEDOR A', 'FORN A')"));
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome) VALUES (20, 'JOSE')"));
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente) VALUES (30, 'CLIENTE X')"));
        // The codes may already exist in the fresh schema, so a duplicate just gets the name the
        // tests expect. The tipo of a row that already exists is left as it is.
        Db::exec(QStringLiteral("INSERT INTO cadmoeda (codmoeda, moeda, tipo) VALUES (1, 'DINHEIRO', 'D'), (2, 'CARTAO', 'CC')"
                                " ON DUPLICATE KEY UPDATE moeda = VALUES(moeda)"));
        Db::exec(QStringLiteral("INSERT INTO cadbanco (codbanco, banco) VALUES (1, 'CAIXA LOJA'), (2, 'BANCO ITAU')"
                                " ON DUPLICATE KEY UPDATE banco = VALUES(banco)"));

        // Paid in March: two equal payments, an employee's, a supplier's not
        // marked settled and a class B one on another account.
        pagar(QStringLiteral("codfornec"), 10, 50, QStringLiteral("2026-03-05"), 300, QStringLiteral("S"));
        // Identical to the payment before it in every column but the key. A query that merges
        // equal rows would lose 300 and turn the 1.699,00 expected for account 50 into 1.399,00.
        pagar(QStringLiteral("codfornec"), 10, 50, QStringLiteral("2026-03-05"), 300, QStringLiteral("S"));
        // The only payment on bank 2, which makes it the single line left when extratoConta
        // filters by that bank.
        pagar(QStringLiteral("codfunc"), 20, 50, QStringLiteral("2026-03-10"), 100, QVariant(), QStringLiteral("A"), 2);
        pagar(QStringLiteral("codfornec"), 10, 50, QStringLiteral("2026-03-12"), 999, QVariant());
        // Class B on account 51. It counts in the management statement, the account statement and
        // the period movements, but not in the simple cash screen, which takes class A alone.
        pagar(QStringLiteral("codfornec"), 10, 51, QStringLiteral("2026-03-15"), 30, QStringLiteral("S"), QStringLiteral("B"));
        // Before the period.
        pagar(QStringLiteral("codfornec"), 10, 50, QStringLiteral("2026-02-20"), 30, QStringLiteral("S"));
        // With the February payment of 30 this gives the opening balances for March: 100 on
        // account 51, -30 on account 50, and 70 over all accounts.
        recebido(QStringLiteral("codcli"), 30, 51, QStringLiteral("2026-02-10"), 100);
        // Received in March, one of a kind no longer registered.
        recebido(QStringLiteral("codcli"), 30, 52, QStringLiteral("2026-03-08"), 1000);
        // Kind 77 is absent from cadmoeda. An inner join on the kind would drop these 200 from the
        // receipts, so the expected totals of 1.200,00 prove that they are kept.
        recebido(QStringLiteral("codfunc"), 20, 52, QStringLiteral("2026-03-09"), 200, QStringLiteral("77"));
        // Deposits and an own cheque.
        const qint64 dep = Db::exec(QStringLiteral("INSERT INTO deposito (DtDeposito, DtReal, NumBanco, Agencia, ContaCorrente,"
                                                   " Gravado) VALUES ('2026-03-20', '2026-03-20', 341, '0001', '123', 'S')"))
                               .lastInsertId()
                               .toLongLong();
        // The cheques the deposit settled and holds (their customer is
        // outside this fixture: only the deposit counts).
        QList<qint64> cheques;
        // The cheques are settled in March but have no account and no known customer, so they must
        // not add their 200 to the receipts of 1200. The list keeps insertion order: the first key
        // is the cheque of 150, the second the one of 50, as the item insert below needs.
        for (double v : {150.0, 50.0})
            cheques << Db::exec(QStringLiteral("INSERT INTO contasreceber (codcli, dtquitacao, vlliq, CodDeposito, moeda,"
                                               " parcela) VALUES (0, '2026-03-20', ?, ?, 1, '1')"),
                                {v, dep})
                           .lastInsertId()
                           .toLongLong();
        Db::exec(QStringLiteral("INSERT INTO depositoitens (CodDeposito, CodRec, Valor) VALUES (?, ?, 150), (?, ?, 50)"),
                 {dep, cheques[0], dep, cheques[1]});
        // A cash deposit has a table of its own and no items. The management statement counts it
        // as money out, next to the cheque deposit: 200 + 400.
        Db::exec(QStringLiteral("INSERT INTO depositodinheiro (NumBanco, Agencia, ContaCorrente, DtDeposito, DtReal, Valor)"
                                " VALUES ('341', '0001', '123', '2026-03-21', '2026-03-21', 400)"));
        // The management statement counts this cheque as money in, so its credits are 1000 + 200 +
        // 70 = 1270.
        Db::exec(QStringLiteral("INSERT INTO cadchequeproprio (CodBanco, NumCheque, Valor, DtPagamento, Historico, Favorecido)"
                                " VALUES (2, 901, 70, '2026-03-22', 'CHEQUE', 'ALGUEM')"));
    }

    void init()
    {
        // Each test gets its own recorder, so messages from one test cannot satisfy a check in the
        // next. Questions without a prepared answer are answered No.
        dialogs = std::make_unique<RecordingDialogs>();
        dialogs->defaultAnswer = false;
    }
    // Qt Test runs this even after a failed test, so the old recorder is gone before init builds
    // the next one and two never exist together.
    void cleanup() { dialogs.reset(); }

    // ---------------------------------------------------------- figures

    void pontoEquilibrio_data()
    {
        // Amounts are in cents. Each row's profit agrees with venda - custo + compra - despesas;
        // in the first row that is 10000 - 6000 + 5000 - 2000 = 7000.
        QTest::addColumn<qint64>("venda");
        QTest::addColumn<qint64>("custo");
        QTest::addColumn<qint64>("compra");
        QTest::addColumn<qint64>("despesas");
        QTest::addColumn<qint64>("ponto");   // -1: none
        QTest::addColumn<qint64>("lucro");
        QTest::addColumn<double>("margem");  // -1: none
        // V 10000, C 6000, CC 5000, D 2000: 5000,00, 7000,00 and 70,000 %.
        QTest::newRow("exemplo") << qint64(1000000) << qint64(600000) << qint64(500000) << qint64(200000)
                                 << qint64(500000) << qint64(700000) << 70.0;
        // Without sales neither a break-even point nor a margin exists, since both would divide by
        // zero, but the loss of 2000 is still reported.
        QTest::newRow("sem vendas") << qint64(0) << qint64(0) << qint64(0) << qint64(200000) << qint64(-1)
                                    << qint64(-200000) << -1.0;
        QTest::newRow("sem despesas") << qint64(1000000) << qint64(600000) << qint64(600000) << qint64(0) << qint64(-1)
                                      << qint64(1000000) << 100.0;
        // Cost equals sales, so nothing is left to cover expenses and no break-even point exists.
        // The profit is -1,00 on 10000,00, a margin of -0,01 %, which is a real value and not the
        // marker for none.
        QTest::newRow("sem margem") << qint64(1000000) << qint64(1000000) << qint64(0) << qint64(100) << qint64(-1)
                                    << qint64(-100) << -0.01;
        // A profit of exactly zero gives no margin, although there are sales. The break-even point
        // still exists: the gross share is (5000 - 3000) / 5000 = 0,4 and 3000 / 0,4 = 7500.
        QTest::newRow("lucro zero") << qint64(500000) << qint64(300000) << qint64(100000) << qint64(300000)
                                    << qint64(750000) << qint64(0) << -1.0;
    }
    void pontoEquilibrio()
    {
        QFETCH(qint64, venda);
        QFETCH(qint64, custo);
        QFETCH(qint64, compra);
        QFETCH(qint64, despesas);
        QFETCH(qint64, ponto);
        QFETCH(qint64, lucro);
        QFETCH(double, margem);
        // The purchase cost is no argument here, only of the profit below. An empty result becomes
        // -1 so that one column can hold both cases.
        QCOMPARE(FluxoCaixa::PontoEquilibrio(venda, custo, despesas).value_or(-1), ponto);
        QCOMPARE(FluxoCaixa::Lucro(venda, custo, compra, despesas), lucro);
        const auto m = FluxoCaixa::MargemLucro(lucro, venda);
        // The exact comparison works because -1.0 is a marker copied unchanged from the table. It
        // also means that a row with a real margin of -1 % cannot be written.
        if (margem == -1.0)
            QVERIFY(!m);
        else
            QVERIFY(m && qAbs(*m - margem) < 1e-9);
    }

    void custoOperacional()
    {
        // Without receipts the operating cost has no value at all, whereas Participacao gives a
        // plain 0 for a zero total. Callers of the first must check before they read it; 500 of
        // 2000 is 25 %.
        QVERIFY(!FluxoCaixa::CustoOperacional(169900, 0));
        QCOMPARE(*FluxoCaixa::CustoOperacional(50000, 200000), 25.0);
        QCOMPARE(FluxoCaixa::Participacao(1, 0), 0.0);
        QCOMPARE(FluxoCaixa::Participacao(25, 100), 25.0);
    }

    // A line with money out lowers the balance; any other raises it by its
    // money in.
    void saldosCorridos()
    {
        // Each pair is money in, then money out. From 10000: minus 3000 is 7000, plus 5000 is
        // 12000, then the third pair loses its 100 and its 200 coming in is ignored, giving 11900.
        // The empty pair repeats the balance, so there is one result for each line.
        QCOMPARE(FluxoCaixa::SaldosCorridos(10000, {{0, 3000}, {5000, 0}, {200, 100}, {0, 0}}),
                 (QList<qint64>{7000, 12000, 11900, 11900}));
        // No lines give no balances; the opening balance is not returned on its own.
        QVERIFY(FluxoCaixa::SaldosCorridos(0, {}).isEmpty());
    }

    // --------------------------------------------- management accounts

    void extratoContasGerenciais()
    {
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmExtratoContasGerenciais")));
        TfrmExtratoContasGerenciais f;
        UiTest::show(&f);
        periodo(f.d1, f.d2, f.btnPesquisar, QStringLiteral("01032026"), QStringLiteral("31032026"));
        // One grid row for each account with movement in March: 50, 51 and 52. Deposits and the
        // own cheque belong to no account, so they show in the totals but add no row.
        QCOMPARE(f.DBGrid1->quantidade(), 3);
        QCOMPARE(f.DBGrid1->modelo()->texto(0, 1), QStringLiteral("ALUGUEL"));
        QCOMPARE(f.DBGrid1->modelo()->texto(2, 1), QStringLiteral("VENDAS"));
        // Payments 300 + 300 + 100 + 30 and the supplier payment with a
        // payment date but not marked settled (999), deposits 200 + 400;
        // receipts 1000 + 200 and the own cheque 70. Before: 100 received,
        // 30 paid. Every figure is the sum of the lines the print lists.
        const auto &e = f.extrato();
        // Five payments, two receipts, two deposits and the own cheque. The cheque deposit is one
        // line of 200, not one for each of its cheques.
        QCOMPARE(e.linhas.size(), 10);
        QCOMPARE(e.figuras.creditos, 127000);
        QCOMPARE(e.figuras.debitos, 232900);
        QCOMPARE(e.figuras.anterior, 7000);
        // In cents: 7000 + 127000 - 232900 = -98900.
        QCOMPARE(e.figuras.atual(), -98900);

        // Cleared so that the message with the count can only come from the print.
        dialogs->clear();
        const QStringList texto = imprime(f, [&] { f.btnImprimir->click(); });
        QVERIFY(dialogs->contains(QStringLiteral("10 movimentações")));
        QVERIFY2(contem(texto, QStringLiteral("Saldo Anterior:    70,00")), qPrintable(texto.join('\n')));
        QVERIFY(contem(texto, QStringLiteral("Entradas      :    1.270,00")));
        QVERIFY(contem(texto, QStringLiteral("Saidas        :    2.329,00")));
        QVERIFY(contem(texto, QStringLiteral("Saldo Atual   :    -989,00")));
        // Counts matching lines instead of stopping at the first, so the unsettled payment is
        // proved to be printed once, neither missing nor repeated. The line is trimmed because
        // blanks may follow the amount.
        int naoQuitado = 0;
        for (const QString &l : texto)
            naoQuitado += l.startsWith(QStringLiteral("12/03/26")) && l.contains(QStringLiteral("FORNECEDOR A"))
                          && l.trimmed().endsWith(QStringLiteral("999,00"));
        QCOMPARE(naoQuitado, 1);
        QVERIFY(contem(texto, QStringLiteral("Deposito feito em Cheque")));

        // Enter on an account opens its statement for the same period.
        bool visto = false;
        QString saidas;
        // The watcher is set up before the double click, so it is ready when the statement opens.
        // It copies the label while the screen still exists, then closes it so that the test can
        // go on.
        UiTest::quandoAberta<TfrmExtratoConta>(
            [&](TfrmExtratoConta *c) {
                saidas = c->lblSaidas->text();
                c->close();
            },
            &visto);
        duploClique(f.DBGrid1, 0);
        QVERIFY(visto);
        // Row 0 is account 50, so the money out is 300 + 300 + 100 + 999, which shows that both
        // the account and the period were handed over.
        QCOMPARE(saidas, QStringLiteral("1.699,00"));
    }

    // One account: every payment on it (settled or not, equal ones each),
    // the balance before the period and after it, with their sign.
    void extratoConta_data()
    {
        QTest::addColumn<int>("conta");
        QTest::addColumn<int>("banco");   // 0: no filter
        QTest::addColumn<int>("linhas");
        QTest::addColumn<QString>("entradas");
        QTest::addColumn<QString>("saidas");
        QTest::addColumn<QString>("anterior");
        QTest::addColumn<QString>("atual");
        QTest::newRow("aluguel") << 50 << 0 << 4 << "0,00" << "1.699,00" << "-30,00" << "-1.729,00";
        // The balance before is 0,00 and not -30,00, because the February payment went through
        // bank 1: the filter applies to the opening balance as well as to the lines.
        QTest::newRow("aluguel no banco") << 50 << 2 << 1 << "0,00" << "100,00" << "0,00" << "-100,00";
        // The payment of class B counts on its own account: 100 before, 30 out, 70 after.
        QTest::newRow("credito antes, debito dentro") << 51 << 0 << 1 << "0,00" << "30,00" << "100,00" << "70,00";
        QTest::newRow("recebimentos") << 52 << 0 << 2 << "1.200,00" << "0,00" << "0,00" << "1.200,00";
    }
    void extratoConta()
    {
        QFETCH(int, conta);
        QFETCH(int, banco);
        QFETCH(int, linhas);
        QFETCH(QString, entradas);
        QFETCH(QString, saidas);
        QFETCH(QString, anterior);
        QFETCH(QString, atual);
        // The period arrives through the constructor, so the statement is filled without dates
        // being typed or a search clicked.
        TfrmExtratoConta f(nullptr, conta, Periodo{QDate(2026, 3, 1), QDate(2026, 3, 31)});
        UiTest::show(&f);
        // Ticking the box before a bank is chosen brings up the request for one. Choosing the bank
        // is then enough to refresh the figures, as no search follows before they are compared.
        if (banco) {
            f.CheckBox2->click();
            QVERIFY(dialogs->contains(QStringLiteral("Escolha o banco")));
            escolhe(f.cmbBanco, banco == 2 ? QStringLiteral("BANCO ITAU") : QStringLiteral("CAIXA LOJA"));
        }
        QCOMPARE(f.DBGrid1->quantidade(), linhas);
        QCOMPARE(f.lblEntradas->text(), entradas);
        QCOMPARE(f.lblSaidas->text(), saidas);
        QCOMPARE(f.lblSaldoAnterior->text(), anterior);
        QCOMPARE(f.lblSaldoAtual->text(), atual);
        const QStringList texto = imprime(f, [&] { f.btnImprimir->click(); });
        // The eight blanks after the colon are part of the check. They are the same for amounts of
        // different length, so the printed value starts at a fixed column.
        QVERIFY2(contem(texto, QStringLiteral("Saldo Atual    :        ") + atual), qPrintable(texto.join('\n')));
    }

    // The account statement's page as printed: the balance before, each
    // move with the running balance, the totals.
    void paginaExtratoConta()
    {
        QString texto;
        const QStringList faltas =
            imprimeExtratoConta(51, Periodo{QDate(2026, 3, 1), QDate(2026, 3, 31)}, QDate(2026, 4, 1), texto);
        // Checked before the text comparison, since overprinting on paper would not show in the
        // plain text.
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        // The expected page is found through an environment variable; if that is not set, the path
        // starts at the file system root and the file will not be found there.
        ExpectedText::compare(texto, qEnvironmentVariable("ZENTRIVO_TEST_SOURCE_DIR")
                                         + QStringLiteral("/banking/cases/extratos/extratoconta.txt"));
    }

    // The widest the statement meets: a 50-character account and supplier,
    // a 60-character history, six-figure amounts and a balance going from
    // credit to debit. On paper nothing overruns or overprints and every
    // amount keeps its digits and its sign. The rows go again at the end.
    void paginaExtratoContaLarga()
    {
        const QString conta = QStringLiteral("CONTA GERENCIAL DE NOME BEM COMPRIDO PARA O EXTRAT");
        const QString fornecedor = QStringLiteral("FORNECEDOR DE NOME MUITO COMPRIDO PARA A IMPRESSAO");
        const QString historico = QStringLiteral("PAGAMENTO DE UM HISTORICO QUE OCUPA SESSENTA CARACTERES AQUI");
        // These three checks keep the names at full width if someone edits them; a shorter name
        // would let the test pass without trying the widest case.
        QCOMPARE(conta.size(), 50);
        QCOMPARE(fornecedor.size(), 50);
        QCOMPARE(historico.size(), 60);
        // Account 53, supplier 11 and dates in 2027 exist for this test alone. The other tests
        // search earlier periods, so even an opening balance of theirs cannot take in these rows.
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao, despesa) VALUES (53, ?, 'N')"), {conta});
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor) VALUES (11, ?)"), {fornecedor});
        // Received before the period, so it is the opening balance. The first payment brings it to
        // 0,00 and the second to -999.999,99, so the column shows the widest amount with both
        // signs.
        recebido(QStringLiteral("codcli"), 30, 53, QStringLiteral("2027-01-05"), 999999.99);
        const QList<qint64> pagos = {
            pagar(QStringLiteral("codfornec"), 11, 53, QStringLiteral("2027-02-10"), 999999.99, QStringLiteral("S")),
            pagar(QStringLiteral("codfornec"), 11, 53, QStringLiteral("2027-02-11"), 999999.99, QStringLiteral("S"))};
        // The insert helper writes a fixed short history, so the long one is set afterwards
        // through the returned keys.
        for (qint64 id : pagos)
            Db::exec(QStringLiteral("UPDATE contaspagar SET historico = ? WHERE coddebito = ?"), {historico, id});

        QString texto;
        const QStringList faltas =
            imprimeExtratoConta(53, Periodo{QDate(2027, 2, 1), QDate(2027, 2, 28)}, QDate(2027, 3, 1), texto);
        // The rows go before the checks, because a failing QVERIFY leaves the function at once and
        // would keep them in the shared database. Payments and receipts are deleted before the
        // supplier and the account they refer to.
        Db::exec(QStringLiteral("DELETE FROM contaspagar WHERE codconta = 53"));
        Db::exec(QStringLiteral("DELETE FROM contasreceber WHERE codconta = 53"));
        Db::exec(QStringLiteral("DELETE FROM cadfornec WHERE codfornec = 11"));
        Db::exec(QStringLiteral("DELETE FROM cadcontagerencial WHERE codconta = 53"));

        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        QVERIFY2(texto.contains(QStringLiteral("Conta: ") + conta), qPrintable(texto));
        const QStringList linhas = texto.split(QLatin1Char('\n'));
        const auto linhaCom = [&](const QString &parte) {
            for (const QString &l : linhas)
                if (l.contains(parte))
                    return l;
            // An empty line when nothing matches makes the endsWith checks fail with the page in
            // the message.
            return QString();
        };
        // The blank before the amount is part of the check: it rules out a minus sign, a further
        // digit or a label running into the number.
        QVERIFY2(linhaCom(QStringLiteral("Saldo Anterior  ")).endsWith(QStringLiteral(" 999.999,99")), qPrintable(texto));
        QVERIFY2(linhaCom(QStringLiteral("Saldo Atual")).endsWith(QStringLiteral(" -999.999,99")), qPrintable(texto));
        QCOMPARE(texto.count(QStringLiteral("-999.999,99")), 2);   // after the second payment, and at the end
        QCOMPARE(texto.count(historico.left(35)), 2);   // both movement lines, the history in its 35 columns
        QCOMPARE(texto.count(fornecedor.left(20)), 2);
    }

    void entradaRecusada()
    {
        // The missing account is reported while the screen is being built, before it is shown, and
        // the object stays usable with an empty grid.
        TfrmExtratoConta inexistente(nullptr, 999, Periodo{QDate(2026, 3, 1), QDate(2026, 3, 31)});
        QVERIFY(dialogs->contains(QStringLiteral("não existe")));
        QCOMPARE(inexistente.DBGrid1->quantidade(), 0);

        TfrmExtratoContasGerenciais f;
        UiTest::show(&f);
        // A good search comes first, so that there are three rows to keep when the reversed dates
        // are refused.
        periodo(f.d1, f.d2, f.btnPesquisar, QStringLiteral("01032026"), QStringLiteral("31032026"));
        dialogs->clear();
        periodo(f.d1, f.d2, f.btnPesquisar, QStringLiteral("31032026"), QStringLiteral("01032026"));
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(f.DBGrid1->quantidade(), 3);   // the last good search stays
    }

    // ------------------------------------------------------- cash flow

    void fluxoCaixa()
    {
        auto aberto = [](const QString &sql, const QVariantList &v) { Db::exec(sql, v); };
        const QString receber = QStringLiteral("INSERT INTO contasreceber (%1, dtvencimento, vlliq, parcela, cxencerrado)"
                                               " VALUES (?, ?, ?, ?, ?)");
        // The customer's 500 counts because cxencerrado is filled in. The 700 of the next row
        // lacks it and stays out, while the employee's 50 counts without it, so the receipts are
        // 500 + 50 = 550.
        aberto(receber.arg(QStringLiteral("codcli")), {30, QStringLiteral("2026-03-15"), 500, QStringLiteral("1"),
                                                       QStringLiteral("2026-03-01")});
        aberto(receber.arg(QStringLiteral("codcli")), {30, QStringLiteral("2026-03-15"), 700, QStringLiteral("1"), QVariant()});
        aberto(receber.arg(QStringLiteral("codfunc")), {20, QStringLiteral("2026-03-16"), 50, QStringLiteral("0"), QVariant()});
        // This local text hides the helper function of the same name for the rest of the test. The
        // rows it inserts have no payment date, so the statements that go by payment date do not
        // see them later.
        const QString pagar = QStringLiteral("INSERT INTO contaspagar (%1, codconta, dtvencimento, valor, historico)"
                                             " VALUES (?, ?, ?, ?, 'ABERTO')");
        aberto(pagar.arg(QStringLiteral("codfornec")), {10, 50, QStringLiteral("2026-03-18"), 120});
        aberto(pagar.arg(QStringLiteral("codfunc")), {20, 50, QStringLiteral("2026-03-19"), 80});
        // Account 999 is not registered, so this entry must stay out: the expenses are 120 + 80,
        // not 5200.
        aberto(pagar.arg(QStringLiteral("codfornec")), {10, 999, QStringLiteral("2026-03-19"), 5000});

        TfrmFluxoCaixaReal f;
        UiTest::show(&f);
        QCOMPARE(f.lblResultado->text(), QStringLiteral("0,00"));
        periodo(f.d1, f.d2, f.btnPesquisar, QStringLiteral("01032026"), QStringLiteral("31032026"));
        // Two receipts and two expenses. The payments of the shared data also fall due in March
        // but are already paid, so they are not listed.
        QCOMPARE(f.DBGrid1->quantidade(), 4);
        QCOMPARE(f.lblReceitas->text(), QStringLiteral("550,00"));
        // The expenses label carries the minus sign itself, and the result is the plain sum: 550 -
        // 200 = 350.
        QCOMPARE(f.lblDespesas->text(), QStringLiteral("-200,00"));
        QCOMPARE(f.lblResultado->text(), QStringLiteral("350,00"));
        // Expenses in red letters.
        QCOMPARE(f.DBGrid1->model()->index(3, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QVERIFY(f.DBGrid1->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>() != QColor(Qt::red));
        const auto r = f.Relatorio();
        QVERIFY(r);
        QCOMPARE(r->rowCount(), 4);
        QVERIFY(r->pageTexts().first().join('\n').contains(QStringLiteral("Resultado Total: 350,00")));
        QVERIFY(r->pageTexts().first().join('\n').contains(QStringLiteral("Dt. Movimento")));
    }

    // ----------------------------------------------------- break-even

    void pontoEquilibrioTela()
    {
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao) VALUES (1, 'MESA'), (2, 'CADEIRA')"));
        const qint64 ped = Db::exec(QStringLiteral("INSERT INTO pedido (Estatistica, dtfatura) VALUES ('S', '2026-04-10')"))
                               .lastInsertId()
                               .toLongLong();
        // Left out of the figures by its Estatistica value. Its item of 99999 is large enough to
        // spoil every total if it were counted.
        const qint64 fora = Db::exec(QStringLiteral("INSERT INTO pedido (Estatistica, dtfatura) VALUES ('N', '2026-04-10')"))
                                .lastInsertId()
                                .toLongLong();
        // The sale is the sum of vlliq, 6000 + 4000, with no multiplication by quantity. The cost
        // is vlliq less vllucroreal: 4000 + 2000 = 6000.
        Db::exec(QStringLiteral("INSERT INTO pedidoitens (numped, codprod, qt, pcusto, vlliq, vllucroreal) VALUES"
                                " (?, 1, 1, 3000, 6000, 2000), (?, 2, 2, 1000, 4000, 2000), (?, 1, 1, 1, 99999, 0)"),
                 {ped, ped, fora});
        pagar(QStringLiteral("codfornec"), 10, 50, QStringLiteral("2026-04-11"), 2000, QStringLiteral("S"));
        pagar(QStringLiteral("codfornec"), 10, 51, QStringLiteral("2026-04-11"), 500, QStringLiteral("S"));

        TfrmPontoEquilibrio f;
        UiTest::show(&f);
        periodo(f.dt1, f.dt2, f.btnPesquisar, QStringLiteral("01042026"), QStringLiteral("30042026"));
        QCOMPARE(f.grdDespesas->quantidade(), 2);
        // The grid lists both accounts and takes shares of all 2500 paid, so 2000 is 80 %. The
        // total below it counts only the expense account, and those 2000 are what enters the
        // break-even point: 2000 / 0,4 = 5000.
        QCOMPARE(f.grdDespesas->modelo()->texto(0, 3), QStringLiteral("80,000 %"));
        QCOMPARE(f.lblTotalDespesas->text(), QStringLiteral("2.000,00"));
        QCOMPARE(f.lblTotalPedidos->text(), QStringLiteral("2"));
        QCOMPARE(f.lblTotalVenda->text(), QStringLiteral("10.000,00"));
        QCOMPARE(f.lblTotalCusto->text(), QStringLiteral("6.000,00"));
        QCOMPARE(f.lblPontoEquilibrio->text(), QStringLiteral("5.000,00"));
        // The worked example: purchase cost 1 x 3000 + 2 x 1000 = 5000.
        QCOMPARE(f.lblLucro->text(), QStringLiteral("7.000,00"));
        QCOMPARE(f.lblMargem->text(), QStringLiteral("70,000 %"));
        QCOMPARE(f.windowTitle(), QStringLiteral("Análise de Ponto de Equilíbrio"));

        // An empty month on the same screen: a point and a margin that do not exist are shown as
        // zeros, and nothing of the April search stays visible.
        periodo(f.dt1, f.dt2, f.btnPesquisar, QStringLiteral("01052026"), QStringLiteral("31052026"));
        QCOMPARE(f.lblPontoEquilibrio->text(), QStringLiteral("0,00"));
        QCOMPARE(f.lblMargem->text(), QStringLiteral("0,000 %"));
    }

    // -------------------------------------------------- company result

    void resultadoEmpresa()
    {
        TfrmResultadoEmpresa f;
        UiTest::show(&f);
        periodo(f.edtDt1, f.edtDt2, f.btnPesquisar, QStringLiteral("01032026"), QStringLiteral("31032026"));
        // Receipts 1000 (cash) + 200 (a kind no longer registered: in the
        // total, not in the grid); expenses on the expense account only.
        QCOMPARE(f.lblReceitas->text(), QStringLiteral("R$ 1.200,00"));
        QCOMPARE(f.grdReceitas->quantidade(), 1);
        // The share is taken of the kinds listed in the grid. Against the total of 1200 the 1000
        // in cash would be 83,333 %.
        QCOMPARE(f.grdReceitas->modelo()->texto(0, 3), QStringLiteral("100,000 %"));
        QCOMPARE(f.lblDespesas->text(), QStringLiteral("R$ 1.699,00"));
        QCOMPARE(f.lblResultado->text(), QStringLiteral("R$ -499,00"));
        // 1699 / 1200 = 141,58 %; expenses above receipts give more than 100 and are not capped.
        QCOMPARE(f.lblCustoOperacional->text(), QStringLiteral("141,58 %"));
        auto *torta = qobject_cast<QPieSeries *>(f.chtDespesas->chart()->series().first());
        QVERIFY(torta);
        // One slice, for account 50. The 30 paid on account 51 is missing because that account has
        // no expense flag.
        QCOMPARE(torta->count(), 1);

        // The chart print: the picture goes in memory.
        const auto r = f.RelatorioGrafico(true);
        QVERIFY(r);
        QVERIFY(!ImagemDoGrafico(f.chtDespesas).isNull());
        QVERIFY(r->pageTexts().first().join('\n').contains(QStringLiteral("[Gráfico: Despesas]")));
        // A chart alone counts no rows under it.
        QVERIFY(!r->pageTexts().last().join('\n').contains(QStringLiteral("registros")));
        // "No" to the chart question prints the list.
        dialogs->answers = {false};
        const QStringList texto = imprime(f, [&] { f.btnImprimir->click(); });
        QVERIFY2(contem(texto, QStringLiteral("Total: 1.699,00")), qPrintable(texto.join('\n')));
        QVERIFY(contem(texto, QStringLiteral("ALUGUEL")));

        // No receipts: no share of operating cost, and why.
        periodo(f.edtDt1, f.edtDt2, f.btnPesquisar, QStringLiteral("01042026"), QStringLiteral("30042026"));
        QCOMPARE(f.lblReceitas->text(), QStringLiteral("R$ 0,00"));
        QCOMPARE(f.lblCustoOperacional->text(), QStringLiteral("— (sem receitas no período)"));
    }

    // ------------------------------------------------------ simple cash

    void caixaSimples()
    {
        const QString nota = QStringLiteral("INSERT INTO nfsaidas (numnota, dtemissao, codcli, vlnota, cfop, dtcancel)"
                                            " VALUES (?, ?, 30, ?, ?, ?)");
        // Only this invoice counts. The return and the cancelled one would raise the receipts from
        // 800 to 2300.
        Db::exec(nota, {101, QStringLiteral("2026-03-03"), 800, QStringLiteral("5102"), QVariant()});
        Db::exec(nota, {102, QStringLiteral("2026-03-04"), 900, QStringLiteral("5202"), QVariant()});   // a return
        Db::exec(nota, {103, QStringLiteral("2026-03-04"), 600, QStringLiteral("5102"), QStringLiteral("2026-03-05")});

        TfrmCaixaSimples f;
        UiTest::show(&f);
        periodo(f.d1, f.d2, f.btnPesquisar, QStringLiteral("01032026"), QStringLiteral("31032026"));
        QCOMPARE(f.grdReceitas->quantidade(), 1);
        // Class A payments: both equal ones of 300, 100 and 999; the class B
        // one is not an expense here.
        QCOMPARE(f.grdDespesas->quantidade(), 4);
        QCOMPARE(f.lblReceitas->text(), QStringLiteral("800,00"));
        QCOMPARE(f.lblDespesas->text(), QStringLiteral("1.699,00"));
        // 800 - 1699 = -899.
        QCOMPARE(f.lblResultado->text(), QStringLiteral("-899,00"));
        const QStringList texto = imprime(f, [&] { f.btnImprimir->click(); });
        QVERIFY2(contem(texto, QStringLiteral("Resultado:")) && contem(texto, QStringLiteral("-899,00")),
                 qPrintable(texto.join('\n')));
        QVERIFY(contem(texto, QStringLiteral("CLIENTE X")));
    }

    // -------------------------------------------------- period movements

    void movPeriodo()
    {
        // Billed in March but due in June, so a search by due date would find none of these rows.
        // They have no settlement date, so they are not receipts either.
        const QString linha = QStringLiteral("INSERT INTO contasreceber (codcli, numped, dtfaturamento, dtvencimento, vlliq,"
                                             " parcela, avulso, moeda) VALUES (30, 7, '2026-03-02', '2026-06-02', ?, ?, ?, ?)");
        Db::exec(linha, {250, QStringLiteral("1"), QStringLiteral("N"), 1});
        Db::exec(linha, {150, QStringLiteral("2"), QStringLiteral("N"), 2});
        Db::exec(linha, {990, QStringLiteral("1"), QStringLiteral("S"), 1});   // stand-alone
        // Instalment 0 stays out just like the stand-alone row before it, so the billing is 250 +
        // 150 = 400.
        Db::exec(linha, {880, QStringLiteral("0"), QStringLiteral("N"), 1});   // waiting for its plan

        TfrmMovPeriodo f;
        UiTest::show(&f);
        periodo(f.D1, f.D2, f.btnPesquisar, QStringLiteral("01032026"), QStringLiteral("31032026"));
        QCOMPARE(f.grdFaturamento->quantidade(), 2);
        QCOMPARE(f.grdPagas->quantidade(), 5);
        QCOMPARE(f.faturamento(), 40000);
        // All five March payments, class B included: 300 + 300 + 100 + 999 + 30 = 1729. With 400
        // billed, the printed result is 400 - 1729 = -1329.
        QCOMPARE(f.pagamentos(), 172900);
        // Lists are compared element by element, so the order counts as well as the sums: CARTAO
        // comes before DINHEIRO.
        QCOMPARE(f.resumoPorMoeda(), (QList<QPair<QString, qint64>>{{"CARTAO", 15000}, {"DINHEIRO", 25000}}));
        const QStringList texto = imprime(f, [&] { f.btnImprimir->click(); });
        QVERIFY2(contem(texto, QStringLiteral("Resultado do Periodo:")) && contem(texto, QStringLiteral("-1.329,00")),
                 qPrintable(texto.join('\n')));

        // Nothing in the period: a warning, nothing printed.
        periodo(f.D1, f.D2, f.btnPesquisar, QStringLiteral("01012020"), QStringLiteral("31012020"));
        // Cleared after the search, so the warning checked below must come from the print button.
        dialogs->clear();
        const QStringList nada = imprime(f, [&] { f.btnImprimir->click(); });
        QVERIFY(nada.isEmpty());
        QVERIFY(dialogs->contains(QStringLiteral("Não há informações a serem processadas.")));
    }
};

// Supplies the main function, with an application object for the widgets. The moc include after it
// is needed because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TstExtratos)
#include "tst_extratos.moc"
