/*
 * Shows service appointments kept in cadagenda on three tabs: a calendar with the chosen day's
 * grid, a searchable list, and a form for one record. Both grids load from the same SELECT, and a
 * row picked in the list goes through mostra, which fills the form and sets m_codagenda, the code
 * that decides between insert and update on saving. editando switches the form between reading and
 * editing and sets the buttons to match, so m_codagenda has to be right before it is called.
 * Saving and changing the status write to the database and then reload both grids. Printing takes
 * the rows already loaded in the list.
 */
#include "tfrmagendamento.h"

#include "followup/pickerstroca.h"

#include "platform/leituranumeros.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/like.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "platform/textointeiro.h"
#include "shell/campos.h"
#include "shell/fieldbinding.h"
#include "shell/gradelista.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"
#include "shell/quebratexto.h"
#include "shell/relatoriotexto.h"
#include "shell/session.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include <tuple>

namespace {

// Shared by both grids and by the reread in btnCancelarClick; each caller appends its own WHERE.
// The inner join returns an appointment only if its codcli has a row in cadcliente. The times come
// back as text, 09:30 for hrservico, so the form and the report use them without conversion. A
// sort on the time must name a.hrservico, the column, since plain hrservico is also the alias of
// the text.
const QString kSelect = QStringLiteral(
    "SELECT a.codagenda, a.codcli, a.dtagendamento, a.dtservico, TIME_FORMAT(a.hrservico, '%H:%i') hrservico,"
    " a.servico, a.status, a.dtrealizacao, TIME_FORMAT(a.hrrealizacao, '%H:%i:%s') hrrealizacao, a.CodFunc,"
    " c.cliente, c.endereco, c.bairro, c.cidade, c.uf, c.tel1, c.tel2, c.tel3"
    " FROM cadagenda a JOIN cadcliente c ON c.codcli = a.codcli");

// The first item of each pair must be a column name that kSelect returns. status, CodFunc and the
// realization fields are selected but get no column here; coresDoStatus, mostra and dbgListaClick
// read them from the record.
QList<ColunaLista> colunasLista()
{
    return {{QStringLiteral("dtservico"), QStringLiteral("Dt.Serviço")},
            {QStringLiteral("hrservico"), QStringLiteral("Hora")},
            {QStringLiteral("servico"), QStringLiteral("Descrição do serviço")},
            {QStringLiteral("cliente"), QStringLiteral("Cliente")},
            {QStringLiteral("dtagendamento"), QStringLiteral("Dt. Agendamento")},
            {QStringLiteral("codagenda"), QStringLiteral("Serviço")},
            {QStringLiteral("codcli"), QStringLiteral("Cód.Cliente")},
            {QStringLiteral("endereco"), QStringLiteral("Endereço")},
            {QStringLiteral("bairro"), QStringLiteral("Bairro")},
            {QStringLiteral("cidade"), QStringLiteral("Cidade")},
            {QStringLiteral("uf"), QStringLiteral("UF")},
            {QStringLiteral("tel1"), QStringLiteral("Telefone1")},
            {QStringLiteral("tel2"), QStringLiteral("Telefone2")},
            {QStringLiteral("tel3"), QStringLiteral("Telefone3")}};
}

// Row colours for both grids, chosen by status first; the service date counts only for a row that
// is neither C nor D.
ModeloLista::Cores coresDoStatus(const QSqlRecord &r, int)
{
    ModeloLista::Cores c;
    const QString s = r.value(QStringLiteral("status")).toString();
    if (s == QLatin1String("C")) {
        c.fundo = Qt::black;
        c.texto = Qt::white;
    } else if (s == QLatin1String("D")) {
        // Only the background is set here, so the text keeps whatever colour ModeloLista::Cores
        // starts with.
        c.fundo = Qt::blue;
    } else {
        // Strictly before today is red: an open service of yesterday is red, while one of today or
        // later is dark green. The comparison uses Clock::today(), so the colour depends on the
        // day the row is drawn, not on anything stored.
        c.fundo = r.value(QStringLiteral("dtservico")).toDate() < Clock::today() ? Qt::red : Qt::darkGreen;
        c.texto = Qt::white;
    }
    return c;
}

// The parent owns the label, so callers need not delete it; the object name lets it be found with
// findChild.
QLabel *rotulo(QWidget *pai, const char *nome)
{
    auto *l = new QLabel(pai);
    l->setObjectName(QLatin1String(nome));
    return l;
}

// Runs a main-window action as its menu entry does (its rights included);
// nothing when there is no main window or the action is disabled.
void executaAcao(const QString &nome)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *a = w->findChild<QAction *>(nome); a && a->isEnabled()) {
            // Stops at the first enabled match, so the action fires once even if several top-level
            // windows have one of the same name.
            a->trigger();
            return;
        }
}

} // namespace

