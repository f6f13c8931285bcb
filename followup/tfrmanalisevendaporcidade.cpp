/*
 * Builds five screens over the table contasreceber, each running a SELECT by billing date and
 * showing the rows in a grid, four of them with totals and a chart as well. The grid's rows are
 * the shared state: a search loads them, and the labels, the chart and the report, where there is
 * one, are derived from those rows instead of from further queries. The constructors make the
 * widgets first, then set the dates where the user can change them, and end with a search, so a
 * screen opens already filled. The city screen also opens a modal list of one city's titles over
 * its dates.
 */
#include "tfrmanalisevendaporcidade.h"

#include "analises.h"
#include "graficosanalise.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/estilos.h"
#include "platform/numbers.h"
#include "shell/gradelista.h"
#include "shell/maskeddateedit.h"
#include "shell/relatoriografico.h"

#include <QChartView>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {


// The term of a title in days, a missing date taken as 0.
const QString kPrazo = QStringLiteral("IFNULL(DATEDIFF(r.dtvencimento, r.dtfaturamento), 0)");

} // namespace

// -------------------------------------------------------------------- city

TfrmAnaliseVendaPorCidade::TfrmAnaliseVendaPorCidade(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmAnaliseVendaPorCidade"));
    setWindowTitle(QStringLiteral("Análise de Vendas por Cidade (Contas Receber Gerado)"));
    resize(900, 600);
    // DeclaraPeriodo fills dt1 and dt2, which are null until here, so it must stay ahead of the
    // setDate calls below.
    DeclaraPeriodo(QStringLiteral("Período:"), dt1, "dt1", dt2, "dt2");
    PageControl1 = PaginasAnalise(Panel2);
    // The field names have to match the column aliases of the SELECT in btnPesquisarClick; a
    // renamed alias must be changed here, in the report and in the sums too.
    DBGrid1 = CriaGradeLista(PageControl1, "DBGrid1",
                             {{QStringLiteral("cidade"), QStringLiteral("Cidade")},
                              {QStringLiteral("valor"), QStringLiteral("Valor"), kMoeda},
                              {QStringLiteral("qtde"), QStringLiteral("Qt. Títulos")},
                              {QStringLiteral("percentual"), QStringLiteral("Percentual"), QStringLiteral("##,##0.000 %")}});
    PaginaAnalise(PageControl1, QStringLiteral("Listagem"), DBGrid1);
    DBChart1 = CriaGraficoAnalise(PageControl1, "DBChart1");
    PaginaAnalise(PageControl1, QStringLiteral("Gráfico de Vendas"), DBChart1);
    AdicionaNoCorpo(PageControl1);
    lblQuantidade = DeclaraTotal("lblQuantidade", QStringLiteral("Quantidade de Títulos Encontrados:"));
    lblValor = DeclaraTotal("lblValor", QStringLiteral("Valor dos Títulos Encontrados:"));
    // The signal's row is not passed on: AbreTitulos takes the city from the grid's current
    // record.
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { AbreTitulos(); });
    dt1->setDate(Clock::today());
    dt2->setDate(Clock::today());
    // Has to come last, as the search reads the dates and writes to the grid, the labels and the
    // chart. Inside a constructor the virtual call runs this class's own version, so an override
    // in a subclass would not be reached from here.
    btnPesquisarClick();
}

