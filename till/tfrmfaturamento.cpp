/*
 * Runs the till's billing screen on three tabs: orders not yet billed, billed totals still waiting
 * for a payment plan, and the values received. Billing goes through m_faturamento, which takes an
 * order from the first list to the second; there it is split, reconciled with others or reversed.
 * After an action the lists are read again from the database instead of being patched in memory.
 * The totals last shown stay in m_totaisMostrados, and closing the till hands over exactly those.
 * A refused operation arrives as a RecusaCaixa exception and is shown as a warning.
 */
#include "tfrmfaturamento.h"

#include "baixatitulo.h"
#include "fechamentocaixa.h"
#include "imprimecaixa.h"
#include "tfrmalteracliente.h"
#include "tfrmparcelamentocaixa.h"
#include "tfrmplanotitulos.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/like.h"
#include "platform/numbers.h"
#include "platform/textpage.h"
#include "shell/actioncatalog.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "stock/notaentrada.h"

#include <QButtonGroup>
#include <algorithm>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// "Filtros:" with "Nome" (chosen) and "Pedido".
QButtonGroup *filtros(QWidget *pai, const char *prefixo, QVBoxLayout *onde)
{
    // The ids given here, 0 for "Nome" and 1 for "Pedido", are what rotuloFiltro and the two
    // filter methods test. A button group is exclusive by default and one button starts checked,
    // so one of the two modes is in force from the start.
    auto *caixa = new QGroupBox(QStringLiteral("Filtros:"), pai);
    auto *grupo = new QButtonGroup(caixa);
    auto *l = new QHBoxLayout(caixa);
    const QStringList titulos{QStringLiteral("Nome"), QStringLiteral("Pedido")};
    for (int i = 0; i < titulos.size(); ++i) {
        auto *r = new QRadioButton(titulos.at(i), caixa);
        // The prefix "rbPedidos" gives rbPedidos0 and rbPedidos1; the two tabs pass different
        // prefixes to keep the names apart.
        r->setObjectName(QLatin1String(prefixo) + QString::number(i));
        grupo->addButton(r, i);
        l->addWidget(r);
    }
    l->addStretch(1);
    grupo->button(0)->setChecked(true);
    onde->addWidget(caixa);
    return grupo;
}

// Only id 1 asks for an order number; any other answer, even -1 for nothing checked, reads as a
// name, the same split the filter methods make.
QString rotuloFiltro(const QButtonGroup *g)
{
    return g->checkedId() == 1 ? QStringLiteral("Digite o Número do Pedido do Cliente Desejado:")
                               : QStringLiteral("Digite o Nome do Cliente Desejado:");
}

void popupEm(GradeLista *grade, QMenu *menu)
{
    // Without this policy the grid would not emit customContextMenuRequested. The point is in
    // viewport coordinates, hence the mapping from the viewport, and with the grid as context the
    // connection ends when the grid is destroyed.
    grade->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grade, &QWidget::customContextMenuRequested, grade,
                     [grade, menu](const QPoint &pt) { menu->popup(grade->viewport()->mapToGlobal(pt)); });
}

// The till's pending row as the plan dialog's origin: the order is a
// billed sale already, so the conclusion converts nothing.
class OrigemPendente : public OrigemParcelamento
{
public:
    // Keeps a copy of the order but only borrows the screen, so it must not outlive it;
    // ParcelarPedido1Click holds it on the stack while the dialog runs.
    OrigemPendente(const PedidoEmMaos &pedido, TfrmFaturamento *tela) : m_pedido(pedido), m_tela(tela) {}
    // Returns the copy taken when the dialog was opened, so reloading the grid behind the dialog
    // does not change the order being split.
    PedidoEmMaos PedidoAtual() const override { return m_pedido; }
    void ConverteOrcamentoEmVenda(qint64) override {}
    bool ConverteAoConcluir() const override { return false; }
    void AtualizaPedidos() override { m_tela->filtraPendentes(); }

private:
    PedidoEmMaos m_pedido;
    TfrmFaturamento *m_tela;
};

} // namespace