// Builds the three tabs, connects the signals, and only then loads data. The calls at the end
// depend on the widgets and on the connections made before them, so new widgets belong above that
// block.
TfrmAgendamento::TfrmAgendamento(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmAgendamento"));
    setWindowTitle(QStringLiteral("Agendamento de Serviços"));
    resize(1000, 640);

    btnNovo = CriaBotao(Panel1, "btnNovo", QStringLiteral("Novo"));
    btnEditar = CriaBotao(Panel1, "btnEditar", QStringLiteral("Editar"));
    btnSalvar = CriaBotao(Panel1, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    btnClientes = CriaBotao(Panel1, "btnClientes", QStringLiteral("Clientes"));
    btnVendas = CriaBotao(Panel1, "btnVendas", QStringLiteral("Vendas de Produtos"));
    btnPedidos = CriaBotao(Panel1, "btnPedidos", QStringLiteral("Relação de Pedidos"));
    auto *barra = new QHBoxLayout(Panel1);
    for (QPushButton *b : {btnNovo, btnEditar, btnSalvar, btnCancelar, btnSair})
        barra->addWidget(b);
    barra->addStretch(1);
    for (QPushButton *b : {btnClientes, btnVendas, btnPedidos})
        barra->addWidget(b);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setTabPosition(QTabWidget::South);
    tabCalendario = new QWidget(PageControl1);
    tabCalendario->setObjectName(QStringLiteral("tabCalendario"));
    tabListagem = new QWidget(PageControl1);
    tabListagem->setObjectName(QStringLiteral("tabListagem"));
    tabDetalhes = new QWidget(PageControl1);
    tabDetalhes->setObjectName(QStringLiteral("tabDetalhes"));
    PageControl1->addTab(tabCalendario, QStringLiteral("Calendário"));
    PageControl1->addTab(tabListagem, QStringLiteral("Listagem"));
    PageControl1->addTab(tabDetalhes, QStringLiteral("Detalhes"));
    (new QVBoxLayout(Panel2))->addWidget(PageControl1);

    // Calendário
    calendario = new QCalendarWidget(tabCalendario);
    calendario->setObjectName(QStringLiteral("calendario"));
    lblDataLonga = rotulo(tabCalendario, "lblDataLonga");
    lblCompromissos = rotulo(tabCalendario, "lblCompromissos");
    dbgDia = CriaGradeLista(tabCalendario, "dbgDia", colunasLista());
    dbgDia->setCores(coresDoStatus);
    auto *cal = new QGridLayout(tabCalendario);
    cal->addWidget(calendario, 0, 0, 3, 1);
    cal->addWidget(lblDataLonga, 0, 1);
    cal->addWidget(new QLabel(QStringLiteral("Para essa data"), tabCalendario), 1, 1);
    cal->addWidget(lblCompromissos, 2, 1);
    cal->addWidget(dbgDia, 3, 0, 1, 2);

    // Listagem
    lblPesquisa = rotulo(tabListagem, "lblPesquisa");
    lblPesquisa->setText(QStringLiteral("Digite o nome do cliente que deseja:"));
    edtPesquisa = new QLineEdit(tabListagem);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    ForcaMaiusculas(edtPesquisa);
    rgFiltros = new GrupoOpcoes("rgFiltros", QStringLiteral("Filtros"),
                                {QStringLiteral("Cliente"), QStringLiteral("Serviço")}, 2, tabListagem);
    rgFiltros->setItemIndex(0);
    chkFuncionario = new QCheckBox(QStringLiteral("Filtrar por Funcionário"), tabListagem);
    chkFuncionario->setObjectName(QStringLiteral("chkFuncionario"));
    cbxFuncionario = new QComboBox(tabListagem);
    cbxFuncionario->setObjectName(QStringLiteral("cbxFuncionario"));
    cbxFuncionario->setEnabled(false);
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), tabListagem);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    // A push button in a QDialog is auto-default unless told otherwise, and Enter typed in
    // edtPesquisa could then start the printing.
    btnImprimir->setAutoDefault(false);
    lblDataLista = rotulo(tabListagem, "lblDataLista");
    dbgLista = CriaGradeLista(tabListagem, "dbgLista", colunasLista());
    dbgLista->setCores(coresDoStatus);
    // One context menu action per status letter. The letter is copied into s so that each lambda
    // keeps its own value after the loop has moved on; MudaStatus acts on the grid's current row
    // when the action fires.
    for (const auto &[nome, texto, status] : {std::tuple{"Confirmar", "Confirmar", 'C'},
                                              std::tuple{"Descartar", "Descartar", 'D'},
                                              std::tuple{"Reabrir", "Reabrir", 'A'}}) {
        auto *a = new QAction(QString::fromUtf8(texto), dbgLista);
        a->setObjectName(QLatin1String(nome));
        const QChar s = QLatin1Char(status);
        connect(a, &QAction::triggered, this, [this, s] { MudaStatus(s); });
        dbgLista->addAction(a);
    }
    dbgLista->setContextMenuPolicy(Qt::ActionsContextMenu);
    lblStatus = rotulo(tabListagem, "lblStatus");
    auto *lst = new QVBoxLayout(tabListagem);
    auto *filtros = new QHBoxLayout;
    auto *pesquisa = new QVBoxLayout;
    pesquisa->addWidget(lblPesquisa);
    pesquisa->addWidget(edtPesquisa);
    filtros->addLayout(pesquisa, 2);
    filtros->addWidget(rgFiltros);
    auto *func = new QVBoxLayout;
    func->addWidget(chkFuncionario);
    func->addWidget(new QLabel(QStringLiteral("Selecione o Funcionário Responsável"), tabListagem));
    func->addWidget(cbxFuncionario);
    filtros->addLayout(func, 1);
    filtros->addWidget(lblDataLista);
    filtros->addWidget(btnImprimir);
    lst->addLayout(filtros);
    lst->addWidget(dbgLista, 1);
    lst->addWidget(lblStatus);

    // Detalhes
    lblCodAgenda = rotulo(tabDetalhes, "lblCodAgenda");
    lblDtAgenda = rotulo(tabDetalhes, "lblDtAgenda");
    lblSituacao = rotulo(tabDetalhes, "lblSituacao");
    edtDtServico = CampoData(tabDetalhes, "edtDtServico");
    edtHora = new QLineEdit(tabDetalhes);
    edtHora->setObjectName(QStringLiteral("edtHora"));
    // The first digit is required and the others may stay blank. text() drops the blanks, so an
    // hour typed as 9 with minutes 30 reads back as 9:30, which btnSalvarClick pads before
    // parsing.
    edtHora->setInputMask(QStringLiteral("90:00;_"));
    edtCodCli = new QLineEdit(tabDetalhes);
    edtCodCli->setObjectName(QStringLiteral("edtCodCli"));
    // At most nine digits can be typed, so the largest code is 999999999, which still fits a
    // 32-bit int. The employee code below follows the same rule, and there the text is read with
    // toInt().
    edtCodCli->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), edtCodCli));
    DeclaraCampoNumero(edtCodCli, RegraNumero::inteiro(), QStringLiteral("Cód. Cliente"));
    btnProcuraCli = new QPushButton(QStringLiteral("..."), tabDetalhes);
    btnProcuraCli->setObjectName(QStringLiteral("btnProcuraCli"));
    btnProcuraCli->setAutoDefault(false);
    memServico = new QPlainTextEdit(tabDetalhes);
    memServico->setObjectName(QStringLiteral("memServico"));
    // Tab moves on to the next field instead of putting a tab character into the service text.
    memServico->setTabChangesFocus(true);
    lblCliente = rotulo(tabDetalhes, "lblCliente");
    lblEndereco = rotulo(tabDetalhes, "lblEndereco");
    lblCidade = rotulo(tabDetalhes, "lblCidade");
    lblBairro = rotulo(tabDetalhes, "lblBairro");
    lblFones = rotulo(tabDetalhes, "lblFones");
    memObs = new QPlainTextEdit(tabDetalhes);
    memObs->setObjectName(QStringLiteral("memObs"));
    memObs->setReadOnly(true);
    memObs->setStyleSheet(QStringLiteral("background: #ffffc0;"));
    memObs->setMaximumHeight(70);
    edtCodFunc = new QLineEdit(tabDetalhes);
    edtCodFunc->setObjectName(QStringLiteral("edtCodFunc"));
    edtCodFunc->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), edtCodFunc));
    DeclaraCampoNumero(edtCodFunc, RegraNumero::inteiro(), QStringLiteral("Responsável:"));
    lblFuncionario = rotulo(tabDetalhes, "lblFuncionario");
    auto *det = new QFormLayout(tabDetalhes);
    det->addRow(QStringLiteral("Cód. Agendamento"), lblCodAgenda);
    det->addRow(QStringLiteral("Dt. Agenda"), lblDtAgenda);
    det->addRow(QStringLiteral("Status"), lblSituacao);
    det->addRow(QStringLiteral("Dt. Serviço:"), edtDtServico);
    det->addRow(QStringLiteral("Hora:"), edtHora);
    auto *cli = new QHBoxLayout;
    cli->addWidget(edtCodCli);
    cli->addWidget(btnProcuraCli);
    cli->addWidget(lblCliente, 1);
    det->addRow(QStringLiteral("Cód. Cliente"), cli);
    det->addRow(QStringLiteral("Serviço:"), memServico);
    det->addRow(QStringLiteral("Endereço:"), lblEndereco);
    det->addRow(QStringLiteral("Cidade:"), lblCidade);
    det->addRow(QStringLiteral("Bairro:"), lblBairro);
    det->addRow(QStringLiteral("Telefones:"), lblFones);
    det->addRow(QStringLiteral("Obs.:"), memObs);
    auto *resp = new QHBoxLayout;
    resp->addWidget(edtCodFunc);
    resp->addWidget(lblFuncionario, 1);
    det->addRow(QStringLiteral("Responsável:"), resp);

    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnEditar, &QPushButton::clicked, this, [this] { btnEditarClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnClientes, &QPushButton::clicked, this, [] { executaAcao(QStringLiteral("CadCliente")); });
    connect(btnVendas, &QPushButton::clicked, this, [] { executaAcao(QStringLiteral("OpVendaProdutos")); });
    connect(btnPedidos, &QPushButton::clicked, this, [] { executaAcao(QStringLiteral("OpPedidos")); });
    connect(calendario, &QCalendarWidget::clicked, this, [this] { calendarioClick(); });
    // QCalendarWidget emits activated on a double click and also on Enter, so the keyboard reaches
    // the list tab the same way.
    connect(calendario, &QCalendarWidget::activated, this, [this] { calendarioDuploClick(); });
    connect(edtPesquisa, &QLineEdit::textChanged, this, [this] { Pesquisa(); });
    // Changes the caption and the focus only. Pesquisa reads the chosen option the next time it
    // runs, for instance at the next character typed.
    connect(rgFiltros, &GrupoOpcoes::clicked, this, [this](int item) {
        lblPesquisa->setText(item == 0 ? QStringLiteral("Digite o nome do cliente que deseja:")
                                       : QStringLiteral("Digite a descrição do serviço desejado:"));
        edtPesquisa->setFocus();
    });
    connect(chkFuncionario, &QCheckBox::toggled, this, [this](bool on) {
        cbxFuncionario->setEnabled(on);
        Pesquisa();
    });
    // Filling or clearing the combo also emits currentIndexChanged. The check on chkFuncionario
    // keeps leFuncionarios from starting a search for each such change while the filter is off.
    connect(cbxFuncionario, &QComboBox::currentIndexChanged, this, [this] {
        if (chkFuncionario->isChecked())
            Pesquisa();
    });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(dbgLista, &GradeLista::escolhido, this, [this](const QSqlRecord &) { dbgListaEscolhe(); });
    connect(dbgLista, &QAbstractItemView::clicked, this, [this] { dbgListaClick(); });
    // Reading the client again on arrival brings in changes made to his record since the form was
    // filled. With an empty code leCliente does nothing, so a new appointment is left as it is.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget() == tabDetalhes)
            leCliente();
    });
    connect(btnProcuraCli, &QPushButton::clicked, this, [this] {
        auto *procura = new TfrmProcuraCleinteServico(this);
        // Setting the text from code is not leaving the field, so the exit handler is called by
        // hand to load the chosen client's data.
        procura->setCallback([this](const QVariant &codigo) {
            edtCodCli->setText(codigo.toString());
            edtCodCliExit();
        });
        procura->exec();
    });
    AoSairDoCampo(edtDtServico, [this](QWidget *) { edtDtServicoExit(); });
    AoSairDoCampo(edtCodCli, [this](QWidget *) { edtCodCliExit(); });
    AoSairDoCampo(edtCodFunc, [this](QWidget *) { edtCodFuncExit(); });

    // Runs after the connections and before the first Pesquisa, so the combo already has its
    // entries when the filter can be used.
    leFuncionarios();
    editando(false);
    // setSelectedDate does not emit clicked, which is why calendarioClick is called explicitly
    // below, once the date is in place.
    calendario->setSelectedDate(Clock::today());
    PageControl1->setCurrentWidget(tabCalendario);
    calendarioClick();
    Pesquisa();
}

