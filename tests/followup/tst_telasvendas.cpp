#include "followup/telasfollowup.h"
#include "followup/tfrmanalisevendaporcidade.h"
#include "followup/tfrmrelclivendedor.h"
#include "followup/tfrmvendaspordepartamento.h"
#include "followup/tfrmvendasvendedor.h"

#include "platform/db.h"
#include "shell/gradelista.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"
#include "shell/relatoriografico.h"
#include "shell/screenregistry.h"
#include "tests/common/recordingdialogs.h"
#include "tests/common/testdb.h"
#include "tests/common/uitest.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineSeries>
#include <QPieSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The cells of columns `colunas` of every row, as shown, joined by a space.
QStringList linhas(const GradeLista *g, const QList<int> &colunas)
{
    QStringList out;
    for (int i = 0; i < g->quantidade(); ++i) {
        QStringList cel;
        for (int c : colunas)
            cel << g->modelo()->texto(i, c);
        out << cel.join(QLatin1Char(' '));
    }
    return out;
}

void marco(MaskedDateEdit *d1, MaskedDateEdit *d2)
{
    d1->setDate(QDate(2026, 3, 1));
    d2->setDate(QDate(2026, 3, 31));
}

// Shows the screen, puts March into its period and searches, which says
// nothing.
void pesquisaMarco(TfrmRelatorioModelo *f, MaskedDateEdit *d1, MaskedDateEdit *d2)
{
    RecordingDialogs dialogs;
    UiTest::show(f);
    marco(d1, d2);
    f->btnPesquisar->click();
    QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
}

// Double-clicks row `linha` of a grid, as a person opening its detail.
void duploClique(GradeLista *g, int linha)
{
    const QRect r = g->visualRect(g->model()->index(linha, 0));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

int linhaCom(const GradeLista *g, int coluna, const QString &texto)
{
    for (int i = 0; i < g->quantidade(); ++i)
        if (g->modelo()->texto(i, coluna) == texto)
            return i;
    return -1;
}

QString textoDoRelatorio(const GraphicReport &r)
{
    QStringList t;
    for (const QStringList &p : r.pageTexts())
        t << p;
    return t.join(QLatin1Char('\n'));
}

QStringList fatias(QChartView *v)
{
    QStringList out;
    if (!v->chart() || v->chart()->series().isEmpty())
        return out;
    auto *torta = qobject_cast<QPieSeries *>(v->chart()->series().first());
    for (QPieSlice *f : torta->slices())
        out << f->label();
    return out;
}

// The texts a chart view shows (titles, axis and slice labels), once laid
// out.
QStringList textosDoGrafico(QChartView *v)
{
    v->grab();
    QStringList out;
    for (QGraphicsItem *i : v->scene()->items()) {
        if (auto *t = dynamic_cast<QGraphicsTextItem *>(i))
            out << t->toPlainText();
        else if (auto *s = dynamic_cast<QGraphicsSimpleTextItem *>(i))
            out << s->text();
    }
    return out;
}

// The height in pixels of the tallest line of dark grey text of a picture
// (the slices and lines of the charts are coloured, their texts dark).
int alturaDoTexto(const QImage &img)
{
    int maior = 0, atual = 0;
    for (int y = 0; y < img.height(); ++y) {
        bool escuro = false;
        for (int x = 0; x < img.width() && !escuro; ++x) {
            const QColor c = img.pixelColor(x, y);
            escuro = qGray(c.rgb()) < 80 && qAbs(c.red() - c.green()) < 30 && qAbs(c.green() - c.blue()) < 30;
        }
        atual = escuro ? atual + 1 : 0;
        maior = std::max(maior, atual);
    }
    return maior;
}

} // namespace

