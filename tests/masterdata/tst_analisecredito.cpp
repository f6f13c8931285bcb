/*
 * Checks a customer's credit analysis from the database up: the lists and sums of AnaliseCredito,
 * the panel that shows them, the order screens opened from its grids, and the pages it prints.
 * initTestCase fills a fresh schema once, with dates set as offsets from the server's date, and
 * the slots compare what they read with figures worked out from those rows. Print tests queue the
 * answer to the panel's question, click its button and catch the document in a TextPrinter output
 * hook. Order screens are checked by a timer armed before the click that opens them. The rows of
 * kJose are shared by many slots, so a change to one of his titles shifts expected values
 * throughout.
 */
#include "masterdata/analisecredito.h"
#include "masterdata/painelanalisecredito.h"
#include "masterdata/telascredito.h"
#include "masterdata/tfrmpedidoconsulta.h"
#include "platform/db.h"
#include "platform/textpage.h"
#include "shell/screenregistry.h"
#include "shell/tfrmmodelo.h"
#include "tests/common/printfaults.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QTest>
#include <functional>
#include <memory>

using AnaliseCredito::Titulo;
using AnaliseCredito::Totais;

namespace {

const QString kSchema = QStringLiteral("tst_analisecredito");

// Customers of the fixture.
constexpr int kJose = 10;     // the customer analysed
constexpr int kOutro = 20;    // his titles must never count for kJose
constexpr int kEmpresa = 30;  // a company with a long list of titles
constexpr int kLoja = 40;     // open titles up to the foot of the page

// Read once in initTestCase, before the first title is inserted. Fixture dates and expected dates
// are both counted from it, so they agree with each other whatever day the tests run.
QDate hoje;   // the server's current_date

// Inserts one title. vencDias and quitDias are both counted from today, negative for the past, so
// the lateness of a settled title is quitDias - vencDias: -30 and -18 mean due 30 days ago, paid
// 18 days ago, 12 days late. A null quitDias leaves the title open.
void titulo(int codcli, const QVariant &numped, int moeda, const QVariant &moedaorig, int vencDias,
            const QVariant &quitDias, double vlliq, const QVariant &statusCh = {}, const QString &avulso = "N")
{
    const QDate venc = hoje.addDays(vencDias);
    // The invoice date is put 30 days before the due date, which is where the expected
    // dtfaturamento values come from. An open title binds a null that still carries the QDate
    // type, so the driver knows the parameter is a date.
    Db::exec(QStringLiteral("insert into contasreceber (codcli, numped, parcela, moeda, moedaorig, dtfaturamento,"
                            " dtvencimento, dtquitacao, vlliq, StatusCH, avulso) values (?,?,'1',?,?,?,?,?,?,?,?)"),
             {codcli, numped, moeda, moedaorig, venc.addDays(-30), venc,
              quitDias.isNull() ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(hoje.addDays(quitDias.toInt())),
              vlliq, statusCh, avulso});
}

// Writes a date the way the grids, the order screen and the printed page are expected to show it.
QString br(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Red ink on a printed line of a rendered text page.
bool linhaVermelha(const QImage &img, int linha)
{
    // Must equal the resolution imprime() passes to renderPage, or the rows looked at here would
    // not be the printed line's.
    const double dpi = 100;
    // The 96 x 66 grid is centred on the sheet, narrowed to the printable
    // width (A4 less 4.2 mm a side is narrower than 8 inches).
    const double escala = std::min(1.0, (210 - 2 * PrintablePages::MinimumMarginMm) / 25.4 / 8.0);
    // The grid is 66 lines at 6 to the inch, 11 inches high before scaling; what is left of the
    // sheet is split evenly above and below.
    const double top = (img.height() - 11.0 * dpi * escala) / 2;
    // The scale is 201.6 / 25.4 / 8, about 0.992, so a line is about 16.5 pixels high at 100 dpi.
    const double lineH = dpi / 6 * escala;
    // linha counts from 1. A pixel row is left out at each edge of the line, so that ink from the
    // neighbouring line is not taken for this one's.
    for (int y = int(top + (linha - 1) * lineH) + 1; y < int(top + linha * lineH) - 1; ++y)
        for (int x = 0; x < img.width(); ++x) {
            // The limits accept the red core of a stroke and its slightly blended edge pixels, and
            // reject black, grey and white, whose three channels are close together.
            const QColor c = img.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
                return true;
        }
    return false;
}

// What fechar() sent out: each page's text and the first page drawn.
struct Impresso
{
    // One list per page, one string per line: printed line n is at index n - 1.
    QList<QStringList> paginas;
    QImage pagina1;
    QString titulo;
};

// Clicks the panel's print button and returns what would have gone to the printer. The panel asks
// a question first, so the caller must fill dialogs->answers before calling. If nothing is
// printed, the result stays empty and the page count checks fail.
Impresso imprime(PainelAnaliseCredito &p)
{
    Impresso r;
    const auto anterior = TextPrinter::setOutput([&r](const TextPrinter &doc) {
        r.paginas = doc.pageTexts();
        r.pagina1 = PageOutput::renderPage(doc, 0, 100);
        r.titulo = doc.title();
    });
    // The click is handled before mouseClick returns, so the hook has filled r by the next line.
    QTest::mouseClick(p.btnImprimir, Qt::LeftButton);
    // The hook holds a reference to the local r, so it has to be taken out before r goes out of
    // scope.
    TextPrinter::setOutput(anterior);
    return r;
}

// Runs `check` on the screen the registry opens under `tela` (waiting for it
// to open), then closes it with its "Sair" button.
void aoAbrir(const QString &tela, std::function<void(TfrmPedidoConsulta *)> check, bool *visto, int tentativas = 200)
{
    *visto = false;
    // Must be armed before the action that opens the screen: callers test visto straight after
    // their click, so the check has to run from an event loop inside that click. visto is held as
    // a pointer and must outlive the timer.
    QTimer::singleShot(10, [=] {
        auto *f = qobject_cast<TfrmPedidoConsulta *>(ScreenRegistry::current(tela));
        if (!f || !f->isVisible()) {
            // Tries again every 10 ms, up to 200 more times, about two seconds in all. After that
            // it gives up with visto still false, which the caller's QVERIFY reports.
            if (tentativas > 0)
                aoAbrir(tela, check, visto, tentativas - 1);
            return;
        }
        *visto = true;
        // A QCOMPARE that fails inside check returns from check alone, so the "Sair" click below
        // still runs and the screen does not stay open and hold up the test.
        check(f);
        QTest::mouseClick(f->btnSair, Qt::LeftButton);
    });
}

} // namespace

// Qt Test runs initTestCase once, init and cleanup around each test call, and each slot with a
// _data partner once per row. Slots that add titles or customers use codes other than kJose, so
// his figures hold in whatever order the slots run.
class TstAnaliseCredito : public QObject
{
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    void initTestCase()
    {
        // The expected texts use a point for thousands and a comma for decimals, as in "1.050,00".
        // The default locale is set before a panel is built or a number formatted.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(kSchema);
        // Taken from the server and not from the local clock, which may be on another day around
        // midnight.
        hoje = Db::scalar(QStringLiteral("select current_date")).toDate();
        QVERIFY(hoje.isValid());

        Db::exec(QStringLiteral("insert into cadmoeda (codmoeda, moeda, tipo) values (2,'CHEQUE','CH'),"
                                " (3,'DUPLICATA','DS')"));
        // The customers differ where the tests need it: kJose has a CPF, an address and a limit of
        // 2000, kEmpresa has only "." as CPF and so prints its CNPJ, and the other limits are 0.
        Db::exec(QStringLiteral("insert into cadcliente (codcli, cliente, cpf, cnpj, endereco, numero, bairro, cidade,"
                                " uf, tel1, tel2, limcred, obs) values"
                                " (?, 'JOSÉ DA SILVA', '123.456.789-09', '', 'RUA DAS FLORES', '10', 'CENTRO',"
                                "  'FORTALEZA', 'CE', '(85)3222-1100', '(85)9999-0000', 2000, 'BOM PAGADOR'),"
                                " (?, 'OUTRO CLIENTE', '', '', '', '', '', '', '', '', '', 0, null),"
                                " (?, 'EMPRESA LTDA', '.', '11.222.333/0001-81', '', '', '', '', '', '', '', 0, null),"
                                " (?, 'LOJA', '', '', '', '', '', '', '', '', '', 0, null)"),
                 {kJose, kOutro, kEmpresa, kLoja});

        // kJose: open titles 10, 5 and 3 days late, one due today, one avulso
        // due ahead; settled titles early, 12 and 30 days late.
        titulo(kJose, 100, 3, {}, -10, {}, 100);                                   // overdue
        // StatusCH separates the two open cheques: "CD1" still counts when pre-dated cheques are
        // left out, "CP" does not.
        titulo(kJose, 101, 2, {}, -5, {}, 50, QStringLiteral("CD1"));              // returned cheque
        titulo(kJose, 102, 2, {}, -3, {}, 400, QStringLiteral("CP"));              // pre-dated cheque, in hand
        titulo(kJose, 103, 3, {}, 0, {}, 200);                                     // due today
        // Has no order number. The list gives it back with numped 0, and abrePedido refuses to
        // open it.
        titulo(kJose, {}, 1, {}, 20, {}, 300, {}, QStringLiteral("S"));            // avulso
        // Paid 62 days ago though due 60 days ago, so its lateness is -2. The original kind 3 in
        // moedaorig is what the settled list shows, not the kind 1 it was paid in.
        titulo(kJose, 104, 1, QStringLiteral("3"), -60, -62, 150);                 // paid early
        titulo(kJose, 105, 1, QStringLiteral("2"), -30, -18, 250);                 // paid 12 days late
        // Holds the largest lateness, -20 - (-50) = 30. With "CP" left out, the maximum drops to
        // the 12 days of title 105.
        titulo(kJose, 106, 1, QStringLiteral("2"), -50, -20, 80, QStringLiteral("CP"));   // cheque paid 30 late
        titulo(kOutro, 200, 3, {}, -100, {}, 999);
        titulo(kOutro, 201, 1, QStringLiteral("3"), -100, -10, 999);

        // The order behind title 100 and the one behind the settled 105.
        Db::exec(QStringLiteral("insert into cadprod (codprod, descricao) values (501,'ANEL DE PRATA'),"
                                " (502,'CORRENTE FOLHEADA')"));
        // Title 100 is open and 105 settled, so each grid has one row whose order can be opened.
        // The order dates are apart from the titles' due dates, so a mix-up would show.
        Db::exec(QStringLiteral("insert into pedido (numped, codcli, dtpedido, dtfatura, vlliquido, status)"
                                " values (100, ?, ?, ?, 100, 'V'), (105, ?, ?, ?, 250, 'V')"),
                 {kJose, hoje.addDays(-45), hoje.addDays(-40), kJose, hoje.addDays(-65), hoje.addDays(-60)});
        Db::exec(QStringLiteral("insert into pedidoitens (numped, codprod, punit, qt, vlliq) values"
                                " (100, 501, 30, 2, 60), (100, 502, 40, 1, 40), (105, 502, 250, 1, 250)"));
    }

