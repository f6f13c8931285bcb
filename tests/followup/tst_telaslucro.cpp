#include "followup/tfrmanaliselucro.h"
#include "followup/tfrmconsumoclienteproduto.h"
#include "followup/tfrmprodutossemvenda.h"
#include "followup/tfrmrelacaoprecos.h"
#include "followup/tfrmrelacaovendas.h"
#include "followup/tfrmrelhistoricoclientes.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/textpage.h"
#include "shell/gradelista.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"
#include "tests/common/printfaults.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <cmath>

namespace {

// The cells of a grid's row as shown, joined by " | ".
QString linha(const GradeLista *g, int row)
{
    QStringList cells;
    for (int c = 0; c < g->modelo()->columnCount(); ++c)
        cells << g->modelo()->texto(row, c);
    return cells.join(QStringLiteral(" | "));
}

// One column of every row, as shown.
QStringList coluna(const GradeLista *g, int col)
{
    QStringList out;
    for (int i = 0; i < g->quantidade(); ++i)
        out << g->modelo()->texto(i, col);
    return out;
}

void periodo(MaskedDateEdit *d1, MaskedDateEdit *d2, const QDate &inicio = {2026, 3, 1},
             const QDate &fim = {2026, 3, 31})
{
    d1->setDate(inicio);
    d2->setDate(fim);
}

// Enter on row `row` of a grid, as a person picks a row.
void escolhe(GradeLista *g, int row)
{
    UiTest::foca(g);
    g->setCurrentIndex(g->model()->index(row, 0));
    QTest::keyClick(g, Qt::Key_Return);
}

} // namespace

// The profit, follow-up and sales-list screens, driven as a person does, on
// one month of orders whose figures are worked out by hand below.
class TstTelasLucro : public QObject
{
    Q_OBJECT

