/*
 * Common ground for the order-like screens: it builds their toolbar, header, item editor, grid,
 * photo and totals, and runs what they share. A derived screen calls the building methods in its
 * own layout order and supplies hooks such as numeroAberto, atualizaLinhas, atualizaTotais and
 * estadoOcioso. Deleting or swapping an item goes from itemConfirmado through grava to the
 * document object, and then the lines and totals are read again. m_reaberto, m_itemEditado and the
 * enabled state of sbNovo tell these methods which state the screen is in.
 */
#include "tfrmpedidoqx.h"

#include "shell/campos.h"

#include "gruporadios.h"
#include "pedidovenda.h"
#include "totalpedido.h"

#include "masterdata/produtoregras.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/caixanumero.h"
#include "platform/larguracaixa.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textointeiro.h"
#include "shell/session.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QLineEdit>

// Builds no widgets. The derived constructor has to call the cria and monta methods before
// anything here that touches a widget is used.
TfrmPedidoQX::TfrmPedidoQX(QWidget *owner) : TfrmModelo(owner)
{
}

QLineEdit *TfrmPedidoQX::campo(QWidget *parent, const char *nome, int largura)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nome));
    e->setMaximumWidth(largura);
    return e;
}

QLabel *TfrmPedidoQX::rotulo(QWidget *parent, const char *nome, const QString &texto)
{
    // The customer's name and the totals: a long name gives way rather than
    // widen the order past the screen.
    return Rotulo(parent, nome, texto);
}

// The clicks go through lambdas that call the handlers by name, so a derived screen's override is
// the one that runs. The key handling presses these same buttons, which makes their enabled state
// the single gate for both mouse and keyboard.
void TfrmPedidoQX::montaBarra(const QString &titulo, const QString &captionSalvar)
{
    sbNovo = CriaBotao(Panel1, "sbNovo", QStringLiteral("&Novo [F1]"));
    sbSalvar = CriaBotao(Panel1, "sbSalvar", captionSalvar);
    sbCancelar = CriaBotao(Panel1, "sbCancelar", QStringLiteral("&Cancelar [F6]"));
    sbPesquisar = CriaBotao(Panel1, "sbPesquisar", QStringLiteral("Pesquisar [F3]"));
    sbExcluirIten = CriaBotao(Panel1, "sbExcluirIten", QStringLiteral("Excluir Item"));
    sbSair = CriaBotao(Panel1, "sbSair", QStringLiteral("Sair [ESC]"));
    auto *barra = new QHBoxLayout(Panel1);
    barra->setContentsMargins(6, 4, 6, 4);
    auto *rotulo = new QLabel(titulo, Panel1);
    QFont f = rotulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    rotulo->setFont(f);
    barra->addWidget(rotulo);
    barra->addStretch(1);
    for (QPushButton *b : {sbNovo, sbSalvar, sbCancelar, sbPesquisar, sbExcluirIten, sbSair})
        barra->addWidget(b);
    connect(sbNovo, &QPushButton::clicked, this, [this] { sbNovoClick(); });
    connect(sbSalvar, &QPushButton::clicked, this, [this] { sbSalvarClick(); });
    connect(sbCancelar, &QPushButton::clicked, this, [this] { sbCancelarClick(); });
    connect(sbPesquisar, &QPushButton::clicked, this, [this] { sbPesquisarClick(); });
    connect(sbExcluirIten, &QPushButton::clicked, this, [this] { ExcluirItem1Click(); });
    connect(sbSair, &QPushButton::clicked, this, [this] { close(); });
}

// Returns the number box because each screen keeps it under its own member, while the date box is
// shared and stored in edtData.
QLineEdit *TfrmPedidoQX::criaNumero(QWidget *cabecalho, const char *nome)
{
    QLineEdit *numero = campo(cabecalho, nome);
    numero->setReadOnly(true);
    // The document's number, shown whole; dispoeCabecalho names it.
    DeclaraCampoNumero(numero, RegraNumero::codigoDe(9));
    edtData = campo(cabecalho, "edtData");
    edtData->setReadOnly(true);
    // Shows a date, dd/mm/yyyy: as wide as one.
    edtData->setMaxLength(10);
    DimensionaCaixaTexto(edtData);
    return numero;
}

