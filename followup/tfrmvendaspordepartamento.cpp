/*
 * Shows how the sales of a period divide among departments, sections or suppliers, as a list, as
 * pie charts and as a printed report. TfrmParticipacaoVendas holds the common course:
 * btnPesquisarClick() reads the period, counts the orders, loads the group rows and calls
 * Completa() for the shares and charts. Each derived form supplies the varying parts: the SQL
 * condition and its values, the grouping, the title and the printed columns. Their constructors
 * must create the list and charts before the first search, since the search writes to them. The
 * department form opens the section form for the chosen row.
 */
#include "tfrmvendaspordepartamento.h"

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

namespace {

const QString kPercentual = QStringLiteral("##,##0.000 %");

// The item lines of the orders billed in the period with their product and
// its supplier; items whose product has no supplier registered drop out.
const QString kItens = QStringLiteral(
    " pedidoitens i JOIN pedido d ON d.numped = i.numped JOIN cadprod p ON p.codprod = i.codprod"
    " JOIN cadfornec f ON f.codfornec = p.codfornec");
// ... and with the product's section and its department.
const QString kItensSecao = kItens + QStringLiteral(" JOIN cadsecao s ON s.codsecao = p.codsecao"
                                                    " JOIN caddepartamento t ON t.coddepto = s.coddepto");
// These pieces are joined as plain text, so their order matters: the joins, then this WHERE, then
// conditions that begin with AND. Its two placeholders take the start and the end of the period,
// and both days are included.
const QString kPeriodo = QStringLiteral(" WHERE d.dtfatura BETWEEN ? AND ?");
const QString kContadas = QStringLiteral(" AND d.Estatistica = 'S'");

} // namespace

// -------------------------------------------------------------------- base

TfrmParticipacaoVendas::TfrmParticipacaoVendas(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    resize(900, 600);
    DeclaraPeriodo(QStringLiteral("Período:"), dt1, "dt1", dt2, "dt2");
}

// Called from the derived constructors, since each form has its own columns. It creates
// PageControl1, so it must run before DeclaraGrafico(), which places its chart there.
void TfrmParticipacaoVendas::Monta(const QList<ColunaLista> &colunas)
{
    PageControl1 = PaginasAnalise(Panel2);
    DBGrid1 = CriaGradeLista(PageControl1, "DBGrid1", colunas);
    PaginaAnalise(PageControl1, QStringLiteral("Listagem"), DBGrid1);
    AdicionaNoCorpo(PageControl1);
    lblQuantidade = DeclaraTotal("lblQuantidade", QStringLiteral("Quantidade de Pedidos Encontrados:"));
    lblValor = DeclaraTotal("lblValor", QStringLiteral("Valor dos Pedidos Encontrados:"));
}

QChartView *TfrmParticipacaoVendas::DeclaraGrafico(const char *nome, const QString &pagina)
{
    QChartView *g = CriaGraficoAnalise(PageControl1, nome);
    PaginaAnalise(PageControl1, pagina, g);
    graficos << g;
    return g;
}

// Runs two queries over the same Selecao(): one for the orders found, one for the group rows. It
// returns false if the period or either reading fails, and the two totals are then left as they
// were.
bool TfrmParticipacaoVendas::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    // The values must follow the placeholders in Selecao(): the two dates first, then whatever the
    // derived form adds. Both queries contain Selecao() once, so one list serves both.
    const QVariantList valores = QVariantList{periodo->inicio, periodo->fim} + ValoresSelecao();
    // The orders found, each once, with their own net totals (an order-level
    // discount included), not the sum of the group rows' item values.
    const auto lidos = LeAnalise(QStringLiteral("SELECT COUNT(*), ") + Db::somaCentavos(QStringLiteral("o.vlliquido"))
                                     + QStringLiteral(" FROM pedido o WHERE o.numped IN (SELECT d.numped FROM")
                                     + Selecao() + QStringLiteral(")"),
                                 valores);
    if (!lidos || lidos->isEmpty())
        return false;
    const qint64 pedidos = lidos->first().value(0).toLongLong();
    // Without orders the list is emptied and the group query skipped, but the steps below still
    // run, so the charts lose their old slices and the totals show zero.
    if (pedidos == 0)
        DBGrid1->limpa();
    else if (!CarregaAnalise(DBGrid1, SqlGrupos(), valores))
        return false;
    // Must follow the loading, because the shares and charts are worked out from the rows now in
    // the list.
    Completa();
    lblQuantidade->setText(QString::number(pedidos));
    // This can differ from the sum of the list: an order with items of 60.00 and 40.00 and a net
    // total of 90.00 adds 100.00 to the groups but 90.00 here.
    lblValor->setText(FormatarCentavos(Db::centavos(lidos->first().value(1))));
    return true;
}

