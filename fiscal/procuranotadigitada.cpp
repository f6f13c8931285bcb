/*
 * Search windows that open over a note-typing screen and hand the chosen product, order or
 * supplier back to it. The two product searches share a base that builds the grid, reloads it on
 * each change of the text and checks stock before accepting a choice, while each derived window
 * supplies its own query and columns. The order search works the same way with a fixed query. The
 * supplier-return searches only configure a SearchDialog and pass the choice on through a
 * callback. A choice reaches the screen only if the owner is of the expected class.
 */
#include "procuranotadigitada.h"

#include "tfrmdevfornecedor.h"
#include "tfrmdigitacaonf.h"
#include "tfrmdigitacaonotabase.h"

#include "fiscal/comum.h"
#include "platform/dialogs.h"
#include "platform/like.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "shell/fieldbinding.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Builds what the product searches share but loads nothing: the query comes from Sql, which
// belongs to the derived class and cannot be reached while this constructor runs. Each derived
// constructor therefore calls Edit1Change itself as its last step.
ProcuraProdutoNota::ProcuraProdutoNota(QWidget *owner) : TfrmListaModelo(owner)
{
    resize(820, 500);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ForcaMaiusculas(Edit1);
    Label3 = new QLabel(QStringLiteral("00"), Panel1);
    Label3->setObjectName(QStringLiteral("Label3"));
    auto *g = new QGridLayout(Panel1);
    g->addWidget(new QLabel(QStringLiteral("Digite o nome do produto desejado:"), Panel1), 0, 0);
    g->addWidget(Edit1, 1, 0);
    g->addWidget(Label3, 1, 3);
    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Raw material blue, unfinished products red, finished ones black; a
    // product without stock white on red.
    DBGrid1->setCores([](const QSqlRecord &r, int) {
        // Tested first, so raw material without stock shows white on red and not blue. A NULL
        // stock reads as 0 and counts as none.
        if (r.value(QStringLiteral("estoque")).toDouble() <= 0)
            return ModeloLista::Cores{QColor(Qt::red), QColor(Qt::white)};
        // The colours and the choice read estoque, materiaprima and codprod from the record, so
        // every Sql must select them under these names, even where the grid does not show them.
        const QString mp = r.value(QStringLiteral("materiaprima")).toString();
        if (mp == QLatin1String("S"))
            return ModeloLista::Cores{QColor(), QColor(Qt::blue)};
        if (mp == QLatin1String("I"))
            return ModeloLista::Cores{QColor(), QColor(Qt::red)};
        // An invalid QColor, as in the default Cores, leaves that colour as the grid normally
        // draws it.
        return ModeloLista::Cores{};
    });
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(DBGrid1);
    auto *legenda = new QLabel(QStringLiteral("<span style='color:blue'>Matéria-Prima:</span> &nbsp; "
                                              "<span style='color:red'>Produto Inacabado:</span> &nbsp; "
                                              "Produto Final:"),
                               Panel2);
    corpo->addWidget(legenda);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { DBGrid1DblClick(); });
}

void ProcuraProdutoNota::Edit1Change()
{
    QVariantList valores;
    // Sql also fills valores, in the order of its placeholders, so it has to finish before the
    // grid is loaded with both.
    const QString sql = Sql(valores, PadraoPrefixo(Edit1->text()));
    DBGrid1->carregaOuAvisa(sql, valores);
    // Shows the number of rows found with at least two digits, 7 as 07.
    Label3->setText(FormatFloat(QStringLiteral("00"), DBGrid1->quantidade()));
}

void ProcuraProdutoNota::DBGrid1DblClick()
{
    // With no current row the record is empty, and the window stays open.
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    // The list can hold products without stock when TfrmProcProdNF has its stock box cleared. Such
    // a choice is refused and the window stays open for another one.
    if (r.value(QStringLiteral("estoque")).toDouble() <= 0) {
        Dialogs::warning(QStringLiteral("Este item não tem estoque suficente."));
        return;
    }
    // The screen is reached through the parent, so the window must be created with the typing
    // screen as its owner. With another parent it closes without delivering anything.
    if (auto *tela = qobject_cast<TfrmDigitacaoNotaBase *>(parentWidget()))
        tela->ProdutoEscolhido(r.value(QStringLiteral("codprod")).toString());
    close();
}

