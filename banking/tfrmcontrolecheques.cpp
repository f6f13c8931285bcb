/*
 * Lists cheques by state, period and typed text, and moves a chosen cheque from one state to
 * another. Pesquisa turns the state and period controls into the list's filter, while the typed
 * text goes through the list's own search box. The four menu commands for a single cheque all pass
 * through move, which checks, asks, writes, and then reloads the list on the same cheque. Opening
 * a row shows that cheque's ledger in a second, read-only window. Several constant lists are
 * matched by position with radio buttons, so their order matters.
 */
#include "tfrmcontrolecheques.h"

#include "impressoescheques.h"

#include "acoesprincipal.h"
#include "ajudaslista.h"
#include "recusa.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "shell/campos.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"
#include "shell/relatoriotexto.h"

#include <QComboBox>
#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include "platform/textpage.h"
#include "shell/session.h"

#include <QLabel>
#include <QSqlField>
#include <QSqlRecord>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QComboBox>
#include <QRadioButton>

namespace {

// One entry per button of rgFiltros, found by the button's index. The constructor registers each
// entry as a search column of the list and builds the captions in the same loop.
struct FiltroCheque
{
    const char *item;
    // Passed to setSearchColumn when the button is clicked, so it must be a column of both views
    // the list may read.
    const char *coluna;
    const char *prompt;
};
// The columns a text may search: fixed here, never taken from outside.
const FiltroCheque kFiltrosCheque[] = {
    {"Correntista", "correntista", "Digite o nome do Correntista:"},
    {"Cliente", "cliente", "Digite o nome do Cliente:"},
    {"CPF", "cpf", "Digite o CPF do Correntista:"},
    {"CNPJ", "cnpj", "Digite o CNPJ do Correntista:"},
    {"Nº Cheque", "numcheque", "Digite o número do Cheque:"},
    {"Pedido", "numped", "Digite o número do Pedido:"},
    {"Histórico", "historico", "Digite o Histórico:"},
};
// Captions of rgSituacao. Each one shares its position with a code in kCodigosSituacao, so the two
// lists must be changed together.
const QStringList kSituacoes = {QStringLiteral("Custodiado"), QStringLiteral("Devolvido 1ª Vez"),
                                QStringLiteral("Devolvido 2ª Vez"), QStringLiteral("Depositado"),
                                QStringLiteral("Todos"), QStringLiteral("Pgto. de Fornecedor")};
const QStringList kCodigosSituacao = {QStringLiteral("CC"),  QStringLiteral("CD1"), QStringLiteral("CD2"),
                                      QStringLiteral("CDP"), QString(),             QStringLiteral("PF")};
constexpr int kTodasSituacoes = 4;
// Position of the "Cliente" entry in kFiltrosCheque, used for the opening choice.
constexpr int kFiltroCliente = 1;

} // namespace

