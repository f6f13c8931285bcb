/*
 * Loads stock figures into three grid tabs, draws a pie from the rows of two of them and prints
 * the tab in front. The constructor builds the widgets, then fills the section list and the
 * product and department tabs; the section tab stays empty until a section is picked. A pie reads
 * the rows its grid already holds, so the grid has to be loaded first. Product and department
 * shares are taken of the stock of classified products, section shares of that section's positive
 * stock.
 */
#include "tfrmanaliseestoque.h"

#include "shell/campos.h"

#include "platform/db.h"
#include "platform/numbers.h"
#include "shell/relatoriografico.h"
#include "shell/relatoriotexto.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPieSeries>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The stock of the products that belong to a section of a department: the
// whole the shares are taken of.
const QString kTotalClassificado = QStringLiteral("(SELECT SUM(p2.qtestoque) FROM cadprod p2"
                                                  " JOIN cadsecao s2 ON s2.codsecao = p2.codsecao"
                                                  " JOIN caddepartamento d2 ON d2.coddepto = s2.coddepto)");

// A pie of the grid's rows: `valor` labelled by `rotulo`.
void Torta(QChartView *view, const GradeLista *grade, const QString &rotulo, const QString &valor)
{
    auto *serie = new QPieSeries;
    for (const QSqlRecord &r : grade->modelo()->registros()) {
        const double v = r.value(valor).toDouble();
        // A slice cannot stand for a negative amount, so rows at zero or below are left out and
        // the pie can differ from the grid's percentages. With 60, 40 and -20 a share of the whole
        // is 75, 50 and -25 %, while the pie splits 60 to 40.
        if (v > 0)
            serie->append(r.value(rotulo).toString(), v);
    }
    auto *grafico = new QChart;
    grafico->addSeries(serie);
    grafico->legend()->setAlignment(Qt::AlignRight);
    // The view takes over the new chart, and the chart its series, but setChart does not delete
    // the chart it replaces. The old one is fetched first and deleted after the exchange,
    // otherwise each reload would leave a chart behind.
    QChart *antigo = view->chart();
    view->setChart(grafico);
    delete antigo;
}

// The parent frees the view; the minimum width keeps the layout from squeezing the pie beside a
// wide grid.
QChartView *CriaGrafico(QWidget *parent, const char *nome)
{
    auto *v = new QChartView(parent);
    v->setObjectName(QString::fromLatin1(nome));
    v->setRenderHint(QPainter::Antialiasing);
    v->setMinimumWidth(360);
    return v;
}

} // namespace

