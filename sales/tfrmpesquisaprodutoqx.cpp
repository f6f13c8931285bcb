/*
 * Lets a user pick a product from the cadprod table, filtered by check boxes and searched by name
 * or reference, with the picture of the current row at the side. Opened from an order screen, it
 * takes that document's pricing data once, in the constructor, and the grid's delegate then asks
 * the dialog for each price it paints. The row chosen goes back to the order screen through a
 * callback. Filter changes go through aplicaFiltro, and the list must then be refreshed to show
 * them.
 */
#include "tfrmpesquisaprodutoqx.h"

#include "gruporadios.h"
#include "parametrosvenda.h"
#include "tfrmpedidoqx.h"

#include "platform/db.h"
#include "platform/numbers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <iterator>

namespace {

// Position of "punit" among the addColumn calls, counted from 0. Inserting a column before it
// means changing this number, and also the 6 where the hidden columns start.
constexpr int kColunaPreco = 5;

// Raw materials in blue, unfinished products in red, final products black.
// On a jewellery document the price column shows the unit price the line
// will be given (a piece sold by gold weight: the document's gold value
// times its grams), not the list price the line does not use.
class CorMateriaPrima : public QStyledItemDelegate
{
public:
    // The dialog becomes the delegate's parent and so deletes it, since a view does not own its
    // delegate. The const_cast is there because QObject needs a non-const parent; the delegate
    // itself only reads from the dialog.
    CorMateriaPrima(SearchList *lista, const TfrmPesquisaProdutoQX *dialogo)
        : QStyledItemDelegate(const_cast<TfrmPesquisaProdutoQX *>(dialogo)), m_lista(lista), m_dialogo(dialogo)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills in the text and palette from the model, so it must come first: run
        // later, it would overwrite the price set below.
        QStyledItemDelegate::initStyleOption(option, index);
        const QString mp = m_lista->valueAt(index.row(), QStringLiteral("materiaprima")).toString().trimmed();
        if (mp == QLatin1String("S"))
            option->palette.setColor(QPalette::Text, Qt::blue);
        else if (mp == QLatin1String("I"))
            option->palette.setColor(QPalette::Text, Qt::red);
        if (index.column() == kColunaPreco)
            option->text = m_dialogo->precoMostrado(index.row());
    }

private:
    SearchList *m_lista;
    const TfrmPesquisaProdutoQX *m_dialogo;
};

} // namespace

// Builds the product from the hidden columns of the row and has PrecoItem propose a price for a
// quantity of 1, keeping only the unit price. Each column read here must have been added to the
// list in the constructor.
double TfrmPesquisaProdutoQX::PrecoDaVenda(const SearchList &lista, int linha, const PrecoItem::Pedido &pedido)
{
    const auto texto = [&](const char *c) { return lista.valueAt(linha, QLatin1String(c)).toString(); };
    const auto numero = [&](const char *c) { return lista.valueAt(linha, QLatin1String(c)).toDouble(); };
    PrecoItem::Produto p;
    p.Referencia = texto("Referencia");
    // The code fields are trimmed so that padding blanks do not spoil comparisons; the reference
    // is passed on as stored.
    p.cormiudeza = texto("cormiudeza").trimmed();
    p.vendaemouro = texto("vendaemouro").trimmed();
    p.TipoFracionamento = texto("TipoFracionamento").trimmed();
    p.indouro = numero("indouro");
    p.punit = numero("punit");
    p.PRBRUTO = numero("PRBRUTO");
    return PrecoItem::PropoeProduto(p, pedido, 1).unit;
}

QString TfrmPesquisaProdutoQX::precoMostrado(int linha) const
{
    // m_pedido is empty when the owner is not an order screen or has no jewellery item editor; the
    // stored list price is shown then.
    const double preco = m_pedido ? PrecoDaVenda(*list(), linha, *m_pedido)
                                  : list()->valueAt(linha, QStringLiteral("punit")).toDouble();
    return FormatFloat(QStringLiteral("##,##0.00"), preco);
}

