/*
 * Searches the products while the user types and shows them in a grid that is filled page by page.
 * ListaProdutos turns the filter, the check boxes and the section into a query, keeps its text and
 * values, counts its rows and reads the first page. CarregaPagina runs that kept query again for
 * each later page, when the grid is scrolled to its end, and from the start when a heading changes
 * the order. m_lidas and m_total record how far the reading has gone, so they must be reset
 * together with the grid's rows. A photo panel can be opened over a selected product and blocks
 * the grid and the search edit while it shows.
 */
#include "fieldbinding.h"
#include "tfrmconsultaprodutos.h"

#include "platform/like.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "shell/session.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QValidator>
#include <QVBoxLayout>

#include <functional>

namespace {

// A label that calls a plain function when a mouse button is pressed on it. Having no signal of
// its own, it needs no Q_OBJECT.
class ImagemClicavel : public QLabel
{
public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        QLabel::mousePressEvent(event);
        // An empty std::function throws when called, so a label without a handler is let through.
        if (onClick)
            onClick();
    }
};

// One search filter: the radio button's text, the column it searches, how the text is matched and
// the caption shown over the search edit.
struct DefFiltro
{
    const char *item;
    const char *coluna;   // fixed column list: never taken from text
    bool qualquerParte;   // '%' + text + '%' instead of text + '%'
    const char *rotulo;
};

// The position in this table is also the radio button's id and the filter constant of the class,
// so the order here must follow that of the constants. An entry left out would compile, but with
// null pointers.
const DefFiltro kFiltros[TfrmConsultaProdutos::fCount] = {
    {"Descrição", "cadprod.descricao", false, "Digite a Descrição do Produto desejado:"},
    {"Cód. Interno", "cadprod.codprod", false, "Digite o Código Inteno do Produto desejado:"},
    {"Cód. Fabricante", "cadprod.codfabricante", false, "Digite o Código do Fabricante do Produto desejado:"},
    {"Cód. Barras", "cadprod.ean13", true, "Digite o Código de Barras do Produto desejado:"},
    {"Referência", "cadprod.referencia", true, "Digite a Referência do Produto desejado:"},
    {"Aplicação", "cadprod.aplicacao", true, "Digite a Aplicação do Produto desejado:"},
};

// One grid column: the query field that fills it, its heading and its number format.
struct DefColuna
{
    const char *campo;
    const char *titulo;
    const char *mascara;   // nullptr: text; "" general number format
};

// Indexed by the column constants of the class, so the order must match them. `campo` is used both
// to read the value and to order the listing, so it must be a name in the select list of
// ListaProdutos.
const DefColuna kColunas[TfrmConsultaProdutos::colCount] = {
    {"codprod", "Código", nullptr},
    {"referencia", "Referência", nullptr},
    {"ean13", "Cód. de Barras", nullptr},
    {"descricao", "Descrição", nullptr},
    {"aplicacao", "Aplicação", nullptr},
    {"qtestoque", "Qt. Estoque", ""},
    {"punit", "Preço", "##,##0.000"},
    {"vlmenorpreco", "Menor Preço", "##,##0.000"},
    {"secao", "Seção", nullptr},
    {"fantasia", "Fornecedor (Fantasia)", nullptr},
    {"fornecedor", "Fornecedor (Razão Social)", nullptr},
};

const QColor kCorSombreada(0xD4, 0xD0, 0xC8);

// A photo path written for Windows ("C:\fotos\", "\\servidor\fotos\") is
// mapped to this machine; any other path is used as it stands.
QString CaminhoFoto(const QString &caminho)
{
    // Either sign is enough: "\\servidor\fotos\a.jpg" has a backslash and "C:/fotos/a.jpg" a drive
    // letter. "/srv/fotos/a.jpg" has neither and is returned unchanged.
    static const QRegularExpression unidade(QStringLiteral("^[A-Za-z]:"));
    if (caminho.contains(u'\\') || unidade.match(caminho).hasMatch())
        return CaminhoLocal(caminho);
    return caminho;
}

