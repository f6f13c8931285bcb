/*
 * Totals the counted orders of a period per product, per customer and per seller, on three tabs
 * that share one total. A search loads the three grids with the same two dates, then reads the
 * period total into m_total and the three labels. The print button of a tab searches again and
 * previews that page's report, built from its grid and m_total. The Pagina values serve as tab
 * indexes and as indexes into the report's tables, so the order in which the tabs are created
 * matters.
 */
#include "tfrmrelacaovendas.h"

#include "graficosanalise.h"
#include "platform/db.h"

#include "platform/clock.h"
#include "platform/estilos.h"
#include "platform/numbers.h"
#include "shell/maskeddateedit.h"
#include "shell/relatoriografico.h"
#include "shell/tfrmmodelo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// One page: its grid, then "Total:" and its own print button.
GradeLista *CriaPagina(QTabWidget *abas, const QString &titulo, const char *nomeGrade, const QList<ColunaLista> &colunas,
                   QLabel *&total, const char *nomeTotal, QPushButton *&imprimir, const char *nomeBotao)
{
    // The grid is the return value; the total label and the print button come back through the
    // reference parameters. All of them hang under the page, so Qt deletes them with the tab
    // widget, and the caller still has to connect the button.
    auto *pagina = new QWidget(abas);
    auto *v = new QVBoxLayout(pagina);
    GradeLista *grade = CriaGradeLista(pagina, nomeGrade, colunas);
    v->addWidget(grade, 1);
    auto *rodape = new QHBoxLayout;
    imprimir = CriaBotao(pagina, nomeBotao, QStringLiteral("Imprimir"));
    rodape->addWidget(imprimir);
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(QStringLiteral("Total:"), pagina));
    total = new QLabel(pagina);
    total->setObjectName(QString::fromLatin1(nomeTotal));
    total->setMinimumWidth(100);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rodape->addWidget(total);
    v->addLayout(rodape);
    // A tab's index follows the order of these calls, so the pages must be created in the order of
    // Pagina.
    abas->addTab(pagina, titulo);
    return grade;
}

// The counted orders placed in the period.
const QString kPedidosDoPeriodo = QStringLiteral(" d.Estatistica = 'S' AND d.dtpedido BETWEEN ? AND ?");
} // namespace

// The base form is asked for the search and exit buttons alone, because the print buttons stand on
// the pages.
TfrmRelacaoVendas::TfrmRelacaoVendas(QWidget *owner) : TfrmRelatorioModelo(owner, Pesquisar | Sair)
{
    setObjectName(QStringLiteral("frmRelacaoVendas"));
    setWindowTitle(QStringLiteral("Relação de Vendas"));
    resize(800, 600);
    DeclaraPeriodo(QStringLiteral("Período dos Pedidos:"), dt1, "dt1", dt2, "dt2");
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    DBGrid1 = CriaPagina(PageControl1, QStringLiteral("Produto"), "DBGrid1",
                     {{QStringLiteral("codprod"), QStringLiteral("Código")},
                      {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                      {QStringLiteral("qt"), QStringLiteral("Qtde"), kMoeda},
                      {QStringLiteral("valor"), QStringLiteral("Valor"), kMoeda}},
                     lblTotal1, "lblTotal1", btnImprimir1, "btnImprimir1");
    DBGrid2 = CriaPagina(PageControl1, QStringLiteral("Clientes"), "DBGrid2",
                     {{QStringLiteral("codcli"), QStringLiteral("Código")},
                      {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                      {QStringLiteral("valor"), QStringLiteral("Valor"), kMoeda}},
                     lblTotal2, "lblTotal2", btnImprimir2, "btnImprimir2");
    DBGrid3 = CriaPagina(PageControl1, QStringLiteral("Vendedores"), "DBGrid3",
                     {{QStringLiteral("codfunc"), QStringLiteral("Código")},
                      {QStringLiteral("nome"), QStringLiteral("Vendedor")},
                      {QStringLiteral("valor"), QStringLiteral("Total"), kMoeda}},
                     lblTotal3, "lblTotal3", btnImprimir3, "btnImprimir3");
    AdicionaNoCorpo(PageControl1);
    connect(btnImprimir1, &QPushButton::clicked, this, [this] { ImprimePagina(Produto); });
    connect(btnImprimir2, &QPushButton::clicked, this, [this] { ImprimePagina(Clientes); });
    connect(btnImprimir3, &QPushButton::clicked, this, [this] { ImprimePagina(Vendedores); });

    const QDate hoje = Clock::today();
    dt1->setDate(hoje.addDays(-90));
    dt2->setDate(hoje);
    // The first search writes to the grids and labels and reads the dates, so all of them must be
    // in place before it.
    btnPesquisarClick();
    PageControl1->setCurrentIndex(Produto);
}

// Returns false when the period can't be read or the total can't be fetched. In both cases m_total
// and the labels keep the values of the search before.
bool TfrmRelacaoVendas::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    // These fill the two "?" of kPedidosDoPeriodo, which appears once in each of the four queries
    // below.
    const QVariantList valores{periodo->inicio, periodo->fim};
    // The lines are summed per product before the products are joined.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT p.codprod, p.descricao, s.qt, s.valor FROM (SELECT i.codprod,"
                                           " SUM(i.qt) AS qt, ") + Db::somaExata(QStringLiteral("i.vlliq")) + QStringLiteral(" AS valor FROM pedido d"
                                           " JOIN pedidoitens i ON i.numped = d.numped WHERE")
                                + kPedidosDoPeriodo
                                + QStringLiteral(" GROUP BY i.codprod) s JOIN cadprod p ON p.codprod = s.codprod"
                                                 " ORDER BY p.descricao, p.codprod"),
                            valores);
    // Customers and sellers are summed from the orders' net value, products from the net value of
    // the lines, so the product rows may add up to something other than the total shown. An order
    // of 100.00 whose seller isn't registered can appear on the customer page, yet it adds nothing
    // to the seller page or to the total.
    DBGrid2->carregaOuAvisa(QStringLiteral("SELECT c.codcli, c.cliente, ") + Db::somaExata(QStringLiteral("d.vlliquido")) + QStringLiteral(" AS valor FROM pedido d"
                                           " JOIN cadcliente c ON c.codcli = d.codcli WHERE")
                                + kPedidosDoPeriodo + QStringLiteral(" GROUP BY c.codcli, c.cliente ORDER BY c.cliente, c.codcli"),
                            valores);
    DBGrid3->carregaOuAvisa(QStringLiteral("SELECT f.codfunc, f.nome, ") + Db::somaExata(QStringLiteral("d.vlliquido")) + QStringLiteral(" AS valor FROM pedido d"
                                           " JOIN cadfunc f ON f.codfunc = d.codfunc WHERE")
                                + kPedidosDoPeriodo + QStringLiteral(" GROUP BY f.codfunc, f.nome ORDER BY f.nome, f.codfunc"),
                            valores);
    // Every page shows the same period total: the orders' net values (of
    // the orders whose seller is registered), not each page's own rows.
    const auto total = ValorAnalise(QStringLiteral("SELECT ") + Db::somaCentavos(QStringLiteral("d.vlliquido"))
                                        + QStringLiteral(" FROM pedido d JOIN cadfunc f ON f.codfunc = d.codfunc WHERE")
                                        + kPedidosDoPeriodo,
                                    valores);
    if (!total)
        return false;
    // The same sum feeds the labels and, through m_total, the line on the report, so both show the
    // same text.
    const SomaDinheiro soma(Db::centavos(*total));
    m_total = soma;
    for (QLabel *l : {lblTotal1, lblTotal2, lblTotal3})
        l->setText(soma.texto());
    return true;
}