// Searches again before building the report, so the rows match the dates now in the fields even if
// they were changed after the last search. It returns no report when the search fails or the list
// is empty; only the empty list is reported from here.
std::optional<GraphicReport> TfrmParticipacaoVendas::Relatorio()
{
    if (!btnPesquisarClick())
        return std::nullopt;
    if (DBGrid1->quantidade() == 0) {
        Dialogs::warning(QStringLiteral("Não há vendas nesse período."));
        return std::nullopt;
    }
    // The report closes with the orders found, each counted once with its
    // own net total, not a sum of the group lines (an order-level discount
    // makes the two differ).
    GraphicReport r = RelatorioDasLinhas(DBGrid1, ColunasImpressas(), Titulo(),
                                         {QStringLiteral("Período: ") + TextoPeriodo()});
    // The labels were filled by the search just above, so the paper closes with the same figures
    // as the screen.
    r.setClosingLines({QStringLiteral("Quantidade de Pedidos Encontrados: ") + lblQuantidade->text(),
                       QStringLiteral("Valor dos Pedidos Encontrados: ") + lblValor->text()});
    return r;
}

void TfrmParticipacaoVendas::btnImprimirClick()
{
    if (auto r = Relatorio())
        r->showPreview(this);
}

// -------------------------------------------------------------- department

TfrmVendasPorDepartamento::TfrmVendasPorDepartamento(QWidget *owner) : TfrmParticipacaoVendas(owner)
{
    setObjectName(QStringLiteral("frmVendasPorDepartamento"));
    setWindowTitle(QStringLiteral("Análise de Vendas por Departamento"));
    // The field names must match the aliases in SqlGrupos(). The department code is also in each
    // row without a column here; AbreSecoes() and the printed report use it.
    Monta({{QStringLiteral("departamento"), QStringLiteral("Departamento")},
           {QStringLiteral("valor"), QStringLiteral("Valor"), kMoeda},
           {QStringLiteral("percentual"), QStringLiteral("Percentual"), kPercentual}});
    DBChart1 = DeclaraGrafico("DBChart1", QStringLiteral("Gráfico de Vendas"));
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { AbreSecoes(); });
    dt1->setDate(Clock::today());
    dt2->setDate(Clock::today());
    // The search calls virtual methods, which is sound here because the object is already of this
    // class; in the base constructor these overrides would not yet be reached.
    btnPesquisarClick();
}

QString TfrmVendasPorDepartamento::Selecao() const
{
    return kItensSecao + kPeriodo + kContadas;
}

// The percentage comes back as 0.0 only to give each row a field that Completa() can fill.
// Grouping by code as well as name keeps two departments with the same name apart.
QString TfrmVendasPorDepartamento::SqlGrupos() const
{
    return QStringLiteral("SELECT t.coddepto, t.departamento, ") + Db::somaExata(QStringLiteral("i.vlliq")) + QStringLiteral(" AS valor, 0.0 AS percentual FROM")
        + Selecao() + QStringLiteral(" GROUP BY t.coddepto, t.departamento ORDER BY t.departamento");
}

// The shares are filled in first, then the pie is drawn from the same rows, with the department as
// label and the value as size.
void TfrmVendasPorDepartamento::Completa()
{
    PreencheParticipacao(DBGrid1, QStringLiteral("valor"), QStringLiteral("percentual"));
    GraficoTorta(DBChart1, DBGrid1->modelo()->registros(), QStringLiteral("departamento"), QStringLiteral("valor"));
}

QString TfrmVendasPorDepartamento::Titulo() const
{
    return QStringLiteral("Relatório de Vendas por Departamento");
}