// Works in a fixed order: read the dates, load the grouped rows, fill in the shares, then total
// and draw. An unreadable period or a failed load returns false before the labels and the chart
// are touched. The join to pedido is an inner one and asks for Estatistica = 'S', so titles
// without an order, or of an order marked otherwise, are in neither the rows nor the totals.
// BETWEEN counts both end dates.
bool TfrmAnaliseVendaPorCidade::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    // The city is a group of the statement, never part of its text.
    if (!CarregaAnalise(DBGrid1,
                 QStringLiteral("SELECT c.cidade, ") + Db::somaExata(QStringLiteral("r.vlliq")) + QStringLiteral(" AS valor, COUNT(*) AS qtde, 0.0 AS percentual"
                                " FROM contasreceber r JOIN pedido d ON d.numped = r.numped"
                                " JOIN cadcliente c ON c.codcli = r.codcli"
                                " WHERE r.dtfaturamento BETWEEN ? AND ? AND d.Estatistica = 'S'"
                                " GROUP BY c.cidade ORDER BY c.cidade"),
                 {periodo->inicio, periodo->fim}))
        return false;
    // The SELECT returns percentual as a constant 0.0 just to give each row the field; the share
    // of the value is written here. With two cities of 300,00 and 900,00 the first one has a
    // quarter.
    PreencheParticipacao(DBGrid1, QStringLiteral("valor"), QStringLiteral("percentual"));
    // The totals add up the loaded rows, so they agree with the list: cities with 3 and 5 titles
    // give 8.
    lblQuantidade->setText(QString::number(SomaInteiros(DBGrid1, QStringLiteral("qtde"))));
    lblValor->setText(FormatarCentavos(SomaCentavos(DBGrid1, QStringLiteral("valor"))));
    // The slices are sized by percentual, so this must follow PreencheParticipacao; before it
    // every row still carries 0.0.
    GraficoTorta(DBChart1, DBGrid1->modelo()->registros(), QStringLiteral("cidade"), QStringLiteral("percentual"));
    return true;
}

// Searches again so that the rows, the closing totals and the typed period belong together even
// when the dates were edited after the last search. A failed search ends here without a further
// message, while a period with no rows gets its own warning.
std::optional<GraphicReport> TfrmAnaliseVendaPorCidade::Relatorio()
{
    if (!btnPesquisarClick())
        return std::nullopt;
    if (DBGrid1->quantidade() == 0) {
        Dialogs::warning(QStringLiteral("Não há vendas nesse período."));
        return std::nullopt;
    }
    // The report's own heads and order; its totals after the rows.
    GraphicReport r = RelatorioDasLinhas(DBGrid1,
                                         {{QStringLiteral("cidade"), QStringLiteral("Cidade")},
                                          {QStringLiteral("qtde"), QStringLiteral("Quantidade")},
                                          {QStringLiteral("valor"), QStringLiteral("Valor"), kMoeda},
                                          {QStringLiteral("percentual"), QStringLiteral("Percentual"),
                                           QStringLiteral("##,##0.000 %")}},
                                         QStringLiteral("Relação de Vendas por Cidade"),
                                         {QStringLiteral("Período: ") + TextoPeriodo()});
    // The search above has just rewritten both labels, so their text is reused instead of summing
    // the rows a second time.
    r.setClosingLines({QStringLiteral("Quantidade de Títulos Encontrados: ") + lblQuantidade->text(),
                       QStringLiteral("Valor dos Títulos Encontrados: ") + lblValor->text()});
    return r;
}

// Without a value from Relatorio there is nothing to preview, and the click ends there.
void TfrmAnaliseVendaPorCidade::btnImprimirClick()
{
    if (auto r = Relatorio())
        r->showPreview(this);
}

// Takes the dates as they stand in the fields now. Does nothing when they give no period or when
// the grid is empty, since there would be no current city to look up.
void TfrmAnaliseVendaPorCidade::AbreTitulos()
{
    const auto periodo = LePeriodo();
    if (!periodo || DBGrid1->quantidade() == 0)
        return;
    // The dialog receives just the city and the period and runs its own query. It can live on the
    // stack because exec returns only when it is closed.
    TfrmRelacaoDeTitulos f(this, DBGrid1->registroAtual().value(QStringLiteral("cidade")).toString(), *periodo);
    f.exec();
}

// ------------------------------------------------------------ city titles