// The order in which the tabs are added matters: Relatorio picks its content by index, 0 for
// products, 1 for the section and 2 for departments. The loads come after the widgets because they
// write into the grids, labels and charts.
TfrmAnaliseEstoque::TfrmAnaliseEstoque(QWidget *owner) : TfrmRelatorioModelo(owner, Imprimir | Sair)
{
    setObjectName(QStringLiteral("frmAnaliseEstoque"));
    setWindowTitle(QStringLiteral("Análise de Nível de Estoque"));
    resize(1100, 640);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    AdicionaNoCorpo(PageControl1);

    auto *aba1 = new QWidget(PageControl1);
    DBGrid1 = CriaGradeLista(aba1, "DBGrid1",
                             {{QStringLiteral("codprod"), QStringLiteral("Código")},
                              {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                              {QStringLiteral("estoque"), QStringLiteral("Estoque")},
                              {QStringLiteral("vlcusto"), QStringLiteral("Vl Custo"), QStringLiteral("##,##0.00")},
                              {QStringLiteral("percentual"), QStringLiteral("Percentual"), QStringLiteral("##,##0.000 %")}});
    lblValorEstoque = Rotulo(aba1, "lblValorEstoque");
    lblQtdeItens = Rotulo(aba1, "lblQtdeItens");
    auto *l1 = new QVBoxLayout(aba1);
    auto *cab1 = new QHBoxLayout;
    cab1->addWidget(new QLabel(QStringLiteral("Valor do Estoque:"), aba1));
    cab1->addWidget(lblValorEstoque);
    cab1->addWidget(new QLabel(QStringLiteral("Quantidade de Itens:"), aba1));
    cab1->addWidget(lblQtdeItens);
    cab1->addStretch(1);
    l1->addLayout(cab1);
    l1->addWidget(DBGrid1, 1);
    PageControl1->addTab(aba1, QStringLiteral("Análise de Estoque"));

    auto *aba2 = new QWidget(PageControl1);
    DBLookupComboBox1 = new QComboBox(aba2);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBGrid2 = CriaGradeLista(aba2, "DBGrid2",
                             {{QStringLiteral("descricao"), QStringLiteral("Descrição")},
                              {QStringLiteral("qtestoque"), QStringLiteral("Estoque")},
                              {QStringLiteral("PERC"), QStringLiteral("Percentual"), QStringLiteral("##,##0.000 %")}});
    DBChart1 = CriaGrafico(aba2, "DBChart1");
    auto *l2 = new QVBoxLayout(aba2);
    auto *cab2 = new QHBoxLayout;
    cab2->addWidget(new QLabel(QStringLiteral("Seção:"), aba2));
    cab2->addWidget(DBLookupComboBox1, 1);
    l2->addLayout(cab2);
    auto *c2 = new QHBoxLayout;
    c2->addWidget(DBGrid2, 1);
    c2->addWidget(DBChart1, 1);
    l2->addLayout(c2, 1);
    PageControl1->addTab(aba2, QStringLiteral("Por Seção"));

    auto *aba3 = new QWidget(PageControl1);
    DBGrid3 = CriaGradeLista(aba3, "DBGrid3",
                             {{QStringLiteral("departamento"), QStringLiteral("Departamento")},
                              {QStringLiteral("estoque"), QStringLiteral("Estoque")},
                              {QStringLiteral("percentual"), QStringLiteral("Percentual"), QStringLiteral("##,##0.000 %")},
                              {QStringLiteral("vlcusto"), QStringLiteral("Custo Estoque"), QStringLiteral("##,##0.00")}});
    DBChart2 = CriaGrafico(aba3, "DBChart2");
    auto *l3 = new QHBoxLayout(aba3);
    l3->addWidget(DBGrid3, 1);
    l3->addWidget(DBChart2, 1);
    PageControl1->addTab(aba3, QStringLiteral("Por Departamento"));

    // `activated` fires only on a choice by the user, so filling the list and clearing its index
    // below start no query.
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] { DBLookupComboBox1CloseUp(); });

    // The section's name is the visible text and its code the item's data, which the section query
    // binds.
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codsecao, secao FROM cadsecao ORDER BY secao")))
        DBLookupComboBox1->addItem(r.value(1).toString(), r.value(0));
    // Adding the first item selects it; without this reset a section would look chosen while its
    // grid is still empty.
    DBLookupComboBox1->setCurrentIndex(-1);
    CarregaProdutos();
    CarregaDepartamentos();
    PageControl1->setCurrentIndex(1);
}

// Lists products whose stock is not zero, negative stock included. The divisor counts only
// products with a section and a department, while the rows also take in those without, so the
// shares need not add up to 100. With 200 classified units, a product holding 50 shows 25 %.
void TfrmAnaliseEstoque::CarregaProdutos()
{
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT p.codprod, p.descricao, SUM(p.qtestoque) AS estoque, ")
                            + Db::somaExata(QStringLiteral("p.qtestoque * p.pcusto"))
                            + QStringLiteral(" AS vlcusto, SUM(p.qtestoque) * 100 / ")
                            + kTotalClassificado
                            + QStringLiteral(" AS percentual FROM cadprod p WHERE p.qtestoque <> 0"
                                             " GROUP BY p.codprod, p.descricao ORDER BY p.descricao, p.codprod"));
    // Uses the same filter as the grid, so the value and the item count describe the rows listed.
    // The sum is read in centavos, and a missing row shows as zero.
    const auto totais = Db::first(QStringLiteral("SELECT ") + Db::somaCentavos(QStringLiteral("qtestoque * pcusto"))
                                  + QStringLiteral(", COUNT(*) FROM cadprod WHERE qtestoque <> 0"));
    lblValorEstoque->setText(FormatarCentavos(totais ? Db::centavos(totais->value(0)) : 0));
    lblQtdeItens->setText(QString::number(totais ? totais->value(1).toInt() : 0));
}