// The report prints the code as well, which the list on screen leaves out.
QList<ColunaLista> TfrmVendasPorDepartamento::ColunasImpressas() const
{
    return {{QStringLiteral("coddepto"), QStringLiteral("Código")},
            {QStringLiteral("departamento"), QStringLiteral("Departamento")},
            {QStringLiteral("valor"), QStringLiteral("Valor"), kMoeda},
            {QStringLiteral("percentual"), QStringLiteral("% Valor"), kPercentual}};
}

// Opens the sections of the current department. The period is read from the fields again, so dates
// changed since the last search apply to the section form although the list here still shows the
// old ones.
void TfrmVendasPorDepartamento::AbreSecoes()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return;
    if (DBGrid1->quantidade() == 0) {
        Dialogs::warning(QStringLiteral("Não existem vendas selecionadas nesse período."));
        return;
    }
    // The form lives on the stack and exec() blocks until it is closed, so it is destroyed before
    // its parent.
    TfrmVendasSecao f(this, DBGrid1->registroAtual().value(QStringLiteral("coddepto")), periodo->inicio, periodo->fim);
    f.exec();
}

// ----------------------------------------------------------------- section

TfrmVendasSecao::TfrmVendasSecao(QWidget *owner) : TfrmParticipacaoVendas(owner)
{
    // With no department given, m_coddepto stays invalid and the form covers the sections of all
    // departments.
    Cria();
    dt1->setDate(Clock::today());
    dt2->setDate(Clock::today());
    btnPesquisarClick();
}

// Limits the form to one department. The code is stored in the initializer list, ahead of the
// search at the end, which already needs it for the condition.
TfrmVendasSecao::TfrmVendasSecao(QWidget *owner, const QVariant &coddepto, const QDate &inicio, const QDate &fim)
    : TfrmParticipacaoVendas(owner), m_coddepto(coddepto)
{
    Cria();
    dt1->setDate(inicio);
    dt2->setDate(fim);
    btnPesquisarClick();
}

// The part shared by both constructors; it must run before their search, which needs the list, the
// totals and the chart made here.
void TfrmVendasSecao::Cria()
{
    setObjectName(QStringLiteral("frmVendasSecao"));
    setWindowTitle(QStringLiteral("Analise de Vendas por Seção"));
    Monta({{QStringLiteral("secao"), QStringLiteral("Seção")},
           {QStringLiteral("valor"), QStringLiteral("Valor"), kMoeda},
           {QStringLiteral("percentual"), QStringLiteral("Percentual"), kPercentual}});
    DBChart1 = DeclaraGrafico("DBChart1", QStringLiteral("Gráfico de Vendas"));
}

QString TfrmVendasSecao::Selecao() const
{
    // The department condition adds a third placeholder. ValoresSelecao() makes the same isValid()
    // test, and the two must change together: for department 7 the values are start, end, 7, and
    // without a department just the two dates.
    return kItensSecao + kPeriodo + (m_coddepto.isValid() ? QStringLiteral(" AND s.coddepto = ?") : QString());
}

QVariantList TfrmVendasSecao::ValoresSelecao() const
{
    return m_coddepto.isValid() ? QVariantList{m_coddepto} : QVariantList{};
}

// The same shape as the department query, one level lower: the rows are sections, sorted by name,
// with an empty percentage for Completa() to fill.
QString TfrmVendasSecao::SqlGrupos() const
{
    return QStringLiteral("SELECT s.codsecao, s.secao, ") + Db::somaExata(QStringLiteral("i.vlliq")) + QStringLiteral(" AS valor, 0.0 AS percentual FROM") + Selecao()
        + QStringLiteral(" GROUP BY s.codsecao, s.secao ORDER BY s.secao");
}

void TfrmVendasSecao::Completa()
{
    PreencheParticipacao(DBGrid1, QStringLiteral("valor"), QStringLiteral("percentual"));
    GraficoTorta(DBChart1, DBGrid1->modelo()->registros(), QStringLiteral("secao"), QStringLiteral("valor"));
}

QString TfrmVendasSecao::Titulo() const
{
    return QStringLiteral("Relatório de Vendas por Seção");
}