// The single switch between reading and editing. Novo and Sair are the opposite of Salvar and
// Cancelar, and Editar also needs a loaded record. A caller that changes m_codagenda must do so
// before this call, or btnEditar will reflect the previous record.
void TfrmAgendamento::editando(bool sim)
{
    for (QWidget *w : {static_cast<QWidget *>(edtDtServico), static_cast<QWidget *>(edtHora),
                       static_cast<QWidget *>(edtCodCli), static_cast<QWidget *>(memServico),
                       static_cast<QWidget *>(edtCodFunc), static_cast<QWidget *>(btnProcuraCli)})
        w->setEnabled(sim);
    btnNovo->setEnabled(!sim);
    btnSair->setEnabled(!sim);
    btnEditar->setEnabled(!sim && m_codagenda > 0);
    btnSalvar->setEnabled(sim);
    btnCancelar->setEnabled(sim);
}

// The name is what the user sees and the code travels as item data; Pesquisa takes it back through
// currentData(). The list stops at 1000 employees in order of name.
void TfrmAgendamento::leFuncionarios()
{
    cbxFuncionario->clear();
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codfunc, nome FROM cadfunc ORDER BY nome LIMIT 1000")))
        cbxFuncionario->addItem(r.value(1).toString(), r.value(0));
}

