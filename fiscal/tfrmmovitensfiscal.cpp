/*
 * Lists the goods that left and entered in a period as one grid, joining exit and entry items in a
 * single UNION query. The constructor declares the filters and the grid, sets a default period and
 * runs the first search. Typing and the search button share one routine, Edit1Change, which reads
 * the filters afresh on each run.
 */
#include "tfrmmovitensfiscal.h"

#include "stock/notaentrada.h"

#include "platform/clock.h"
#include "platform/like.h"
#include "shell/maskeddateedit.h"

#include <QLabel>
#include <QLineEdit>

TfrmMovItensFiscal::TfrmMovItensFiscal(QWidget *owner) : TfrmRelatorioModelo(owner, Sair)
{
    setObjectName(QStringLiteral("frmMovItensFiscal"));
    setWindowTitle(QStringLiteral("Relação de Movimentação de Itens"));
    resize(900, 600);

    DeclaraPeriodo(QStringLiteral("Período:"), D1, "D1", D2, "D2");
    Edit1 = FiltroNome("Edit1", QStringLiteral("Digite a descrição do produto desejado:"));
    DBGrid1 = DeclaraLista("DBGrid1",
                           {{QStringLiteral("data"), QStringLiteral("Data")},
                            {QStringLiteral("codprod"), QStringLiteral("Código")},
                            {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                            {QStringLiteral("und"), QStringLiteral("UND")},
                            {QStringLiteral("qt"), QStringLiteral("Qtde")},
                            {QStringLiteral("tipo"), QStringLiteral("TP")},
                            {QStringLiteral("nota"), QStringLiteral("Nota")}});

    // The default period runs from the first of the current month to today: opened on 17 March, it
    // covers 1 to 17 March. The dates are set before the first search because Edit1Change reads
    // them.
    const QDate hoje = Clock::today();
    D1->setDate(QDate(hoje.year(), hoje.month(), 1));
    D2->setDate(hoje);
    Edit1Change();
}

bool TfrmMovItensFiscal::btnPesquisarClick()
{
    return Edit1Change();
}

// Returns false, leaving the grid as it was, when the period cannot be read; true tells only that
// the query was issued.
bool TfrmMovItensFiscal::Edit1Change()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    // The bound list repeats start, end and prefix because each half of the UNION has three
    // placeholders of its own. The first half names the result's columns, which is why ORDER BY
    // can use data and tipo; within a day entries ("E") come before exits ("S").
    const QString prefixo = PadraoPrefixo(Edit1->text());
    // UNION without ALL: two identical movements show as one row.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT p.codprod, p.descricao, i.und, i.qtsaida AS qt, 'S' AS tipo,"
                                           " i.dtsaida AS data, i.numnota AS nota FROM nfsaidasitens i"
                                           " JOIN cadprod p ON p.codprod = i.codprod"
                                           " JOIN nfsaidas n ON n.numtranssaida = i.numtranssaida"
                                           " WHERE n.dtcancel IS NULL AND i.dtsaida BETWEEN ? AND ? AND p.descricao LIKE ?")
                                + QLatin1String(kLikeEscape)
                                + QStringLiteral(" UNION SELECT p.codprod, p.descricao, i.und, i.qtent, 'E',"
                                                 " n.dtentrada, i.numnota FROM nfentradasitens i"
                                                 " JOIN cadprod p ON p.codprod = i.codprod"
                                                 " JOIN nfentradas n ON n.numtransent = i.numtransent"
                                                 " WHERE n.dtentrada BETWEEN ? AND ? AND p.descricao LIKE ?")
                                + QLatin1String(kLikeEscape) + QStringLiteral(" AND ") + NotaEntradaSalva(QStringLiteral("n"))
                                + QStringLiteral(" ORDER BY data, tipo, codprod"),
                            {periodo->inicio, periodo->fim, prefixo, periodo->inicio, periodo->fim, prefixo});
    return true;
}