GraphicReport TfrmRelacaoVendas::Relatorio(Pagina pagina) const
{
    // The tables here are indexed by pagina and must keep its order: Clientes, which is 1, picks
    // DBGrid2, the customer title and the customer columns.
    const GradeLista *grades[] = {DBGrid1, DBGrid2, DBGrid3};
    const QString titulos[] = {QStringLiteral("Relação de Vendas por Produtos"),
                               QStringLiteral("Relatório de Vendas por Clientes"),
                               QStringLiteral("Relatório de Vendas por Vendedor")};
    // The seller report has its own wording: no colon after "Período" and two subtitle lines where
    // the others have three.
    QStringList subtitulos{(pagina == Vendedores ? QStringLiteral("Período ") : QStringLiteral("Período: "))
                               + TextoPeriodo(),
                           TextoImpressoPor()};
    if (pagina != Vendedores)
        subtitulos << TextoImpressoEm();
    // The reports' own heads, not the grids' titles.
    const QList<ColunaLista> colunas[] = {
        {{QStringLiteral("codprod"), QStringLiteral("Código")},
         {QStringLiteral("descricao"), QStringLiteral("Produto")},
         {QStringLiteral("qt"), QStringLiteral("Qtde"), kMoeda},
         {QStringLiteral("valor"), QStringLiteral("Valor"), kMoeda}},
        {{QStringLiteral("codcli"), QStringLiteral("Código")},
         {QStringLiteral("cliente"), QStringLiteral("Cliente")},
         {QStringLiteral("valor"), QStringLiteral("Valor"), kMoeda}},
        {{QStringLiteral("codfunc"), QStringLiteral("Código")},
         {QStringLiteral("nome"), QStringLiteral("Vendedor")},
         {QStringLiteral("valor"), QStringLiteral("Valor"), kMoeda}}};
    GraphicReport r = RelatorioDasLinhas(grades[pagina], colunas[pagina], titulos[pagina], subtitulos);
    // The period total, the same on every report, in bold between the heads
    // and the rows.
    r.setLinesUnderHeads({QStringLiteral("Total: ") + m_total.texto()});
    return r;
}

// Searching again brings rows, total and period line into step if a date was edited since the last
// search. When the search fails there is no preview.
void TfrmRelacaoVendas::ImprimePagina(Pagina pagina)
{
    if (!btnPesquisarClick())
        return;
    Relatorio(pagina).showPreview(this);
}
