/*
 * Three windows over receivable titles work together here, tied by the title's key, codrec. The
 * first lists titles and rebuilds its filter, order and count in Pesquisa whenever a control
 * changes. Its context menu hands the current row's key to one of two modal windows: one shows and
 * prints the title's bearer history, the other records a new bearer. Both fill their heading
 * labels through preencheTitulo, so they create those labels before calling it. The constant
 * tables at the top are indexed by radio button position, which makes their order part of the
 * behaviour.
 */
#include "tfrmconsultaportador.h"

#include "impressoescheques.h"

#include "ajudaslista.h"
#include "cheques.h"

#include "platform/larguracaixa.h"
#include "platform/textpage.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "shell/campos.h"
#include "shell/fieldbinding.h"
#include "shell/grupoopcoes.h"
#include "shell/session.h"
#include "till/baixatitulo.h"
#include "platform/textointeiro.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// One entry per button of rgFiltros. The button's index is used directly as the index into
// kFiltros, and the captions are built from the same table, so entries can be reordered or added
// in one place.
struct Filtro
{
    // Caption of the radio button, turned into a QString with fromUtf8 because it holds accented
    // letters.
    const char *item;
    // Used both in the condition and as the sort column, so a new entry also needs a matching
    // addColumn in the constructor, hidden if it should not show.
    const char *coluna;
    const char *prompt;   // empty: the prompt stays as it was
    bool igual;           // compared for equality, not "begins with"
};
// The columns a text may search: fixed here, never taken from outside.
const Filtro kFiltros[] = {
    {"Cliente", "cliente", "Digite o nome do Cliente desejado:", false},
    {"Lançamento", "codrec", "Digite o Lançamento desejado:", true},
    {"Nº. Cheque", "numcheque", "Digite o Número do Cheque desejado:", false},
    {"CPF", "cpfcliente", "Digite o CPF desejado:", false},
    {"CNPJ", "cnpj", "Digite o CNPJ desejado:", false},
    {"IE", "ie", "Digite a Inscrição Estadual desejada:", false},
    {"Pedido", "numped", "", true},
};


// One entry per button of the transfer window's rgTipo, read by index. The order Banco, Cliente,
// Fornecedor, Funcionário must stay the same as the captions given there, or a code would be
// recorded under the wrong kind.
struct Tipo
{
    Portador portador;
    // Must return the code first and the name second, since CarregaPortadores reads the fields by
    // position. The rows are sorted by name before the limit, so a name after the 2000th is not
    // offered.
    const char *sql;
};
// The candidate bearers of each kind: the company's money accounts, customers,
// suppliers and employees.
const Tipo kTipos[] = {
    {Portador::Banco, "SELECT codbanco, banco FROM cadbanco ORDER BY banco LIMIT 2000"},
    {Portador::Cliente, "SELECT codcli, cliente FROM cadcliente ORDER BY cliente LIMIT 2000"},
    {Portador::Fornecedor, "SELECT codfornec, fantasia FROM cadfornec ORDER BY fantasia LIMIT 2000"},
    {Portador::Funcionario, "SELECT codfunc, nome FROM cadfunc ORDER BY nome LIMIT 2000"},
};

// Fills the heading labels shared by the history and transfer windows. All four labels must
// already exist.
void preencheTitulo(qint64 codrec, QLabel *cliente, QLabel *valor, QLabel *lancamento, QLabel *cheque)
{
    // The inner join gives no row when the title or its customer is not found. The labels, the
    // entry number included, then keep whatever they held.
    const auto r = Db::first(QStringLiteral("SELECT c.cliente, r.vlliq, r.numcheque FROM contasreceber r"
                                            " JOIN cadcliente c ON c.codcli = r.codcli WHERE r.codrec = ?"),
                             {codrec});
    if (!r)
        return;
    cliente->setText(r->value(0).toString());
    valor->setText(FormatFloat(QStringLiteral("##,##0.00"), r->value(1).toDouble()));
    lancamento->setText(QString::number(codrec));
    cheque->setText(r->value(2).toString());
}

} // namespace