// Sets up the list, the controls and the connections, fills in missing states, and then chooses
// the opening filters and searches once. The search comes last because it reads all the filter
// controls.
TfrmControleCheques::TfrmControleCheques(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmControleCheques"));
    setWindowTitle(QStringLiteral("Controle de Cheques"));
    lista = new SearchList(Panel2);
    lista->setTable(QStringLiteral("vw_controlecheques"), QStringLiteral("codrec"));
    lista->addColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"));
    lista->addColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"));
    lista->addColumn(QStringLiteral("correntista"), QStringLiteral("Correntista"));
    lista->addColumn(QStringLiteral("numped"), QStringLiteral("Pedido"));
    lista->addColumn(QStringLiteral("parcela"), QStringLiteral("Parc."));
    lista->addColumn(QStringLiteral("vlliq"), QStringLiteral("Valor"), QStringLiteral("##,##0.00"));
    lista->addColumn(QStringLiteral("numcheque"), QStringLiteral("Nº Cheque"));
    // Besides being shown, this column is read back from the row by coresDaLinha, by the printed
    // list and by move, so it must not be dropped from the list.
    lista->addColumn(QStringLiteral("StatusCH"), QStringLiteral("Sit."));
    lista->addColumn(QStringLiteral("dtfaturamento"), QStringLiteral("Faturamento"));
    lista->addColumn(QStringLiteral("dtquitacao"), QStringLiteral("Quitação"));
    lista->addColumn(QStringLiteral("numbanco"), QStringLiteral("Nº Banco"));
    lista->addColumn(QStringLiteral("cpf"), QStringLiteral("CPF"));
    lista->addColumn(QStringLiteral("cnpj"), QStringLiteral("CNPJ"));
    lista->addColumn(QStringLiteral("historico"), QStringLiteral("Histórico"));
    // Whose cheque each line is: read with the line and checked by a move from
    // it, never shown (the customer's name is).
    lista->addColumn(QStringLiteral("codcli"), QStringLiteral("Cód. Cliente"));
    // Collected in the same loop that registers the search columns, so button i always stands for
    // kFiltrosCheque[i].
    QStringList itensFiltro;
    for (const FiltroCheque &f : kFiltrosCheque) {
        lista->addSearchColumn(QLatin1String(f.coluna), QString::fromUtf8(f.item), QString::fromUtf8(f.prompt),
                               QStringLiteral("ordem"));
        itensFiltro << QString::fromUtf8(f.item);
    }
    // Ordered by due date, then customer: pages are found by the due date's
    // index and only their dates' rows are sorted by the customer. With no
    // text typed the rows are read from the cheque lines in due-date order;
    // a typed text (a name, a number) is looked up the other way round.
    lista->setGroupedOrder(QStringLiteral("ordem"), QStringLiteral("ordemvenc"));
    // The function picks the view for a given text: 0 selects the first alternative named here,
    // and -1 stays with the view given to setTable. Both views must offer the same columns, since
    // the filter and the grid do not change with the choice.
    lista->setTableChoice({QStringLiteral("vw_controlecheques_venc")},
                          [](const QString &texto) { return texto.isEmpty() ? 0 : -1; });
    // The radio group rgFiltros takes the place of the list's own column chooser.
    lista->cbxPesquisa->hide();
    // The prompt, the box and the grid are the list's own widgets, only placed elsewhere in this
    // window. Typing is therefore handled by the list, and no textChanged connection is made here.
    lblPesquisa = lista->lblPesquisa;
    edtPesquisa = lista->edtPesquisa;
    DBGrid1 = lista->DBGrid1;
    DBGrid1->setToolTip(QStringLiteral("Clique o botão direito para fazer as movimentações no cheque ou um duplo clique"
                                       " para detalhar o cheque."));
    // The delegate asks for the colours by row number, so they follow the row's current data. A
    // view does not take ownership of its delegate, hence this window as the parent.
    DBGrid1->setItemDelegate(new DelegateCoresLinha([this](int l) { return coresDaLinha(l); }, this));
    DBGrid1->setColumnHidden(lista->columnIndex(QStringLiteral("codcli")), true);

    btnManutencao = CriaBotao(Panel1, "btnManutencao", QStringLiteral("Manutenção de Cheques"));
    btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Imprimir"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    d1 = CampoData(Panel1, "d1");
    d2 = CampoData(Panel1, "d2");
    // Pesquisa and btnImprimirClick rely on these positions: 0 filters by billing date, 1 by due
    // date, and 2 ignores the period.
    rgDatas = new GrupoOpcoes("rgDatas", QStringLiteral("Filtro Datas:"),
                              {QStringLiteral("Faturamento"), QStringLiteral("Vencimento"), QStringLiteral("Todos")}, 1,
                              Panel1);
    rgFiltros = new GrupoOpcoes("rgFiltros", QStringLiteral("Filtros:"), itensFiltro, 2, Panel1);
    rgSituacao = new GrupoOpcoes("rgSituacao", QStringLiteral("Situação:"), kSituacoes, 2, Panel1);

    // The search prompt stands over its box, the period under them and
    // the date filter it belongs to (a period is wider than a prompt at a
    // large font); the buttons are a column of their own at the right.
    auto *top = new QGridLayout(Panel1);
    top->addWidget(lblPesquisa, 0, 0);
    top->addWidget(edtPesquisa, 1, 0);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Período:"), Panel1));
    periodo->addWidget(d1);
    periodo->addWidget(d2);
    periodo->addStretch(1);
    top->addLayout(periodo, 2, 0, 1, 2);
    top->addWidget(rgDatas, 0, 1, 2, 1);
    top->addWidget(rgFiltros, 0, 2, 3, 1);
    top->addWidget(rgSituacao, 0, 3, 3, 1);
    top->addWidget(btnSair, 0, 4);
    top->addWidget(btnManutencao, 1, 4);
    top->addWidget(btnImprimir, 2, 4);
    lblPesquisa->setParent(Panel1);
    edtPesquisa->setParent(Panel1);

    auto *legenda = new QGridLayout;
    const QStringList codigos = {
        QStringLiteral("CP = cheque pre-datado"),         QStringLiteral("CA = cheque avista"),
        QStringLiteral("CDC = cheque devolvido ao cliente"), QStringLiteral("CC = cheque custodiado"),
        QStringLiteral("CD1= cheque devolvido 1ª vez"),   QStringLiteral("PF = pagamento Fornecedor"),
        QStringLiteral("CD2= cheque devolvido 2ª vez"),   QStringLiteral("CDP= cheque depositado"),
        QStringLiteral("RM = cheque recebido em mãos")};
    // Fills the legend downwards, four rows to a column: index 5 goes to row 1 of column 1, and
    // index 8 to row 0 of column 2.
    for (int i = 0; i < codigos.size(); ++i)
        legenda->addWidget(new QLabel(codigos.at(i), Panel2), i % 4, i / 4);
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(DBGrid1, 1);
    corpo->addWidget(lista->lblQuantidade);
    corpo->addLayout(legenda);

    // The grid sends the request for the menu only under this policy.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(DBGrid1);
    // This entry and the next start an action of the main window by name and pass it no cheque.
    // The four after them work on the current row.
    connect(PopupMenu1->addAction(QStringLiteral("Depósito de Cheques")), &QAction::triggered, this,
            [] { ExecutaAcaoPrincipal(QStringLiteral("OpDepositoCheque")); });
    connect(PopupMenu1->addAction(QStringLiteral("Custódia de Cheques")), &QAction::triggered, this,
            [] { ExecutaAcaoPrincipal(QStringLiteral("OpCustodia")); });
    connect(PopupMenu1->addAction(QStringLiteral("Devolver")), &QAction::triggered, this, [this] { Devolver2Click(); });
    connect(PopupMenu1->addAction(QStringLiteral("Receber em Mãos")), &QAction::triggered, this,
            [this] { ReceberemMos2Click(); });
    connect(PopupMenu1->addAction(QStringLiteral("Retirada de Custódia")), &QAction::triggered, this,
            [this] { RetirardeCustodia1Click(); });
    connect(PopupMenu1->addAction(QStringLiteral("Retirada de Depósito")), &QAction::triggered, this,
            [this] { RetiradadeDeposito1Click(); });
    // The point arrives in viewport coordinates, so it is the viewport that maps it to the screen.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    connect(btnManutencao, &QPushButton::clicked, this,
            [] { ExecutaAcaoPrincipal(QStringLiteral("OpManutencaoCheques")); });
    connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    // Activating a row hands over its key, which is the codrec the details window loads.
    connect(lista, &SearchList::activated, this, [this](const QVariant &k) { AbreDetalhes(k.toLongLong()); });
    connect(lista, &SearchList::failed, this, [](const QString &m) { Dialogs::error(m); });
    // The search column is changed before Pesquisa, so the reload already looks for the typed text
    // in the new column.
    connect(rgFiltros, &GrupoOpcoes::clicked, this, [this](int i) {
        lista->setSearchColumn(QLatin1String(kFiltrosCheque[i].coluna));
        lblPesquisa->setText(QString::fromUtf8(kFiltrosCheque[i].prompt));
        Pesquisa();
    });
    connect(rgDatas, &GrupoOpcoes::clicked, this, [this] { Pesquisa(); });
    connect(rgSituacao, &GrupoOpcoes::clicked, this, [this] { Pesquisa(); });
    AoSairDoCampo(d1, [this](QWidget *) { Pesquisa(); });
    AoSairDoCampo(d2, [this](QWidget *) { Pesquisa(); });

    // A cheque line without a state (a kind changed to cheque later, an
    // imported line) gets one, so every move can take it.
    try {
        // Runs before the first search, so the opening list already shows the states filled in
        // here.
        PreencheSituacoes();
    } catch (const Db::Error &e) {
        // An error is reported but does not stop the window from opening; the list is still loaded
        // below.
        Dialogs::error(e.message());
    }
    // Opening lists every cheque billed in the last 365 days, by customer.
    d1->setDate(Clock::today().addDays(-365));
    d2->setDate(Clock::today());
    // The column and the prompt are set by hand next to the button, as the handler of rgFiltros
    // does on a click. Changing the opening filter means changing all three together.
    rgFiltros->setItemIndex(kFiltroCliente);
    lista->setSearchColumn(QStringLiteral("cliente"));
    lblPesquisa->setText(QString::fromUtf8(kFiltrosCheque[kFiltroCliente].prompt));
    rgSituacao->setItemIndex(kTodasSituacoes);
    // Index 0 applies the period to the billing date, which the two dates set above need in order
    // to have any effect.
    rgDatas->setItemIndex(0);
    Pesquisa();
}

