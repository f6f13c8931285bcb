/*
 * Searches a period and sets the receipts, grouped by kind of money, against the paid expenses,
 * grouped by management account. btnPesquisarClick loads both grids, then derives the totals in
 * cents, the labels and the pies from that load; the constructor runs it once for today. Each
 * print button searches again before it prints and stops if the search fails. The user then
 * chooses between a chart print, built by RelatorioGrafico from a chart view, and a text print,
 * which reads the grid rows and the stored totals without a query of its own.
 */
#include "banking/tfrmresultadoempresa.h"

#include "banking/fluxocaixa.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/campos.h"
#include "shell/maskeddateedit.h"
#include "shell/relatoriografico.h"
#include "till/planocaixa.h"
#include "platform/textointeiro.h"

#include <QChart>
#include <QChartView>
#include <QFormLayout>
#include <QLabel>
#include <QPieSeries>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A pie of `valor` per row, each slice named by `rotulo` with its share.
void Torta(QChartView *view, const QList<QSqlRecord> &linhas, const QString &rotulo, const QString &valor,
           const QString &titulo)
{
    auto *serie = new QPieSeries;
    for (const QSqlRecord &r : linhas) {
        const double v = r.value(valor).toDouble();
        // Zero and negative rows get no slice, so the shares in the pie are of the positive rows
        // alone and can differ from the grid's "% Total". Rows of 150, 50 and -100 draw as 75 %
        // and 25 %, while the grid shows 150 %, 50 % and -100 %.
        if (v <= 0)
            continue;
        QPieSlice *fatia = serie->append(r.value(rotulo).toString(), v);
        fatia->setLabelVisible(true);
    }
    // Labels wait for a second pass because a slice's percentage changes with every slice
    // appended. With 30 and then 10, the first slice would read 100 % if labelled at once; here it
    // reads 75.00 %. percentage() is a fraction of 1, hence the factor of 100.
    for (QPieSlice *fatia : serie->slices())
        fatia->setLabel(fatia->label() + QStringLiteral(" ")
                        + FormatFloat(QStringLiteral("##0.00 %"), fatia->percentage() * 100.0));
    auto *grafico = new QChart;
    grafico->addSeries(serie);
    grafico->setTitle(titulo);
    grafico->legend()->setAlignment(Qt::AlignRight);
    TrocaGrafico(view, grafico);
}

} // namespace

TfrmResultadoEmpresa::TfrmResultadoEmpresa(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmResultadoEmpresa"));
    setWindowTitle(QStringLiteral("Resultado da Empresa"));
    resize(900, 600);
    btnImprimir->setText(QStringLiteral("Imprimir Despesas"));
    SpeedButton1 = DeclaraBotao("SpeedButton1", QStringLiteral("Imprimir Receitas"));
    DeclaraPeriodo(QStringLiteral("Período:"), edtDt1, "edtDt1", edtDt2, "edtDt2");
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // The first name of each entry is a column alias returned by both SELECTs in
    // btnPesquisarClick. One list serves the two grids, so an alias has to change here and in both
    // statements together.
    const QList<ColunaLista> colunas = {{QStringLiteral("codigo"), QStringLiteral("Código")},
                                        {QStringLiteral("descricao"), QStringLiteral("Conta Gerencial")},
                                        {QStringLiteral("valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                                        {QStringLiteral("perc_total"), QStringLiteral("% Total"),
                                         QStringLiteral("##,##0.000 %")}};
    auto *totalizadores = new QWidget(PageControl1);
    auto *v = new QVBoxLayout(totalizadores);
    auto *f = new QFormLayout;
    // "R$ " and the figure: the program's own words, whole.
    f->addRow(QStringLiteral("Receitas:"), lblReceitas = Legenda(this, "lblReceitas"));
    f->addRow(QStringLiteral("Despesas:"), lblDespesas = Legenda(this, "lblDespesas"));
    f->addRow(QStringLiteral("Resultado da Empresa:"), lblResultado = Legenda(this, "lblResultado"));
    f->addRow(QStringLiteral("% Custo Operacional..:"), lblCustoOperacional = Legenda(this, "lblCustoOperacional"));
    v->addLayout(f);
    v->addWidget(grdReceitas = CriaGradeLista(totalizadores, "grdReceitas", colunas), 1);
    v->addWidget(grdDespesas = CriaGradeLista(totalizadores, "grdDespesas", colunas), 1);
    PageControl1->addTab(totalizadores, QStringLiteral("Totalizadores"));
    chtReceitas = new QChartView(PageControl1);
    chtReceitas->setObjectName(QStringLiteral("chtReceitas"));
    chtReceitas->setRenderHint(QPainter::Antialiasing);
    PageControl1->addTab(chtReceitas, QStringLiteral("Receitas"));
    chtDespesas = new QChartView(PageControl1);
    chtDespesas->setObjectName(QStringLiteral("chtDespesas"));
    chtDespesas->setRenderHint(QPainter::Antialiasing);
    PageControl1->addTab(chtDespesas, QStringLiteral("Despesas"));
    AdicionaNoCorpo(PageControl1);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });

    edtDt1->setDate(Clock::today());
    edtDt2->setDate(Clock::today());
    PageControl1->setCurrentIndex(0);
    // Runs last because it reads the two dates and writes to the labels, grids and chart views
    // created above. During construction the virtual call resolves to this class's own version.
    btnPesquisarClick();
}

