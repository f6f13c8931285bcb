/*
 * Three windows that drill down from customers to billed orders to the lines of an order. Each one
 * loads its grid at the end of its constructor; choosing a row opens the next as a modal dialog,
 * with the row's key as the only thing handed over. The order and line windows keep that key in a
 * member, so their search can run again without the caller. Both also show a count and a sum,
 * worked out from the loaded rows by MostraTotais.
 */
#include "tfrmrelhistoricoclientes.h"

#include "platform/estilos.h"
#include "platform/like.h"
#include "platform/numbers.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// The footer of a drill-down list: how many rows and the sum they show.
void MostraTotais(const GradeLista *grade, QLabel *quantidade, QLabel *total, const QString &campo)
{
    // At least two digits: 7 rows show as 07.
    quantidade->setText(FormatFloat(QStringLiteral("00"), grade->quantidade()));
    // Adds up the rows in the grid instead of asking the database again, so campo must be a field
    // of the loaded query.
    total->setText(FormatarCentavos(SomaCentavos(grade, campo)));
}
} // namespace

TfrmRelHistoricoClientes::TfrmRelHistoricoClientes(QWidget *owner) : TfrmRelatorioModelo(owner, Sair)
{
    setObjectName(QStringLiteral("frmRelHistoricoClientes"));
    setWindowTitle(QStringLiteral("Histórico de Clientes"));
    resize(700, 550);
    Edit1 = FiltroNome("Edit1", QStringLiteral("Digite o nome do cliente:"));
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("codcli"), QStringLiteral("Código")},
                                       {QStringLiteral("cliente"), QStringLiteral("Cliente")}});
    auto *obs = new QLabel(QStringLiteral("Obs.: Na aba \"Relação de Clientes\" você deve selecionar um cliente e dar um "
                                          "duplo clique para mostrar os históricos."),
                           this);
    obs->setWordWrap(true);
    AdicionaNoCorpo(obs, 0);
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { AbrePedidos(); });
    btnPesquisarClick();
}

// Matches the start of the name. kLikeEscape has to follow the LIKE placeholder directly, before
// ORDER BY. Customers of the same name are kept in a fixed order by codcli.
bool TfrmRelHistoricoClientes::btnPesquisarClick()
{
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT codcli, cliente FROM cadcliente WHERE cliente LIKE ?")
                                + QLatin1String(kLikeEscape) + QStringLiteral(" ORDER BY cliente, codcli"),
                            {PadraoPrefixo(Edit1->text())});
    return true;
}

void TfrmRelHistoricoClientes::AbrePedidos()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    // Lives on the stack: exec() blocks until the window is closed, and the window is destroyed on
    // return, before its parent.
    TfrmRelPedidos tela(r.value(QStringLiteral("codcli")), this);
    tela.exec();
}

// The key is stored before the body runs, because the search at the end of the constructor binds
// it.
TfrmRelPedidos::TfrmRelPedidos(const QVariant &codcli, QWidget *owner)
    : TfrmRelatorioModelo(owner, Sair), m_codcli(codcli)
{
    setObjectName(QStringLiteral("frmRelPedidos"));
    setWindowTitle(QStringLiteral("Relação de Pedidos"));
    resize(700, 500);
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("numped"), QStringLiteral("Pedido")},
                                       {QStringLiteral("codcli"), QStringLiteral("Código")},
                                       {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                                       {QStringLiteral("vlliquido"), QStringLiteral("Total"), kMoeda}});
    lblQuantidade = DeclaraTotal("lblQuantidade", QStringLiteral("Quantidade:"));
    lblTotal = DeclaraTotal("lblTotal", QStringLiteral("Total:"));
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { AbreItens(); });
    // After the labels are made, since the search writes the totals into them.
    btnPesquisarClick();
}

// Only orders with an invoice date and Estatistica 'S' count. A customer with none gets an empty
// grid and a count of 00, and the result is still true.
bool TfrmRelPedidos::btnPesquisarClick()
{
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT d.numped, c.codcli, c.cliente, d.vlliquido FROM pedido d"
                                           " JOIN cadcliente c ON c.codcli = d.codcli WHERE d.codcli = ?"
                                           " AND d.dtfatura IS NOT NULL AND d.Estatistica = 'S' ORDER BY d.numped"),
                            {m_codcli});
    MostraTotais(DBGrid1, lblQuantidade, lblTotal, QStringLiteral("vlliquido"));
    return true;
}

// Same pattern as AbrePedidos, one level down: no current row, no window.
void TfrmRelPedidos::AbreItens()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    TfrmItensPedido tela(r.value(QStringLiteral("numped")), this);
    tela.exec();
}

// Takes only the order number; the customer is not needed to find the lines.
TfrmItensPedido::TfrmItensPedido(const QVariant &numped, QWidget *owner)
    : TfrmRelatorioModelo(owner, Sair), m_numped(numped)
{
    setObjectName(QStringLiteral("frmItensPedido"));
    setWindowTitle(QStringLiteral("Itens do Pedido"));
    resize(700, 500);
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("codprod"), QStringLiteral("Código")},
                                       {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                                       {QStringLiteral("qt"), QStringLiteral("Qtde")},
                                       {QStringLiteral("punit"), QStringLiteral("P.Unit"), kMoeda},
                                       {QStringLiteral("vlliq"), QStringLiteral("Total"), kMoeda}});
    lblQuantidade = DeclaraTotal("lblQuantidade", QStringLiteral("Quantidade:"));
    lblTotal = DeclaraTotal("lblTotal", QStringLiteral("Total:"));
    btnPesquisarClick();
}

// Repeats the conditions of the order list, so both windows apply the same rule: an order that no
// longer meets it shows no lines, even if it was still listed when chosen.
bool TfrmItensPedido::btnPesquisarClick()
{
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT i.codprod, p.descricao, i.qt, i.punit, i.vlliq FROM pedidoitens i"
                                           " JOIN pedido d ON d.numped = i.numped JOIN cadprod p ON p.codprod = i.codprod"
                                           " WHERE i.numped = ? AND d.dtfatura IS NOT NULL AND d.Estatistica = 'S'"
                                           " ORDER BY p.descricao, i.codprod"),
                            {m_numped});
    // The count is of lines, not of pieces: two lines with qt 5 each show 02. The sum uses vlliq,
    // the line total, not punit.
    MostraTotais(DBGrid1, lblQuantidade, lblTotal, QStringLiteral("vlliq"));
    return true;
}
