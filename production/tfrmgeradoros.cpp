/*
 * Screens that take a load through its production order: generating it, starting and printing it,
 * finishing it, and consulting what it holds. TfrmGeradorOS lists loads without an order beside
 * the orders of status 'A', while TfrmFinalizaOS and TfrmRelOSPendentes list those of status 'P'.
 * Each action takes the grid's current row, stops with a message when there is none, and passes
 * the code to the functions of ordemproducao. Those refuse by throwing RecusaProducao, which the
 * screens show as a message. Detail screens run as modal dialogs built on the stack.
 */
#include "tfrmgeradoros.h"

#include "production/ordemproducao.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/db.h"
#include "platform/dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Shared by the order grids of TfrmGeradorOS and TfrmRelOSPendentes. The first text of each entry
// is a field name, so both queries must return these names.
QList<ColunaLista> colunasOS()
{
    return {{QStringLiteral("codos"), QStringLiteral("Cód. OS")},
            {QStringLiteral("data"), QStringLiteral("Data")},
            {QStringLiteral("lote"), QStringLiteral("Nº Lote")},
            {QStringLiteral("qtpedidos"), QStringLiteral("Qt. Pedidos")},
            {QStringLiteral("vlliquido"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
            {QStringLiteral("status"), QStringLiteral("Status")}};
}

// Lays out the top bar: the given buttons on the left, then a stretch that pushes "Sair" to the
// right edge. It creates the layout of Panel1, and a widget takes only one, so call it once per
// screen and hand over all the buttons in that call.
QPushButton *barra(TfrmModelo *tela, QList<QPushButton *> botoes)
{
    auto *top = new QHBoxLayout(tela->Panel1);
    for (QPushButton *b : botoes)
        top->addWidget(b);
    top->addStretch(1);
    QPushButton *sair = CriaBotao(tela->Panel1, "btnSair", QStringLiteral("Sair"));
    top->addWidget(sair);
    QObject::connect(sair, &QPushButton::clicked, tela, &QDialog::close);
    return sair;
}

// Gives a grid a context menu with a single action. The text and the action are captured by copy
// because the handler runs long after this function has returned. The grid is the context of the
// connection, so the handler goes away with it.
void menu(GradeLista *grade, const QString &texto, std::function<void()> acao)
{
    grade->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grade, &QWidget::customContextMenuRequested, grade, [grade, texto, acao](const QPoint &p) {
        QMenu m;
        // The action runs inside exec, while this menu is still alive on the stack.
        m.addAction(texto, grade, acao);
        m.exec(grade->viewport()->mapToGlobal(p));
    });
}

} // namespace

