/*
 * Sums the commission on the items of billed orders per employee, shows it in a grid with a total,
 * and prints that grid. The search reads the period, loads the grid and derives the total from the
 * loaded rows. Printing runs the search first and builds the report from the same grid, so screen
 * and paper agree.
 */
#include "tfrmrelacaocomissao.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "shell/maskeddateedit.h"
#include "shell/relatoriografico.h"

#include <QLabel>

TfrmRelacaoComissao::TfrmRelacaoComissao(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmRelacaoComissao"));
    setWindowTitle(QStringLiteral("Relatório de Comissão"));
    resize(640, 520);
    DeclaraPeriodo(QStringLiteral("Digite um período:"), D1, "D1", D2, "D2");
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("codfunc"), QStringLiteral("Código")},
                                       {QStringLiteral("nome"), QStringLiteral("Funcionário")},
                                       {QStringLiteral("valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")}});
    auto *nota = new QLabel(QStringLiteral("Lembre-se: Esse relatório mostra as comissões pagas e não pagas."), this);
    nota->setObjectName(QStringLiteral("lblLembrete"));
    AdicionaNoCorpo(nota, 0);
    lblTotal = DeclaraTotal("lblTotal", QStringLiteral("Total:"));
    const QDate hoje = Clock::today();
    D1->setDate(hoje.addDays(-90));
    D2->setDate(hoje);
}

// Returns false, with the grid left as it was, when the period can't be read. The dates go to the
// query as eight digits, year first, and BETWEEN takes in both end days.
bool TfrmRelacaoComissao::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    // Every line of a billed order counts, whichever scheme paid it or not.
    DBGrid1->carregaOuAvisa(
        QStringLiteral("SELECT f.codfunc, f.nome, ") + Db::somaExata(QStringLiteral("i.vlcomissao")) + QStringLiteral(" AS valor"
                       " FROM pedidoitens i JOIN cadfunc f ON f.codfunc = i.codfunc JOIN pedido p ON p.numped = i.numped"
                       " WHERE p.dtfatura IS NOT NULL AND p.dtfatura BETWEEN ? AND ?"
                       " GROUP BY f.codfunc, f.nome ORDER BY f.nome"),
        {periodo->inicio.toString(QStringLiteral("yyyyMMdd")), periodo->fim.toString(QStringLiteral("yyyyMMdd"))});
    // Added up in cents from the rows just loaded, so the total can't drift from them through
    // rounding.
    lblTotal->setText(QStringLiteral("R$ ") + FormatarCentavos(SomaCentavos(DBGrid1, QStringLiteral("valor"))));
    return true;
}

// Takes the rows the grid holds now, so a search has to come first or the rows may not belong to
// the period printed.
GraphicReport TfrmRelacaoComissao::Relatorio() const
{
    GraphicReport r = RelatorioDaGrade(DBGrid1, QStringLiteral("Relação de Comissão"),
                                       {QStringLiteral("Período: ") + TextoPeriodo(), TextoImpressoPor()});
    r.setClosingLines({QStringLiteral("Total: ") + FormatarCentavos(SomaCentavos(DBGrid1, QStringLiteral("valor")))});
    return r;
}

void TfrmRelacaoComissao::btnImprimirClick()
{
    if (btnPesquisarClick())
        Relatorio().showPreview(this);
}