    // A new recorder for each test call lets the tests count dialogs->shown from zero and keeps
    // unused answers from leaking into the next one.
    void init() { dialogs = std::make_unique<RecordingDialogs>(); }
    void cleanup() { dialogs.reset(); }

    void registration()
    {
        // orderView makes the same call so that it can run alone; in a full run the screens are
        // therefore registered twice.
        RegistraTelasCredito();
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmPedidoConsulta")));
        QVERIFY(ScreenRegistry::has(QStringLiteral("TfrmPedidoConsulta2")));
    }

    void figures_data()
    {
        QTest::addColumn<bool>("semChequePre");
        QTest::addColumn<QList<qint64>>("abertos");   // numped in order, 0 = avulso
        QTest::addColumn<QList<int>>("dias");
        QTest::addColumn<int>("qtAberto");
        QTest::addColumn<double>("totAberto");
        QTest::addColumn<int>("qtAtraso");
        QTest::addColumn<double>("totAtraso");
        QTest::addColumn<int>("maxAtraso");
        // The open values are 100 + 50 + 400 + 200 + 300 = 1050, and the three overdue ones 100 +
        // 50 + 400 = 550. The largest lateness, 30, comes from a settled cheque, as no open title
        // is more than 10 days late.
        QTest::newRow("all titles") << false << QList<qint64>{100, 101, 102, 103, 0} << QList<int>{10, 5, 3, 0, -20}
                                    << 5 << 1050.0 << 3 << 550.0 << 30;
        // The pre-dated cheque in hand counts neither as open nor as late,
        // nor does the cheque settled 30 days late; the returned one does.
        QTest::newRow("without pre-dated cheques") << true << QList<qint64>{100, 101, 103, 0}
                                                   << QList<int>{10, 5, 0, -20} << 4 << 650.0 << 2 << 150.0 << 12;
    }