// Builds the two tabs, loads without an order and orders generated, and fills both. The grids are
// created without a parent; addTab gives them to the tab widget, which then owns them.
TfrmGeradorOS::TfrmGeradorOS(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmGeradorOS"));
    setWindowTitle(QStringLiteral("Gerador de \"OS\""));
    btnSair = barra(this, {});
    PageControl1 = new QTabWidget(Panel2);
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(PageControl1);
    grdLotes = new GradeLista;
    grdLotes->setObjectName(QStringLiteral("grdLotes"));
    grdLotes->setToolTip(QStringLiteral("Dê um duplo clique para ver os pedidos do lote"));
    grdLotes->setColunas({{QStringLiteral("codlote"), QStringLiteral("Código")},
                          {QStringLiteral("lote"), QStringLiteral("Carregamento")},
                          {QStringLiteral("datalote"), QStringLiteral("Data")},
                          {QStringLiteral("qtpedidos"), QStringLiteral("Qtde. Pedidos")},
                          {QStringLiteral("vlliquido"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")}});
    menu(grdLotes, QStringLiteral("Gerar\"OS\""), [this] { GerarOS(); });
    // Uses the record the signal carries, not the grid's current row as the menu actions do. The
    // dialog only shows the load's orders, so nothing is reloaded after it.
    connect(grdLotes, &GradeLista::escolhido, this, [this](const QSqlRecord &r) {
        TfrmRelPedOS tela(r.value(QStringLiteral("codlote")).toInt(), this);
        tela.exec();
    });
    PageControl1->addTab(grdLotes, QStringLiteral("Carregamentos Sem \"OS\""));
    grdOS = new GradeLista;
    grdOS->setObjectName(QStringLiteral("grdOS"));
    grdOS->setColunas(colunasOS());
    connect(grdOS, &GradeLista::escolhido, this, [this] { AbreOS(); });
    menu(grdOS, QStringLiteral("Imprimir \"OS\""), [this] { ImprimirOS(); });
    PageControl1->addTab(grdOS, QStringLiteral("OS's Geradas"));
    Atualiza();
}

void TfrmGeradorOS::Atualiza()
{
    // The inner join leaves out a load with no orders, and the grouping gives one row per load. A
    // load with three orders appears once, with qtpedidos 3 and the sum of their vlliquido.
    grdLotes->carrega(QStringLiteral("SELECT l.codlote, l.lote, l.datalote, COUNT(p.numped) AS qtpedidos, ")
                      + Db::somaExata(QStringLiteral("p.vlliquido"))
                      + QStringLiteral(" AS vlliquido FROM cadlote AS l"
                                     " JOIN pedido AS p ON p.lote = l.codlote WHERE IFNULL(l.codos, 0) = 0"
                                     " GROUP BY l.codlote, l.lote, l.datalote ORDER BY l.codlote"));
    grdOS->carrega(QStringLiteral("SELECT codos, data, lote, qtpedidos, vlliquido, status FROM cados WHERE status = 'A'"
                                  " ORDER BY codos"));
}

// Generates the order for the selected load. The explosion is tried first to learn whether there
// is anything to build, and only then is the person asked about using stock.
void TfrmGeradorOS::GerarOS()
{
    const QSqlRecord r = grdLotes->registroAtual();
    if (r.isEmpty()) {
        Dialogs::error(QStringLiteral("Não há lote selecionado."), QStringLiteral("Atenção"));
        return;
    }
    const int lote = r.value(QStringLiteral("codlote")).toInt();
    // Read once, so that the check, the question and the generation all work on the same
    // generation.
    const Geracao g = GeracaoEmUso();
    // Nothing to build: said before the question, and nothing is written.
    if (ExplosaoDoLote(g, lote, false).inacabados.isEmpty()) {
        // Called here for its refusal, which carries the message to show. The stock question would
        // make no sense with an empty list, so false is passed.
        try {
            GeraOS(g, lote, false);
        } catch (const RecusaProducao &e) {
            Dialogs::warning(e.mensagem(), QStringLiteral("Atenção"));
        }
        return;
    }
    // The answer only sets how GeraOS treats the stock; answering No does not give up the
    // generation.
    const bool aproveita = Dialogs::question(
        QStringLiteral("Deseja aproveitar o estoque de produtos inacabados já montados da loja?"), QStringLiteral("Atenção"));
    try {
        GeraOS(g, lote, aproveita);
    } catch (const RecusaProducao &e) {
        Dialogs::warning(e.mensagem(), QStringLiteral("Atenção"));
    }
    // Both lists are read again, even after a refusal, as the load may have changed since they
    // were filled.
    Atualiza();
}

void TfrmGeradorOS::AbreOS()
{
    const QSqlRecord r = grdOS->registroAtual();
    if (r.isEmpty()) {
        Dialogs::warning(QStringLiteral("Não existe OS selecionada."), QStringLiteral("Atenção"));
        return;
    }
    // This screen is passed as the owner, which is how btnIniciarClick finds it through
    // parentWidget and refreshes its lists.
    TfrmRelItensMateria tela(r.value(QStringLiteral("codos")).toInt(), this);
    tela.exec();
    // Runs however the dialog was closed, so the list is current even when no order was started
    // from it.
    Atualiza();
}

void TfrmGeradorOS::ImprimirOS()
{
    const QSqlRecord r = grdOS->registroAtual();
    if (r.isEmpty()) {
        Dialogs::error(QStringLiteral("Não há OS selecionada."), QStringLiteral("Atenção"));
        return;
    }
    if (!Dialogs::question(QStringLiteral("Deseja imprimir essa OS?"), QStringLiteral("Atenção")))
        return;
    // Prints without opening the detail screen, reading the order at this moment. It uses the same
    // layout as the print in btnIniciarClick.
    ImprimeOS(LeDadosOS(GeracaoEmUso(), r.value(QStringLiteral("codos")).toInt()), TelaOS::ItensMateria, this);
}

// One screen with two uses, chosen by iniciar: with true it offers to start the order and print
// it, with false only to print the materials used. The flag also sets the object name and the
// title, and is kept in m_iniciar to choose the print layout.
TfrmRelItensMateria::TfrmRelItensMateria(int codos, QWidget *owner, bool iniciar)
    : TfrmModelo(owner), m_codos(codos), m_iniciar(iniciar)
{
    setObjectName(iniciar ? QStringLiteral("frmRelItensMateria") : QStringLiteral("frmRelMateriaisUsados"));
    setWindowTitle(iniciar ? QStringLiteral("Relação de Itens e Matéria Prima a \"OS\"")
                           : QStringLiteral("Relação de Materiais Usados"));
    // Callers build this dialog on the stack, so Qt must not delete it when it closes.
    setAttribute(Qt::WA_DeleteOnClose, false);
    btnIniciar = CriaBotao(Panel1, "btnIniciar", QStringLiteral("Gerar e Imprimir \"OS\""));
    btnIniciar->setVisible(iniciar);
    btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Imprimir \"OS\""));
    btnImprimir->setVisible(!iniciar);
    // Both buttons go into the bar; the hidden one takes up no room in the layout. They must exist
    // before this call, since barra lays them out.
    btnSair = barra(this, {btnIniciar, btnImprimir});
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(new QLabel(QStringLiteral("Relação de Produtos Vendidos")));
    grdProdutos = new GradeLista;
    grdProdutos->setObjectName(QStringLiteral("grdProdutos"));
    grdProdutos->setColunas({{QStringLiteral("codprod"), QStringLiteral("Código")},
                             {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                             {QStringLiteral("qt"), QStringLiteral("Quantidade"), QStringLiteral("##,##0.000")}});
    corpo->addWidget(grdProdutos, 1);
    auto *abas = new QTabWidget;
    // Material and unfinished products share these columns, so the records of both lists need the
    // fields codigo, descricao, und and qt.
    const QList<ColunaLista> colunas{{QStringLiteral("codigo"), QStringLiteral("Código")},
                                     {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                                     {QStringLiteral("und"), QStringLiteral("UND")},
                                     {QStringLiteral("qt"), QStringLiteral("Quantidade"), QStringLiteral("##,##0.000")}};
    grdMateria = new GradeLista;
    grdMateria->setObjectName(QStringLiteral("grdMateria"));
    grdMateria->setColunas(colunas);
    grdInacabados = new GradeLista;
    grdInacabados->setObjectName(QStringLiteral("grdInacabados"));
    grdInacabados->setColunas(colunas);
    abas->addTab(grdMateria, QStringLiteral("Matéria-Prima"));
    abas->addTab(grdInacabados, QStringLiteral("Produtos Inacabados"));
    corpo->addWidget(new QLabel(QStringLiteral("Relação de Matéria Prima / Produtos Inacabados")));
    corpo->addWidget(abas, 1);
    connect(btnIniciar, &QPushButton::clicked, this, &TfrmRelItensMateria::btnIniciarClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmRelItensMateria::btnImprimirClick);
    // Has to come before the address check, which looks at the m_dados filled here.
    Atualiza();
    // The screen opens all the same: only the address print needs them.
    if (m_dados.faltaEndereco())
        Dialogs::warning(kFaltaEndereco, QStringLiteral("Atenção"));
}

// Reads the order into m_dados and shows its three lists. The print buttons send this same
// m_dados, so the paper carries what the screen shows, not a later reading of the order.
void TfrmRelItensMateria::Atualiza()
{
    // The order's codes are of the generation in use.
    m_dados = LeDadosOS(GeracaoEmUso(), m_codos);
    grdProdutos->modelo()->setRegistros(m_dados.itens);
    grdMateria->modelo()->setRegistros(m_dados.materias);
    grdInacabados->modelo()->setRegistros(m_dados.inacabados);
}

void TfrmRelItensMateria::btnIniciarClick()
{
    // Answered No, the order is only printed.
    if (Dialogs::question(QStringLiteral("Deseja iniciar essa OS?"), QStringLiteral("Atenção"))) {
        try {
            // Only the code is passed, so m_dados keeps what Atualiza read before the start, and
            // that is what is printed below.
            IniciaOS(GeracaoEmUso(), m_codos);
        } catch (const RecusaProducao &e) {
            // Already started (a second press): nothing moves and nothing is printed again.
            Dialogs::warning(e.mensagem(), QStringLiteral("Atenção"));
            return;
        }
        // The cast gives null when the owner is another screen or there is none, and the refresh
        // is then skipped. Under TfrmGeradorOS it updates the lists behind this dialog before the
        // printing begins.
        if (auto *gerador = qobject_cast<TfrmGeradorOS *>(parentWidget()))
            gerador->Atualiza();
    }
    ImprimeOS(m_dados, TelaOS::ItensMateria, this);
}

void TfrmRelItensMateria::btnImprimirClick()
{
    // The button is visible only when m_iniciar is false, so pressing it gives the MateriaisUsados
    // layout.
    ImprimeOS(m_dados, m_iniciar ? TelaOS::ItensMateria : TelaOS::MateriaisUsados, this);
}

// Lists the orders of status 'P' and finishes one through the grid's menu. The field names given
// to the columns must match those selected in Atualiza.
TfrmFinalizaOS::TfrmFinalizaOS(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmFinalizaOS"));
    setWindowTitle(QStringLiteral("Finalizar \"OS\""));
    btnSair = barra(this, {});
    auto *abas = new QTabWidget(Panel2);
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(abas);
    grdOS = new GradeLista;
    grdOS->setObjectName(QStringLiteral("grdOS"));
    grdOS->setColunas({{QStringLiteral("codos"), QStringLiteral("Código")},
                       {QStringLiteral("data"), QStringLiteral("Data")},
                       {QStringLiteral("lote"), QStringLiteral("Lote")},
                       {QStringLiteral("qtpedidos"), QStringLiteral("Qt. Pedidos")},
                       {QStringLiteral("vlliquido"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                       {QStringLiteral("usuario"), QStringLiteral("Usuário que abriu")},
                       {QStringLiteral("hora"), QStringLiteral("Hora")},
                       {QStringLiteral("status"), QStringLiteral("Status")},
                       {QStringLiteral("usuarioinicio"), QStringLiteral("Usuário que iniciou")},
                       {QStringLiteral("dtinicio"), QStringLiteral("Dt. Inicio")},
                       {QStringLiteral("horainicio"), QStringLiteral("Hora inicio")}});
    menu(grdOS, QStringLiteral("Finalizar OS"), [this] { FinalizarOS(); });
    abas->addTab(grdOS, QStringLiteral("Lista de \"OS\" Abertas"));
    Atualiza();
}

void TfrmFinalizaOS::Atualiza()
{
    // Newest first; the code settles the order among those of the same date.
    grdOS->carrega(QStringLiteral("SELECT codos, data, lote, qtpedidos, vlliquido, usuario, hora, status, usuarioinicio,"
                                  " dtinicio, horainicio FROM cados WHERE status = 'P' ORDER BY data DESC, codos DESC"));
}

void TfrmFinalizaOS::FinalizarOS()
{
    const QSqlRecord r = grdOS->registroAtual();
    if (r.isEmpty()) {
        Dialogs::warning(QStringLiteral("Não há \"OS\" selecionada."), QStringLiteral("Atenção"));
        return;
    }
    if (!Dialogs::question(QStringLiteral("Deseja realmente encerrar essa OS?"), QStringLiteral("Pergunta")))
        return;
    try {
        FinalizaOS(r.value(QStringLiteral("codos")).toInt());
    } catch (const RecusaProducao &e) {
        // The refusal is told apart by its text, so kSemItensFinaliza must stay exactly what
        // FinalizaOS throws. That case is shown as information and any other as a warning; both go
        // on to reload the list.
        if (e.mensagem() == kSemItensFinaliza)
            Dialogs::information(e.mensagem(), QStringLiteral("Informação"));
        else
            Dialogs::warning(e.mensagem(), QStringLiteral("Atenção"));
    }
    Atualiza();
}

// Shows the orders of one load with their count and total. Everything is loaded here once, so the
// screen shows the load as it was when opened.
TfrmRelPedOS::TfrmRelPedOS(int codlote, QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmRelPedOS"));
    setWindowTitle(QStringLiteral("Relação de Pedids da OS"));
    // As in TfrmRelItensMateria, the dialog is built on the stack by its caller and must not be
    // deleted on closing.
    setAttribute(Qt::WA_DeleteOnClose, false);
    barra(this, {});
    auto *corpo = new QVBoxLayout(Panel2);
    auto *cab = new QHBoxLayout;
    lblLote = new QLabel;
    lblLote->setObjectName(QStringLiteral("lblLote"));
    lblQtde = new QLabel;
    lblQtde->setObjectName(QStringLiteral("lblQtde"));
    lblTotal = new QLabel;
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    cab->addWidget(new QLabel(QStringLiteral("Pedidos do Lote...:")));
    cab->addWidget(lblLote, 1);
    cab->addWidget(new QLabel(QStringLiteral("Qtde. de Pedidos:")));
    cab->addWidget(lblQtde);
    cab->addWidget(new QLabel(QStringLiteral("Total dos Pedidos:")));
    cab->addWidget(lblTotal);
    corpo->addLayout(cab);
    grdPedidos = new GradeLista;
    grdPedidos->setObjectName(QStringLiteral("grdPedidos"));
    grdPedidos->setColunas({{QStringLiteral("numped"), QStringLiteral("Pedido")},
                            {QStringLiteral("dtpedido"), QStringLiteral("Dt. Pedido")},
                            {QStringLiteral("codcli"), QStringLiteral("Código")},
                            {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                            {QStringLiteral("vlliquido"), QStringLiteral("Total"), QStringLiteral("##,##0.00")}});
    corpo->addWidget(grdPedidos, 1);
    // The left join keeps an order whose customer is not registered, with an empty name; an inner
    // join would drop it from the list and so from the count and total below.
    grdPedidos->carrega(QStringLiteral("SELECT p.numped, p.dtpedido, p.codcli, c.cliente, p.vlliquido FROM pedido AS p"
                                       " LEFT JOIN cadcliente AS c ON c.codcli = p.codcli WHERE p.lote = ?"
                                       " ORDER BY c.cliente, p.numped"),
                        {codlote});
    lblLote->setText(Db::scalar(QStringLiteral("SELECT lote FROM cadlote WHERE codlote = ?"), {codlote}).toString());
    // The total is summed from the rows shown, in centavos.
    SomaDinheiro total;
    for (const QSqlRecord &r : grdPedidos->modelo()->registros())
        total.soma(r.value(QStringLiteral("vlliquido")).toDouble());
    // Count and total both come from the grid's rows, so they agree with the list and with each
    // other.
    lblQtde->setText(QString::number(grdPedidos->quantidade()));
    lblTotal->setText(total.texto());
}

// Lists the orders of status 'P' for consultation, with the same columns as the generator's list
// but loaded only once, when the screen opens.
TfrmRelOSPendentes::TfrmRelOSPendentes(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmRelOSPendentes"));
    setWindowTitle(QStringLiteral("Relação de OS's Pendentes"));
    barra(this, {});
    auto *corpo = new QVBoxLayout(Panel2);
    grdOS = new GradeLista;
    grdOS->setObjectName(QStringLiteral("grdOS"));
    grdOS->setColunas(colunasOS());
    corpo->addWidget(grdOS);
    connect(grdOS, &GradeLista::escolhido, this, [this] { AbreOS(); });
    // The same status that TfrmFinalizaOS lists, here in ascending order of code.
    grdOS->carrega(QStringLiteral("SELECT codos, data, lote, qtpedidos, vlliquido, status FROM cados WHERE status = 'P'"
                                  " ORDER BY codos"));
}

// Opens the materials of the current order. Unlike TfrmGeradorOS::AbreOS, it does not reload the
// list when the dialog closes.
void TfrmRelOSPendentes::AbreOS()
{
    const QSqlRecord r = grdOS->registroAtual();
    if (r.isEmpty()) {
        Dialogs::warning(QStringLiteral("Não existe OS selecionada."), QStringLiteral("Atenção"));
        return;
    }
    TfrmRelMateriaisUsados tela(r.value(QStringLiteral("codos")).toInt(), this);
    tela.exec();
}
