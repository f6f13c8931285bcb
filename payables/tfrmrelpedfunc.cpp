/*
 * Lists the orders charged to employees, with a search by name, and lets the user print the list,
 * print one order or cancel one. A SearchList does the querying and supplies the widgets, which
 * the constructor places on the panel itself. The two menu actions work on the key of the selected
 * row, which is the order number, and do nothing when no row is selected. After a cancellation the
 * list is loaded again so that it shows the current orders.
 */
#include "tfrmrelpedfunc.h"

#include "banking/recusa.h"
#include "imprimepagar.h"
#include "pedidofuncionario.h"
#include "telasfuncionarios.h"
#include "platform/dialogs.h"
#include "platform/textpage.h"
#include "shell/searchdialog.h"
#include "stock/extrato.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QComboBox>
#include <QLabel>

TfrmRelPedFunc::TfrmRelPedFunc(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmRelPedFunc"));
    setWindowTitle(QStringLiteral("Relação de Pedidos de Funcionários"));
    btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Imprimir"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    BarraDeBotoes(Panel1, {btnImprimir, btnSair});

    m_lista = new SearchList(Panel2);
    // The second argument is the key column: currentKey gives the numped that printing and
    // cancelling use.
    m_lista->setTable(QStringLiteral("vw_pedidofuncionario"), QStringLiteral("numped"));
    m_lista->addColumn(QStringLiteral("dtpedido"), QStringLiteral("Data"));
    m_lista->addColumn(QStringLiteral("numped"), QStringLiteral("Pedido"));
    m_lista->addColumn(QStringLiteral("vlliquido"), QStringLiteral("Valor"), QStringLiteral("##,##0.00"));
    m_lista->addColumn(QStringLiteral("nome"), QStringLiteral("Nome"));
    m_lista->addColumn(QStringLiteral("cpf"), QStringLiteral("CPF"));
    m_lista->addColumn(QStringLiteral("endereco"), QStringLiteral("Endereço"));
    m_lista->addColumn(QStringLiteral("bairro"), QStringLiteral("Bairro"));
    m_lista->addColumn(QStringLiteral("cidade"), QStringLiteral("Cidade"));
    m_lista->addSearchColumn(QStringLiteral("nome"), QString(), QStringLiteral("Digite o nome do Funcionário:"),
                             QStringLiteral("dtpedido"));
    m_lista->sortBy(QStringLiteral("dtpedido"), false);
    // There is a single search column, so the box for choosing one has no use here.
    m_lista->cbxPesquisa->hide();
    // edtNome and DBGrid1 are the SearchList's own widgets under this form's names, not copies;
    // clearing edtNome clears the list's search text.
    edtNome = m_lista->edtPesquisa;
    edtNome->setObjectName(QStringLiteral("edtNome"));
    DBGrid1 = m_lista->DBGrid1;
    auto *l = new QVBoxLayout(Panel2);
    l->addWidget(m_lista->lblPesquisa);
    l->addWidget(edtNome);
    l->addWidget(DBGrid1, 1);
    l->addWidget(m_lista->lblQuantidade);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(QStringLiteral("Imprimir Pedido"), this, [this] { ImprimirPedido1Click(); })
        ->setObjectName(QStringLiteral("ImprimirPedido1"));
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(QStringLiteral("Cancelar Pedido"), this, [this] { CancelarPedido1Click(); })
        ->setObjectName(QStringLiteral("CancelarPedido1"));
    MenuDaGrade(DBGrid1, PopupMenu1);

    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_lista, &SearchList::failed, this, [](const QString &m) { Dialogs::error(m); });
    // Comes after the connections, so a failure in this first load reaches the handler that shows
    // the message.
    m_lista->refresh();
}

void TfrmRelPedFunc::btnImprimirClick()
{
    // The whole list is printed, whatever name was typed.
    edtNome->clear();
    TextPrinter tp;
    MontaRelacaoPedidosFuncionario(tp);
}

void TfrmRelPedFunc::ImprimirPedido1Click()
{
    // With no row selected the key is invalid and nothing is printed.
    const QVariant chave = m_lista->currentKey();
    if (!chave.isValid())
        return;
    TextPrinter tp;
    MontaPedidoFuncionario(tp, chave.toLongLong());
}

// Cancels the selected order after a confirmation. The work is done by CancelaPedidoFuncionario,
// which reports a refusal by throwing; the success message is reached only when nothing was
// thrown.
void TfrmRelPedFunc::CancelarPedido1Click()
{
    // The key is read once, before the question, so the order named in the question is the one
    // cancelled.
    const QVariant chave = m_lista->currentKey();
    if (!chave.isValid())
        return;
    if (!Dialogs::question(QStringLiteral("Deseja cancelar o pedido %1?").arg(chave.toLongLong()),
                           QStringLiteral("Atenção")))
        return;
    try {
        CancelaPedidoFuncionario(chave.toLongLong());
    } catch (const Recusa &r) {
        // The two refusals are separate types despite the shared name, so each needs its own
        // catch. This one also reloads the list, while the one from Extrato leaves it as it was.
        Dialogs::warning(r.mensagem());
        m_lista->refresh();
        return;
    } catch (const Extrato::Recusa &r) {
        Dialogs::warning(r.mensagem());
        return;
    }
    m_lista->refresh();
    Dialogs::information(QStringLiteral("Pedido cancelado com sucesso."));
}
