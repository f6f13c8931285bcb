/*
 * Loads the titles of one day that a till closing has taken, summed per payment kind in DBGrid1
 * and one by one in DBGrid2, through the same filter. The printed reports are built from the
 * records in these grids and run no query of their own, which is why their buttons search first.
 * The day's total is added up from the rows of DBGrid2 for the screen and for both reports.
 */
#include "tfrmrelacaorecebimentocaixa.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/graphicreport.h"
#include "platform/numbers.h"
#include "shell/maskeddateedit.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Titles of the day that a till closing already took.
const QString kFiltro = QStringLiteral(" FROM contasreceber c JOIN cadmoeda m ON m.codmoeda = c.moeda"
                                       " LEFT JOIN cadcliente cl ON cl.codcli = c.codcli"
                                       " WHERE c.parcela > 0 AND c.dtfaturamento = ? AND c.cxencerrado IS NOT NULL");

} // namespace

TfrmRelacaoRecebimentoCaixa::TfrmRelacaoRecebimentoCaixa(QWidget *owner) : TfrmRelatorioModelo(owner, Pesquisar | Sair)
{
    setObjectName(QStringLiteral("frmRelacaoRecebimentoCaixa"));
    setWindowTitle(QStringLiteral("Recebimentos do Caixa"));
    resize(900, 600);

    DeclaraData(QStringLiteral("Digite uma data para pesquisa:"), dt, "dt");
    btnPesquisar->setToolTip(QStringLiteral("Essa rotina mostra somente o que passou pelo caixa do dia."));
    btnAnalitico = DeclaraBotao("btnAnalitico", QStringLiteral("Rel. Analítico"));
    btnSintetico = DeclaraBotao("btnSintetico", QStringLiteral("Rel. Sintético"));

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    DBGrid1 = CriaGradeLista(PageControl1, "DBGrid1",
                             {{QStringLiteral("moeda"), QStringLiteral("Moeda")},
                              {QStringLiteral("total"), QStringLiteral("Total"), QStringLiteral("##,##0.00")}});
    DBGrid2 = CriaGradeLista(PageControl1, "DBGrid2",
                             {{QStringLiteral("moeda"), QStringLiteral("Moeda")},
                              {QStringLiteral("vlliq"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                              {QStringLiteral("codcli"), QStringLiteral("Cód.Cliente")},
                              {QStringLiteral("cliente"), QStringLiteral("Cliente")}});
    PageControl1->addTab(DBGrid1, QStringLiteral("Relatório Sintético"));
    PageControl1->addTab(DBGrid2, QStringLiteral("Relatório Analítico"));
    AdicionaNoCorpo(PageControl1);
    lblDataCompetencia = DeclaraTotal("lblDataCompetencia", QStringLiteral("Data da Competencia:"));
    lblTotal = DeclaraTotal("lblTotal", QStringLiteral("Total do Período"));

    // The search runs again before the preview, so the report matches the date now in the field
    // and not an earlier one; a refused date opens no preview.
    connect(btnAnalitico, &QPushButton::clicked, this, [this] {
        if (btnPesquisarClick())
            RelatorioAnalitico().showPreview(this);
    });
    connect(btnSintetico, &QPushButton::clicked, this, [this] {
        if (btnPesquisarClick())
            RelatorioSintetico().showPreview(this);
    });
    // The date label follows the current title. The connection belongs to the selection model that
    // the grid has now; giving the grid another model later would replace it and leave the label
    // still.
    connect(DBGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { lblDataCompetencia->setText(TextoData(DBGrid2->registroAtual().value(QStringLiteral("dtfaturamento")))); });

    // The first search reads this field, so the date has to be set before it.
    dt->setDate(Clock::today());
    btnPesquisarClick();
}

// False when the date is refused, with grids and labels left as they were; the report buttons
// depend on this result.
bool TfrmRelacaoRecebimentoCaixa::btnPesquisarClick()
{
    const auto dia = LeDataRelatorio(dt);
    if (!dia)
        return false;
    const QVariantList valores{*dia};
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT m.moeda, ") + Db::somaExata(QStringLiteral("c.vlliq"))
                                + QStringLiteral(" AS total") + kFiltro
                                + QStringLiteral(" GROUP BY m.moeda ORDER BY m.moeda"),
                            valores);
    // The left join in kFiltro keeps a title whose customer is not registered: it is listed with
    // an empty name and still counts in the total.
    DBGrid2->carregaOuAvisa(QStringLiteral("SELECT c.dtfaturamento, m.moeda, c.codcli, cl.cliente, c.vlliq") + kFiltro
                                + QStringLiteral(" ORDER BY m.moeda, cl.cliente, c.codrec"),
                            valores);
    // Summed from the rows just loaded, not by another query. Titles of 10.00 and 5.50 in one kind
    // and 20.00 in another show as 15.50 and 20.00 in DBGrid1 and give 35.50 here.
    const SomaDinheiro total = SomaDaColuna(DBGrid2, QStringLiteral("vlliq"));
    m_total = total.reais();
    lblTotal->setText(total.texto());
    // Set here too, so that the label fits the new rows without waiting for the person to move to
    // another one.
    lblDataCompetencia->setText(TextoData(DBGrid2->registroAtual().value(QStringLiteral("dtfaturamento"))));
    return true;
}

// Expects a search to have just run: the date comes from the field and the total from the loaded
// rows, and only then do they speak of the same day.
QStringList TfrmRelacaoRecebimentoCaixa::subtitulos() const
{
    // The day's total heads the body of every page.
    return {QStringLiteral("Data   de   Competência: ") + dt->text(), TextoImpressoPor(),
            QStringLiteral("Total: R$ ") + FormatarCentavos(SomaCentavos(DBGrid2, QStringLiteral("vlliq")))};
}

GraphicReport TfrmRelacaoRecebimentoCaixa::RelatorioAnalitico() const
{
    GraphicReport r;
    r.setTitle(QStringLiteral("Relatório de Recebimento do Caixa - Analítico"));
    r.setSubtitles(subtitulos());
    r.setClosingLines({});   // the day's total heads every page
    r.setColumns({ReportColumn::fixedWidth(QStringLiteral("Cód. Cliente"), Qt::AlignRight),
                  ReportColumn{QStringLiteral("Cliente"), 80}, ReportColumn{QStringLiteral("Moeda"), 40},
                  ReportColumn{QStringLiteral("Valor"), 0, Qt::AlignRight, QStringLiteral("##,##0.00"), true, true}});
    // Values go in the order of the columns set above. The amount is passed as a number, since its
    // column carries a number format; the others are passed as text.
    for (const QSqlRecord &t : DBGrid2->modelo()->registros())
        r.addRow({t.value(QStringLiteral("codcli")).toString(), t.value(QStringLiteral("cliente")).toString(),
                  t.value(QStringLiteral("moeda")).toString(), t.value(QStringLiteral("vlliq")).toDouble()});
    return r;
}

// The rows come from DBGrid1 but the total in the heading comes from DBGrid2, so both grids must
// hold the same day. btnPesquisarClick loads them together with the same date.
GraphicReport TfrmRelacaoRecebimentoCaixa::RelatorioSintetico() const
{
    GraphicReport r;
    r.setTitle(QStringLiteral("Relatório de Recebimento do Caixa - Sintético"));
    r.setSubtitles(subtitulos());
    r.setClosingLines({});
    r.setColumns({ReportColumn{QStringLiteral("Moeda"), 60},
                  ReportColumn{QStringLiteral("Valor"), 0, Qt::AlignRight, QStringLiteral("##,##0.00"), true, true}});
    for (const QSqlRecord &t : DBGrid1->modelo()->registros())
        r.addRow({t.value(QStringLiteral("moeda")).toString(), t.value(QStringLiteral("total"))});
    return r;
}
