/*
 * Totals the counted orders of a period per seller and opens two views of the seller on the grid's
 * current row: a preview of that seller's orders, and a dialog that plots the billing per day with
 * statistics. A search reads the period, loads the grid, reads a separate grand total, and only
 * after both succeed stores the date column and the total that the reports reuse. Each constructor
 * builds its controls first, then sets the dates, and ends by running that search. The statements
 * are all SELECTs.
 */
#include "tfrmvendasvendedor.h"

#include "analises.h"
#include "graficosanalise.h"

#include "platform/leituranumeros.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/estilos.h"
#include "platform/numbers.h"
#include "shell/gradelista.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"
#include "shell/relatoriografico.h"

#include <QPushButton>
#include <QAction>
#include <QChartView>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QPushButton>

namespace {


// The date a search counts the orders by, from a fixed list.
QString ColunaData(int item)
{
    // The result is pasted into the SQL as a column name, which a ? placeholder cannot stand for,
    // so it must come from these two literals and not from typed text. Item 1 gives dtpedido; 0 or
    // any other index gives dtfatura.
    return item == 1 ? QStringLiteral("dtpedido") : QStringLiteral("dtfatura");
}

// The pop-up menu works on the current seller; an empty list has none.
bool TemVendedor(const GradeLista *grade)
{
    // Shows the warning itself, so a caller only has to return on false. Both menu actions pass
    // through it before they take the current record.
    if (grade->quantidade() > 0)
        return true;
    Dialogs::warning(QStringLiteral("Não há vendedor na lista."));
    return false;
}

// Takes the column name and not the radio index, so a report can name the date its rows were
// selected by even if the radio was changed after the search.
QString TextoFiltro(const QString &coluna)
{
    return coluna == QLatin1String("dtpedido") ? QStringLiteral("Filtro: Dt. Pedido")
                                               : QStringLiteral("Filtro: Dt. Faturamento");
}

} // namespace

TfrmVendasVendedor::TfrmVendasVendedor(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmVendasVendedor"));
    setWindowTitle(QStringLiteral("Relatório de Vendas por Vendedor"));
    resize(700, 560);
    btnImprimir->setObjectName(QStringLiteral("SpeedButton1"));
    DeclaraPeriodo(QStringLiteral("Período:"), D1, "D1", D2, "D2");
    // ColunaData depends on the position of these captions: 0 is billing, 1 is order date.
    // Swapping them would search by the other date without any error.
    RadioGroup1 = FiltroOpcoes("RadioGroup1", QStringLiteral("Filtro:"),
                               {QStringLiteral("Dt. Faturamento"), QStringLiteral("Dt. Pedido")}, 2);
    // The field names must match the aliases in the search's statement. That statement also
    // selects codfunc, which gets no column here but is read from the current record by both menu
    // actions.
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("nome"), QStringLiteral("Vendedor")},
                                       {QStringLiteral("total"), QStringLiteral("Total"), kMoeda}});
    DBGrid1->setToolTip(QStringLiteral("Clique com o botão direito e analise melhor o desempenho de cada vendedor"));
    // With this policy Qt builds the pop-up from the actions added to the grid, so addAction below
    // is all a new menu entry needs besides its connect.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    MostrarGrafico1 = new QAction(QStringLiteral("Mostrar Gráfico"), DBGrid1);
    MostrarGrafico1->setObjectName(QStringLiteral("MostrarGrafico1"));
    ListadePedidos1 = new QAction(QStringLiteral("Lista de Pedidos"), DBGrid1);
    ListadePedidos1->setObjectName(QStringLiteral("ListadePedidos1"));
    DBGrid1->addAction(MostrarGrafico1);
    DBGrid1->addAction(ListadePedidos1);
    lblTotal = DeclaraTotal("lblTotal", QStringLiteral("Total:"));

    connect(MostrarGrafico1, &QAction::triggered, this, [this] {
        const auto periodo = LePeriodo();
        if (!periodo || !TemVendedor(DBGrid1))
            return;
        const QSqlRecord r = DBGrid1->registroAtual();
        // The dialog searches in its own constructor, so it is already filled when exec() shows
        // it. exec() returns once it is closed, and the dialog is destroyed with this scope.
        TfrmGrafEvolutivo f(this, r.value(QStringLiteral("codfunc")), r.value(QStringLiteral("nome")).toString(),
                            periodo->inicio, periodo->fim);
        f.exec();
    });
    connect(ListadePedidos1, &QAction::triggered, this, [this] {
        if (auto r = RelatorioPedidos())
            r->showPreview(this);
    });

    RadioGroup1->setItemIndex(0);
    // The default period runs from the first of the current month to today: opened on the 17th, it
    // covers the 1st to the 17th.
    D1->setDate(QDate(Clock::today().year(), Clock::today().month(), 1));
    D2->setDate(Clock::today());
    // Must stay last, since the search reads the radio and both dates and fills the grid and the
    // label. The result is ignored, so the window still opens when this first search fails.
    btnPesquisarClick();
}

