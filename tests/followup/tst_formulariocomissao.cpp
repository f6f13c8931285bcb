/*
 * Opens the commission form on seeded data, works it with keys, clicks and menu actions, and
 * compares grids, totals, printed text and database rows with worked figures. The database is
 * created once and the clock held at 31/03/2024, while fixture() and a new dialog recorder come
 * before each test and data row, since some tests pay or rewrite commissions. The conference tests
 * register a handler first, press Enter on a seller, and check what the handler copied out. Order
 * 100 carries 6,00 for ANA SILVA and 4,00 for BETO SOUZA; order 101 carries 3,33 for BETO.
 */
#include "followup/tfrmformulariocomissao.h"
#include "followup/tfrmrelconfcomissao.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "platform/textpage.h"
#include "shell/gradelista.h"
#include "shell/maskeddateedit.h"
#include "tests/common/printfaults.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"
#include "tests/followup/fixturecomissoes.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
// Joins the texts the model gives for a row with spaces, one string per row. An expected "1 ANA
// SILVA 6,00" therefore fixes column order and number format, but not where one cell ends and the
// next begins.
QStringList linhas(const GradeLista *g)
{
    QStringList l;
    for (int i = 0; i < g->quantidade(); ++i) {
        QStringList c;
        for (int j = 0; j < g->modelo()->columnCount(); ++j)
            c << g->modelo()->texto(i, j);
        l << c.join(QLatin1Char(' '));
    }
    return l;
}
} // namespace

// The billed-item commission form driven from its widgets.
class TstFormularioComissao : public QObject
{
    Q_OBJECT