// Returns false when the period cannot be read, and then leaves the list as it was. The typed text
// is not handled here, since the list adds its own search condition.
bool TfrmControleCheques::Pesquisa()
{
    QStringList cond;
    QVariantList v;
    const QString situacao = kCodigosSituacao.value(rgSituacao->itemIndex());
    if (!situacao.isEmpty()) {
        cond << QStringLiteral("StatusCH = ?");
        v << situacao;
    }
    const int datas = rgDatas->itemIndex();
    if (datas == 0 || datas == 1) {
        const auto p = LePeriodo(d1, d2);
        if (!p)
            return false;
        // Both ends are included, so cheques dated on the first or on the last day of the period
        // are listed.
        cond << (datas == 0 ? QStringLiteral("dtfaturamento BETWEEN ? AND ?")
                            : QStringLiteral("dtvencimento BETWEEN ? AND ?"));
        // Appended after the state, in the order of the placeholders. With a state and a period
        // chosen, v holds three values: state, start, end.
        v << p->inicio << p->fim;
    }
    // With no condition the filter is an empty text, and the list is limited only by its own
    // search.
    lista->setFilter(cond.join(QStringLiteral(" AND ")), v);
    lista->refresh();
    return true;
}

// Searches again before printing, so the paper agrees with the controls even if one was changed
// since the last search. An unreadable period ends the print here.
void TfrmControleCheques::btnImprimirClick()
{
    if (!Pesquisa())
        return;
    // The print is of the whole selection: the list reads it to its end.
    while (lista->canFetchMore())
        lista->fetchMore();
    // The nine columns handed to the report, by name. Each must also be a column of the list,
    // because the values are taken from there and not from a new query.
    static const QStringList colunas = {QStringLiteral("dtvencimento"), QStringLiteral("cliente"),
                                        QStringLiteral("numped"),       QStringLiteral("numcheque"),
                                        QStringLiteral("numbanco"),     QStringLiteral("StatusCH"),
                                        QStringLiteral("dtfaturamento"), QStringLiteral("dtquitacao"),
                                        QStringLiteral("vlliq")};
    QList<QSqlRecord> linhas;
    // Counts the loaded rows only, so it has to come after the loop that fetches the remaining
    // pages.
    linhas.reserve(lista->rowCount());
    for (int i = 0; i < lista->rowCount(); ++i) {
        QSqlRecord r;
        // The field is appended first because setValue by name has no effect on a record that
        // lacks that field.
        for (const QString &c : colunas) {
            r.append(QSqlField(c));
            r.setValue(c, lista->valueAt(i, c));
        }
        linhas << r;
    }
    // Uses the same test as Pesquisa, so the heading names a period only when one was applied. For
    // due dates it reads "Vencimento: ", the first date, " a " and the second.
    const int datas = rgDatas->itemIndex();
    const QString filtroDatas = datas == 0 || datas == 1
                                    ? rgDatas->botao(datas)->text() + QStringLiteral(": ") + d1->text()
                                          + QStringLiteral(" a ") + d2->text()
                                    : QStringLiteral("Todos sem filtro de datas");
    // With no button chosen the index is -1; it is raised to 0 so that the table is not read
    // before its start.
    const int filtro = std::max(0, rgFiltros->itemIndex());
    TextPrinter rd;
    // The three heading lines tell which dates, state and text selected the printed rows.
    ImprimeRelacaoCheques(rd, linhas,
                          {filtroDatas,
                           QStringLiteral("Situação: ") + kSituacoes.value(rgSituacao->itemIndex()),
                           QString::fromUtf8(kFiltrosCheque[filtro].item) + QStringLiteral(": ") + edtPesquisa->text()},
                          Session::NomeUsuario);
}