// Reloads the day grid, the long date and the count for the selected day. It is also called after
// a save or a status change, so the calendar tab follows what was written.
void TfrmAgendamento::calendarioClick()
{
    const QDate dia = calendario->selectedDate();
    const int n = dbgDia->carrega(kSelect + QStringLiteral(" WHERE a.dtservico = ? ORDER BY a.dtservico, a.hrservico"
                                                           " LIMIT 500"),
                                  {dia});
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // The quotes around 'de' keep its letter d from being read as a day field of the format.
    lblDataLonga->setText(br.toString(dia, QStringLiteral("dddd, dd 'de' MMMM 'de' yyyy")));
    // Fewer than 500 rows means the LIMIT cut nothing, so the grid's own count serves. At 500
    // there may be more, and a second query counts them: with 620 appointments the grid holds 500
    // and the label says 620.
    const int total =
        n < 500 ? n : Db::scalar(QStringLiteral("SELECT COUNT(*) FROM cadagenda WHERE dtservico = ?"), {dia}).toInt();
    lblCompromissos->setText(QStringLiteral("temos:\n\n%1 compromissos\nagendados").arg(total));
}

// Refreshes the day first, so that lblDataLista and the calendar tab refer to the same date.
void TfrmAgendamento::calendarioDuploClick()
{
    calendarioClick();
    lblDataLista->setText(QStringLiteral("Data: ") + calendario->selectedDate().toString(QStringLiteral("dd/MM/yyyy")));
    PageControl1->setCurrentWidget(tabListagem);
}