// The cost worksheet action of the main window, when there is one.
QAction *AcaoPlanilhaCustos()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // Only direct children of a window are searched, by object name; an action owned by a menu
        // or a tool bar of that window would not be found.
        if (auto *a = w->findChild<QAction *>(QStringLiteral("OpCalculoCustos"), Qt::FindDirectChildrenOnly))
            return a;
    }
    return nullptr;
}

} // namespace

// Builds the tool bar, the grid and the hidden photo panel, connects them and only then loads the
// lists and the first listing, since the handlers use widgets from all three parts.
TfrmConsultaProdutos::TfrmConsultaProdutos(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmConsultaProdutos"));
    setWindowTitle(QStringLiteral("Consulta de Produtos"));
    resize(900, 560);

    // Tool bar
    auto *barra = new QGridLayout(Panel1);
    barra->setContentsMargins(6, 4, 6, 4);
    btnSair = new QPushButton(QStringLiteral("Sair"), Panel1);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    btnSair->setAutoDefault(false);
    Label1 = new QLabel(QString::fromUtf8(kFiltros[fDescricao].rotulo), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ForcaMaiusculas(Edit1);
    Label1->setBuddy(Edit1);

    auto *lblDepto = new QLabel(QStringLiteral("Selecione o departamento desejado:"), Panel1);
    DBLookupComboBox1 = new QComboBox(Panel1);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    auto *lblSecao = new QLabel(QStringLiteral("Selecione a seção desejada:"), Panel1);
    DBLookupComboBox2 = new QComboBox(Panel1);
    DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));

    CheckBox1 = new QCheckBox(QStringLiteral("Somente Produtos com Estoque"), Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("Usar filtros a cima?"), Panel1);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox3 = new QCheckBox(QStringLiteral("Mostrar aplicação do produto"), Panel1);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));

    RadioGroup1 = new QGroupBox(QStringLiteral("Filtros:"), Panel1);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1Items = new QButtonGroup(RadioGroup1);
    auto *grade = new QGridLayout(RadioGroup1);
    for (int i = 0; i < fCount; ++i) {
        auto *rb = new QRadioButton(QString::fromUtf8(kFiltros[i].item), RadioGroup1);
        rb->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
        // The id given to the button is its index in kFiltros; RadioGroup1Click and ListaProdutos
        // use it to find the filter.
        RadioGroup1Items->addButton(rb, i);
        // Item 3, for example, goes to row 1, column 1, and item 4 to row 0, column 2.
        grade->addWidget(rb, i % 2, i / 2);   // three columns, filled down first
    }

    auto *lblQt = new QLabel(QStringLiteral("Quantidade:"), Panel1);
    Label5 = new QLabel(QStringLiteral("00"), Panel1);
    Label5->setObjectName(QStringLiteral("Label5"));
    QFont negrito = Label5->font();
    negrito.setBold(true);
    Label5->setFont(negrito);

    barra->addWidget(btnSair, 0, 0, 2, 1);
    barra->addWidget(Label1, 0, 1, 1, 2);
    barra->addWidget(Edit1, 1, 1, 1, 2);
    barra->addWidget(lblDepto, 2, 1);
    barra->addWidget(DBLookupComboBox1, 3, 1);
    barra->addWidget(lblSecao, 2, 2);
    barra->addWidget(DBLookupComboBox2, 3, 2);
    auto *caixas = new QVBoxLayout;
    caixas->addWidget(CheckBox1);
    caixas->addWidget(CheckBox2);
    caixas->addWidget(CheckBox3);
    barra->addLayout(caixas, 0, 3, 4, 1);
    barra->addWidget(RadioGroup1, 0, 4, 3, 1);
    auto *qt = new QHBoxLayout;
    qt->addWidget(lblQt);
    qt->addWidget(Label5);
    qt->addStretch();
    barra->addLayout(qt, 3, 4);
    barra->setColumnStretch(1, 1);
    barra->setColumnStretch(2, 1);

    PopupMenuBarra = new QMenu(Panel1);
    PopupMenuBarra->setObjectName(QStringLiteral("PopupMenuBarra"));
    // Adding an existing action does not transfer it: it stays with its window and does there what
    // it always does. Without it the menu is empty and the handler below does not open it.
    if (QAction *custos = AcaoPlanilhaCustos())
        PopupMenuBarra->addAction(custos);
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel1, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        if (!PopupMenuBarra->actions().isEmpty())
            PopupMenuBarra->popup(Panel1->mapToGlobal(p));
    });

    // Work panel: the grid and the photo panel
    auto *trabalho = new QHBoxLayout(Panel2);
    trabalho->setContentsMargins(2, 2, 2, 2);
    Produtos = new QStandardItemModel(0, colCount, this);
    // Each item keeps its raw value under Qt::UserRole beside the formatted text. A sort in the
    // model would compare those values, but heading clicks order the rows in the database instead,
    // because the model holds only the pages read so far.
    Produtos->setSortRole(Qt::UserRole);
    for (int c = 0; c < colCount; ++c)
        Produtos->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(kColunas[c].titulo));
    DBGrid1 = CriaGrade(Panel2, "DBGrid1", Produtos);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    // Both columns are filled all the same and only hidden: CheckBox3 shows the application, F5
    // and F6 show and hide the lowest price.
    DBGrid1->setColumnHidden(colAplicacao, true);
    DBGrid1->setColumnHidden(colVlMenorPreco, true);
    DBGrid1->setColumnWidth(colCodProd, 60);
    DBGrid1->setColumnWidth(colEan13, 110);
    DBGrid1->setColumnWidth(colDescricao, 260);
    DBGrid1->setColumnWidth(colFantasia, 150);
    DBGrid1->setColumnWidth(colFornecedor, 200);
    trabalho->addWidget(DBGrid1, 1);

    PopupMenuGrid = new QMenu(DBGrid1);
    PopupMenuGrid->setObjectName(QStringLiteral("PopupMenuGrid"));
    QAction *imagem = PopupMenuGrid->addAction(QStringLiteral("Imagem do Produto"));
    imagem->setObjectName(QStringLiteral("ImagemdoProduto1"));
    connect(imagem, &QAction::triggered, this, &TfrmConsultaProdutos::ImagemdoProduto1Click);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the position of this signal is relative to the viewport, so the viewport
    // has to do the mapping; the view itself would be off by its header.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenuGrid->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    Panel3 = new QFrame(Panel2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameShape(QFrame::Panel);
    Panel3->setFrameShadow(QFrame::Raised);
    Panel3->setFixedWidth(300);
    auto *foto = new QVBoxLayout(Panel3);
    lblTituloImagem = new QLabel(QStringLiteral("Imagem do Produto:"), Panel3);
    lblTituloImagem->setObjectName(QStringLiteral("lblTituloImagem"));
    lblTituloImagem->setWordWrap(true);
    auto *img = new ImagemClicavel(Panel3);
    img->onClick = [this] { Image1Click(); };
    Image1 = img;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setMinimumSize(1, 1);
    // With the size ignored and a minimum of one pixel, a large photo cannot stretch the panel; it
    // is scaled to the space there is, without keeping its proportions.
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    foto->addWidget(lblTituloImagem);
    foto->addWidget(Image1, 1);
    trabalho->addWidget(Panel3);
    Panel3->hide();

    // Events
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    // textChanged also fires when the code changes the text, which RadioGroup1Click relies on.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { ListaProdutos(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { ListaProdutos(); });
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { ListaProdutos(); });
    connect(CheckBox3, &QCheckBox::toggled, this,
            [this](bool marcado) { DBGrid1->setColumnHidden(colAplicacao, !marcado); });
    // activated is sent only for a choice made by the user, so filling the combo boxes or
    // resetting them to -1 does not run these handlers.
    connect(DBLookupComboBox1, &QComboBox::activated, this, &TfrmConsultaProdutos::DBLookupComboBox1CloseUp);
    connect(DBLookupComboBox2, &QComboBox::activated, this, &TfrmConsultaProdutos::DBLookupComboBox2CloseUp);
    connect(RadioGroup1Items, &QButtonGroup::idClicked, this, &TfrmConsultaProdutos::RadioGroup1Click);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TfrmConsultaProdutos::DBGrid1TitleClick);
    // The next page when the grid is scrolled to its end.
    connect(DBGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int valor) {
        // Appended rows raise the maximum, so the next page waits until the user reaches the new
        // end.
        if (valor == DBGrid1->verticalScrollBar()->maximum())
            CarregaMaisProdutos();
    });

    // Opening: the lists, "Descrição", the listing
    CarregaSecoes(QVariant());
    CarregaDepartamentos();
    // Checking the button from code does not send idClicked, so the first listing is asked for
    // explicitly on the next line.
    RadioGroup1Items->button(fDescricao)->setChecked(true);
    ListaProdutos();
    Edit1->setFocus();
}