// Returns true only when both the rows and the grand total were read; btnImprimirClick relies on
// that before it prints.
bool TfrmVendasVendedor::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    const QString coluna = ColunaData(RadioGroup1->itemIndex());
    // One row per seller, both ends of the period included. The nickname is shown and the name
    // replaces it only when it is NULL, but the order follows the name: an Antonio nicknamed Zeca
    // is listed under A.
    if (!CarregaAnalise(DBGrid1,
                        QStringLiteral("SELECT f.codfunc, IFNULL(f.Apelido, f.nome) AS nome,"
                                       " ") + Db::somaExata(QStringLiteral("d.vlliquido")) + QStringLiteral(" AS total"
                                       " FROM pedido d JOIN cadfunc f ON f.codfunc = d.codfunc"
                                       " WHERE d.Estatistica = 'S' AND d.")
                            + coluna
                            + QStringLiteral(" BETWEEN ? AND ? GROUP BY d.codfunc ORDER BY f.nome"),
                        {periodo->inicio, periodo->fim}))
        return false;
    // The grand total covers every seller, also orders of a seller missing
    // from the register (that no row lists).
    // Summed in centavos on the server: a double's sum loses the centavo
    // past about 90 trillion.
    const auto total = ValorAnalise(QStringLiteral("SELECT ") + Db::somaCentavos(QStringLiteral("d.vlliquido"))
                                        + QStringLiteral(" FROM pedido d JOIN cadcliente c ON c.codcli = d.codcli"
                                                         " WHERE d.Estatistica = 'S' AND d.")
                                        + coluna + QStringLiteral(" BETWEEN ? AND ?"),
                                    {periodo->inicio, periodo->fim});
    if (!total)
        return false;
    // Stored only after both statements have succeeded, so the column and the total used by the
    // reports come from the same completed search.
    m_coluna = coluna;
    const SomaDinheiro soma(Db::centavos(*total));
    m_total = soma;
    lblTotal->setText(soma.texto());
    return true;
}

// Prints the rows the grid already holds. The period line is taken separately from the filter and
// total lines, which come from the last search, so a fresh search should come first, as
// btnImprimirClick does.
GraphicReport TfrmVendasVendedor::Relatorio() const
{
    GraphicReport r = RelatorioDasLinhas(DBGrid1,
                                         {{QStringLiteral("nome"), QStringLiteral("Nome")},
                                          {QStringLiteral("total"), QStringLiteral("Total"), kMoeda}},
                                         QStringLiteral("Relação de Vendas por Vendedor"),
                                         {QStringLiteral("Período: ") + TextoPeriodo(), TextoFiltro(m_coluna),
                                          TextoImpressoEm(), TextoImpressoPor()});
    // The all-sellers total closes the list, not the sum of its rows.
    r.setClosingLines({QStringLiteral("Total: ") + m_total.texto()});
    return r;
}