// Called by the grid's delegate for a row. A row that meets neither test returns the default
// colours of CoresLinhaCheque.
CoresLinhaCheque TfrmControleCheques::coresDaLinha(int linha) const
{
    CoresLinhaCheque c;
    // Compares the whole text: a history with anything before or after these words is not painted
    // red.
    if (lista->valueAt(linha, QStringLiteral("historico")).toString() == QLatin1String("CHEQUE DEVOLVIDO")) {
        c.fundo = Qt::red;
        c.letra = Qt::white;
    }
    // Tested last so that it wins: a cheque in state CDC whose history is also "CHEQUE DEVOLVIDO"
    // comes out blue, not red. The state is trimmed first, so padding does not prevent the match.
    if (lista->valueAt(linha, QStringLiteral("StatusCH")).toString().trimmed() == QLatin1String("CDC")) {
        c.fundo = Qt::blue;
        c.letra = Qt::white;
    }
    return c;
}

// F5 shows the CNPJ column and F8 hides it; true marks the key as handled. Other keys go on to the
// base window.
bool TfrmControleCheques::FormKeyDown(QKeyEvent *event)
{
    const int cnpj = lista->columnIndex(QStringLiteral("cnpj"));
    if (event->key() == Qt::Key_F5 || event->key() == Qt::Key_F8) {
        DBGrid1->setColumnHidden(cnpj, event->key() == Qt::Key_F8);
        return true;
    }
    return TfrmModelo::FormKeyDown(event);
}

