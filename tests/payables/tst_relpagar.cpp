/*
 * Drives the payables report screens the way a person would, by typing dates, ticking filters and
 * pressing buttons, then compares grids, totals and printed text with figures worked out from a
 * small database. The rows are inserted once and shared by the tests, so a test that needs more
 * rows adds them itself and deletes them through a scope guard, even when a check fails. Printed
 * output is read either from the report object a screen builds or by replacing the text printer's
 * output for the length of one click.
 */
#include "payables/filtrospagar.h"
#include "payables/telaspayables.h"
#include "payables/tfrmanalisedespesas.h"
#include "payables/tfrmanaliseliqcontpagar.h"
#include "payables/tfrmrelacaocontasapagar.h"
#include "payables/tfrmrelacaocontaspagas.h"
#include "payables/tfrmrelcredfornec.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "platform/printcheck.h"
#include "platform/textpage.h"
#include "shell/gradelista.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"
#include "shell/relatoriografico.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"
#include "tests/payables/ajudatelas.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QTest>

#include <memory>

namespace {

const QString kSchema = QStringLiteral("tst_relpagar");
// Exactly 60 characters, which historicoNaSegundaLinha checks. analiseDespesasHistorico expects
// its first 31 characters beside an amount, so a new text must keep the length and will change
// what both tests look for.
const QString kHistorico = QStringLiteral("PAGAMENTO DO CONTRATO DE MANUTENCAO PREVENTIVA DOS EQUIPAMEN");

// Types both dates as bare digits, day, month and four-digit year ("01032026" is 1 March 2026),
// then starts the search. Filters that must apply to that search have to be set before this call.
void periodo(MaskedDateEdit *d1, MaskedDateEdit *d2, QPushButton *pesquisar, const QString &de, const QString &ate)
{
    for (auto [e, t] : {std::pair{d1, de}, std::pair{d2, ate}}) {
        UiTest::foca(e);
        // Selecting the whole field first makes the typed digits replace the date already there
        // instead of being added to it.
        e->selectAll();
        QTest::keyClicks(e, t);
    }
    pesquisar->click();
}

// Inserts one payable. The creditor argument is the name of the column that receives the code
// (codfornec, codfunc or codcli), so one helper serves suppliers, employees and customers. A null
// payment date leaves the title open, with vlpago and quitado null; otherwise it is paid in full,
// with vlpago equal to valor and quitado 'S'.
void titulo(const QString &credor, int codigo, int conta, const QString &vencimento, const QVariant &pagamento,
            double valor, int filial = 1)
{
    // A column name cannot be a bound parameter, so it is put into the text with arg, while the
    // values stay bound.
    Db::exec(QStringLiteral("INSERT INTO contaspagar (%1, codconta, dtvencimento, dtpagamento, valor, vlpago, codfilial,"
                            " historico, quitado) VALUES (?, ?, ?, ?, ?, ?, ?, 'CONTA DO MES', ?)")
                 .arg(credor),
             {codigo, conta, vencimento, pagamento, valor, pagamento.isNull() ? QVariant() : QVariant(valor), filial,
              pagamento.isNull() ? QVariant() : QVariant(QStringLiteral("S"))});
}

// Picks an item of a drop-down the way a person does.
void escolhe(QComboBox *c, const QString &texto)
{
    QTest::mouseClick(c, Qt::LeftButton);
    const int i = c->findText(texto);
    QVERIFY2(i >= 0, qPrintable(texto));
    // Moving the popup's current row and pressing Return goes through the view, so the combo box
    // emits activated as it does for a user. Setting the index on the combo box itself would not
    // emit that signal.
    c->view()->setCurrentIndex(c->view()->model()->index(i, 0));
    QTest::keyClick(c->view(), Qt::Key_Return);
}

} // namespace