// The sales analyses of sellers, shares and billing, driven as a person does
// over one month of orders and titles worked out by hand.
class TstTelasVendas : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TestDb::createFresh(QStringLiteral("tst_telasvendas"));
        Db::exec("INSERT INTO cadfunc (codfunc, nome, apelido, recebecomissao) VALUES (20, 'JOAO SILVA', 'JOAO', 'S'),"
                 " (21, 'MARIA', NULL, 'S'), (22, 'PEDRO', NULL, 'N')");
        Db::exec("INSERT INTO cadcliente (codcli, cliente, bairro, cidade, uf, CodFunc, dtcadastro, cpf, cnpj) VALUES"
                 " (10, 'ANA', 'CENTRO', 'CURITIBA', 'PR', 20, '2026-03-31', '123.456.789-01', NULL),"
                 " (11, 'BIA', 'AGUA VERDE', 'LONDRINA', 'PR', 20, '2026-04-01', NULL, '12.345.678/0001-90'),"
                 " (12, 'CAIO', 'BATEL', 'CURITIBA', 'PR', 21, '2026-03-10', NULL, NULL),"
                 " (13, 'DORA', 'ZONA 1', 'MARINGÁ', 'PR', 20, '2026-02-01', NULL, NULL),"
                 " (14, 'EVA', 'VILA', 'LONDRINA', 'PR', 20, '2026-03-15', '  ', NULL)");
        Db::exec("INSERT INTO pedido (numped, codcli, codfunc, dtpedido, dtfatura, vlliquido, Estatistica) VALUES"
                 " (1, 10, 20, '2026-03-02', '2026-03-02', 100, 'S'),"
                 " (2, 11, 20, '2026-03-05', '2026-03-05', 300, 'S'),"
                 " (3, 10, 20, '2026-03-05', '2026-03-05', 200, 'S'),"
                 " (4, 12, 21, '2026-03-10', NULL, 400, 'S'),"          // not billed
                 " (5, 10, 21, '2026-03-12', '2026-03-12', 250, 'N'),"  // not counted
                 " (6, 12, 21, '2026-03-20', '2026-03-20', NULL, 'S'),"  // no value
                 " (7, 13, 20, '2026-02-25', '2026-03-01', 50, 'S'),"   // ordered in February
                 " (8, 10, 21, '2026-03-25', '2026-03-25', 150, 'S'),"
                 " (9, 11, 21, '2026-03-28', NULL, 0, 'S'),"
                 " (10, 10, 99, '2026-03-15', '2026-03-15', 1000, 'S')");  // seller not registered
        Db::exec("INSERT INTO caddepartamento (coddepto, departamento) VALUES (1, 'BIJUTERIA'), (2, 'OURO')");
        Db::exec("INSERT INTO cadsecao (codsecao, secao, coddepto) VALUES (1, 'ANEIS', 1), (2, 'COLARES', 1),"
                 " (3, 'CORRENTES', 2)");
        Db::exec("INSERT INTO cadfornec (codfornec, fornecedor) VALUES (1, 'ALFA'), (2, 'BETA')");
        Db::exec("INSERT INTO cadprod (codprod, descricao, codsecao, codfornec) VALUES (1, 'ANEL', 1, 1),"
                 " (2, 'COLAR', 2, 2), (3, 'CORRENTE', 3, 1), (4, 'BRINDE', NULL, 2), (5, 'AVULSO', 1, NULL)");
        Db::exec("INSERT INTO pedidoitens (numped, codprod, qt, vlliq) VALUES (1, 1, 2, 60), (1, 2, 1, 40),"
                 " (2, 3, 1, 300), (3, 1, 1, 30), (3, 2, 4, 160), (3, 5, 1, 10), (5, 2, 1, 250),"
                 " (7, 4, 5, 50), (7, 1, -1, -30), (8, 3, 1, 150), (4, 3, 9, 900)");
        Db::exec("INSERT INTO cadmoeda (codmoeda, moeda) VALUES (2, 'CHEQUE'), (3, 'BOLETO')");
        Db::exec("INSERT INTO contasreceber (numped, codcli, vlliq, dtfaturamento, dtvencimento, moeda, moedaorig,"
                 " codconta) VALUES"
                 " (1, 10, 100, '2026-03-02', '2026-03-02', 1, '1', 1),"
                 " (2, 11, 150, '2026-03-05', '2026-04-04', 3, '3', 1),"
                 " (2, 11, 150, '2026-03-05', '2026-05-04', 3, '3', 1),"
                 " (3, 10, 260, '2026-03-05', '2026-04-04', 2, '2', NULL),"   // no account: no projection
                 " (5, 10, 250, '2026-03-12', NULL, 1, '1', 1),"              // order not counted
                 " (NULL, 12, 80, '2026-03-20', '2026-04-19', 2, '', 1),"     // no order, no first kind
                 " (8, 10, 150, '2026-04-01', '2026-04-01', 1, '1', 1)");     // billed after
    }

    // Every screen opens from the main window's actions by its class name.
    void registradas()
    {
        RegistraTelasFollowup();
        for (const char *n : {"TfrmRelCliVendedor", "TfrmAnaliseDePositivacaoClientes", "TfrmVendasVendedor",
                              "TfrmVendasPorDepartamento", "TfrmVendasSecao", "TfrmVendaPorFornecedor",
                              "TfrmAnaliseVendaPorCidade", "TfrmRelatorioVendasTipoPagamento", "TfrmAnalisePrazo",
                              "TfrmProjecaoVendas"})
            QVERIFY2(ScreenRegistry::has(QString::fromLatin1(n)), n);
    }

    // ------------------------------------------------ customers per seller

    // Seller, city, registration period and person type narrow the list,
    // ordered by district and name.
    void clientesPorVendedor_data()
    {
        QTest::addColumn<QString>("vendedor");   // empty: filter off
        QTest::addColumn<bool>("porCidade");
        QTest::addColumn<bool>("porCadastro");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("codigos");
        QTest::addColumn<QString>("cidade");
        QTest::newRow("opening: first seller") << "JOAO" << false << false << 2
                                               << QStringList{"11", "10", "14", "13"} << "TODAS";
        QTest::newRow("registered in March") << "JOAO" << false << true << 2 << QStringList{"10", "14"} << "TODAS";
        QTest::newRow("natural persons") << "JOAO" << false << false << 0 << QStringList{"10"} << "TODAS";
        QTest::newRow("legal persons") << "JOAO" << false << false << 1 << QStringList{"11"} << "TODAS";
        QTest::newRow("first city of the seller") << "JOAO" << true << false << 2 << QStringList{"10"} << "CURITIBA";
        QTest::newRow("other seller, its first city") << "MARIA" << true << false << 2 << QStringList{"12"}
                                                       << "CURITIBA";
        QTest::newRow("all sellers") << "" << false << false << 2 << QStringList{"11", "12", "10", "14", "13"}
                                     << "TODAS";
    }
    void clientesPorVendedor()
    {
        QFETCH(QString, vendedor);
        QFETCH(bool, porCidade);
        QFETCH(bool, porCadastro);
        QFETCH(int, tipo);
        RecordingDialogs dialogs;
        TfrmRelCliVendedor f;
        UiTest::show(&f);
        QCOMPARE(f.DBText1->text(), QString("JOAO"));
        QVERIFY(!f.d1->isEnabled());
        if (vendedor.isEmpty()) {
            f.CheckBox3->click();
            QCOMPARE(f.DBText1->text(), QString("TODOS"));
        } else if (vendedor != f.DBLookupComboBox1->currentText()) {
            f.DBLookupComboBox1->setCurrentIndex(f.DBLookupComboBox1->findText(vendedor));
            emit f.DBLookupComboBox1->activated(f.DBLookupComboBox1->currentIndex());
        }
        if (porCadastro) {
            f.CheckBox1->click();
            QVERIFY(f.d1->isEnabled());
            marco(f.d1, f.d2);
        }
        if (porCidade)
            f.CheckBox2->click();
        f.RadioGroup1->botao(tipo)->click();
        f.btnPesquisar->click();
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
        QTEST(linhas(f.DBGrid1, {0}), "codigos");
        QTEST(f.DBText2->text(), "cidade");
    }

    // The cards carry each customer's last counted order (none: empty, zero
    // value), grouped by city when no city is chosen.
    void clientesPorVendedorImpresso()
    {
        TfrmRelCliVendedor f;
        UiTest::show(&f);
        const auto r = f.Relatorio();
        QVERIFY(r.has_value());
        const QString t = textoDoRelatorio(*r);
        // ANA's last counted order is 10, whose seller is not registered.
        QVERIFY2(t.contains("Ult.Ped.: 10 | Vl.Pedid: R$ 1.000,00"), qPrintable(t));
        QVERIFY(t.contains("Ult.Comp: 15/03/2026"));
        QVERIFY(t.contains("Ult.Ped.: 7 | Vl.Pedid: R$ 50,00"));
        QVERIFY(t.contains("Ult.Ped.: 9 | Vl.Pedid: R$ 0,00"));
        QVERIFY(t.contains("Ult.Comp:\n"));                  // EVA never bought
        QVERIFY(t.contains("Ult.Ped.: | Vl.Pedid: R$ 0,00"));
        QVERIFY(t.contains("Cidade..: MARINGA-PR"));
        QVERIFY(t.indexOf("[Cidade: CURITIBA]") < t.indexOf("[Cidade: LONDRINA]"));
        QVERIFY(t.indexOf("[Cidade: LONDRINA]") < t.indexOf("[Cidade: MARINGA]"));
        QVERIFY(t.contains("Vendedor(a): JOAO"));
        QVERIFY(t.contains("Tipo de Cliente: Pessoa Física e Jurídica"));

        // A city registered in lower case with an accent is the list's city
        // (the database compares them so): its customer prints under it, in
        // the list's order, not after every other city.
        Db::exec("UPDATE cadcliente SET cidade = 'curitíba' WHERE codcli = 10");
        const auto m = f.Relatorio();
        Db::exec("UPDATE cadcliente SET cidade = 'CURITIBA' WHERE codcli = 10");
        QVERIFY(m.has_value());
        const QString mt = textoDoRelatorio(*m);
        QCOMPARE(mt.count("Cliente.:"), 4);
        const qsizetype curitiba = mt.indexOf("[Cidade: CURITIBA]"), londrina = mt.indexOf("[Cidade: LONDRINA]");
        QVERIFY2(curitiba >= 0 && curitiba < londrina, qPrintable(mt));
        QVERIFY(mt.indexOf("Cliente.: ANA") > curitiba && mt.indexOf("Cliente.: ANA") < londrina);
    }

    // Grouped by city, every city of the list prints its heading, also one
    // whose customers the search left out.
    void clientesPorVendedorCidadeSemClientes()
    {
        TfrmRelCliVendedor f;
        UiTest::show(&f);
        f.RadioGroup1->botao(0)->click();   // natural persons: only ANA, of CURITIBA
        f.btnPesquisar->click();
        const auto r = f.Relatorio();
        QVERIFY(r.has_value());
        const QString t = textoDoRelatorio(*r);
        QCOMPARE(t.count("Cliente.:"), 1);
        const qsizetype curitiba = t.indexOf("[Cidade: CURITIBA]"), londrina = t.indexOf("[Cidade: LONDRINA]"),
                        maringa = t.indexOf("[Cidade: MARINGA]");
        QVERIFY2(curitiba >= 0 && curitiba < londrina && londrina < maringa, qPrintable(t));
        QVERIFY(t.indexOf("Cliente.: ANA") > curitiba && t.indexOf("Cliente.: ANA") < londrina);
        // A city prints its heading alone: no count under it, no total at the end.
        QVERIFY2(t.contains("[Cidade: LONDRINA]\n[Cidade: MARINGA]\nPágina 1 de 1"), qPrintable(t));
        QVERIFY2(!t.contains("Total") && !t.contains("registro"), qPrintable(t));
    }

    // ---------------------------------------------------------- coverage

    // Per seller: counted orders placed in the period, their value and the
    // distinct customers; the totals count a customer of two sellers once.
    void positivacao()
    {
        RecordingDialogs dialogs;
        TfrmAnaliseDePositivacaoClientes f;
        pesquisaMarco(&f, f.D1, f.D2);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(linhas(f.DBGrid1, {0, 1, 2, 3, 4}),
                 (QStringList{"21 MARIA 04 550,00 03", "20 JOAO 03 600,00 02"}));
        QCOMPARE(f.DBGrid2->quantidade(), 3);
        QCOMPARE(linhas(f.DBGrid2, {0, 2, 3}).first(), QString("10 03 450,00"));
        QCOMPARE(f.lblQuantidade->text(), QString("07"));
        QCOMPARE(f.lblPositivados->text(), QString("03"));
        QCOMPARE(f.lblValor->text(), QString("1.150,00"));
        const QString t = textoDoRelatorio(*f.Relatorio());
        QVERIFY2(t.contains("Quantidade: 07    Total Geral: 1.150,00    Positivação: 03"), qPrintable(t));
        QVERIFY(t.contains("Código | Vendedor | Qt. Pedido | Valor | Positivação"));

        // The seller's customers over the same period.
        bool visto = false;
        QStringList detalhe;
        QString total, positivados, vendedor;
        bool cabecalho = false;
        UiTest::quandoAberta<TfrmPositivacao>(
            [&](TfrmPositivacao *p) {
                detalhe = linhas(p->DBGrid1, {0, 2, 3});
                total = p->lblValor->text() + " " + p->lblQuantidade->text();
                positivados = p->lblPositivados->text();
                vendedor = p->Label5->text();
                cabecalho = p->Relatorio()->pageTexts().first().contains("Código | Cliente | Qtde | Valor");
                p->close();
            },
            &visto);
        duploClique(f.DBGrid1, 0);
        QVERIFY(visto);
        QCOMPARE(detalhe.size(), 3);
        QCOMPARE(detalhe.takeFirst(), QString("12 02 400,00"));
        detalhe.sort();   // one order each: the database's order
        QCOMPARE(detalhe, (QStringList{"10 01 150,00", "11 01 0,00"}));
        QCOMPARE(total, QString("550,00 04"));
        QCOMPARE(positivados, QString("03"));
        QCOMPARE(vendedor, QString("Vendedor(a): MARIA"));
        QVERIFY(cabecalho);
    }

    // ---------------------------------------------------- sales by seller

    // By billing or by order date; the grand total covers every seller, the
    // order of a seller not registered (1.000,00, in no row) included.
    void vendasPorVendedor_data()
    {
        QTest::addColumn<int>("filtro");
        QTest::addColumn<QStringList>("esperadas");
        QTest::addColumn<QString>("total");
        QTest::newRow("billing date") << 0 << QStringList{"JOAO 650,00", "MARIA 150,00"} << "1.800,00";
        QTest::newRow("order date") << 1 << QStringList{"JOAO 600,00", "MARIA 550,00"} << "2.150,00";
    }
    void vendasPorVendedor()
    {
        QFETCH(int, filtro);
        RecordingDialogs dialogs;
        TfrmVendasVendedor f;
        UiTest::show(&f);
        marco(f.D1, f.D2);
        f.RadioGroup1->botao(filtro)->click();
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
        QTEST(linhas(f.DBGrid1, {0, 1}), "esperadas");
        QTEST(f.lblTotal->text(), "total");
        const QString impresso = textoDoRelatorio(f.Relatorio());
        QVERIFY(impresso.contains(filtro == 0 ? "Filtro: Dt. Faturamento" : "Filtro: Dt. Pedido"));
        QVERIFY2(impresso.contains("\nTotal: " + f.lblTotal->text() + "\nPágina 1 de 1"), qPrintable(impresso));
        QVERIFY(impresso.contains("Nome | Total"));

        // MARIA's orders by the same date; the screen keeps its total.
        f.DBGrid1->selectRow(1);
        const QString t = textoDoRelatorio(*f.RelatorioPedidos());
        QVERIFY(t.contains("Vendedor: MARIA"));
        QVERIFY(!t.contains("Total geral"));
        if (filtro == 0) {
            QVERIFY2(t.contains("\nQuantidade: 02    Total: 150,00\nPágina 1 de 1"), qPrintable(t));
            QVERIFY(!t.contains("| 4 |"));   // not billed
        } else {
            QVERIFY2(t.contains("\nQuantidade: 04    Total: 550,00\nPágina 1 de 1"), qPrintable(t));
            QVERIFY(t.contains("10/03/2026 | 4 | 12 | CAIO | 400,00"));
        }
        QTEST(f.lblTotal->text(), "total");
    }

    // With no seller listed the pop-up menu has no one to work on: it says
    // so and opens nothing.
    void vendasSemVendedor()
    {
        RecordingDialogs dialogs;
        TfrmVendasVendedor f;
        UiTest::show(&f);
        f.D1->setDate(QDate(2026, 1, 1));
        f.D2->setDate(QDate(2026, 1, 31));
        f.btnPesquisar->click();
        QCOMPARE(f.DBGrid1->quantidade(), 0);
        QCOMPARE(f.lblTotal->text(), QString("0,00"));
        f.MostrarGrafico1->trigger();
        QVERIFY(!f.RelatorioPedidos().has_value());
        QCOMPARE(dialogs.shown.size(), 2);
        QCOMPARE(dialogs.last(), QString("Não há vendedor na lista."));
    }

    // One seller's billing day by day, with the figures of the single
    // orders: a null value counts in the quantity but not in the mean, and
    // one value has no deviation. The order-date choice does not move it.
    void graficoEvolutivo_data()
    {
        QTest::addColumn<int>("linha");
        QTest::addColumn<int>("filtro");
        QTest::addColumn<int>("pontos");
        QTest::addColumn<QString>("figuras");   // quantity total mean deviation
        QTest::newRow("three billing days") << 0 << 0 << 3 << "04 650,00 162,50 110,87";
        QTest::newRow("order date chosen") << 0 << 1 << 3 << "04 650,00 162,50 110,87";
        QTest::newRow("one value and a null") << 1 << 0 << 2 << "02 150,00 150,00 ";
    }
    void graficoEvolutivo()
    {
        QFETCH(int, linha);
        QFETCH(int, filtro);
        TfrmVendasVendedor f;
        UiTest::show(&f);
        marco(f.D1, f.D2);
        f.RadioGroup1->botao(filtro)->click();
        f.DBGrid1->selectRow(linha);
        bool visto = false;
        int pontos = -1;
        QString figuras, periodo;
        UiTest::quandoAberta<TfrmGrafEvolutivo>(
            [&](TfrmGrafEvolutivo *g) {
                auto *serie = qobject_cast<QLineSeries *>(g->DBChart1->chart()->series().first());
                pontos = serie->count();
                figuras = QStringList{g->lblQuantidade->text(), g->lblTotal->text(), g->lblMedia->text(),
                                      g->lblDesvio->text()}
                              .join(' ');
                periodo = g->D1->text() + " " + g->D2->text();
                g->close();
            },
            &visto);
        f.MostrarGrafico1->trigger();
        QVERIFY(visto);
        QTEST(pontos, "pontos");
        QTEST(figuras, "figuras");
        QCOMPARE(periodo, QString("01/03/2026 31/03/2026"));
    }

    // ------------------------------------------------------------- shares

    // Items of the billed orders by department, section and supplier: each
    // group's share of the items listed; items taken back lower their group;
    // the section screen also takes orders not counted in the statistics.
    void participacoes_data()
    {
        QTest::addColumn<int>("tela");   // 0 department, 1 section, 2 supplier
        QTest::addColumn<QStringList>("esperadas");
        QTest::addColumn<QString>("pedidos");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("fatias");   // over all the screen's pies
        // The value found is the orders' own net values, each order once:
        // an item of no group, or taken back, does not change it.
        QTest::newRow("department") << 0 << QStringList{"BIJUTERIA 260,00 36,620 %", "OURO 450,00 63,380 %"} << "5"
                                    << "800,00" << 2;
        QTest::newRow("section") << 1 << QStringList{"ANEIS 60,00 6,250 %", "COLARES 450,00 46,875 %",
                                                     "CORRENTES 450,00 46,875 %"}
                                 << "6" << "1.050,00" << 3;
        QTest::newRow("supplier") << 2 << QStringList{"ALFA 4 28,571 % 510,00 67,105 %", "BETA 10 71,429 % 250,00 32,895 %"}
                                  << "5" << "800,00" << 4;
    }
    void participacoes()
    {
        QFETCH(int, tela);
        RecordingDialogs dialogs;
        std::unique_ptr<TfrmParticipacaoVendas> f;
        if (tela == 0)
            f = std::make_unique<TfrmVendasPorDepartamento>();
        else if (tela == 1)
            f = std::make_unique<TfrmVendasSecao>();
        else
            f = std::make_unique<TfrmVendaPorFornecedor>();
        UiTest::show(f.get());
        QCOMPARE(f->DBGrid1->quantidade(), 0);   // today: nothing
        marco(f->dt1, f->dt2);
        f->btnPesquisar->click();
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.last()));
        const int n = f->DBGrid1->modelo()->colunas().size();
        QList<int> todas;
        for (int i = 0; i < n; ++i)
            todas << i;
        QTEST(linhas(f->DBGrid1, todas), "esperadas");
        QTEST(f->lblQuantidade->text(), "pedidos");
        QTEST(f->lblValor->text(), "valor");
        int nFatias = 0;
        for (QChartView *g : f->graficos)
            nFatias += fatias(g).size();
        QTEST(nFatias, "fatias");
        const QString t = textoDoRelatorio(*f->Relatorio());
        QVERIFY2(t.contains("Valor dos Pedidos Encontrados: ") , qPrintable(t));
        QVERIFY(t.contains(f->lblValor->text()));
    }

    // An order-level discount (order 1: lines of 100,00, net 90,00) lowers
    // the value of the orders found, not the groups' item values.
    void valorDosPedidosComDesconto()
    {
        Db::exec("UPDATE pedido SET vlliquido = 90 WHERE numped = 1");
        TfrmVendasPorDepartamento f;
        pesquisaMarco(&f, f.dt1, f.dt2);
        // The print searches again: taken before the order is put back.
        const auto r = f.Relatorio();
        Db::exec("UPDATE pedido SET vlliquido = 100 WHERE numped = 1");
        QCOMPARE(linhas(f.DBGrid1, {0, 1}), (QStringList{"BIJUTERIA 260,00", "OURO 450,00"}));
        QCOMPARE(f.lblQuantidade->text(), QString("5"));
        QCOMPARE(f.lblValor->text(), QString("790,00"));
        // The print closes with the orders found, as the screen shows them,
        // and no other total: not the sum of its department lines (710,00).
        QVERIFY(r.has_value());
        const QList<QStringList> paginas = r->pageTexts();
        QCOMPARE(paginas.size(), 1);
        const QStringList &p = paginas.first();
        QCOMPARE(p.mid(p.size() - 3), (QStringList{"Quantidade de Pedidos Encontrados: 5",
                                                   "Valor dos Pedidos Encontrados: 790,00", "Página 1 de 1"}));
        QVERIFY(p.contains("Código | Departamento | Valor | % Valor"));
        const QString t = p.join('\n');
        QVERIFY2(!t.contains("Total") && !t.contains("710,00") && !t.contains("registro"), qPrintable(t));
    }

    // A department's sections over the department's period: shares of the
    // department.
    void secoesDoDepartamento()
    {
        TfrmVendasPorDepartamento f;
        UiTest::show(&f);
        marco(f.dt1, f.dt2);
        f.btnPesquisar->click();
        bool visto = false;
        QStringList secoes;
        QString pedidos, periodo;
        UiTest::quandoAberta<TfrmVendasSecao>(
            [&](TfrmVendasSecao *s) {
                secoes = linhas(s->DBGrid1, {0, 1, 2});
                pedidos = s->lblQuantidade->text() + " " + s->lblValor->text();
                periodo = s->dt1->text() + " " + s->dt2->text();
                s->close();
            },
            &visto);
        duploClique(f.DBGrid1, linhaCom(f.DBGrid1, 0, "BIJUTERIA"));
        QVERIFY(visto);
        QCOMPARE(secoes, (QStringList{"ANEIS 60,00 11,765 %", "COLARES 450,00 88,235 %"}));
        QCOMPARE(pedidos, QString("4 600,00"));
        QCOMPARE(periodo, QString("01/03/2026 31/03/2026"));

        // Opened from the main window afterwards: every section, today.
        TfrmVendasSecao s;
        QVERIFY(!s.departamento().isValid());
        QCOMPARE(s.dt1->date(), QDate::currentDate());
    }

    // A period without sales: empty grid and chart, print and drill-down
    // refused.
    void participacoesSemVendas()
    {
        RecordingDialogs dialogs;
        TfrmVendasPorDepartamento f;
        UiTest::show(&f);
        f.dt1->setDate(QDate(2026, 1, 1));
        f.dt2->setDate(QDate(2026, 1, 31));
        f.btnPesquisar->click();
        QCOMPARE(f.DBGrid1->quantidade(), 0);
        QCOMPARE(f.lblQuantidade->text(), QString("0"));
        QVERIFY(fatias(f.DBChart1).isEmpty());
        QVERIFY(!f.Relatorio().has_value());
        QCOMPARE(dialogs.last(), QString("Não há vendas nesse período."));
        f.AbreSecoes();
        QCOMPARE(dialogs.last(), QString("Não existem vendas selecionadas nesse período."));
        QCOMPARE(dialogs.shown.size(), 2);
    }

    // ------------------------------------------------------------ billing

    // Titles of counted orders per customer city, shares of value; the
    // city's title list also shows titles of orders not counted and titles
    // without an order.
    void vendasPorCidade()
    {
        RecordingDialogs dialogs;
        TfrmAnaliseVendaPorCidade f;
        pesquisaMarco(&f, f.dt1, f.dt2);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(linhas(f.DBGrid1, {0, 1, 2, 3}),
                 (QStringList{"CURITIBA 360,00 2 54,545 %", "LONDRINA 300,00 2 45,455 %"}));
        QCOMPARE(f.lblQuantidade->text(), QString("4"));
        QCOMPARE(f.lblValor->text(), QString("660,00"));
        QCOMPARE(fatias(f.DBChart1), (QStringList{"CURITIBA 54,5 %", "LONDRINA 45,5 %"}));

        bool visto = false;
        QStringList titulos;
        QString cidade;
        UiTest::quandoAberta<TfrmRelacaoDeTitulos>(
            [&](TfrmRelacaoDeTitulos *t) {
                titulos = linhas(t->DBGrid1, {0, 1, 2, 3});
                cidade = t->lblCidade->text();
                t->close();
            },
            &visto);
        duploClique(f.DBGrid1, 0);
        QVERIFY(visto);
        QCOMPARE(cidade, QString("Cidade: CURITIBA"));
        QCOMPARE(titulos.size(), 4);
        QCOMPARE(titulos[0], QString("ANA 260,00 30 CHEQUE"));
        QVERIFY(titulos.contains("ANA 250,00  DINHEIRO"));   // no due date: no term
        QCOMPARE(titulos[3], QString("CAIO 80,00 30 CHEQUE"));
    }

    // The kind each title was first planned with, by the kind's name; a
    // title without one is left out. The pie goes smallest first.
    void vendasPorTipoDePagamento()
    {
        RecordingDialogs dialogs;
        TfrmRelatorioVendasTipoPagamento f;
        pesquisaMarco(&f, f.dt1, f.dt2);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(linhas(f.DBGrid1, {0, 1, 2, 3}),
                 (QStringList{"3 BOLETO 2,0 300,00", "2 CHEQUE 1,0 260,00", "1 DINHEIRO 2,0 350,00"}));
        QCOMPARE(f.lblTotal->text(), QString("910,00"));
        QCOMPARE(f.lblQuantidade->text(), QString("5"));
        QCOMPARE(fatias(f.DBChart1), (QStringList{"CHEQUE 28,6 %", "BOLETO 33,0 %", "DINHEIRO 38,5 %"}));
        QCOMPARE(f.DBChart1->chart()->title(), QString("Vendas por Tipo de Pagamento"));
    }

    // Titles by term, most frequent first, share of the number of titles; a
    // missing due date is term 0; the mean term is weighted by value. The
    // print carries the pie drawn in memory.
    void analisePrazo()
    {
        RecordingDialogs dialogs;
        TfrmAnalisePrazo f;
        pesquisaMarco(&f, f.dt1, f.dt2);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(linhas(f.DBGrid1, {0, 1, 2, 3}),
                 (QStringList{"30 490,00 3 50,0000 %", "0 350,00 2 33,3333 %", "60 150,00 1 16,6667 %"}));
        QCOMPARE(f.lblQuantidade->text(), QString("6"));
        QCOMPARE(f.lblValor->text(), QString("990,00"));
        QCOMPARE(f.lblPrazoMedio->text(), QString("23,939"));
        const auto r = f.Relatorio();
        QVERIFY(r.has_value());
        const QString t = textoDoRelatorio(*r);
        // The table and its totals on the first page, the chart alone on the
        // second, though the first has room for it.
        const QList<QStringList> paginas = r->pageTexts();
        QCOMPARE(paginas.size(), 2);
        QVERIFY(paginas.at(0).join('\n').contains("30 | 490,00"));
        QVERIFY(paginas.at(0).contains("Prazo Médio: 23,939"));
        QVERIFY(!paginas.at(0).join('\n').contains("[Gráfico:"));
        QVERIFY(paginas.at(0).contains("Prazo | Valor | Quantidade | Percentual"));
        // The second page holds the chart's title and the chart: no column
        // heads of the table (nor its title and period) over a page with no
        // rows.
        QCOMPARE(paginas.at(1), (QStringList{"[Gráfico: Gráfico de Vendas por Prazo]", "Página 2 de 2"}));
        // The pie's labels keep a readable size on the page: the picture,
        // shrunk to the page's width (about 190 mm), holds texts at least
        // 0,9 % of its width high (about 1,7 mm).
        const QImage pizza = ImagemDoGrafico(f.DBChart1);
        QVERIFY2(alturaDoTexto(pizza) >= pizza.width() * 9 / 1000, qPrintable(QString::number(alturaDoTexto(pizza))));
        QVERIFY(t.contains("Prazo Médio: 23,939"));

        f.dt1->setDate(QDate(2026, 1, 1));
        f.dt2->setDate(QDate(2026, 1, 31));
        QVERIFY(!f.Relatorio().has_value());
        QCOMPARE(dialogs.last(), QString("Não há lançamentos no período informado."));
        QCOMPARE(f.lblPrazoMedio->text(), QString());
    }

    // The billed value per day as a line (titles without a management
    // account left out), and its total; the chart draws offscreen.
    void projecao()
    {
        RecordingDialogs dialogs;
        TfrmProjecaoVendas f;
        pesquisaMarco(&f, f.d1, f.d2);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(linhas(f.DBGrid1, {0, 1}),
                 (QStringList{"02/03/2026 100,00", "05/03/2026 300,00", "12/03/2026 250,00", "20/03/2026 80,00"}));
        QCOMPARE(f.lblTotal->text(), QString("R$ 730,00"));
        auto *serie = qobject_cast<QLineSeries *>(f.DBChart1->chart()->series().first());
        QCOMPARE(serie->count(), 4);
        QCOMPARE(serie->at(1).y(), 300.0);
        QVERIFY(serie->at(0).x() < serie->at(1).x());
        const QImage img = ImagemDoGrafico(f.DBChart1);
        QVERIFY(!img.isNull());
        int coloridos = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (const QColor c = img.pixelColor(x, y); c.blue() > c.red() + 100 && c.blue() > c.green() + 100)
                    ++coloridos;   // the line is blue (its edges blended)
        QVERIFY2(coloridos > 200, qPrintable(QString::number(coloridos)));
        // The value axis reads with the decimal comma.
        const QStringList textos = textosDoGrafico(f.DBChart1);
        static const QRegularExpression virgula(QStringLiteral("^\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
        static const QRegularExpression ponto(QStringLiteral("^\\d+\\.\\d{2}$"));
        QVERIFY2(!textos.filter(virgula).isEmpty(), qPrintable(textos.join(" ; ")));
        QVERIFY2(textos.filter(ponto).isEmpty(), qPrintable(textos.join(" ; ")));
    }

    // ---------------------------------------------------------- bad input

    // A period ending before it starts is refused with a message; the list
    // keeps what it showed.
    void periodoInvertido_data()
    {
        QTest::addColumn<QString>("tela");
        for (const char *n : {"TfrmAnaliseDePositivacaoClientes", "TfrmVendasVendedor", "TfrmVendasPorDepartamento",
                              "TfrmVendaPorFornecedor", "TfrmAnaliseVendaPorCidade", "TfrmRelatorioVendasTipoPagamento",
                              "TfrmAnalisePrazo", "TfrmProjecaoVendas"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void periodoInvertido()
    {
        QFETCH(QString, tela);
        RecordingDialogs dialogs;
        std::unique_ptr<QWidget> w;
        if (tela == "TfrmAnaliseDePositivacaoClientes") w = std::make_unique<TfrmAnaliseDePositivacaoClientes>();
        else if (tela == "TfrmVendasVendedor") w = std::make_unique<TfrmVendasVendedor>();
        else if (tela == "TfrmVendasPorDepartamento") w = std::make_unique<TfrmVendasPorDepartamento>();
        else if (tela == "TfrmVendaPorFornecedor") w = std::make_unique<TfrmVendaPorFornecedor>();
        else if (tela == "TfrmAnaliseVendaPorCidade") w = std::make_unique<TfrmAnaliseVendaPorCidade>();
        else if (tela == "TfrmRelatorioVendasTipoPagamento") w = std::make_unique<TfrmRelatorioVendasTipoPagamento>();
        else if (tela == "TfrmAnalisePrazo") w = std::make_unique<TfrmAnalisePrazo>();
        else w = std::make_unique<TfrmProjecaoVendas>();
        UiTest::show(w.get());
        const QList<MaskedDateEdit *> datas = w->findChildren<MaskedDateEdit *>();
        QCOMPARE(datas.size(), 2);
        auto *grade = w->findChild<GradeLista *>("DBGrid1");
        datas[0]->setDate(QDate(2026, 3, 1));
        datas[1]->setDate(QDate(2026, 3, 31));
        w->findChild<QPushButton *>("btnPesquisar")->click();
        const int antes = grade->quantidade();
        QVERIFY(antes > 0);
        dialogs.clear();
        datas[1]->setDate(QDate(2026, 2, 28));
        w->findChild<QPushButton *>("btnPesquisar")->click();
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(grade->quantidade(), antes);
    }
};

QTEST_MAIN(TstTelasVendas)
#include "tst_telasvendas.moc"