// Finds a cheque again by its key, since its row number may be different after a reload.
void TfrmControleCheques::posicionaEm(qint64 codrec)
{
    PosicionaNaLista(lista, DBGrid1, codrec);
}

// The common path of the four cheque commands. It notes the cheque as displayed, checks the rule
// against the database, asks the user, writes through MoveCheque, and reloads the list. Only a
// completed move shows the success text.
void TfrmControleCheques::move(MovimentoCheque m, const QString &pergunta, const QString &sucesso)
{
    // Both are needed: the key identifies the cheque, and the row gives the displayed values. If
    // either is missing, nothing happens.
    const QModelIndex atual = DBGrid1->currentIndex();
    const QVariant k = lista->currentKey();
    if (!k.isValid() || !atual.isValid())
        return;
    const qint64 codrec = k.toLongLong();
    // The cheque as the list shows it: the move refuses it when its value,
    // customer or state changed at another workstation since it was read.
    ChequeMovido cheque{codrec};
    // Taken before the question is asked, so the values stay those the user saw, however long the
    // answer takes.
    cheque.lido = LidoNaTela::Valor{codrec, Centavos(lista->valueAt(atual.row(), QStringLiteral("vlliq")).toDouble()),
                                    lista->valueAt(atual.row(), QStringLiteral("codcli")).toLongLong()};
    // The state as displayed, kept apart from estado below, which is read from the database at
    // this moment.
    cheque.estadoLido = lista->valueAt(atual.row(), QStringLiteral("StatusCH")).toString();
    // Refused before the question, from the line as it stands now; the move
    // asks again under its lock.
    const QString estado =
        Db::scalar(QStringLiteral("SELECT StatusCH FROM contasreceber WHERE codrec = ?"), {codrec}).toString().trimmed();
    // This decision alone allows or refuses the move. The state read above only chooses the kind
    // of message for a refusal.
    const DecisaoCheque d = DecisaoAtual(codrec, m);
    if (!d.permitido) {
        // A refused withdrawal is shown as plain information, unless the cheque is in state CDC. A
        // withdrawal from custody refused on a CDP cheque informs, on a CDC cheque it warns, and
        // the other two moves warn in either case.
        const bool retirada = m == MovimentoCheque::RetiradaCustodia || m == MovimentoCheque::RetiradaDeposito;
        if (retirada && estado != QLatin1String("CDC"))
            Dialogs::information(d.recusa, QStringLiteral("Atenção"));
        else
            Dialogs::warning(d.recusa, QStringLiteral("Atenção"));
        return;
    }
    // Nothing has been written up to this point, so answering no leaves the cheque as it was.
    if (!Dialogs::question(pergunta, QStringLiteral("Atenção")))
        return;
    try {
        MoveCheque(cheque, m);
    } catch (const RecusaCheque &e) {
        // Handled apart from the other refusals: the list is reloaded and put back on the same
        // cheque, so the user sees its present data before trying again.
        Dialogs::warning(e.mensagem() + QStringLiteral(" Nada foi gravado."), QStringLiteral("Atenção"));
        lista->refresh();
        posicionaEm(codrec);
        return;
    } catch (const Recusa &e) {
        // Here, as with a database error, the message is shown and the list stays as it is.
        Dialogs::warning(e.mensagem(), QStringLiteral("Atenção"));
        return;
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
        return;
    }
    // The reload must come before the positioning, which looks for the cheque among the new rows.
    // With a state filter on, the moved cheque may no longer belong to the list.
    lista->refresh();
    posicionaEm(codrec);
    // An empty text means the move ends without a message, and the reloaded row is the only sign
    // of it.
    if (!sucesso.isEmpty())
        Dialogs::information(sucesso, QStringLiteral("Informação"));
}

