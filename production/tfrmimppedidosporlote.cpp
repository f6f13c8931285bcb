/*
 * Lists the loads of cadlote in a searchable grid and prints the one on the current row from a
 * pop-up menu. Each print takes the row's key through loteAtual, reads the load's header again
 * with LeCabecalhoLote and stops silently when none comes back. The orders and their notes become
 * a GraphicReport handed to mostraRelatorio, while the carried items go straight to a TextPrinter
 * in preview.
 */
#include "tfrmimppedidosporlote.h"

#include "production/impressoescarga.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/textpage.h"
#include "shell/searchdialog.h"
#include "shell/session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfrmImpPedidosPorLote::TfrmImpPedidosPorLote(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmImpPedidosPorLote"));
    setWindowTitle(QStringLiteral("Impressão de Pedidos por Lote"));
    resize(760, 480);
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(new QLabel(QStringLiteral("Impressão de Pedidos por Lote"), Panel1));
    top->addStretch(1);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    top->addWidget(btnSair);
    // A click anywhere on the top panel closes the screen.
    Panel1->installEventFilter(this);

    lista = new SearchList(Panel2);
    lista->lblPesquisa->setText(QStringLiteral("Digite a Descrição do Lote Desejado"));
    lista->setTable(QStringLiteral("cadlote"), QStringLiteral("codlote"));
    lista->addColumn(QStringLiteral("codlote"), QStringLiteral("Cód. Lote"));
    lista->addColumn(QStringLiteral("lote"), QStringLiteral("Lote"));
    lista->addColumn(QStringLiteral("datalote"), QStringLiteral("Dt. Lote"));
    lista->addColumn(QStringLiteral("dtconclusao"), QStringLiteral("Dt. Conclusão"));
    lista->addColumn(QStringLiteral("codos"), QStringLiteral("O. S."));
    lista->addSearchColumn(QStringLiteral("lote"));
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(lista->lblPesquisa);
    corpo->addWidget(lista->edtPesquisa);
    corpo->addWidget(lista->DBGrid1, 1);
    corpo->addWidget(lista->lblQuantidade);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(QStringLiteral("Imprimir Lote"), this, [this] { ImprimirLote(); });
    PopupMenu1->addAction(QStringLiteral("Imprimir Observações dos Pedidos"), this, [this] { ImprimirObservacoes(); });
    PopupMenu1->addAction(QStringLiteral("Imprimir Itens do Carregamento "), this, [this] { ImprimirItens(); });
    // With this policy Qt emits customContextMenuRequested instead of handling the menu itself.
    // For a scroll area the point comes in viewport coordinates, hence the mapping through
    // viewport().
    lista->DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lista->DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->exec(lista->DBGrid1->viewport()->mapToGlobal(p)); });
    connect(lista, &SearchList::failed, this, [](const QString &m) { Dialogs::error(m); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);

    // Must be set before a print runs, since ImprimirLote and ImprimirObservacoes call it
    // directly. As a public member it can be replaced to send the report elsewhere.
    mostraRelatorio = [this](const GraphicReport &r) { r.showPreview(this); };
    // Runs after failed is connected, so an error in this first reading already reaches a dialog.
    lista->refresh();
}

bool TfrmImpPedidosPorLote::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the event here; other events must go on to the base class.
    if (watched == Panel1 && event->type() == QEvent::MouseButtonPress) {
        close();
        return true;
    }
    return TfrmModelo::eventFilter(watched, event);
}

// A key that is empty or not a number becomes 0 here.
int TfrmImpPedidosPorLote::loteAtual() const { return lista->currentKey().toInt(); }

void TfrmImpPedidosPorLote::ImprimirLote()
{
    // The header is tested first, so no question is asked when there is no load to print.
    const auto lote = LeCabecalhoLote(loteAtual());
    if (!lote
        || !Dialogs::question(QStringLiteral("Deseja realmente imprimir esses pedidos desse lote?"),
                              QStringLiteral("Atenção")))
        return;
    const QList<PedidoDoLote> pedidos = PedidosDoLote(lote->codlote, false);
    if (pedidos.isEmpty()) {
        Dialogs::warning(QStringLiteral("Não há pedidos nesse lote."), QStringLiteral("Atenção"));
        return;
    }
    mostraRelatorio(RelacaoPedidosDoLote(*lote, pedidos, Session::NomeUsuario, Clock::now()));
}

void TfrmImpPedidosPorLote::ImprimirObservacoes()
{
    const auto lote = LeCabecalhoLote(loteAtual());
    if (!lote
        || !Dialogs::question(QStringLiteral("Deseja realmente imprimir as oberservações desses pedidos desse lote?"),
                              QStringLiteral("Atenção")))
        return;
    // The true flag is the difference in reading from ImprimirLote. One message covers both
    // reasons for an empty list, no orders or no notes.
    const QList<PedidoDoLote> pedidos = PedidosDoLote(lote->codlote, true);
    if (pedidos.isEmpty()) {
        Dialogs::warning(QStringLiteral("Não há pedidos nesse lote ou observações a serem impressas."),
                         QStringLiteral("Atenção"));
        return;
    }
    mostraRelatorio(ObservacoesPedidosDoLote(*lote, pedidos, Session::NomeUsuario, Clock::now()));
}

void TfrmImpPedidosPorLote::ImprimirItens()
{
    const auto lote = LeCabecalhoLote(loteAtual());
    if (!lote)
        return;
    // This print asks for no confirmation. The preview is switched on before ImprimeItensDoLote
    // receives the printer.
    TextPrinter rd;
    rd.setPreview(true);
    ImprimeItensDoLote(rd, *lote, ItensDosPedidosDoLote(lote->codlote));
}
