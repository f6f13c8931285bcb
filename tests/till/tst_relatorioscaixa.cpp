/*
 * Checks the till's report forms against a database filled once with known rows and a clock held
 * at one date. Each test builds a form, sets its filters or takes its defaults, and compares grid
 * columns, labels or printed page text with known figures. Several tests read the lists straight
 * after construction, so those forms must fill themselves without a search. The database is shared
 * by the tests, so rows added or changed along the way are put back, except the receipts of
 * recibosAvulsos, which stay for its later data rows.
 */
#include "fixturerelatorios.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/graphicreport.h"
#include "platform/numbers.h"
#include "platform/relatorioemfluxo.h"
#include "platform/textpreview.h"
#include "platform/textpage.h"
#include "shell/maskeddateedit.h"
#include "shell/session.h"
#include "shell/grupoopcoes.h"
#include "till/relinadimplencia.h"
#include "till/tfrmmovcaixa.h"
#include "till/tfrmrelacaoinadimplencia.h"
#include "till/tfrmrelacaorecebimentocaixa.h"
#include "till/tfrmrelreciboavulsoquitado.h"
#include "till/tfrmreltitulosabertos.h"
#include "till/tfrmtitulosliquidadosperiodo.h"
#include "tests/common/expectedtext.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using FixtureRelatorios::kHoje;

namespace {

// Reads the rows the grid's model holds at this moment, in list order, so a list read in parts
// gives just the part loaded so far. Values become text, which lets numbers and names be compared
// alike; a NULL or an unknown field gives an empty string.
QStringList coluna(const GradeLista *g, const QString &campo)
{
    QStringList l;
    for (const QSqlRecord &r : g->modelo()->registros())
        l << r.value(campo).toString();
    return l;
}

} // namespace