    QStringList impressos;
    QList<QList<QStringList>> escritos;   // each print's writtenTexts()
    TextPrinter::Output saidaAnterior;

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(QStringLiteral("tst_telaslucro"));
        Clock::setFixed(QDateTime(QDate(2026, 4, 10), QTime(9, 0)));
        saidaAnterior = TextPrinter::setOutput([this](const TextPrinter &p) {
            impressos << p.plainText();
            escritos << p.writtenTexts();
        });
        Db::exec("INSERT INTO caddepartamento (coddepto, departamento) VALUES (1, 'JOIAS'), (2, 'OFICINA'), (3, 'VAZIO')");
        Db::exec("INSERT INTO cadsecao (codsecao, secao, coddepto) VALUES (1, 'ANEIS', 1), (2, 'COLARES', 1),"
                 " (3, 'SERVICOS', 2)");
        // 1 and 2 sold in counted, billed orders (2 has no section); 3 sold
        // only in an unbilled order; 4 a service; 5 never sold and a raw
        // material; 6 sold only in an uncounted order; 7 an asset.
        Db::exec("INSERT INTO cadprod (codprod, descricao, referencia, und, codsecao, qtestoque, pcusto, punit,"
                 " dtultvenda, TabPreco, materiaprima, revenda) VALUES"
                 " (1, 'ANEL', 'R1', 'UN', 1, 5, 10, 100, '2026-03-05', 'S', 'N', 'S'),"
                 " (2, 'BRINCO', 'R2', 'PR', 0, 2, 7.5, 50, '2026-03-11', 'S', 'N', 'S'),"
                 " (3, 'COLAR', 'R3', 'UN', 2, 1, 20, 200, '2026-01-01', 'S', 'N', 'S'),"
                 " (4, 'CONSERTO', 'S4', 'UN', 3, 1, 0, 30, '2026-04-01', 'S', 'N', 'N'),"
                 " (5, 'ARGOLA', 'R5', 'UN', 1, 3, 4, 40, '2025-01-01', 'S', 'S', 'S'),"
                 " (6, 'PULSEIRA', 'R6', 'UN', 2, 4, 5, 60, '2026-02-01', 'N', 'N', 'S'),"
                 " (7, 'MESA', 'I7', 'UN', 2, 0, 0, 900, NULL, 'S', 'N', 'I')");
        Db::exec("INSERT INTO cadcliente (codcli, cliente, bairro, cidade, tel1, tel2, uf) VALUES"
                 " (10, 'ANA', 'CENTRO', 'LAVRAS', '3333-1111', '', 'MG'), (11, 'BIA', 'BOA VISTA', 'PERDOES', '', '', 'MG'),"
                 " (12, 'CARLA', '', '', '', '', 'SP')");
        Db::exec("INSERT INTO cadfunc (codfunc, nome, recebecomissao) VALUES (20, 'JOAO', 'S'), (21, 'MARIA', 'S')");
        Db::exec("INSERT INTO pedido (numped, codcli, codfunc, dtpedido, dtfatura, Estatistica, vltotal, vldesconto,"
                 " percdesconto, vlliquido, perlucro, perlucroreal, vlpcustovenda, vlpcustovendareal) VALUES"
                 " (1, 10, 20, '2026-03-05', '2026-03-05', 'S', 330, 30, 9.09, 300, 25, 20, 225, 240),"
                 " (2, 11, 21, '2026-03-10', '2026-03-11', 'S', 150, 0, 0, 150, 34, 30, 99, 105),"
                 " (3, 10, 20, '2026-03-20', NULL, 'S', 200, 0, 0, 200, 60, 55, 80, 90),"   // not billed
                 " (4, 11, 21, '2026-03-15', '2026-03-15', 'N', 500, 0, 0, 500, 10, 10, 450, 450),"   // not counted
                 " (5, 10, 99, '2026-03-25', '2026-03-26', 'S', -50, 0, 0, -50, -20, -25, -40, -40),"   // exchange; seller gone
                 " (6, 11, 20, '2026-02-20', '2026-03-01', 'S', 65, 0, 0, 65, 10, 8, 58.5, 59.8)");  // ordered in February
        Db::exec("INSERT INTO pedidoitens (numped, codcli, codprod, qt, punit, ptabela, pcusto, vldesc, vlliq, vllucro,"
                 " perlucro, vllucroreal, perlucroreal, vlcomissao) VALUES"
                 " (1, 10, 1, 2, 100, 110, 60, 20, 200, 80, 40, 70, 35, 6),"
                 " (1, 10, 2, 2, 65, 65, 58.5, 0, 130, 13, 10, 10, 7.69, 3.9),"
                 " (2, 11, 1, 1, 120, 110, 84, 0, 120, 36, 30, 30, 25, 3.6),"
                 " (2, 11, 4, 1, 30, 30, 15, 0, 30, 15, 50, 12, 40, 0.9),"
                 " (3, 10, 3, 1, 200, 200, 80, 0, 200, 120, 60, 110, 55, 6),"
                 " (4, 11, 6, 5, 100, 100, 90, 0, 500, 50, 10, 50, 10, 15),"
                 " (5, 10, 1, -1, 50, 50, 40, 0, -50, -10, -20, -12.5, -25, -1.5),"
                 " (6, 11, 2, 1, 65, 65, 58.5, 0, 65, 6.5, 10, 5.2, 8, 1.95)");
    }

    void cleanupTestCase()
    {
        TextPrinter::setOutput(saidaAnterior);
        Clock::clearFixed();
    }

    void init()
    {
        impressos.clear();
        escritos.clear();
    }

    // ------------------------------------------------------ profit by order

    // Counted orders placed in the period, billed or not, by customer name;
    // the typed start narrows them and the footer follows the current row.
    void lucroPedidos_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("pedidos");
        QTest::addColumn<QString>("bairro");
        QTest::newRow("all") << "" << QStringList{"1", "3", "5", "2"} << "CENTRO";
        QTest::newRow("typed start") << "B" << QStringList{"2"} << "BOA VISTA";
        QTest::newRow("no match") << "Z" << QStringList{} << "";
        QTest::newRow("quote typed") << "A'" << QStringList{} << "";
    }
    void lucroPedidos()
    {
        QFETCH(QString, nome);
        QFETCH(QStringList, pedidos);
        RecordingDialogs dialogs;
        TfrmAnaliseDeLucratividadePorPedido f;
        UiTest::show(&f);
        periodo(f.d1, f.d2);
        UiTest::foca(f.d2);
        UiTest::foca(f.d1);   // leaving an edge of the period searches again
        UiTest::type(f.Edit1, nome);
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
        QCOMPARE(coluna(f.DBGrid1, 2), pedidos);
        QTEST(f.lblBairro->text(), "bairro");
        if (!pedidos.isEmpty() && pedidos[0] == "1")
            QCOMPARE(linha(f.DBGrid1, 0), QString("05/03/2026 | 05/03/2026 | 1 | ANA | 25,000 | 20,000 | 225,00 | 240,00"
                                                  " | 300,00 | 330,00 | 30,00 | 9,09"));
    }

    // Leaving the first date searches again as leaving the second does.
    void lucroSaiDaPrimeiraData()
    {
        RecordingDialogs dialogs;
        TfrmAnaliseDeLucratividadePorPedido f;
        UiTest::show(&f);
        f.d1->setDate(QDate(2020, 1, 1));
        f.d2->setDate(QDate(2020, 1, 31));
        f.btnPesquisarClick();
        QCOMPARE(f.DBGrid1->quantidade(), 0);
        periodo(f.d1, f.d2);
        UiTest::foca(f.d1);
        UiTest::foca(f.Edit1);   // leaves the first date only
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
        QCOMPARE(coluna(f.DBGrid1, 2), (QStringList{"1", "3", "5", "2"}));
    }

    // Enter on an order shows its lines and the order's own figures; on an
    // empty list nothing opens.
    void lucroDetalhePedido()
    {
        RecordingDialogs dialogs;
        TfrmAnaliseDeLucratividadePorPedido f;
        UiTest::show(&f);
        periodo(f.d1, f.d2);
        f.btnPesquisarClick();
        bool visto = false;
        QStringList linhas;
        QStringList rodape;
        UiTest::quandoAberta<TfrmAnPedido>(
            [&](TfrmAnPedido *t) {
                for (int i = 0; i < t->DBGrid1->quantidade(); ++i)
                    linhas << linha(t->DBGrid1, i);
                rodape << t->lblPedido->text() << t->lblCliente->text() << t->lblDtFatura->text()
                       << t->lblPerLucro->text() << t->lblCustoVenda->text() << t->lblSubTotal->text()
                       << t->lblVlDesconto->text() << t->lblPercDesconto->text() << t->lblVlLiquido->text();
                t->btnSair->click();
            },
            &visto);
        escolhe(f.DBGrid1, 0);
        QVERIFY(visto);
        QCOMPARE(linhas, (QStringList{"1 | ANEL | 100,00 | 60,00 | 110,00 | 2 | 200,00 | 80,00 | 40,000 | 70,00 | 35,000"
                                      " | 20,00 | 6,00",
                                      "2 | BRINCO | 65,00 | 58,50 | 65,00 | 2 | 130,00 | 13,00 | 10,000 | 10,00 | 7,690"
                                      " | 0,00 | 3,90"}));
        QCOMPARE(rodape, (QStringList{"1", "ANA", "05/03/2026", "25,000", "225,00", "330,00", "30,00", "9,09 %", "300,00"}));

        UiTest::type(f.Edit1, "Z");
        QCOMPARE(f.DBGrid1->quantidade(), 0);
        f.AbrePedido();   // would block on a modal screen were one opened
        QVERIFY(dialogs.shown.isEmpty());
    }

    // ---------------------------------------------------- profit by section

    // Plain means of the counted lines billed in the period: an exchange
    // line weighs in with its negative figures, a product without section
    // is left out, an unbilled order never enters.
    void lucroSecao()
    {
        RecordingDialogs dialogs;
        TfrmAnaliseLucroSecao f;
        UiTest::show(&f);
        periodo(f.edtDt1, f.edtDt2);
        f.btnPesquisar->click();
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
        QCOMPARE(f.DBGrid1->quantidade(), 2);
        // ANEIS: (100+120+50)/3, (2+1-1)/3, (200+120-50)/3, (80+36-10)/3,
        // (40+30-20)/3 %, (70+30-12.5)/3, (35+25-25)/3 %.
        QCOMPARE(linha(f.DBGrid1, 0), QString("1 | ANEIS | 90,00 | 0,67 | 90,00 | 35,33 | 16,667 % | 29,17 | 11,667 %"));
        QCOMPARE(linha(f.DBGrid1, 1), QString("3 | SERVICOS | 30,00 | 1,00 | 30,00 | 15,00 | 50,000 % | 12,00 | 40,000 %"));
        QCOMPARE(f.PageControl1->currentWidget(), f.tabSecao);

        escolhe(f.DBGrid1, 0);
        QCOMPARE(f.PageControl1->currentWidget(), f.tabItens);
        QCOMPARE(f.DBGrid2->quantidade(), 1);
        QCOMPARE(linha(f.DBGrid2, 0), QString("1 | ANEL | 90,00 | 0,67 | 90,00 | 35,33 | 16,667 % | 29,17 | 11,667 %"));
    }

    // A period that is no period is refused; the grids keep their rows.
    void lucroSecaoPeriodoRecusado_data()
    {
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("fim");
        QTest::newRow("end before start") << QDate(2026, 3, 31) << QDate(2026, 3, 1);
        QTest::newRow("no end") << QDate(2026, 3, 1) << QDate();
    }
    void lucroSecaoPeriodoRecusado()
    {
        QFETCH(QDate, inicio);
        QFETCH(QDate, fim);
        RecordingDialogs dialogs;
        TfrmAnaliseLucroSecao f;
        UiTest::show(&f);
        periodo(f.edtDt1, f.edtDt2);
        f.btnPesquisar->click();
        periodo(f.edtDt1, f.edtDt2, inicio, fim);
        f.btnPesquisar->click();
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(f.DBGrid1->quantidade(), 2);
    }

    // Every counted line billed in the period by description, and the
    // plain means per product.
    void lucroItens()
    {
        RecordingDialogs dialogs;
        TfrmAnaliseLucratividadePorItens f;
        UiTest::show(&f);
        periodo(f.edtDt1, f.edtDt2);
        f.btnPesquisar->click();
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
        QCOMPARE(coluna(f.DBGrid1, 1), (QStringList{"ANEL", "ANEL", "ANEL", "BRINCO", "BRINCO", "CONSERTO"}));
        QCOMPARE(coluna(f.DBGrid1, 4), (QStringList{"200,00", "120,00", "-50,00", "130,00", "65,00", "30,00"}));
        QCOMPARE(coluna(f.DBGrid2, 1), (QStringList{"ANEL", "BRINCO", "CONSERTO"}));
        // BRINCO: (130+65)/2, (13+6.5)/2, (10+10)/2 %.
        QCOMPARE(linha(f.DBGrid2, 1), QString("2 | BRINCO | 65,00 | 1,50 | 97,50 | 9,75 | 10,000 % | 7,60 | 7,845 %"));
    }

    // ------------------------------------------------ products without sales

    // Products in stock sold in a counted, billed order whose last sale is
    // at least N days old (today is 10/04/2026); one exactly N days old is
    // listed; never sold, sold only unbilled or uncounted, or without stock
    // is never listed.
    void semVenda_data()
    {
        QTest::addColumn<QString>("dias");
        QTest::addColumn<QStringList>("produtos");
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QString>("media");
        QTest::addColumn<QString>("custo");
        QTest::newRow("30 days") << "30" << QStringList{"ANEL", "BRINCO"} << "2" << "33,00" << "65,00";
        QTest::newRow("31 days") << "31" << QStringList{"ANEL"} << "1" << "36,00" << "50,00";
        QTest::newRow("empty is 30") << "" << QStringList{"ANEL", "BRINCO"} << "2" << "33,00" << "65,00";
        QTest::newRow("none") << "400" << QStringList{} << "0" << "0,00" << "0,00";
    }
    void semVenda()
    {
        QFETCH(QString, dias);
        QFETCH(QStringList, produtos);
        RecordingDialogs dialogs;
        TfrmProdutosSemVenda f;
        UiTest::show(&f);
        UiTest::type(f.Edit1, dias);
        UiTest::foca(f.btnPesquisar);   // leaving the days searches
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
        QCOMPARE(coluna(f.DBGrid1, 1), produtos);
        QTEST(f.lblQuantidade->text(), "quantidade");
        QTEST(f.lblMediaDias->text(), "media");
        QTEST(f.lblValorCusto->text(), "custo");
        if (!produtos.isEmpty())
            QCOMPARE(linha(f.DBGrid1, 0), QString("1 | ANEL | 36 | 05/03/2026 | 50,00 | 5"));
    }

    // Days that are no number are refused and the list is kept; a print of
    // nothing says so and prints nothing; a print of rows prints them.
    void semVendaRecusaEImprime()
    {
        RecordingDialogs dialogs;
        TfrmProdutosSemVenda f;
        UiTest::show(&f);
        QCOMPARE(f.DBGrid1->quantidade(), 2);
        UiTest::type(f.Edit1, "trinta");
        f.btnPesquisar->click();
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY2(dialogs.last().contains("TRINTA"), qPrintable(dialogs.last()));
        QCOMPARE(f.DBGrid1->quantidade(), 2);

        UiTest::type(f.Edit1, "400");
        dialogs.clear();
        f.btnImprimir->click();
        QCOMPARE(dialogs.last(), QString("Não há vendas nesse período."));

        UiTest::type(f.Edit1, "30");
        f.btnPesquisar->click();
        const GraphicReport r = f.Relatorio();
        QCOMPARE(r.rowCount(), 2);
        QVERIFY(r.printedRow(1).join(' ').contains("BRINCO"));
    }

    // ---------------------------------------------------------- consumption

    // The picker lists by name start; Enter on a customer opens what was
    // billed to that customer since 01/01/1900, narrowed by product or
    // period as the person chooses.
    void consumo()
    {
        RecordingDialogs dialogs;
        TfrmConsumoClienteProduto f;
        UiTest::show(&f);
        QCOMPARE(coluna(f.DBGrid1, 1), (QStringList{"ANA", "BIA", "CARLA"}));
        UiTest::type(f.Edit1, "A");
        QCOMPARE(coluna(f.DBGrid1, 1), (QStringList{"ANA"}));

        bool visto = false;
        QStringList vistos;
        UiTest::quandoAberta<TfrmRelProdutosConsumidos>(
            [&](TfrmRelProdutosConsumidos *t) {
                const auto estado = [&] {
                    vistos << coluna(t->DBGrid1, 3).join(',') + " " + t->lblQtde->text() + " " + t->lblTotal->text();
                };
                vistos << t->lblCliente->text() << t->d1->text();
                estado();
                QVERIFY(!t->DBLookupComboBox1->isEnabled());
                t->CheckBox1->click();
                QVERIFY(t->DBLookupComboBox1->isEnabled());
                vistos << QString::number(t->DBLookupComboBox1->count());
                t->DBLookupComboBox1->setCurrentIndex(t->DBLookupComboBox1->findText("ANEL"));
                emit t->DBLookupComboBox1->activated(t->DBLookupComboBox1->currentIndex());
                estado();
                t->CheckBox1->click();
                estado();
                t->d1->setDate(QDate(2026, 3, 6));
                UiTest::foca(t->d2);
                UiTest::foca(t->d1);   // leaving the end date selects again
                estado();
                t->btnSair->click();
            },
            &visto);
        escolhe(f.DBGrid1, 0);
        QVERIFY(visto);
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
        QCOMPARE(vistos, (QStringList{"ANA", "01/01/1900", "ANEL,BRINCO,ANEL 03 280,00", "2", "ANEL,ANEL 02 150,00",
                                      "ANEL,BRINCO,ANEL 03 280,00", "ANEL 01 -50,00"}));

        // No customer in the list: said, and nothing opens.
        UiTest::type(f.Edit1, "Z");
        QCOMPARE(f.DBGrid1->quantidade(), 0);
        UiTest::foca(f.DBGrid1);
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
        QCOMPARE(dialogs.last(), QString("Não há cliente selecionado."));
        QCOMPARE(dialogs.shown.last().caption, QString("Atenção"));
    }

    // The print repeats its header on every page and prints an exchange
    // line with its negative figures; a price as sold, with its three
    // decimals.
    void consumoImprime()
    {
        // 70 more lines of a billed order of ANA, so that the print runs
        // past the first page, at 1,005 each.
        Db::exec("INSERT INTO pedido (numped, codcli, codfunc, dtpedido, dtfatura, Estatistica, vlliquido) VALUES"
                 " (50, 10, 20, '2025-06-01', '2025-06-01', 'S', 70.7)");
        for (int i = 0; i < 70; ++i)
            Db::exec("INSERT INTO pedidoitens (numped, codcli, codprod, qt, punit, vlliq) VALUES (50, 10, 3, 1, 1.005, 1.01)");
        RecordingDialogs dialogs;
        TfrmRelProdutosConsumidos t(10, "ANA");
        UiTest::show(&t);
        QCOMPARE(t.lblQtde->text(), QString("73"));
        t.btnImprimir->click();
        Db::exec("DELETE FROM pedidoitens WHERE numped = 50");
        Db::exec("DELETE FROM pedido WHERE numped = 50");
        QCOMPARE(impressos.size(), 1);
        const QStringList paginas = impressos[0].split(QChar('\f'));
        QCOMPARE(paginas.size(), 2);
        for (const QString &p : paginas) {
            QVERIFY(p.contains("Relatorio de Consumo de Cliente X Produtos"));
            QVERIFY(p.contains("Cliente: ANA"));
            QVERIFY(p.contains("Todos os Produtos"));
        }
        QVERIFY(paginas[1].contains("26/03/2026"));
        const QString ultima = paginas[1].split('\n').filter("26/03/2026").value(0);
        QVERIFY2(ultima.contains("-1") && ultima.contains("-50,00"), qPrintable(ultima));
        const QString primeira = paginas[0].split('\n').filter("01/06/2025").value(0);
        QVERIFY2(primeira.contains(" 1,005 ") && primeira.contains(" 1,01"), qPrintable(primeira));
    }

    // The widest line the print meets: an 80-character product beside the
    // widest quantity (99.999,999) and 998.999,99; on paper the description
    // never reaches the quantity.
    void consumoLarga()
    {
        Db::exec("INSERT INTO cadprod (codprod, descricao) VALUES (90, 'BATEDEIRA PLANETARIA INDUSTRIAL DE DOZE"
                 " LITROS COM TRES VELOCIDADES E TAMPA INOX')");
        Db::exec("INSERT INTO pedido (numped, codcli, codfunc, dtpedido, dtfatura, Estatistica, vlliquido) VALUES"
                 " (51, 10, 20, '2025-06-02', '2025-06-02', 'S', 998999.99)");
        Db::exec("INSERT INTO pedidoitens (numped, codcli, codprod, qt, punit, vlliq) VALUES (51, 10, 90, 99999.999, 9.99,"
                 " 998999.99)");
        const auto fim = qScopeGuard([] {
            Db::exec("DELETE FROM pedidoitens WHERE numped = 51");
            Db::exec("DELETE FROM pedido WHERE numped = 51");
            Db::exec("DELETE FROM cadprod WHERE codprod = 90");
        });
        RecordingDialogs dialogs;
        TfrmRelProdutosConsumidos t(10, "ANA");
        UiTest::show(&t);
        const QStringList faltas = PrintFaults::of([&t] { t.btnImprimir->click(); });
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join('\n')));
        QCOMPARE(impressos.size(), 1);
    }

    // ------------------------------------------------------------ history

    // Customer, then the customer's counted, billed orders, then an order's
    // lines, each with its count and total.
    void historico()
    {
        RecordingDialogs dialogs;
        TfrmRelHistoricoClientes f;
        UiTest::show(&f);
        QCOMPARE(coluna(f.DBGrid1, 1), (QStringList{"ANA", "BIA", "CARLA"}));
        bool pedidosVistos = false;
        bool itensVistos = false;
        QStringList vistos;
        UiTest::quandoAberta<TfrmRelPedidos>(
            [&](TfrmRelPedidos *p) {
                vistos << coluna(p->DBGrid1, 0).join(',') << p->lblQuantidade->text() << p->lblTotal->text();
                UiTest::quandoAberta<TfrmItensPedido>(
                    [&](TfrmItensPedido *i) {
                        vistos << coluna(i->DBGrid1, 1).join(',') << i->lblQuantidade->text() << i->lblTotal->text();
                        i->btnSair->click();
                    },
                    &itensVistos);
                escolhe(p->DBGrid1, 0);
                p->btnSair->click();
            },
            &pedidosVistos);
        escolhe(f.DBGrid1, 0);
        QVERIFY(pedidosVistos);
        QVERIFY(itensVistos);
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
        QCOMPARE(vistos, (QStringList{"1,5", "02", "250,00", "ANEL,BRINCO", "02", "330,00"}));
    }

    // ---------------------------------------------------------- sales lists

    // Counted orders placed in the period, billed or not: product lines,
    // customers' and sellers' order values. Every page shows the same period
    // total, the orders' net values of registered sellers, though its rows
    // add up otherwise (an order-level discount, a seller gone from the
    // register).
    void relacaoVendas()
    {
        RecordingDialogs dialogs;
        TfrmRelacaoVendas f;
        UiTest::show(&f);
        QCOMPARE(f.PageControl1->currentIndex(), 0);
        periodo(f.dt1, f.dt2);
        f.btnPesquisar->click();
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
        QCOMPARE(linha(f.DBGrid1, 0), QString("1 | ANEL | 2,00 | 270,00"));
        QCOMPARE(coluna(f.DBGrid1, 1), (QStringList{"ANEL", "BRINCO", "COLAR", "CONSERTO"}));
        QCOMPARE(f.lblTotal1->text(), QString("650,00"));
        QCOMPARE(coluna(f.DBGrid2, 2), (QStringList{"450,00", "150,00"}));
        QCOMPARE(f.lblTotal2->text(), QString("650,00"));
        QCOMPARE(coluna(f.DBGrid3, 1), (QStringList{"JOAO", "MARIA"}));
        QCOMPARE(coluna(f.DBGrid3, 2), (QStringList{"500,00", "150,00"}));
        QCOMPARE(f.lblTotal3->text(), QString("650,00"));

        const GraphicReport r = f.Relatorio(TfrmRelacaoVendas::Vendedores);
        QCOMPARE(r.rowCount(), 2);
        QVERIFY(r.printedRow(0).join(' ').contains("JOAO"));
        // Each page's print: its heads, then the same period total, then
        // its rows.
        const QStringList cabecas[] = {{"Código | Produto | Qtde | Valor"},
                                       {"Código | Cliente | Valor"},
                                       {"Código | Vendedor | Valor"}};
        const QString primeiras[] = {"1 | ANEL | 2,00 | 270,00", coluna(f.DBGrid2, 1).value(0),
                                     coluna(f.DBGrid3, 1).value(0)};
        for (auto pagina : {TfrmRelacaoVendas::Produto, TfrmRelacaoVendas::Clientes, TfrmRelacaoVendas::Vendedores}) {
            const QList<QStringList> paginas = f.Relatorio(pagina).pageTexts();
            QCOMPARE(paginas.size(), 1);
            const QStringList &l = paginas.first();
            const QString texto = l.join('\n');
            const int cabeca = int(l.indexOf(cabecas[pagina].first()));
            QVERIFY2(cabeca > 0, qPrintable(texto));
            QCOMPARE(l.value(cabeca + 1), QString("Total: 650,00"));
            QVERIFY2(!primeiras[pagina].isEmpty() && l.value(cabeca + 2).contains(primeiras[pagina]), qPrintable(texto));
            QCOMPARE(texto.count("Total: 650,00"), 1);
            QVERIFY(!texto.contains("Total geral"));
        }

        periodo(f.dt1, f.dt2, QDate(2026, 3, 31), QDate(2026, 3, 1));
        f.btnPesquisar->click();
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(f.lblTotal1->text(), QString("650,00"));
    }

    // ----------------------------------------------------------- price list

    // Only products marked for the list that are neither raw material nor
    // unfinished; kind, stock and department as chosen; nothing listed
    // before the person asks.
    void precos_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("estoque");
        QTest::addColumn<int>("depto");   // -1: no department filter
        QTest::addColumn<QStringList>("produtos");
        QTest::newRow("goods in stock") << 1 << 0 << -1 << QStringList{"ANEL", "BRINCO", "COLAR"};
        QTest::newRow("services") << 0 << 0 << -1 << QStringList{"CONSERTO"};
        QTest::newRow("all, any stock") << 2 << 1 << -1 << QStringList{"ANEL", "BRINCO", "COLAR", "CONSERTO", "MESA"};
        QTest::newRow("department") << 1 << 0 << 0 << QStringList{"ANEL", "COLAR"};
        QTest::newRow("empty department") << 2 << 1 << 2 << QStringList{};
    }
    void precos()
    {
        QFETCH(int, tipo);
        QFETCH(int, estoque);
        QFETCH(int, depto);
        QFETCH(QStringList, produtos);
        RecordingDialogs dialogs;
        TfrmRelacaoPrecos f;
        UiTest::show(&f);
        QCOMPARE(f.DBGrid1->quantidade(), 0);
        QCOMPARE(f.lblDepartamento->text(), QString("TODOS"));
        f.rgTipo->botao(tipo)->click();
        f.rgEstoque->botao(estoque)->click();
        if (depto >= 0) {
            f.rgDepto->botao(0)->click();
            QVERIFY(f.DBLookupComboBox1->isEnabled());
            QCOMPARE(f.DBLookupComboBox1->itemText(0), QString("JOIAS"));
            f.DBLookupComboBox1->setCurrentIndex(depto);
            emit f.DBLookupComboBox1->activated(depto);
        }
        f.btnPesquisar->click();
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
        QCOMPARE(coluna(f.DBGrid1, 2), produtos);
    }

    // Opening the department list with the mouse reads it again, keeping
    // the department chosen.
    void precosDepartamentosRelidos()
    {
        RecordingDialogs dialogs;
        TfrmRelacaoPrecos f;
        UiTest::show(&f);
        f.rgDepto->botao(0)->click();
        QCOMPARE(f.DBLookupComboBox1->count(), 3);
        f.DBLookupComboBox1->setCurrentIndex(1);
        Db::exec("INSERT INTO caddepartamento (coddepto, departamento) VALUES (4, 'ACESSORIOS')");
        QTest::mouseClick(f.DBLookupComboBox1, Qt::LeftButton);
        f.DBLookupComboBox1->hidePopup();
        Db::exec("DELETE FROM caddepartamento WHERE coddepto = 4");
        QCOMPARE(f.DBLookupComboBox1->count(), 4);
        QCOMPARE(f.DBLookupComboBox1->itemText(0), QString("ACESSORIOS"));
        QCOMPARE(f.DBLookupComboBox1->currentText(), QString("OFICINA"));
    }

    // By section: the sections with listed products, by name, with their
    // products; a product without section is never printed; a department
    // without sections prints nothing and says so. Plain: code,
    // description and price of the listed products.
    void precosImprime()
    {
        RecordingDialogs dialogs;
        TfrmRelacaoPrecos f;
        UiTest::show(&f);
        f.rgTipo->botao(2)->click();
        f.rgEstoque->botao(1)->click();
        f.rgImpEstoque->botao(0)->click();
        f.btnImprimir->click();
        QCOMPARE(impressos.size(), 1);
        const QString texto = impressos[0];
        QVERIFY(texto.contains("TABELA DE PRECOS"));
        QVERIFY(texto.contains("Departamento: TODOS"));
        QVERIFY(texto.contains("ESTOQUE"));
        QVERIFY(!texto.contains("BRINCO"));
        const qsizetype aneis = texto.indexOf("Secao: ANEIS");
        const qsizetype colares = texto.indexOf("Secao: COLARES");
        const qsizetype servicos = texto.indexOf("Secao: SERVICOS");
        QVERIFY(aneis >= 0 && aneis < colares && colares < servicos);
        QVERIFY(texto.indexOf("COLAR ") > colares && texto.indexOf("MESA") > colares && texto.indexOf("MESA") < servicos);
        QCOMPARE(f.DBGrid1->quantidade(), 5);

        f.rgDepto->botao(0)->click();
        f.DBLookupComboBox1->setCurrentIndex(2);
        emit f.DBLookupComboBox1->activated(2);
        QCOMPARE(f.lblDepartamento->text(), QString("VAZIO"));
        f.btnImprimir->click();
        QCOMPARE(dialogs.last(), QString("Não existe seções cadastradas para esse departamento."));
        QCOMPARE(impressos.size(), 1);

        f.rgDepto->botao(1)->click();
        f.rgImpDepto->botao(1)->click();
        const GraphicReport r = f.Relatorio();
        QCOMPARE(r.rowCount(), 5);
        const QString primeira = r.printedRow(0).join('|');
        QVERIFY2(primeira.contains("ANEL") && primeira.contains("100,00") && !primeira.contains("R1"), qPrintable(primeira));
    }

    // A section and a department named as long as their registers take
    // (50 letters) fit the sectioned list: nothing past the last column,
    // nothing over another text, both names printed whole.
    void precosNomesLongos_data()
    {
        QTest::addColumn<QString>("secao");
        QTest::addColumn<QString>("departamento");
        QTest::addColumn<QString>("referencia");
        const QString secao50 = QStringLiteral("SECAO DE NOME MUITO COMPRIDO PARA A TABELA PRECOS1");
        const QString depto50 = QStringLiteral("DEPARTAMENTO DE NOME MUITO COMPRIDO DA TABELA XYZ1");
        QVERIFY(secao50.size() == 50 && depto50.size() == 50);
        QTest::newRow("short names") << QStringLiteral("BRINCOS") << QStringLiteral("OURO") << QStringLiteral("R8");
        QTest::newRow("23 letters") << QStringLiteral("BRINCOS DE OURO BRANCO1") << QStringLiteral("OURO") << QStringLiteral("R8");
        QTest::newRow("long section") << secao50 << QStringLiteral("OURO") << QStringLiteral("R8");
        QTest::newRow("long department") << QStringLiteral("BRINCOS") << depto50 << QStringLiteral("R8");
        QTest::newRow("both long") << secao50 << depto50 << QStringLiteral("REF-COM-VINTE-LETRAS");
    }
    void precosNomesLongos()
    {
        QFETCH(QString, secao);
        QFETCH(QString, departamento);
        QFETCH(QString, referencia);
        Db::exec("INSERT INTO caddepartamento (coddepto, departamento) VALUES (5, ?)", {departamento});
        Db::exec("INSERT INTO cadsecao (codsecao, secao, coddepto) VALUES (10, ?, 5)", {secao});
        Db::exec("INSERT INTO cadprod (codprod, descricao, referencia, und, codsecao, qtestoque, punit, TabPreco,"
                 " materiaprima, revenda) VALUES (8, 'BRINCO DE ARGOLA COM PEDRA E FECHO DE PRESSAO', ?, 'UN', 10, 3,"
                 " 1234.5, 'S', 'N', 'S')",
                 {referencia});
        RecordingDialogs dialogs;
        const QStringList faltas = PrintFaults::of([&] {
            TfrmRelacaoPrecos f;
            UiTest::show(&f);
            f.rgImpEstoque->botao(0)->click();
            f.rgDepto->botao(0)->click();
            const int i = f.DBLookupComboBox1->findText(departamento);
            f.DBLookupComboBox1->setCurrentIndex(i);
            emit f.DBLookupComboBox1->activated(i);
            f.btnImprimir->click();
        });
        Db::exec("DELETE FROM cadprod WHERE codprod = 8");
        Db::exec("DELETE FROM cadsecao WHERE codsecao = 10");
        Db::exec("DELETE FROM caddepartamento WHERE coddepto = 5");
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join('\n')));
        QCOMPARE(impressos.size(), 1);
        const QString texto = impressos[0];
        QVERIFY2(texto.contains("Secao: " + secao), qPrintable(texto));
        QVERIFY2(texto.contains("Departamento: " + departamento), qPrintable(texto));
        // The page head's department is centred on the page (line 2), clear
        // of "Impresso em" on its right.
        QString depto, impresso;
        for (const QString &e : escritos[0].first())
            if (e.startsWith("2|") && e.section('|', 3).startsWith("Departamento: "))
                depto = e;
            else if (e.startsWith("2|") && e.section('|', 3).startsWith("Impresso em: "))
                impresso = e;
        QVERIFY2(!depto.isEmpty() && !impresso.isEmpty(), qPrintable(escritos[0].first().join('\n')));
        const double centro = (depto.section('|', 1, 1).toInt() + depto.section('|', 2, 2).toInt()) / 2.0;
        QVERIFY2(std::abs(centro - 48) <= 1, qPrintable(depto));
        QVERIFY2(depto.section('|', 2, 2).toInt() < impresso.section('|', 1, 1).toInt(), qPrintable(depto + " / " + impresso));
        // (The text view puts a 17 cpi letter a column: the reference and the
        // description meet there, not on paper, which the checker measures.)
        QVERIFY(texto.contains("1.234,50"));
    }
};

QTEST_MAIN(TstTelasLucro)
#include "tst_telaslucro.moc"