QList<ColunaLista> TfrmVendasSecao::ColunasImpressas() const
{
    return {{QStringLiteral("codsecao"), QStringLiteral("Código")},
            {QStringLiteral("secao"), QStringLiteral("Seção")},
            {QStringLiteral("valor"), QStringLiteral("Valor"), kMoeda},
            {QStringLiteral("percentual"), QStringLiteral("% Valor"), kPercentual}};
}

// ---------------------------------------------------------------- supplier

TfrmVendaPorFornecedor::TfrmVendaPorFornecedor(QWidget *owner) : TfrmParticipacaoVendas(owner)
{
    setObjectName(QStringLiteral("frmVendaPorFornecedor"));
    setWindowTitle(QStringLiteral("Análise de Vendas por Fornecedor"));
    // Two measures are listed, quantity and value, each with its own share column; the names must
    // match the aliases in SqlGrupos().
    Monta({{QStringLiteral("fornecedor"), QStringLiteral("Fornecedor")},
           {QStringLiteral("qtde"), QStringLiteral("Qtde Venda"), QStringLiteral("##,##0.###")},
           {QStringLiteral("percentual_qtde"), QStringLiteral("% Qtde"), kPercentual},
           {QStringLiteral("valor"), QStringLiteral("Valor"), kMoeda},
           {QStringLiteral("percentual_vlvenda"), QStringLiteral("% Venda"), kPercentual}});
    DBChart1 = DeclaraGrafico("DBChart1", QStringLiteral("Gráfico de Vendas (Vendas)"));
    DBChart2 = DeclaraGrafico("DBChart2", QStringLiteral("Gráfico de Venda (Quantidades)"));
    dt1->setDate(Clock::today());
    dt2->setDate(Clock::today());
    btnPesquisarClick();
}

// Uses the joins without section and department, so products that lack either still count here
// while the department and section forms drop them; the totals of the forms can differ for the
// same period.
QString TfrmVendaPorFornecedor::Selecao() const
{
    return kItens + kPeriodo + kContadas;
}

// The largest sales come first, unlike the other two forms, which sort by name. Two zero columns
// are returned, one for each share.
QString TfrmVendaPorFornecedor::SqlGrupos() const
{
    return QStringLiteral("SELECT f.codfornec, f.fornecedor, SUM(i.qt) AS qtde, ") + Db::somaExata(QStringLiteral("i.vlliq")) + QStringLiteral(" AS valor,"
                          " 0.0 AS percentual_qtde, 0.0 AS percentual_vlvenda FROM")
        + Selecao() + QStringLiteral(" GROUP BY f.codfornec, f.fornecedor ORDER BY ")
        + Db::centavosDaSoma(QStringLiteral("i.vlliq")) + QStringLiteral(" DESC");
}

// Each measure fills its own share column and its own chart: value goes to DBChart1, quantity to
// DBChart2. Swapping the fields would put the figures under the wrong tab title.
void TfrmVendaPorFornecedor::Completa()
{
    PreencheParticipacao(DBGrid1, QStringLiteral("valor"), QStringLiteral("percentual_vlvenda"));
    PreencheParticipacao(DBGrid1, QStringLiteral("qtde"), QStringLiteral("percentual_qtde"));
    GraficoTorta(DBChart1, DBGrid1->modelo()->registros(), QStringLiteral("fornecedor"), QStringLiteral("valor"));
    GraficoTorta(DBChart2, DBGrid1->modelo()->registros(), QStringLiteral("fornecedor"), QStringLiteral("qtde"));
}

QString TfrmVendaPorFornecedor::Titulo() const
{
    return QStringLiteral("Relatório de Vendas por Fornecedores");
}

// The headings differ from the screen, but the fields are those of SqlGrupos(), with the supplier
// code added.
QList<ColunaLista> TfrmVendaPorFornecedor::ColunasImpressas() const
{
    return {{QStringLiteral("codfornec"), QStringLiteral("Código")},
            {QStringLiteral("fornecedor"), QStringLiteral("Fornecedor")},
            {QStringLiteral("qtde"), QStringLiteral("Quantidade"), QStringLiteral("##,##0.###")},
            {QStringLiteral("percentual_qtde"), QStringLiteral("% Qtde"), kPercentual},
            {QStringLiteral("valor"), QStringLiteral("Valor"), kMoeda},
            {QStringLiteral("percentual_vlvenda"), QStringLiteral("% Valor"), kPercentual}};
}
