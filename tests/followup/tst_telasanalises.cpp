/*
 * Types into the instalment calculator and the product and customer ranking screens, and compares
 * the texts they show or print with figures worked out from a small set of sales. The March 2026
 * sales are inserted once and shared by the tests, so tests that need other data use May or June,
 * or put back what they changed. Each test opens its own form with a dialog recorder alive, which
 * lets it prove that no message appeared or read the one that did. The prefix filter is checked
 * against the database's own LIKE instead of a fixed list.
 */
#include "followup/tfrmabc.h"
#include "followup/tfrmanfinanciamentoprice.h"

#include "platform/db.h"
#include "platform/like.h"
#include "platform/numbers.h"
#include "platform/textpage.h"
#include "shell/gradelista.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"
#include "tests/common/testdb.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/uitest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Replaces the text of a field as a person does: select all, type.
void digita(QLineEdit *e, const QString &texto)
{
    // Focus comes first because the keys are meant for the field as a focused user would reach it.
    // The Backspace removes the whole selection, so an empty text leaves the field empty instead
    // of keeping its old value.
    UiTest::foca(e);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, texto);
}

// "code perc" of each row of a ranking grid, as shown.
QStringList linhas(const GradeLista *g)
{
    QStringList out;
    // The share is taken as the last column, whatever the number of columns, so one helper serves
    // both the product and the customer grid. A new column placed after it would break the
    // expected texts.
    const int perc = int(g->modelo()->colunas().size()) - 1;
    for (int i = 0; i < g->quantidade(); ++i)
        out << g->modelo()->texto(i, 0) + QLatin1Char(' ') + g->modelo()->texto(i, perc);
    return out;
}

// Sets the dates directly instead of typing them. Both ends matter: order 5 is billed on the first
// day of this period.
void periodo(MaskedDateEdit *d1, MaskedDateEdit *d2)
{
    d1->setDate(QDate(2026, 3, 1));
    d2->setDate(QDate(2026, 3, 31));
}

} // namespace