// The order of the steps matters: widgets first, then connections, then m_bordero, then the first
// loads. The connections come after the tabs are filled, so adding a tab sets off no query. The
// third tab is not loaded here, so m_totaisMostrados stays empty until btnAtualizarClick first
// runs.
TfrmFaturamento::TfrmFaturamento(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmFaturamento"));
    setWindowTitle(QStringLiteral("Faturamento"));
    resize(1100, 680);

    btnEncerrarCaixa = CriaBotao(Panel1, "btnEncerrarCaixa", QStringLiteral("Encerrar Caixa"));
    // The main window's receipt action: its caption, its right, its screen.
    const ActionDef *recebimentos = ActionCatalog::definition(QStringLiteral("OpRecebimentos"));
    btnRecebimentos = CriaBotao(Panel1, "btnRecebimentos",
                                recebimentos ? recebimentos->caption : QStringLiteral("Recebimentos"));
    // The definition may be null; it is tested before its right is read, and the button then stays
    // disabled under its fallback caption.
    btnRecebimentos->setEnabled(recebimentos && PerfilPermite(recebimentos->rightColumn, Session::CodUsuario));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    lblHora = new QLabel(Panel1);
    lblHora->setObjectName(QStringLiteral("lblHora"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(btnEncerrarCaixa);
    top->addWidget(btnRecebimentos);
    top->addStretch(1);
    top->addWidget(lblHora);
    top->addStretch(1);
    top->addWidget(btnSair);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    (new QVBoxLayout(Panel2))->addWidget(PageControl1);

    // "Listagem": the orders not yet billed.
    auto *tab1 = new QWidget(PageControl1);
    auto *l1 = new QVBoxLayout(tab1);
    rgFiltroPedidos = filtros(tab1, "rbPedidos", l1);
    lblFiltroPedidos = new QLabel(tab1);
    edtCliente = new QLineEdit(tab1);
    edtCliente->setObjectName(QStringLiteral("edtCliente"));
    DBGrid1 = new GradeLista(tab1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColunas({{QStringLiteral("dtpedido"), QStringLiteral("Dt.Pedido")},
                         {QStringLiteral("numped"), QStringLiteral("Pedido")},
                         {QStringLiteral("codcli"), QStringLiteral("Cód.Cliente")},
                         {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                         {QStringLiteral("vlliquido"), QStringLiteral("Vl. Total"), QStringLiteral("##,##0.00")}});
    // Marks in yellow the orders of current-account customers, by the same trimmed "S" test that
    // btnGeraFaturamentoClick makes before its notice. ContaCorrente is not a visible column, but
    // the query has to keep fetching it for both.
    DBGrid1->setCores([](const QSqlRecord &r, int) {
        ModeloLista::Cores c;
        if (r.value(QStringLiteral("ContaCorrente")).toString().trimmed() == QLatin1String("S"))
            c.fundo = Qt::yellow;
        return c;
    });
    PopupMenu1 = new QMenu(DBGrid1);
    Gerar1 = PopupMenu1->addAction(QStringLiteral("Gerar"));
    Gerar1->setObjectName(QStringLiteral("Gerar1"));
    AlterarCliente1 = PopupMenu1->addAction(QStringLiteral("Alterar Cliente"));
    AlterarCliente1->setObjectName(QStringLiteral("AlterarCliente1"));
    popupEm(DBGrid1, PopupMenu1);
    l1->addWidget(lblFiltroPedidos);
    l1->addWidget(edtCliente);
    l1->addWidget(DBGrid1, 1);
    l1->addWidget(new QLabel(QStringLiteral("Obs.: Para gerar o pedido tem que clicar duas vezes ou clicar com o botão"
                                            " direito no pedido desejado."),
                             tab1));
    PageControl1->addTab(tab1, QStringLiteral("Listagem"));

    // "Faturados Pendentes": pending totals waiting for a plan.
    auto *tab2 = new QWidget(PageControl1);
    auto *l2 = new QVBoxLayout(tab2);
    rgFiltroPendentes = filtros(tab2, "rbPendentes", l2);
    lblFiltroPendentes = new QLabel(tab2);
    edtNome = new QLineEdit(tab2);
    edtNome->setObjectName(QStringLiteral("edtNome"));
    DBGrid2 = new GradeLista(tab2);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    // Several rows can be marked for ConciliarSelecionados1Click; the other three actions of this
    // menu work on the current row alone.
    DBGrid2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid2->setToolTip(QStringLiteral("Para acertar o recebimento tem que clicar o botão direito no pedido desejado."));
    DBGrid2->setColunas({{QStringLiteral("codrec"), QStringLiteral("Lançamento")},
                         {QStringLiteral("numped"), QStringLiteral("Pedido")},
                         {QStringLiteral("numnota"), QStringLiteral("Nota")},
                         {QStringLiteral("codcli"), QStringLiteral("Cód.Cliente")},
                         {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                         {QStringLiteral("vlliq"), QStringLiteral("Total"), QStringLiteral("##,##0.00")}});
    // Captures the screen and not the value, because m_bordero is only read from the database near
    // the end of the constructor. The test against 0 matters: a null moeda also converts to 0, and
    // such rows would turn yellow when no kind of type 'BD' is on file.
    DBGrid2->setCores([this](const QSqlRecord &r, int) {
        ModeloLista::Cores c;
        if (m_bordero != 0 && r.value(QStringLiteral("moeda")).toInt() == m_bordero) {
            c.fundo = Qt::yellow;
            c.texto = Qt::black;
        }
        return c;
    });
    PopupMenu2 = new QMenu(DBGrid2);
    ParcelarPedido1 = PopupMenu2->addAction(QStringLiteral("Parcelar Pedido"));
    ParcelarPedido1->setObjectName(QStringLiteral("ParcelarPedido1"));
    ConciliarCliente1 = PopupMenu2->addAction(QStringLiteral("Conciliar Pedidos deste Cliente"));
    ConciliarCliente1->setObjectName(QStringLiteral("ConciliarCliente1"));
    ConciliarSelecionados1 = PopupMenu2->addAction(QStringLiteral("Conciliar Pedidos Selecionados"));
    ConciliarSelecionados1->setObjectName(QStringLiteral("ConciliarSelecionados1"));
    EstornarLanamento1 = PopupMenu2->addAction(QStringLiteral("Estornar Lançamento"));
    EstornarLanamento1->setObjectName(QStringLiteral("EstornarLanamento1"));
    popupEm(DBGrid2, PopupMenu2);
    lblTotal = new QLabel(tab2);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblQuantidade = new QLabel(tab2);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    auto *tot = new QHBoxLayout;
    tot->addWidget(new QLabel(QStringLiteral("Total:"), tab2));
    tot->addWidget(lblTotal);
    tot->addWidget(new QLabel(QStringLiteral("Quantidade:"), tab2));
    tot->addWidget(lblQuantidade);
    tot->addStretch(1);
    l2->addWidget(lblFiltroPendentes);
    l2->addWidget(edtNome);
    l2->addWidget(DBGrid2, 1);
    l2->addLayout(tot);
    PageControl1->addTab(tab2, QStringLiteral("Faturados Pendentes"));

    // "Valores Recebidos": what the till took since its last closing.
    auto *tab3 = new QWidget(PageControl1);
    auto *l3 = new QVBoxLayout(tab3);
    btnAtualizar = new QPushButton(QStringLiteral("Atualizar"), tab3);
    btnAtualizar->setObjectName(QStringLiteral("btnAtualizar"));
    // Push buttons in a QDialog are auto-default, so without this Enter pressed in an edit could
    // trigger one of them.
    btnAtualizar->setAutoDefault(false);
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), tab3);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnImprimir->setAutoDefault(false);
    auto *bt = new QHBoxLayout;
    bt->addWidget(btnAtualizar);
    bt->addWidget(btnImprimir);
    bt->addStretch(1);
    DBGrid4 = new GradeLista(tab3);
    DBGrid4->setObjectName(QStringLiteral("DBGrid4"));
    DBGrid4->setColunas({{QStringLiteral("numped"), QStringLiteral("Pedido")},
                         {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                         {QStringLiteral("moeda"), QStringLiteral("Moeda")},
                         {QStringLiteral("vlliq"), QStringLiteral("Total"), QStringLiteral("##,##0.00")},
                         {QStringLiteral("parcela"), QStringLiteral("Parc")},
                         {QStringLiteral("dtvencimento"), QStringLiteral("Venc.")}});
    // Blue text marks a title settled on another day than it was billed: billed on the 10th and
    // settled on the 12th is blue, settled on the 10th or still open keeps the normal colour.
    DBGrid4->setCores([](const QSqlRecord &r, int) {
        ModeloLista::Cores c;
        const QVariant quitado = r.value(QStringLiteral("dtquitacao"));
        if (!quitado.isNull() && quitado.toDate() != r.value(QStringLiteral("dtfaturamento")).toDate())
            c.texto = Qt::blue;
        return c;
    });
    PopupMenu3 = new QMenu(DBGrid4);
    LancarAbastecimento1 = PopupMenu3->addAction(QStringLiteral("Lançar Abastecimento"));
    LancarAbastecimento1->setObjectName(QStringLiteral("LancarAbastecimento1"));
    LancarSangria1 = PopupMenu3->addAction(QStringLiteral("Lançar Sangria"));
    LancarSangria1->setObjectName(QStringLiteral("LancarSangria1"));
    popupEm(DBGrid4, PopupMenu3);
    DBGrid3 = new GradeLista(tab3);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    DBGrid3->setColunas({{QStringLiteral("moeda"), QStringLiteral("Moeda")},
                         {QStringLiteral("total"), QStringLiteral("Total"), QStringLiteral("##,##0.00")}});
    DBGrid3->setZebra();
    lblTotalFaturamento = new QLabel(tab3);
    lblTotalFaturamento->setObjectName(QStringLiteral("lblTotalFaturamento"));
    auto *grades = new QHBoxLayout;
    auto *ga = new QGroupBox(QStringLiteral("Valores Recebidos Analíticos"), tab3);
    (new QVBoxLayout(ga))->addWidget(DBGrid4);
    auto *gs = new QGroupBox(QStringLiteral("Valores Recebidos Sintéticos"), tab3);
    auto *lgs = new QVBoxLayout(gs);
    lgs->addWidget(DBGrid3);
    lgs->addWidget(new QLabel(QStringLiteral("Total do Faturamento"), gs));
    lgs->addWidget(lblTotalFaturamento);
    grades->addWidget(ga, 2);
    grades->addWidget(gs, 1);
    l3->addLayout(bt);
    l3->addLayout(grades, 1);
    PageControl1->addTab(tab3, QStringLiteral("Valores Recebidos"));

    connect(edtCliente, &QLineEdit::textChanged, this, [this] { filtraPedidos(); });
    connect(rgFiltroPedidos, &QButtonGroup::idClicked, this, [this] { filtraPedidos(); });
    connect(edtNome, &QLineEdit::textChanged, this, [this] { filtraPendentes(); });
    connect(rgFiltroPendentes, &QButtonGroup::idClicked, this, [this] { filtraPendentes(); });
    // Choosing a row in the grid and the "Gerar" item share one handler, so both routes ask the
    // same question and make the same checks.
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { btnGeraFaturamentoClick(); });
    connect(Gerar1, &QAction::triggered, this, [this] { btnGeraFaturamentoClick(); });
    connect(AlterarCliente1, &QAction::triggered, this, [this] { AlterarCliente1Click(); });
    connect(DBGrid2, &GradeLista::escolhido, this, [this] { ParcelarPedido1Click(); });
    connect(ParcelarPedido1, &QAction::triggered, this, [this] { ParcelarPedido1Click(); });
    connect(ConciliarCliente1, &QAction::triggered, this, [this] { ConciliarCliente1Click(); });
    connect(ConciliarSelecionados1, &QAction::triggered, this, [this] { ConciliarSelecionados1Click(); });
    connect(EstornarLanamento1, &QAction::triggered, this, [this] { EstornarLanamento1Click(); });
    connect(btnAtualizar, &QPushButton::clicked, this, [this] { btnAtualizarClick(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    // The reload after open() returns also renews m_totaisMostrados, the figures a later closing
    // will hand over.
    connect(LancarSangria1, &QAction::triggered, this, [this] {
        ScreenRegistry::open(QStringLiteral("TfrmSangria"), this);
        btnAtualizarClick();
    });
    connect(LancarAbastecimento1, &QAction::triggered, this, [this] {
        ScreenRegistry::open(QStringLiteral("TfrmAbastecimento"), this);
        btnAtualizarClick();
    });
    connect(btnEncerrarCaixa, &QPushButton::clicked, this, [this] { btnEncerrarCaixaClick(); });
    // The catalogue pointer is captured as it is, null included, so it is tested again here, and
    // the definition must live as long as this screen.
    connect(btnRecebimentos, &QPushButton::clicked, this, [this, recebimentos] {
        if (!recebimentos)
            return;
        ScreenRegistry::open(recebimentos->screen, this);
        filtraPendentes();
        btnAtualizarClick();
    });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
    // Tab 2 is "Valores Recebidos" by the order of the addTab calls; a tab inserted before it
    // would break this test. The pending list is reloaded on a switch to any tab, the received
    // values only on entering theirs.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int aba) {
        if (aba == 2)
            btnAtualizarClick();
        filtraPendentes();
    });

    m_relogio = new QTimer(this);
    connect(m_relogio, &QTimer::timeout, this, [this] { lblHora->setText(Clock::time().toString(QStringLiteral("HH:mm:ss"))); });
    // The first timeout comes a full second later, so the label is also set once by hand just
    // below.
    m_relogio->start(1000);
    lblHora->setText(Clock::time().toString(QStringLiteral("HH:mm:ss")));

    m_faturamento.PreparaAbertura();
    // With several kinds of type 'BD' the lowest codmoeda is taken, and only that one is
    // highlighted in the pending list.
    m_bordero = Db::scalar(QStringLiteral("SELECT codmoeda FROM cadmoeda WHERE tipo = 'BD' ORDER BY codmoeda LIMIT 1"))
                    .toInt();
    // The first tab is already current, so this emits no currentChanged and the two lists have to
    // be loaded explicitly.
    PageControl1->setCurrentIndex(0);
    filtraPedidos();
    filtraPendentes();
}

// The two modes differ in more than the column searched. By name, a prefix search leaves out
// orders with status 'O'; by number, the match is exact and the status is not looked at, so such
// an order can be found only by its number. Both keep to orders with Estatistica 'S' and no
// billing date.
void TfrmFaturamento::filtraPedidos()
{
    lblFiltroPedidos->setText(rotuloFiltro(rgFiltroPedidos));
    QString sql = QStringLiteral("SELECT p.dtpedido, p.numped, p.codcli, c.cliente, p.vlliquido, c.ContaCorrente,"
                                 " c.PrazoContaCorrente, p.VLCOMISSAO, p.PERCCOMISS, p.codfunc FROM pedido p"
                                 " JOIN cadcliente c ON c.codcli = p.codcli"
                                 " WHERE p.Estatistica = 'S' AND p.dtfatura IS NULL");
    QVariantList v;
    if (rgFiltroPedidos->checkedId() == 1) {
        // Blank or non-numeric text converts to 0, so the search looks for order 0 instead of
        // listing everything.
        const qint64 numped = edtCliente->text().trimmed().toLongLong();
        sql += QStringLiteral(" AND p.numped = ?");
        v << numped;
    } else {
        sql += QStringLiteral(" AND c.cliente LIKE ?") + QLatin1String(kLikeEscape) + QStringLiteral(" AND p.status <> 'O'");
        v << PadraoPrefixo(edtCliente->text());
    }
    sql += QStringLiteral(" ORDER BY p.dtpedido, c.cliente, p.numped");
    DBGrid1->carregaOuAvisa(sql, v);
}

// A pending row is a billed title with parcela '0' that is not marked as acertado. The same
// conditions feed the grid and the totals below it, so a change of filter moves both together.
void TfrmFaturamento::filtraPendentes()
{
    lblFiltroPendentes->setText(rotuloFiltro(rgFiltroPendentes));
    QString filtro;
    QVariantList v;
    if (rgFiltroPendentes->checkedId() == 1) {
        filtro = QStringLiteral(" AND r.numped = ?");
        v << edtNome->text().trimmed().toLongLong();
    } else {
        filtro = QStringLiteral(" AND c.cliente LIKE ?") + QLatin1String(kLikeEscape);
        v << PadraoPrefixo(edtNome->text());
    }
    // Shared by the list and the totals query, with the same bound values. IFNULL is needed
    // because NULL <> 'S' is not true in SQL: without it, titles whose acertado was never filled
    // in would vanish from the list.
    const QString de = QStringLiteral(" FROM contasreceber r JOIN cadcliente c ON c.codcli = r.codcli"
                                      " JOIN pedido p ON p.numped = r.numped AND p.codcli = c.codcli"
                                      " WHERE p.Estatistica = 'S' AND IFNULL(r.acertado, '') <> 'S'"
                                      " AND r.dtfaturamento IS NOT NULL AND r.parcela = '0'")
                       + filtro;
    DBGrid2->carregaOuAvisa(QStringLiteral("SELECT r.codrec, r.numped, p.numnota, r.codcli, c.cliente, r.vlliq, r.moeda,"
                                           " r.CodVendedor AS codvendedor")
                                + de + QStringLiteral(" ORDER BY c.cliente, r.codrec"),
                            v);
    // Adds up in cents to avoid binary fractions: 10.10 and 20.20 make 3030, which is turned into
    // text only for the label. If no record comes back, both labels fall to zero.
    const auto t = Db::first(QStringLiteral("SELECT ") + Db::somaCentavos(QStringLiteral("r.vlliq")) + QStringLiteral(", COUNT(*)") + de, v);
    lblTotal->setText(FormatarCentavos(t ? Db::centavos(t->value(0)) : 0));
    lblQuantidade->setText(FormatFloat(QStringLiteral("00"), t ? t->value(1).toDouble() : 0));
}

void TfrmFaturamento::vaiParaPendente(qint64 numped)
{
    vaiPara(DBGrid2, numped);
}

void TfrmFaturamento::vaiParaPedido(qint64 numped)
{
    vaiPara(DBGrid1, numped);
}

// Selects the first loaded row with that order number. When the current filter hides the order,
// nothing is found and the selection stays as the reload left it, with no message.
void TfrmFaturamento::vaiPara(GradeLista *grade, qint64 numped)
{
    const QList<QSqlRecord> &linhas = grade->modelo()->registros();
    for (int i = 0; i < linhas.size(); ++i) {
        if (linhas.at(i).value(QStringLiteral("numped")).toLongLong() == numped) {
            grade->selectRow(i);
            return;
        }
    }
}

// Reads one field from each selected row, in grid order.
QList<qint64> TfrmFaturamento::selecionados(GradeLista *grade, const QString &campo) const
{
    QList<int> linhas;
    for (const QModelIndex &i : grade->selectionModel()->selectedRows())
        linhas << i.row();
    // The selection model promises no order, so the rows are sorted: rows 5 and 2 marked in that
    // sequence give the keys of 2, then 5.
    std::sort(linhas.begin(), linhas.end());
    QList<qint64> chaves;
    for (int l : linhas)
        chaves << grade->modelo()->registro(l).value(campo).toLongLong();
    return chaves;
}

// Bills the current order after a question. An AlteradoEmOutraEstacao keeps the person on the
// order list, with the order selected again if it is still there; every other outcome caught here
// goes on to the reload and the pending tab.
void TfrmFaturamento::btnGeraFaturamentoClick()
{
    const QSqlRecord atual = DBGrid1->registroAtual();
    if (atual.isEmpty())
        return;
    if (!Dialogs::question(QStringLiteral("Deseja faturar este pedido?"), QStringLiteral("Atenção")))
        return;
    // Kept apart from the row, because the reloads below replace the grid's records and the order
    // has to be found again by its number.
    const qint64 escolhido = atual.value(QStringLiteral("numped")).toLongLong();
    // The order as this list shows it: billing compares it with the order
    // and its lines under lock.
    const LidoNaTela::Valor listado{escolhido, Centavos(atual.value(QStringLiteral("vlliquido")).toDouble()),
                                    atual.value(QStringLiteral("codcli")).toLongLong()};
    try {
        if (atual.value(QStringLiteral("ContaCorrente")).toString().trimmed() == QLatin1String("S"))
            Dialogs::information(QStringLiteral("Cliente conta-corrente. Será gerado um débito para ele"
                                                " automaticamente."));
        // The notices come with the result, so none is shown when Fatura throws.
        const ResultadoFaturamento r = m_faturamento.Fatura(listado);
        for (const QString &aviso : r.avisos)
            Dialogs::information(aviso);
    } catch (const AlteradoEmOutraEstacao &e) {
        // Nothing billed: the list shows the order as it now stands.
        Dialogs::warning(e.mensagem());
        filtraPedidos();
        filtraPendentes();
        vaiParaPedido(escolhido);
        return;
    } catch (const RecusaCaixa &e) {
        Dialogs::warning(e.mensagem());
    }
    filtraPedidos();
    filtraPendentes();
    // The switch has to come before the selection: changing tab fires currentChanged, which
    // reloads the pending list and would drop a row selected earlier.
    PageControl1->setCurrentIndex(1);
    vaiParaPendente(escolhido);
}

// Copies the current pending row for the two reconciliation dialogs. On an empty grid the fields
// come out as zeros and an empty name, so callers make sure beforehand that there is a row.
LinhaPendente TfrmFaturamento::linhaPendente() const
{
    const QSqlRecord r = DBGrid2->registroAtual();
    LinhaPendente l;
    l.numped = r.value(QStringLiteral("numped")).toLongLong();
    l.codcli = r.value(QStringLiteral("codcli")).toInt();
    l.cliente = r.value(QStringLiteral("cliente")).toString();
    l.codvendedor = r.value(QStringLiteral("codvendedor")).toInt();
    return l;
}

// Works by order number, not by codrec. Both lists are reloaded because a reversal takes the order
// out of the pending list and back among the unbilled, and after a refusal they show how things
// really stand.
void TfrmFaturamento::EstornarLanamento1Click()
{
    const QSqlRecord r = DBGrid2->registroAtual();
    if (r.isEmpty() || !Dialogs::question(QStringLiteral("Deseja estorna o faturamento?")))
        return;
    try {
        m_faturamento.Estorna(r.value(QStringLiteral("numped")).toLongLong());
    } catch (const RecusaCaixa &e) {
        Dialogs::warning(e.mensagem());
    }
    filtraPedidos();
    filtraPendentes();
}

// Opens the payment plan for the current pending title. The amount to split is the title's vlliq,
// not the order's own total, and codrec tells the dialog which title it replaces or settles.
void TfrmFaturamento::ParcelarPedido1Click()
{
    const QSqlRecord r = DBGrid2->registroAtual();
    if (r.isEmpty())
        return;
    PedidoEmMaos p;
    p.numped = r.value(QStringLiteral("numped")).toLongLong();
    p.codcli = r.value(QStringLiteral("codcli")).toInt();
    p.cliente = r.value(QStringLiteral("cliente")).toString();
    p.vlliquido = r.value(QStringLiteral("vlliq")).toDouble();
    p.codfunc = r.value(QStringLiteral("codvendedor")).toInt();
    p.codrec = r.value(QStringLiteral("codrec")).toLongLong();
    p.codcliPendente = p.codcli;
    // Declared before the dialog, which keeps a pointer to it: locals are destroyed in reverse
    // order, so the origin is still alive when the dialog goes.
    OrigemPendente origem(p, this);
    TfrmParcelamentoCaixa dlg(&origem, this);
    dlg.exec();
    // The result of exec() is not looked at; the list is read again whether the plan was concluded
    // or given up.
    filtraPendentes();
}

void TfrmFaturamento::ConciliarCliente1Click()
{
    if (DBGrid2->registroAtual().isEmpty()
        || !Dialogs::question(QStringLiteral("Deseja conciliar os pedidos deste cliente?")))
        return;
    // Only the current row is handed over, so the dialog has to work from its customer; rows
    // marked besides it have no effect here.
    TfrmParcelamentoConciliacao dlg(linhaPendente(), this);
    dlg.exec();
    filtraPendentes();
}

// The keys say which titles are reconciled, while linhaPendente supplies order, customer and
// seller from the current row alone.
void TfrmFaturamento::ConciliarSelecionados1Click()
{
    const QList<qint64> chaves = selecionados(DBGrid2, QStringLiteral("codrec"));
    // Each marked row adds one codrec, so a single marked row gives a size of 1 and is refused:
    // there must be two titles to join.
    if (chaves.size() < 2) {
        Dialogs::warning(QStringLiteral("Não está selecionado mais de um lançamento para que possamos prosseguir."));
        return;
    }
    TfrmParcelamentoConciliacaoSelecionado dlg(linhaPendente(), chaves, this);
    dlg.exec();
    filtraPendentes();
}

// Only the order list is reloaded, since the row is an order not yet billed and the pending list
// does not depend on it. The reload also brings the new customer's name and colour.
void TfrmFaturamento::AlterarCliente1Click()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    TfrmAlteraCliente dlg(this);
    dlg.setPedido(r.value(QStringLiteral("numped")).toLongLong());
    dlg.exec();
    filtraPedidos();
}

// Reads the detail, the sums by moeda and the totals one after the other, then keeps the totals.
// Every route that changes or shows the received values should pass through here, because the
// closing relies on what this method stored last.
void TfrmFaturamento::btnAtualizarClick()
{
    DBGrid4->carregaOuAvisa(FechamentoCaixa::SqlAnalitico());
    DBGrid3->carregaOuAvisa(FechamentoCaixa::SqlSintetico());
    const FechamentoCaixa::Totais t = FechamentoCaixa::LeTotais();
    // The receipts are held in cents: 123456 is shown as 1,234.56 in reais, and the division
    // serves the display only.
    lblTotalFaturamento->setText(FormatFloat(QStringLiteral("R$ ##,##0.00"), double(t.recebimentos) / 100.0));
    m_totaisMostrados = t;
}

void TfrmFaturamento::btnImprimirClick()
{
    if (!Dialogs::question(QStringLiteral("Deseja imprimir o relatório de conferência agora?")))
        return;
    // Refreshed after the answer, so the screen is brought up to date just before the report,
    // which receives only the printer and none of the figures shown.
    btnAtualizarClick();
    TextPrinter tp;
    ImprimeConferencia(tp);
}

// Closes the till with the figures the person had on screen when answering, not with new ones read
// after the question. A RecusaCaixa reloads the tab and stops, so another attempt starts from
// current values.
void TfrmFaturamento::btnEncerrarCaixaClick()
{
    // The closing takes what the tab shows; a tab never opened is filled
    // before the question, so that what is closed is there to be seen.
    if (!m_totaisMostrados)
        btnAtualizarClick();
    if (!Dialogs::question(QStringLiteral("Tem certeza de que quer fechar o caixa?")))
        return;
    if (FaltaFuncionario()) {
        Dialogs::warning(MensagemFaltaFuncionario());
        // No method here enables the button again, so it stays off for as long as this screen is
        // open.
        btnEncerrarCaixa->setEnabled(false);
        return;
    }
    try {
        // The dereference holds because an empty m_totaisMostrados was filled before the question.
        FechamentoCaixa::Encerra(*m_totaisMostrados);
    } catch (const RecusaCaixa &e) {
        Dialogs::warning(e.mensagem());
        btnAtualizarClick();
        return;
    }
    // Needed after a success too: it replaces the totals just closed, which a second click would
    // otherwise hand over again.
    btnAtualizarClick();
    filtraPendentes();
    Dialogs::information(QStringLiteral("Caixa fechado com sucesso."));
}
