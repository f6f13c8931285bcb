/*
 * Lets the user pick a customer from a searchable list and moves an unbilled order to that
 * customer. The chosen row's codcli reaches escolhe(), which checks that an order was set, asks
 * for confirmation and calls AlteraClientePedido() to do the writing.
 */
#include "tfrmalteracliente.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "shell/fieldbinding.h"
#include "platform/emtransacao.h"

#include <QLineEdit>

TfrmAlteraCliente::TfrmAlteraCliente(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmAlteraCliente"));
    setWindowTitle(QStringLiteral("Altera Cliente"));
    setPrompt(QStringLiteral("Digite o nome do cliente desejado:"));
    setTable(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    addColumn(QStringLiteral("codcli"), QStringLiteral("Código"));
    addColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"));
    addSearchColumn(QStringLiteral("cliente"));
    ForcaMaiusculas(edtPesquisa);
    setCallback([this](const QVariant &codcli) { escolhe(codcli); });
}

void TfrmAlteraCliente::escolhe(const QVariant &codcli)
{
    // Zero is the initial value and means no order was set.
    if (m_numped <= 0) {
        Dialogs::warning(QStringLiteral("Escolha antes, na lista de pedidos não faturados, o pedido a alterar."));
        return;
    }
    if (!Dialogs::question(QStringLiteral("Deseja alterar o cliente deste pedido?")))
        return;
    if (!AlteraClientePedido(m_numped, codcli.toInt()))
        Dialogs::warning(QStringLiteral("Este pedido já foi faturado ou não existe mais."));
}

bool AlteraClientePedido(qint64 numped, int codcli)
{
    return Db::emTransacao([&] {
        // FOR UPDATE holds the order row until the transaction ends, so another connection cannot
        // bill it between this check and the two updates. Returning false here leaves both tables
        // untouched.
        if (!Db::first(QStringLiteral("SELECT numped FROM pedido WHERE numped = ? AND dtfatura IS NULL FOR UPDATE"), {numped}))
            return false;
        Db::exec(QStringLiteral("UPDATE pedido SET codcli = ? WHERE numped = ?"), {codcli, numped});
        Db::exec(QStringLiteral("UPDATE pedidoitens SET codcli = ? WHERE numped = ?"), {codcli, numped});
        return true;
    });
}