// The sales analyses' screens, driven as a person does.
class TstTelasAnalises : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Expected texts use a decimal comma and a dot for thousands. The default is set before
        // any form is built, since a QLocale made without arguments follows it from then on.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(QStringLiteral("tst_telasanalises"));
        // March 2026: what each ranking must count and leave out.
        Db::exec("INSERT INTO cadprod (codprod, descricao) VALUES (1, 'ANEL'), (2, 'BRINCO'), (3, 'COLAR'),"
                 " (4, 'ANEL OURO')");
        Db::exec("INSERT INTO cadcliente (codcli, cliente) VALUES (10, 'ANA'), (11, 'BIA'), (12, 'CONSUMIDOR')");
        Db::exec("INSERT INTO cadfunc (codfunc, nome, apelido, recebecomissao) VALUES (20, 'JOAO SILVA', 'JOAO', 'S'),"
                 " (21, 'MARIA', NULL, 'S'), (22, 'X', NULL, 'S')");
        Db::exec("UPDATE cadparametos SET CodCliConsumidor = 12");
        // Products go by the billing date and customers by the order date, so orders 2 and 5
        // straddle the month to tell the two apart. Both rankings need a billed order with
        // Estatistica 'S'.
        Db::exec("INSERT INTO pedido (numped, codcli, codfunc, dtpedido, dtfatura, vlliquido, Estatistica) VALUES"
                 " (1, 10, 20, '2026-03-05', '2026-03-05', 300, 'S'),"   // counted by both
                 " (2, 11, 21, '2026-03-10', '2026-04-02', 100, 'S'),"   // billed after: customers only
                 " (3, 12, 20, '2026-03-12', '2026-03-12', 50, 'S'),"    // the consumer: products only
                 " (4, 10, 21, '2026-03-15', '2026-03-15', 200, 'N'),"   // not counted
                 " (5, 11, 20, '2026-02-20', '2026-03-01', 90, 'S'),"    // ordered before: products only
                 " (6, 10, 20, '2026-03-20', NULL, 999, 'S'),"           // not billed
                 " (7, 11, 21, '2026-03-25', '2026-03-26', 60, 'S')");
        // For products billed in March the quantities are 3, 0, 1 and 4 for codes 1 to 4, 8 in
        // all. The values are 250, 80, 60 and 110, 500 in all. Changing a line here changes the
        // expected shares of several tests.
        Db::exec("INSERT INTO pedidoitens (numped, codprod, qt, vlliq) VALUES (1, 1, 2, 200), (1, 2, 1, 100),"
                 " (2, 3, 1, 100), (3, 1, 1, 50), (4, 2, 5, 200), (5, 4, 4, 110), (5, 2, -1, -20), (6, 3, 9, 999),"
                 " (7, 3, 1, 60)");
    }

    void priceCalcula_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("taxa");
        QTest::addColumn<QString>("parcelas");
        QTest::addColumn<QString>("prestacao");
        QTest::addColumn<QString>("juros");
        QTest::addColumn<QString>("final");
        // The coefficient is expected with at most 15 significant digits and no trailing zeros, so
        // 1 % over one instalment reads "1,01".
        QTest::addColumn<QString>("coeficiente");
        // With i = 0,02 and n = 12 the coefficient i / (1 - (1 + i)^-n) is 0,09455959..., so the
        // instalment is 94,56. Twelve unrounded instalments give 1.134,72, and the interest is
        // that less the 1.000,00 financed.
        QTest::newRow("2 %, 12 x") << "1.000,00" << "2,00" << "12" << "94,56" << "134,72" << "1.134,72"
                                  << "0,0945595966229514";
        QTest::newRow("1 %, once") << "500,00" << "1,00" << "1" << "505,00" << "5,00" << "505,00" << "1,01";
        // The final value is the instalment as computed (340,0221...) times
        // the count, not the instalment shown times the count (1.020,06).
        QTest::newRow("1 %, 3 x") << "1.000,00" << "1,00" << "3" << "340,02" << "20,07" << "1.020,07"
                                 << "0,340022111481468";
        // No interest: the instalments give back the value financed.
        QTest::newRow("no interest") << "1.000,00" << "0" << "3" << "333,33" << "0,00" << "1.000,00"
                                    << "0,333333333333333";
        QTest::newRow("3 %, 7 x") << "1.000,00" << "3,00" << "7" << "160,51" << "123,54" << "1.123,54"
                                 << "0,160506353754272";
        // A fractional count is used as typed, in the power and the products.
        QTest::newRow("2,5 instalments") << "1.000,00" << "2,00" << "2,5" << "414,07" << "35,17" << "1.035,17"
                                        << "0,41406930591158";
        // The keypad's decimal key: "2.5" is 2,5 %, never 25 %.
        QTest::newRow("rate point") << "1.000,00" << "2.5" << "12" << "97,49" << "169,85" << "1.169,85"
                                   << "0,0974871269883382";
    }
    void priceCalcula()
    {
        QFETCH(QString, valor);
        QFETCH(QString, taxa);
        QFETCH(QString, parcelas);
        RecordingDialogs dialogs;
        TfrmAnFinanciamentoPRICE f;
        UiTest::show(&f);
        // The opening values are part of the test, and digita() then has to replace them: typing
        // after "1,00" without clearing would give another rate.
        QCOMPARE(f.ValorP->text(), QString("0,00"));
        QCOMPARE(f.TaxaP->text(), QString("1,00"));
        QCOMPARE(f.Prestacao->text(), QString("1"));
        digita(f.ValorP, valor);
        digita(f.TaxaP, taxa);
        digita(f.Prestacao, parcelas);
        f.btnCalcular->click();
        // Checked before the results so that a refused field is reported with its own message and
        // not as a wrong figure.
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
        // QTEST compares with the column of that name in the current data row, so the names must
        // match those added in the data function.
        QTEST(f.LPrestacaoC->text(), "prestacao");
        QTEST(f.LJurosC->text(), "juros");
        QTEST(f.LValorC->text(), "final");
        QTEST(f.Label2->text(), "coeficiente");
    }

    // A field that does not parse, a rate with more decimals than it keeps,
    // a negative rate or no instalments are refused by the kit's reader
    // naming the field; the results keep the previous calculation.
    void priceRecusa_data()
    {
        // Holds the object name of the input, which the test passes to findChild. Renaming a
        // field's object would make the lookup return null.
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        // Shared by the rate with too many decimals and the negative rate, since the same message
        // states both the range and the four decimals allowed.
        const QString taxa = QStringLiteral("O valor digitado em \"Taxa Mensal\" não é válido: informe um valor de"
                                            " 0,0000 a 99.999.999.999,9999, com até 4 casas decimais (ex.: 1,2500).");
        const QString parcelas = QStringLiteral("\"Qt. Prestações\" não é válido");
        QTest::newRow("value") << "ValorP" << "mil" << "\"Valor Financiado\" não é válido";
        QTest::newRow("rate decimals") << "TaxaP" << "2,12345" << taxa;
        QTest::newRow("negative rate") << "TaxaP" << "-1" << taxa;
        QTest::newRow("instalments") << "Prestacao" << "doze" << parcelas;
        QTest::newRow("negative instalments") << "Prestacao" << "-2" << parcelas;
        QTest::newRow("instalment decimals") << "Prestacao" << "2,12345" << parcelas;
        // Zero does parse as a number, so it is refused by a different message from the one for
        // text or a negative count.
        QTest::newRow("zero instalments") << "Prestacao" << "0" << "maior que zero";
    }
    void priceRecusa()
    {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        RecordingDialogs dialogs;
        TfrmAnFinanciamentoPRICE f;
        UiTest::show(&f);
        // A valid calculation is made first so the result labels hold known figures. Without it,
        // the later check that they are unchanged would prove little.
        digita(f.ValorP, "1.000,00");
        digita(f.TaxaP, "2,00");
        digita(f.Prestacao, "12");
        f.btnCalcular->click();
        QCOMPARE(f.LPrestacaoC->text(), QString("94,56"));
        digita(f.findChild<QLineEdit *>(campo), texto);
        f.btnCalcular->click();
        // Exactly one message is expected: a refusal must stop the calculation at once and not
        // lead to a second complaint.
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY2(dialogs.shown[0].text.contains(mensagem), qPrintable(dialogs.shown[0].text));
        QCOMPARE(f.LPrestacaoC->text(), QString("94,56"));
        QCOMPARE(f.LValorC->text(), QString("1.134,72"));
    }

    // Products of the orders billed in the period: by quantity or value,
    // each share of the rows listed (the typed start filters rows and
    // divisor alike); an item taken back lowers its product.
    void abcProdutos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("esperadas");
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QString>("total");
        // Shares are of the 8 units listed: 4/8, 3/8 and 1/8. Product 2 sold one and took one
        // back, so it stays in the list with 0 %.
        QTest::newRow("by quantity") << "" << 0 << QStringList{"4 50,000 %", "1 37,500 %", "3 12,500 %", "2 0,000 %"}
                                     << "8,0" << "500,00";
        QTest::newRow("by value") << "" << 1 << QStringList{"1 50,000 %", "4 22,000 %", "2 16,000 %", "3 12,000 %"}
                                  << "8,0" << "500,00";
        // ANEL keeps products 1 and 4, worth 250 and 110. The divisor becomes 360, so product 1
        // goes from 50 % to 250/360 = 69,444 %.
        QTest::newRow("typed start") << "ANEL" << 1 << QStringList{"1 69,444 %", "4 30,556 %"} << "7,0" << "360,00";
    }
    void abcProdutos()
    {
        QFETCH(QString, texto);
        QFETCH(int, tipo);
        QFETCH(QStringList, esperadas);
        RecordingDialogs dialogs;
        TfrmABCProdutos f;
        UiTest::show(&f);
        periodo(f.dt1, f.dt2);
        QTest::keyClicks(f.Edit1, texto);
        // The option's index is the "tipo" column: 0 ranks by quantity, 1 by value.
        f.RadioGroup1->botao(tipo)->click();
        f.btnPesquisar->click();
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
        QCOMPARE(linhas(f.DBGrid1), esperadas);
        QTEST(f.lblQuantidade->text(), "quantidade");
        QTEST(f.lblTotal->text(), "total");
    }

    // A key narrows the ranking already read: the rows listed are those the
    // server's own prefix LIKE gives (accents and case ignored, "%" and "_"
    // taken as typed, a product without description never listed), in the
    // ranking's order, and the total is theirs.
    void abcFiltraComoOBanco_data()
    {
        QTest::addColumn<QStringList>("antes");   // each typed and erased first
        QTest::addColumn<QString>("texto");
        QTest::newRow("nothing typed") << QStringList() << "";
        QTest::newRow("accents and case") << QStringList() << "ACA";
        QTest::newRow("cedilla typed plain") << QStringList() << "ACU";
        QTest::newRow("accented first letter") << QStringList() << "AG";
        // As a wildcard, "100%" would also list product 105, "100 ALGODAO". Taken as typed it
        // lists only 104.
        QTest::newRow("percent sign") << QStringList() << "100%";
        // Only "A_B" may be listed. An underscore read as a wildcard would bring in "AXB" and each
        // other name that starts with A and has a second character.
        QTest::newRow("underscore") << QStringList() << "A_";
        QTest::newRow("no product") << QStringList() << "ZZ";
        QTest::newRow("cleared after a start") << QStringList{"ACA"} << "";
        QTest::newRow("cleared twice") << QStringList{"A_", "ACA"} << "";
        QTest::newRow("another start after clearing") << QStringList{"100"} << "AG";
    }
    void abcFiltraComoOBanco()
    {
        QFETCH(QStringList, antes);
        // The function runs once per data row on the same database, so the codes may already
        // exist; IGNORE skips them instead of failing.
        QFETCH(QString, texto);
        // May 2026 holds only these sales.
        Db::exec("INSERT IGNORE INTO cadprod (codprod, descricao) VALUES (101, 'Açaí natural'), (102, 'ACAI POLPA'),"
                 " (103, 'açúcar'), (104, '100% ALGODAO'), (105, '100 ALGODAO'), (106, 'A_B'), (107, 'AXB'),"
                 " (108, NULL), (109, 'água')");
        Db::exec("INSERT IGNORE INTO pedido (numped, codcli, codfunc, dtpedido, dtfatura, vlliquido, Estatistica)"
                 " VALUES (101, 10, 20, '2026-05-04', '2026-05-04', 0, 'S')");
        // The lines go in on the first data row only, as a second set would double the sums. Each
        // product has a different value, from 10 to 90, so the expected order has no ties.
        if (Db::scalar("SELECT COUNT(*) FROM pedidoitens WHERE numped = 101").toInt() == 0)
            Db::exec("INSERT INTO pedidoitens (numped, codprod, qt, vlliq) VALUES (101, 101, 1, 10), (101, 102, 2, 20),"
                     " (101, 103, 3, 30), (101, 104, 4, 40), (101, 105, 5, 50), (101, 106, 6, 60), (101, 107, 7, 70),"
                     " (101, 108, 8, 80), (101, 109, 9, 90)");
        QStringList esperadas;
        // The expected list comes from the database itself, with the pattern and escape clause of
        // the platform's LIKE helper. Product 108 drops out because LIKE on a NULL description is
        // not true, even when nothing is typed.
        for (const QSqlRecord &r :
             Db::rows(QStringLiteral("SELECT p.codprod FROM pedidoitens i JOIN pedido d ON d.numped = i.numped"
                                     " JOIN cadprod p ON p.codprod = i.codprod"
                                     " WHERE d.dtfatura BETWEEN '2026-05-01' AND '2026-05-31' AND p.descricao LIKE ?")
                          + QLatin1String(kLikeEscape) + QStringLiteral(" GROUP BY p.codprod ORDER BY SUM(i.vlliq) DESC"),
                      {PadraoPrefixo(texto)}))
            esperadas << r.value(0).toString();
        // Two empty lists would compare equal and hide a broken query or fixture, so only the "ZZ"
        // case and the empty text may expect no rows.
        QVERIFY(texto.isEmpty() || texto == "ZZ" || !esperadas.isEmpty());

        RecordingDialogs dialogs;
        TfrmABCProdutos f;
        UiTest::show(&f);
        f.dt1->setDate(QDate(2026, 5, 1));
        f.dt2->setDate(QDate(2026, 5, 31));
        // Selects the ranking by value, to match the query's ORDER BY. Pesquisar is not pressed in
        // this test, so the rows must come from setting the dates, choosing the option or typing.
        f.RadioGroup1->botao(1)->click();
        for (const QString &inicio : antes) {
            QTest::keyClicks(f.Edit1, inicio);
            // One Backspace per character typed brings the field back to empty, passing through
            // each shorter start on the way.
            for (qsizetype i = 0; i < inicio.size(); ++i)
                QTest::keyClick(f.Edit1, Qt::Key_Backspace);
        }
        QTest::keyClicks(f.Edit1, texto);
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
        QStringList listadas;
        double soma = 0, perc = 0;
        for (int i = 0; i < f.DBGrid1->quantidade(); ++i) {
            // Reads the record's raw numbers, not the displayed texts, so the sum compared with
            // the total carries no display rounding.
            const QSqlRecord r = f.DBGrid1->modelo()->registro(i);
            listadas << r.value("codprod").toString();
            soma += r.value("valor").toDouble();
            perc += r.value("perc").toDouble();
        }
        QCOMPARE(listadas, esperadas);
        QCOMPARE(f.lblTotal->text(), FormatarValor(soma));
        // The shares must add up to 100 to three decimals whatever start is typed, which fails if
        // the divisor still covers rows filtered out. An empty list has no shares to add.
        if (!listadas.isEmpty())
            QCOMPARE(qRound(perc * 1000), 100000);
    }

    // Keys answer from the rows read: a sale billed meanwhile shows at the
    // next search of the period, not at a key.
    void abcTeclaNaoLeDeNovo()
    {
        RecordingDialogs dialogs;
        TfrmABCProdutos f;
        UiTest::show(&f);
        // June has no sales when the test begins, so the first search keeps an empty set of rows.
        f.dt1->setDate(QDate(2026, 6, 1));
        f.dt2->setDate(QDate(2026, 6, 30));
        f.btnPesquisar->click();
        QCOMPARE(f.DBGrid1->quantidade(), 0);
        Db::exec("INSERT INTO pedido (numped, codcli, codfunc, dtpedido, dtfatura, vlliquido, Estatistica)"
                 " VALUES (102, 10, 20, '2026-06-04', '2026-06-04', 0, 'S')");
        Db::exec("INSERT INTO pedidoitens (numped, codprod, qt, vlliq) VALUES (102, 1, 1, 10)");
        // "AN" matches ANEL, the product just sold, so a grid that queried the database at each
        // key would show a row here.
        QTest::keyClicks(f.Edit1, "AN");
        QCOMPARE(f.DBGrid1->quantidade(), 0);
        f.btnPesquisar->click();
        QCOMPARE(linhas(f.DBGrid1), QStringList{"1 100,000 %"});
        QTest::keyClick(f.Edit1, Qt::Key_Backspace);
        QTest::keyClick(f.Edit1, Qt::Key_Backspace);
        // Cleared: every row of the last search, not of the one before.
        QCOMPARE(linhas(f.DBGrid1), QStringList{"1 100,000 %"});
        // The last search holds only ANEL, so "B" empties the grid from the rows in memory.
        QTest::keyClicks(f.Edit1, "B");
        QCOMPARE(f.DBGrid1->quantidade(), 0);
        // Takes the June sale out again so that the shared data is as it was before; the lines are
        // deleted before their order.
        Db::exec("DELETE FROM pedidoitens WHERE numped = 102");
        Db::exec("DELETE FROM pedido WHERE numped = 102");
    }

    // Customers of the billed orders placed in the period, the consumer
    // left out; with a seller, shares of that seller's total.
    void abcClientes_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("vendedor");   // empty: all
        QTest::addColumn<QStringList>("esperadas");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("pedidos");
        // Customer 10 has order 1 (300), customer 11 has orders 2 and 7 (100 + 60). By value that
        // is 300/460 = 65,217 %, and by orders customer 11 leads with 2 of 3.
        QTest::newRow("by value") << 0 << "" << QStringList{"10 65,217 %", "11 34,783 %"} << "460,00" << "03";
        QTest::newRow("by orders") << 1 << "" << QStringList{"11 66,667 %", "10 33,333 %"} << "460,00" << "03";
        // MARIA's counted orders are 2 and 7, both for customer 11. Her order 4 is marked 'N', so
        // it adds neither its 200 nor a second customer.
        QTest::newRow("one seller") << 0 << "MARIA" << QStringList{"11 100,000 %"} << "160,00" << "02";
    }
    void abcClientes()
    {
        QFETCH(int, tipo);
        QFETCH(QString, vendedor);
        QFETCH(QStringList, esperadas);
        RecordingDialogs dialogs;
        TfrmABCClientes f;
        UiTest::show(&f);
        periodo(f.dt1, f.dt2);
        f.RadioGroup1->botao(tipo)->click();
        if (!vendedor.isEmpty()) {
            // The seller list is usable only after this box is ticked, so the click has to come
            // before a seller is chosen.
            f.CheckBox1->click();
            QVERIFY(f.DBLookupComboBox1->isEnabled());
            // Sellers by the name they go by; one of one letter is not offered.
            QCOMPARE(f.DBLookupComboBox1->count(), 2);
            QCOMPARE(f.DBLookupComboBox1->itemText(0), QString("JOAO"));
            // MARIA has no apelido and is found by her nome, while JOAO SILVA is listed under his
            // apelido.
            f.DBLookupComboBox1->setCurrentIndex(f.DBLookupComboBox1->findText(vendedor));
        }
        f.btnPesquisar->click();
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
        QCOMPARE(linhas(f.DBGrid1), esperadas);
        QCOMPARE(f.lblVendedor->text(), vendedor.isEmpty() ? QString("TODOS") : vendedor);
        QTEST(f.lblTotal->text(), "total");
        QTEST(f.lblQuantidade->text(), "pedidos");
    }

    // With no consumer customer set, every customer is ranked.
    void abcClientesSemConsumidor()
    {
        Db::exec("UPDATE cadparametos SET CodCliConsumidor = NULL");
        RecordingDialogs dialogs;
        TfrmABCClientes f;
        UiTest::show(&f);
        periodo(f.dt1, f.dt2);
        f.btnPesquisar->click();
        // Restored before the comparisons because a failing QCOMPARE returns from the function at
        // once, which would leave the parameter NULL for the tests after this one.
        Db::exec("UPDATE cadparametos SET CodCliConsumidor = 12");
        QCOMPARE(f.DBGrid1->quantidade(), 3);
        // The consumer's order 3 adds its 50 to the usual 460.
        QCOMPARE(f.lblTotal->text(), QString("510,00"));
    }

    // What is printed is what the grid shows, with its totals.
    void abcImprime()
    {
        RecordingDialogs dialogs;
        TfrmABCProdutos f;
        UiTest::show(&f);
        periodo(f.dt1, f.dt2);
        f.btnPesquisar->click();
        const GraphicReport r = f.Relatorio();
        QCOMPARE(r.rowCount(), 4);
        // The first row is 50,000 % both by quantity (4 of 8) and by value (250 of 500), so this
        // holds whichever option the screen opens with.
        QVERIFY(r.printedRow(0).join(' ').contains("50,000 %"));
    }

    // The rankings print under their reports' own heads.
    void abcCabecalhos()
    {
        RecordingDialogs dialogs;
        TfrmABCProdutos p;
        UiTest::show(&p);
        periodo(p.dt1, p.dt2);
        p.btnPesquisar->click();
        QVERIFY(p.Relatorio().pageTexts().first().contains("Código | Descrição | Qtde | Valor | Perc."));
        TfrmABCClientes c;
        UiTest::show(&c);
        periodo(c.dt1, c.dt2);
        c.btnPesquisar->click();
        QVERIFY(c.Relatorio().pageTexts().first().contains("Código | Cliente | Qt.Ped. | Valor | Perc."));
    }

    // The form to sign: the figures as calculated, without accents.
    void priceImprime()
    {
        RecordingDialogs dialogs;
        TfrmAnFinanciamentoPRICE f;
        UiTest::show(&f);
        digita(f.ValorP, "1.000,00");
        digita(f.TaxaP, "2,00");
        digita(f.Prestacao, "12");
        QList<QStringList> paginas;
        // The output is shared by all printing, and the lambda refers to a local list. The earlier
        // output is kept and put back straight after the click.
        const auto anterior = TextPrinter::setOutput([&](const TextPrinter &rd) { paginas = rd.pageTexts(); });
        // Calcular is not pressed before printing, so the figures on paper must not depend on the
        // user having done so.
        f.btnImprimir->click();
        TextPrinter::setOutput(anterior);
        QCOMPARE(paginas.size(), 1);
        const QStringList &p = paginas[0];
        // Lines are checked by their position on the page, so adding or removing a blank line
        // breaks the checks below. Trimming ignores the margins but not the spacing inside a line,
        // which aligns the figures.
        QCOMPARE(p[0].trimmed(), QString("CALCULO DE PRESTACOES"));
        QCOMPARE(p[3].trimmed(), QString("Valor Original:     R$ 1.000,00"));
        QCOMPARE(p[5].trimmed(), QString("Taxa:               2,00 %"));
        QCOMPARE(p[6].trimmed(), QString("Qtde de Prestacoes: 12"));
        QCOMPARE(p[10].trimmed(), QString("Prestacao    :       94,56"));
        QCOMPARE(p[11].trimmed(), QString("Juros a Pagar:      134,72"));
        QCOMPARE(p[12].trimmed(), QString("Valor Final  :    1.134,72"));
        QVERIFY(p[13].contains("Coeficiente  :      0,0945595966229514"));
        QVERIFY(p[21].contains("Ass. Gerente"));
    }
};

QTEST_MAIN(TstTelasAnalises)
#include "tst_telasanalises.moc"