TfrmRelacaoDeTitulos::TfrmRelacaoDeTitulos(QWidget *owner, const QString &cidade, const Periodo &periodo)
    : TfrmRelatorioModelo(owner, Sair), m_cidade(cidade), m_periodo(periodo)
{
    // The base is asked for the Sair button alone, and no date fields are declared, because the
    // period comes from the caller. m_cidade and m_periodo are set in the initializer list since
    // the search at the end of this body already binds them.
    setObjectName(QStringLiteral("frmRelacaoDeTitulos"));
    setWindowTitle(QStringLiteral("Relação de Títulos"));
    resize(900, 500);
    lblCidade = new QLabel(QStringLiteral("Cidade: ") + cidade, Panel1);
    lblCidade->setObjectName(QStringLiteral("lblCidade"));
    AdicionaNaBarra(lblCidade, 1);
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("cliente"), QStringLiteral("Cliente")},
                                       {QStringLiteral("vlliq"), QStringLiteral("Valor"), kMoeda},
                                       {QStringLiteral("prazo"), QStringLiteral("Prazo (dias)")},
                                       {QStringLiteral("nomemoeda"), QStringLiteral("Moeda")},
                                       {QStringLiteral("dtfaturamento"), QStringLiteral("Faturamento")},
                                       {QStringLiteral("dtvencimento"), QStringLiteral("Vencimento")}});
    btnPesquisarClick();
}

// Binds the stored city and period, so a repeated call reads the same selection. With no join to
// pedido, the list can hold more titles than the qtde of the city row it was opened from. The
// inner join to cadmoeda leaves out a title whose moeda has no row there. Unlike kPrazo, the term
// is not wrapped in IFNULL, so a missing due date leaves prazo null instead of 0.
bool TfrmRelacaoDeTitulos::btnPesquisarClick()
{
    return CarregaAnalise(DBGrid1,
                   QStringLiteral("SELECT c.cidade, c.cliente, r.vlliq, r.moeda, DATEDIFF(r.dtvencimento, r.dtfaturamento) AS prazo,"
                                  " m.moeda AS nomemoeda, r.dtfaturamento, r.dtvencimento"
                                  " FROM contasreceber r JOIN cadcliente c ON c.codcli = r.codcli"
                                  " JOIN cadmoeda m ON m.codmoeda = r.moeda"
                                  " WHERE r.dtfaturamento BETWEEN ? AND ? AND c.cidade = ?"
                                  " ORDER BY c.cidade, c.cliente, m.moeda"),
                   {m_periodo.inicio, m_periodo.fim, m_cidade});
}

// ------------------------------------------------------------ payment kind

TfrmRelatorioVendasTipoPagamento::TfrmRelatorioVendasTipoPagamento(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmRelatorioVendasTipoPagamento"));
    setWindowTitle(QStringLiteral("Relatório de vendas por tipo de pagamento"));
    resize(800, 560);
    DeclaraPeriodo(QStringLiteral("Período:"), dt1, "dt1", dt2, "dt2");
    PageControl1 = PaginasAnalise(Panel2);
    // The grid shows both the code and the name because the rows are grouped by the two together;
    // two codes with the same name stay on separate rows.
    DBGrid1 = CriaGradeLista(PageControl1, "DBGrid1",
                             {{QStringLiteral("moedaorig"), QStringLiteral("Código")},
                              {QStringLiteral("moeda"), QStringLiteral("Moeda")},
                              {QStringLiteral("qtde"), QStringLiteral("Qt Vendas"), QStringLiteral("##,##0.0")},
                              {QStringLiteral("valor"), QStringLiteral("Valor"), kMoeda}});
    DBGrid1->setToolTip(QStringLiteral("Este relatório mostra todas as vendas de um período de cada moeda."));
    PaginaAnalise(PageControl1, QStringLiteral("Detalhes"), DBGrid1);
    DBChart1 = CriaGraficoAnalise(PageControl1, "DBChart1");
    PaginaAnalise(PageControl1, QStringLiteral("Gráfico"), DBChart1);
    AdicionaNoCorpo(PageControl1);
    lblTotal = DeclaraTotal("lblTotal", QStringLiteral("Total de vendas:"));
    lblQuantidade = DeclaraTotal("lblQuantidade", QStringLiteral("Quantidade de Lançamentos:"));
    dt1->setDate(Clock::today());
    dt2->setDate(Clock::today());
    // The first search needs the dates, the grid, the labels and the chart made above.
    btnPesquisarClick();
}