// A screen deleted while shown (its owner closing) hides its children as
// the base classes are destroyed; the scroll that reads the next page must
// not call into this part of the screen, already gone by then.
TfrmConsultaProdutos::~TfrmConsultaProdutos()
{
    // The grid still exists at this point: child widgets are deleted by the base destructors,
    // which run after this body.
    DBGrid1->verticalScrollBar()->disconnect(this);
}

void TfrmConsultaProdutos::CarregaDepartamentos()
{
    DBLookupComboBox1->clear();
    for (const QSqlRecord &r : Db::rows(QStringLiteral("select * from caddepartamento order by departamento")))
        DBLookupComboBox1->addItem(r.value(QStringLiteral("departamento")).toString(),
                                   r.value(QStringLiteral("coddepto")));
    // Adding the first item to an empty combo box makes it current; this puts the box back to no
    // choice.
    DBLookupComboBox1->setCurrentIndex(-1);
}

// Fills the section box with the sections of one department, or with all of them when `codDepto`
// is invalid. The rows are read before the box is cleared, so a read that throws leaves the old
// entries in place.
void TfrmConsultaProdutos::CarregaSecoes(const QVariant &codDepto)
{
    const QList<QSqlRecord> secoes = codDepto.isValid()
        ? Db::rows(QStringLiteral("select * from cadsecao where coddepto=? order by secao"), {codDepto})
        : Db::rows(QStringLiteral("select * from cadsecao order by secao"));
    DBLookupComboBox2->clear();
    for (const QSqlRecord &r : secoes)
        DBLookupComboBox2->addItem(r.value(QStringLiteral("secao")).toString(), r.value(QStringLiteral("codsecao")));
    // No choice is a meaningful state here: SecaoAtual then falls back to the first section of the
    // list.
    DBLookupComboBox2->setCurrentIndex(-1);
}

