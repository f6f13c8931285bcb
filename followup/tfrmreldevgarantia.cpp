/*
 * Lists the returns of a period, filtered by customer name, and prints the selected one. The
 * constructor builds the filters and the grid and sets a default period, but runs no search
 * itself. btnPesquisarClick fills the grid, and btnImprimirClick works from its current row, so
 * printing depends on an earlier search. The field names of the SELECT tie the two together.
 */
#include "tfrmreldevgarantia.h"

#include "followup/tfrmdevolucaomercgarantia.h"

#include "platform/clock.h"
#include "platform/like.h"
#include "shell/maskeddateedit.h"

#include <QLineEdit>

TfrmRelDevGrarantia::TfrmRelDevGrarantia(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmRelDevGrarantia"));
    setWindowTitle(QStringLiteral("RELAÇÃO DE DEVOLUÇÕES DE GARANTIA"));
    resize(980, 600);
    DeclaraPeriodo(QStringLiteral("Período:"), edtData1, "edtData1", edtData2, "edtData2");
    edtCliente = FiltroNome("edtCliente", QStringLiteral("Digite o nome do cliente:"));
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("CodTroca"), QStringLiteral("Cod.Troca")},
                                       {QStringLiteral("DtTroca"), QStringLiteral("Dt.Troca")},
                                       {QStringLiteral("HrTroca"), QStringLiteral("Hr.Troca")},
                                       {QStringLiteral("Usuario"), QStringLiteral("Usuario")},
                                       {QStringLiteral("Valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                                       {QStringLiteral("codcli"), QStringLiteral("Cod. Cliente")},
                                       {QStringLiteral("cliente"), QStringLiteral("Cliente")}});
    // Both ends count in the BETWEEN of the search, so the default spans 31 days: on 31 March it
    // starts on 1 March.
    edtData1->setDate(Clock::today().addDays(-30));
    edtData2->setDate(Clock::today());
}

// Returns false only when the period cannot be read, and the grid is then left alone. The joins
// yield one row per returned line and GROUP BY folds them, so a return with three lines is listed
// once. The newest days come first, so the limit of 1000 drops the oldest ones.
bool TfrmRelDevGrarantia::btnPesquisarClick()
{
    const auto p = LePeriodo();
    if (!p)
        return false;
    // The customer is the one of the returned lines' orders, so a header
    // with no line is not listed.
    DBGrid1->carregaOuAvisa(
        QStringLiteral("SELECT troca.CodTroca, troca.NumPed, troca.DtTroca, troca.CodUsur, troca.Usuario, troca.Valor,"
                       " troca.HrTroca, MIN(cadcliente.cliente) cliente, MIN(cadcliente.codcli) codcli"
                       " FROM troca JOIN trocaitens ON trocaitens.CodTroca = troca.CodTroca"
                       " JOIN pedido ON pedido.numped = trocaitens.NumPed"
                       " JOIN cadcliente ON cadcliente.codcli = pedido.codcli"
                       " WHERE troca.DtTroca BETWEEN ? AND ? AND cadcliente.cliente LIKE ? ESCAPE '!'"
                       " GROUP BY troca.CodTroca ORDER BY troca.DtTroca DESC, troca.HrTroca, cliente LIMIT 1000"),
        {p->inicio, p->fim, PadraoContem(edtCliente->text())});
    return true;
}

// Passes on the code and customer already in the grid row, so CodTroca, codcli and cliente must
// stay in the SELECT. Without a current row it ends silently.
void TfrmRelDevGrarantia::btnImprimirClick()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    ImprimeRelacaoTroca(r.value(QStringLiteral("CodTroca")).toLongLong(), r.value(QStringLiteral("codcli")).toLongLong(),
                        r.value(QStringLiteral("cliente")).toString());
}