// Groups by moedaorig, while the city's title list shows moeda, so a title where the two differ is
// counted here under moedaorig. COUNT(*) counts titles: an order billed as three titles of one
// kind adds 3 to qtde. There is no join to pedido, so the orders' Estatistica mark plays no part.
// A title whose moedaorig is not in cadmoeda is dropped by the inner join.
bool TfrmRelatorioVendasTipoPagamento::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    if (!CarregaAnalise(DBGrid1,
                 QStringLiteral("SELECT r.moedaorig, m.moeda, COUNT(*) AS qtde, ") + Db::somaExata(QStringLiteral("r.vlliq")) + QStringLiteral(" AS valor"
                                " FROM contasreceber r JOIN cadmoeda m ON m.codmoeda = r.moedaorig"
                                " WHERE r.dtfaturamento BETWEEN ? AND ?"
                                " GROUP BY r.moedaorig, m.moeda ORDER BY m.moeda"),
                 {periodo->inicio, periodo->fim}))
        return false;
    lblTotal->setText(FormatarCentavos(SomaCentavos(DBGrid1, QStringLiteral("valor"))));
    lblQuantidade->setText(QString::number(SomaInteiros(DBGrid1, QStringLiteral("qtde"))));
    // The slices are sized by valor itself, so this statement needs no share column.
    GraficoTorta(DBChart1, DBGrid1->modelo()->registros(), QStringLiteral("moeda"), QStringLiteral("valor"),
                 QStringLiteral("Vendas por Tipo de Pagamento"), true);
    return true;
}

// Does not search: it lays out the rows the grid already holds and takes the totals from the
// labels, so the last search decides what is printed. The grid and the report each have their own
// headings and formats for the same fields.
GraphicReport TfrmRelatorioVendasTipoPagamento::Relatorio() const
{
    GraphicReport r = RelatorioDasLinhas(DBGrid1,
                                         {{QStringLiteral("moedaorig"), QStringLiteral("Código")},
                                          {QStringLiteral("moeda"), QStringLiteral("Moeda")},
                                          {QStringLiteral("qtde"), QStringLiteral("Qtde.")},
                                          {QStringLiteral("valor"), QStringLiteral("Total"), kMoeda}},
                                         QStringLiteral("Relatório de vendas por tipo de pagamento"),
                                         {QStringLiteral("Período ") + TextoPeriodo()});
    r.setClosingLines({QStringLiteral("Quantidade de Lançamentos: ") + lblQuantidade->text(),
                       QStringLiteral("Total de Vendas: ") + lblTotal->text()});
    return r;
}

// There is always a report to show here, unlike in the city and term screens, whose Relatorio can
// return none.
void TfrmRelatorioVendasTipoPagamento::btnImprimirClick()
{
    Relatorio().showPreview(this);
}

// -------------------------------------------------------------------- term