// Builds the list first, then the controls, then the connections, and only at the end sets the
// starting choices and searches. Pesquisa reads every filter control and writes lblQuantidade, so
// none of them may be created after that first call.
TfrmConsultaPortador::TfrmConsultaPortador(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmConsultaPortador"));
    setWindowTitle(QStringLiteral("Consulta Portador do Título"));
    lista = new SearchList(Panel2);
    // The second argument names the key column: the value that currentKey returns and that the two
    // menu actions pass on as codrec.
    lista->setTable(QStringLiteral("vw_portadortitulos"), QStringLiteral("codrec"));
    lista->addColumn(QStringLiteral("codrec"), QStringLiteral("Lançamento"));
    lista->addColumn(QStringLiteral("numped"), QStringLiteral("Pedido"));
    lista->addColumn(QStringLiteral("parcela"), QStringLiteral("Parc."));
    lista->addColumn(QStringLiteral("codcli"), QStringLiteral("Cód.Cliente"));
    lista->addColumn(QStringLiteral("vlliq"), QStringLiteral("Valor"), QStringLiteral("##,##0.00"));
    lista->addColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"));
    lista->addColumn(QStringLiteral("cpf"), QStringLiteral("CPF"));
    lista->addColumn(QStringLiteral("cnpj"), QStringLiteral("CNPJ"));
    lista->addColumn(QStringLiteral("endereco"), QStringLiteral("Endereço"));
    lista->addColumn(QStringLiteral("cidade"), QStringLiteral("Cidade"));
    lista->addColumn(QStringLiteral("bairro"), QStringLiteral("Bairro"));
    lista->addColumn(QStringLiteral("uf"), QStringLiteral("UF"));
    lista->addColumn(QStringLiteral("numcheque"), QStringLiteral("Nº Cheque"));
    lista->addColumn(QStringLiteral("nomemoeda"), QStringLiteral("Moeda"));
    // Searched and sorted by, not shown.
    lista->addColumn(QStringLiteral("cpfcliente"), QStringLiteral("CPF do Cliente"));
    lista->addColumn(QStringLiteral("ie"), QStringLiteral("IE"));
    // The text is this screen's own (some filters compare for equality): the
    // list's search edit stays empty and hidden, its condition is the filter.
    lista->addSearchColumn(QStringLiteral("codrec"));
    lista->lblPesquisa->hide();
    lista->edtPesquisa->hide();
    lista->cbxPesquisa->hide();
    // The count is shown on the tool bar; the list's own would lie over the grid.
    lista->lblQuantidade->hide();
    // The grid belongs to the list. This pointer is only a shorter way to reach it, for the
    // layout, the hidden columns and the menu.
    DBGrid1 = lista->DBGrid1;
    // Columns are found by name rather than by number, so adding or moving an addColumn above does
    // not hide the wrong one.
    for (const char *c : {"cpfcliente", "ie"})
        DBGrid1->setColumnHidden(lista->columnIndex(QLatin1String(c)), true);

    // The prompt of each filter, whole: the box beside it keeps its place
    // whichever is shown.
    QStringList prompts;
    // An entry with an empty prompt, such as Pedido, adds nothing here, because it never puts a
    // text of its own in the label.
    for (const Filtro &f : kFiltros)
        if (*f.prompt)
            prompts << QString::fromUtf8(f.prompt);
    lblPesquisa = Legenda(Panel1, "lblPesquisa", prompts);
    edtPesquisa = new QLineEdit(Panel1);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    ForcaMaiusculas(edtPesquisa);
    DimensionaCaixaTexto(edtPesquisa);   // a search shows its 20 characters
    lblQuantidade = Legenda(Panel1, "lblQuantidade");
    QStringList itens;
    // Built in table order, so button i of the group always stands for kFiltros[i].
    for (const Filtro &f : kFiltros)
        itens << QString::fromUtf8(f.item);
    rgFiltros = new GrupoOpcoes("rgFiltros", QStringLiteral("Filtros:"), itens, 2, Panel1);
    rgTipo = new GrupoOpcoes("rgTipo", QStringLiteral("Tipo:"),
                             {QStringLiteral("Somente Abertos"), QStringLiteral("Somente Quitados"), QStringLiteral("Todos")},
                             1, Panel1);
    chkCheques = new QCheckBox(QStringLiteral("Somente Cheques"), Panel1);
    chkCheques->setObjectName(QStringLiteral("chkCheques"));
    chkCheques->setChecked(true);
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    // The prompt, the box and the count are stacked in column 0, and both radio groups span those
    // three rows beside them.
    auto *top = new QGridLayout(Panel1);
    top->addWidget(lblPesquisa, 0, 0);
    top->addWidget(edtPesquisa, 1, 0);
    top->addWidget(lblQuantidade, 2, 0);
    top->addWidget(rgFiltros, 0, 1, 3, 1);
    top->addWidget(rgTipo, 0, 2, 3, 1);
    top->addWidget(chkCheques, 0, 3);
    top->addWidget(btnSair, 1, 3);
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(DBGrid1, 1);

    // Qt emits customContextMenuRequested only under this policy. Without it the menu below would
    // never open.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(DBGrid1);
    connect(PopupMenu1->addAction(QStringLiteral("Ver extrato")), &QAction::triggered, this, [this] { VerExtrato(); });
    connect(PopupMenu1->addAction(QStringLiteral("Alterar Portador")), &QAction::triggered, this,
            [this] { AlterarPortador(); });
    // For a scrolling view the signal's point is relative to the viewport, not to the whole
    // widget. Mapping it from the grid itself would shift the menu by the size of the headers.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    // Every change of the text runs a new search, so there is no separate search button.
    connect(edtPesquisa, &QLineEdit::textChanged, this, [this] { Pesquisa(); });
    // Pesquisa takes the chosen filter from the group itself, while the prompt is picked with the
    // index the signal carries.
    connect(rgFiltros, &GrupoOpcoes::clicked, this, [this](int i) {
        Pesquisa();
        if (*kFiltros[i].prompt)
            lblPesquisa->setText(QString::fromUtf8(kFiltros[i].prompt));
    });
    connect(rgTipo, &GrupoOpcoes::clicked, this, [this] { Pesquisa(); });
    connect(chkCheques, &QCheckBox::clicked, this, [this] { Pesquisa(); });
    connect(lista, &SearchList::failed, this, [](const QString &m) { Dialogs::error(m); });
    connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
    // The opening state is the customer filter, with index 2 of rgTipo adding no settlement
    // condition. As chkCheques was checked above, the first list holds cheques only, both open and
    // settled.
    rgFiltros->setItemIndex(0);
    rgTipo->setItemIndex(2);
    Pesquisa();
}