void TfrmPedidoQX::criaCliente(QWidget *cabecalho)
{
    dbedtCodCli = campo(cabecalho, "dbedtCodCli");
    DeclaraCampoNumero(dbedtCodCli, RegraNumero::codigoDe(9), QStringLiteral("Cod. Cliente:"));
    // "Novo" writes "0" and puts the keyboard here: the code typed at once
    // replaces it, as in every number box.
    SelecionaAoClicar(dbedtCodCli);
    dbtNomeCliente = rotulo(cabecalho, "dbtNomeCliente");
}

// Button 0 is SIM and button 1 is NÃO. bruto() and mostraCabecalhoItens rely on these positions,
// so the captions cannot be reordered alone.
void TfrmPedidoQX::criaBruto(QWidget *cabecalho)
{
    rgBruto = new QGroupBox(QStringLiteral("Venda em Bruto:"), cabecalho);
    rgBruto->setObjectName(QStringLiteral("rgBruto"));
    brutos = GrupoDeRadios(rgBruto, {QStringLiteral("SIM"), QStringLiteral("NÃO")}, QStringLiteral("rbBruto"), 1);
}

// Pricing receives the position of the checked button, not the percentage in its caption: "15%" is
// passed on as 2. Reordering or inserting a caption changes what stored positions and price rules
// mean.
void TfrmPedidoQX::criaFormas(QWidget *cabecalho, int forma)
{
    RadioGroup1 = new QGroupBox(QStringLiteral("Forma de Pagamento:"), cabecalho);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    formas = GrupoDeRadios(RadioGroup1, {QStringLiteral("00%"), QStringLiteral("10%"), QStringLiteral("15%"),
                                         QStringLiteral("20%")},
                           QStringLiteral("rbForma"), forma);
}

void TfrmPedidoQX::criaObs(QWidget *cabecalho)
{
    Memo1 = new QPlainTextEdit(cabecalho);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setMaximumHeight(48);
    // The save writes it in a statement of several tables, and the quote
    // without its accents: a text too long is refused naming this box.
    DeclaraColunaTexto(Memo1, QStringLiteral("pedido"), QStringLiteral("obs1"), QStringLiteral("OBS."));
}

// Also false on a screen that never built the radio group.
bool TfrmPedidoQX::bruto() const
{
    return brutos && brutos->checkedId() == 0;
}

// Gathers the order-wide side of a price from the screen on each call, so a change to the index,
// the gross choice or the payment form counts from the next pricing. edtIndice and the payment
// radios must exist by then.
PrecoItem::Pedido TfrmPedidoQX::pedidoPreco() const
{
    return EditorItem::pedido(EditorItem::valor(edtIndice), bruto(), m_cliente, formas->checkedId());
}

// Gives nothing on a screen that never called montaEditorItem, as there is no item editor to price
// for.
std::optional<PrecoItem::Pedido> TfrmPedidoQX::precoDaLista() const
{
    if (!m_editorItem)
        return std::nullopt;
    return pedidoPreco();
}

void TfrmPedidoQX::edtDescExit()
{
    m_editorItem->saiDesconto();
}

void TfrmPedidoQX::RadioGroup1Click()
{
    m_editorItem->aplicaForma(formas->checkedId());
}