    // Checks the list and the totals for the same option, so that the two queries cannot drift
    // apart on which titles count.
    void figures()
    {
        QFETCH(bool, semChequePre);
        QFETCH(QList<qint64>, abertos);
        QFETCH(QList<int>, dias);
        const QList<Titulo> t = AnaliseCredito::TitulosAbertos(kJose, semChequePre);
        QList<qint64> numpeds;
        QList<int> atrasos;
        for (const Titulo &x : t) {
            numpeds << x.numped;
            atrasos << x.dias;
        }
        // Comparing whole lists checks the order as well as the content: the most late title
        // first, the one due furthest ahead last.
        QCOMPARE(numpeds, abertos);
        QCOMPARE(atrasos, dias);
        // Reached only when the lists above matched, so the list is not empty and first() and
        // last() are valid.
        QCOMPARE(t.first().moeda, QStringLiteral("DUPLICATA"));
        QCOMPARE(t.first().dtvencimento, hoje.addDays(-10));
        // Due 10 days ago and invoiced 30 days before that, hence -40.
        QCOMPARE(t.first().dtfaturamento, hoje.addDays(-40));
        QCOMPARE(t.last().avulso, QStringLiteral("S"));

        const Totais s = AnaliseCredito::CalculaTotais(kJose, semChequePre);
        QTEST(s.qtAberto, "qtAberto");
        QTEST(s.totAberto, "totAberto");
        QTEST(s.qtAtraso, "qtAtraso");
        QTEST(s.totAtraso, "totAtraso");
        QTEST(s.maxAtraso, "maxAtraso");
        // Settled and bought figures never leave cheques out.
        QCOMPARE(s.qtQuitado, 3);
        // 150 + 250 + 80, with the settled "CP" cheque included under both options.
        QCOMPARE(s.totQuitado, 480.0);
        QCOMPARE(s.qtCompras, 8);
        // Open plus settled, 1050 + 480, and 5 + 3 titles. The 400 cheque stays in even in the row
        // where the open total drops to 650.
        QCOMPARE(s.totCompras, 1530.0);
    }

    // Settled titles show their original payment kind and the days between
    // due date and payment.
    void settledTitles()
    {
        const QList<Titulo> q = AnaliseCredito::TitulosQuitados(kJose);
        // Stops the test before the indexing below if a row is missing.
        QCOMPARE(q.size(), 3);
        QCOMPARE(q[0].numped, 106);
        QCOMPARE(q[0].dias, 30);
        QCOMPARE(q[0].moeda, QStringLiteral("CHEQUE"));
        QCOMPARE(q[1].numped, 105);
        QCOMPARE(q[1].dias, 12);
        QCOMPARE(q[2].numped, 104);
        // Days are due date to payment, so paying early gives a negative number and not 0.
        QCOMPARE(q[2].dias, -2);
        QCOMPARE(q[2].moeda, QStringLiteral("DUPLICATA"));
        QCOMPARE(q[2].dtquitacao, hoje.addDays(-62));
    }