void TfrmConsultaProdutos::DBLookupComboBox1CloseUp(int index)
{
    if (index < 0 || DBLookupComboBox1->count() == 0)
        return;
    // Only the sections are reloaded. The products are listed again when a section is chosen or
    // when the text, the filter or one of the first two check boxes changes.
    CarregaSecoes(DBLookupComboBox1->itemData(index));
}

void TfrmConsultaProdutos::DBLookupComboBox2CloseUp(int index)
{
    if (index < 0 || DBLookupComboBox2->count() == 0)
        return;
    ListaProdutos();
}

// Gives the section ListaProdutos filters by when CheckBox2 is on: the chosen one, otherwise the
// first in the list. With an empty list the result is an invalid QVariant, which is bound as NULL,
// and in SQL a comparison with NULL is never true.
QVariant TfrmConsultaProdutos::SecaoAtual() const
{
    if (DBLookupComboBox2->currentIndex() >= 0)
        return DBLookupComboBox2->currentData();
    if (DBLookupComboBox2->count() > 0)
        return DBLookupComboBox2->itemData(0);
    return QVariant();
}

void TfrmConsultaProdutos::RadioGroup1Click(int filtro)
{
    if (filtro < 0 || filtro >= fCount)
        return;
    Label1->setText(QString::fromUtf8(kFiltros[filtro].rotulo));
    // Must be read before the clear. Clearing a field that is already empty sends no textChanged,
    // so only that case needs a direct call; calling in both cases would run the queries twice.
    const bool vazio = Edit1->text().isEmpty();
    Edit1->clear();   // lists again through the text change
    if (vazio)
        ListaProdutos();
}