// Gives no success text of its own, like the two withdrawals below.
void TfrmControleCheques::Devolver2Click()
{
    move(MovimentoCheque::DevolucaoBanco, QStringLiteral("Deseja colocar este cheque como devolvido?"));
}

// The only one of the four commands that passes a success text, so the user is told that the title
// was settled.
void TfrmControleCheques::ReceberemMos2Click()
{
    move(MovimentoCheque::RecebidoEmMaos, QStringLiteral("Tem de que quer receber este título em mãos?"),
         QStringLiteral("Título baixado com sucesso."));
}

void TfrmControleCheques::RetirardeCustodia1Click()
{
    move(MovimentoCheque::RetiradaCustodia, QStringLiteral("Deseja retirar da Custódia?"));
}

void TfrmControleCheques::RetiradadeDeposito1Click()
{
    move(MovimentoCheque::RetiradaDeposito, QStringLiteral("Deseja retirar do Depósito?"));
}

// Modal, and it changes nothing, so the list is not reloaded afterwards.
void TfrmControleCheques::AbreDetalhes(qint64 codrec)
{
    TfrmDetalhesCheque d(codrec, this);
    d.exec();
}

// Loads the heading and the ledger once, while the window is built, and offers no editing.
TfrmDetalhesCheque::TfrmDetalhesCheque(qint64 codrec, QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmDetalhesCheque"));
    setWindowTitle(QStringLiteral("Detalhes do Cheque"));
    lblCliente = Rotulo(Panel1, "lblCliente");
    lblCorrentista = Rotulo(Panel1, "lblCorrentista");
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QGridLayout(Panel1);
    top->addWidget(new QLabel(QStringLiteral("Cliente:"), Panel1), 0, 0);
    top->addWidget(lblCliente, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Correntista:"), Panel1), 1, 0);
    top->addWidget(lblCorrentista, 1, 1);
    top->addWidget(btnSair, 0, 2);
    // The six headings follow the order of the fields in the ledger query below.
    DBGrid1 = new QTableWidget(0, 6, Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Histórico"), QStringLiteral("Data"), QStringLiteral("Hora"),
                                        QStringLiteral("Valor"), QStringLiteral("Cód. Usuário"), QStringLiteral("Usuário")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(DBGrid1);
    connect(btnSair, &QPushButton::clicked, this, [this] { close(); });

    // The account holder is joined with LEFT JOIN, so a cheque without one still shows its
    // customer and leaves the second label empty. If the title or its customer is not found, both
    // labels stay as they were.
    if (const auto c = Db::first(QStringLiteral("SELECT c.cliente, o.correntista FROM contasreceber r"
                                                " JOIN cadcliente c ON c.codcli = r.codcli"
                                                " LEFT JOIN cadcorrentista o ON o.codcor = r.codcor WHERE r.codrec = ?"),
                                 {codrec})) {
        lblCliente->setText(c->value(0).toString());
        lblCorrentista->setText(c->value(1).toString());
    }
    // One cheque's ledger: a handful of rows over its whole life.
    const auto linhas = Db::rows(QStringLiteral("SELECT historico, data, hora, valor, codusuario, usuario"
                                                " FROM extratocheque WHERE codrec = ? ORDER BY codextr LIMIT 1000"),
                                 {codrec});
    // Sized before the items are set, because an item outside the table's current rows is not
    // accepted.
    DBGrid1->setRowCount(linhas.size());
    for (int i = 0; i < linhas.size(); ++i) {
        const QSqlRecord &r = linhas.at(i);
        // Each field is turned into text for display. A null date or time gives an empty cell,
        // while a null amount converts to 0 and is shown as a formatted zero.
        const QStringList textos = {r.value(0).toString(), r.value(1).toDate().toString(QStringLiteral("dd/MM/yyyy")),
                                    r.value(2).toTime().toString(QStringLiteral("HH:mm:ss")),
                                    FormatFloat(QStringLiteral("##,##0.00"), r.value(3).toDouble()),
                                    r.value(4).toString(), r.value(5).toString()};
        for (int j = 0; j < textos.size(); ++j)
            DBGrid1->setItem(i, j, new QTableWidgetItem(textos.at(j)));
    }
}