    // 999 is a customer without titles. Sums and maximum over no rows must come back as 0, where
    // plain SQL aggregates would give null.
    void noTitles()
    {
        const Totais s = AnaliseCredito::CalculaTotais(999);
        QCOMPARE(s.qtCompras, 0);
        QCOMPARE(s.totCompras, 0.0);
        QCOMPARE(s.maxAtraso, 0);
        QVERIFY(AnaliseCredito::TitulosAbertos(999).isEmpty());
    }

    // The balance is limit minus open value, 2000 - 1050 = 950, and may go below zero. A limit of
    // zero or less means there is no balance to show: -5 with 10 open gives "0,00", not "-15,00".
    void balance_data()
    {
        QTest::addColumn<double>("limcred");
        QTest::addColumn<double>("aberto");
        QTest::addColumn<QString>("saldo");
        QTest::newRow("limit left") << 2000.0 << 1050.0 << QStringLiteral("950,00");
        QTest::newRow("thousands") << 1500.5 << 0.0 << QStringLiteral("1.500,50");
        QTest::newRow("over the limit") << 1000.0 << 1500.0 << QStringLiteral("-500,00");
        QTest::newRow("no limit") << 0.0 << 1050.0 << QStringLiteral("0,00");
        QTest::newRow("negative limit") << -5.0 << 10.0 << QStringLiteral("0,00");
    }

    void balance()
    {
        QFETCH(double, limcred);
        QFETCH(double, aberto);
        QTEST(AnaliseCredito::SaldoLimiteCredito(limcred, aberto), "saldo");
    }

    void panelLoads()
    {
        PainelAnaliseCredito p;
        // Printing stays off until a customer is loaded, and limpa() turns it off again at the end
        // of this test.
        QVERIFY(!p.btnImprimir->isEnabled());
        // The spy has to exist before carrega() is called, or the signal would be missed.
        QSignalSpy carregado(&p, &PainelAnaliseCredito::carregado);
        p.carrega(kJose);
        QCOMPARE(carregado.size(), 1);
        QVERIFY(p.btnImprimir->isEnabled());
        QCOMPARE(p.lblLimCred->text(), QStringLiteral("2.000,00"));
        QCOMPARE(p.mmoObs->toPlainText(), QStringLiteral("BOM PAGADOR"));
        QCOMPARE(p.lblQtAberto->text(), QStringLiteral("5"));
        QCOMPARE(p.lblTotAberto->text(), QStringLiteral("1.050,00"));
        // The used limit is the open total shown a second time, and the balance below is 2000 -
        // 1050.
        QCOMPARE(p.lblLimUtilizado->text(), QStringLiteral("1.050,00"));
        QCOMPARE(p.lblSaldoLimite->text(), QStringLiteral("950,00"));
        QCOMPARE(p.lblQtAtrasados->text(), QStringLiteral("3"));
        QCOMPARE(p.lblTotAtraso->text(), QStringLiteral("550,00"));
        QCOMPARE(p.lblQtCompras->text(), QStringLiteral("8"));
        QCOMPARE(p.lblTotCompras->text(), QStringLiteral("1.530,00"));
        QCOMPARE(p.lblQtQuitado->text(), QStringLiteral("3"));
        QCOMPARE(p.lblTotQuitado->text(), QStringLiteral("480,00"));
        QCOMPARE(p.lblMaxAtraso->text(), QStringLiteral("30 dias"));

        // Open: Pedido, Moeda, Faturamento, Vencimento, Atraso, Valor.
        QStandardItemModel *a = p.qryAberto;
        // Checked first because item() returns null for a row that is not there.
        QCOMPARE(a->rowCount(), 5);
        const QStringList primeira{QStringLiteral("100"), QStringLiteral("DUPLICATA"), br(hoje.addDays(-40)),
                                   br(hoje.addDays(-10)), QStringLiteral("10"), QStringLiteral("100,00")};
        for (int c = 0; c < primeira.size(); ++c)
            QCOMPARE(a->item(0, c)->text(), primeira[c]);
        // Overdue rows red; the title due today and the one ahead are not.
        QCOMPARE(a->item(0, 5)->foreground().color(), QColor(Qt::red));
        // Another row and another column than the check above: the colour covers more than the
        // amount, and a pre-dated cheque that is overdue turns red too.
        QCOMPARE(a->item(2, 1)->foreground().color(), QColor(Qt::red));
        QCOMPARE(a->item(3, 4)->text(), QStringLiteral("0"));
        QVERIFY(a->item(3, 4)->foreground().color() != QColor(Qt::red));
        QVERIFY(a->item(4, 4)->foreground().color() != QColor(Qt::red));

        // Settled: Pedido, Moeda, Vencimento, Quitação, Atraso, Valor; paid late in blue.
        QStandardItemModel *q = p.qryQuitado;
        QCOMPARE(q->rowCount(), 3);
        QCOMPARE(q->item(1, 0)->text(), QStringLiteral("105"));
        QCOMPARE(q->item(1, 2)->text(), br(hoje.addDays(-30)));
        QCOMPARE(q->item(1, 3)->text(), br(hoje.addDays(-18)));
        QCOMPARE(q->item(1, 4)->text(), QStringLiteral("12"));
        QCOMPARE(q->item(1, 0)->foreground().color(), QColor(Qt::blue));
        // Title 104 was paid two days early, so it keeps the normal colour.
        QVERIFY(q->item(2, 0)->foreground().color() != QColor(Qt::blue));

        // Another customer: no limit gives "0,00" whatever is open.
        p.carrega(kOutro);
        // One row, not six: loading a second customer replaces the rows of the first.
        QCOMPARE(p.qryAberto->rowCount(), 1);
        QCOMPARE(p.lblTotAberto->text(), QStringLiteral("999,00"));
        QCOMPARE(p.lblSaldoLimite->text(), QStringLiteral("0,00"));

        p.limpa();
        QCOMPARE(p.qryAberto->rowCount(), 0);
        QCOMPARE(p.qryQuitado->rowCount(), 0);
        QCOMPARE(p.lblTotAberto->text(), QStringLiteral("0,00"));
        QVERIFY(!p.btnImprimir->isEnabled());
    }