// Starts a new listing from the controls as they stand. The conditions are appended to the text in
// the same order as their values to `valores`, since the placeholders are matched by position; a
// new condition must add both at the same point.
void TfrmConsultaProdutos::ListaProdutos()
{
    // checkedId is -1 when no button is checked; the description filter is used then.
    int filtro = RadioGroup1Items->checkedId();
    if (filtro < 0)
        filtro = fDescricao;
    const DefFiltro &f = kFiltros[filtro];
    const QString texto = Edit1->text();

    // The tables are joined by equality, so a product without a matching section or supplier does
    // not appear. The count further down wraps this select as a subquery, which requires its
    // column names to stay distinct.
    QString sql = QStringLiteral(
        "select cadprod.referencia,cadprod.aplicacao,cadprod.codprod,cadprod.descricao,cadprod.qtestoque,"
        "cadprod.punit,cadprod.codfabricante,cadsecao.secao, cadprod.ean13,cadfornec.fantasia,"
        "cadfornec.fornecedor,cadprod.vlmenorpreco from cadprod,cadfornec,cadsecao "
        "where cadsecao.codsecao=cadprod.codsecao ");
    QVariantList valores;
    // Only the column name from kFiltros goes into the SQL text; what the user typed travels as a
    // bound value.
    sql += QStringLiteral(" and %1 like ?").arg(QLatin1String(f.coluna)) + QLatin1String(kLikeEscape);
    // For "ABC" the description filter looks for texts that begin with ABC, and the reference
    // filter for texts that contain it. An empty text leaves only wildcards, which match any value
    // except NULL.
    valores << (f.qualquerParte ? PadraoContem(texto) : PadraoPrefixo(texto));
    sql += QStringLiteral(" and cadprod.excluido='N' and cadprod.materiaprima='N'"
                          " and cadprod.codfornec=cadfornec.codfornec and cadprod.TabPreco='S'");
    if (CheckBox1->isChecked())
        sql += QStringLiteral(" and cadprod.qtestoque<>0");
    if (CheckBox2->isChecked()) {
        // No section in the list: nothing can match.
        sql += QStringLiteral(" and cadprod.codsecao=?");
        valores << SecaoAtual();
    }
    // The query is kept without order or limit, so later pages follow the conditions it was built
    // with even if a control has changed since. The -1 brings back the default order, by
    // description ascending.
    m_sqlListagem = sql;
    m_valoresListagem = valores;
    m_colunaOrdem = -1;
    m_ordemAscendente = false;
    m_total = Db::scalar(QStringLiteral("select count(*) from (") + sql + QStringLiteral(") as listagem"), valores)
                  .toInt();
    // m_lidas is the offset of the next page and has to be zero before CarregaPagina runs.
    m_lidas = 0;
    Produtos->setRowCount(0);
    CarregaPagina();
    // Written after the page because CarregaPagina may lower m_total. The number is padded to two
    // digits: 7 shows as 07, 123 as 123.
    Label5->setText(QStringLiteral("%1").arg(m_total, 2, 10, QLatin1Char('0')));
}

