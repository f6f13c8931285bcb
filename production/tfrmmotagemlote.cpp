/*
 * Groups orders into loads on two tabs, one with the orders that have no load and one with the
 * orders of the load chosen in cbLote. Each combo entry carries the load's code and its seller's,
 * which the other methods read back. Agrupar and Liberar move one order between the tabs and then
 * reread both grids through AtualizaPedidosDoLote. Pressing on the orders grid copies the chosen
 * load into Session, where the main window's actions offered in the pop-up menu find it.
 */
#include "tfrmmotagemlote.h"

#include "production/carga.h"
#include "production/estrutura.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/larguracaixa.h"
#include "shell/actioncatalog.h"
#include "shell/session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Orders are read a page at a time: the newest first.
constexpr int kPagina = 500;
}

TfrmMotagemLote::TfrmMotagemLote(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmMotagemLote"));
    setWindowTitle(QStringLiteral("Montagem de Lote"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QHBoxLayout(Panel1);
    top->addStretch(1);
    top->addWidget(btnSair);

    PageControl1 = new QTabWidget(Panel2);
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(PageControl1);

    tabSemLote = new QWidget;
    auto *v1 = new QVBoxLayout(tabSemLote);
    auto *l1 = new QHBoxLayout;
    l1->addWidget(new QLabel(QStringLiteral("Selecione e lote desejado:")));
    cbLote = new QComboBox;
    cbLote->setObjectName(QStringLiteral("cbLote"));
    l1->addWidget(cbLote, 1);
    lblDescricaoLote = new QLabel;
    lblDescricaoLote->setObjectName(QStringLiteral("lblDescricaoLote"));
    l1->addWidget(lblDescricaoLote, 1);
    v1->addLayout(l1);
    auto *l2 = new QHBoxLayout;
    l2->addWidget(new QLabel(QStringLiteral("Digite o nome do cliente desejado:")));
    edtCliente = new QLineEdit;
    edtCliente->setObjectName(QStringLiteral("edtCliente"));
    DimensionaCaixaTexto(edtCliente);
    l2->addWidget(edtCliente, 1);
    l2->addWidget(new QLabel(QStringLiteral("Quantidade:")));
    lblQuantidade = new QLabel;
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    l2->addWidget(lblQuantidade);
    chkFaturados = new QCheckBox(QStringLiteral("Mostrar Pedidos Faturados"));
    chkFaturados->setObjectName(QStringLiteral("chkFaturados"));
    l2->addWidget(chkFaturados);
    v1->addLayout(l2);
    grdPedidos = new GradeLista;
    grdPedidos->setObjectName(QStringLiteral("grdPedidos"));
    grdPedidos->setToolTip(QStringLiteral("Clique com o botão direito do mouse e selecione a opção desejada."));
    grdPedidos->setColunas({{QStringLiteral("numped"), QStringLiteral("Pedido")},
                            {QStringLiteral("dtpedido"), QStringLiteral("Dt. Pedido")},
                            {QStringLiteral("codcli"), QStringLiteral("Cód.Cliente")},
                            {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                            {QStringLiteral("vlliquido"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")}});
    // Invoiced orders are shown in red. They reach this grid only with chkFaturados ticked, and
    // dtfatura must stay in the query although it has no column.
    grdPedidos->setCores([](const QSqlRecord &r, int) {
        ModeloLista::Cores c;
        if (!r.value(QStringLiteral("dtfatura")).isNull())
            c.texto = Qt::red;
        return c;
    });
    grdPedidos->setContextMenuPolicy(Qt::CustomContextMenu);
    v1->addWidget(grdPedidos, 1);
    PageControl1->addTab(tabSemLote, QStringLiteral("Pedidos Sem Lote"));

    tabDoLote = new QWidget;
    auto *v2 = new QVBoxLayout(tabDoLote);
    auto *l3 = new QHBoxLayout;
    l3->addWidget(new QLabel(QStringLiteral("Carregamento selecionado:")));
    lblLoteSelecionado = new QLabel;
    lblLoteSelecionado->setObjectName(QStringLiteral("lblLoteSelecionado"));
    l3->addWidget(lblLoteSelecionado, 1);
    btnObs = CriaBotao(tabDoLote, "btnObs", QStringLiteral("Obs. do Carregamento"));
    l3->addWidget(btnObs);
    v2->addLayout(l3);
    grdLote = new GradeLista;
    grdLote->setObjectName(QStringLiteral("grdLote"));
    grdLote->setColunas({{QStringLiteral("numped"), QStringLiteral("Pedido")},
                         {QStringLiteral("dtpedido"), QStringLiteral("Dt Pedido")},
                         {QStringLiteral("codcli"), QStringLiteral("Cód. Cliente")},
                         {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                         {QStringLiteral("vlliquido"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")}});
    grdLote->setContextMenuPolicy(Qt::CustomContextMenu);
    v2->addWidget(grdLote, 1);
    pnlObs = new QWidget;
    pnlObs->setObjectName(QStringLiteral("pnlObs"));
    auto *vo = new QVBoxLayout(pnlObs);
    vo->addWidget(new QLabel(QStringLiteral("Observações do Lote")));
    memObs = new QPlainTextEdit;
    memObs->setObjectName(QStringLiteral("memObs"));
    vo->addWidget(memObs);
    btnFecharObs = CriaBotao(pnlObs, "btnFecharObs", QStringLiteral("X Fechar"));
    vo->addWidget(btnFecharObs);
    // Hidden until MostraObs has filled it.
    pnlObs->hide();
    v2->addWidget(pnlObs);
    PageControl1->addTab(tabDoLote, QStringLiteral("Pedidos do Lote"));

    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
    connect(edtCliente, &QLineEdit::textChanged, this, [this] { AtualizaPedidos(); });
    connect(chkFaturados, &QCheckBox::toggled, this, [this] { AtualizaPedidos(); });
    // The activated signal comes only from a choice made by the user, so filling the combo in
    // CarregaLotes does not query the orders each time. The description label uses
    // currentIndexChanged instead, because it has to follow changes made by the program too.
    connect(cbLote, qOverload<int>(&QComboBox::activated), this, [this] { AtualizaPedidosDoLote(); });
    connect(cbLote, &QComboBox::currentIndexChanged, this, [this] {
        lblDescricaoLote->setText(cbLote->currentText());
    });
    // A mouse click on the orders grid takes the chosen load as the current one.
    connect(grdPedidos, &QAbstractItemView::pressed, this, [this] { DefineCarregamento(); });
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(QStringLiteral("Agrupar"), this, [this] { Agrupar(); })->setObjectName(QStringLiteral("Agrupar"));
    // Shortcuts to the main window's own actions: its rights enable them and
    // its refusals apply (no seller on the current load, for instance).
    if (ActionCatalog *principal = ActionCatalog::of(this)) {
        PopupMenu1->addSeparator();
        // The actions still belong to the main window and are only shown here, so their enabled
        // state is shared. A name the catalog does not have is skipped.
        for (const char *nome : {"CadFuncionario", "CadLote", "OpVendaProdutos", "OpLacProdCarregamento", "OpLancViagem",
                                 "OpLancValeViagem", "OpRelDevolucao"})
            if (QAction *a = principal->action(QLatin1String(nome)))
                PopupMenu1->addAction(a);
    }
    connect(grdPedidos, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->exec(grdPedidos->viewport()->mapToGlobal(p)); });
    connect(grdLote, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu m;
        m.addAction(QStringLiteral("Liberar"), this, [this] { Liberar(); });
        m.exec(grdLote->viewport()->mapToGlobal(p));
    });
    connect(btnObs, &QPushButton::clicked, this, [this] { MostraObs(); });
    connect(btnFecharObs, &QPushButton::clicked, this, [this] { FechaObs(); });

    // The loads come first because AtualizaPedidosDoLote depends on the combo's choice.
    CarregaLotes();
    AtualizaPedidos();
    AtualizaPedidosDoLote();
}

// Refills the combo and keeps the user's choice when that load is still open. Otherwise the first
// load stays selected, since Qt makes the first item added to an empty combo the current one.
void TfrmMotagemLote::CarregaLotes()
{
    // Read before clear, which drops the selection.
    const int atual = loteEscolhido();
    cbLote->clear();
    // Only loads that are not concluded and have no production order are offered; a NULL codos
    // counts as none. The entry's data is the pair of load code and seller code, in that order:
    // loteEscolhido reads position 0 and DefineCarregamento reads both.
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codlote, lote, CodFunc FROM cadlote WHERE dtconclusao IS NULL"
                                                       " AND IFNULL(codos, 0) = 0 ORDER BY codlote")))
        cbLote->addItem(r.value(1).toString(), QVariantList{r.value(0), r.value(2)});
    for (int i = 0; i < cbLote->count(); ++i)
        if (cbLote->itemData(i).toList().value(0).toInt() == atual)
            cbLote->setCurrentIndex(i);
}

int TfrmMotagemLote::loteEscolhido() const
{
    // Returns 0 when nothing is selected, which the callers treat as no load.
    return cbLote->currentIndex() < 0 ? 0 : cbLote->currentData().toList().value(0).toInt();
}

// Builds the query from the invoice filter and the start of the client's name. It runs on each
// keystroke in edtCliente, and the page limit bounds what each run brings back.
void TfrmMotagemLote::AtualizaPedidos()
{
    QString sql = QStringLiteral("SELECT p.numped, p.dtpedido, p.codcli, c.cliente, p.vlliquido, p.dtfatura FROM pedido AS p"
                                 " JOIN cadcliente AS c ON c.codcli = p.codcli WHERE IFNULL(p.lote, 0) = 0");
    if (!chkFaturados->isChecked())
        sql += QStringLiteral(" AND p.dtfatura IS NULL");
    // The typed name is bound as a parameter and the query appends the wildcard, so an empty field
    // matches every client. Only %1 is filled by arg, because the quoted percent sign has no digit
    // after it. Sorting by descending order number makes the limit drop the oldest orders.
    sql += QStringLiteral(" AND c.cliente LIKE CONCAT(?, '%') ORDER BY p.numped DESC, c.cliente LIMIT %1").arg(kPagina);
    const int n = grdPedidos->carrega(sql, {edtCliente->text()});
    // Counts the rows shown, so it stops at kPagina even when more orders match.
    lblQuantidade->setText(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
}

void TfrmMotagemLote::AtualizaPedidosDoLote()
{
    const int lote = loteEscolhido();
    const int n = grdLote->carrega(QStringLiteral("SELECT p.numped, p.codcli, p.vlliquido, p.dtpedido, c.cliente FROM pedido AS p"
                                                  " JOIN cadcliente AS c ON c.codcli = p.codcli WHERE p.lote = ?"
                                                  " ORDER BY c.cliente, p.numped"),
                                   {lote});
    // An order that is grouped or released leaves one grid and enters the other, so both are
    // reread together.
    AtualizaPedidos();
    lblLoteSelecionado->setText(cbLote->currentText());
    // Index 1 is tabDoLote, the second tab added; the number has to change if the tabs are
    // reordered.
    PageControl1->setTabText(1, QStringLiteral("Pedidos do Lote: ") + cbLote->currentText() + QStringLiteral(" já somam ")
                                    + QString::number(n) + QStringLiteral(" pedidos"));
}

// Publishes the chosen load to the other screens through Session. The pressed signal fires for the
// right mouse button too, so a right click on an order sets the load before a shortcut of the
// pop-up menu is picked.
void TfrmMotagemLote::DefineCarregamento()
{
    // No load chosen yet: the current load stays as it was.
    if (cbLote->currentIndex() < 0)
        return;
    const QVariantList d = cbLote->currentData().toList();
    Session::CodCarregamento = d.value(0).toString();
    Session::NomeCarregamento = cbLote->currentText();
    // A load without a seller gives an empty text, which the loading screens convert to 0.
    Session::CodVendedorCarregamento = d.value(1).isNull() ? QString() : d.value(1).toString();
}

void TfrmMotagemLote::Agrupar()
{
    // Checked before the current order, so a missing load is reported even when the grid is empty.
    if (cbLote->count() == 0 || cbLote->currentIndex() < 0) {
        Dialogs::error(QStringLiteral("É necessário selecionar um lote para que o processo seja feito."), QStringLiteral("Atenção"));
        return;
    }
    const QSqlRecord r = grdPedidos->registroAtual();
    if (r.isEmpty())
        return;
    // A refusal is shown and the grids are still reloaded, so the user sees the stored state that
    // led to it.
    try {
        AgrupaPedido(loteEscolhido(), r.value(QStringLiteral("numped")).toLongLong());
    } catch (const RecusaProducao &e) {
        Dialogs::warning(e.mensagem(), QStringLiteral("Atenção"));
    }
    AtualizaPedidosDoLote();
}

void TfrmMotagemLote::Liberar()
{
    // The record is taken before the question, so the order released is the one that was current
    // when the menu was used.
    const QSqlRecord r = grdLote->registroAtual();
    if (r.isEmpty())
        return;
    if (!Dialogs::question(QStringLiteral("Deseja realmente retirar esse pedido desse lote?"), QStringLiteral("Pergunta")))
        return;
    LiberaPedido(r.value(QStringLiteral("numped")).toLongLong());
    AtualizaPedidosDoLote();
}

void TfrmMotagemLote::MostraObs()
{
    const int lote = loteEscolhido();
    // With no load chosen the panel stays closed.
    if (lote == 0)
        return;
    // Read from the table at each opening; a load without notes gives an empty box.
    memObs->setPlainText(Db::scalar(QStringLiteral("SELECT obs FROM cadlote WHERE codlote = ?"), {lote}).toString());
    pnlObs->show();
}

// Closing the panel is what saves the notes. The text is written even when unchanged, so emptying
// the box clears the stored notes, and with no load chosen nothing is written.
void TfrmMotagemLote::FechaObs()
{
    const int lote = loteEscolhido();
    if (lote != 0)
        Db::exec(QStringLiteral("UPDATE cadlote SET obs = ? WHERE codlote = ?"), {memObs->toPlainText(), lote});
    pnlObs->hide();
}