void TfrmVendasVendedor::btnImprimirClick()
{
    // Searching again brings the grid, m_coluna and m_total into line with the filters on screen.
    // If the period is refused or a read fails, nothing is printed.
    if (btnPesquisarClick())
        Relatorio().showPreview(this);
}

std::optional<GraphicReport> TfrmVendasVendedor::RelatorioPedidos()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return std::nullopt;
    if (!TemVendedor(DBGrid1))
        return std::nullopt;
    const QSqlRecord vendedor = DBGrid1->registroAtual();
    // A grid that is never shown: it only carries columns and rows to RelatorioDaGrade and to the
    // sum in the closing line.
    GradeLista pedidos;
    // Five of the nine selected fields get a column. The date shown is the order date under either
    // filter, so with the billing filter the rows run by dtfatura and the printed dates can look
    // unsorted.
    pedidos.setColunas({{QStringLiteral("dtpedido"), QStringLiteral("Dt.Pedido")},
                        {QStringLiteral("numped"), QStringLiteral("Pedido")},
                        {QStringLiteral("codcli"), QStringLiteral("Cód.Cli.")},
                        {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                        {QStringLiteral("vlliquido"), QStringLiteral("Valor"), kMoeda}});
    // The date column is the last search's, from the fixed list.
    if (!CarregaAnalise(&pedidos,
                        QStringLiteral("SELECT d.numped, d.dtpedido, c.codcli, c.cliente, c.fantasia, d.vlliquido,"
                                       " d.tipopedido, d.dtfatura, d.faturado"
                                       " FROM pedido d JOIN cadcliente c ON c.codcli = d.codcli"
                                       " WHERE d.codfunc = ? AND d.Estatistica = 'S' AND d.")
                            + m_coluna + QStringLiteral(" BETWEEN ? AND ? ORDER BY d.") + m_coluna
                            + QStringLiteral(", c.cliente"),
                        {vendedor.value(QStringLiteral("codfunc")), periodo->inicio, periodo->fim}))
        return std::nullopt;
    GraphicReport r = RelatorioDaGrade(&pedidos, QStringLiteral("Relação de Pedidos"),
                                       {QStringLiteral("Período: ") + TextoPeriodo(), TextoFiltro(m_coluna),
                                        QStringLiteral("Vendedor: ") + vendedor.value(QStringLiteral("nome")).toString(),
                                        TextoImpressoPor(), TextoImpressoEm()});
    // The count and total of the orders listed close the list.
    r.setClosingLines({QStringLiteral("Quantidade: ") + FormatFloat(QStringLiteral("00"), pedidos.quantidade())
                       + QStringLiteral("    Total: ") + FormatarCentavos(SomaCentavos(&pedidos, QStringLiteral("vlliquido")))});
    return r;
}

// ------------------------------------------------------------ evolution

TfrmGrafEvolutivo::TfrmGrafEvolutivo(QWidget *owner, const QVariant &codfunc, const QString &nome,
                                     const QDate &inicio, const QDate &fim)
    : TfrmRelatorioModelo(owner, Pesquisar | Sair), m_codfunc(codfunc)
{
    setObjectName(QStringLiteral("frmGrafEvolutivo"));
    setWindowTitle(QStringLiteral("Gráfico Evolutivo"));
    resize(900, 600);
    DeclaraPeriodo(QStringLiteral("Período:"), D1, "D1", D2, "D2");
    lblVendedor = new QLabel(QStringLiteral("Vendedor: ") + nome, Panel1);
    lblVendedor->setObjectName(QStringLiteral("lblVendedor"));
    AdicionaNaBarra(lblVendedor, 1);
    PageControl1 = PaginasAnalise(Panel2);
    DBChart1 = CriaGraficoAnalise(PageControl1, "DBChart1");
    PaginaAnalise(PageControl1, QStringLiteral("Gráfico"), DBChart1);
    // This grid is also the chart's source: the search loads it and the line is drawn from its
    // records, so both pages show the same days.
    DBGrid1 = CriaGradeLista(PageControl1, "DBGrid1",
                             {{QStringLiteral("dtfatura"), QStringLiteral("Faturamento")},
                              {QStringLiteral("qtde"), QStringLiteral("Quantidade"), QStringLiteral("00")},
                              {QStringLiteral("valor"), QStringLiteral("Valor"), kMoeda}});
    PaginaAnalise(PageControl1, QStringLiteral("Detalhes"), DBGrid1);
    AdicionaNoCorpo(PageControl1);
    lblTotal = DeclaraTotal("lblTotal", QStringLiteral("Total:"));
    lblMedia = DeclaraTotal("lblMedia", QStringLiteral("Média:"));
    lblDesvio = DeclaraTotal("lblDesvio", QStringLiteral("Desvio Padrão:"));
    lblQuantidade = DeclaraTotal("lblQuantidade", QStringLiteral("Quantidade:"));
    // The caller's period goes into the edits before the search, which reads it from there. The
    // user may then change the dates, while the seller stays the one given at construction.
    D1->setDate(inicio);
    D2->setDate(fim);
    btnPesquisarClick();
}