    // The order behind a title, from both grids, by double click and by
    // Enter inside a screen that moves Enter to the next field.
    void orderView()
    {
        // The panel opens the order through the registry, so the screens must be registered before
        // a row is double clicked.
        RegistraTelasCredito();
        TfrmModelo tela;
        // Owned by Panel2 and destroyed with tela, so it is not deleted here.
        auto *p = new PainelAnaliseCredito(tela.Panel2);
        (new QHBoxLayout(tela.Panel2))->addWidget(p);
        tela.resize(1000, 800);
        UiTest::show(&tela);
        p->carrega(kJose);

        bool visto = false;
        // The open grid opens "TfrmPedidoConsulta2" and the settled grid "TfrmPedidoConsulta";
        // both are the same class under two registered names.
        aoAbrir(QStringLiteral("TfrmPedidoConsulta2"), [](TfrmPedidoConsulta *f) {
            QCOMPARE(f->windowTitle(), QStringLiteral("Pedido"));
            QCOMPARE(f->lblPedido->text(), QStringLiteral("100"));
            QCOMPARE(f->lblCliente->text(), QStringLiteral("JOSÉ DA SILVA"));
            QCOMPARE(f->lblDtPedido->text(), br(hoje.addDays(-45)));
            QCOMPARE(f->lblDtFaturamento->text(), br(hoje.addDays(-40)));
            QCOMPARE(f->lblValor->text(), QStringLiteral("100,00"));
            QCOMPARE(f->qryItens->rowCount(), 2);
            // The first item of order 100: 2 pieces at 30 make 60. Quantities show three decimals,
            // money two.
            const QStringList linha{QStringLiteral("501"), QStringLiteral("ANEL DE PRATA"), QStringLiteral("30,00"),
                                    QStringLiteral("2,000"), QStringLiteral("60,00")};
            for (int c = 0; c < linha.size(); ++c)
                QCOMPARE(f->qryItens->item(0, c)->text(), linha[c]);
        }, &visto);
        // visualRect answers in viewport coordinates, which is why the clicks go to the viewport
        // and not to the grid.
        const QRect r = p->grdAberto->visualRect(p->qryAberto->index(0, 1));
        // A cell scrolled out of view would make the clicks miss, so this fails first with a
        // clearer cause.
        QVERIFY(p->grdAberto->viewport()->rect().contains(r.center()));
        // A plain click comes first, because an item view accepts a double click only on the cell
        // that was pressed last.
        QTest::mouseClick(p->grdAberto->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(p->grdAberto->viewport(), Qt::LeftButton, {}, r.center());
        QVERIFY(visto);
        // The closed screen must be gone from the registry, or current() would go on returning it.
        QVERIFY(!ScreenRegistry::current(QStringLiteral("TfrmPedidoConsulta2")));

        // Settled row by Enter.
        aoAbrir(QStringLiteral("TfrmPedidoConsulta"), [](TfrmPedidoConsulta *f) {
            QCOMPARE(f->lblPedido->text(), QStringLiteral("105"));
            QCOMPARE(f->qryItens->rowCount(), 1);
            QCOMPARE(f->qryItens->item(0, 1)->text(), QStringLiteral("CORRENTE FOLHEADA"));
        }, &visto);
        // Closing the order screen can leave tela inactive, and a widget in an inactive window
        // does not get keyboard focus.
        QApplication::setActiveWindow(&tela);
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        UiTest::foca(p->grdQuitado);
        QTRY_VERIFY(p->grdQuitado->hasFocus());
        // Row 1 is title 105, the only settled title of kJose that has an order in the fixture.
        p->grdQuitado->setCurrentIndex(p->qryQuitado->index(1, 0));
        QTest::keyClick(p->grdQuitado, Qt::Key_Return);
        // aoAbrir set visto back to false when it was called, so the first screen cannot satisfy
        // this check.
        QVERIFY(visto);
        QCOMPARE(dialogs->shown.size(), 0);
    }

    void orderViewRefused_data()
    {
        QTest::addColumn<bool>("aberto");
        QTest::addColumn<int>("linha");   // -1: no row chosen
        QTest::addColumn<QString>("aviso");
        // Row 4 is the last of the open grid, the title without an order number.
        QTest::newRow("avulso") << true << 4 << QStringLiteral("Este lançamento é avulso, não está vinculado a um pedido.");
        QTest::newRow("no row") << false << -1 << QStringLiteral("Não há item selecionado");
    }

    void orderViewRefused()
    {
        QFETCH(bool, aberto);
        QFETCH(int, linha);
        PainelAnaliseCredito p;
        p.carrega(kJose);
        QTableView *g = aberto ? p.grdAberto : p.grdQuitado;
        // An invalid index clears the current row, which is how "nothing selected" is set up.
        g->setCurrentIndex(linha < 0 ? QModelIndex() : g->model()->index(linha, 0));
        p.abrePedido(aberto);
        // Exactly one message: a refusal must not be followed by a second warning.
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->shown[0].kind, Dialogs::Kind::Warning);
        QTEST(dialogs->last(), "aviso");
    }