// Turns the state of the controls into one SQL condition and reloads the list. Typed text travels
// only as a bound value; the column name comes from kFiltros.
void TfrmConsultaPortador::Pesquisa()
{
    // Needs a button to be chosen, as the index goes straight into the table. The constructor sets
    // one before its own call.
    const Filtro &f = kFiltros[rgFiltros->itemIndex()];
    // A column name cannot be bound as a parameter and is joined into the SQL text, so it goes
    // through checkedName first.
    const QString coluna = Db::checkedName(QLatin1String(f.coluna));
    QStringList cond;
    QVariantList v;
    // The entry and order numbers are compared whole: typing 12 under Lançamento does not bring
    // 120, while under Nº. Cheque the same text is matched as the beginning of the number.
    if (f.igual) {
        cond << coluna + QStringLiteral(" = ?");
        v << edtPesquisa->text();
    } else {
        cond << coluna + QStringLiteral(" LIKE ? ESCAPE '!'");
        // The pattern and the condition above belong together: the ESCAPE clause names '!' as the
        // escape character, so ComecaCom has to build its pattern with that same character.
        v << ComecaCom(edtPesquisa->text());
    }
    // A title counts as open while its settlement date is null. Index 0 keeps the open ones, 1 the
    // settled ones, and 2 adds no condition.
    if (rgTipo->itemIndex() == 0)
        cond << QStringLiteral("dtquitacao IS NULL");
    else if (rgTipo->itemIndex() == 1)
        cond << QStringLiteral("dtquitacao IS NOT NULL");
    if (chkCheques->isChecked())
        cond << QStringLiteral("tipomoeda = 'CH'");
    // The only placeholder is the one for the searched text, so v holds exactly one value. A
    // further condition with a placeholder must append its value in the same order.
    lista->setFilter(cond.join(QStringLiteral(" AND ")), v);
    // The order follows the searched column, so choosing another filter also re-sorts the list.
    lista->sortBy(QLatin1String(f.coluna), true);
    // The count is read after the filter is in place. It is padded to at least two digits: 7 shows
    // as "Quantidade: 07", and 123 stays "Quantidade: 123".
    lblQuantidade->setText(QStringLiteral("Quantidade: %1").arg(lista->totalCount(), 2, 10, QLatin1Char('0')));
}