// The payable reports over one fixture month, March 2026.
class TstRelPagar : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    // Runs once before all the tests. The figures expected below are sums of these rows, so a
    // changed amount, account or branch here changes several tests at once.
    void initTestCase()
    {
        // The default locale is what QLocale objects created without arguments take, so it is set
        // before any screen exists.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        Session::CodUsuario = QStringLiteral("3");
        Session::NomeUsuario = QStringLiteral("FINANCEIRO");
        // Must come before the tests that ask ScreenRegistry for a screen by name.
        RegistraTelasPayables();
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao, despesa) VALUES (60, 'AGUA', 'S'),"
                                " (61, 'LUZ', 'S')"));
        Db::exec(QStringLiteral("INSERT INTO cadfornec (codfornec, fornecedor, fantasia) VALUES (10, 'FORNECEDOR A', 'FORN A'),"
                                " (11, 'FORNECEDOR B', 'FORN B')"));
        Db::exec(QStringLiteral("INSERT INTO cadfunc (codfunc, nome) VALUES (20, 'MARIA')"));
        // Emptied first so that the two branches inserted next are the only ones, with the codes 1
        // and 2 that the titles refer to.
        Db::exec(QStringLiteral("DELETE FROM cadempresa"));
        Db::exec(QStringLiteral("INSERT INTO cadempresa (codempresa, fantasia) VALUES (1, 'MATRIZ'), (2, 'FILIAL SUL')"));
        // Open.
        titulo(QStringLiteral("codfornec"), 10, 60, QStringLiteral("2026-03-10"), QVariant(), 100);
        // With the title above, the suppliers' open total is 100 + 250 = 350,00. This one belongs
        // to branch 2, so filtering by MATRIZ leaves only the 100,00.
        titulo(QStringLiteral("codfornec"), 11, 60, QStringLiteral("2026-03-20"), QVariant(), 250, 2);
        // Owed to an employee: the open supplier list leaves it out, but the expense analysis
        // counts it, which is why one shows 2 titles and the other 03.
        titulo(QStringLiteral("codfunc"), 20, 61, QStringLiteral("2026-03-15"), QVariant(), 40);
        // Paid: two equal payments, an employee's, another branch's.
        titulo(QStringLiteral("codfornec"), 10, 60, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-05"), 300);
        // Repeats the row above in every value passed. A report that merged equal rows would total
        // 420,00 instead of 720,00.
        titulo(QStringLiteral("codfornec"), 10, 60, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-05"), 300);
        // Brings the employee into the paid reports: he or she counts in the 720,00 but not in the
        // 670,00 of the supplier payments.
        titulo(QStringLiteral("codfunc"), 20, 61, QStringLiteral("2026-03-02"), QStringLiteral("2026-03-06"), 50);
        // The only paid title of branch 2, so the "FILIAL SUL" filter must give one line of 70,00
        // in each view.
        titulo(QStringLiteral("codfornec"), 11, 61, QStringLiteral("2026-03-03"), QStringLiteral("2026-03-07"), 70, 2);
    }

    // Called before each test function and again before each of its data rows, so dialogs recorded
    // by one never show up in the next.
    void init()
    {
        dialogs = std::make_unique<RecordingDialogs>();
        dialogs->defaultAnswer = false;
    }
    void cleanup() { dialogs.reset(); }

    // Open supplier titles of the period; the filters narrow them; a ticked
    // supplier box without a registered supplier is refused.
    void contasAPagar()
    {
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmRelacaoContasAPagar")));
        TfrmRelacaoContasAPagar f;
        UiTest::show(&f);
        periodo(f.d1, f.d2, f.btnPesquisar, QStringLiteral("01032026"), QStringLiteral("31032026"));
        // Suppliers A and B. The employee's open 40,00 falls in the same period but is not listed.
        QCOMPARE(f.DBGrid1->quantidade(), 2);
        QCOMPARE(f.lblTotal->text(), QStringLiteral("350,00"));
        // Overdue: red.
        QCOMPARE(f.DBGrid1->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));

        dialogs->clear();
        // Ticking the box while no supplier is entered already brings up the message, before any
        // search.
        f.filtros->chkFornecedor->click();
        QVERIFY(dialogs->contains(QStringLiteral("Por favor, informe o nome de um fornecedor válido.")));
        // No supplier has code 999, so the search must be refused with the message as well.
        AjudaTelas::digitaESai(f.filtros->edtFornecedor, QStringLiteral("999"));
        dialogs->clear();
        f.btnPesquisar->click();
        QVERIFY(dialogs->contains(QStringLiteral("fornecedor válido")));
        AjudaTelas::digitaESai(f.filtros->edtFornecedor, QStringLiteral("11"));
        QCOMPARE(f.filtros->lblFornecedor->text(), QStringLiteral("FORNECEDOR B"));
        f.btnPesquisar->click();
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        QCOMPARE(f.lblTotal->text(), QStringLiteral("250,00"));
        // Unticked so that only the branch filter applies next. Supplier B's open title is in
        // branch 2, so keeping both filters would leave nothing to list under MATRIZ.
        f.filtros->chkFornecedor->click();

        f.filtros->chkFilial->click();
        // Choosing the branch refreshes the list by itself; the search button is not pressed
        // before the checks that follow.
        escolhe(f.filtros->cmbFilial, QStringLiteral("MATRIZ"));
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        QCOMPARE(f.lblTotal->text(), QStringLiteral("100,00"));
        // The report carries the active filter in its text, so it has to be built while MATRIZ is
        // still chosen.
        const QString texto = f.Relatorio().pageTexts().first().join('\n');
        QVERIFY2(texto.contains(QStringLiteral("Filial: MATRIZ")), qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("100,00")));

        // A period that ends before it starts searches nothing.
        dialogs->clear();
        periodo(f.d1, f.d2, f.btnPesquisar, QStringLiteral("31032026"), QStringLiteral("01032026"));
        QCOMPARE(dialogs->shown.size(), 1);
        // The grid still holds the MATRIZ row of the last valid search: a refused period shows one
        // dialog and does not clear the list.
        QCOMPARE(f.DBGrid1->quantidade(), 1);
    }

    // Paid payables in three views; equal payments are each listed and
    // counted; the period total is the sum of the lines.
    void contasPagas_data()
    {
        QTest::addColumn<QString>("fornecedor");   // typed code; empty: no filter
        QTest::addColumn<QString>("filial");       // empty: no filter
        QTest::addColumn<int>("sintetico");
        QTest::addColumn<int>("analitico");
        QTest::addColumn<int>("porFornecedor");
        QTest::addColumn<QString>("total");
        // Four payments, 300 + 300 + 50 + 70 = 720,00, on two accounts. The summary view has a
        // line per account, the other two a line per payment.
        QTest::newRow("todos") << "" << "" << 2 << 4 << 4 << "720,00";
        // Both payments of 300,00 are on account 60, so the summary has one line while the
        // detailed views keep two.
        QTest::newRow("fornecedor A") << "10" << "" << 1 << 2 << 2 << "600,00";
        QTest::newRow("filial sul") << "" << "FILIAL SUL" << 1 << 1 << 1 << "70,00";
    }
    void contasPagas()
    {
        QFETCH(QString, fornecedor);
        QFETCH(QString, filial);
        QFETCH(int, sintetico);
        QFETCH(int, analitico);
        QFETCH(int, porFornecedor);
        QFETCH(QString, total);
        TfrmRelacaoContasPagas f;
        UiTest::show(&f);
        // The filters are set before the period because periodo ends by pressing the search
        // button.
        if (!fornecedor.isEmpty()) {
            f.filtros->chkFornecedor->click();
            AjudaTelas::digitaESai(f.filtros->edtFornecedor, fornecedor);
        }
        if (!filial.isEmpty()) {
            f.filtros->chkFilial->click();
            escolhe(f.filtros->cmbFilial, filial);
        }
        periodo(f.d1, f.d2, f.btnPesquisar, QStringLiteral("01032026"), QStringLiteral("31032026"));
        QCOMPARE(f.grdSintetico->quantidade(), sintetico);
        QCOMPARE(f.grdAnalitico->quantidade(), analitico);
        QCOMPARE(f.grdFornecedor->quantidade(), porFornecedor);
        QCOMPARE(f.lblTotal.first()->text(), total);
        // Adds up the grid's own lines in whole centavos, so a total that came from a different
        // set of rows than the one listed would be noticed.
        QCOMPARE(FormatarCentavos(SomaCentavos(f.grdSintetico, QStringLiteral("vlpago"))), total);
        QCOMPARE(FormatarCentavos(SomaCentavos(f.grdFornecedor, QStringLiteral("vlpago"))), total);
        const QString texto = f.Relatorio(TfrmRelacaoContasPagas::Analitico).pageTexts().first().join('\n');
        QVERIFY2(texto.contains(QStringLiteral("Relação de Contas Pagas")), qPrintable(texto));
    }

    // Expenses by account, open or settled, with the detailed print.
    void analiseDespesas()
    {
        TfrmAnaliseDespesas f;
        UiTest::show(&f);
        periodo(f.d1, f.d2, f.btnPesquisar, QStringLiteral("01032026"), QStringLiteral("31032026"));
        // One line per account, AGUA and LUZ, while the count below it is of payments. AGUA comes
        // first with 300 + 300.
        QCOMPARE(f.DBGrid1->quantidade(), 2);
        QCOMPARE(f.lblQuantidade->text(), QStringLiteral("04"));
        QCOMPARE(f.lblValor->text(), QStringLiteral("720,00"));
        QCOMPARE(f.DBGrid1->modelo()->texto(0, 2), QStringLiteral("600,00"));

        QList<QStringList> paginas;
        // The replacement handler writes to a local variable by reference, so the previous one is
        // put back right after the click and before any check that could return early.
        const auto anterior = TextPrinter::setOutput([&](const TextPrinter &rd) { paginas = rd.pageTexts(); });
        f.btnImprimir->click();
        TextPrinter::setOutput(anterior);
        QVERIFY(!paginas.isEmpty());
        const QString texto = paginas.first().join('\n');
        QCOMPARE(texto.count(QStringLiteral("FORN A")), 2);   // both equal payments
        QVERIFY2(texto.contains(QStringLiteral("MARIA")), qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("600,00")));

        // Open ones: nothing paid yet.
        QTest::mouseClick(f.rgFiltro->botao(0), Qt::LeftButton);
        // Clicking the option runs the search again with the same period. The three open titles
        // count, but the total is of amounts paid, hence 0,00.
        QCOMPARE(f.lblQuantidade->text(), QStringLiteral("03"));
        QCOMPARE(f.lblValor->text(), QStringLiteral("0,00"));

        f.chkContas->click();
        // LUZ has a single open title, the employee's.
        escolhe(f.cmbConta, QStringLiteral("LUZ"));
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        QCOMPARE(f.lblQuantidade->text(), QStringLiteral("01"));
    }

    // The detailed print gives each payable's history the room up to its
    // amount, the widest amount included, with nothing printed over it.
    void analiseDespesasHistorico()
    {
        // Dated June so that no other test's period includes it. The paid amount is negative
        // because the sign makes it the widest case, 13 characters in "-9.999.999,99".
        Db::exec(QStringLiteral("INSERT INTO contaspagar (codfornec, codconta, dtvencimento, dtpagamento, valor, vlpago,"
                                " codfilial, historico) VALUES (10, 60, '2026-06-10', '2026-06-11', 9999999.99, -9999999.99,"
                                " 1, ?)"),
                 {kHistorico});
        // A failing check returns from the test at once; the guard still removes the row.
        const auto fim =
            qScopeGuard([] { Db::exec(QStringLiteral("DELETE FROM contaspagar WHERE dtvencimento = '2026-06-10'")); });
        TfrmAnaliseDespesas f;
        UiTest::show(&f);
        periodo(f.d1, f.d2, f.btnPesquisar, QStringLiteral("01062026"), QStringLiteral("30062026"));
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        QString texto;
        const auto anterior = TextPrinter::setOutput([&](const TextPrinter &rd) { texto = rd.plainText(); });
        PrintCheck::setEnabled(true);
        // The result is thrown away so that the take after the click reports on this print alone.
        PrintCheck::take();
        f.btnImprimir->click();
        const QList<PrintFault> faltas = PrintCheck::take();
        // Switched off before the checks, which may leave the function early.
        PrintCheck::setEnabled(false);
        TextPrinter::setOutput(anterior);
        // On paper the history (at 17 cpi) ends before the amount; the page
        // as text, a character a column, shows it up to where the amount
        // starts (ending where its mask ends, at 88: column 76), past the 30
        // characters it once was cut to.
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.value(0).describe()));
        // The 31 characters of history must touch the amount with no gap, so this fails both if
        // the history is cut sooner and if it runs into the amount.
        QVERIFY2(texto.contains(kHistorico.left(31) + QStringLiteral("-9.999.999,99")), qPrintable(texto));
    }

    // Sums of many payments at the most a money column keeps, and of
    // impossible stored amounts: every tab of "Relação de Contas Pagas" and
    // its print show the same figure to the centavo (a server's SUM of the
    // column, a double, gave ...998,00), and "Análise de Despesas" shows
    // the mark where no 64 bits of centavos hold the sum, never a figure of
    // the other sign.
    void somasDeMuitosPagamentos_data()
    {
        QTest::addColumn<int>("pagamentos");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("total");       // every tab's and the print's
        QTest::addColumn<QString>("analise");     // "Análise de Despesas": the footer and the print's "Total:"
        // Each payment is 999.999.999.999.999 centavos. A thousand of them make about 1.0e18,
        // below the 9.22e18 that a signed 64-bit integer holds, so the exact figure is expected.
        QTest::newRow("mil no máximo") << 1000 << 9999999999999.99 << "9.999.999.999.999.990,00"
                                       << "9.999.999.999.999.990,00";
        // 9.2e16 is 9.2e18 centavos, which still fits in 64 bits, but two of them make 1.84e19 and
        // do not, so the mark is expected.
        QTest::newRow("valores impossíveis") << 2 << 9.2e16 << "****" << "****";
    }
    void somasDeMuitosPagamentos()
    {
        QFETCH(int, pagamentos);
        QFETCH(double, valor);
        QFETCH(QString, total);
        QFETCH(QString, analise);
        // seq_1_to_N is MariaDB's sequence table, with one row for each number, so a single
        // statement inserts all the payments. The count is part of the table's name and cannot be
        // bound.
        Db::exec(QStringLiteral("INSERT INTO contaspagar (codfornec, codconta, dtvencimento, dtpagamento, valor, vlpago,"
                                " codfilial, historico, quitado) SELECT 10, 61, '2026-07-10', '2026-07-11', ?, ?, 1,"
                                " 'MUITOS', 'S' FROM seq_1_to_%1")
                     .arg(pagamentos),
                 {valor, valor});
        const auto fim =
            qScopeGuard([] { Db::exec(QStringLiteral("DELETE FROM contaspagar WHERE dtvencimento = '2026-07-10'")); });
        {
            TfrmRelacaoContasPagas f;
            UiTest::show(&f);
            periodo(f.d1, f.d2, f.btnPesquisar, QStringLiteral("01072026"), QStringLiteral("31072026"));
            QCOMPARE(f.grdSintetico->quantidade(), 1);
            QCOMPARE(f.grdAnalitico->quantidade(), pagamentos);
            for (QLabel *l : f.lblTotal)
                QCOMPARE(l->text(), total);
            // Only one account has payments in July, so its summary line must equal the total. The
            // line itself is not compared when the total is the mark.
            if (total != QLatin1String("****"))
                QCOMPARE(f.grdSintetico->modelo()->texto(0, 2), total);
            for (const auto aba : {TfrmRelacaoContasPagas::Sintetico, TfrmRelacaoContasPagas::Analitico,
                                   TfrmRelacaoContasPagas::PorFornecedor}) {
                const QList<QStringList> paginas = f.Relatorio(aba).pageTexts();
                // The total closes the report, so it is looked for on the last page; the thousand
                // payments can fill many.
                QVERIFY2(paginas.last().join(QLatin1Char('\n')).contains(QStringLiteral("Total: ") + total),
                         qPrintable(paginas.last().join(QLatin1Char('\n'))));
            }
        }
        TfrmAnaliseDespesas f;
        UiTest::show(&f);
        periodo(f.d1, f.d2, f.btnPesquisar, QStringLiteral("01072026"), QStringLiteral("31072026"));
        QCOMPARE(f.lblValor->text(), analise);
        QString texto;
        const auto anterior = TextPrinter::setOutput([&](const TextPrinter &rd) {
            // Joins all the pages, because the total may be on any of them.
            for (const QStringList &p : rd.writtenTexts())
                texto += p.join(QLatin1Char('\n')) + QLatin1Char('\n');
        });
        f.btnImprimir->click();
        TextPrinter::setOutput(anterior);
        // Finds the "Total:" line followed by a line of three whole numbers and the amount,
        // separated by bars. The dot stops at the line end, so the capture is the amount alone.
        static const QRegularExpression soma(QStringLiteral("\\|Total:\\n[0-9]+\\|[0-9]+\\|[0-9]+\\|(.*)"));
        const auto m = soma.match(texto);
        QVERIFY2(m.hasMatch(), qPrintable(texto.right(400)));
        QCOMPARE(m.captured(1), analise);
    }

    // Supplier payments of the period with their chart, which goes to the
    // print in memory.
    void liquidacao()
    {
        TfrmAnaliseLiqContPagar f;
        UiTest::show(&f);
        periodo(f.d1, f.d2, f.btnPesquisar, QStringLiteral("01032026"), QStringLiteral("31032026"));
        // Supplier payments only: 300 + 300 + 70 = 670,00, without the employee's 50,00.
        QCOMPARE(f.DBGrid1->quantidade(), 3);
        QCOMPARE(f.lblQuantidade->text(), QStringLiteral("03"));
        QCOMPARE(f.lblValor->text(), QStringLiteral("670,00"));
        auto *linha = qobject_cast<QLineSeries *>(f.DBChart1->chart()->series().first());
        QVERIFY(linha);
        // One point per payment listed; the two made on 5 March are not merged into one.
        QCOMPARE(linha->count(), 3);
        QVERIFY(!ImagemDoGrafico(f.DBChart1).isNull());
        const auto r = f.Relatorio();
        QVERIFY(r);
        QString texto;
        for (const QStringList &p : r->pageTexts())
            texto += p.join('\n') + '\n';
        // In the text form of the report the chart appears as this bracketed caption.
        QVERIFY2(texto.contains(QStringLiteral("[Gráfico: Gráfico Evolutivo]")), qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("Tipo: Geral")));
        QVERIFY2(!texto.contains(QStringLiteral("registros")), qPrintable(texto));

        f.chkConta->click();
        escolhe(f.cmbConta, QStringLiteral("LUZ"));
        QCOMPARE(f.lblConta->text(), QStringLiteral("LUZ"));
        // LUZ was also paid to the employee, but only supplier B's 70,00 belongs to this report.
        QCOMPARE(f.DBGrid1->quantidade(), 1);
        QCOMPARE(f.lblValor->text(), QStringLiteral("70,00"));
        f.chkConta->click();
        QCOMPARE(f.lblConta->text(), QStringLiteral("Todas"));
    }

    // A payment to neither a supplier nor an employee (a customer's): the
    // lists that join a supplier or an employee leave it out, and their
    // totals are the sums of what they list.
    void totaisDoQueSeLista()
    {
        // Joins the 600,00 already paid on account 60, so that account's payments now add up to
        // 620,00.
        titulo(QStringLiteral("codcli"), 1, 60, QStringLiteral("2026-03-04"), QStringLiteral("2026-03-08"), 20);
        const auto fim = qScopeGuard([] { Db::exec(QStringLiteral("DELETE FROM contaspagar WHERE codcli = 1")); });
        {
            TfrmRelacaoContasPagas f;
            UiTest::show(&f);
            periodo(f.d1, f.d2, f.btnPesquisar, QStringLiteral("01032026"), QStringLiteral("31032026"));
            // The list by payment gains the customer's line. The list by supplier stays at four,
            // and its total at 720,00 rather than 740,00.
            QCOMPARE(f.grdAnalitico->quantidade(), 5);
            QCOMPARE(f.grdFornecedor->quantidade(), 4);
            QCOMPARE(f.lblTotal[0]->text(), QStringLiteral("740,00"));
            QCOMPARE(f.lblTotal[1]->text(), QStringLiteral("740,00"));
            QCOMPARE(f.lblTotal[2]->text(), QStringLiteral("720,00"));
        }
        TfrmAnaliseDespesas f;
        UiTest::show(&f);
        periodo(f.d1, f.d2, f.btnPesquisar, QStringLiteral("01032026"), QStringLiteral("31032026"));
        QList<QStringList> paginas;
        const auto anterior = TextPrinter::setOutput([&](const TextPrinter &rd) { paginas = rd.pageTexts(); });
        f.btnImprimir->click();
        TextPrinter::setOutput(anterior);
        QVERIFY(!paginas.isEmpty());
        // AGUA lists the two payments of 300,00: its total is 600,00, not
        // the 620,00 its account paid in all.
        const QString texto = paginas.first().join('\n');
        QVERIFY2(texto.contains(QStringLiteral("600,00")), qPrintable(texto));
        QVERIFY2(!texto.contains(QStringLiteral("620,00")), qPrintable(texto));
    }

    // Each payable's history prints whole on a line of its own under its
    // row (a 60-character one would be cut in a column); the paid list by
    // supplier adds the account line above it; the summary tab prints its
    // own headings and no line under its rows. Printed from the screen's own
    // button, the page checker finds nothing past the page or cut.
    void historicoNaSegundaLinha_data()
    {
        QTest::addColumn<int>("aba");        // -1: open payables; else the paid list's tab
        QTest::addColumn<QString>("cabecas"); // the column headings, as the report's text shows them
        QTest::addColumn<QString>("linha");  // the row, as the report's text shows it
        QTest::addColumn<QStringList>("sob");
        const QString historico = QStringLiteral("Histórico: ") + kHistorico;
        // The expected row starts at its first bar, which leaves open what the Débito column
        // prints.
        QTest::newRow("contas a pagar") << -1 << QStringLiteral("Débito | Código | Fornecedor | Vencimento | Valor")
                                        << QStringLiteral("| 10 | FORNECEDOR A | 10/04/2026 | 999.999,99")
                                        << QStringList{historico};
        QTest::newRow("pagas sintético")
            << int(TfrmRelacaoContasPagas::Sintetico) << QStringLiteral("Código | Descrição | Vl. Total")
            << QStringLiteral("60 | AGUA | 999.999,99") << QStringList();
        QTest::newRow("pagas analítico")
            << int(TfrmRelacaoContasPagas::Analitico)
            << QStringLiteral("Vencimento | Pagamento | Conta | Descrição   da   Conta | Vl. Pago")
            << QStringLiteral("01/04/2026 | 12/04/2026 | 60 | AGUA | 999.999,99") << QStringList{historico};
        QTest::newRow("pagas por fornecedor")
            << int(TfrmRelacaoContasPagas::PorFornecedor)
            << QStringLiteral("Vencimento | Fornecedor | Pagamento | Vl. Pago")
            << QStringLiteral("01/04/2026 | FORNECEDOR A | 12/04/2026 | 999.999,99")
            << QStringList{QStringLiteral("Conta: 60 - AGUA"), historico};
    }
    void historicoNaSegundaLinha()
    {
        QFETCH(int, aba);
        QFETCH(QString, cabecas);
        QFETCH(QString, linha);
        QFETCH(QStringList, sob);
        const QString historico = kHistorico;
        QCOMPARE(historico.size(), 60);
        // One open title and one paid, both in April, so the open list and the paid list each find
        // exactly one row whichever case runs.
        Db::exec(QStringLiteral("INSERT INTO contaspagar (codfornec, codconta, dtvencimento, dtpagamento, valor, vlpago,"
                                " codfilial, historico) VALUES (10, 60, '2026-04-10', NULL, 999999.99, NULL, 1, ?),"
                                " (10, 60, '2026-04-01', '2026-04-12', 999999.99, 999999.99, 1, ?)"),
                 {historico, historico});
        // Deletes from April onwards, which leaves the March rows alone, and turns the checker off
        // in case a check returned while it was on. Being declared before the screen's pointer,
        // the guard runs after the screen is destroyed.
        const auto fim = qScopeGuard([] {
            Db::exec(QStringLiteral("DELETE FROM contaspagar WHERE dtvencimento >= '2026-04-01'"));
            PrintCheck::setEnabled(false);
        });
        // Owns whichever screen the case opens and keeps it alive until the print at the end, past
        // the branch that created it.
        std::unique_ptr<TfrmRelatorioModelo> tela;
        GraphicReport relatorio;
        QPushButton *imprimir = nullptr;
        if (aba < 0) {
            auto *f = new TfrmRelacaoContasAPagar;
            tela.reset(f);
            UiTest::show(f);
            periodo(f->d1, f->d2, f->btnPesquisar, QStringLiteral("01042026"), QStringLiteral("30042026"));
            relatorio = f->Relatorio();
            imprimir = f->btnImprimir;
        } else {
            auto *f = new TfrmRelacaoContasPagas;
            tela.reset(f);
            UiTest::show(f);
            periodo(f->d1, f->d2, f->btnPesquisar, QStringLiteral("01042026"), QStringLiteral("30042026"));
            relatorio = f->Relatorio(TfrmRelacaoContasPagas::Aba(aba));
            // The tab's number serves as the report kind, the page index and the index of the
            // print button, so the three must stay in the same order.
            f->PageControl1->setCurrentIndex(aba);
            imprimir = f->btnImprimirAba.at(aba);
        }
        QCOMPARE(relatorio.rowCount(), 1);
        const QStringList pagina = relatorio.pageTexts().first();
        // The report's own closing line, not the kit's count of records.
        QVERIFY2(pagina.contains(QStringLiteral("Total: 999.999,99")), qPrintable(pagina.join('\n')));
        QVERIFY(!pagina.join('\n').contains(QStringLiteral("Total geral")));
        int i = 0;
        // Compares only the end of each line, so text before the expected part does not matter.
        // Reaching the end of the page means the row was not printed.
        while (i < pagina.size() && !pagina.at(i).endsWith(linha))
            ++i;
        QVERIFY2(i < pagina.size(), qPrintable(pagina.join('\n')));
        // The extra lines must come directly under the row and in this order: for the list by
        // supplier, the account and then the history.
        QCOMPARE(pagina.mid(i + 1, sob.size()), sob);
        QVERIFY2(pagina.contains(cabecas), qPrintable(pagina.join('\n')));

        PrintCheck::setEnabled(true);
        PrintCheck::take();
        // Scheduled before the click because a modal dialog would hold the click until closed. The
        // timer fires once events are processed, inside that dialog, and rejects it so the test
        // can go on.
        QTimer::singleShot(0, [] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                d->reject();
        });
        imprimir->click();
        // Makes sure something was really printed; without it, an empty list of faults could just
        // mean that no page was made.
        QCOMPARE(PrintCheck::documents(), 1);
        const QList<PrintFault> faltas = PrintCheck::take();
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.value(0).describe()));
    }

    // Opens the supplier credit screen, found in the registry by name, and expects an empty grid
    // before any search.
    void creditoFornecedores()
    {
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmRelCredFornec")));
        TfrmRelCredFornec f;
        UiTest::show(&f);
        QCOMPARE(f.DBGrid1->quantidade(), 0);
    }
};

// Supplies main with the application object that widgets need and runs the private slots as tests.
// The include after it brings in the meta-object code of a Q_OBJECT class declared in a source
// file.
QTEST_MAIN(TstRelPagar)
#include "tst_relpagar.moc"
