/*
 * Lists the payables with no payment date that fall due in a chosen period, totals them and prints
 * them. A search reads the period and then the filters, and stops before touching the grid if
 * either cannot be read; otherwise it loads the grid and sums the total from the loaded rows.
 * Printing runs the same search first and builds the report from the grid, with no query of its
 * own. The constructor ends with a search, so the window opens already filled.
 */
#include "payables/tfrmrelacaocontasapagar.h"

#include "payables/filtrospagar.h"
#include "payables/relatoriopagar.h"
#include "platform/clock.h"
#include "platform/numbers.h"
#include "shell/maskeddateedit.h"
#include "shell/session.h"

#include <QHBoxLayout>
#include <QLabel>

TfrmRelacaoContasAPagar::TfrmRelacaoContasAPagar(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmRelacaoContasAPagar"));
    setWindowTitle(QStringLiteral("Contas a Pagar"));
    resize(900, 550);
    DeclaraPeriodo(QStringLiteral("Digite as datas de vencimento:"), d1, "d1", d2, "d2");
    filtros = new FiltrosPagar(this, QStringLiteral("Filtrar por Fornecedor"), [this] { btnPesquisarClick(); });
    filtros->adiciona(segundaLinha());
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("coddebito"), QStringLiteral("Cód. Débito")},
                                       {QStringLiteral("dtvencimento"), QStringLiteral("Vencimento")},
                                       {QStringLiteral("valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                                       {QStringLiteral("codfornec"), QStringLiteral("Cód. Fornec")},
                                       {QStringLiteral("fornecedor"), QStringLiteral("Fornecedor")},
                                       {QStringLiteral("historico"), QStringLiteral("Histórico")}});
    DBGrid1->setToolTip(QStringLiteral("Relação de Contas A pagar"));
    // Titles already overdue in red.
    DBGrid1->setCores([](const QSqlRecord &r, int) {
        // A null date converts to an invalid QDate and gets no colour. The comparison is strict:
        // with today at 10 March, a title due on the 9th is red and one due on the 10th is not.
        const QDate venc = r.value(QStringLiteral("dtvencimento")).toDate();
        return ModeloLista::Cores{{}, venc.isValid() && venc < Clock::today() ? QColor(Qt::red) : QColor()};
    });
    lblTotal = DeclaraTotal("lblTotal", QStringLiteral("Total a pagar do período:"));
    const QDate hoje = Clock::today();
    // BETWEEN counts both ends, so a first search made on 31 March covers 1 to 31 March.
    d1->setDate(hoje.addDays(-30));
    d2->setDate(hoje);
    // Must stay last: the search uses the dates, the filters, the grid and the total label set up
    // above.
    btnPesquisarClick();
}

bool TfrmRelacaoContasAPagar::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    const auto filtro = filtros->le();
    if (!filtro)
        return false;
    // Values bind by position: the two dates first, then the filter's values, matching where its
    // SQL is appended. The inner join leaves out a payable whose codfornec has no row in
    // cadfornec.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT cp.coddebito, cp.codfornec, f.fornecedor, cp.dtvencimento, cp.valor,"
                                           " cp.historico FROM contaspagar cp JOIN cadfornec f ON f.codfornec = cp.codfornec"
                                           " WHERE cp.dtpagamento IS NULL AND cp.dtvencimento BETWEEN ? AND ?")
                                + filtro->sql + QStringLiteral(" ORDER BY cp.dtvencimento, cp.coddebito"),
                            QVariantList{periodo->inicio, periodo->fim} + filtro->valores);
    lblTotal->setText(FormatarCentavos(SomaCentavos(DBGrid1, QStringLiteral("valor"))));
    return true;
}

GraphicReport TfrmRelacaoContasAPagar::Relatorio() const
{
    // Each payable's history on a line of its own under it, never cut.
    return RelatorioPagar(DBGrid1, QStringLiteral("Relação de Contas a Pagar"),
                          {QStringLiteral("Vencimento: ") + TextoPeriodo(),
                           QStringLiteral("Emitido por: ") + Session::NomeUsuario,
                           QStringLiteral("Filial: ") + filtros->filial()},
                          {CodigoPagar(QStringLiteral("coddebito"), QStringLiteral("Débito")),
                           CodigoPagar(QStringLiteral("codfornec"), QStringLiteral("Código")),
                           TextoPagar(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor")),
                           DataPagar(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento")),
                           ValorPagar(QStringLiteral("valor"), QStringLiteral("Valor"))},
                          [](const QSqlRecord &r) { return QStringList{LinhaHistorico(r)}; });
}

void TfrmRelacaoContasAPagar::btnImprimirClick()
{
    // Searching again keeps the rows in step with the period and branch printed above them.
    if (btnPesquisarClick())
        Relatorio().showPreview(this);
}