    void print_data()
    {
        QTest::addColumn<bool>("semChequePre");
        QTest::addColumn<bool>("somenteAbertos");
        QTest::addColumn<int>("linhasAbertas");
        QTest::addColumn<QString>("totAberto");
        QTest::addColumn<QString>("totAtraso");
        QTest::addColumn<QString>("qtAtrasados");
        QTest::addColumn<QString>("maxAtraso");
        // The plain string literals reach the QString columns because QTestData turns them into
        // QString.
        QTest::newRow("all, with settled") << false << false << 5 << "1.050,00" << "550,00" << "3" << "30";
        QTest::newRow("open only") << false << true << 5 << "1.050,00" << "550,00" << "3" << "30";
        QTest::newRow("without pre-dated cheques") << true << false << 4 << "650,00" << "150,00" << "2" << "12";
    }

    void print()
    {
        QFETCH(bool, semChequePre);
        QFETCH(bool, somenteAbertos);
        QFETCH(int, linhasAbertas);
        QFETCH(QString, totAberto);
        PainelAnaliseCredito p;
        p.carrega(kJose);
        // Ticked after carrega(), so the print has to follow the box as it stands when the button
        // is clicked.
        p.chkChequePre->setChecked(semChequePre);
        // Answers the question checked below: true prints only the open titles, false adds the
        // settled list.
        dialogs->answers = {somenteAbertos};
        const Impresso r = imprime(p);
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->last(), QStringLiteral("Imprimir somente os títulos em aberto?"));
        QCOMPARE(r.titulo, QStringLiteral("Análise de Crédito"));
        QCOMPARE(r.paginas.size(), 1);
        const QStringList &l = r.paginas[0];
        // A page comes back as 66 lines with the unused ones empty, so the indexes below cannot
        // run past its end.
        QCOMPARE(l.size(), 66);

        // Header, without accents.
        QVERIFY2(l[0].contains(QStringLiteral("Analise de Credito")), qPrintable(l[0]));
        QCOMPARE(l[0].startsWith(QStringLiteral("Nao Colocar o Cheque")), semChequePre);
        // The left field fills 49 columns, so the right one starts at column 50.
        QCOMPARE(l[2], QStringLiteral("Cliente.: JOSE DA SILVA").leftJustified(49) + "CPF.....: 123.456.789-09");
        QCOMPARE(l[3], QStringLiteral("Endereco: RUA DAS FLORES, 10").leftJustified(49)
                           + "Telefone: (85)3222-1100/(85)9999-0000");
        QCOMPARE(l[4], QStringLiteral("Bairro..: CENTRO").leftJustified(49) + "Cidade..: FORTALEZA - CE");
        QCOMPARE(l[5], QString(96, QLatin1Char('-')));

        // Open titles from line 8, heads two lines down, most late first.
        QCOMPARE(l[7].trimmed(), QStringLiteral("Contas Receber em Aberto:"));
        QCOMPARE(l[9], QStringLiteral("Moeda").leftJustified(29) + QStringLiteral("Dt.Fatur.").leftJustified(15)
                           + QStringLiteral("Vencimento").leftJustified(19) + QStringLiteral("Atraso").leftJustified(27)
                           + "Valor");
        // Heads and row both end at column 95 (29 + 15 + 24 + 2 + 19 + 6), which lines the amount
        // up under the end of "Valor".
        QCOMPARE(l[10], QStringLiteral("DUPLICATA").leftJustified(29) + br(hoje.addDays(-40)).leftJustified(15)
                            + br(hoje.addDays(-10)).leftJustified(24) + "10" + QString(19, ' ') + "100,00");
        // The title due today is printed red, the one due ahead is not.
        const int linhaHoje = semChequePre ? 13 : 14;
        QVERIFY(l[linhaHoje - 1].contains(br(hoje)));
        QVERIFY(l[linhaHoje - 1].contains(QStringLiteral(" 00 ")));
        QVERIFY(linhaVermelha(r.pagina1, 11));
        QVERIFY(linhaVermelha(r.pagina1, linhaHoje));
        QVERIFY(!linhaVermelha(r.pagina1, linhaHoje + 1));
        QVERIFY(l[linhaHoje].contains(QStringLiteral("-20")));
        // The dashed rule has ink but no red, which shows that the detector does not answer yes to
        // just any printed line.
        QVERIFY(!linhaVermelha(r.pagina1, 6));

