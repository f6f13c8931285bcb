/*
 * Lists the supplier payables paid in a period and charts the amounts paid by payment date. One
 * search loads the grid, and both the totals and the chart are taken from the loaded rows, so the
 * two tabs agree. The report holds only the chart: it repeats the search, then turns the redrawn
 * chart into a picture. An account filter narrows all of this when it is ticked.
 */
#include "payables/tfrmanaliseliqcontpagar.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/estilos.h"
#include "platform/numbers.h"
#include "shell/maskeddateedit.h"
#include "shell/relatoriografico.h"
#include "shell/relatoriotexto.h"
#include "shell/session.h"

#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
}

TfrmAnaliseLiqContPagar::TfrmAnaliseLiqContPagar(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmAnaliseLiqContPagar"));
    setWindowTitle(QStringLiteral("Análise de Liquidação de Contas a Pagar"));
    resize(1000, 600);
    btnImprimir->setText(QStringLiteral("Imprimir Gráfico"));
    DeclaraPeriodo(QStringLiteral("Período:"), d1, "d1", d2, "d2");
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    auto *listagem = new QWidget(PageControl1);
    auto *v = new QVBoxLayout(listagem);
    auto *filtro = new QHBoxLayout;
    chkConta = new QCheckBox(QStringLiteral("Filtrar por Conta Gerencial"), listagem);
    chkConta->setObjectName(QStringLiteral("chkConta"));
    cmbConta = new QComboBox(listagem);
    cmbConta->setObjectName(QStringLiteral("cmbConta"));
    cmbConta->setEnabled(false);
    cmbConta->setToolTip(QStringLiteral("Selecione Conta Gerencial"));
    lblConta = new QLabel(QStringLiteral("Todas"), listagem);
    lblConta->setObjectName(QStringLiteral("lblConta"));
    filtro->addWidget(chkConta);
    filtro->addWidget(cmbConta, 1);
    filtro->addWidget(lblConta, 1);
    v->addLayout(filtro);
    DBGrid1 = CriaGradeLista(listagem, "DBGrid1",
                             {{QStringLiteral("dtpagamento"), QStringLiteral("Pagamento")},
                              {QStringLiteral("dtvencimento"), QStringLiteral("Vencimento")},
                              {QStringLiteral("valor"), QStringLiteral("Valor"), kMoeda},
                              {QStringLiteral("vljuros"), QStringLiteral("Juros"), kMoeda},
                              {QStringLiteral("vldesconto"), QStringLiteral("Desconto"), kMoeda},
                              {QStringLiteral("vlpago"), QStringLiteral("Vl. Pago"), kMoeda},
                              {QStringLiteral("fornecedor"), QStringLiteral("Fornecedor")},
                              {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                              {QStringLiteral("historico"), QStringLiteral("Histórico")},
                              {QStringLiteral("coddebito"), QStringLiteral("Lançamento")}});
    v->addWidget(DBGrid1, 1);
    PageControl1->addTab(listagem, QStringLiteral("Listagem"));
    DBChart1 = new QChartView(PageControl1);
    DBChart1->setObjectName(QStringLiteral("DBChart1"));
    DBChart1->setRenderHint(QPainter::Antialiasing);
    PageControl1->addTab(DBChart1, QStringLiteral("Gráfico Evolutivo"));
    AdicionaNoCorpo(PageControl1);
    lblQuantidade = DeclaraTotal("lblQuantidade", QStringLiteral("Quantidade:"));
    lblValor = DeclaraTotal("lblValor", QStringLiteral("Valor Total:"));

    // The accounts are loaded once, whatever the period, so the selection survives a change of
    // dates. A failure shows its message and leaves the list empty; the screen still works as long
    // as the account filter is not ticked.
    try {
        for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codconta, descricao FROM cadcontagerencial ORDER BY descricao")))
            cmbConta->addItem(r.value(1).toString(), r.value(0));
    } catch (const Db::Error &erro) {
        Dialogs::error(erro.what());
    }
    // Undoes Qt's own choice of the first item added, so that ticking the filter does not quietly
    // pick an account nobody selected.
    cmbConta->setCurrentIndex(-1);
    // The label is set before the search and shows the account in use, or "Todas" when the filter
    // is off. With no account selected yet it is blank.
    connect(chkConta, &QCheckBox::toggled, this, [this](bool marcado) {
        cmbConta->setEnabled(marcado);
        lblConta->setText(marcado ? cmbConta->currentText() : QStringLiteral("Todas"));
        btnPesquisarClick();
    });
    // Reacts only to a choice made by the user; changes of the index from code do not come through
    // here.
    connect(cmbConta, &QComboBox::activated, this, [this] {
        lblConta->setText(cmbConta->currentText());
        btnPesquisarClick();
    });
    // The period has to be filled in before the first search, which reads it from these boxes. It
    // covers today and the 30 days before it.
    const QDate hoje = Clock::today();
    d1->setDate(hoje.addDays(-30));
    d2->setDate(hoje);
    btnPesquisarClick();
}

// Reads the filters, loads the grid, then refreshes totals and chart, in that order because the
// last two read the loaded rows. It returns false before touching the grid when the period cannot
// be read or the ticked filter has no account; Relatorio then makes no report.
bool TfrmAnaliseLiqContPagar::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    QString filtro;
    // The values follow the question marks in the statement. The payment period comes first and
    // the account is appended after it, so for account 7 they are start, end, 7. Payables without
    // a payment date never match the BETWEEN and stay out.
    QVariantList valores{periodo->inicio, periodo->fim};
    if (chkConta->isChecked()) {
        if (cmbConta->currentIndex() < 0) {
            Dialogs::warning(QStringLiteral("Selecione a conta gerencial."));
            return false;
        }
        filtro = QStringLiteral(" AND cp.codconta = ?");
        valores << cmbConta->currentData();
    }
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT cp.coddebito, cp.dtpagamento, cp.dtvencimento, cp.valor, cp.vljuros,"
                                           " cp.vldesconto, IFNULL(cp.vlpago, 0) AS vlpago, f.fornecedor, cg.descricao,"
                                           " cp.historico FROM contaspagar cp JOIN cadfornec f ON f.codfornec = cp.codfornec"
                                           " JOIN cadcontagerencial cg ON cg.codconta = cp.codconta"
                                           " WHERE cp.dtpagamento BETWEEN ? AND ?")
                                + filtro + QStringLiteral(" ORDER BY cp.dtpagamento, cp.coddebito"),
                            valores);
    // At least two digits, filled with zeros: 5 rows show as "05".
    lblQuantidade->setText(QStringLiteral("%1").arg(DBGrid1->quantidade(), 2, 10, QLatin1Char('0')));
    // Adds the paid amounts, which the query has already turned from null into 0.
    lblValor->setText(FormatarCentavos(SomaCentavos(DBGrid1, QStringLiteral("vlpago"))));
    desenhaGrafico();
    return true;
}