// Opens the history of the current row, and does nothing when there is no current row. The window
// lives on the stack: exec blocks until it closes, and it is destroyed on return.
void TfrmConsultaPortador::VerExtrato()
{
    const QVariant k = lista->currentKey();
    if (!k.isValid())
        return;
    TfrmExtratoPortador e(k.toLongLong(), this);
    e.exec();
}

// Works like VerExtrato, but for recording a bearer. The outcome is not passed back; a history
// opened afterwards reads the bearer rows again from the database.
void TfrmConsultaPortador::AlterarPortador()
{
    const QVariant k = lista->currentKey();
    if (!k.isValid())
        return;
    TfrmTransferenciaPortador t(k.toLongLong(), this);
    t.exec();
}

// ---------------------------------------------------------------------------

TfrmExtratoPortador::TfrmExtratoPortador(qint64 codrec, QWidget *owner) : TfrmModelo(owner)
{
    // Everything is loaded once, while the window is built. Printing later takes its text from
    // these labels and the grid, not from a second query.
    setObjectName(QStringLiteral("frmExtratoPortador"));
    setWindowTitle(QStringLiteral("Extrato do Título"));
    lblCliente = Rotulo(Panel1, "lblCliente");
    lblValor = Rotulo(Panel1, "lblValor");
    lblLancamento = Rotulo(Panel1, "lblLancamento");
    lblNumCheque = Rotulo(Panel1, "lblNumCheque");
    btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Imprimir"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QFormLayout(Panel1);
    top->addRow(QStringLiteral("Cliente:"), lblCliente);
    top->addRow(QStringLiteral("Valor:"), lblValor);
    top->addRow(QStringLiteral("Nº Cheque:"), lblNumCheque);
    top->addRow(QStringLiteral("Lançamento:"), lblLancamento);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnSair);
    top->addRow(botoes);
    // Starts with no rows. The seven headings follow the query's fields from the second one on,
    // since the first, CodPortador, only serves the ordering.
    DBGrid1 = new QTableWidget(0, 7, Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("PORTADOR"), QStringLiteral("Tp. Portador"),
                                        QStringLiteral("DtPorte"), QStringLiteral("HrPorte"), QStringLiteral("Historico"),
                                        QStringLiteral("CodUsuario"), QStringLiteral("Usuario")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(DBGrid1);
    connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    // Must come after the four labels are created and before printing, which reads them back.
    preencheTitulo(codrec, lblCliente, lblValor, lblLancamento, lblNumCheque);
    // The order number is not shown in this window; it is kept for the heading of the printed
    // history.
    m_pedido = Db::scalar(QStringLiteral("SELECT numped FROM contasreceber WHERE codrec = ?"), {codrec}).toString();

    // Bank rows are not shown; an employee row shows only when it names an
    // employee, or when it is the administrator's with no one named.
    const auto linhas = Db::rows(
        QStringLiteral(
            "SELECT * FROM ("
            " SELECT p.CodPortador, f.nome AS PORTADOR, 'FUNCIONÁRIO' AS TIPO, p.DtPorte, p.HrPorte, p.Historico,"
            "        p.CodUsuario, p.Usuario FROM portador p JOIN cadfunc f ON f.codfunc = p.CodFunc WHERE p.CodRec = ?"
            " UNION SELECT p.CodPortador, o.fantasia, 'FORNECEDOR', p.DtPorte, p.HrPorte, p.Historico, p.CodUsuario,"
            "        p.Usuario FROM portador p JOIN cadfornec o ON o.codfornec = p.CodFornec WHERE p.CodRec = ?"
            " UNION SELECT p.CodPortador, c.cliente, 'CLIENTE', p.DtPorte, p.HrPorte, p.Historico, p.CodUsuario,"
            "        p.Usuario FROM portador p JOIN cadcliente c ON c.codcli = p.CodCli WHERE p.CodRec = ?"
            " UNION SELECT p.CodPortador, 'ADMIN', 'ADM. SISTEMA', p.DtPorte, p.HrPorte, p.Historico, p.CodUsuario,"
            "        p.Usuario FROM portador p WHERE p.CodRec = ? AND p.CodUsuario = 1 AND p.CodFunc = 0"
            "        AND p.CodCli IS NULL AND p.CodFornec IS NULL AND p.CodBanco IS NULL"
            ") h ORDER BY CodPortador LIMIT 2000"),
        {codrec, codrec, codrec, codrec});
    // The rows have to exist before setItem is called, because the table does not accept an item
    // outside its current size. The query above takes codrec four times, once for each branch of
    // the union.
    DBGrid1->setRowCount(linhas.size());
    for (int i = 0; i < linhas.size(); ++i) {
        const QSqlRecord &r = linhas.at(i);
        // Field 0 is skipped on purpose. A null date or time converts to an invalid value, whose
        // text is empty, so its cell is blank.
        const QStringList textos = {r.value(1).toString(),
                                    r.value(2).toString(),
                                    r.value(3).toDate().toString(QStringLiteral("dd/MM/yyyy")),
                                    r.value(4).toTime().toString(QStringLiteral("HH:mm:ss")),
                                    r.value(5).toString(),
                                    r.value(6).toString(),
                                    r.value(7).toString()};
        for (int j = 0; j < textos.size(); ++j)
            DBGrid1->setItem(i, j, new QTableWidgetItem(textos.at(j)));
    }
}

