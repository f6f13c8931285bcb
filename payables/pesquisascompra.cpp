/*
 * Sets up three search dialogs over SearchDialog: each constructor names the table or view, the
 * key column whose value is handed back, the columns shown and the column searched. The order
 * search also has a period, kept as a filter that aplicaPeriodo rebuilds from the two date boxes
 * at opening and whenever one of them is left.
 */
#include "pesquisascompra.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "shell/campos.h"
#include "shell/maskeddateedit.h"

#include <QHBoxLayout>
#include <QLabel>

TfrmPesquisaFornecedor::TfrmPesquisaFornecedor(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmPesquisaFornecedor"));
    setWindowTitle(QStringLiteral("Pesquisa por Fornecedor"));
    setPrompt(QStringLiteral("Digite o nome do fornecedor:"));
    setTable(QStringLiteral("cadfornec"), QStringLiteral("codfornec"));
    addColumn(QStringLiteral("codfornec"), QStringLiteral("Cod. Fornec."));
    addColumn(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"));
    addColumn(QStringLiteral("fantasia"), QStringLiteral("Fantasia"));
    addColumn(QStringLiteral("tel1"), QStringLiteral("Telefone"));
    addSearchColumn(QStringLiteral("fornecedor"));
}

TfrmPesquisaProdPedidoCOmpra::TfrmPesquisaProdPedidoCOmpra(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmPesquisaProdPedidoCOmpra"));
    setWindowTitle(QStringLiteral("Pesquisa Produto"));
    setPrompt(QStringLiteral("Digite a descrição do produto:"));
    // `codprod` is the key handed back though it isn't among the columns shown.
    setTable(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    addColumn(QStringLiteral("Referencia"), QStringLiteral("Referencia"));
    addColumn(QStringLiteral("descricao"), QStringLiteral("Descricao"));
    addSearchColumn(QStringLiteral("descricao"));
}

TfrmPesquisaPedidoCompra::TfrmPesquisaPedidoCompra(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmPesquisaPedidoCompra"));
    setWindowTitle(QStringLiteral("Pesquisa Pedido de Compra"));
    setPrompt(QStringLiteral("Digite o Fornecedor:"));
    setTable(QStringLiteral("vw_pedidocompra"), QStringLiteral("NumPed"));
    addColumn(QStringLiteral("DtPedido"), QStringLiteral("Dt Pedido"));
    addColumn(QStringLiteral("NumPed"), QStringLiteral("Num. Ped."));
    addColumn(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"));
    addColumn(QStringLiteral("Valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00"));
    addColumn(QStringLiteral("dtPrevRec"), QStringLiteral("Dt Prev."));
    addColumn(QStringLiteral("DtRecReal"), QStringLiteral("Dt Rec."));
    addColumn(QStringLiteral("tel1"), QStringLiteral("Fone"));
    addSearchColumn(QStringLiteral("fornecedor"));
    // false sorts descending, so the highest order numbers come first.
    list()->sortBy(QStringLiteral("NumPed"), false);

    edtDtIni = CampoData(Panel1, "edtDtIni");
    edtDtFim = CampoData(Panel1, "edtDtFim");
    const QDate hoje = Clock::today();
    // The dates are set before the handlers are attached and before aplicaPeriodo reads them.
    // Opened on 31 March, the period runs from 1 to 31 March.
    edtDtIni->setDate(hoje.addDays(-30));
    edtDtFim->setDate(hoje);
    // If the panel's layout were of another kind, the boxes would not be placed in it but would
    // still hold the period. The indexes rise one by one, so the row reads label, start, "a", end.
    if (auto *top = qobject_cast<QHBoxLayout *>(Panel1->layout())) {
        top->insertWidget(2, new QLabel(QStringLiteral("Data do Pedido:"), Panel1));
        top->insertWidget(3, edtDtIni);
        top->insertWidget(4, new QLabel(QStringLiteral("a"), Panel1));
        top->insertWidget(5, edtDtFim);
    }
    AoSairDoCampo(edtDtIni, [this](QWidget *) { aplicaPeriodo(); });
    AoSairDoCampo(edtDtFim, [this](QWidget *) { aplicaPeriodo(); });
    // Puts the filter in place before the dialog is first shown; as it isn't visible yet, nothing
    // is refreshed here.
    aplicaPeriodo();
}

void TfrmPesquisaPedidoCompra::aplicaPeriodo()
{
    const QDate ini = edtDtIni->date();
    const QDate fim = edtDtFim->date();
    // Returning before setFilter leaves the previous period in force.
    if (!ini.isValid() || !fim.isValid()) {
        Dialogs::warning(QStringLiteral("Informe uma data válida no campo Data do Pedido."));
        return;
    }
    // Both ends are included. A start later than the end isn't refused; it simply matches no
    // order.
    setFilter(QStringLiteral("DtPedido BETWEEN ? AND ?"), {ini, fim});
    // Once the dialog is on screen a new filter needs a refresh to show; before that, setting it
    // is enough.
    if (isVisible())
        list()->refresh();
}