// Plots the grid's records as they stand, so it must be called after each load or the chart would
// keep showing the former search.
void TfrmAnaliseLiqContPagar::desenhaGrafico()
{
    GraficoLinhaPorData(DBChart1, DBGrid1->modelo()->registros(), QStringLiteral("dtpagamento"),
                        QStringLiteral("vlpago"));
}

// Repeats the search first, so the picture matches the filters on the screen, and gives an empty
// result when the search is refused.
std::optional<GraphicReport> TfrmAnaliseLiqContPagar::Relatorio()
{
    if (!btnPesquisarClick())
        return std::nullopt;
    // The clock is read once, so the date and the time printed below belong to the same moment
    // even around midnight.
    const QDateTime agora = Clock::now();
    GraphicReport r;
    r.setTitle(QStringLiteral("Gráfico de Resultado"));
    r.setLandscape(true);
    r.setSubtitles({windowTitle(), QStringLiteral("Período: ") + TextoPeriodo(),
                    QStringLiteral("Tipo: ") + (chkConta->isChecked() ? cmbConta->currentText() : QStringLiteral("Geral")),
                    TextoImpressoPor(),
                    QStringLiteral("Impresso em: ") + agora.toString(QStringLiteral("dd/MM/yyyy"))
                        + QStringLiteral(" às ") + agora.toString(QStringLiteral("HH:mm:ss"))});
    // A chart alone: no rows to count under it.
    r.setClosingLines({});
    // The chart goes to the report as a picture in memory.
    r.setFigure(ImagemDoGrafico(DBChart1), QStringLiteral("Gráfico Evolutivo"), 120);
    return r;
}

void TfrmAnaliseLiqContPagar::btnImprimirClick()
{
    // An empty result ends the click here without opening a preview.
    if (auto r = Relatorio())
        r->showPreview(this);
}