TfrmAnalisePrazo::TfrmAnalisePrazo(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmAnalisePrazo"));
    setWindowTitle(QStringLiteral("Análise de vendas por prazo"));
    resize(800, 560);
    DeclaraPeriodo(QStringLiteral("Período:"), dt1, "dt1", dt2, "dt2");
    PageControl1 = PaginasAnalise(Panel2);
    DBGrid1 = CriaGradeLista(PageControl1, "DBGrid1",
                             {{QStringLiteral("prazo"), QStringLiteral("Prazo (dias)")},
                              {QStringLiteral("total"), QStringLiteral("Total"), kMoeda},
                              {QStringLiteral("qtde"), QStringLiteral("Quantidade")},
                              {QStringLiteral("percentual"), QStringLiteral("Percentual"), QStringLiteral("##,##0.0000 %")}});
    PaginaAnalise(PageControl1, QStringLiteral("Relação de Vendas"), DBGrid1);
    DBChart1 = CriaGraficoAnalise(PageControl1, "DBChart1");
    PaginaAnalise(PageControl1, QStringLiteral("Gráfico de Vendas"), DBChart1);
    AdicionaNoCorpo(PageControl1);
    lblQuantidade = DeclaraTotal("lblQuantidade", QStringLiteral("Quantidade de Títulos Encontrados:"));
    lblValor = DeclaraTotal("lblValor", QStringLiteral("Valor dos Títulos Encontrados:"));
    lblPrazoMedio = DeclaraTotal("lblPrazoMedio", QStringLiteral("Prazo Médio:"));
    // Starts 30 days back, which makes 31 days with both ends counted; the city and payment
    // screens start with today alone.
    dt1->setDate(Clock::today().addDays(-30));
    dt2->setDate(Clock::today());
    btnPesquisarClick();
}

// Groups the titles by the value of kPrazo: billed on the 1st and due on the 31st of the same
// month gives 30. BETWEEN already drops titles without a billing date, so the group 0 holds those
// due on the day of billing together with those that have no due date. The rows come with the most
// frequent term first.
bool TfrmAnalisePrazo::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    if (!CarregaAnalise(DBGrid1,
                 QStringLiteral("SELECT ") + kPrazo
                     + QStringLiteral(" AS prazo, ") + Db::somaExata(QStringLiteral("r.vlliq")) + QStringLiteral(" AS total, COUNT(*) AS qtde, 0.0 AS percentual"
                                      " FROM contasreceber r WHERE r.dtfaturamento BETWEEN ? AND ?"
                                      " GROUP BY prazo ORDER BY qtde DESC"),
                 {periodo->inicio, periodo->fim}))
        return false;
    // The share is of the number of titles, not of the value as in the city screen: a term with 30
    // titles out of 120 has a quarter.
    PreencheParticipacao(DBGrid1, QStringLiteral("qtde"), QStringLiteral("percentual"));
    // One pair per term is enough for the mean. The titles of a group share the same term, so
    // weighting it by the group's total equals weighting each title by its own value.
    QList<PrazoValor> prazos;
    for (const QSqlRecord &r : DBGrid1->modelo()->registros())
        prazos.append({r.value(QStringLiteral("prazo")).toInt(), r.value(QStringLiteral("total")).toDouble()});
    // Weighted by value, 100,00 at 30 days and 300,00 at 60 days give (3000 + 18000) / 400 = 52.5
    // days.
    const auto media = PrazoMedioPonderado(prazos);
    lblQuantidade->setText(QString::number(SomaInteiros(DBGrid1, QStringLiteral("qtde"))));
    lblValor->setText(FormatarCentavos(SomaCentavos(DBGrid1, QStringLiteral("total"))));
    // When there is no mean the label is emptied, so a figure from an earlier search does not stay
    // on the screen.
    lblPrazoMedio->setText(media ? FormatFloat(QStringLiteral("##,##0.000"), *media) : QString());
    GraficoTorta(DBChart1, DBGrid1->modelo()->registros(), QStringLiteral("prazo"), QStringLiteral("qtde"));
    return true;
}