// ---------------------------------------------------------------------------

TfrmTransferenciaPortador::TfrmTransferenciaPortador(qint64 codrec, QWidget *owner) : TfrmModelo(owner), m_codrec(codrec)
{
    // The key is kept in m_codrec because the write happens later, when the user confirms, and not
    // while the window is built.
    setObjectName(QStringLiteral("frmTransferenciaPortador"));
    setWindowTitle(QStringLiteral("Transferência de Portador"));
    btnProcessar = CriaBotao(Panel1, "btnProcessar", QStringLiteral("Processar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    lblCliente = Rotulo(Panel1, "lblCliente");
    lblValor = Rotulo(Panel1, "lblValor");
    lblLancamento = Rotulo(Panel1, "lblLancamento");
    lblNumCheque = Rotulo(Panel1, "lblNumCheque");
    auto *top = new QGridLayout(Panel1);
    top->addWidget(btnProcessar, 0, 0);
    top->addWidget(btnSair, 0, 1);
    auto *dados = new QFormLayout;
    dados->addRow(QStringLiteral("Cliente:"), lblCliente);
    dados->addRow(QStringLiteral("Valor"), lblValor);
    dados->addRow(QStringLiteral("Lançamento:"), lblLancamento);
    dados->addRow(QStringLiteral("Nº Cheque:"), lblNumCheque);
    top->addLayout(dados, 1, 0, 1, 2);

    // These captions must stay in the order of kTipos, which is read with this group's index both
    // to load the names and to record the kind.
    rgTipo = new GrupoOpcoes("rgTipo", QStringLiteral("Tipo de Portador:"),
                             {QStringLiteral("Banco"), QStringLiteral("Cliente"), QStringLiteral("Fornecedor"),
                              QStringLiteral("Funcionário")},
                             2, Panel2);
    cbPortador = new QComboBox(Panel2);
    cbPortador->setObjectName(QStringLiteral("cbPortador"));
    lblPortador = Rotulo(Panel2, "lblPortador");
    edtHistorico = new QLineEdit(Panel2);
    edtHistorico->setObjectName(QStringLiteral("edtHistorico"));
    // Limits what is typed, not what is passed on: btnProcessarClick appends three more
    // characters, so up to 153 reach TextoPortador.
    edtHistorico->setMaxLength(150);
    ForcaMaiusculas(edtHistorico);
    auto *f = new QFormLayout(Panel2);
    f->addRow(rgTipo);
    f->addRow(cbPortador);
    f->addRow(QStringLiteral("Portador:"), lblPortador);
    f->addRow(QStringLiteral("Histórico:"), edtHistorico);

    // Changing the kind replaces the names at once, so a code from one table is never offered
    // under another kind.
    connect(rgTipo, &GrupoOpcoes::clicked, this, [this] { CarregaPortadores(); });
    connect(cbPortador, &QComboBox::currentIndexChanged, this, [this] { lblPortador->setText(cbPortador->currentText()); });
    // The window closes only after a successful write. On a refusal or an error it stays open with
    // the user's entries, ready to be corrected.
    connect(btnProcessar, &QPushButton::clicked, this, [this] {
        if (btnProcessarClick())
            close();
    });
    connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
    preencheTitulo(codrec, lblCliente, lblValor, lblLancamento, lblNumCheque);
    // The choice must be set before the names are loaded, since CarregaPortadores picks its query
    // by this index.
    rgTipo->setItemIndex(0);
    CarregaPortadores();
}

// Fills the combo with the names of the chosen kind, keeping each code as the item's data.
// btnProcessarClick later reads that data, not the visible name, so two bearers with the same name
// remain distinct.
void TfrmTransferenciaPortador::CarregaPortadores()
{
    // Without this the names of the previous kind would stay in the list and their codes could be
    // recorded under the new one.
    cbPortador->clear();
    for (const QSqlRecord &r : Db::rows(QLatin1String(kTipos[rgTipo->itemIndex()].sql)))
        cbPortador->addItem(r.value(1).toString(), r.value(0));
    // When the table has no rows the index stays at -1, which btnProcessarClick refuses.
    if (cbPortador->count() > 0)
        cbPortador->setCurrentIndex(0);
    // Set directly as well as through the signal, so the label matches the combo, and is empty
    // when there are no names.
    lblPortador->setText(cbPortador->currentText());
}

// Asks first, then checks the history text, the user's employee code and the chosen bearer, in
// that order. The first check that fails returns false before anything is written.
bool TfrmTransferenciaPortador::btnProcessarClick()
{
    if (!Dialogs::question(QStringLiteral("Deseja mudar o portador?"), QStringLiteral("Pergunta")))
        return false;
    // Trimmed before counting, so spaces do not help to reach the minimum: "  AB  " counts as 2
    // and is refused, while "TROCA" has 5 and passes.
    const QString historico = edtHistorico->text().trimmed();
    if (ContaCaracteres(historico) < 5) {
        Dialogs::warning(QStringLiteral("Por favor, digite um histórico válido"), QStringLiteral("Atenção"));
        return false;
    }
    // User 1 may go on without an employee code. For the others a blank, non-numeric or zero code
    // converts to 0 and stops the operation.
    if (Session::CodUsuario != QLatin1String("1") && Session::CodFuncionario.trimmed().toInt() == 0) {
        Dialogs::warning(QStringLiteral("No cadastro deste usuário falta colocar o código do funcionário. Vá ao cadastro"
                                        " dele e selecione um fincionário para ele para depois continuar com a operação"),
                         QStringLiteral("Atenção"));
        return false;
    }
    // Happens when the chosen kind has no names at all, because the combo is then empty.
    if (cbPortador->currentIndex() < 0) {
        Dialogs::warning(QStringLiteral("Escolha o portador."), QStringLiteral("Atenção"));
        return false;
    }
    try {
        // The kind comes from the radio group and the code from the combo; they agree because each
        // change of kind reloads the combo. A history of "TROCA" goes to TextoPortador as "TROCA -
        // ".
        LancaPortadorCheque(m_codrec, kTipos[rgTipo->itemIndex()].portador, cbPortador->currentData().toLongLong(),
                            TextoPortador(historico + QStringLiteral(" - ")));
    } catch (const Db::Error &e) {
        // A database error is shown here and turned into false, which keeps the window open.
        Dialogs::error(e.message());
        return false;
    }
    return true;
}

// Prints what the window shows. The rows are copied cell by cell as text, so the dates and times
// come out in the format of the grid.
void TfrmExtratoPortador::btnImprimirClick()
{
    QList<QStringList> linhas;
    for (int i = 0; i < DBGrid1->rowCount(); ++i) {
        QStringList r;
        // A cell without an item gives an empty string rather than being skipped, so each row
        // keeps its seven columns aligned.
        for (int c = 0; c < DBGrid1->columnCount(); ++c)
            r << (DBGrid1->item(i, c) ? DBGrid1->item(i, c)->text() : QString());
        linhas << r;
    }
    TextPrinter rd;
    // The second argument is a single heading line, such as "Pedido: 10 - Nº Cheque: 55 -
    // Lançamento: 7 - Valor: " followed by the amount as the label shows it.
    ImprimeExtratoPortador(rd, lblCliente->text(),
                           QStringLiteral("Pedido: ") + m_pedido + QStringLiteral(" - Nº Cheque: ") + lblNumCheque->text()
                               + QStringLiteral(" - Lançamento: ") + lblLancamento->text() + QStringLiteral(" - Valor: ")
                               + lblValor->text(),
                           linhas);
}
