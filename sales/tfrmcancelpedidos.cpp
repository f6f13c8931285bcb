/*
 * Lists the orders that may still be cancelled and cancels the one chosen through the grid's
 * pop-up menu. Every change of the typed name reruns the query, and the grid's current row
 * supplies the order number when the menu entry is triggered. The cancelling itself belongs to
 * CancelamentoPedido; this screen asks the questions, turns refusals and database errors into
 * messages, and then reads the list again.
 */
#include "tfrmcancelpedidos.h"

#include "pedidovenda.h"
#include "sales/parametrosvenda.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/like.h"
#include "shell/fieldbinding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCancelPedidos::TfrmCancelPedidos(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmCancelPedidos"));
    setWindowTitle(QStringLiteral("Cancelamento de Pedidos"));
    resize(760, 480);

    Label1 = new QLabel(QStringLiteral("Digite o nome do cliente desejado:"), Panel1);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ForcaMaiusculas(Edit1);
    Label1->setBuddy(Edit1);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(Label1);
    top->addWidget(Edit1, 1);
    top->addWidget(btnSair);

    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColunas({{QStringLiteral("dtpedido"), QStringLiteral("Data")},
                         {QStringLiteral("numped"), QStringLiteral("Pedido")},
                         {QStringLiteral("codcli"), QStringLiteral("Código")},
                         {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                         {QStringLiteral("vlliquido"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")}});
    // External sales (a pre-sale paid in instalments) stand out.
    DBGrid1->setCores([](const QSqlRecord &r, int) {
        ModeloLista::Cores c;
        // The query reads tipopedido for this colour; it has no column in the grid.
        if (r.value(QStringLiteral("tipopedido")).toString().trimmed() == QLatin1String("E"))
            c.fundo = QColor(Qt::yellow);
        return c;
    });
    PopupMenu1 = new QMenu(DBGrid1);
    ExcluirPedido1 = PopupMenu1->addAction(QStringLiteral("Excluir Pedido"));
    ExcluirPedido1->setObjectName(QStringLiteral("ExcluirPedido1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view Qt gives the position in viewport coordinates, so the viewport has to
    // map it to the screen.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    auto *obs = new QLabel(QStringLiteral("Obs.: Para excluir o pedido deve-se usar clicar com o botão direito do mouse"
                                          " sobre o pedido que se deseja excluir."),
                           Panel2);
    obs->setWordWrap(true);
    auto *body = new QVBoxLayout(Panel2);
    body->addWidget(DBGrid1, 1);
    body->addWidget(obs);

    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(ExcluirPedido1, &QAction::triggered, this, [this] { ExcluirPedido1Click(); });
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    // Fills the list on opening, before anything is typed; it needs the edit and the grid built
    // above.
    Edit1Change();
}

void TfrmCancelPedidos::Edit1Change()
{
    const QString prefixo = PadraoPrefixo(Edit1->text());
    // The first half takes orders with no billing date. The second takes those whose instalment
    // '0' in contasreceber has a billing date and is not marked settled, a null mark counting as
    // not settled. An order that meets both comes out once, since UNION drops equal rows, and the
    // sort applies to the joined result. Each half has its own placeholder, so the pattern is
    // passed twice.
    DBGrid1->carregaOuAvisa(
        QStringLiteral("SELECT p.dtpedido, p.numped, p.codcli, c.cliente, p.vlliquido, p.tipopedido"
                       " FROM pedido p JOIN cadcliente c ON c.codcli = p.codcli"
                       " WHERE p.dtfatura IS NULL AND p.Estatistica = 'S' AND c.cliente LIKE ? ESCAPE '!'"
                       " UNION"
                       " SELECT p.dtpedido, p.numped, p.codcli, c.cliente, p.vlliquido, p.tipopedido"
                       " FROM pedido p JOIN cadcliente c ON c.codcli = p.codcli"
                       " WHERE p.Estatistica = 'S' AND c.cliente LIKE ? ESCAPE '!' AND EXISTS (SELECT 1 FROM contasreceber r"
                       "   WHERE r.numped = p.numped AND r.parcela = '0' AND IFNULL(r.acertado, '') <> 'S'"
                       "   AND r.dtfaturamento IS NOT NULL)"
                       " ORDER BY dtpedido, cliente"),
        {prefixo, prefixo});
}

void TfrmCancelPedidos::ExcluirPedido1Click()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    const qint64 numped = r.value(QStringLiteral("numped")).toLongLong();
    if (!Dialogs::question(QStringLiteral("Tem certeza de que deseja excluir esse pedido?")))
        return;
    CancelamentoPedido cancelamento;
    // The second confirmation appears only when the order already has an invoice; a "no" to either
    // question leaves before the cancelling starts.
    if (cancelamento.TemNota(numped)
        && !Dialogs::question(QStringLiteral("Para este pedido já fôra emitida Nota Fiscal. Deseja assim mesmo excluí-lo?")))
        return;
    try {
        // The stock parameter is read at each cancellation, inside the try, so a Db::Error while
        // reading it would get the message below too.
        cancelamento.Cancela(numped, LeParametrosVenda().verEstoque);
    } catch (const RecusaPedido &e) {
        Dialogs::warning(e.mensagem());
    } catch (const Db::Error &e) {
        Dialogs::error(QStringLiteral("O pedido não foi cancelado: ") + e.message());
    }
    // Also runs after a refusal or an error, so the list shows the orders as they stand in the
    // database.
    Edit1Change();
}