// Reads the page that begins at m_lidas and appends it to the grid. It never clears rows: a caller
// that wants to start over empties the model and zeroes m_lidas first. Errors are left to the
// caller.
void TfrmConsultaProdutos::CarregaPagina()
{
    if (m_sqlListagem.isEmpty())
        return;
    // The order column comes from the fixed column list; codprod keeps the
    // pages apart among equal values.
    const QString ordem = m_colunaOrdem < 0 ? QStringLiteral("descricao")
                                            : QString::fromLatin1(kColunas[m_colunaOrdem].campo);
    // The default order is ascending whatever m_ordemAscendente says; the flag counts only once a
    // heading has been clicked.
    const QString sentido = m_colunaOrdem < 0 || m_ordemAscendente ? QStringLiteral(" asc") : QStringLiteral(" desc");
    // A copy, because the limit and the offset belong to this run only; added to the member, they
    // would pile up with each page. After a first full page m_lidas equals kLinhasPorPagina, so
    // the second begins right behind it.
    QVariantList valores = m_valoresListagem;
    valores << kLinhasPorPagina << m_lidas;
    QSqlQuery q = Db::exec(m_sqlListagem + QStringLiteral(" order by ") + ordem + sentido + QStringLiteral(", codprod")
                               + sentido + QStringLiteral(" limit ? offset ?"),
                           valores);
    int lidas = 0;
    while (q.next()) {
        QList<QStandardItem *> linha;
        linha.reserve(colCount);
        for (int c = 0; c < colCount; ++c) {
            const QVariant v = q.value(QLatin1String(kColunas[c].campo));
            auto *item = new QStandardItem;
            item->setData(v, Qt::UserRole);
            // The pointer is tested, not the text: an empty mask still means a number. A NULL is
            // shown through toString and not as a formatted zero.
            if (kColunas[c].mascara && !v.isNull()) {
                item->setText(FormatFloat(QString::fromUtf8(kColunas[c].mascara), v.toDouble()));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            } else {
                item->setText(v.toString());
            }
            if (c == colAplicacao)
                item->setBackground(kCorSombreada);
            linha.append(item);
        }
        Produtos->appendRow(linha);
        ++lidas;
    }
    m_lidas += lidas;
    if (lidas == 0)
        m_total = m_lidas;   // the rows changed meanwhile: nothing more to read
}

// Called by the scroll bar. Once m_lidas reaches m_total there is nothing left to ask for and no
// query runs.
void TfrmConsultaProdutos::CarregaMaisProdutos()
{
    if (m_lidas >= m_total)
        return;
    try {
        CarregaPagina();
    } catch (const Db::Error &e) {
        // Makes the listing count as finished, otherwise each return to the end of the grid would
        // repeat the failing query and its message.
        m_total = m_lidas;
        Dialogs::error(e.message());
    }
}

void TfrmConsultaProdutos::DBGrid1TitleClick(int coluna)
{
    if (coluna < 0 || coluna >= colCount)
        return;
    // The first click on a heading orders ascending, the second on the same one descending, the
    // third ascending again. Clicking "Preço" after the default order finds another column in
    // m_colunaOrdem and so gives ascending.
    const bool ascendente = !(m_colunaOrdem == coluna && m_ordemAscendente);
    m_colunaOrdem = coluna;
    m_ordemAscendente = ascendente;
    // The rows already read belong to the old order, so the reading restarts at offset 0. m_total
    // is kept, since the conditions have not changed.
    m_lidas = 0;
    Produtos->setRowCount(0);
    try {
        CarregaPagina();
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
    }
    if (Produtos->rowCount() > 0)
        DBGrid1->selectRow(0);
}

QVariant TfrmConsultaProdutos::ProdutoSelecionado() const
{
    const QModelIndex atual = DBGrid1->currentIndex();
    if (!atual.isValid())
        return QVariant();
    // Whichever cell of the row is current, the key is taken from the code column, as the raw
    // value and not as the text shown.
    return Produtos->index(atual.row(), colCodProd).data(Qt::UserRole);
}