// Runs when a section is picked and again on a refresh. With no section chosen it returns early
// and leaves the grid and the pie untouched.
void TfrmAnaliseEstoque::DBLookupComboBox1CloseUp()
{
    if (DBLookupComboBox1->currentIndex() < 0)
        return;
    // Bound twice: once for the section's total, once for the rows. Both sides take positive stock
    // only, so the shares reach 100 except for the cut decimals: three products with one unit each
    // show 33.333 and add up to 99.999.
    const QVariant secao = DBLookupComboBox1->currentData();
    // Each product's share of the section's positive stock, cut at 3 decimals.
    DBGrid2->carregaOuAvisa(QStringLiteral("SELECT p.codprod, p.descricao, p.qtestoque, s.secao,"
                                           " TRUNCATE(p.qtestoque * 100 / (SELECT SUM(p2.qtestoque) FROM cadprod p2"
                                           " WHERE p2.codsecao = ? AND p2.qtestoque > 0), 3) AS PERC"
                                           " FROM cadprod p JOIN cadsecao s ON s.codsecao = p.codsecao"
                                           " WHERE p.qtestoque > 0 AND p.codsecao = ? ORDER BY p.descricao, p.codprod"),
                            {secao, secao});
    // The pie is drawn from the quantities and not from the cut percentages; the query's filter
    // means that no row is dropped here.
    Torta(DBChart1, DBGrid2, QStringLiteral("descricao"), QStringLiteral("qtestoque"));
}

// Joins products to section and department exactly as the divisor does, so the shares cover the
// same stock and add up to 100 before rounding. Stock is not filtered: a department whose products
// sum to zero is still listed, one without products is not.
void TfrmAnaliseEstoque::CarregaDepartamentos()
{
    DBGrid3->carregaOuAvisa(QStringLiteral("SELECT d.departamento, d.coddepto, SUM(p.qtestoque) AS estoque, ")
                            + Db::somaExata(QStringLiteral("p.qtestoque * p.pcusto"))
                            + QStringLiteral(" AS vlcusto, SUM(p.qtestoque) * 100 / ")
                            + kTotalClassificado
                            + QStringLiteral(" AS percentual FROM cadprod p JOIN cadsecao s ON s.codsecao = p.codsecao"
                                             " JOIN caddepartamento d ON d.coddepto = s.coddepto"
                                             " GROUP BY d.departamento, d.coddepto ORDER BY d.departamento"));
    Torta(DBChart2, DBGrid3, QStringLiteral("departamento"), QStringLiteral("estoque"));
}

// The section step does nothing while no section is chosen. The loads hand back no result, so this
// returns true whenever it finishes.
bool TfrmAnaliseEstoque::btnPesquisarClick()
{
    CarregaProdutos();
    DBLookupComboBox1CloseUp();
    CarregaDepartamentos();
    return true;
}

void TfrmAnaliseEstoque::btnImprimirClick()
{
    Relatorio().showPreview(this);
}

// Builds the report from the grids, labels and charts on screen; it runs no query of its own.
GraphicReport TfrmAnaliseEstoque::Relatorio()
{
    const QString titulo = QStringLiteral("Análise de Nível de Estoque");
    switch (PageControl1->currentIndex()) {
    case 0:
        return RelatorioDaGrade(DBGrid1, titulo,
                                {PageControl1->tabText(0),
                                 QStringLiteral("Valor do Estoque: ") + lblValorEstoque->text()
                                     + QStringLiteral("    Quantidade de Itens: ") + lblQtdeItens->text(),
                                 TextoImpressoPor()},
                                {QStringLiteral("vlcusto")});
    case 1: {
        // The heading names the chosen section; with none chosen the text after the colon is
        // empty.
        GraphicReport r = RelatorioDaGrade(DBGrid2, titulo,
                                           {PageControl1->tabText(1) + QStringLiteral(": ") + DBLookupComboBox1->currentText(),
                                            TextoImpressoPor()});
        r.setFigure(ImagemDoGrafico(DBChart1), QStringLiteral("estoque da seção por produto"));
        return r;
    }
    // Serves the department tab and, being the default, gives every index a report to return.
    default: {
        GraphicReport r = RelatorioDaGrade(DBGrid3, titulo, {PageControl1->tabText(2), TextoImpressoPor()},
                                           {QStringLiteral("vlcusto")});
        r.setFigure(ImagemDoGrafico(DBChart2), QStringLiteral("estoque por departamento"));
        return r;
    }
    }
}
