/*
 * Lists customers in a grid, narrowed by one search column at a time, and passes the chosen one on
 * to note typing or to a screen of its movements. The filter table drives both the radio buttons
 * and the query: picking a radio sets the prompt and m_coluna, and then the search runs again with
 * the text already typed. Each change of the text queries the database anew. Opening, the context
 * menu and the row colours all work from the grid's current records, so the columns selected in
 * Edit1Change have to cover what those steps read.
 */
#include "tfrmemissaonf.h"

#include "tfrmdigitacaonotabase.h"
#include "tfrmmovcliente.h"

#include "platform/dialogs.h"
#include "platform/like.h"
#include "platform/routines.h"
#include "sales/gruporadios.h"
#include "shell/actioncatalog.h"
#include "shell/fieldbinding.h"
#include "shell/screenregistry.h"
#include "shell/session.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// The search column of each filter with its prompt; a fixed list.
struct Filtro
{
    const char *titulo;
    // Becomes part of the SQL text in Edit1Change, so it has to be a column of cadcliente.
    const char *coluna;
    const char *rotulo;
};
// The position here is the index looked up from the checked radio's id, and the radio captions are
// built from the same rows, so a new filter needs just a new row.
const Filtro kFiltros[] = {
    {"Cliente", "cliente", "Digite o nome do cliente desejado:"},
    {"CPF", "cpf", "Digite CPF do cliente desejado:"},
    {"CNPJ", "cnpj", "Digite o CNPJ do cliente desejado:"},
    {"IE", "ie", "Digite a Inscrição Estadual do cliente desejado:"},
    {"Fantasia", "fantasia", "Digite o Nome Fantasia do Cliente desejado:"},
};

} // namespace

TfrmEmissaoNF::TfrmEmissaoNF(QWidget *owner) : TfrmListaModelo(owner)
{
    setObjectName(QStringLiteral("frmEmissaoNF"));
    setWindowTitle(QStringLiteral("Consulta de Clientes"));
    resize(900, 560);

    QStringList titulos;
    for (const Filtro &f : kFiltros)
        titulos << QString::fromUtf8(f.titulo);
    RadioGroup1 = new QGroupBox(QStringLiteral("Filtros"), Panel1);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    filtros = GrupoDeRadios(RadioGroup1, titulos, QStringLiteral("rbFiltro"));
    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ForcaMaiusculas(Edit1);
    auto *topo = new QGridLayout(Panel1);
    topo->addWidget(RadioGroup1, 0, 0, 2, 1);
    topo->addWidget(Label1, 0, 1);
    topo->addWidget(Edit1, 1, 1);

    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColunas({{QStringLiteral("codcli"), QStringLiteral("Código")},
                         {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                         {QStringLiteral("fantasia"), QStringLiteral("Fantasia")},
                         {QStringLiteral("cidade"), QStringLiteral("Cidade")},
                         {QStringLiteral("uf"), QStringLiteral("UF")},
                         {QStringLiteral("cpf"), QStringLiteral("CPF")},
                         {QStringLiteral("cnpj"), QStringLiteral("CNPJ")},
                         {QStringLiteral("ie"), QStringLiteral("IE")}});
    // HabilitadoNF is not among the grid's columns; it is read from the record, so the query must
    // go on selecting it. Just the exact value "N" colours the row.
    DBGrid1->setCores([](const QSqlRecord &r, int) {
        if (r.value(QStringLiteral("HabilitadoNF")).toString() == QLatin1String("N"))
            return ModeloLista::Cores{QColor(Qt::red), QColor(Qt::white)};
        return ModeloLista::Cores{};
    });
    (new QVBoxLayout(Panel2))->addWidget(DBGrid1);

    PopupMenu1 = new QMenu(DBGrid1);
    MovimentaesdoCliente1 = PopupMenu1->addAction(QStringLiteral("Movimentações do Cliente"));
    MovimentaesdoCliente1->setObjectName(QStringLiteral("MovimentaesdoCliente1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    // The customer register of the main window, with its right.
    PopupMenu2 = new QMenu(Panel1);
    CadCliente1 = AcaoDaJanelaPrincipal(PopupMenu2, "CadCliente", this);
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu2->popup(Panel1->mapToGlobal(p)); });

    connect(filtros, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { DBGrid1DblClick(); });
    connect(MovimentaesdoCliente1, &QAction::triggered, this, [this] { MovimentaesdoCliente1Click(); });
    // Last on purpose: it needs the radios, label, edit and grid, and it sets m_coluna before the
    // first query uses it.
    RadioGroup1Click();
}

void TfrmEmissaoNF::RadioGroup1Click()
{
    // With no radio checked, checkedId() is -1 and the clamp gives 0, the customer name; the upper
    // bound is 4 for the five filters.
    const int k = std::clamp(filtros->checkedId(), 0, int(std::size(kFiltros)) - 1);
    Label1->setText(QString::fromUtf8(kFiltros[k].rotulo));
    m_coluna = QLatin1String(kFiltros[k].coluna);
    Edit1Change();
}

void TfrmEmissaoNF::Edit1Change()
{
    // A NULL consumer code counts as 0, and the condition below then leaves out code 0 alone.
    const int consumidor =
        Db::scalar(QStringLiteral("SELECT IFNULL(CodCliConsumidor, 0) FROM cadparametos ORDER BY codempresa LIMIT 1")).toInt();
    // A column name cannot be bound as a parameter, so it is joined to the text after checkedName,
    // while the typed text is bound. A customer whose searched column is NULL does not match LIKE,
    // so changing the filter can shorten the list even with the same text.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT codcli, cliente, fantasia, cidade, uf, cpf, cnpj, ie, HabilitadoNF,"
                                           " MotivoNHabilitado FROM cadcliente WHERE ")
                                + Db::checkedName(m_coluna) + QStringLiteral(" LIKE ?") + QLatin1String(kLikeEscape)
                                + QStringLiteral(" AND codcli <> ? ORDER BY cliente"),
                            {PadraoPrefixo(Edit1->text()), consumidor});
}

int TfrmEmissaoNF::codigoAtual() const
{
    const QSqlRecord r = DBGrid1->registroAtual();
    return r.isEmpty() ? 0 : r.value(QStringLiteral("codcli")).toInt();
}

// Refuses a customer marked "N" with the stored reason, which the query fetches though the grid
// has no column for it. Other values, NULL included, go on to the typing screen.
void TfrmEmissaoNF::DBGrid1DblClick()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    if (r.value(QStringLiteral("HabilitadoNF")).toString() == QLatin1String("N")) {
        Dialogs::warning(QStringLiteral("Não posso emitir nota fiscal para este cliente por ele não estar habilitado.\n"
                                        "O motivo é: ")
                         + r.value(QStringLiteral("MotivoNHabilitado")).toString());
        return;
    }
    ScreenRegistry::open(QStringLiteral("TfrmDigitacaoNF"), this);
}

void TfrmEmissaoNF::MovimentaesdoCliente1Click()
{
    // 0 stands for no current row, so the menu does nothing on an empty list.
    const int codcli = codigoAtual();
    if (codcli != 0)
        abreMovCliente(codcli);
}

void TfrmEmissaoNF::abreMovCliente(int codcli)
{
    // The screen lives on the stack: exec() holds this method until it is closed, and it is
    // destroyed on return.
    TfrmMovCliente tela(this, codcli);
    tela.exec();
}