// Returns false when the period is not accepted or the database fails, and callers must not print
// then.
bool TfrmResultadoEmpresa::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    // Each of the three statements below has exactly two placeholders, start and end, so the same
    // list is bound to all of them. BETWEEN includes both ends.
    const QVariantList p{periodo->inicio, periodo->fim};
    try {
        // The inner SUM is the account's total and the windowed SUM over it is the total of all
        // the groups, so the share needs no second query: accounts of 300 and 100 give 75 and 25.
        // A total of zero becomes NULL through NULLIF, and IFNULL turns that share into 0 instead
        // of dividing by zero.
        grdDespesas->carrega(
            QStringLiteral("SELECT cg.codconta AS codigo, cg.descricao, ")
                + Db::somaExata(QStringLiteral("IFNULL(cp.vlpago, 0)")) + QStringLiteral(" AS valor,"
                           " IFNULL(SUM(IFNULL(cp.vlpago, 0)) * 100 / NULLIF(SUM(SUM(IFNULL(cp.vlpago, 0))) OVER (), 0),"
                           " 0) AS perc_total FROM contaspagar cp JOIN cadcontagerencial cg ON cg.codconta = cp.codconta"
                           " WHERE cg.despesa = 'S' AND cp.dtpagamento BETWEEN ? AND ?"
                           " GROUP BY cg.codconta, cg.descricao ORDER BY perc_total DESC, cg.descricao"),
            p);
        // A line of a kind that is no longer registered counts in the
        // receipts but has no row of its own.
        grdReceitas->carrega(
            QStringLiteral("SELECT m.codmoeda AS codigo, m.moeda AS descricao, ")
                + Db::somaExata(QStringLiteral("IFNULL(cr.vlliq, 0)")) + QStringLiteral(" AS valor,"
                           " IFNULL(SUM(IFNULL(cr.vlliq, 0)) * 100 / NULLIF(SUM(SUM(IFNULL(cr.vlliq, 0))) OVER (), 0),"
                           " 0) AS perc_total FROM contasreceber cr JOIN cadcontagerencial cg ON cg.codconta = cr.codconta"
                           " JOIN cadmoeda m ON m.codmoeda = cr.moedaorig WHERE cr.dtquitacao BETWEEN ? AND ?"
                           " GROUP BY m.codmoeda, m.moeda ORDER BY perc_total DESC, m.moeda"),
            p);
        // Same selection as the receipts grid but without the join to cadmoeda. With 500.00 in
        // registered kinds and 20.00 in one that is gone, the rows add up to 500.00 and m_receitas
        // holds 52000 cents; the grid's shares are still of the 500.00.
        m_receitas = Db::somaEmCentavos(QStringLiteral("IFNULL(cr.vlliq, 0)"),
                                        QStringLiteral("FROM contasreceber cr"
                                                       " JOIN cadcontagerencial cg ON cg.codconta = cr.codconta"
                                                       " WHERE cr.dtquitacao BETWEEN ? AND ?"),
                                        p);
    } catch (const Db::Error &erro) {
        Dialogs::error(erro.what());
        return false;
    }
    // The expenses total comes from the rows just loaded, so it agrees with the list on screen and
    // has to follow the load.
    m_despesas = SomaCentavos(grdDespesas, QStringLiteral("valor"));
    lblReceitas->setText(QStringLiteral("R$ ") + FormatarCentavos(m_receitas));
    lblDespesas->setText(QStringLiteral("R$ ") + FormatarCentavos(m_despesas));
    lblResultado->setText(QStringLiteral("R$ ") + FormatarCentavos(SubtraiCentavosChecada(m_receitas, m_despesas)));
    // Expenses go first here and receipts second, the reverse of the subtraction above. Both are
    // qint64, so the compiler would not notice a swap. The result is optional and is tested before
    // it is read.
    const auto custo = FluxoCaixa::CustoOperacional(m_despesas, m_receitas);
    lblCustoOperacional->setText(custo ? FormatFloat(QStringLiteral("##,##0.00 %"), *custo)
                                       : QStringLiteral("— (sem receitas no período)"));
    Torta(chtReceitas, grdReceitas->modelo()->registros(), QStringLiteral("descricao"), QStringLiteral("valor"),
          QStringLiteral("Receitas"));
    Torta(chtDespesas, grdDespesas->modelo()->registros(), QStringLiteral("descricao"), QStringLiteral("valor"),
          QStringLiteral("Despesas"));
    return true;
}