TfrmPesquisaProdutoQX::TfrmPesquisaProdutoQX(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmPesquisaProdutoQX"));
    setWindowTitle(QStringLiteral("Pesquisa de Produtos"));
    resize(980, 520);
    setTable(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    addColumn(QStringLiteral("codprod"), QStringLiteral("Código"));
    addColumn(QStringLiteral("ean13"), QStringLiteral("Cód. Barras"));
    addColumn(QStringLiteral("Referencia"), QStringLiteral("Referência"));
    addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    addColumn(QStringLiteral("qtestoque"), QStringLiteral("Estoque"), QStringLiteral("##,##0.000"));
    addColumn(QStringLiteral("punit"), QStringLiteral("Preço"), QStringLiteral("##,##0.00"));
    addColumn(QStringLiteral("materiaprima"), QStringLiteral("MP"));
    // What the price column works from; never shown.
    const char *precificacao[] = {"cormiudeza", "vendaemouro", "TipoFracionamento", "indouro", "PRBRUTO"};
    // These are added to the list only so that valueAt can find them by name in PrecoDaVenda; a
    // name missing here would leave the price without that value.
    for (const char *c : precificacao)
        addColumn(QLatin1String(c), QLatin1String(c));
    list()->addSearchColumn(QStringLiteral("descricao"), QStringLiteral("Nome"),
                            QStringLiteral("Digite o nome do produto desejado:"), QStringLiteral("descricao"));
    list()->addSearchColumn(QStringLiteral("Referencia"), QStringLiteral("Referência"),
                            QStringLiteral("Digite a referência do produto desejado:"), QStringLiteral("descricao"));
    // The two radio buttons choose the search column instead of this combo box.
    cbxPesquisa->hide();
    cbxPesquisa->setMaximumWidth(0);
    // A copy of the pricing data as it stands now. It must be taken before the grid first paints,
    // or the list prices would appear.
    if (auto *pedido = qobject_cast<TfrmPedidoQX *>(owner))
        m_pedido = pedido->precoDaLista();
    DBGrid1->setItemDelegate(new CorMateriaPrima(list(), this));
    // Hides "materiaprima" (column 6), which only drives the row colour, and the five pricing
    // columns after it: 6 + 1 + 5 = 12, so columns 6 to 11. Hidden columns can still be read
    // through the list.
    for (int c = 6; c < 6 + 1 + int(std::size(precificacao)); ++c)
        DBGrid1->setColumnHidden(c, true);

    rgTipoPesquisa = new QGroupBox(QStringLiteral("Tipo de Pesquisa:"), Panel2);
    rgTipoPesquisa->setObjectName(QStringLiteral("rgTipoPesquisa"));
    tipos = GrupoDeRadios(rgTipoPesquisa, {QStringLiteral("Nome"), QStringLiteral("Referência")},
                          QStringLiteral("rbTipoPesquisa"));
    chkProdutoFinal = new QCheckBox(QStringLiteral("Somente Produto Final"), Panel2);
    chkProdutoFinal->setObjectName(QStringLiteral("chkProdutoFinal"));
    chkComEstoque = new QCheckBox(QStringLiteral("Somente c/ Estoque"), Panel2);
    chkComEstoque->setObjectName(QStringLiteral("chkComEstoque"));
    chkExcluidos = new QCheckBox(QStringLiteral("Não Mostrar Excluídos"), Panel2);
    chkExcluidos->setObjectName(QStringLiteral("chkExcluidos"));
    chkExcluidos->setChecked(true);
    Image1 = new QLabel(Panel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(180, 180);
    Image1->setAlignment(Qt::AlignCenter);
    auto *legenda = new QLabel(QStringLiteral("<span style='color:blue'>Matéria-Prima:</span>&nbsp; "
                                              "<span style='color:red'>Produto Inacabado:</span>&nbsp; "
                                              "Produto Final:"),
                               Panel2);
    auto *lado = new QVBoxLayout;
    lado->addWidget(rgTipoPesquisa);
    lado->addWidget(chkProdutoFinal);
    lado->addWidget(chkComEstoque);
    lado->addWidget(chkExcluidos);
    lado->addWidget(Image1);
    lado->addWidget(legenda);
    lado->addStretch(1);
    // Moves the grid into a horizontal row beside the side column. removeWidget only detaches it
    // from the layout, without deleting it, and the new row goes back at index 0 with stretch 1,
    // so the grid takes the spare room.
    if (auto *body = qobject_cast<QBoxLayout *>(Panel2->layout())) {
        auto *linha = new QHBoxLayout;
        body->removeWidget(DBGrid1);
        linha->addWidget(DBGrid1, 1);
        linha->addLayout(lado);
        body->insertLayout(0, linha, 1);
    }

    // Must be read before the row-change connection below, because mostraFoto looks for pictures
    // in this folder.
    m_pastaFotos = LeParametrosVenda().fotos;
    aplicaFiltro();
    // Id 0 is the name and any other id the reference, following the order of the captions given
    // to GrupoDeRadios. The text is cleared before the column changes, so that a name typed is not
    // carried over as a reference.
    connect(tipos, &QButtonGroup::idClicked, this, [this](int i) {
        edtPesquisa->clear();
        list()->setSearchColumn(i == 0 ? QStringLiteral("descricao") : QStringLiteral("Referencia"));
    });
    // Only the first list offers the goods for resale alone: from the first
    // keystroke or check box on, every product that matches.
    for (QCheckBox *c : {chkProdutoFinal, chkComEstoque, chkExcluidos})
        connect(c, &QCheckBox::clicked, this, [this] {
            m_inicial = false;
            aplicaFiltro();
            list()->refresh();
        });
    // Only the first change of text rebuilds the filter here; with m_inicial off, later keystrokes
    // pass through this handler without effect.
    connect(edtPesquisa, &QLineEdit::textChanged, this, [this] {
        if (m_inicial) {
            m_inicial = false;
            aplicaFiltro();
            list()->refresh();
        }
    });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { mostraFoto(); });

    // With any other owner no callback is set here.
    if (auto *vendas = qobject_cast<TfrmPedidoQX *>(owner))
        setCallback([vendas](const QVariant &codigo) {
            // The product of the row chosen, by its key: its reference may be
            // blank, or shared with another product.
            const qint64 codprod = codigo.toLongLong();
            vendas->ProdutoEscolhido(
                codprod,
                Db::scalar(QStringLiteral("SELECT Referencia FROM cadprod WHERE codprod = ?"), {codprod}).toString());
        });
}

// Joins the active conditions with AND. The first list, with the default check boxes, gives
// "revenda = 'S' AND Excluido = 'N'"; ticking the stock box then gives "qtestoque > 0 AND Excluido
// = 'N'". With nothing active the filter is an empty string. In SQL a row whose tested column is
// NULL fails the condition and is left out.
void TfrmPesquisaProdutoQX::aplicaFiltro()
{
    QStringList c;
    if (m_inicial)
        c << QStringLiteral("revenda = 'S'");
    if (chkProdutoFinal->isChecked())
        c << QStringLiteral("materiaprima = 'N'");
    if (chkComEstoque->isChecked())
        c << QStringLiteral("qtestoque > 0");
    if (chkExcluidos->isChecked())
        c << QStringLiteral("Excluido = 'N'");
    setFilter(c.join(QStringLiteral(" AND ")));
}

// Runs at each change of current row. A product with no picture file, or with one that cannot be
// loaded, clears the label, so the previous product's picture does not stay beside the new row.
void TfrmPesquisaProdutoQX::mostraFoto()
{
    const int linha = DBGrid1->currentIndex().row();
    m_foto = ArquivoFotoProduto(m_pastaFotos, list()->valueAt(linha, QStringLiteral("Referencia")).toString());
    const QPixmap foto = m_foto.isEmpty() ? QPixmap() : QPixmap(m_foto);
    if (foto.isNull())
        Image1->clear();
    else
        Image1->setPixmap(foto.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