        // From here linha is the index of the last row printed. Titles start at index 10, so five
        // of them end at 14.
        int linha = 9 + linhasAbertas;
        if (!somenteAbertos) {
            linha += 2;
            QCOMPARE(l[linha].trimmed(), QStringLiteral("Contas Receber Quitado:"));
            QVERIFY(l[linha + 2].startsWith(QStringLiteral("Moeda")));
            QVERIFY(l[linha + 3].startsWith(QStringLiteral("CHEQUE")));
            QVERIFY(l[linha + 3].contains(QStringLiteral("30")));
            QVERIFY(l[linha + 3].endsWith(QStringLiteral("80,00")));
            // From the list's title, two lines lead to the heads and three more to the last
            // settled row: 16 + 5 = 21.
            linha += 2 + 3;
        } else {
            QVERIFY(!r.paginas[0].join('\n').contains(QStringLiteral("Quitado:")));
        }

        // Summary.
        QCOMPARE(l[linha + 2].trimmed(), QStringLiteral("Resumo:"));
        const QString compras = l[linha + 3];
        QVERIFY2(compras.startsWith(QStringLiteral("Total em Compras:   1.530,00")), qPrintable(compras));
        // The summary has three blocks, starting at offsets 0, 39 and 69, each with a 17-character
        // label. Cutting by position checks the alignment as well as the text.
        QCOMPARE(compras.mid(39, 17), QStringLiteral("Total em Aberto.:"));
        QTEST(compras.mid(59, 9).trimmed(), "totAberto");
        QCOMPARE(compras.mid(69, 17), QStringLiteral("Total em Atraso.:"));
        QTEST(compras.mid(89, 9).trimmed(), "totAtraso");
        const QString quitado = l[linha + 4];
        QVERIFY2(quitado.startsWith(QStringLiteral("Total Quitado...:     480,00")), qPrintable(quitado));
        QCOMPARE(quitado.mid(39, 17), QStringLiteral("Maximo Atraso...:"));
        QTEST(quitado.mid(64, 2), "maxAtraso");
        QCOMPARE(quitado.mid(69, 17), QStringLiteral("Qtde. Atrasados.:"));
        QTEST(quitado.mid(94).trimmed(), "qtAtrasados");
        QCOMPARE(l[linha + 6], QStringLiteral("Lim. Credito....:   2.000,00"));
        QCOMPARE(l[linha + 7], QStringLiteral("Lim. Utilizado..:") + totAberto.rightJustified(11));
        QCOMPARE(l[linha + 8], QStringLiteral("Lim. Disponivel.:     950,00"));
        // Nothing may follow the limits down to the foot of the page.
        for (int i = linha + 9; i < 66; ++i)
            QCOMPARE(l[i], QString());
    }

    // The customer's head holds the widest values the fields take (an
    // 80-character name, a 50-character street with a 20-character number,
    // both phones, a 30-character district and city): every text whole, none
    // over another or past the page. Short values keep the right field at 50.
    void printWideHead_data()
    {
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("cidade");
        // Where the right field of lines 3, 4 and 5 starts: 50, or one column
        // past a left text too long for 49 columns even at 20 cpi.
        QTest::addColumn<QList<int>>("colunas");
        // Has no accents, since the page prints without them and its text is compared with this
        // input. left(n) cuts it to the width a row needs.
        const QString nome80 = QStringLiteral("COMERCIAL DE ALIMENTOS BOA ESPERANCA LTDA ME FILIAL NORTE SUL LESTE OESTE CENTR");
        QTest::newRow("short values") << QStringLiteral("ANA") << QStringLiteral("111.444.777-35") << QStringLiteral("RUA A")
                                      << QStringLiteral("1") << QStringLiteral("CRATO") << QList<int>{50, 50, 50};
        // "Cliente.: " and 40 characters make 50, one too many for 49 columns. At 20 cpi against
        // the grid's 12 they take 50 x 12 / 20 = 30 columns, so the right field stays at 50.
        QTest::newRow("40-character name, narrowed")
            << nome80.left(40) << QStringLiteral("111.444.777-35") << QStringLiteral("RUA A") << QStringLiteral("1")
            << QStringLiteral("CRATO") << QList<int>{50, 50, 50};
        // "Cliente.: " + 80 characters at 20 cpi: 54 columns.
        QTest::newRow("80-character name and a company") << nome80 << QStringLiteral(".") << QStringLiteral("RUA A")
                                                         << QStringLiteral("1") << QStringLiteral("CRATO")
                                                         << QList<int>{56, 50, 50};
        // "Endereço: " + 50 + ", " + 20 characters at 20 cpi: 50 columns.
        QTest::newRow("widest street, number and city")
            << QStringLiteral("ANA") << QStringLiteral("111.444.777-35") << nome80.left(50) << nome80.left(20)
            << nome80.left(30) << QList<int>{50, 52, 50};
    }
    void printWideHead()
    {
        QFETCH(QString, cliente);
        QFETCH(QString, cpf);
        QFETCH(QString, endereco);
        QFETCH(QString, numero);
        QFETCH(QString, cidade);
        QFETCH(QList<int>, colunas);
        constexpr int codcli = 60;
        // The slot runs once per data row with the same code, so the customer of the previous row
        // has to go before the insert.
        Db::exec(QStringLiteral("delete from cadcliente where codcli = ?"), {codcli});
        Db::exec(QStringLiteral("insert into cadcliente (codcli, cliente, cpf, cnpj, endereco, numero, bairro, cidade, uf,"
                                " tel1, tel2, limcred) values (?,?,?,'11.222.333/0001-8144',?,?,?,?,'CE',"
                                " '(85)93222-11001','(85)99999-00001', 999999.99)"),
                 {codcli, cliente, cpf, endereco, numero, cidade, cidade});
        PainelAnaliseCredito p;
        p.carrega(codcli);
        dialogs->answers = {true};
        Impresso r;
        // The print runs inside the fault check, so the faults and the captured page come from the
        // same run.
        const QStringList faltas = PrintFaults::of([&] { r = imprime(p); });
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        QCOMPARE(r.paginas.size(), 1);
        const QStringList &l = r.paginas[0];
        // The page's text puts each character of a narrowed text in a column
        // of its own: the right field's label is the last text written
        // there, the left text's start is its own.
        const QString rotulo = cpf == QLatin1String(".") ? QStringLiteral("CNPJ....:") : QStringLiteral("CPF.....:");
        // Only the first 20 characters are compared, as a narrowed text may have its later columns
        // overwritten by the right field.
        QVERIFY2(l[2].startsWith(QStringLiteral("Cliente.: ") + cliente.left(20)), qPrintable(l[2]));
        QVERIFY2(l[3].startsWith(QStringLiteral("Endereco: ") + endereco.left(20)), qPrintable(l[3]));
        // indexOf counts from 0 and the columns from 1. A missing label gives -1 + 1 = 0, which
        // matches no expected column.
        QCOMPARE(l[2].indexOf(rotulo) + 1, colunas.at(0));
        QCOMPARE(l[3].indexOf(QStringLiteral("Telefone:")) + 1, colunas.at(1));
        QCOMPARE(l[4].indexOf(QStringLiteral("Cidade..:")) + 1, colunas.at(2));
    }