// While the photo is visible the grid and the search edit are disabled, so the product cannot
// change behind the picture. Hiding it enables them again, which is why the failure paths of
// ImagemdoProduto1Click also pass through here.
void TfrmConsultaProdutos::MostraPainelFoto(bool visivel)
{
    Panel3->setVisible(visivel);
    DBGrid1->setEnabled(!visivel);
    Edit1->setEnabled(!visivel);
}

void TfrmConsultaProdutos::ImagemdoProduto1Click()
{
    const QVariant codprod = ProdutoSelecionado();
    if (!codprod.isValid())
        return;   // an empty list has no product to show
    std::optional<QSqlRecord> parametros;
    // The photo folder comes from the settings row of the session's company. Without a company, or
    // without a row for it, the first row by codempresa is used; with none at all the folder is
    // empty.
    if (!Session::CodEmpresa.isEmpty())
        parametros = Db::first(QStringLiteral("select * from cadparametos where codempresa=?"), {Session::CodEmpresa});
    if (!parametros)
        parametros = Db::first(QStringLiteral("select * from cadparametos order by codempresa"));
    // The product is read again by its key because the listing does not bring the photo's file
    // name.
    const std::optional<QSqlRecord> produto =
        Db::first(QStringLiteral("select * from cadprod where codprod=?"), {codprod});
    if (!produto)
        return;
    const QString arquivo = produto->value(QStringLiteral("foto")).toString();
    if (arquivo.trimmed().isEmpty()) {
        Dialogs::warning(QStringLiteral("Não há imagem de produto cadastrado para esse produto"),
                         QStringLiteral("Informação"));
        MostraPainelFoto(false);
        return;
    }
    const QString pasta = parametros ? parametros->value(QStringLiteral("fotos")).toString() : QString();
    // Folder and file name are joined as they stand, so the stored folder must end with its own
    // separator, as in "C:\fotos\".
    const QString caminho = CaminhoFoto(pasta + arquivo);
    QPixmap imagem;
    // isFile rules out a missing file and a folder; load fails on a file that is not a readable
    // image. Both cases give the same message.
    if (!QFileInfo(caminho).isFile() || !imagem.load(caminho)) {
        Dialogs::warning(QStringLiteral("Não foi encontrada essa imagem"), QStringLiteral("Atenção"));
        MostraPainelFoto(false);
        return;
    }
    Image1->setPixmap(imagem);
    lblTituloImagem->setText(QStringLiteral("Imagem do Produto: ")
                             + produto->value(QStringLiteral("descricao")).toString());
    MostraPainelFoto(true);
}

void TfrmConsultaProdutos::Image1Click()
{
    MostraPainelFoto(false);
}

// Handles the screen's keys after the base class has had its turn; true means the key was used and
// goes no further.
bool TfrmConsultaProdutos::FormKeyDown(QKeyEvent *event)
{
    if (TfrmModelo::FormKeyDown(event))
        return true;
    switch (event->key()) {
    case Qt::Key_F5:
        DBGrid1->setColumnHidden(colVlMenorPreco, false);
        return true;
    case Qt::Key_F6:
        DBGrid1->setColumnHidden(colVlMenorPreco, true);
        return true;
    case Qt::Key_Down:
        // Down moves from the other controls into the grid. With the grid already focused, or
        // disabled behind the photo, the key is passed on, so inside the grid it moves the current
        // row as usual.
        if (DBGrid1->isEnabled() && !DBGrid1->hasFocus()) {
            DBGrid1->setFocus();
            // A row that is already current is kept; the first one is selected only when there is
            // none.
            if (!DBGrid1->currentIndex().isValid() && Produtos->rowCount() > 0)
                DBGrid1->selectRow(0);
            return true;
        }
        return false;
    case Qt::Key_Escape:
        // Goes through the button, so Esc closes the screen by the same path as a click on it.
        btnSair->click();
        return true;
    default:
        return false;
    }
}