// Only places and labels widgets that already exist, so criaNumero, criaCliente and the creation
// of edtIndice come first. The customer's name spans the last four of the six columns.
void TfrmPedidoQX::dispoeCabecalho(QGridLayout *gc, const QString &tituloNumero, QLineEdit *numero,
                                   const QString &tituloOuro)
{
    QWidget *cab = numero->parentWidget();
    NomeiaCampoNumero(numero, tituloNumero);
    gc->addWidget(new QLabel(tituloNumero, cab), 0, 0);
    gc->addWidget(numero, 0, 1);
    gc->addWidget(new QLabel(QStringLiteral("Data:"), cab), 0, 2);
    gc->addWidget(edtData, 0, 3);
    gc->addWidget(new QLabel(tituloOuro, cab), 0, 4);
    gc->addWidget(edtIndice, 0, 5);
    gc->addWidget(new QLabel(QStringLiteral("Cod. Cliente:"), cab), 1, 0);
    gc->addWidget(dbedtCodCli, 1, 1);
    gc->addWidget(dbtNomeCliente, 1, 2, 1, 4);
}

// Keeps pointers to the editor and the document, which remain the derived screen's property and
// must live as long as this form uses them. The box members are second names for the editor's own
// widgets, copied only after monta has run.
void TfrmPedidoQX::montaEditorItem(EditorItem &editor, PedidoVenda &documento)
{
    m_editorItem = &editor;
    m_documentoItens = &documento;
    editor.monta(Panel2);
    edtCodProd = editor.edtCodProd;
    dbtNomeProd = editor.dbtNomeProd;
    edtQt = editor.edtQt;
    edtUn = editor.edtUn;
    edtIndiceGr = editor.edtIndiceGr;
    edtUnit = editor.edtUnit;
    edtDesc = editor.edtDesc;
    edtLiquido = editor.edtLiquido;
    edtTotal = editor.edtTotal;
    sbInserir = editor.sbInserir;
    sbAlterar = editor.sbAlterar;
    montaFoto();
    // "Seq." is filled by preencheGrade; the remaining titles must keep the order of the cells
    // EditorItem::LinhasGrade returns. The reference has to stay at index 1, where the photo
    // lookup reads it, and index 2 is the description that stretches.
    montaGrade({QStringLiteral("Seq."), QStringLiteral("Referência"), QStringLiteral("Descrição"), QStringLiteral("Und."),
                QStringLiteral("Quantidade"), QStringLiteral("Indice/Gr."), QStringLiteral("Unit."),
                QStringLiteral("Desc %"), QStringLiteral("Unit. Liq."), QStringLiteral("Total")},
               2);
}

// Each entry carries the address of a label member, which montaTotais fills in. The flag only
// swaps the places of the last two totals; mostraTotaisItens writes by member and is unaffected.
QGroupBox *TfrmPedidoQX::montaTotaisItens(bool miudezaAntes)
{
    const Total corrente{QStringLiteral("R$ Correntes:"), "lblCorrente", QStringLiteral("0,00"), &lblCorrente};
    const Total miudeza{QStringLiteral("R$ Miudeza...:"), "lblMiudeza", QStringLiteral("0,00"), &lblMiudeza};
    return montaTotais({{QStringLiteral("Qt. Itens...:"), "lblQtItens", QStringLiteral("0"), &lblQtItens},
                        {QStringLiteral("Qt. Peças:"), "lblQtPecas", QStringLiteral("0"), &lblQtPecas},
                        {QStringLiteral("Valor Bruto.:"), "lblBruto", QStringLiteral("0,00"), &lblBruto},
                        {QStringLiteral("Valor Desc.:"), "lblDesconto", QStringLiteral("0,00"), &lblDesconto},
                        miudezaAntes ? miudeza : corrente, miudezaAntes ? corrente : miudeza},
                       2, true);
}

void TfrmPedidoQX::mostraTotaisItens(const TotaisPedido &t)
{
    lblQtItens->setText(QString::number(t.qtItens));
    lblQtPecas->setText(FormatFloat(QStringLiteral("##,##0.###"), t.qtPecas));
    lblBruto->setText(FormatarValor(t.totalBruto));
    lblDesconto->setText(FormatarValor(t.desconto));
    lblCorrente->setText(FormatarValor(t.corrente));
    lblMiudeza->setText(FormatarValor(t.miudeza));
    lblTotal->setText(FormatarValor(t.totalLiquido));
}

