/*
 * Runs two purchase-order screens, one that builds an order line by line and one that records when
 * the goods arrived. In the first, a line goes from the boxes through leItem to the database at
 * once, and recarrega then rebuilds the grid and totals from what is stored, so the grid is no
 * draft. The order number, the editing flag, the supplier and the line being changed are shared by
 * the handlers, which test them before acting. When an order is opened, recarrega must run before
 * editaPedido, which looks at the row count, and limpaItem after it, because it looks at the
 * editing flag. The second screen turns its options into one filter for a SearchList and passes
 * the chosen order and the typed date on to be stored.
 */
#include "tfrmpedidocompra.h"

#include "banking/recusa.h"
#include "contapedidocompra.h"
#include "imprimecompra.h"
#include "pedidocompra.h"
#include "pesquisascompra.h"
#include "telasfuncionarios.h"
#include "masterdata/produtoregras.h"
#include "payables/comum.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/estilos.h"
#include "platform/larguracaixa.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/textpage.h"
#include "shell/campos.h"
#include "shell/grupoopcoes.h"
#include "shell/searchdialog.h"
#include "shell/session.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QComboBox>

namespace {

// Three decimals for the net unit value, one more than the "0,00" that limpaItem puts in the
// total.
const QString kTres = QStringLiteral("##,##0.000");

// A number box as typed: '.' groups thousands, ',' is the decimal point.
bool leNumero(const QLineEdit *e, const QString &nome, double &valor, const RegraNumero &regra)
{
    return LeCampoNumero(e, nome, regra, valor);
}

} // namespace

