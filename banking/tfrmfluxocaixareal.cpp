/*
 * Lists the unpaid titles falling due in a period and totals them, on screen and in a graphic
 * report. One query of four parts gives receivables as positive and payables as negative amounts,
 * and that sign drives both the red letters and the result, which is a plain sum.
 * btnPesquisarClick fills the grid, the totals in centavos and their labels; Relatorio runs it
 * again and builds the report from that grid and those labels.
 */
#include "banking/tfrmfluxocaixareal.h"

#include "platform/clock.h"
#include "platform/numbers.h"
#include "shell/maskeddateedit.h"
#include "shell/relatoriografico.h"
#include "till/planocaixa.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>

TfrmFluxoCaixaReal::TfrmFluxoCaixaReal(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmFluxoCaixaReal"));
    setWindowTitle(QStringLiteral("Fluxo de Caixa"));
    resize(850, 550);
    btnPesquisar->setText(QStringLiteral("Pesquisa"));
    DeclaraPeriodo(QStringLiteral("Digite o período a ser pesquisado"), d1, "d1", d2, "d2");
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("dtmovimento"), QStringLiteral("Data")},
                                       {QStringLiteral("lancamento"), QStringLiteral("Lançamento")},
                                       {QStringLiteral("historico"), QStringLiteral("Histórico")},
                                       {QStringLiteral("valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                                       {QStringLiteral("tipo"), QStringLiteral("Tipo")}});
    DBGrid1->setToolTip(QStringLiteral("Descrição das Movimentações Financeiras"));
    // Expenses in red letters.
    DBGrid1->setCores([](const QSqlRecord &r, int) {
        // Relies on the minus sign the query puts before payables, not on tipo, so a payable of
        // zero keeps the normal colour.
        return ModeloLista::Cores{{}, r.value(QStringLiteral("valor")).toDouble() < 0 ? QColor(Qt::red) : QColor()};
    });
    lblReceitas = DeclaraTotal("lblReceitas", QStringLiteral("Receitas:"));
    lblDespesas = DeclaraTotal("lblDespesas", QStringLiteral("Despesas:"));
    lblResultado = DeclaraTotal("lblResultado", QStringLiteral("Resultado:"));
    d1->setDate(Clock::today());
    d2->setDate(Clock::today());
    // Must stay last: the search reads both dates and writes to the grid and the three labels
    // created above.
    btnPesquisarClick();
}

// A period that cannot be read returns false before the grid or the totals are touched. Within a
// day the rows follow origem, which has no grid column: customers' receivables (1), employees'
// receivables (2), suppliers' payables (3), employees' payables (4).
bool TfrmFluxoCaixaReal::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    const QVariantList p{periodo->inicio, periodo->fim};
    // Customers' instalments count once a till closing has taken them;
    // employees' lines whatever their instalment; payables only on an
    // existing management account. Equal lines are different titles.
    const QString sql = QStringLiteral(
        "SELECT cr.dtvencimento AS dtmovimento, cr.codrec AS lancamento, c.cliente AS historico,"
        " IFNULL(cr.vlliq, 0) AS valor, 'C' AS tipo, 1 AS origem"
        " FROM contasreceber cr JOIN cadcliente c ON c.codcli = cr.codcli"
        " WHERE cr.dtquitacao IS NULL AND cr.parcela > 0 AND cr.cxencerrado IS NOT NULL"
        " AND cr.dtvencimento BETWEEN ? AND ?"
        " UNION ALL SELECT cr.dtvencimento, cr.codrec, cr.historico, IFNULL(cr.vlliq, 0), 'C', 2"
        " FROM contasreceber cr JOIN cadfunc f ON f.codfunc = cr.codfunc"
        " WHERE cr.dtquitacao IS NULL AND cr.dtvencimento BETWEEN ? AND ?"
        " UNION ALL SELECT cp.dtvencimento, cp.coddebito, cp.historico, -IFNULL(cp.valor, 0), 'D', 3"
        " FROM contaspagar cp JOIN cadcontagerencial cg ON cg.codconta = cp.codconta"
        " JOIN cadfornec f ON f.codfornec = cp.codfornec"
        " WHERE cp.dtpagamento IS NULL AND cp.dtvencimento BETWEEN ? AND ?"
        " UNION ALL SELECT cp.dtvencimento, cp.coddebito, cp.historico, -IFNULL(cp.valor, 0), 'D', 4"
        " FROM contaspagar cp JOIN cadcontagerencial cg ON cg.codconta = cp.codconta"
        " JOIN cadfunc f ON f.codfunc = cp.codfunc"
        " WHERE cp.dtpagamento IS NULL AND cp.dtvencimento BETWEEN ? AND ?"
        " ORDER BY dtmovimento, origem, lancamento");
    // Each of the four parts has its own BETWEEN, so the pair of dates is bound four times; a new
    // part needs one more p.
    DBGrid1->carregaOuAvisa(sql, p + p + p + p);
    m_receitas = 0;
    m_despesas = 0;
    // The totals come from the rows in the grid, so they agree with what is listed. Each amount
    // becomes whole centavos before adding: a receivable of 150.00 and a payable of 40.50 give
    // 15000 and -4050, and a result of 10950.
    for (const QSqlRecord &r : DBGrid1->modelo()->registros()) {
        const qint64 v = Centavos(r.value(QStringLiteral("valor")).toDouble());
        (r.value(QStringLiteral("tipo")).toString() == QLatin1String("C") ? m_receitas : m_despesas) += v;
    }
    lblReceitas->setText(FormatarCentavos(m_receitas));
    lblDespesas->setText(FormatarCentavos(m_despesas));
    lblResultado->setText(FormatarCentavos(m_receitas + m_despesas));
    return true;
}

// Searches first, so that the rows, the period in the heading and the totals taken from the labels
// belong together. Gives nothing when the period cannot be read.
std::optional<GraphicReport> TfrmFluxoCaixaReal::Relatorio()
{
    if (!btnPesquisarClick())
        return std::nullopt;
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QDateTime agora = Clock::now();
    // The report's own column heads over the rows listed.
    GradeLista impressa;
    impressa.setColunas({{QStringLiteral("dtmovimento"), QStringLiteral("Dt. Movimento")},
                         {QStringLiteral("lancamento"), QStringLiteral("Lançamento")},
                         {QStringLiteral("historico"), QStringLiteral("Histórico")},
                         {QStringLiteral("valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                         {QStringLiteral("tipo"), QStringLiteral("Tipo")}});
    // The rows are taken over as listed, without a second query. The field names in the columns
    // above must therefore match the aliases of the search.
    impressa.modelo()->setRegistros(DBGrid1->modelo()->registros());
    GraphicReport r = RelatorioDaGrade(
        &impressa, QStringLiteral("Fluxo de Caixa"),
        {QStringLiteral("Período ") + TextoPeriodo(),
         QStringLiteral("Impresso ") + br.toString(agora.date(), QLocale::LongFormat) + QStringLiteral(" às ")
             + agora.time().toString(QStringLiteral("HH:mm:ss")),
         QStringLiteral("Total das Despesas: ") + lblDespesas->text(),
         QStringLiteral("Total das Receitas: ") + lblReceitas->text(),
         QStringLiteral("Resultado Total: ") + lblResultado->text()});
    return r;
}

void TfrmFluxoCaixaReal::btnImprimirClick()
{
    if (auto r = Relatorio())
        r->showPreview(this);
}