// Without an open document the grid is given an empty list, which clears it.
void TfrmPedidoQX::mostraLinhasItens(qint64 numped, bool bruto)
{
    preencheGrade(numped > 0 ? EditorItem::LinhasGrade(numped, bruto, m_reaberto)
                             : QList<QPair<qint64, QList<QStandardItem *>>>());
}

void TfrmPedidoQX::montaGrade(const QStringList &titulos, int colunaLarga)
{
    qryItensPedido = new QStandardItemModel(0, int(titulos.size()), this);
    qryItensPedido->setHorizontalHeaderLabels(titulos);
    DBGrid1 = CriaGrade(Panel2, "DBGrid1", qryItensPedido);
    // The numbers take what they need; the description takes the rest, so
    // it reads in full on a laptop screen.
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DBGrid1->horizontalHeader()->setSectionResizeMode(colunaLarga, QHeaderView::Stretch);
    PopupMenu1 = new QMenu(DBGrid1);
    ExcluirItem1 = PopupMenu1->addAction(QStringLiteral("Excluir Item"));
    ExcluirItem1->setObjectName(QStringLiteral("ExcluirItem1"));
    PopupMenu1->addSeparator();
    LanarcomoTroca1 = PopupMenu1->addAction(QStringLiteral("Lançar como Troca"));
    LanarcomoTroca1->setObjectName(QStringLiteral("LanarcomoTroca1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ExcluirItem1, &QAction::triggered, this, [this] { ExcluirItem1Click(); });
    connect(LanarcomoTroca1, &QAction::triggered, this, [this] { LanarcomoTroca1Click(); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    // The picture follows the current line (the reference is the second column).
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &i) {
        if (i.isValid())
            mostraFoto(m_par.fotos, qryItensPedido->item(i.row(), 1)->text());
    });
}

void TfrmPedidoQX::montaFoto()
{
    Image1 = new QLabel(Panel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    // mostraFoto scales pictures to this label's size; the fixed size keeps a large photo from
    // stretching the layout.
    Image1->setFixedSize(170, 150);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameShape(QFrame::Box);
    lbOrigemFt = Rotulo(Panel2, "lbOrigemFt");
    QFont pequena = lbOrigemFt->font();
    pequena.setPointSize(qMax(6, pequena.pointSize() - 2));
    lbOrigemFt->setFont(pequena);
}

// Every total takes two grid columns, caption then value. With two per line, the fourth (i = 3)
// lands on row 1, columns 2 and 3. The grand total follows at column 4, its value either under the
// caption across two rows or beside it in column 5.
QGroupBox *TfrmPedidoQX::montaTotais(const QList<Total> &totais, int porLinha, bool totalAbaixo)
{
    auto *tot = new QGroupBox(Panel2);
    auto *gt = new QGridLayout(tot);
    // Creates the labels and stores each one through the address in its entry; the placing loop
    // below reads them back the same way.
    for (const Total &t : totais)
        *t.rotulo = rotulo(tot, t.nome, t.inicial);
    lblTotal = rotulo(tot, "lblTotal", QStringLiteral("0,00"));
    QFont grande = lblTotal->font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 6);
    lblTotal->setFont(grande);
    for (int i = 0; i < totais.size(); ++i) {
        gt->addWidget(new QLabel(totais.at(i).titulo, tot), i / porLinha, (i % porLinha) * 2);
        gt->addWidget(*totais.at(i).rotulo, i / porLinha, (i % porLinha) * 2 + 1);
    }
    gt->addWidget(new QLabel(QStringLiteral("Total:"), tot), 0, porLinha * 2);
    if (totalAbaixo)
        gt->addWidget(lblTotal, 1, porLinha * 2, 2, 1);
    else
        gt->addWidget(lblTotal, 0, porLinha * 2 + 1);
    return tot;
}

// Needs montaFoto and montaGrade to have run, as it places their widgets. With a side panel, that
// panel takes the top right and the photo starts beside the editor; without one, the photo starts
// at the top and spans three rows. Spare height goes to the grid row.
QGridLayout *TfrmPedidoQX::montaCorpo(QWidget *cabecalho, QWidget *editor, QWidget *totais, QWidget *lateral)
{
    auto *corpo = new QGridLayout(Panel2);
    corpo->setContentsMargins(4, 4, 4, 4);
    corpo->addWidget(cabecalho, 0, 0);
    if (lateral)
        corpo->addWidget(lateral, 0, 1);
    corpo->addWidget(editor, 1, 0);
    auto *foto = new QVBoxLayout;
    foto->addWidget(Image1);
    foto->addWidget(lbOrigemFt);
    if (lateral)
        corpo->addLayout(foto, 1, 1, 2, 1, Qt::AlignTop);
    else
        corpo->addLayout(foto, 0, 1, 3, 1, Qt::AlignTop);
    corpo->addWidget(DBGrid1, 2, 0);
    corpo->addWidget(totais, 3, 0, 1, 2);
    corpo->setRowStretch(2, 1);
    corpo->setColumnStretch(0, 1);
    return corpo;
}

// Disabling a box that has the keyboard makes Qt move the focus away, which would count as leaving
// it. The enabled test keeps the exit rule from running when the screen itself shuts the box.
void TfrmPedidoQX::aoSair(QLineEdit *campo, std::function<void(QWidget *)> f)
{
    AoSairDoCampo(campo, [campo, f](QWidget *proximo) {
        if (campo->isEnabled())
            f(proximo);
    });
}

// True only when no reference was typed (empty or "0") and the focus goes to a button or a list.
// With "0" and a click on a button the answer is true; with "0" and a move to another text box, or
// to no widget at all, it is false.
bool TfrmPedidoQX::saiSemBusca(const QString &referencia, const QWidget *proximo)
{
    const QString ref = referencia.trimmed();
    if (!ref.isEmpty() && ref != QLatin1String("0"))
        return false;
    return qobject_cast<const QAbstractButton *>(proximo) || qobject_cast<const QAbstractItemView *>(proximo);
}

// Sets both buttons each time, so moving from a blocked customer to an accepted one turns them on
// again. podeInserir holds back inserting only, and saving depends on the overdue amount alone.
void TfrmPedidoQX::avisaAtraso(bool podeInserir)
{
    const bool bloqueia = m_atraso > 0 && !m_par.vendeCliAtraso;
    if (bloqueia)
        Dialogs::warning(QStringLiteral("Este cliente está em atraso."));
    sbInserir->setEnabled(!bloqueia && podeInserir);
    sbSalvar->setEnabled(!bloqueia);
}

void TfrmPedidoQX::excluiItem(qint64 coditem)
{
    m_documentoItens->ExcluiItem(numeroAberto(), coditem);
}

void TfrmPedidoQX::trocaItem(qint64 coditem)
{
    m_documentoItens->TrocaItem(coditem);
}

void TfrmPedidoQX::limpaEditor()
{
    m_editorItem->limpa();
}

// The two hooks are the derived screen's; item changes made here end with this call so that the
// grid and totals show what was stored.
void TfrmPedidoQX::atualizaDocumento()
{
    atualizaLinhas();
    atualizaTotais();
}

// The same rule as avisaAtraso, asked as a yes or no question: true means the caller must stop.
// When the customer passes, only inserting is enabled again and the save button keeps its state.
bool TfrmPedidoQX::recusaAtraso()
{
    if (m_atraso > 0 && !m_par.vendeCliAtraso) {
        Dialogs::warning(QStringLiteral("Este cliente está em atraso."));
        sbInserir->setEnabled(false);
        sbSalvar->setEnabled(false);
        return true;
    }
    sbInserir->setEnabled(true);
    return false;
}

bool TfrmPedidoQX::clienteExiste(int codcli)
{
    if (Db::first(QStringLiteral("SELECT codcli FROM cadcliente WHERE codcli = ?"), {codcli}))
        return true;
    Dialogs::warning(QStringLiteral("Você deve selecionar algum cliente antes de prosseguir"));
    return false;
}

// Tells two causes apart: a code above zero that has no customer record, and no code set at all.
// Both point to the parameter the user has to fill in.
QString TfrmPedidoQX::MsgSemConsumidor(int codCliConsumidor)
{
    const QString onde = QStringLiteral("\"Cód. Cli. Consumidor:\" no Cadastro de Parâmetros (Cadastros > Empresa > "
                                        "Cadastro de Parâmetros, aba \"Parâmetros Fiscais\")");
    const QString causa = codCliConsumidor > 0
                              ? QStringLiteral("o cliente consumidor %1, informado em %2, não está cadastrado.")
                                    .arg(QString::number(codCliConsumidor), onde)
                              : QStringLiteral("o cliente consumidor não foi informado em %1.").arg(onde);
    return QStringLiteral("Você deve selecionar algum cliente antes de prosseguir")
           + QStringLiteral(": ") + causa;
}

// A code of zero or less fails without a query.
bool TfrmPedidoQX::consumidorExiste(int codCliConsumidor)
{
    if (codCliConsumidor > 0
        && Db::first(QStringLiteral("SELECT codcli FROM cadcliente WHERE codcli = ?"), {codCliConsumidor}))
        return true;
    Dialogs::warning(MsgSemConsumidor(codCliConsumidor));
    return false;
}

// m_par must already be loaded, as the index shown comes from it. The overdue amount returns to 0
// because no customer has been chosen yet.
void TfrmPedidoQX::mostraNovo(QLineEdit *numero, qint64 numped)
{
    numero->setText(QString::number(numped));
    edtData->setText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    edtIndice->setText(FormatFloat(kDinheiro, m_par.indice));
    dbedtCodCli->setText(QStringLiteral("0"));
    dbtNomeCliente->clear();
    m_atraso = 0;
}

// Setting m_reaberto is what protects a stored document: descartaPedidoVazio leaves it alone when
// the form closes. The parameters are read again so that the current ones apply.
void TfrmPedidoQX::mostraReaberto(QLineEdit *numero, qint64 numped, const QDate &data)
{
    m_par = LeParametrosVenda();
    m_reaberto = true;
    m_itemEditado = 0;
    numero->setText(QString::number(numped));
    edtData->setText(data.toString(QStringLiteral("dd/MM/yyyy")));
}

// Reads by position: 0 customer, 2 index, 3 gross flag, 4 notes. The queries that feed it must
// keep that order. Any flag other than "S", NULL included, selects NÃO.
void TfrmPedidoQX::mostraCabecalhoItens(const QSqlRecord &pedido)
{
    brutos->button(pedido.value(3).toString().trimmed() == QLatin1String("S") ? 0 : 1)->setChecked(true);
    edtIndice->setText(FormatFloat(kDinheiro, pedido.value(2).toDouble()));
    Memo1->setPlainText(pedido.value(4).toString());
    dbedtCodCli->setText(QString::number(pedido.value(0).toInt()));
}

// The bar with no document open. sbNovo being enabled is itself the sign of this state, and
// itemConfirmado tests it.
void TfrmPedidoQX::barraOciosa()
{
    habilita({sbNovo, sbPesquisar, sbSair}, true);
    habilita({sbSalvar, sbCancelar, sbExcluirIten}, false);
    sbAlterar->hide();
    sbInserir->show();
    m_itemEditado = 0;
}

bool TfrmPedidoQX::confirmaCancelamento()
{
    return Dialogs::question(QStringLiteral("Deseja cancelar esse pedido?"), QStringLiteral("Pergunta"));
}

// Gives 0 when no line is current, no document is open, the bar is idle or the user answers no.
// The idle test matters because lines may still be on screen after a document was left, and those
// must not be changed.
qint64 TfrmPedidoQX::itemConfirmado(const QString &pergunta) const
{
    const qint64 coditem = itemAtual();
    if (!coditem || numeroAberto() <= 0 || sbNovo->isEnabled())
        return 0;
    return Dialogs::question(pergunta) ? coditem : 0;
}

// Runs a write and turns its failures into messages, returning false so that callers stop before
// refreshing. A closed order also sends the screen back to idle, as it takes no more changes;
// after the other failures the document stays open and the user can try again.
bool TfrmPedidoQX::grava(const std::function<void()> &escrita, const QString &falha)
{
    try {
        escrita();
        return true;
    } catch (const TotalPedido::PedidoFechado &e) {
        Dialogs::warning(e.mensagem());
        largaPedido();
    } catch (const RecusaPedido &e) {
        Dialogs::warning(e.mensagem());
    } catch (const Db::Error &e) {
        Dialogs::error(falha + e.message());
    }
    return false;
}

void TfrmPedidoQX::largaPedido()
{
    // Stored as it is: the header is never discarded from here on.
    m_reaberto = true;
    m_itemEditado = 0;
    estadoOcioso();
}

void TfrmPedidoQX::ExcluirItem1Click()
{
    const qint64 coditem = itemConfirmado(QStringLiteral("Deseja excluir esse item?"));
    if (!coditem)
        return;
    if (!grava([&] { excluiItem(coditem); }, QStringLiteral("O item não foi excluído: ")))
        return;
    // The deleted line was the one loaded for editing. The editor goes back to insert mode, or the
    // change button would go on pointing at a line that no longer exists.
    if (m_itemEditado == coditem) {
        m_itemEditado = 0;
        sbAlterar->hide();
        sbInserir->show();
        edtCodProd->setEnabled(true);
        limpaEditor();
    }
    atualizaDocumento();
    sbExcluirIten->setEnabled(false);
}

// Both refusal and failure leave the screen as it was; the grid and totals are read again only
// after the swap is stored.
void TfrmPedidoQX::LanarcomoTroca1Click()
{
    const qint64 coditem = itemConfirmado(QStringLiteral("Deseja fazer uma troca com esse item?"));
    if (!coditem)
        return;
    if (!grava([&] { trocaItem(coditem); }, QStringLiteral("A troca não foi lançada: ")))
        return;
    atualizaDocumento();
}

bool TfrmPedidoQX::perguntaSim(const QString &pergunta)
{
    return Dialogs::question(pergunta);
}

// Reopening a stored document is limited to users whose session flag is "S"; the search itself is
// the derived screen's.
void TfrmPedidoQX::sbPesquisarClick()
{
    if (Session::AlteraJuros == QLatin1String("S"))
        abreBusca();
    else
        Dialogs::warning(QStringLiteral("Seu usuário não tem direito de alteração"));
}

// An empty path and a file that cannot be read both end in a null pixmap, which clears the
// previous product's picture. In the second case the label still shows the path.
void TfrmPedidoQX::mostraFoto(const QString &pasta, const QString &referencia)
{
    m_foto = ArquivoFotoProduto(pasta, referencia);
    lbOrigemFt->setText(m_foto);
    const QPixmap foto = m_foto.isEmpty() ? QPixmap() : QPixmap(m_foto);
    if (foto.isNull())
        Image1->clear();
    else
        Image1->setPixmap(foto.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QStandardItem *TfrmPedidoQX::celula(const QString &texto, bool numero)
{
    auto *i = new QStandardItem(texto);
    if (numero)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

void TfrmPedidoQX::habilita(std::initializer_list<QWidget *> widgets, bool on)
{
    for (QWidget *w : widgets)
        w->setEnabled(on);
}

// The item's key travels in the UserRole data of the first column, put there by preencheGrade. 0
// stands for no current line.
qint64 TfrmPedidoQX::itemAtual() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid())
        return 0;
    return qryItensPedido->item(i.row(), 0)->data(Qt::UserRole).toLongLong();
}

// Rebuilds the grid and keeps the user's line by item key, not by row. With items 11, 12 and 13
// and 12 current, a reload returns to 12; if 12 was deleted, the last line, 13, becomes current.
// "Seq." is only the position and is renumbered each time.
void TfrmPedidoQX::preencheGrade(const QList<QPair<qint64, QList<QStandardItem *>>> &linhas)
{
    // Has to be read before the rows are removed, since clearing them loses the current line.
    const qint64 atual = itemAtual();
    qryItensPedido->setRowCount(0);
    int linhaAtual = -1;
    int seq = 0;
    for (const auto &l : linhas) {
        auto *primeira = celula(QString::number(++seq), true);
        primeira->setData(l.first, Qt::UserRole);
        if (l.first == atual)
            linhaAtual = seq - 1;
        QList<QStandardItem *> celulas{primeira};
        celulas << l.second;
        qryItensPedido->appendRow(celulas);
    }
    if (qryItensPedido->rowCount() > 0)
        DBGrid1->setCurrentIndex(qryItensPedido->index(linhaAtual >= 0 ? linhaAtual : qryItensPedido->rowCount() - 1, 0));
}

// Adds up what is unpaid and was due before the database's current day, so an instalment due today
// is not late. The inner join leaves out entries whose payment kind is not registered. With
// nothing overdue the result is 0.
double TfrmPedidoQX::TotalAtraso(int codcli)
{
    return Db::scalar(QStringLiteral("SELECT IFNULL(SUM(r.vlliq), 0) FROM contasreceber r"
                                     " JOIN cadmoeda m ON m.codmoeda = r.moeda WHERE r.codcli = ?"
                                     " AND r.dtquitacao IS NULL AND r.dtvencimento < CURRENT_DATE"),
                      {codcli})
        .toDouble();
}

// A new document's header may exist before it has any item, so leaving the screen could strand an
// empty one. Reopened documents are exempt, and a database error must not keep the form from
// closing.
void TfrmPedidoQX::descartaPedidoVazio()
{
    if (numeroAberto() <= 0 || reaberto())
        return;
    try {
        PedidoVenda().DescartaSeVazio(numeroAberto());
    } catch (const Db::Error &) {
        // The header stays; nothing else depends on it.
    }
}

bool TfrmPedidoQX::FormKeyDown(QKeyEvent *event)
{
    // Presses the button only if the user could, and reports whether it did. The keys below are
    // consumed even when their button is off, so they do not reach other handlers.
    const auto clica = [](QPushButton *b) {
        if (b->isEnabled() && b->isVisible()) {
            b->click();
            return true;
        }
        return false;
    };
    switch (event->key()) {
    case Qt::Key_F1:
        clica(sbNovo);
        return true;
    case Qt::Key_F3:
        // F3 saves when saving is possible and searches otherwise. Where m_f3PesquisaAposSalvar is
        // set it goes on to search after the save; the search button is tested only then, so a
        // save that leaves it disabled ends there.
        if (clica(sbSalvar) && !m_f3PesquisaAposSalvar)
            return true;
        clica(sbPesquisar);
        return true;
    case Qt::Key_F5:
        // The key the "Salvar [F5]" caption promises.
        clica(sbSalvar);
        return true;
    case Qt::Key_F6:
        clica(sbCancelar);
        return true;
    case Qt::Key_Escape:
        clica(sbSair);
        return true;
    default:
        break;
    }
    return false;   // none of the base form's hot keys here
}

// Runs the quantity box's entry rule when it gains focus, then passes the event on so the box
// still handles it. edtQt is null until the editor is built, hence the first test.
bool TfrmPedidoQX::eventFilter(QObject *watched, QEvent *event)
{
    if (edtQt && watched == edtQt && event->type() == QEvent::FocusIn && edtQt->isEnabled())
        edtQtEnter();
    return TfrmModelo::eventFilter(watched, event);
}

// A disabled exit button also blocks closing by Escape or the window's close button, which QDialog
// routes through here.
void TfrmPedidoQX::reject()
{
    if (!sbSair->isEnabled())
        return;
    TfrmModelo::reject();
}

// Accepting and rejecting a QDialog both end in done, so the empty header is dropped whichever way
// the form closes.
void TfrmPedidoQX::done(int r)
{
    descartaPedidoVazio();
    TfrmModelo::done(r);
}