    // A long list goes on on the next page under the repeated header and
    // column heads; a company shows its CNPJ.
    void printLongList()
    {
        // Due from today back to 69 days ago, 70 titles, which is more than one page can hold.
        for (int i = 0; i < 70; ++i)
            titulo(kEmpresa, 1000 + i, 3, {}, -i, {}, 10);
        PainelAnaliseCredito p;
        p.carrega(kEmpresa);
        QCOMPARE(p.qryAberto->rowCount(), 70);
        dialogs->answers = {true};
        const Impresso r = imprime(p);
        QCOMPARE(r.paginas.size(), 2);
        for (const QStringList &l : r.paginas) {
            QVERIFY(l[0].contains(QStringLiteral("Analise de Credito")));
            QVERIFY2(l[2].contains(QStringLiteral("CNPJ....: 11.222.333/0001-81")), qPrintable(l[2]));
            QVERIFY(l[7].startsWith(QStringLiteral("Moeda")) || l[7].contains(QStringLiteral("Aberto:")));
        }
        // Page 1: title, heads on 10, titles on 11..64; page 2 heads on 8.
        QVERIFY(r.paginas[0][63].endsWith(QStringLiteral("10,00")));
        QCOMPARE(r.paginas[0][64], QString());
        QVERIFY(r.paginas[1][7].startsWith(QStringLiteral("Moeda")));
        int titulos = 0;
        for (const QStringList &l : r.paginas)
            for (const QString &s : l)
                titulos += s.startsWith(QStringLiteral("DUPLICATA"));
        QCOMPARE(titulos, 70);
        QVERIFY(r.paginas[1].join('\n').contains(QStringLiteral("Resumo:")));
    }

    // The open list ends at the foot of page 1: the settled list starts on
    // page 2 with its title and heads together.
    void printSettledListNotOrphaned()
    {
        for (int i = 0; i < 52; ++i)
            titulo(kLoja, 2000 + i, 3, {}, i, {}, 10);
        titulo(kLoja, 2100, 1, QStringLiteral("3"), -10, -5, 70);
        PainelAnaliseCredito p;
        p.carrega(kLoja);
        // The settled list must be printed here, so the question about open titles only is
        // answered no.
        dialogs->answers = {false};
        const Impresso r = imprime(p);
        QCOMPARE(r.paginas.size(), 2);
        QVERIFY(r.paginas[0][61].startsWith(QStringLiteral("DUPLICATA")));   // line 62, the last open title
        QVERIFY(!r.paginas[0].join('\n').contains(QStringLiteral("Quitado:")));
        QCOMPARE(r.paginas[1][7].trimmed(), QStringLiteral("Contas Receber Quitado:"));
        QVERIFY(r.paginas[1][9].startsWith(QStringLiteral("Moeda")));
        QVERIFY(r.paginas[1][10].startsWith(QStringLiteral("DUPLICATA")));
        QVERIFY(r.paginas[1][10].endsWith(QStringLiteral("70,00")));
    }
};

// Creates the QApplication the widgets need and runs the slots. The moc output is included below
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TstAnaliseCredito)
#include "tst_analisecredito.moc"