// Makes its own search, so the chart view is redrawn before its picture is taken; reached through
// imprime, this is the second search of the click. Gives nullopt when the search fails.
std::optional<GraphicReport> TfrmResultadoEmpresa::RelatorioGrafico(bool despesas)
{
    if (!btnPesquisarClick())
        return std::nullopt;
    const QString tipo = despesas ? QStringLiteral("Despesas") : QStringLiteral("Receitas");
    // One reading of the clock serves both the date and the time, so the two cannot fall on
    // different sides of midnight.
    const QDateTime agora = Clock::now();
    GraphicReport r;
    r.setTitle(QStringLiteral("Gráfico de Resultado"));
    r.setLandscape(true);
    r.setSubtitles({QStringLiteral("Resultado da Empresa"), QStringLiteral("Tipo: ") + tipo,
                    QStringLiteral("Período: ") + TextoPeriodo(), TextoImpressoPor(),
                    QStringLiteral("Impresso em: ") + agora.date().toString(QStringLiteral("dd/MM/yyyy"))
                        + QStringLiteral(" às ") + agora.time().toString(QStringLiteral("HH:mm:ss"))});
    // A chart alone: no rows to count under it.
    r.setClosingLines({});
    // The chart goes to the report as a picture in memory.
    r.setFigure(ImagemDoGrafico(despesas ? chtDespesas : chtReceitas), tipo, 120);
    return r;
}

void TfrmResultadoEmpresa::imprime(bool despesas)
{
    const bool grafico = Dialogs::question(despesas ? QStringLiteral("Imprimir gráfico?")
                                                    : QStringLiteral("Imprimir Gráfico"),
                                           QStringLiteral("Atenção"));
    // A yes ends here even when no report comes back: a failed search does not fall through to the
    // text print.
    if (grafico) {
        if (auto r = RelatorioGrafico(despesas))
            r->showPreview(this);
        return;
    }
    imprimeTexto(despesas);
}

void TfrmResultadoEmpresa::btnImprimirClick()
{
    if (btnPesquisarClick())
        imprime(true);
}

void TfrmResultadoEmpresa::SpeedButton1Click()
{
    if (btnPesquisarClick())
        imprime(false);
}

// Prints what the last search left in the grid and in m_receitas or m_despesas, so the caller must
// have searched successfully first.
void TfrmResultadoEmpresa::imprimeTexto(bool despesas)
{
    const GradeLista *grade = despesas ? grdDespesas : grdReceitas;
    const QString titulo = despesas ? QStringLiteral("Relação de Despesas") : QStringLiteral("Relação de Receitas");
    const TextStyle negrito{0, true};
    TextPrinter rd;
    rd.setTitle(despesas ? QStringLiteral("Despesas") : QStringLiteral("Receitas"));
    rd.setSemAcento(true);
    rd.setPageStart([&](int pagina) {
        rd.impc(1, 48, titulo, TextStyle{0, false, false, false, true});
        rd.impc(2, 48, QStringLiteral("Período: ") + TextoPeriodo());
        ImprimeADireita(rd, 1, 96, 12, {TextoPagina(QStringLiteral("Página "), pagina), TextoImpressoEm(),
                                        TextoImpressoPor()});
        rd.impf(4, 1, QStringLiteral("Cod.Conta"), negrito);
        rd.impf(4, 20, QStringLiteral("Descrição"), negrito);
        rd.impf(4, 65, QStringLiteral("Valor"), negrito);
        rd.impf(4, 85, QStringLiteral("Percentual"), negrito);
        rd.imp(5, 1, LinhaTracejada);
    });
    rd.abrir();
    LinhasRelatorio linhas(rd, 6, 63);
    for (const QSqlRecord &r : grade->modelo()->registros()) {
        // Pads to at least two digits and never cuts: 7 prints as 07, 123 stays 123.
        rd.imp(LinhaAtual, 1, QStringLiteral("%1").arg(r.value(QStringLiteral("codigo")).toLongLong(), 2, 10, QLatin1Char('0')));
        // 44 columns from column 20 end at column 63, which leaves a gap before the value at 65.
        rd.imp(LinhaAtual, 20, CortaEmColunas(r.value(QStringLiteral("descricao")).toString(), 44));
        rd.impval(LinhaAtual, 65, QStringLiteral("##,##0.00"), FormatarCentavos(CentavosDe(r.value(QStringLiteral("valor")))));
        // perc_total is already on a scale of 100, so it is not multiplied as the pie's fraction
        // is.
        rd.impval(LinhaAtual, 85, QStringLiteral("##,##0.000 %"), r.value(QStringLiteral("perc_total")).toDouble());
        linhas.proxima();
    }
    linhas.testaPagina();
    rd.imp(LinhaAtual, 1, LinhaTracejada);
    linhas.proxima();
    // For receipts this can be more than the printed rows add up to, since m_receitas also counts
    // kinds without a row. With no rows at all the total line is still printed.
    rd.impf(LinhaAtual, 1,
            QStringLiteral("Total: ") + FormatarCentavos(despesas ? m_despesas : m_receitas),
            TextStyle{0, true, true});
    rd.fechar();
}