// Builds the boxes first, then the layouts, then the connections, and ends with the photo and the
// closed state. That order matters: calculaItem, mostraFoto and editaPedido use the boxes and the
// model without testing for null.
TfrmPedidoCompra::TfrmPedidoCompra(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmPedidoCompra"));
    setWindowTitle(QStringLiteral("Pedido de Compra"));
    btnNovo = CriaBotao(Panel1, "btnNovo", QStringLiteral("Novo"));
    btnSalvar = CriaBotao(Panel1, "btnSalvar", QStringLiteral("Salvar"));
    btnCanc = CriaBotao(Panel1, "btnCanc", QStringLiteral("Canc."));
    btnPesquisa = CriaBotao(Panel1, "btnPesquisa", QStringLiteral("Pesquisa"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    BarraDeBotoes(Panel1, {btnNovo, btnSalvar, btnCanc, btnPesquisa, btnSair});

    QWidget *d = Panel2;
    lblNumPed = Rotulo(d, "lblNumPed");
    QFont grande = lblNumPed->font();
    grande.setPointSize(grande.pointSize() * 2);
    grande.setBold(true);
    lblNumPed->setFont(grande);
    lblData = Rotulo(d, "lblData");
    edtCodFornec = CampoTexto(d, "edtCodFornec", 20);
    lblFornecedor = Rotulo(d, "lblFornecedor");
    memObs = new QPlainTextEdit(d);
    memObs->setObjectName(QStringLiteral("memObs"));
    memObs->setMaximumHeight(60);
    imgFoto = Rotulo(d, "imgFoto");
    imgFoto->setFixedSize(120, 120);
    // The picture is stretched to fill the 120 x 120 box, so a photo that is not square loses its
    // proportions on screen.
    imgFoto->setScaledContents(true);
    // A product's reference, typed as text.
    edtCodProd = CampoTexto(d, "edtCodProd", 20);
    DimensionaCaixaTexto(edtCodProd);
    // Entering this box has to be told apart by focus reason, which is done in eventFilter;
    // leaving it goes through AoSairDoCampo below.
    edtCodProd->installEventFilter(this);
    Maiusculas(edtCodProd);
    edtQtde = CampoTexto(d, "edtQtde", 20);
    edtUnd = CampoTexto(d, "edtUnd", 20);
    edtUnd->setReadOnly(true);
    // The product's unit, shown whole ("CAIXA"): its column keeps 5.
    edtUnd->setMaxLength(5);
    DimensionaCaixaTexto(edtUnd);
    edtUnit = CampoTexto(d, "edtUnit", 20);
    edtDesc = CampoTexto(d, "edtDesc", 20);
    edtVlLiq = CampoTexto(d, "edtVlLiq", 20);
    edtTotal = CampoTexto(d, "edtTotal", 20);
    btnInserir = CriaBotao(d, "btnInserir", QStringLiteral("Inserir"));
    btnAlterar = CriaBotao(d, "btnAlterar", QStringLiteral("Alterar"));
    btnAlterar->hide();

    // Ten columns in the order of the query in recarrega. DBGrid1DblClick and the photo handler
    // read them by number, so a column moved here must be moved there too.
    modelo = new QStandardItemModel(0, 10, this);
    modelo->setHorizontalHeaderLabels({QStringLiteral("Seq."), QStringLiteral("Referência"),
                                       QStringLiteral("Cód. Fornec."), QStringLiteral("Descrição"),
                                       QStringLiteral("Und."), QStringLiteral("Quant."), QStringLiteral("Valor Unit."),
                                       QStringLiteral("Desconto"), QStringLiteral("Vl. Li.q"),
                                       QStringLiteral("Valor Total")});
    DBGrid1 = new QTableView(d);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(modelo);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(QStringLiteral("Excluir"), this, [this] { Excluir1Click(); })
        ->setObjectName(QStringLiteral("Excluir1"));
    MenuDaGrade(DBGrid1, PopupMenu1);

    lblQtdeKg = Rotulo(d, "lblQtdeKg");
    lblQtdeGr = Rotulo(d, "lblQtdeGr");
    lblQtdePc = Rotulo(d, "lblQtdePc");
    lblBruto = Rotulo(d, "lblBruto");
    lblDesconto = Rotulo(d, "lblDesconto");
    lblTotal = Rotulo(d, "lblTotal");

    auto *l = new QVBoxLayout(d);
    auto *cab = new QHBoxLayout;
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Pedido:"), lblNumPed);
    f->addRow(QStringLiteral("Data:"), lblData);
    auto *lf = new QHBoxLayout;
    DeclaraCampoNumero(edtCodFornec, RegraNumero::inteiro(), QStringLiteral("Cód. Fornecedor:"));
    lf->addWidget(edtCodFornec);
    lf->addWidget(lblFornecedor, 1);
    f->addRow(QStringLiteral("Cód. Fornecedor:"), lf);
    f->addRow(QStringLiteral("OBS.:"), memObs);
    cab->addLayout(f, 1);
    cab->addWidget(imgFoto);
    l->addLayout(cab);
    auto *it = new QGridLayout;
    // Caption and box travel together in this list, which both names the boxes for their number
    // rules and places them in the grid below.
    const QList<std::pair<QString, QWidget *>> itens = {
        {QStringLiteral("Cód. Produto:"), edtCodProd}, {QStringLiteral("Quantidade:"), edtQtde},
        {QStringLiteral("UN.:"), edtUnd},              {QStringLiteral("Unit.:"), edtUnit},
        {QStringLiteral("Desc.:"), edtDesc},           {QStringLiteral("Vl Liq.:"), edtVlLiq},
        {QStringLiteral("Total:"), edtTotal}};
    // No more than the printed order's line holds.
    DeclaraCampoNumero(edtQtde, RegraQuantidadeCompra());
    DeclaraCampoNumero(edtUnit, RegraUnitarioCompra());
    DeclaraCampoNumero(edtDesc, RegraDescontoCompra());
    DeclaraCampoNumero(edtVlLiq, RegraNumero::valor(3).ate(kMaiorValorCompra));
    DeclaraCampoNumero(edtTotal, RegraNumero::dinheiro().ate(kMaiorValorCompra));
    // Hands over the captions for the boxes declared just above without one; edtCodFornec received
    // its own when it was declared.
    NomeiaCaixasNumero(itens);
    // Captions go in row 0 and boxes in row 1, one column per entry. With seven entries the boxes
    // take columns 0 to 6, and the two buttons follow in columns 7 and 8.
    for (int i = 0; i < itens.size(); ++i) {
        it->addWidget(new QLabel(itens[i].first, d), 0, i);
        it->addWidget(itens[i].second, 1, i);
    }
    it->addWidget(btnInserir, 1, itens.size());
    it->addWidget(btnAlterar, 1, itens.size() + 1);
    l->addLayout(it);
    l->addWidget(DBGrid1, 1);
    auto *rod = new QGridLayout;
    const QList<std::pair<QString, QLabel *>> rodape = {
        {QStringLiteral("Qtde KG:"), lblQtdeKg},      {QStringLiteral("Qtde Grs:"), lblQtdeGr},
        {QStringLiteral("Qtde Pca:"), lblQtdePc},     {QStringLiteral("Valor bruto:"), lblBruto},
        {QStringLiteral("Desconto:"), lblDesconto},   {QStringLiteral("Total R$:"), lblTotal}};
    // Three caption and figure pairs per row. Entry 4, "Desconto:", gets row 4 / 3 = 1 and columns
    // (4 % 3) * 2 = 2 for the caption and 3 for the figure.
    for (int i = 0; i < rodape.size(); ++i) {
        rod->addWidget(new QLabel(rodape[i].first, d), i / 3, (i % 3) * 2);
        rod->addWidget(rodape[i].second, i / 3, (i % 3) * 2 + 1);
    }
    l->addLayout(rod);

    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCanc, &QPushButton::clicked, this, [this] { btnCancClick(); });
    connect(btnPesquisa, &QPushButton::clicked, this, [this] { btnPesquisaClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnInserir, &QPushButton::clicked, this, [this] { btnInserirClick(); });
    connect(btnAlterar, &QPushButton::clicked, this, [this] { btnAlterarClick(); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    // Moving through the grid shows the photo of the row's product, found by the reference in
    // column 1. The index is invalid when no row is current, as after recarrega empties the model,
    // and there is then no item to read.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                if (atual.isValid())
                    mostraFoto(modelo->item(atual.row(), 1)->text());
            });
    AoSairDoCampo(edtCodFornec, [this](QWidget *) { edtCodFornecExit(); });
    AoSairDoCampo(edtCodProd, [this](QWidget *) { edtCodProdExit(); });
    // A quantity left blank becomes 1 before the check, so the check and the total work on a
    // number.
    AoSairDoCampo(edtQtde, [this](QWidget *) {
        if (edtQtde->text().trimmed().isEmpty())
            edtQtde->setText(QStringLiteral("1"));
        confereCaixaDaLinha(edtQtde);
    });
    // A blank price, discount or net value becomes 0. The net value is worked out from the other
    // boxes, so it is not checked; calculaItem puts the calculated figure back over whatever was
    // typed in it.
    for (QLineEdit *e : {edtUnit, edtDesc, edtVlLiq})
        AoSairDoCampo(e, [this, e](QWidget *) {
            if (e->text().trimmed().isEmpty())
                e->setText(QStringLiteral("0"));
            if (e != edtVlLiq)
                confereCaixaDaLinha(e);
            calculaItem();
        });
    // The line's figures follow what is typed, never the line before's.
    for (QLineEdit *e : {edtQtde, edtUnit, edtDesc})
        connect(e, &QLineEdit::textChanged, this, [this] { calculaItem(); });

    // The folder must be known before mostraFoto runs. The call with an empty reference looks for
    // the logo and settles whether this window has a picture box at all.
    m_pastaFotos = Db::scalar(QStringLiteral("SELECT fotos FROM cadparametos LIMIT 1")).toString();
    mostraFoto(QString());
    editaPedido(false);
}

// Starts a fresh line when the person enters the product box. The test on m_coditem leaves a line
// under change alone, since edtCodProdEnter would wipe its product and quantity. The event still
// goes on to the base class, so the box receives its focus as usual.
bool TfrmPedidoCompra::eventFilter(QObject *watched, QEvent *event)
{
    // Coming back to the window (after a search or a message) is not the
    // person entering the box: the product found stays.
    if (watched == edtCodProd && event->type() == QEvent::FocusIn && m_editando && edtCodProd->isEnabled()
        && m_coditem == 0) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            edtCodProdEnter();
    }
    return TfrmModelo::eventFilter(watched, event);
}

// Switches the screen between typing an order and choosing one. The buttons that leave or replace
// the order are the reverse of those that finish it, so an open order has to be saved or cancelled
// first. The supplier box depends on the grid's row count, so the lines must already be loaded
// when an order is opened.
void TfrmPedidoCompra::editaPedido(bool editando)
{
    m_editando = editando;
    btnNovo->setEnabled(!editando);
    btnSair->setEnabled(!editando);
    btnPesquisa->setEnabled(!editando);
    btnSalvar->setEnabled(editando);
    btnCanc->setEnabled(editando);
    // The supplier is fixed by the order's first line.
    edtCodFornec->setEnabled(editando && modelo->rowCount() == 0);
    // btnInserir and btnAlterar are not in this list: they take turns by being shown and hidden,
    // and btnInserirClick tests the editing flag itself.
    for (QWidget *w : std::initializer_list<QWidget *>{memObs, edtCodProd, edtQtde, edtUnd, edtUnit, edtDesc,
                                                        edtVlLiq, edtTotal})
        w->setEnabled(editando);
}

// An empty reference asks for the logo, and failing to load it turns pictures off for the life of
// the window. A product without a photo file changes nothing: the picture before it stays, and
// m_foto goes on naming the file that is shown.
void TfrmPedidoCompra::mostraFoto(const QString &referencia)
{
    if (!m_temFoto)
        return;
    const QString arquivo = ArquivoFotoProduto(m_pastaFotos, referencia);
    QPixmap foto;
    if (arquivo.isEmpty() || !foto.load(arquivo)) {
        if (referencia.isEmpty()) {
            // No logo: the picture box leaves the screen for good.
            m_temFoto = false;
            m_foto.clear();
            imgFoto->clear();
            imgFoto->hide();
        }
        return;
    }
    m_foto = arquivo;
    imgFoto->setPixmap(foto);
}

// Forgets the product and the line under change and puts the boxes back to zero. Clearing
// m_coditem ends a change begun by double click, so "Inserir" comes back and the product box opens
// again if the order is being edited.
void TfrmPedidoCompra::limpaItem()
{
    m_codprod = 0;
    m_coditem = 0;
    for (QLineEdit *e : {edtCodProd, edtUnd})
        e->clear();
    edtQtde->setText(QStringLiteral("0,000"));
    edtUnit->setText(QStringLiteral("0,000"));
    edtVlLiq->setText(QStringLiteral("0,000"));
    edtDesc->setText(QStringLiteral("0,00"));
    edtTotal->setText(QStringLiteral("0,00"));
    btnAlterar->hide();
    btnInserir->show();
    edtCodProd->setEnabled(m_editando);
}

// The order gets its number before anything is typed, because the lines are stored under it as
// they are inserted. If that fails the screen is left as it was, since nothing has been touched
// yet. m_nuncaSalvo records that "Canc." must remove this order again.
void TfrmPedidoCompra::btnNovoClick()
{
    try {
        m_numped = NovoPedidoCompra();
    } catch (const std::exception &e) {
        Dialogs::error(QString::fromUtf8(e.what()));
        return;
    }
    m_nuncaSalvo = true;
    m_codfornec = 0;
    lblNumPed->setText(QString::number(m_numped));
    lblData->setText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    edtCodFornec->clear();
    lblFornecedor->clear();
    memObs->clear();
    modelo->removeRows(0, modelo->rowCount());
    // For an order without lines this also sets the footer totals back to their starting values;
    // it has to come before editaPedido, which opens the supplier box only when the grid is empty.
    recarrega();
    editaPedido(true);
    limpaItem();
    edtCodFornec->setFocus();
}

// Looks the typed supplier up by code and opens the search window when there is no match. A blank
// box becomes 0, and since codes must be above 0 that leads straight to the search.
void TfrmPedidoCompra::edtCodFornecExit()
{
    if (!m_editando || !edtCodFornec->isEnabled())
        return;
    if (edtCodFornec->text().trimmed().isEmpty())
        edtCodFornec->setText(QStringLiteral("0"));
    bool ok = false;
    // Text that is not a whole number, or a code of 0 or less, skips the query and counts as not
    // found.
    const qint64 cod = ParseInteiro(edtCodFornec->text().trimmed(), &ok);
    const auto r = ok && cod > 0
        ? Db::first(QStringLiteral("SELECT codfornec, fornecedor FROM cadfornec WHERE codfornec = ?"), {cod})
        : std::nullopt;
    if (r) {
        m_codfornec = r->value(0).toInt();
        lblFornecedor->setText(r->value(1).toString());
        return;
    }
    // The supplier is dropped before the search opens, so closing the search without a choice
    // leaves none, and btnInserirClick then refuses to add a line.
    m_codfornec = 0;
    lblFornecedor->clear();
    TfrmPesquisaFornecedor p(this);
    // The chosen code is written into the box and goes through this same method again, so a typed
    // code and a chosen one are accepted in the same way.
    p.setCallback([this](const QVariant &codigo) {
        edtCodFornec->setText(QString::number(codigo.toLongLong()));
        edtCodFornecExit();
    });
    p.exec();
}

// Prepares the boxes for another product: quantity 1, no unit and no product found. The price and
// discount stay until a product is found or they are typed over.
void TfrmPedidoCompra::edtCodProdEnter()
{
    edtQtde->setText(QStringLiteral("1"));
    edtUnd->clear();
    edtCodProd->clear();
    m_codprod = 0;
}

// Fills the line's boxes from the first product whose column equals the value, and returns false
// with the boxes untouched if there is none. When several products share a reference, the lowest
// codprod is taken. The column name becomes part of the SQL text, so it must be a literal in the
// code, as it is in both calls; the value is bound.
bool TfrmPedidoCompra::produtoAchado(const QVariant &valor, const char *coluna)
{
    const auto r = Db::first(QStringLiteral("SELECT codprod, Referencia, und, pcompra FROM cadprod WHERE ")
                                 + QLatin1String(coluna) + QStringLiteral(" = ? ORDER BY codprod LIMIT 1"),
                             {valor});
    if (!r)
        return false;
    m_codprod = r->value(0).toLongLong();
    edtCodProd->setText(r->value(1).toString());
    edtUnd->setText(r->value(2).toString());
    edtUnit->setText(FormatFloat(kMoeda, r->value(3).toDouble()));
    mostraFoto(r->value(1).toString());
    calculaItem();
    return true;
}

void TfrmPedidoCompra::edtCodProdExit()
{
    // A box left blank (as it is after each line is inserted) looks nothing
    // up: the person is going on to the grid, the observation or "Salvar".
    if (!m_editando || !edtCodProd->isEnabled() || edtCodProd->text().trimmed().isEmpty())
        return;
    // A typed reference is tried first. The search window gives back the product's key instead, so
    // its callback looks in codprod, where a reference shared by two products cannot mislead it.
    if (produtoAchado(edtCodProd->text().trimmed(), "Referencia"))
        return;
    m_codprod = 0;
    TfrmPesquisaProdPedidoCOmpra p(this);
    p.setCallback([this](const QVariant &codigo) { produtoAchado(codigo.toLongLong(), "codprod"); });
    p.exec();
}

// Works out the net unit value from price and discount, then the total from that net value and the
// quantity. If a box is blank or unreadable, or the total would be refused, both results are
// blanked, so figures from an earlier state of the line do not stay beside the new ones. It runs
// on each text change, so it shows no message; confereCaixaDaLinha does that.
void TfrmPedidoCompra::calculaItem()
{
    const LeituraNumero lQtde = LeCampo(edtQtde);
    const LeituraNumero lUnit = LeCampo(edtUnit);
    const LeituraNumero lDesc = LeCampo(edtDesc);
    if (!lQtde.ok || lQtde.vazio || !lUnit.ok || lUnit.vazio || !lDesc.ok || lDesc.vazio
        || !TotalCompraRecusado(lQtde.valor, lUnit.valor, lDesc.valor).isEmpty()) {
        edtVlLiq->clear();
        edtTotal->clear();
        return;
    }
    const double qtde = lQtde.valor, unit = lUnit.valor, desc = lDesc.valor;
    const double liq = VlLiquidoCompra(unit, desc);
    edtVlLiq->setText(FormatFloat(kTres, liq));
    edtTotal->setText(FormatFloat(kMoeda, VlTotalCompra(liq, qtde)));
}

// Returns true when there is nothing to refuse, or when the check does not apply because the order
// is closed or the box is disabled.
bool TfrmPedidoCompra::confereCaixaDaLinha(QLineEdit *caixa)
{
    // The focus going back to a box refused is no one leaving the box it
    // passes through.
    if (!m_editando || !caixa->isEnabled() || m_voltandoFoco)
        return true;
    // The box's own rule first (the line's limits: RegraQuantidadeCompra,
    // RegraUnitarioCompra, RegraDescontoCompra), then the total it makes
    // with the other two boxes.
    QString recusa = LeCampo(caixa).mensagem;
    if (recusa.isEmpty()) {
        const LeituraNumero q = LeCampo(edtQtde), u = LeCampo(edtUnit), d = LeCampo(edtDesc);
        if (q.ok && u.ok && d.ok)
            recusa = TotalCompraRecusado(q.valor, u.valor, d.valor);
    }
    if (recusa.isEmpty())
        return true;
    Dialogs::warning(recusa);
    // Sending the focus back makes the box just entered lose it, which would run this check on
    // that box too. Leaving a bad "Quantidade" for "Unit.", for example, would check "Unit." on
    // the way back and could give a second message. The flag covers only the setFocus call.
    m_voltandoFoco = true;
    caixa->setFocus();
    m_voltandoFoco = false;
    // With the whole text selected, the next key typed replaces the refused value.
    caixa->selectAll();
    return false;
}

// Reads the boxes in screen order and stops at the first one refused, so on false the item may be
// partly filled and must not be used. The product is the one found by the lookup, not the text in
// the product box.
bool TfrmPedidoCompra::leItem(ItemCompra &item)
{
    item.codprod = m_codprod;
    return leNumero(edtQtde, QStringLiteral("Quantidade"), item.qtde, RegraQuantidadeCompra())
        && leNumero(edtUnit, QStringLiteral("Unit."), item.vlunit, RegraUnitarioCompra())
        && leNumero(edtDesc, QStringLiteral("Desc."), item.desconto, RegraDescontoCompra());
}

// Stores the line under the open order, then reloads. "Inserir" is not disabled along with the
// boxes, so the first test is what stops a line when no order is being edited or no supplier has
// been found.
void TfrmPedidoCompra::btnInserirClick()
{
    if (m_numped == 0 || !m_editando || m_codfornec <= 0) {
        Dialogs::error(QStringLiteral("Por favor, informe um fornecedor antes de prosseguir"), QStringLiteral("Atenção"));
        return;
    }
    ItemCompra item;
    if (!leItem(item))
        return;
    try {
        InsereItemCompra(m_numped, m_codfornec, item);
    } catch (const Recusa &r) {
        // A refusal returns before limpaItem, so the typed values stay in the boxes to be
        // corrected.
        Dialogs::warning(r.mensagem());
        return;
    }
    recarrega();
    // The picture goes back to the logo, because the line just stored is no longer the one being
    // typed.
    mostraFoto(QString());
    edtCodFornec->setEnabled(false);
    limpaItem();
    edtCodProd->clear();
    // Giving the product box the focus also goes through eventFilter, which sets the quantity to 1
    // for the next line.
    edtCodProd->setFocus();
}

// Brings the chosen line back into the boxes to be changed. m_coditem takes the line's key, which
// recarrega keeps behind the number in the first column.
void TfrmPedidoCompra::DBGrid1DblClick()
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (!m_editando || !i.isValid() || modelo->rowCount() == 0)
        return;
    const int r = i.row();
    m_coditem = modelo->item(r, 0)->data(Qt::UserRole).toLongLong();
    auto t = [&](int c) { return modelo->item(r, c)->text(); };
    edtCodProd->setText(t(1));
    edtUnd->setText(t(4));
    edtQtde->setText(t(5));
    edtUnit->setText(t(6));
    edtDesc->setText(t(7));
    // The net value and total go in after the three boxes they depend on, because filling those
    // runs calculaItem. Put in earlier, the stored figures would be overwritten.
    edtVlLiq->setText(t(8));
    edtTotal->setText(t(9));
    // The product of a stored line is not changed here, only its figures; limpaItem opens the box
    // again.
    edtCodProd->setEnabled(false);
    btnInserir->hide();
    btnAlterar->show();
    edtQtde->setFocus();
}