    std::unique_ptr<RecordingDialogs> dialogs;

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::createFresh(QStringLiteral("tst_formulariocomissao"));
        // The form opens with D1 on the first day of the current month, so the expected 01/03/2024
        // and the March figures hold only while the clock stands in that month.
        Clock::setFixed(QDateTime(QDate(2024, 3, 31), QTime(10, 0)));
        // The account row and the contacomissao parameter must carry the same number, 30.
        Db::exec(QStringLiteral("INSERT INTO cadcontagerencial (codconta, descricao) VALUES (30, 'COMISSOES')"));
        Db::exec(QStringLiteral("UPDATE cadparametos SET contacomissao = 30"));
        Db::exec(QStringLiteral("DELETE FROM cadprod"));
        Db::exec(QStringLiteral("INSERT INTO cadprod (codprod, descricao) VALUES (1, 'CADEIRA')"));
    }
    void cleanupTestCase() { Clock::clearFixed(); }
    void init()
    {
        fixture();
        dialogs = std::make_unique<RecordingDialogs>();
    }
    // Destroying the recorder here keeps two from being alive at once: the assignment in init()
    // builds the new one before it would release the old.
    void cleanup() { dialogs.reset(); }

    void sinteticoPorPeriodo_data()
    {
        QTest::addColumn<QString>("d1");
        QTest::addColumn<QString>("d2");
        QTest::addColumn<QStringList>("esperadas");
        QTest::addColumn<QString>("total");
        QTest::newRow("ao abrir") << "" << "" << QStringList{"1 ANA SILVA 6,00", "2 BETO SOUZA 7,33"} << "13,33";
        // BETO drops from 7,33 to 4,00 because the 3,33 of order 101 falls out, although
        // analiticos() shows that order dated 02/03/2024. The summary's period therefore does not
        // go by the order date.
        QTest::newRow("até 05/03") << "01032024" << "05032024" << QStringList{"1 ANA SILVA 6,00", "2 BETO SOUZA 4,00"}
                                   << "10,00";
        QTest::newRow("abril") << "01042024" << "30042024" << QStringList{"1 ANA SILVA 2,50"} << "2,50";
    }
    void sinteticoPorPeriodo()
    {
        QFETCH(QString, d1);
        QFETCH(QString, d2);
        QFETCH(QStringList, esperadas);
        QFETCH(QString, total);
        TfrmFormularioComissao f;
        UiTest::show(&f);
        QCOMPARE(f.D1->text(), QStringLiteral("01/03/2024"));
        // An empty d1 leaves the dates and the search button alone, so that row checks the list
        // the form loads by itself on opening.
        if (!d1.isEmpty()) {
            UiTest::type(f.D1, d1);
            UiTest::type(f.D2, d2);
            QTest::mouseClick(f.btnPesquisar, Qt::LeftButton);
        }
        QCOMPARE(linhas(f.DBGrid1), esperadas);
        QCOMPARE(f.lblTotal->text(), total);
        QString texto;
        for (const QStringList &pagina : f.Relatorio().pageTexts())
            texto += pagina.join(QLatin1Char('\n'));
        QVERIFY2(texto.contains(QStringLiteral("Relação de Comissão a Pagar")), qPrintable(texto));
        // The report's heads, and its total after the rows.
        QVERIFY2(texto.contains(QStringLiteral("Código | Funcionário | Valor")), qPrintable(texto));
        // The line breaks around the total prove it stands on a line of its own, directly above
        // the footer of a single page.
        QVERIFY2(texto.contains(QStringLiteral("\nTotal: ") + total + QStringLiteral("\nPágina 1 de 1")), qPrintable(texto));
        QVERIFY(!texto.contains(QStringLiteral("Total geral")));
    }

    // One seller's lines per order and per product, period on the order date.
    void analiticos()
    {
        TfrmFormularioComissao f;
        UiTest::show(&f);
        UiTest::foca(f.cbVendedorPedido);
        QTest::keyClick(f.cbVendedorPedido, Qt::Key_Down);   // ANA SILVA
        QTest::keyClick(f.cbVendedorPedido, Qt::Key_Down);   // BETO SOUZA
        QCOMPARE(f.cbVendedorPedido->currentText(), QStringLiteral("BETO SOUZA"));
        QCOMPARE(linhas(f.DBGrid2), (QStringList{"01/03/2024 100 4,00", "02/03/2024 101 3,33"}));
        UiTest::foca(f.cbVendedorProduto);
        QTest::keyClick(f.cbVendedorProduto, Qt::Key_Down);
        QTest::keyClick(f.cbVendedorProduto, Qt::Key_Down);
        // Both of BETO's lines sell product 1, so they fold into one row: 80,00 + 100,00 = 180,00
        // sold and 4,00 + 3,33 = 7,33 commission.
        QCOMPARE(linhas(f.DBGrid3), (QStringList{"1 CADEIRA 2,0 180,00 7,33"}));
    }

    void gerar()
    {
        TfrmFormularioComissao f;
        UiTest::show(&f);
        f.DBGrid1->selectRow(1);   // BETO SOUZA, 7,33
        dialogs->answers = {false};
        f.findChild<QAction *>(QStringLiteral("Gerar1"))->trigger();
        QCOMPARE(dialogs->last(), QStringLiteral("Operação abortada com sucesso."));
        // Refusing the confirmation must leave no payable behind. The count also relies on
        // contaspagar being empty when the test starts.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM contaspagar")).toInt(), 0);

        // Dates typed after the search do not change what is paid.
        UiTest::type(f.D2, QStringLiteral("05032024"));
        dialogs->answers = {true};
        f.findChild<QAction *>(QStringLiteral("Gerar1"))->trigger();
        QCOMPARE(dialogs->last(), QStringLiteral("Comissão lançada com sucesso."));
        // 7,33 is the sum for the searched period. Had the end date typed afterwards counted, the
        // payable would be 4,00 and just one line would be marked as paid below.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT valor FROM contaspagar WHERE codfunc = 2")).toDouble(), 7.33);
        QCOMPARE(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM pedidoitens WHERE dtpagcomissao IS NOT NULL")).toInt(), 2);
        // ANA's 6,00 is the same for either end date, so this line shows that the list was
        // refreshed and BETO left it, not which period was used.
        QCOMPARE(linhas(f.DBGrid1), (QStringList{"1 ANA SILVA 6,00"}));
    }

    // Enter on a seller opens the conference of the orders he sold: the
    // other seller's line of his order shows too. A line's new percentage
    // leaves the order alone and comes back in the form's list.
    void conferencia()
    {
        // The widest quantity a line holds, which the print's checker
        // measures against the rules of its box.
        Db::exec(QStringLiteral("UPDATE pedidoitens SET qt = 99999.999 WHERE numped = 100"));
        TfrmFormularioComissao f;
        UiTest::show(&f);
        f.DBGrid1->selectRow(0);   // ANA SILVA
        bool visto = false;
        QStringList lidas;
        QString impresso;
        QStringList faltas;
        // The handler has to be registered before Enter is pressed, because it runs while the
        // conference is open. Results go into outer variables, as a failing QCOMPARE in the lambda
        // returns from the lambda and not from the test.
        UiTest::quandoAberta<TfrmRelConfComissao>(
            [&](TfrmRelConfComissao *c) {
                QCOMPARE(c->D1->text(), QStringLiteral("01/03/2024"));
                QCOMPARE(c->lblVendedor->text(), QStringLiteral("Vendedor(a): ANA SILVA"));
                c->DBGrid1->selectRow(0);
                c->pede = [] { return std::optional<QString>(QStringLiteral("10")); };
                c->findChild<QAction *>(QStringLiteral("AlterarPercentual1"))->trigger();
                for (const QSqlRecord &r : c->DBGrid1->modelo()->registros())
                    lidas << QStringLiteral("%1 %2 %3").arg(r.value(QStringLiteral("numped")).toString(),
                                                            r.value(QStringLiteral("codfunc")).toString(),
                                                            QString::number(r.value(QStringLiteral("vlcomissao")).toDouble()));
                TextPrinter::setOutput([&](const TextPrinter &doc) { impresso = doc.plainText(); });
                faltas = PrintFaults::of([c] { QTest::mouseClick(c->btnImprimir, Qt::LeftButton); });
                // The output callback holds references to this test's local variables, so it must
                // be removed before they go out of scope.
                TextPrinter::setOutput({});
                c->close();
            },
            &visto);
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
        QVERIFY(visto);
        QCOMPARE(lidas, (QStringList{"100 1 12", "100 2 4"}));
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        QVERIFY2(impresso.contains(QStringLiteral("Total da Venda: 200,00")), qPrintable(impresso));
        QVERIFY(impresso.contains(QStringLiteral("Total da Comissao: 16,00")));
        // The order still holds the old 6,00 + 4,00 = 10,00, while its lines now add up to 16,00.
        QCOMPARE(Db::scalar(QStringLiteral("SELECT vlcomissao FROM pedido WHERE numped = 100")).toDouble(), 10.0);
        QCOMPARE(linhas(f.DBGrid1), (QStringList{"1 ANA SILVA 12,00", "2 BETO SOUZA 7,33"}));
    }

    // Prices, totals and commissions of 9.999.999,99 (or a line taken back,
    // -9.999.999,99) stay inside their cells: the rule before a cell never
    // runs through a figure, and every figure prints whole.
    void conferenciaLarga_data()
    {
        QTest::addColumn<double>("valor");
        QTest::newRow("9.999.999,99") << 9999999.99;
        QTest::newRow("-9.999.999,99") << -9999999.99;
    }
    void conferenciaLarga()
    {
        QFETCH(double, valor);
        Db::exec(QStringLiteral("UPDATE pedidoitens SET ptabela = 9999999.99, punit = 9999999.99, qt = 99999.999,"
                                " vlliq = ?, vlcomissao = ? WHERE coditem = 1001"),
                 {valor, valor});
        TfrmFormularioComissao f;
        UiTest::show(&f);
        f.DBGrid1->selectRow(0);   // ANA SILVA
        bool visto = false;
        QStringList escritos, faltas;
        UiTest::quandoAberta<TfrmRelConfComissao>(
            [&](TfrmRelConfComissao *c) {
                TextPrinter::setOutput([&](const TextPrinter &doc) { escritos << PrintFaults::written(doc); });
                faltas = PrintFaults::of([c] { QTest::mouseClick(c->btnImprimir, Qt::LeftButton); });
                TextPrinter::setOutput({});
                c->close();
            },
            &visto);
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
        QVERIFY(visto);
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        const QString texto = FormatFloat(QStringLiteral("##,##0.00"), valor);
        // The price and the list price; the line's total and its commission.
        QCOMPARE(escritos.count(QStringLiteral("9.999.999,99")), valor > 0 ? 4 : 2);
        // The counts match whole written pieces, so "-9.999.999,99" is not counted as
        // "9.999.999,99". A positive value gives four equal texts, and both comparisons then look
        // at the same ones; a negative value splits them into two prices and two negative amounts.
        QCOMPARE(escritos.count(texto), valor > 0 ? 4 : 2);
        QVERIFY2(escritos.contains(QStringLiteral("100,00")), qPrintable(escritos.join(QLatin1Char('\n'))));
    }
};

// The class is declared in a .cpp with Q_OBJECT, so the generated .moc has to be included after it
// for the test to link.
QTEST_MAIN(TstFormularioComissao)
#include "tst_formulariocomissao.moc"