// Reads twice: grouped by day for the grid and the line, then order by order for the figures
// below, because a mean or deviation of daily sums would describe days and not orders.
bool TfrmGrafEvolutivo::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    // Always by billing date: an order not billed has no point on the line.
    if (!CarregaAnalise(DBGrid1,
                        QStringLiteral("SELECT d.dtfatura, COUNT(*) AS qtde, ") + Db::somaExata(QStringLiteral("IFNULL(d.vlliquido, 0)")) + QStringLiteral(" AS valor"
                                       " FROM pedido d JOIN cadcliente c ON c.codcli = d.codcli"
                                       " WHERE d.Estatistica = 'S' AND d.dtfatura BETWEEN ? AND ? AND d.codfunc = ?"
                                       " GROUP BY d.dtfatura ORDER BY d.dtfatura"),
                        {periodo->inicio, periodo->fim, m_codfunc}))
        return false;
    GraficoLinhaPorData(DBChart1, DBGrid1->modelo()->registros(), QStringLiteral("dtfatura"), QStringLiteral("valor"),
                        QString(), Qt::red);
    // The figures are of the single orders, not of the days.
    const auto pedidos = LeAnalise(QStringLiteral("SELECT d.vlliquido FROM pedido d JOIN cadfunc f ON f.codfunc = d.codfunc"
                                          " WHERE d.Estatistica = 'S' AND d.dtfatura BETWEEN ? AND ? AND d.codfunc = ?"),
                                   {periodo->inicio, periodo->fim, m_codfunc});
    if (!pedidos)
        return false;
    // The values are kept twice: as doubles for the mean and deviation, and in a money sum for the
    // total, since plain doubles drift: adding 0.10 ten times gives 0.9999999999999999.
    QList<double> valores;
    SomaDinheiro centavos;
    for (const QSqlRecord &r : *pedidos) {
        const QVariant v = r.value(0);
        // An order with a NULL value stays out of the total, mean and deviation but is still in
        // the quantity, which is the number of rows. Orders of 100, 200 and NULL give quantity 3,
        // total 300 and mean 150, not 100.
        if (v.isNull())
            continue;
        valores << v.toDouble();
        centavos.soma(v.toDouble());
    }
    // Both results are optional, and a missing one leaves its label blank instead of showing zero.
    // Orders of 100 and 200 give a mean of 150 and a sample deviation of about 70.71; a single
    // order has no sample deviation.
    const auto media = Media(valores);
    const auto desvio = DesvioPadraoAmostral(valores);
    lblQuantidade->setText(FormatFloat(QStringLiteral("00"), double(pedidos->size())));
    lblTotal->setText(centavos.texto());
    lblMedia->setText(media ? FormatFloat(kMoeda, *media) : QString());
    lblDesvio->setText(desvio ? FormatFloat(kMoeda, *desvio) : QString());
    return true;
}