// Rebuilds the list from the filters on the tab and runs at each change of the search text. The
// conditions are the employee, if ticked, and the client name or the service text; the day chosen
// in the calendar is not among them.
void TfrmAgendamento::Pesquisa()
{
    // A condition that is true for all rows, so each later one can start with AND whether or not
    // the employee filter is present.
    QString sql = kSelect + QStringLiteral(" WHERE 1 = 1");
    QVariantList valores;
    if (chkFuncionario->isChecked()) {
        sql += QStringLiteral(" AND a.CodFunc = ?");
        // Values are bound by position: the employee code must be added before the search pattern
        // because its question mark comes first in the SQL.
        valores << cbxFuncionario->currentData();
    }
    sql += rgFiltros->itemIndex() == 1 ? QStringLiteral(" AND a.servico LIKE ?") : QStringLiteral(" AND c.cliente LIKE ?");
    // Must follow directly after the LIKE term; anything put between the two would separate the
    // escape rule from the pattern it belongs to.
    sql += QLatin1String(kLikeEscape);
    valores << PadraoPrefixo(edtPesquisa->text());
    sql += QStringLiteral(" ORDER BY a.dtservico, a.hrservico LIMIT 1000");
    dbgLista->carregaOuAvisa(sql, valores);
}

// Fills the form from a record that has kSelect's columns. It does not touch the editing state, so
// callers run editando(false) afterwards, when m_codagenda already holds this record's code.
void TfrmAgendamento::mostra(const QSqlRecord &r)
{
    m_codagenda = r.value(QStringLiteral("codagenda")).toInt();
    lblCodAgenda->setText(m_codagenda > 0 ? QString::number(m_codagenda) : QString());
    lblDtAgenda->setText(r.value(QStringLiteral("dtagendamento")).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    const QString s = r.value(QStringLiteral("status")).toString();
    // Any letter other than C or D reads as open, the same rule the row colours and dbgListaClick
    // follow.
    lblSituacao->setText(s == QLatin1String("C") ? QStringLiteral("Confirmado")
                         : s == QLatin1String("D") ? QStringLiteral("Descartado")
                                                   : QStringLiteral("Em aberto"));
    edtDtServico->setDate(r.value(QStringLiteral("dtservico")).toDate());
    edtHora->setText(r.value(QStringLiteral("hrservico")).toString());
    edtCodCli->setText(r.value(QStringLiteral("codcli")).toString());
    memServico->setPlainText(r.value(QStringLiteral("servico")).toString());
    edtCodFunc->setText(r.value(QStringLiteral("CodFunc")).isNull() ? QString()
                                                                     : r.value(QStringLiteral("CodFunc")).toString());
    // Reads the code from edtCodCli, so it has to come after that field is set. The employee query
    // below depends on edtCodFunc in the same way; with a null CodFunc the field is empty and the
    // query looks for code 0.
    leCliente();
    lblFuncionario->setText(
        Db::scalar(QStringLiteral("SELECT nome FROM cadfunc WHERE codfunc = ?"), {edtCodFunc->text().toInt()}).toString());
}

// Opens the chosen row in the form, locked; changing it takes btnEditar. Without a current row the
// form and the tab stay as they were.
void TfrmAgendamento::dbgListaEscolhe()
{
    const QSqlRecord r = dbgLista->registroAtual();
    if (r.isEmpty())
        return;
    // Comes before editando because btnEditar is enabled only if m_codagenda is above zero.
    mostra(r);
    editando(false);
    PageControl1->setCurrentWidget(tabDetalhes);
}

void TfrmAgendamento::dbgListaClick()
{
    const QSqlRecord r = dbgLista->registroAtual();
    if (r.isEmpty())
        return;
    const QString s = r.value(QStringLiteral("status")).toString();
    // For an open appointment these two fields are null and the text has no date in it; the last
    // branch does not use it.
    const QString quando = r.value(QStringLiteral("dtrealizacao")).toDate().toString(QStringLiteral("dd/MM/yyyy"))
                           + QStringLiteral(" às ") + r.value(QStringLiteral("hrrealizacao")).toString();
    if (s == QLatin1String("C"))
        lblStatus->setText(QStringLiteral("Este agendamento foi realizado no dia ") + quando);
    else if (s == QLatin1String("D"))
        lblStatus->setText(QStringLiteral("Este agendamento foi descartado no dia ") + quando);
    else
        lblStatus->setText(QStringLiteral("Este agendamento está em aberto"));
}

// Loads the client's labels from the code in the field. An empty code leaves the labels unchanged,
// while a code without a client clears them. edtCodCliExit relies on that second case, taking an
// empty lblCliente as not found.
void TfrmAgendamento::leCliente()
{
    const QString codigo = edtCodCli->text().trimmed();
    if (codigo.isEmpty())
        return;
    const auto c = Db::first(QStringLiteral("SELECT cliente, endereco, bairro, cidade, uf, tel1, tel2, tel3, obs"
                                            " FROM cadcliente WHERE codcli = ?"),
                             {codigo.toLongLong()});
    lblCliente->setText(c ? c->value(0).toString() : QString());
    lblEndereco->setText(c ? c->value(1).toString() : QString());
    lblBairro->setText(c ? c->value(2).toString() : QString());
    lblCidade->setText(c ? c->value(3).toString() + QStringLiteral(" - ") + c->value(4).toString() : QString());
    lblFones->setText(c ? QStringList{c->value(5).toString(), c->value(6).toString(), c->value(7).toString()}.join(
                              QStringLiteral("  "))
                        : QString());
    memObs->setPlainText(c ? c->value(8).toString() : QString());
}

// Prepares an appointment that is not stored yet: nothing is written until btnSalvarClick. The
// proposed day and hour are the current ones.
void TfrmAgendamento::btnNovoClick()
{
    if (!btnNovo->isEnabled())
        return;
    // Zero marks the record as new; btnSalvarClick then inserts instead of updating, and assigns
    // the code the database gives.
    m_codagenda = 0;
    QSqlRecord vazio;
    lblCodAgenda->clear();
    lblDtAgenda->setText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    lblSituacao->setText(QStringLiteral("Em aberto"));
    edtDtServico->setDate(Clock::today());
    edtHora->setText(Clock::time().toString(QStringLiteral("HH:mm")));
    edtCodCli->clear();
    memServico->clear();
    edtCodFunc->clear();
    lblCliente->clear();
    lblFuncionario->clear();
    editando(true);
    btnEditar->setEnabled(false);
    PageControl1->setCurrentWidget(tabDetalhes);
    edtDtServico->setFocus();
}

void TfrmAgendamento::btnEditarClick()
{
    // Testing the button's state makes the call harmless while a record is already being edited,
    // even if it does not come from a click.
    if (!btnEditar->isEnabled() || m_codagenda == 0)
        return;
    editando(true);
    btnEditar->setEnabled(false);
    PageControl1->setCurrentWidget(tabDetalhes);
}

// Warns about a day before today but does not forbid it: answering no keeps the date, and
// btnSalvarClick accepts it. An empty or invalid date passes without a message here, since saving
// refuses it.
void TfrmAgendamento::edtDtServicoExit()
{
    const DataDigitada d = LeData(edtDtServico);
    if (d.vazia || !d.data.isValid() || d.data >= Clock::today())
        return;
    if (Dialogs::question(QStringLiteral("Você digitou uma data inferior à data atual. Deseja consertar agora?"),
                          QStringLiteral("Atenção"))) {
        edtDtServico->setDate(Clock::today());
        edtDtServico->setFocus();
    }
}

// Loads the client when the field is left and offers the search list if none is found. The choice
// made in that list comes back through the callback, which runs this method again with the new
// code.
void TfrmAgendamento::edtCodCliExit()
{
    if (edtCodCli->text().trimmed().isEmpty())
        edtCodCli->setText(QStringLiteral("0"));
    leCliente();
    if (lblCliente->text().isEmpty()
        && Dialogs::question(QStringLiteral("Não foi possível encontrar este cliente. Deseja procurar em uma lista?"),
                             QStringLiteral("Atenção")))
        btnProcuraCli->click();
}

// Shows the employee's name, or opens the employee list directly, without asking, if the code is
// unknown. An empty field becomes 0 and goes through the same lookup. A code chosen in the list
// runs this method again, which then fills in the name.
void TfrmAgendamento::edtCodFuncExit()
{
    if (edtCodFunc->text().trimmed().isEmpty())
        edtCodFunc->setText(QStringLiteral("0"));
    const auto f = Db::first(QStringLiteral("SELECT nome FROM cadfunc WHERE codfunc = ?"), {edtCodFunc->text().toInt()});
    lblFuncionario->setText(f ? f->value(0).toString() : QString());
    if (!f) {
        auto *procura = new TfrmProcFuncAg(this);
        procura->setCallback([this](const QVariant &codigo) {
            edtCodFunc->setText(codigo.toString());
            edtCodFuncExit();
        });
        procura->exec();
    }
}

// Checks everything before the first write, so a refusal stores nothing, leaves the form in
// editing and puts the focus on the field to correct. After the write both grids are reloaded.
void TfrmAgendamento::btnSalvarClick()
{
    if (!btnSalvar->isEnabled())
        return;
    // What is stored must be a day and an hour: a date that is no date is
    // refused here instead of being stored as nothing.
    const DataDigitada d = LeData(edtDtServico);
    if (d.vazia || !d.data.isValid()) {
        Dialogs::warning(QStringLiteral("Informe uma data de serviço válida."));
        edtDtServico->setFocus();
        return;
    }
    // Pads on the left to five characters, so 9:30 becomes 09:30 and parses. Missing minute digits
    // still fail: 9:5 becomes 009:5, which does not match HH:mm, and an empty field fails too.
    const QTime hora = QTime::fromString(edtHora->text().trimmed().rightJustified(5, QLatin1Char('0')),
                                         QStringLiteral("HH:mm"));
    if (!hora.isValid()) {
        Dialogs::warning(QStringLiteral("Informe uma hora válida (de 00:00 a 23:59)."));
        edtHora->setFocus();
        return;
    }
    const QVariant codcli = edtCodCli->text().trimmed().toLongLong();
    // An empty employee field is stored as null, whereas an empty client code becomes 0 in the
    // line above.
    const QVariant codfunc = edtCodFunc->text().trimmed().isEmpty() ? QVariant() : QVariant(edtCodFunc->text().toInt());
    // Past what its column keeps the text is refused, never cut in silence.
    const QString servico = memServico->toPlainText();
    if (const QString recusa = ConfereTextoNaColuna(servico, QStringLiteral("cadagenda"), QStringLiteral("servico"),
                                                    QStringLiteral("\"Serviço\""));
        !recusa.isEmpty()) {
        Dialogs::warning(recusa);
        memServico->setFocus();
        return;
    }
    // A new row starts with status A and today as its scheduling date. The UPDATE leaves the
    // status, that date and the realization fields alone; the status changes through MudaStatus.
    if (m_codagenda == 0) {
        Db::exec(QStringLiteral("INSERT INTO cadagenda (codcli, dtagendamento, dtservico, hrservico, servico, status,"
                                " CodFunc) VALUES (?, ?, ?, ?, ?, 'A', ?)"),
                 {codcli, Clock::today(), d.data, hora.toString(QStringLiteral("HH:mm:00")), servico, codfunc});
        // LAST_INSERT_ID() belongs to the connection, so it must be asked on the one that ran the
        // INSERT and before another insert there. Keeping the code makes a later save of this form
        // an UPDATE and lets editando enable btnEditar.
        m_codagenda = Db::scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
        lblCodAgenda->setText(QString::number(m_codagenda));
    } else {
        Db::exec(QStringLiteral("UPDATE cadagenda SET codcli = ?, dtservico = ?, hrservico = ?, servico = ?, CodFunc = ?"
                                " WHERE codagenda = ?"),
                 {codcli, d.data, hora.toString(QStringLiteral("HH:mm:00")), servico, codfunc, m_codagenda});
    }
    editando(false);
    Pesquisa();
    calendarioClick();
}

// Drops the typed changes by reading the record again from the database instead of keeping a copy
// of the old values.
void TfrmAgendamento::btnCancelarClick()
{
    if (!btnCancelar->isEnabled())
        return;
    editando(false);
    const auto r = Db::first(kSelect + QStringLiteral(" WHERE a.codagenda = ?"), {m_codagenda});
    if (r)
        mostra(*r);
    else
        m_codagenda = 0;
    // Needed again although editing was already ended above: m_codagenda may have changed to 0
    // since then, and btnEditar has to be disabled in that case.
    editando(false);
}

// Changes the status of the list's current row after a confirmation: C confirms, D discards, A
// reopens. Both grids are reloaded afterwards, because the colour and the status text come from
// the loaded records.
void TfrmAgendamento::MudaStatus(QChar status)
{
    const QSqlRecord r = dbgLista->registroAtual();
    if (r.isEmpty())
        return;
    const QString pergunta =
        status == QLatin1Char('C')   ? QStringLiteral("Tem certeza de que quer confirmar a visita desse cliente?")
        : status == QLatin1Char('D') ? QStringLiteral("Tem certeza de que quer descartar esse agendamento?")
                                     : QStringLiteral("Tem certeza de que quer reabrir a visita desse cliente?");
    if (!Dialogs::question(pergunta, QStringLiteral("Pergunta.")))
        return;
    const bool reabre = status == QLatin1Char('A');
    // Confirming and discarding stamp the current day and time. Reopening binds typed null values
    // instead, so the appointment no longer carries the day on which it was closed.
    Db::exec(QStringLiteral("UPDATE cadagenda SET status = ?, dtrealizacao = ?, hrrealizacao = ? WHERE codagenda = ?"),
             {QString(status), reabre ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(Clock::today()),
              reabre ? QVariant(QMetaType(QMetaType::QString)) : QVariant(Clock::time().toString(QStringLiteral("HH:mm:ss"))),
              r.value(QStringLiteral("codagenda"))});
    Pesquisa();
    calendarioClick();
}

// Prints the rows loaded in dbgLista, so the filters and the 1000-row limit of Pesquisa apply to
// the paper as well. Each appointment takes a date and client block, an address line, a phone
// line, the service text and a dashed rule.
void TfrmAgendamento::btnImprimirClick()
{
    const auto &linhas = dbgLista->modelo()->registros();
    if (linhas.isEmpty()) {
        Dialogs::warning(QStringLiteral("Não agendamentos para esta data."), QStringLiteral("Atenção"));
        return;
    }
    TextPrinter rd;
    rd.setTitle(QStringLiteral("Relação dos Agendamentos"));
    rd.setSemAcento(true);
    const QString dia = calendario->selectedDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Read once, so all pages carry the same time of issue.
    const QDateTime agora = Clock::now();
    // Registered before abrir so that the first page gets its heading too. The heading takes rows
    // 1 to 5, which is why the body restarts at row 6 after each novapagina. The lambda holds
    // references to locals, and they must live until fechar.
    rd.setPageStart([&](int pagina) {
        rd.impc(1, 48, QStringLiteral("Lista de Agendamentos"), TextStyle{10, true});
        rd.impc(2, 48, QStringLiteral("Data: ") + dia, TextStyle{12});
        rd.impc(3, 48,
                QStringLiteral("Emitido em ") + agora.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" às ")
                    + agora.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" por ") + Session::NomeUsuario,
                TextStyle{17});
        rd.impd(3, 90, QStringLiteral("Página: %1 de &page&").arg(pagina), TextStyle{17});
        if (chkFuncionario->isChecked())
            rd.impc(4, 48, QStringLiteral("Responsável: ") + cbxFuncionario->currentText(), TextStyle{12});
        rd.imp(5, 1, QString(96, QLatin1Char('-')));
    });
    rd.abrir();
    int linha = 6;
    const TextStyle texto{17};
    // "Cliente: " and the name from column 45 to the paper's edge: 73
    // characters at 17 cpi. A longer name goes on under itself, on lines
    // of its own before the address.
    const QString rotuloCliente = QStringLiteral("Cliente: ");
    // Works out as 52 columns * 17 / 12 = 73 characters, less the 9 of the label, which leaves 64
    // for the name on each line.
    const int cabemNoNome = (96 - 45 + 1) * 17 / 12 - int(rotuloCliente.size());
    for (const QSqlRecord &r : linhas) {
        // At least one piece is needed here, even for an empty name, since cliente.first() is used
        // below.
        const QStringList cliente = QuebraTexto(r.value(QStringLiteral("cliente")).toString(), cabemNoNome);
        // The service text's first 776 columns at 20 cpi, in lines of 160
        // (the 96 columns' room; 169 lost the last characters past the
        // paper), four of them and a fifth of 136, whole characters in each.
        QStringList servico;
        QString resto = r.value(QStringLiteral("servico")).toString();
        // The piece just cut is removed from the front of resto, so the next round starts where it
        // ended. The limit of five rounds also ends the loop if a piece comes back empty.
        for (int n = 0; n < 5 && !resto.isEmpty(); ++n) {
            servico << CortaEmColunas(resto, n < 4 ? 160 : 136);
            resto.remove(0, servico.constLast().size());
        }
        // An appointment that would run past the page's last line (a long
        // service text near the foot) starts the next page.
        const int linhasServico = int(servico.size());
        // The sum is the row of the closing rule. From row 50, with a one-line name and five
        // service lines, it is 50 + 3 + 0 + 5 = 58. An appointment already at the top, row 6, is
        // printed in place, because a new page would give it no more room.
        if (linha > 6 && linha + 3 + int(cliente.size()) - 1 + linhasServico > rd.lines()) {
            rd.novapagina();
            linha = 6;
        }
        rd.impf(linha, 1,
                QStringLiteral("Data Agendada: ") + r.value(QStringLiteral("dtservico")).toDate().toString(QStringLiteral("dd/MM/yyyy"))
                    + QStringLiteral(" Hora Agendada: ") + r.value(QStringLiteral("hrservico")).toString(),
                texto);
        rd.impf(linha, 45, rotuloCliente + cliente.first(), texto);
        // Advances linha before printing, so the address below starts under the last piece of the
        // name; the blanks, as wide as the label, keep the pieces aligned.
        for (int i = 1; i < cliente.size(); ++i)
            rd.impf(++linha, 45, QString(rotuloCliente.size(), QLatin1Char(' ')) + cliente.at(i), texto);
        ++linha;
        rd.impf(linha, 1, QStringLiteral("Endereço: ") + r.value(QStringLiteral("endereco")).toString(), texto);
        rd.impf(linha, 45,
                QStringLiteral("Cidade: ") + r.value(QStringLiteral("cidade")).toString() + QStringLiteral(" - ")
                    + r.value(QStringLiteral("uf")).toString(),
                texto);
        ++linha;
        rd.impf(linha, 1, QStringLiteral("Descrição do Serviço:"), texto);
        rd.impf(linha, 45,
                QStringLiteral("Fones:") + r.value(QStringLiteral("tel1")).toString() + QLatin1Char(' ')
                    + r.value(QStringLiteral("tel2")).toString() + QLatin1Char(' ') + r.value(QStringLiteral("tel3")).toString(),
                texto);
        ++linha;
        for (const QString &parte : std::as_const(servico)) {
            rd.impf(linha, 1, parte, TextStyle{20});
            ++linha;
        }
        rd.imp(linha, 1, QString(96, QLatin1Char('-')));
        ++linha;
        // Leaves the page once the next free row is past 60, independently of the check above,
        // which looks at the size of the next appointment against rd.lines().
        if (linha > 60) {
            rd.novapagina();
            linha = 6;
        }
    }
    rd.fechar();
}