// m_coditem is 0 unless a double click chose a line. After a refusal it keeps its value and the
// boxes keep their text, so the change can be corrected and sent again.
void TfrmPedidoCompra::btnAlterarClick()
{
    if (m_coditem == 0)
        return;
    ItemCompra item;
    if (!leItem(item))
        return;
    try {
        AlteraItemCompra(m_coditem, item);
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem());
        return;
    }
    recarrega();
    limpaItem();
}

// The grid is reloaded even after a refusal, so it shows what is really stored. limpaItem then
// ends a change in progress, which might belong to the line just removed.
void TfrmPedidoCompra::Excluir1Click()
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (!m_editando || !i.isValid())
        return;
    if (!Dialogs::question(QStringLiteral("Deseja excluir esse item?"), QStringLiteral("Atenção")))
        return;
    try {
        ExcluiItemCompra(modelo->item(i.row(), 0)->data(Qt::UserRole).toLongLong());
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem());
    }
    recarrega();
    limpaItem();
}

// Rebuilds the grid and the footer from the database. With no order open the grid stays empty and
// the totals are those of a new TotaisCompra.
void TfrmPedidoCompra::recarrega()
{
    modelo->removeRows(0, modelo->rowCount());
    if (m_numped > 0) {
        // The left join keeps a line in the grid when its product is no longer registered; the
        // reference, maker's code and description are then blank. Ordering by CodItem keeps the
        // lines in the same order at every reload.
        const QList<QSqlRecord> linhas = Db::rows(
            QStringLiteral("SELECT pedidocompraitens.CodItem, cadprod.Referencia, cadprod.codfabricante,"
                           " cadprod.descricao, pedidocompraitens.und, pedidocompraitens.qtde, pedidocompraitens.vlunit,"
                           " pedidocompraitens.desconto, pedidocompraitens.vlliq, pedidocompraitens.vltotal"
                           " FROM pedidocompraitens LEFT JOIN cadprod ON cadprod.codprod = pedidocompraitens.codprod"
                           " WHERE pedidocompraitens.NumPed = ? ORDER BY pedidocompraitens.CodItem"),
            {m_numped});
        // "Seq." is counted afresh at each reload: remove the second of three lines and the third
        // becomes 2. It cannot identify a line, so the real key, CodItem, is kept in the same cell
        // under Qt::UserRole.
        int seq = 0;
        for (const QSqlRecord &r : linhas) {
            auto *s = new QStandardItem(QString::number(++seq));
            s->setData(r.value(0), Qt::UserRole);
            QList<QStandardItem *> linha{s};
            for (int c = 1; c <= 4; ++c)
                linha << new QStandardItem(r.value(c).toString());
            linha << new QStandardItem(numero(r.value(5).toDouble()));
            linha << new QStandardItem(FormatFloat(kMoeda, r.value(6).toDouble()));
            linha << new QStandardItem(FormatFloat(kMoeda, r.value(7).toDouble()));
            linha << new QStandardItem(FormatFloat(kMoeda, r.value(8).toDouble()));
            linha << new QStandardItem(FormatFloat(kMoeda, r.value(9).toDouble()));
            // The model takes ownership of the items, and removeRows at the top deletes them on
            // the next reload.
            modelo->appendRow(linha);
        }
    }
    // The totals are asked for by order number rather than added up from the cells, which hold
    // formatted text.
    const TotaisCompra t = m_numped > 0 ? TotaisPedidoCompra(m_numped) : TotaisCompra();
    lblQtdeKg->setText(numero(t.qtKg));
    lblQtdeGr->setText(numero(t.qtGr));
    lblQtdePc->setText(numero(t.qtPc));
    lblBruto->setText(FormatarCentavos(t.bruto));
    lblDesconto->setText(FormatarCentavos(t.desconto()));
    lblTotal->setText(FormatarCentavos(t.total));
}

