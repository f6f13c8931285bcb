/*
 * Lists the price releases of a period with what each one came to, and prints that list. The
 * constructor declares the period and the grid, fills in the dates and runs the first search.
 * Searching reads the period and loads the grid; the report is then built from the grid, so
 * printing searches first.
 */
#include "tfrmanaliseliberacaopreco.h"

#include "platform/clock.h"
#include "shell/maskeddateedit.h"
#include "shell/relatoriografico.h"

TfrmAnaliseLiberacaoPreco::TfrmAnaliseLiberacaoPreco(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmAnaliseLiberacaoPreco"));
    setWindowTitle(QStringLiteral("Análise de Liberação de Preço"));
    resize(1000, 560);
    DeclaraPeriodo(QStringLiteral("Período:"), D1, "D1", D2, "D2");
    const QString dinheiro = QStringLiteral("##,##0.00");
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("data"), QStringLiteral("Data")},
                                       {QStringLiteral("hora"), QStringLiteral("Hora")},
                                       {QStringLiteral("numped"), QStringLiteral("Pedido")},
                                       {QStringLiteral("codusuario"), QStringLiteral("Cód.Usu.")},
                                       {QStringLiteral("usuario"), QStringLiteral("Usuário")},
                                       {QStringLiteral("codprod"), QStringLiteral("Código")},
                                       {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                                       {QStringLiteral("qtde"), QStringLiteral("Qtde"), QStringLiteral("##,##0.000")},
                                       {QStringLiteral("pvenda"), QStringLiteral("P.Venda"), dinheiro},
                                       {QStringLiteral("menorpreco"), QStringLiteral("M.Preço"), dinheiro},
                                       {QStringLiteral("pliberado"), QStringLiteral("P.Liberado"), dinheiro},
                                       {QStringLiteral("total_liberado"), QStringLiteral("Tot.Liberado"), dinheiro},
                                       {QStringLiteral("total_dif_pvenda"), QStringLiteral("Tot.P.Venda"), dinheiro},
                                       {QStringLiteral("total_dif_menorpreco"), QStringLiteral("Tot.Dif.M. Preço"),
                                        dinheiro}});
    // Read once, so both ends of the period are counted from the same day.
    const QDate hoje = Clock::today();
    // BETWEEN includes both ends, so 60 days back gives 61 dates: on 31 March, after a February of
    // 28 days, the list starts on 30 January.
    D1->setDate(hoje.addDays(-60));
    D2->setDate(hoje);
    // Has to come last, as it uses the date fields and the grid created above. Called from a
    // constructor, it runs this class's version even if a derived class overrides it.
    btnPesquisarClick();
}

// For a release of 3 units at 8.50, with a sale price of 10.00 and a lowest price of 9.00, the
// totals are 25.50, 4.50 and 1.50; a release above one of those prices gives a negative
// difference. The inner join leaves out releases whose product is not in cadprod. The dates are
// bound as eight digits, year first, so that text order is also date order.
bool TfrmAnaliseLiberacaoPreco::btnPesquisarClick()
{
    // Without a valid period the method leaves before touching the grid, and the rows of the last
    // search stay.
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    // Each row's totals rounded to the centavo here (half up, on the
    // product as a decimal, not its binary approximation), so a printed sum
    // is the sum of the figures on its lines.
    DBGrid1->carregaOuAvisa(
        QStringLiteral("SELECT l.data, l.hora, l.numped, l.codusuario, l.usuario, l.codprod, p.descricao, l.qtde,"
                       " l.pvenda, l.menorpreco, l.pliberado,"
                       " ROUND(CAST(l.pliberado * l.qtde AS DECIMAL(20, 6)), 2) AS total_liberado,"
                       " ROUND(CAST((l.pvenda - l.pliberado) * l.qtde AS DECIMAL(20, 6)), 2) AS total_dif_pvenda,"
                       " ROUND(CAST((l.menorpreco - l.pliberado) * l.qtde AS DECIMAL(20, 6)), 2) AS total_dif_menorpreco"
                       " FROM liberacaopreco l JOIN cadprod p ON p.codprod = l.codprod"
                       " WHERE l.data BETWEEN ? AND ? ORDER BY l.data, l.hora, l.codliberacao"),
        {periodo->inicio.toString(QStringLiteral("yyyyMMdd")), periodo->fim.toString(QStringLiteral("yyyyMMdd"))});
    // True says that the period was accepted and the load was asked for, not that rows were found.
    return true;
}

// Runs no query of its own: it prints the rows the grid holds, so the caller searches first. The
// first list of fields is summed, the second moves to the line under each row, which leaves ten
// columns in the table. The names must match the fields declared for DBGrid1.
GraphicReport TfrmAnaliseLiberacaoPreco::Relatorio() const
{
    // Fourteen columns at 9.999.999,99 do not fit a landscape page: the
    // time, the user and the product's description go on a line under their
    // row, whole, and the figures keep their columns (at
    // 9.999.999.999.999,99 the time's column was left no room).
    return RelatorioDaGrade(DBGrid1, windowTitle(), {QStringLiteral("Período: ") + TextoPeriodo(), TextoImpressoPor()},
                            {QStringLiteral("total_liberado"), QStringLiteral("total_dif_pvenda"),
                             QStringLiteral("total_dif_menorpreco")},
                            {QStringLiteral("hora"), QStringLiteral("codusuario"), QStringLiteral("usuario"),
                             QStringLiteral("descricao")});
}

void TfrmAnaliseLiberacaoPreco::btnImprimirClick()
{
    // Searches again so that dates changed since the last search count in the print; with no valid
    // period nothing is previewed.
    if (btnPesquisarClick())
        Relatorio().showPreview(this);
}