TfrmProcProdNF::TfrmProcProdNF(QWidget *owner) : ProcuraProdutoNota(owner)
{
    setObjectName(QStringLiteral("frmProcProdNF"));
    setWindowTitle(QStringLiteral("Procura Produto"));
    CheckBox1 = new QCheckBox(QStringLiteral("Somente Itens com Estoque"), Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    CheckBox2 = new QCheckBox(QStringLiteral("Somente Produto Final"), Panel1);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setChecked(true);
    // The base class laid out the text box in column 0 and the counter in column 3 of this row;
    // the two boxes fill the columns between them.
    if (auto *g = qobject_cast<QGridLayout *>(Panel1->layout())) {
        g->addWidget(CheckBox1, 1, 1);
        g->addWidget(CheckBox2, 1, 2);
    }
    DBGrid1->setColunas({{QStringLiteral("codprod"), QStringLiteral("Código")},
                         {QStringLiteral("referencia"), QStringLiteral("Referência")},
                         {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                         {QStringLiteral("estoque"), QStringLiteral("Estoque"), QStringLiteral("##,##0.000")},
                         {QStringLiteral("aplicacao"), QStringLiteral("Aplicação")}});
    // Connected to clicked, which setChecked does not emit, so only the user's clicks reload the
    // list here.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { Edit1Change(); });
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { Edit1Change(); });
    // By now the object is a TfrmProcProdNF and the boxes and columns exist, so the first load
    // runs this class's Sql with both filters on. An empty text box gives the pattern for an empty
    // prefix.
    Edit1Change();
}

// The stock shown depends on the parameters. With quota 10 and qtestoque 4, the list shows 6 when
// both parameters allow the subtraction and 10 otherwise. The parameters are read again on each
// call, so a change takes effect at the next key typed.
QString TfrmProcProdNF::Sql(QVariantList &valores, const QString &prefixo) const
{
    const auto par = Db::first(QStringLiteral("SELECT IncluiEstoque, ControlaEstoque FROM cadparametos"
                                              " ORDER BY codempresa LIMIT 1"));
    // The two parameters default in opposite directions: IncluiEstoque counts only when it is 'S',
    // ControlaEstoque unless it is 'N'. Without a parameters row the first is false and the second
    // true, so the plain quota is shown.
    const bool incluiEstoque = par && par->value(0).toString().trimmed() == QLatin1String("S");
    const bool controla = !par || par->value(1).toString().trimmed() != QLatin1String("N");
    const bool livre = incluiEstoque && controla;
    QString sql = QStringLiteral("SELECT codprod, descricao, ")
                  + (livre ? QStringLiteral("IFNULL(quota, 0) - IFNULL(qtestoque, 0)") : QStringLiteral("IFNULL(quota, 0)"))
                  + QStringLiteral(" estoque, materiaprima, referencia, aplicacao FROM cadprod WHERE revenda = 'S'"
                                   " AND descricao LIKE ?")
                  + QLatin1String(kLikeEscape);
    // The one bound value. The conditions added below carry no placeholders, so they can come and
    // go without disturbing it.
    valores << prefixo;
    // Leaves out products with nothing free: quota 4 against qtestoque 4 is not listed, whatever
    // the stock box says.
    if (livre)
        sql += QStringLiteral(" AND quota > qtestoque");
    if (CheckBox2 && CheckBox2->isChecked())
        sql += QStringLiteral(" AND materiaprima = 'N'");
    // Tests the whole quota, not the free quantity, so it changes the result only when the
    // condition on qtestoque above was not added.
    if (CheckBox1 && CheckBox1->isChecked())
        sql += QStringLiteral(" AND quota > 0");
    return sql + QStringLiteral(" ORDER BY descricao");
}

// Unlike TfrmProcProdNF it offers no filters and does not read the parameters: the free quantity
// is always what is shown and required.
TfrmProcProdNFNegociar::TfrmProcProdNFNegociar(QWidget *owner) : ProcuraProdutoNota(owner)
{
    setObjectName(QStringLiteral("frmProcProdNFNegociar"));
    setWindowTitle(QStringLiteral("Procura de Produtos"));
    DBGrid1->setColunas({{QStringLiteral("codprod"), QStringLiteral("Código")},
                         {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                         {QStringLiteral("estoque"), QStringLiteral("Estoque"), QStringLiteral("##,##0.000")}});
    Edit1Change();
}

QString TfrmProcProdNFNegociar::Sql(QVariantList &valores, const QString &prefixo) const
{
    valores << prefixo;
    // The subtraction needs no IFNULL, because a NULL on either side makes quota > qtestoque fail
    // and drops the row. For the same reason every listed product has stock above 0. Raw material
    // and unfinished products are included, told apart by colour.
    return QStringLiteral("SELECT codprod, descricao, quota - qtestoque estoque, materiaprima FROM cadprod"
                          " WHERE revenda = 'S' AND quota > qtestoque AND descricao LIKE ?")
           + QLatin1String(kLikeEscape) + QStringLiteral(" ORDER BY descricao");
}

TfrmProcPedido::TfrmProcPedido(QWidget *owner) : TfrmListaModelo(owner)
{
    setObjectName(QStringLiteral("frmProcPedido"));
    setWindowTitle(QStringLiteral("Procura Pedido"));
    resize(760, 480);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ForcaMaiusculas(Edit1);
    auto *g = new QVBoxLayout(Panel1);
    g->addWidget(new QLabel(QStringLiteral("Digite o nome do cliente:"), Panel1));
    g->addWidget(Edit1);
    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The customer's code is needed in the query as well as in the grid, since the choice hands it
    // over together with the order number.
    DBGrid1->setColunas({{QStringLiteral("numped"), QStringLiteral("Pedido")},
                         {QStringLiteral("dtpedido"), QStringLiteral("Data")},
                         {QStringLiteral("codcli"), QStringLiteral("Cód.Cliente")},
                         {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                         {QStringLiteral("vlliquido"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")}});
    (new QVBoxLayout(Panel2))->addWidget(DBGrid1);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { DBGrid1DblClick(); });
    Edit1Change();
}

void TfrmProcPedido::Edit1Change()
{
    // An order counts as not invoiced when numnota is either NULL or 0. Estatistica must be
    // exactly 'N', so orders where it is NULL are not listed. Within a customer the newest orders
    // come first.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT p.numped, p.dtpedido, p.codcli, c.cliente, p.vlliquido"
                                           " FROM pedido p JOIN cadcliente c ON c.codcli = p.codcli"
                                           " WHERE p.Estatistica = 'N' AND IFNULL(p.numnota, 0) = 0"
                                           " AND c.cliente LIKE ?")
                                + QLatin1String(kLikeEscape)
                                + QStringLiteral(" ORDER BY c.cliente, p.dtpedido DESC"),
                            {PadraoPrefixo(Edit1->text())});
}

void TfrmProcPedido::DBGrid1DblClick()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty())
        return;
    // Only TfrmDigitacaoNF can take over an order; it gets the order number and the customer from
    // the same row, so the two always match.
    if (auto *tela = qobject_cast<TfrmDigitacaoNF *>(parentWidget()))
        tela->CarregaPedido(r.value(QStringLiteral("numped")).toLongLong(), r.value(QStringLiteral("codcli")).toInt());
    close();
}

TfrmProcFornecDev::TfrmProcFornecDev(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcFornecDev"));
    setWindowTitle(QStringLiteral("Procura de Fornecedor"));
    Tamanho(this);
    setPrompt(QStringLiteral("Digite o nome do Fornecedor desejado:"));
    setTable(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    addColumn(QStringLiteral("codcli"), QStringLiteral("Código"));
    addColumn(QStringLiteral("cliente"), QStringLiteral("Fornecedor"));
    addSearchColumn(QStringLiteral("cliente"));
    // Suppliers are kept in the customers' table and told apart by this flag, which is why the
    // choice goes to ClienteEscolhido as a codcli.
    setFilter(QStringLiteral("fornecedor = ?"), {QStringLiteral("S")});
    // The cast also covers a null owner: it then yields null and no callback is set.
    if (auto *tela = qobject_cast<TfrmDevFornecedor *>(owner))
        setCallback([tela](const QVariant &c) { tela->ClienteEscolhido(c.toInt()); });
}

TfrmProcProdutoDev::TfrmProcProdutoDev(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcProdutoDev"));
    setWindowTitle(QStringLiteral("Procura Produtos"));
    Tamanho(this);
    setPrompt(QStringLiteral("Digite o nome do produto desejado:"));
    setTable(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    addColumn(QStringLiteral("codprod"), QStringLiteral("Código"));
    addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    addSearchColumn(QStringLiteral("descricao"));
    // Only products marked for resale can be returned through this search; there is no stock
    // condition here.
    setFilter(QStringLiteral("revenda = ?"), {QStringLiteral("S")});
    if (auto *tela = qobject_cast<TfrmDevFornecedor *>(owner))
        setCallback([tela](const QVariant &c) { tela->ProdutoEscolhido(c.toString()); });
}

// The same product search as TfrmProcProdutoDev, but keyed on ean13 instead of codprod. Both
// windows end in the same ProdutoEscolhido, so that method has to cope with either kind of code.
TfrmProdProdEAN13Dev::TfrmProdProdEAN13Dev(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProdProdEAN13Dev"));
    setWindowTitle(QStringLiteral("Procura de Produtos"));
    Tamanho(this);
    setPrompt(QStringLiteral("Digite o nome do produto desejado:"));
    setTable(QStringLiteral("cadprod"), QStringLiteral("ean13"));
    addColumn(QStringLiteral("ean13"), QStringLiteral("Código"));
    addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    addSearchColumn(QStringLiteral("descricao"));
    setFilter(QStringLiteral("revenda = ?"), {QStringLiteral("S")});
    if (auto *tela = qobject_cast<TfrmDevFornecedor *>(owner))
        setCallback([tela](const QVariant &c) { tela->ProdutoEscolhido(c.toString()); });
}