// Opening a stored order needs "S" in Session::AlteraJuros; btnNovoClick makes no such test.
void TfrmPedidoCompra::btnPesquisaClick()
{
    if (Session::AlteraJuros != QLatin1String("S")) {
        Dialogs::warning(QStringLiteral("Seu usuário não tem direito de alteração"), QStringLiteral("Atenção"));
        return;
    }
    TfrmPesquisaPedidoCompra p(this);
    p.setCallback([this](const QVariant &codigo) { carregaPedido(codigo.toLongLong()); });
    p.exec();
}

// Takes over a stored order as the open one. The order may have gone since the search listed it,
// and in that case the screen keeps what it had.
void TfrmPedidoCompra::carregaPedido(qint64 numped)
{
    const auto r = Db::first(QStringLiteral("SELECT pedidocompra.NumPed, pedidocompra.DtPedido, pedidocompra.obs,"
                                            " pedidocompra.CodFornec, cadfornec.fornecedor FROM pedidocompra"
                                            " LEFT JOIN cadfornec ON cadfornec.codfornec = pedidocompra.CodFornec"
                                            " WHERE pedidocompra.NumPed = ?"),
                             {numped});
    if (!r) {
        Dialogs::warning(QStringLiteral("Este pedido não existe mais."));
        return;
    }
    m_numped = numped;
    // Marks the order as one that "Canc." must leave in the database.
    m_nuncaSalvo = false;
    m_codfornec = r->value(3).toInt();
    lblNumPed->setText(QString::number(numped));
    lblData->setText(r->value(1).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    edtCodFornec->setText(QString::number(m_codfornec));
    lblFornecedor->setText(r->value(4).toString());
    memObs->setPlainText(r->value(2).toString());
    recarrega();
    editaPedido(true);
    limpaItem();
}

// The lines are already stored, so this sends the observation and closes the editing. On failure
// the order stays open with its text, and nothing is printed.
void TfrmPedidoCompra::btnSalvarClick()
{
    if (!m_editando)
        return;
    try {
        SalvaPedidoCompra(m_numped, memObs->toPlainText());
    } catch (const std::exception &e) {
        Dialogs::error(QString::fromUtf8(e.what()));
        return;
    }
    const qint64 numped = m_numped;
    editaPedido(false);
    m_nuncaSalvo = false;
    TextPrinter tp;
    // The printed order is built from its number alone, so it has to come after SalvaPedidoCompra
    // has stored the observation.
    MontaPedidoCompra(tp, numped);
}

// For an order already saved this removes nothing and undoes no line, since line changes were
// stored as they were made; the order stays on screen, closed. If a new order cannot be dropped,
// the screen stays in editing so that "Canc." can be tried again.
void TfrmPedidoCompra::btnCancClick()
{
    if (!m_editando)
        return;
    // An order never saved is dropped with its lines rather than left
    // behind with no total.
    if (m_nuncaSalvo) {
        try {
            DescartaPedidoCompra(m_numped);
        } catch (const std::exception &e) {
            Dialogs::error(QString::fromUtf8(e.what()));
            return;
        }
        // With the number at 0, the recarrega at the end runs no query and resets the totals.
        m_numped = 0;
        lblNumPed->clear();
        modelo->removeRows(0, modelo->rowCount());
    }
    m_nuncaSalvo = false;
    memObs->clear();
    editaPedido(false);
    limpaItem();
    recarrega();
}

// --- Receipt check ---------------------------------------------------------

TfrmConfPedidoCompra::TfrmConfPedidoCompra(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmConfPedidoCompra"));
    setWindowTitle(QStringLiteral("Conferência de Pedidos de Compra"));
    rgTipo = new GrupoOpcoes("rgTipo", QStringLiteral("Tipo de Pesquisa"),
                             {QStringLiteral("Pendentes"), QStringLiteral("Recebidas"), QStringLiteral("Todos")}, 3,
                             Panel1);
    rgTipo->setItemIndex(2);
    rgPesquisa = new GrupoOpcoes("rgPesquisa", QStringLiteral("Pesquisar Por"),
                                 {QStringLiteral("Fornecedor"), QStringLiteral("Pedido")}, 2, Panel1);
    rgPesquisa->setItemIndex(0);
    lblPesquisa = new QLabel(QStringLiteral("Digite o Nome do Fornecedor:"), Panel1);
    lblPesquisa->setObjectName(QStringLiteral("lblPesquisa"));
    edtPesquisa = new QLineEdit(Panel1);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    Maiusculas(edtPesquisa);
    btnPesquisar = CriaBotao(Panel1, "btnPesquisar", QStringLiteral("Pesquisar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *top = new QGridLayout(Panel1);
    top->addWidget(rgTipo, 0, 0, 2, 1);
    top->addWidget(rgPesquisa, 0, 1, 2, 1);
    top->addWidget(lblPesquisa, 0, 2);
    top->addWidget(edtPesquisa, 1, 2);
    top->addWidget(btnPesquisar, 1, 3);
    top->addWidget(btnSair, 1, 4);

    m_lista = new SearchList(Panel2);
    m_lista->setTable(QStringLiteral("vw_pedidocompra"), QStringLiteral("NumPed"));
    m_lista->addColumn(QStringLiteral("NumPed"), QStringLiteral("Pedido"));
    m_lista->addColumn(QStringLiteral("DtPedido"), QStringLiteral("Dt Pedido"));
    m_lista->addColumn(QStringLiteral("dtPrevRec"), QStringLiteral("Dt Previsão"));
    m_lista->addColumn(QStringLiteral("DtRecReal"), QStringLiteral("Dt Chegada"));
    m_lista->addColumn(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"));
    m_lista->addColumn(QStringLiteral("Valor"), QStringLiteral("Valor"), kMoeda);
    m_lista->addSearchColumn(QStringLiteral("fornecedor"));
    m_lista->sortBy(QStringLiteral("NumPed"), false);
    // The list's own edit stays hidden and carries the supplier's name; the
    // screen's box is read here so an order number is matched whole.
    m_lista->lblPesquisa->hide();
    m_lista->edtPesquisa->hide();
    m_lista->cbxPesquisa->hide();
    DBGrid1 = m_lista->DBGrid1;
    DBGrid1->setToolTip(QStringLiteral("Dê um duplo clique para informar o recebimento do pedido"));
    // Only the grid and the counter go into this layout, which makes them children of Panel2
    // rather than of the list.
    auto *body = new QVBoxLayout(Panel2);
    body->addWidget(DBGrid1, 1);
    body->addWidget(m_lista->lblQuantidade);

    // Kept as a replaceable function so that the date can come from elsewhere than this dialog.
    // Cancelling the dialog gives an empty text, which DBGrid1DblClick takes as giving up.
    pedeData = [this] {
        return QInputDialog::getText(this, QStringLiteral("Atenção"), QStringLiteral("Digite a Data de Entrada"));
    };
    connect(rgTipo, &GrupoOpcoes::clicked, this, [this] { pesquisa(); });
    // Choosing another option changes the caption only; the text in the box is read the new way at
    // the next pesquisa.
    connect(rgPesquisa, &GrupoOpcoes::clicked, this, [this](int i) {
        lblPesquisa->setText(i == 1 ? QStringLiteral("Digite o Número do Pedido:")
                                    : QStringLiteral("Digite o Nome do Fornecedor:"));
    });
    connect(edtPesquisa, &QLineEdit::textChanged, this, [this] { pesquisa(); });
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { pesquisa(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_lista, &SearchList::activated, this, [this] { DBGrid1DblClick(); });
    connect(m_lista, &SearchList::failed, this, [](const QString &m) { Dialogs::error(m); });
    pesquisa();
}

// Joins the options into one condition. "Pendentes", "Pedido" and the text 120 give "itens = 1 AND
// DtRecReal IS NULL AND NumPed = ?" with 120 bound. The fixed first condition lets the others
// start with AND, and values must be added in the order of their question marks.
void TfrmConfPedidoCompra::pesquisa()
{
    QString filtro = QStringLiteral("itens = 1");
    QVariantList valores;
    const int tipo = rgTipo->itemIndex();
    if (tipo == 0)
        filtro += QStringLiteral(" AND DtRecReal IS NULL");
    else if (tipo == 1)
        filtro += QStringLiteral(" AND DtRecReal IS NOT NULL");
    const QString texto = edtPesquisa->text().trimmed();
    QString nome;
    if (rgPesquisa->itemIndex() == 1 && !texto.isEmpty()) {
        bool ok = false;
        const qint64 n = ParseInteiro(texto, &ok);
        if (ok) {
            filtro += QStringLiteral(" AND NumPed = ?");
            valores << n;
        } else {
            // Text that is not a number matches no order, so the list is emptied rather than left
            // showing all of them.
            filtro += QStringLiteral(" AND 1 = 0");
        }
    } else {
        nome = texto;
    }
    m_lista->setFilter(filtro, valores);
    // Blocking the signals keeps setText from announcing a change, so the list is read by the
    // refresh below, once the filter and the name are both in place.
    const QSignalBlocker b(m_lista->edtPesquisa);
    m_lista->edtPesquisa->setText(nome);
    m_lista->refresh();
}

// Records the arrival of the goods for the current row. It does nothing without a current row, and
// an order that already has an arrival date is refused before the new date is asked for.
void TfrmConfPedidoCompra::DBGrid1DblClick()
{
    const QVariant chave = m_lista->currentKey();
    if (!chave.isValid())
        return;
    if (m_lista->valueAt(DBGrid1->currentIndex().row(), QStringLiteral("DtRecReal")).toDate().isValid()) {
        Dialogs::warning(MensagemPedidoJaRecebido(), QStringLiteral("Atenção"));
        return;
    }
    const QString typed = pedeData().trimmed();
    if (typed.isEmpty())
        return;
    // Text that does not fit the format, or a day that does not exist such as 31 February, gives
    // an invalid QDate, which is passed on as it is; a Recusa thrown by RecebePedidoCompra becomes
    // the warning below.
    const QDate data = QDate::fromString(typed, QStringLiteral("dd/MM/yyyy"));
    try {
        RecebePedidoCompra(chave.toLongLong(), data);
    } catch (const Recusa &r) {
        Dialogs::warning(r.mensagem(), QStringLiteral("Atenção"));
        // The row may be out of date when the order is refused, so the list is read again here as
        // well as after a success.
        m_lista->refresh();
        return;
    }
    m_lista->refresh();
}