// Qt Test runs the private slots as tests, in the order declared. A slot with a partner ending in
// _data runs once for each row that partner adds, all on one instance of this class.
class TstRelatoriosCaixa : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first test. The clock is fixed before the fixture is loaded and before
    // a form exists, so default periods and days late come out the same on whatever day the tests
    // run.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(QStringLiteral("tst_relatorioscaixa"));
        // The date works out as 15 March 2026: the title due on 20/01/2026 is expected to be 54
        // days late in inadimplencia(). Moving it changes the expected periods, days and totals
        // throughout.
        Clock::setFixed(QDateTime(kHoje, QTime(9, 30)));
        Session::CodUsuario = QStringLiteral("1");
        Session::NomeUsuario = QStringLiteral("ADMIN");
        FixtureRelatorios::carrega();
    }

    // Open titles: cards never, the kind and the period as chosen.
    void titulosAbertos_data()
    {
        QTest::addColumn<QDate>("fim");
        // Index in the form's radio group: 0 cheque, 1 duplicata, 2 promissória, 3 all kinds.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("titulos");   // codcli/numped in due-date order
        QTest::addColumn<QString>("total");
        // Title 14 is worth 45,00, title 10 100,00 and title 11 250,00, which makes 395,00.
        QTest::newRow("todos até hoje") << kHoje << 3 << QStringList{"14", "10", "11"} << "R$ 395,00";
        // The last day of the period counts: one day more lets in title 12, worth 80,00, and
        // 395,00 becomes 475,00.
        QTest::newRow("até amanhã") << kHoje.addDays(1) << 3 << QStringList{"14", "10", "11", "12"} << "R$ 475,00";
        QTest::newRow("duplicata") << kHoje.addDays(1) << 1 << QStringList{"14", "10"} << "R$ 145,00";
        QTest::newRow("cheque") << kHoje << 0 << QStringList{"11"} << "R$ 250,00";
        // Needs the period to reach tomorrow, since the one promissória expected, title 12, falls
        // due then.
        QTest::newRow("promissória") << kHoje.addDays(1) << 2 << QStringList{"12"} << "R$ 80,00";
    }
    void titulosAbertos()
    {
        QFETCH(QDate, fim);
        QFETCH(int, tipo);
        QFETCH(QStringList, titulos);
        QFETCH(QString, total);
        TfrmRelTitulosAbertos f;
        f.d2->setDate(fim);
        f.RadioGroup1->setItemIndex(tipo);
        // The search answers true when it ran and false when it refused the period, as
        // periodoInvertido() shows.
        QVERIFY(f.btnPesquisarClick());
        QCOMPARE(coluna(f.DBGrid1, QStringLiteral("numped")), titulos);
        QCOMPARE(f.lblTotal->text(), total);
        QCOMPARE(f.lblQtde->text(), QString::number(titulos.size()));
        // Title 12 has the latest due date, so it is the last row. It falls due the day after the
        // fixed date, and days late count below zero for a title not yet due: -1.
        if (titulos.contains(QStringLiteral("12")))
            QCOMPARE(f.DBGrid1->modelo()->registros().last().value(QStringLiteral("Atr")).toInt(), -1);
    }

    // A state lists its customers' titles whatever the name typed.
    void titulosAbertosPorEstado()
    {
        TfrmRelTitulosAbertos f;
        QCOMPARE(f.DBLookupComboBox1->count(), 3);   // blank, CE, PI
        f.d2->setDate(kHoje.addDays(1));
        // Setting the name is enough to list again, with no search click, and the new end date is
        // taken up at the same time.
        f.Edit1->setText(QStringLiteral("BRUNO"));
        QCOMPARE(coluna(f.DBGrid1, QStringLiteral("numped")), (QStringList{"14", "11"}));
        f.DBLookupComboBox1->setCurrentIndex(f.DBLookupComboBox1->findText(QStringLiteral("CE")));
        // Setting the index from code opens no popup, so the handler for its closing is called by
        // hand.
        f.DBLookupComboBox1CloseUp();
        // BRUNO is still typed here, yet his titles 14 and 11 give way to those of CE.
        QCOMPARE(coluna(f.DBGrid1, QStringLiteral("numped")), (QStringList{"10", "12"}));
        // Title 10 with 100,00 and title 12 with 80,00.
        QCOMPARE(f.lblTotal->text(), QStringLiteral("R$ 180,00"));
    }

    // Draws the list into a text printer and compares the first page with a stored text. If
    // nothing were printed, value(0) would give an empty page and the comparison would fail rather
    // than read out of range.
    void titulosAbertosImpressao()
    {
        TfrmRelTitulosAbertos f;
        f.d2->setDate(kHoje.addDays(1));
        QVERIFY(f.btnPesquisarClick());
        TextPrinter rd;
        f.Imprime(rd);
        ExpectedText::compare(rd.pageTexts().value(0).join(QLatin1Char('\n')),
                              FixtureRelatorios::caso(QStringLiteral("titulosabertos.txt")));
    }

    // A period that ends before it starts is refused and the list stays.
    void periodoInvertido()
    {
        RecordingDialogs dialogs;
        TfrmRelTitulosAbertos f;
        // The form has filled its list on its own by now; this count is what a refused search must
        // leave untouched.
        const int antes = f.DBGrid1->quantidade();
        f.d1->setDate(kHoje);
        f.d2->setDate(kHoje.addDays(-1));
        QVERIFY(!f.btnPesquisarClick());
        QCOMPARE(dialogs.last(), QStringLiteral("A data final do período é anterior à data inicial."));
        QCOMPARE(f.DBGrid1->quantidade(), antes);
        // Typed as text because a QDate cannot carry 31 February. The message has to quote the
        // text as typed, and the search is refused before any period is compared.
        f.d2->setText(QStringLiteral("31/02/2026"));
        QVERIFY(!f.btnPesquisarClick());
        QCOMPARE(dialogs.last(), QStringLiteral("'31/02/2026' não é uma data válida."));
    }

    // Stand-alone receipts of March by filter: number of receipts and the
    // sum of their lines; the name typed narrows by prefix.
    void recibosAvulsos_data()
    {
        // Index of the radio button: 0 settled, 1 open, 2 both of these, 3 cancelled.
        QTest::addColumn<int>("filtro");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("recibos");
        QTest::addColumn<double>("total");
        // Receipt 901 has two lines, 100 and 30, so the total is 130 for a single receipt.
        QTest::newRow("quitados") << 0 << QString() << QStringList{QStringLiteral("901")} << 130.0;
        // Receipts 902 with 50 and 903 with 25.5.
        QTest::newRow("nao quitados") << 1 << QString() << QStringList{QStringLiteral("902"), QStringLiteral("903")}
                                      << 75.5;
        QTest::newRow("todos") << 2 << QString()
                               << QStringList{QStringLiteral("901"), QStringLiteral("902"), QStringLiteral("903")}
                               << 205.5;
        QTest::newRow("cancelados") << 3 << QString() << QStringList{QStringLiteral("904")} << 40.0;
        QTest::newRow("por nome") << 2 << QStringLiteral("BR") << QStringList{QStringLiteral("903")} << 25.5;
    }
    void recibosAvulsos()
    {
        QFETCH(int, filtro);
        QFETCH(QString, nome);
        QFETCH(QStringList, recibos);
        QFETCH(double, total);
        // This function runs once for each data row, but the receipts may be inserted just once; a
        // second insert would double the lines or clash on the keys. They are left in place
        // afterwards.
        if (Db::scalar(QStringLiteral("SELECT COUNT(*) FROM recibo WHERE codrecibo = 901")).toInt() == 0) {
            // Receipt 905 is dated 27 February, the month before the form's period. Its line of
            // 999 would stand out in the total if the start date were ignored.
            Db::exec(QStringLiteral("INSERT INTO recibo (codrecibo, dtrecibo, codcliente, dtquitacao, cancelado) VALUES"
                                    " (901, '2026-03-02', 1, '2026-03-03', 'N'), (902, '2026-03-05', 1, NULL, 'N'),"
                                    " (903, '2026-03-10', 2, NULL, 'N'), (904, '2026-03-11', 3, NULL, 'S'),"
                                    " (905, '2026-02-27', 1, NULL, 'N')"));
            Db::exec(QStringLiteral("INSERT INTO reciboitens (codrecibo, qt, punit, total) VALUES"
                                    " (901, 2, 50, 100), (901, 1, 30, 30), (902, 1, 50, 50), (903, 1, 25.5, 25.5),"
                                    " (904, 1, 40, 40), (905, 1, 999, 999)"));
        }
        RecordingDialogs dialogs;
        TfrmRelReciboAvulsoQuitado f;
        // The period starts by default on the first day of the fixed clock's month, and the open
        // receipts are the filter chosen at the start.
        QCOMPARE(f.d1->date(), QDate(2026, 3, 1));
        QVERIFY(f.RadioGroup1->botao(1)->isChecked());
        f.RadioGroup1->botao(filtro)->click();
        // The name is typed key by key, as a user would, and the list must follow without a search
        // click.
        if (!nome.isEmpty())
            QTest::keyClicks(f.Edit1, nome);
        QCOMPARE(coluna(f.DBGrid1, QStringLiteral("codrecibo")), recibos);
        // Counts receipts and not lines: 901 has two lines in reciboitens but counts once.
        QCOMPARE(f.quantidade(), int(recibos.size()));
        QCOMPARE(f.total(), total);
        if (filtro == 2 && nome.isEmpty()) {
            // Open rows red, cancelled blue, settled in the grid's own colour.
            const auto cor = [&](int linha) {
                // A row without a colour of its own returns no value for this role, which turns
                // into an invalid QColor, equal to QColor().
                return f.DBGrid1->model()->index(linha, 0).data(Qt::ForegroundRole).value<QColor>();
            };
            // Row 0 is receipt 901, settled on 3 March; row 1 is 902, which has no settlement
            // date.
            QCOMPARE(cor(0), QColor());
            QCOMPARE(cor(1), QColor(Qt::red));
            TextPrinter rd;
            QVERIFY(f.Imprime(rd));
            const QString pagina = rd.pageTexts().value(0).join(QLatin1Char('\n'));
            QVERIFY(pagina.contains(QStringLiteral("Filtro: Todos")));
            QVERIFY(pagina.contains(QStringLiteral("901           02/03/2026")));
            QVERIFY(pagina.contains(QStringLiteral("Quantidade:")));
            QVERIFY(pagina.contains(QStringLiteral("205,50")));
        }
    }

    // Delinquency in March: due before 01/03, every kind, oldest first.
    void inadimplencia()
    {
        TfrmRelacaoInadimplencia f;
        QCOMPARE(coluna(f.DBGrid1, QStringLiteral("numped")), (QStringList{"13", "14", "10"}));
        // Days from the due date to 15 March 2026: 20 January gives 54, 1 February 42 and 10
        // February 33.
        QCOMPARE(coluna(f.DBGrid1, QStringLiteral("dias")), (QStringList{"54", "42", "33"}));
        // Title 13 with 500,00, title 14 with 45,00 and title 10 with 100,00. Typing ANA leaves 13
        // and 10, hence 600,00.
        QCOMPARE(f.lblTotal->text(), QStringLiteral("R$ 645,00"));
        f.Edit1->setText(QStringLiteral("ANA"));
        QCOMPARE(f.lblTotal->text(), QStringLiteral("R$ 600,00"));
        // Refreshing also drops the name typed, so all three titles are back.
        f.btnAtualizarClick();
        QVERIFY(f.Edit1->text().isEmpty());
        QCOMPARE(f.DBGrid1->quantidade(), 3);

        // An empty name stands for every customer. The report is prepared before its page texts
        // are read, and the same prepared report is then written as PDF.
        const auto r = Inadimplencia::Relatorio(QString(), kHoje);
        QVERIFY(r->prepara());
        const QStringList p1 = r->pageTexts().value(0);
        QVERIFY(p1.contains(QStringLiteral("Total: R$ 645,00")));
        QVERIFY(p1.join(QLatin1Char('\n')).contains(QStringLiteral("ANA SILVA | 13 | 1 | 05/01/2026 | 20/01/2026 | 54 | 500,00")));
        // The folder is removed with its contents when this object goes. The file below is
        // declared later, so it is destroyed, and thereby closed, first.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("inadimplencia.pdf"));
        QVERIFY(PageOutput::writePdf(*r, pdf));
        QFile arquivo(pdf);
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        // A PDF file begins with these five bytes; this shows that a real document was written,
        // not what is in it.
        QVERIFY(arquivo.read(5) == "%PDF-");
    }

    // A long list: read 200 titles at a time as it is scrolled to its end,
    // the total always the whole list's; the print holds every title and
    // the same total.
    void inadimplenciaPorPaginas()
    {
        Db::exec(QStringLiteral("INSERT INTO cadcliente (codcli, cliente, uf) VALUES (900, 'ZECA DEVEDOR', 'CE')"));
        // Due dates run from 1 January to 19 February 2026, all before March, with nine titles on
        // each of the 50 dates. A block of 200 therefore ends in the middle of a date (22 dates
        // make 198 rows), where paging by date alone could repeat or skip titles. The table
        // seq_1_to_450 comes from MariaDB's sequence engine.
        Db::exec(QStringLiteral("INSERT INTO contasreceber (codrec, codcli, numped, parcela, vlliq, dtfaturamento,"
                                " dtvencimento, moeda, moedaorig) SELECT 1000 + seq, 900, 5000 + seq, '1', 1 + seq % 7,"
                                " '2025-12-01', '2026-01-01' + INTERVAL (seq % 50) DAY, 1, 1 FROM seq_1_to_450"));
        // Taken straight from the table, so the form and the print are measured against a sum
        // neither of them made. The amounts 1 to 7 add up to 1,797.
        const double total = Db::scalar(QStringLiteral("SELECT SUM(vlliq) FROM contasreceber WHERE codcli = 900")).toDouble();
        {
            // The inner block destroys the form and the report before their rows are deleted.
            TfrmRelacaoInadimplencia f;
            UiTest::show(&f);
            QTest::keyClicks(f.Edit1, QStringLiteral("ZECA"));
            QCOMPARE(f.DBGrid1->quantidade(), 200);
            // The summary covers the whole list even though the grid has loaded 200 rows.
            QCOMPARE(f.resumo().quantidade, 450);
            QCOMPARE(f.lblTotal->text(), QStringLiteral("R$ ") + FormatarValor(total));
            // The second block brings 400 rows and the third the last 50. The extra pass shows
            // that scrolling on at the end adds nothing.
            for (int esperadas : {400, 450, 450}) {
                f.DBGrid1->scrollToBottom();
                QCOMPARE(f.DBGrid1->quantidade(), esperadas);
            }
            // Oldest first, the key after the date: no title twice, none left out.
            QStringList vistos;
            // Starts as a null date, which sorts before any valid one, so the first title passes
            // the check.
            QDate anterior;
            for (const QSqlRecord &t : f.DBGrid1->modelo()->registros()) {
                QVERIFY(t.value(QStringLiteral("dtvencimento")).toDate() >= anterior);
                anterior = t.value(QStringLiteral("dtvencimento")).toDate();
                vistos << t.value(QStringLiteral("numped")).toString();
            }
            // The grid holds 450 rows, so 450 different numbers after this means none was loaded
            // twice.
            vistos.removeDuplicates();
            QCOMPARE(vistos.size(), 450);

            const auto r = Inadimplencia::Relatorio(QStringLiteral("ZECA"), kHoje);
            QVERIFY(r->prepara());
            QCOMPARE(r->medida().linhas, 450);
            const QList<QStringList> paginas = r->pageTexts();
            QVERIFY(paginas.size() > 1);
            int linhas = 0;
            // Each page must carry the total of the whole report, not of the page, while the title
            // rows are counted across all pages.
            for (const QStringList &p : paginas) {
                QVERIFY(p.contains(QStringLiteral("Total: R$ ") + FormatarValor(total)));
                for (const QString &l : p)
                    linhas += l.startsWith(QStringLiteral("900 | ZECA DEVEDOR")) ? 1 : 0;
            }
            QCOMPARE(linhas, 450);
            // The total heading every page is the report's only one: no
            // count or second total after the last row.
            QCOMPARE(paginas.last().at(paginas.last().size() - 2).left(16), QStringLiteral("900 | ZECA DEVED"));
            QVERIFY(!paginas.last().join(QLatin1Char('\n')).contains(QStringLiteral("Total geral")));
        }
        // The later tests read the same tables, so the added titles and their customer go again.
        Db::exec(QStringLiteral("DELETE FROM contasreceber WHERE codcli = 900"));
        Db::exec(QStringLiteral("DELETE FROM cadcliente WHERE codcli = 900"));
    }

    // Settled in the last 30 days, with the kind each title was created with.
    void liquidados()
    {
        TfrmTitulosLiquidadosPeriodo f;
        QCOMPARE(coluna(f.DBGrid1, QStringLiteral("numped")), (QStringList{"15", "16", "18"}));
        QCOMPARE(coluna(f.DBGrid1, QStringLiteral("moeda")), (QStringList{"DUPLICATA", "CHEQUE", "DINHEIRO"}));
        QCOMPARE(f.lblTotal->text(), QStringLiteral("510,00"));
        // The name narrows the total as well as the list, down to 150,00, before printing clears
        // it.
        f.Edit1->setText(QStringLiteral("CARLA"));
        QCOMPARE(f.lblTotal->text(), QStringLiteral("150,00"));
        // Printing covers every customer of the period and empties the name.
        TextPrinter rd;
        QVERIFY(f.Imprime(rd));
        QVERIFY(f.Edit1->text().isEmpty());
        const QStringList p = rd.pageTexts().value(0);
        // 17-cpi dates run into the next field on the page text.
        QVERIFY(p.value(5).startsWith(QStringLiteral("05/03/20215")));
        QVERIFY(p.value(5).endsWith(QStringLiteral("300,00")));
        QVERIFY(p.value(7).startsWith(QStringLiteral("15/03/20218")));
        QVERIFY(p.value(9).contains(QStringLiteral("Total:")));
        QVERIFY(p.value(9).endsWith(QStringLiteral("510,00")));
    }

    // The day's till receipts: only titles a till closing already took.
    void recebimentosDoDia()
    {
        TfrmRelacaoRecebimentoCaixa f;
        // The first grid groups the day's receipts by kind, the second lists the titles one by
        // one. VISA has 90,00 of the 150,00, which leaves 60,00 for DINHEIRO.
        QCOMPARE(coluna(f.DBGrid1, QStringLiteral("moeda")), (QStringList{"DINHEIRO", "VISA"}));
        QCOMPARE(coluna(f.DBGrid2, QStringLiteral("cliente")), (QStringList{"ANA SILVA", "CARLA DIAS"}));
        QCOMPARE(f.lblTotal->text(), QStringLiteral("150,00"));
        QCOMPARE(f.lblDataCompetencia->text(), QStringLiteral("15/03/2026"));
        const QStringList sintetico = f.RelatorioSintetico().pageTexts().value(0);
        QVERIFY(sintetico.contains(QStringLiteral("Total: R$ 150,00")));
        QVERIFY(sintetico.contains(QStringLiteral("VISA | 90,00")));
        QCOMPARE(f.RelatorioAnalitico().rowCount(), 2);
        // Title 11, billed today, joins the list once a closing takes it.
        Db::exec(QStringLiteral("UPDATE contasreceber SET cxencerrado = '2026-03-15' WHERE codrec = 11"));
        // A search is needed because the row was changed behind the form's back. The total grows
        // by 70,00, from 150,00 to 220,00.
        f.btnPesquisarClick();
        QCOMPARE(f.lblTotal->text(), QStringLiteral("220,00"));
        // Puts the row back as it was loaded, for the tests that follow.
        Db::exec(QStringLiteral("UPDATE contasreceber SET cxencerrado = NULL WHERE codrec = 11"));
    }

    // The till movement of March: 1.000,00 received and 300,00 paid to the
    // supplier before it; 780,00 received and 200,00 of rent in it.
    void movimentoDoCaixa()
    {
        TfrmMovCaixa f;
        QCOMPARE(f.valores().R0, 1000.0);
        QCOMPARE(f.valores().F0, 300.0);
        QCOMPARE(f.valores().E0, 0.0);
        // The opening balance is what came in less what went out before the period: 1.000,00 -
        // 300,00 = 700,00.
        QCOMPARE(f.lblSaldoInicial->text(), QStringLiteral("700,00"));
        QCOMPARE(f.lblTotalReceita->text(), QStringLiteral("780,00"));
        QCOMPARE(f.lblTotalDespesa->text(), QStringLiteral("200,00"));
        QCOMPARE(f.lblTotalFornecedor->text(), QStringLiteral("0,00"));
        // Opening balance plus receipts, less expenses and supplier payments: 700,00 + 780,00 -
        // 200,00 - 0,00 = 1.280,00.
        QCOMPARE(f.lblResultado->text(), QStringLiteral("1.280,00"));
        // Cancelled and entry invoices are left out; every invoice is a cash
        // receipt, an order on term (101) too, under the column "AVISTA".
        QCOMPARE(coluna(f.DBGrid1, QStringLiteral("numnota")), (QStringList{"101", "104", "105"}));
        QCOMPARE(coluna(f.DBGrid1, QStringLiteral("pgto")), (QStringList{"AVISTA", "AVISTA", "AVISTA"}));
        QCOMPARE(f.DBGrid1->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("AVISTA"));
        QCOMPARE(coluna(f.DBGrid3, QStringLiteral("historico")), QStringList{"ALUGUEL MARCO"});
        QCOMPARE(f.DBGrid2->quantidade(), 0);

        TextPrinter rd;
        QVERIFY(f.Imprime(rd));
        const auto paginas = rd.pageTexts();
        QCOMPARE(paginas.size(), 2);
        // Both pages are compared as one text, joined by a form feed on a line of its own, so the
        // stored text must hold the same separator.
        ExpectedText::compare(paginas.value(0).join(QLatin1Char('\n')) + QStringLiteral("\n\f\n")
                                  + paginas.value(1).join(QLatin1Char('\n')),
                              FixtureRelatorios::caso(QStringLiteral("movcaixa.txt")));
    }

    // Totals past 90 trillion, where a double's sum no longer holds the
    // centavo, are exact: summed from the rows in centavos (on the server
    // over rows not listed); a sum no 64-bit count of centavos holds, of
    // stored amounts no column should keep, shows the mark, never a figure
    // of the other sign. Rows of their own period, taken away after.
    void totaisAlemDeNoventaTrilhoes_data()
    {
        QTest::addColumn<QString>("relatorio");
        QTest::addColumn<QList<double>>("valores");
        QTest::addColumn<QString>("total");
        // Ten times 9.999.999.999.999,99 gives 99.999.999.999.999,90, and the last row adds one
        // centavo. At this size neighbouring doubles lie 1/64 apart, more than a centavo, so a sum
        // in doubles could not end reliably in ,91.
        QList<double> muitos(10, 9999999999999.99);
        muitos << 0.01;
        QTest::newRow("títulos em aberto") << "titulos" << muitos << "R$ 99.999.999.999.999,91";
        QTest::newRow("recibos avulsos") << "recibos" << muitos << "99.999.999.999.999,91";
        QTest::newRow("movimento do caixa") << "caixa" << muitos << "99.999.999.999.999,91";
        // A signed 64-bit count of centavos ends near 92.233.720.368.547.758, so the first amount
        // is past it by itself and the second pushes further the same way.
        QTest::newRow("movimento do caixa, pagamentos impossíveis")
            << "caixa" << QList<double>{-92233720368547800.0, -10.0} << "****";
    }
    void totaisAlemDeNoventaTrilhoes()
    {
        QFETCH(QString, relatorio);
        QFETCH(QList<double>, valores);
        QFETCH(QString, total);
        // A day far from the fixture's dates, used as both ends of the period, so that the list
        // holds just the rows inserted here.
        const QDate dia(2031, 1, 10);
        // The inserted keys start at 9000, and these deletes go by the same bound. Receipt lines
        // go before their receipts.
        const auto limpa = [] {
            Db::exec(QStringLiteral("DELETE FROM contasreceber WHERE codrec >= 9000"));
            Db::exec(QStringLiteral("DELETE FROM reciboitens WHERE codrecibo >= 9000"));
            Db::exec(QStringLiteral("DELETE FROM recibo WHERE codrecibo >= 9000"));
            Db::exec(QStringLiteral("DELETE FROM contaspagar WHERE coddebito >= 9000"));
        };
        // Clears at the start too: a failed check leaves the function at once, so an earlier data
        // row may not have reached the call at the end.
        limpa();
        for (int i = 0; i < valores.size(); ++i) {
            const double v = valores.at(i);
            if (relatorio == QLatin1String("titulos")) {
                Db::exec(QStringLiteral("INSERT INTO contasreceber (codrec, codcli, numped, parcela, vlliq, dtfaturamento,"
                                        " dtvencimento, moeda, moedaorig, FormaPag, avulso) VALUES (?, 1, ?, '1', ?, ?,"
                                        " ?, 3, 3, 'P', 'N')"),
                         {9000 + i, 9000 + i, v, dia, dia});
            } else if (relatorio == QLatin1String("recibos")) {
                Db::exec(QStringLiteral("INSERT INTO recibo (codrecibo, dtrecibo, codcliente, cancelado) VALUES (?, ?, 1, 'N')"),
                         {9000 + i, dia});
                // One line for each receipt, so the number of receipts equals the number of
                // amounts.
                Db::exec(QStringLiteral("INSERT INTO reciboitens (codrecibo, qt, punit, total) VALUES (?, 1, ?, ?)"),
                         {9000 + i, v, v});
            } else {
                // The payment date puts the row in the period, and the amount goes in both as owed
                // and as paid.
                Db::exec(QStringLiteral("INSERT INTO contaspagar (coddebito, codfornec, codconta, dtpagamento, valor, vlpago,"
                                        " historico, quitado) VALUES (?, 1, '10', ?, ?, ?, 'GRANDE', 'S')"),
                         {9000 + i, dia, v, v});
            }
        }
        RecordingDialogs dialogs;
        if (relatorio == QLatin1String("titulos")) {
            TfrmRelTitulosAbertos f;
            f.d1->setDate(dia);
            f.d2->setDate(dia);
            f.RadioGroup1->setItemIndex(3);
            QVERIFY(f.btnPesquisarClick());
            QCOMPARE(f.DBGrid1->quantidade(), int(valores.size()));
            QCOMPARE(f.lblTotal->text(), total);
        } else if (relatorio == QLatin1String("recibos")) {
            TfrmRelReciboAvulsoQuitado f;
            f.d1->setDate(dia);
            f.d2->setDate(dia);
            QVERIFY(f.btnPesquisarClick());
            QCOMPARE(f.quantidade(), int(valores.size()));
            QCOMPARE(f.lblTotal->text(), total);
        } else {
            TfrmMovCaixa f;
            f.D1->setDate(dia);
            f.D2->setDate(dia);
            QVERIFY(f.btnPesquisarClick());
            // The payments must be listed even when their sum cannot be shown.
            QCOMPARE(f.DBGrid2->quantidade(), int(valores.size()));
            QCOMPARE(f.lblTotalFornecedor->text(), total);
            // The result is worked out from this total, so it has to show the mark too and not a
            // figure that looks valid.
            if (total == QLatin1String("****"))
                QCOMPARE(f.lblResultado->text(), total);
        }
        limpa();
    }
};

// Supplies main(), which creates the application object the widgets need and runs the slots. The
// .moc include must follow because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstRelatoriosCaixa)
#include "tst_relatorioscaixa.moc"