// The search here does more than refresh the rows and labels: it also redraws the pie, so it must
// run before ImagemDoGrafico takes the picture. An empty period stops with a warning, before any
// report is built.
std::optional<GraphicReport> TfrmAnalisePrazo::Relatorio()
{
    if (!btnPesquisarClick())
        return std::nullopt;
    if (DBGrid1->quantidade() == 0) {
        Dialogs::warning(QStringLiteral("Não há lançamentos no período informado."));
        return std::nullopt;
    }
    GraphicReport r = RelatorioDasLinhas(DBGrid1,
                                         {{QStringLiteral("prazo"), QStringLiteral("Prazo")},
                                          {QStringLiteral("total"), QStringLiteral("Valor"), kMoeda},
                                          {QStringLiteral("qtde"), QStringLiteral("Quantidade")},
                                          {QStringLiteral("percentual"), QStringLiteral("Percentual"),
                                           QStringLiteral("##,##0.0000 %")}},
                                         QStringLiteral("Relação de Vendas por Prazo"),
                                         {QStringLiteral("Período: ") + TextoPeriodo()});
    r.setClosingLines({QStringLiteral("Quantidade de Títulos Encontrados: ") + lblQuantidade->text(),
                       QStringLiteral("Valor dos Títulos Encontrados: ") + lblValor->text(),
                       QStringLiteral("Prazo Médio: ") + lblPrazoMedio->text()});
    // The chart goes to the report as a picture in memory, on the second page.
    r.setFigure(ImagemDoGrafico(DBChart1), QStringLiteral("Gráfico de Vendas por Prazo"));
    r.setFigureOnOwnPage(true);
    return r;
}

void TfrmAnalisePrazo::btnImprimirClick()
{
    if (auto r = Relatorio())
        r->showPreview(this);
}

// -------------------------------------------------------------- projection

TfrmProjecaoVendas::TfrmProjecaoVendas(QWidget *owner) : TfrmRelatorioModelo(owner, Pesquisar | Sair)
{
    // Only the search and exit buttons are asked for, as this class has no report and no
    // btnImprimirClick of its own.
    setObjectName(QStringLiteral("frmProjecaoVendas"));
    setWindowTitle(QStringLiteral("Projeção de Vendas"));
    resize(900, 600);
    DeclaraPeriodo(QStringLiteral("Digite as data para a pesquisa:"), d1, "d1", d2, "d2");
    PageControl1 = PaginasAnalise(Panel2);
    // The chart and the list share one page instead of having a tab each, so both are created on a
    // plain widget with its own layout.
    auto *pagina = new QWidget(PageControl1);
    auto *l = new QVBoxLayout(pagina);
    DBChart1 = CriaGraficoAnalise(pagina, "DBChart1");
    DBGrid1 = CriaGradeLista(pagina, "DBGrid1",
                             {{QStringLiteral("dtfaturamento"), QStringLiteral("Data")},
                              {QStringLiteral("valor"), QStringLiteral("Valor"), kMoeda}});
    // The stretch factors 3 and 1 give the chart the larger part of the page's height.
    l->addWidget(DBChart1, 3);
    l->addWidget(DBGrid1, 1);
    PageControl1->addTab(pagina, QStringLiteral("Gráfico Demonstrativo de Vendas"));
    AdicionaNoCorpo(PageControl1);
    lblTotal = DeclaraTotal("lblTotal", QStringLiteral("Total:"));
    d1->setDate(Clock::today().addDays(-30));
    d2->setDate(Clock::today());
    btnPesquisarClick();
}

// Gives one row per billing day that has titles; a day without titles yields no row. The inner
// join to cadcontagerencial leaves out titles whose codconta has no match there, from the line and
// the total alike.
bool TfrmProjecaoVendas::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    if (!CarregaAnalise(DBGrid1,
                 QStringLiteral("SELECT r.dtfaturamento, ") + Db::somaExata(QStringLiteral("r.vlliq")) + QStringLiteral(" AS valor"
                                " FROM contasreceber r JOIN cadcontagerencial g ON g.codconta = r.codconta"
                                " WHERE r.dtfaturamento BETWEEN ? AND ?"
                                " GROUP BY r.dtfaturamento ORDER BY r.dtfaturamento"),
                 {periodo->inicio, periodo->fim}))
        return false;
    lblTotal->setText(QStringLiteral("R$ ") + FormatarCentavos(SomaCentavos(DBGrid1, QStringLiteral("valor"))));
    // Uses the rows in the order of the statement, which sorts them by date.
    GraficoLinhaPorData(DBChart1, DBGrid1->modelo()->registros(), QStringLiteral("dtfaturamento"),
                        QStringLiteral("valor"), QStringLiteral("Projeção de Vendas"), Qt::blue);
    return true;
}
