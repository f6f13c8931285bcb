/*
 * Runs the sales order screen: customer and credit figures, seller and commission, item pricing,
 * and the saving, cancelling and reopening of an order. sbNovoClick stores the order first,
 * sbInserirClick stores each line as it is entered, and sbSalvarClick writes the header and total,
 * asks for installments where they apply, and prints. NumPedidoVenda names the order at hand,
 * m_editor holds the product being priced, and a non-zero m_itemEditado means an existing line is
 * being changed instead of a new one typed. The shared widgets and state helpers come from
 * TfrmPedidoQX, so the order of calls into it matters here.
 */
#include "tfrmvendasqx.h"
#include "totalpedido.h"

#include "creditocliente.h"
#include "gruporadios.h"
#include "imprimevenda.h"
#include "lucroitem.h"
#include "tfrmparcelaspedido.h"
#include "tfrmpesquisaprodutoqx.h"
#include "tfrmprocclientevenda.h"
#include "tfrmprocpedvenda.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "shell/campos.h"
#include "shell/fieldbinding.h"
#include "shell/session.h"

#include <QAction>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The customer's unpaid titles with a payment kind: open, and every title
// bought (the overdue ones are TotalAtraso).
double somaTitulos(int codcli, const QString &condicao)
{
    // The customer code is bound, but condicao is joined to the SQL as it is, so it must stay
    // fixed text as in leCliente. The inner JOIN leaves out titles whose payment kind is not in
    // cadmoeda, and IFNULL turns the empty sum into 0.
    return Db::scalar(QStringLiteral("SELECT IFNULL(SUM(r.vlliq), 0) FROM contasreceber r"
                                     " JOIN cadmoeda m ON m.codmoeda = r.moeda WHERE r.codcli = ?")
                          + condicao,
                      {codcli})
        .toDouble();
}

} // namespace

// montaTela comes first because the lines after it write to the widgets it creates. The parameters
// are read before the photo folder is used, and the idle state comes last.
TfrmVendasQX::TfrmVendasQX(QWidget *owner) : TfrmPedidoQX(owner)
{
    setObjectName(QStringLiteral("frmVendasQX"));
    setWindowTitle(QStringLiteral("Vendas"));
    montaTela();

    LiberaMemoria();
    Memo1->clear();
    comissoes->button(1)->setChecked(true);
    // "0" stands for no load in the session; with a load the title names it, and sbNovoClick
    // passes its code on to the new order.
    if (Session::CodCarregamento != QLatin1String("0"))
        setWindowTitle(QStringLiteral("Venda de Produtos do Carregamento: ") + Session::CodCarregamento
                       + QStringLiteral(" - ") + Session::NomeCarregamento);
    const QDate hoje = Clock::today();
    // The locale is fixed to Brazilian Portuguese so that the day and month names match the text
    // around them whatever the machine is set to.
    lblHoje->setText(QStringLiteral(" Hoje é ") + QLocale(QLocale::Portuguese, QLocale::Brazil)
                                                       .toString(hoje, QStringLiteral("dddd', 'dd' de 'MMMM' de 'yyyy")));
    lblUsuario->setText(QStringLiteral(" Usuário: ") + Session::NomeUsuario);
    lblSaldo->setText(QStringLiteral("0,00"));
    m_par = LeParametrosVenda();
    // Held as a callable so the question can be replaced. RGComissaoClick treats an unset
    // callable, a cancelled box and an empty answer alike, as seller "0".
    perguntaVendedor = [this] {
        return QInputDialog::getText(this, QStringLiteral("Código do Vendedor"),
                                     QStringLiteral("Digite o código do Vendedor"));
    };
    mostraFoto(m_par.fotos, QString());
    estadoOcioso();
}

// Done here and not left to the base class: once this destructor has ended, virtual calls no
// longer reach this class's overrides.
TfrmVendasQX::~TfrmVendasQX()
{
    descartaPedidoVazio();
}

// Creates the widgets, places them and connects the handlers. The parts shared with other order
// screens come from the base class; this method adds the seller, the commission choice and the
// customer's figures.
void TfrmVendasQX::montaTela()
{
    resize(1180, 700);

    montaBarra(QStringLiteral("VENDAS:"), QStringLiteral("&Salvar [F5]"));
    m_f3PesquisaAposSalvar = false;

    // Header
    auto *cab = new QGroupBox(Panel2);
    auto *gc = new QGridLayout(cab);
    edtVdN = criaNumero(cab, "edtVdN");
    edtIndice = campo(cab, "edtIndice");
    DeclaraCampoNumero(edtIndice, RegraNumero::dinheiro(), QStringLiteral("Valor Ouro R$"));
    criaBruto(cab);
    criaCliente(cab);
    dbedtCodFun = campo(cab, "dbedtCodFun");
    DeclaraCampoNumero(dbedtCodFun, RegraNumero::codigoDe(9), QStringLiteral("Cod. Funcionário:"));
    lbnomefunc = rotulo(cab, "lbnomefunc");
    RGComissao = new QGroupBox(QStringLiteral("Comissão"), cab);
    RGComissao->setObjectName(QStringLiteral("RGComissao"));
    comissoes = GrupoDeRadios(RGComissao, {QStringLiteral("Sim"), QStringLiteral("Não")}, QStringLiteral("rbComissao"), 1);
    criaFormas(cab, -1);
    criaObs(cab);
    dispoeCabecalho(gc, QStringLiteral("Pedido:"), edtVdN, QStringLiteral("Valor Ouro R$"));
    // The two small choices side by side, the form of payment under them:
    // with it beside the commission the header passed a laptop's width at a
    // large desktop font.
    gc->addWidget(rgBruto, 0, 6);
    gc->addWidget(RGComissao, 0, 7);
    gc->addWidget(RadioGroup1, 1, 6, 1, 2);
    gc->addWidget(new QLabel(QStringLiteral("Cod. Funcionário:"), cab), 2, 0);
    gc->addWidget(dbedtCodFun, 2, 1);
    gc->addWidget(lbnomefunc, 2, 2, 1, 4);
    gc->addWidget(new QLabel(QStringLiteral("OBS.:"), cab), 2, 6);
    gc->addWidget(Memo1, 3, 0, 1, 8);

    // Customer panel
    auto *cli = new QGroupBox(QStringLiteral("Dados do Cliente:"), Panel2);
    auto *fc = new QFormLayout(cli);
    // A customer's figures at a shop's widest (a limit of 9.999.999,99) go
    // under their captions where the window has no room beside them, so the
    // order still fits a laptop's screen at a large desktop font.
    fc->setRowWrapPolicy(QFormLayout::WrapLongRows);
    lblLimite = rotulo(cli, "lblLimite", QStringLiteral("0,00"));
    lblSaldo = rotulo(cli, "lblSaldo");
    lblAberto = rotulo(cli, "lblAberto", QStringLiteral("0,00"));
    lblAtraso = rotulo(cli, "lblAtraso", QStringLiteral("0,00"));
    lblCompras = rotulo(cli, "lblCompras", QStringLiteral("0,00"));
    fc->addRow(QStringLiteral("Límite de Crédito.........:"), lblLimite);
    fc->addRow(QStringLiteral("Límite de Crédito Disp:"), lblSaldo);
    fc->addRow(QStringLiteral("C. Receber em Aberto:"), lblAberto);
    fc->addRow(QStringLiteral("C. Receber em Atraso:"), lblAtraso);
    fc->addRow(QStringLiteral("Total de Compras........:"), lblCompras);

    // Item editor, lines and totals
    montaEditorItem(m_editor, m_pedido);
    // Valid just after montaEditorItem, which is handed m_editor to fill and m_pedido to work
    // with; the box is then placed by montaCorpo.
    auto *ed = m_editor.caixa;
    QGroupBox *tot = montaTotaisItens(true);

    lblHoje = Legenda(Panel2, "lblHoje");   // today's date in words, whole
    lblUsuario = rotulo(Panel2, "lblUsuario");

    QGridLayout *corpo = montaCorpo(cab, ed, tot, cli);
    auto *status = new QHBoxLayout;
    status->addWidget(lblHoje);
    status->addStretch(1);
    status->addWidget(lblUsuario);
    corpo->addLayout(status, 4, 0, 1, 2);

    // Handlers
    connect(sbInserir, &QPushButton::clicked, this, [this] { sbInserirClick(); });
    connect(sbAlterar, &QPushButton::clicked, this, [this] { sbAlterarClick(); });
    // idClicked follows a user's click and not setChecked, so sbNovoClick and ReabrePedido can set
    // the radios without the seller question popping up.
    connect(comissoes, &QButtonGroup::idClicked, this, [this] { RGComissaoClick(); });
    connect(formas, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
    // textChanged also fires when the code sets the text, so each setText or clear that alters
    // edtCodProd runs edtCodProdChange at once. Several handlers below depend on that order.
    connect(edtCodProd, &QLineEdit::textChanged, this, [this] { edtCodProdChange(); });
    aoSair(dbedtCodCli, [this](QWidget *) { dbedtCodCliExit(); });
    aoSair(dbedtCodFun, [this](QWidget *) { dbedtCodFunExit(); });
    aoSair(edtCodProd, [this](QWidget *proximo) {
        // A click on a line to change it or on a button, with no reference
        // typed, looks nothing up.
        if (saiSemBusca(edtCodProd->text(), proximo))
            return;
        edtCodProdExit();
    });
    aoSair(edtQt, [this](QWidget *) { edtQtExit(); });
    aoSair(edtDesc, [this](QWidget *) { edtDescExit(); });
    aoSair(edtIndiceGr, [this](QWidget *) { edtDescExit(); });
}

// ---------------------------------------------------------------- states

void TfrmVendasQX::estadoOcioso()
{
    // Locks the header by disabling its widgets. Their contents stay, so a saved order can still
    // be read on the screen.
    for (QWidget *w : std::initializer_list<QWidget *>{edtData, edtIndice, rgBruto, dbedtCodCli, dbedtCodFun, RGComissao,
                                                       RadioGroup1, Memo1})
        w->setEnabled(false);
    m_editor.habilita(false);
    barraOciosa();
    sbInserir->setEnabled(false);
}

// The bar and editor while an order is open. Disabling sbNovo also marks the order as open for
// pedidoAberto. The insert button is left alone, because it follows the pricing of the product.
void TfrmVendasQX::estadoPedidoAberto()
{
    m_editor.habilita(true);
    sbNovo->setEnabled(false);
    sbSair->setEnabled(false);
    sbPesquisar->setEnabled(false);
    sbSalvar->setEnabled(true);
    sbCancelar->setEnabled(true);
}

// ---------------------------------------------------------------- keys

void TfrmVendasQX::sbSairClick()
{
    close();
}

// The number is not enough by itself: sbSalvarClick keeps it after saving. A disabled sbNovo tells
// an order still being edited from one already saved.
bool TfrmVendasQX::pedidoAberto() const
{
    return NumPedidoVenda > 0 && !sbNovo->isEnabled();
}

// ---------------------------------------------------------------- new order

void TfrmVendasQX::sbNovoClick()
{
    // Must run before NumPedidoVenda takes its new value, since the number of the order being left
    // would be lost after that.
    descartaPedidoVazio();
    Memo1->clear();
    CodVendedorVenda = QStringLiteral("0");
    CodClienteVenda = 0;
    ComissaoVenda = false;
    comissoes->button(1)->setChecked(true);
    brutos->button(1)->setChecked(true);
    dbedtCodFun->setEnabled(false);
    dbedtCodFun->setText(QStringLiteral("0"));
    lbnomefunc->clear();
    m_vendedor.reset();
    m_reaberto = false;

    for (QWidget *w : std::initializer_list<QWidget *>{edtData, edtIndice, dbedtCodCli, RGComissao, Memo1, rgBruto,
                                                       RadioGroup1})
        w->setEnabled(true);
    estadoPedidoAberto();
    m_editor.limpa();

    // Read again for each new order, so a changed parameter counts from here on; the gold index
    // for the order is taken from this reading.
    m_par = LeParametrosVenda();
    consumidorExiste(m_par.codCliConsumidor);

    // The order is stored now, before it has a customer or lines, because the lines need its
    // number when they are inserted.
    NumPedidoVenda = m_pedido.Cria(Clock::today(), m_par.indice, Session::CodCarregamento.toInt());
    mostraNovo(edtVdN, NumPedidoVenda);
    // The record, the labels and m_aberto are cleared together, or the last customer's debt would
    // still count in this order's credit balance.
    m_cliente = {};
    for (QLabel *l : {lblLimite, lblSaldo, lblAberto, lblAtraso, lblCompras})
        l->setText(QStringLiteral("0,00"));
    m_aberto = 0;
    atualizaDocumento();
    dbedtCodCli->setFocus();
}

// Collects the header from the widgets, disabled ones included, for the calls that store it. A
// customer or seller code that is empty or not a number becomes 0.
CabecalhoPedido TfrmVendasQX::cabecalho() const
{
    CabecalhoPedido c;
    c.codcli = dbedtCodCli->text().trimmed().toInt();
    c.codfunc = dbedtCodFun->text().trimmed().toInt();
    bool ok = false;
    c.indice = EditorItem::valor(edtIndice, &ok);
    c.bruto = bruto();
    c.obs1 = Memo1->toPlainText();
    return c;
}

double TfrmVendasQX::valorDe(QLineEdit *e, bool *ok) const
{
    return EditorItem::valor(e, ok);
}

// ---------------------------------------------------------------- customer

void TfrmVendasQX::leCliente(int codcli)
{
    // A customer that is not found leaves an empty record, and m_cliente.isEmpty() is the test the
    // other methods use for having no customer.
    m_cliente = Db::first(QStringLiteral("SELECT * FROM cadcliente WHERE codcli = ?"), {codcli}).value_or(QSqlRecord());
    dbtNomeCliente->setText(m_cliente.value(QStringLiteral("cliente")).toString());
    lblLimite->setText(FormatarValor(m_cliente.value(QStringLiteral("limcred")).toDouble()));
    if (m_cliente.isEmpty()) {
        m_atraso = m_aberto = 0;
        return;
    }
    m_atraso = TotalAtraso(codcli);
    m_aberto = somaTitulos(codcli, QStringLiteral(" AND r.dtquitacao IS NULL"));
    lblAtraso->setText(FormatarValor(m_atraso));
    lblAberto->setText(FormatarValor(m_aberto));
    lblCompras->setText(FormatarValor(somaTitulos(codcli, QString())));
    const double limite = m_cliente.value(QStringLiteral("limcred")).toDouble();
    // A limit of 1000 with 300 in open titles shows 700. The present order is not counted here;
    // sbInserirClick subtracts it after storing a line. A customer without a limit shows zero.
    lblSaldo->setText(limite > 0 ? FormatarValor(limite - m_aberto) : QStringLiteral("0,00"));
}

// Reads the typed customer. Text that is not a number is looked up as -1, so it ends like an
// unknown code: the customer list opens and CodClienteVenda keeps its former value.
void TfrmVendasQX::dbedtCodCliExit()
{
    if (dbedtCodCli->text().trimmed().isEmpty())
        dbedtCodCli->setText(QStringLiteral("0"));
    bool ok = false;
    const int codcli = dbedtCodCli->text().trimmed().toInt(&ok);
    leCliente(ok ? codcli : -1);
    if (!m_cliente.isEmpty()) {
        CodClienteVenda = codcli;
        avisaAtraso(m_editor.achado);
        return;
    }
    abreLista<TfrmProcClienteVenda>(kSemCliente);
}

// A pick from the list takes the same path as a typed code, so the figures and the overdue notice
// come out the same.
void TfrmVendasQX::ClienteEscolhido(int codcli)
{
    dbedtCodCli->setText(QString::number(codcli));
    dbedtCodCliExit();
}

// ---------------------------------------------------------------- seller

void TfrmVendasQX::leVendedor()
{
    // An unknown code leaves m_vendedor empty and the name blank. Besides the name, calculaLucro
    // needs this record for the seller's type, so it has to follow each change of
    // CodVendedorVenda.
    m_vendedor = Db::first(QStringLiteral("SELECT * FROM cadfunc WHERE codfunc = ?"), {CodVendedorVenda.toInt()});
    lbnomefunc->setText(m_vendedor ? m_vendedor->value(QStringLiteral("nome")).toString() : QString());
}

// Settles who the seller is. A seller tied to the session's load wins over both radios; otherwise
// "Sim" asks for a code and "Não" clears it. The header of an existing order is stored right away.
void TfrmVendasQX::RGComissaoClick()
{
    if (Session::CodVendedorCarregamento != QLatin1String("0")) {
        CodVendedorVenda = Session::CodVendedorCarregamento;
    } else if (comissoes->checkedId() == 0) {
        ComissaoVenda = true;
        dbedtCodFun->setEnabled(true);
        QString codigo = perguntaVendedor ? perguntaVendedor().trimmed() : QString();
        if (codigo.isEmpty())
            codigo = QStringLiteral("0");
        // Going through a number tidies the answer: "007" becomes "7", and text that is not a
        // number becomes "0", which means no seller.
        CodVendedorVenda = QString::number(codigo.toInt());
        leVendedor();
        if (CodVendedorVenda != QLatin1String("0") && !m_vendedor) {
            Dialogs::warning(QStringLiteral("Não foi encontrado um vendedor com esse código."));
            CodVendedorVenda = QStringLiteral("0");
        }
    } else {
        ComissaoVenda = false;
        dbedtCodFun->setEnabled(false);
        CodVendedorVenda = QStringLiteral("0");
        m_vendedor.reset();
        lbnomefunc->clear();
    }
    consumidorExiste(m_par.codCliConsumidor);
    dbedtCodFun->setText(CodVendedorVenda);
    // Needed for the load's seller, whose record has not been read in that branch.
    if (CodVendedorVenda.toInt() > 0)
        leVendedor();
    if (NumPedidoVenda > 0)
        m_pedido.GravaCabecalho(NumPedidoVenda, cabecalho());
}

// Takes the seller typed in the box. Unlike RGComissaoClick it gives no message for an unknown
// code; the name just stays blank.
void TfrmVendasQX::dbedtCodFunExit()
{
    if (dbedtCodFun->text().trimmed().isEmpty())
        dbedtCodFun->setText(QStringLiteral("0"));
    CodVendedorVenda = QString::number(dbedtCodFun->text().trimmed().toInt());
    leVendedor();
}

// ---------------------------------------------------------------- item editor

void TfrmVendasQX::edtCodProdChange()
{
    // While a line is being changed its values have been loaded beside the reference, and zeroing
    // them here would wipe them.
    if (m_itemEditado)
        return;
    for (QLineEdit *e : {edtQt, edtDesc, edtIndiceGr, edtUnit, edtLiquido, edtTotal})
        e->setText(QStringLiteral("0,000"));
    // The test uses the product m_editor holds at this moment, as the new reference is looked up
    // when the box is left.
    const bool corrente = m_editor.produto.value(QStringLiteral("cormiudeza")).toString().trimmed()
                          == QLatin1String("C");
    edtIndiceGr->setEnabled(corrente && edtCodProd->isEnabled());
}

// Looks the reference up, shows the product with its photo, and proposes a price. The insert
// button is enabled if that price can be used; an unknown reference opens the product list
// instead.
void TfrmVendasQX::edtCodProdExit()
{
    if (m_itemEditado)
        return;
    if (edtCodProd->text().trimmed().isEmpty())
        edtCodProd->setText(QStringLiteral("0"));
    edtTotal->setText(QStringLiteral("0,00"));
    edtLiquido->setText(QStringLiteral("0,00"));
    edtDesc->setText(QStringLiteral("0,00"));
    m_editor.leProduto();
    const QSqlRecord &p = m_editor.produto;
    edtIndiceGr->setText(FormatFloat(kTres, p.value(QStringLiteral("indouro")).toDouble()));
    m_editor.mostraProduto(bruto());
    mostraFoto(m_par.fotos, edtCodProd->text().trimmed());
    if (m_editor.achado) {
        RadioGroup1Click();
        bool ok = false;
        // Typing the reference has set the quantity to "0,000", which is not above zero, so it
        // becomes 1. A larger quantity already in the box is kept.
        if (!(valorDe(edtQt, &ok) > 0))
            edtQt->setText(QStringLiteral("1"));
        precificaItem(false);
        sbInserir->setEnabled(m_editor.precoDisponivel(pedidoPreco()));
        return;
    }
    sbInserir->setEnabled(false);
    abreLista<TfrmPesquisaProdutoQX>(kSemProduto);
}

// The text is set before escolhe because setText runs edtCodProdChange, which resets the boxes.
// The two exit handlers then follow as if the user had typed the reference and left both boxes.
void TfrmVendasQX::ProdutoEscolhido(qint64 codprod, const QString &referencia)
{
    edtCodProd->setText(referencia);
    m_editor.escolhe(codprod);
    edtCodProdExit();
    edtQtExit();
}

void TfrmVendasQX::edtQtEnter()
{
    if (m_itemEditado || !m_editor.achado)
        return;
    if (m_editor.leProduto())
        edtIndiceGr->setText(FormatFloat(QStringLiteral("#0.000"), m_editor.produto.value(QStringLiteral("indouro")).toDouble()));
}

// Prices the item again for the quantity just left. An empty box goes on to the pricing;
// unreadable text stops here.
void TfrmVendasQX::edtQtExit()
{
    bool ok = false;
    valorDe(edtQt, &ok);
    if (!ok && !edtQt->text().trimmed().isEmpty())
        return;   // not a number: the insert refuses it with its message
    if (!m_editor.achado)
        return;
    precificaItem(true);
    // An empty answer from FaltaPreco means no price is missing. A line under change is stored
    // with sbAlterar, so the insert button is not touched then.
    if (!m_itemEditado)
        sbInserir->setEnabled(PrecoItem::FaltaPreco(m_editor.produtoPreco(), pedidoPreco(), m_editor.linha()).isEmpty());
}

// ---------------------------------------------------------------- lines

void TfrmVendasQX::atualizaLinhas()
{
    mostraLinhasItens(NumPedidoVenda, bruto());
}

void TfrmVendasQX::atualizaTotais()
{
    // With no order the totals are those of a default value. m_totalLiquido is kept for the credit
    // balance in sbInserirClick and for the text logged on cancelling.
    const TotaisPedido t = NumPedidoVenda > 0 ? m_pedido.Totais(NumPedidoVenda) : TotaisPedido{};
    m_totalLiquido = t.totalLiquido;
    mostraTotaisItens(t);
}

// ---------------------------------------------------------------- insert

void TfrmVendasQX::sbInserirClick()
{
    // The numbers, the product and its price are checked before the header is locked, so a mistake
    // in the item leaves the header free to be corrected. Credit, customer, seller and overdue
    // titles are checked after it.
    EditorItem::Valores v;
    if (!m_editor.le(v))
        return;
    const double qt = v.qt, punit = v.punit, vldesc = v.vldesc, vlliq = v.vlliq;
    double indouro = v.indouro;
    if (!m_editor.achado) {
        Dialogs::warning(QStringLiteral("Este produto não foi encontrado."));
        return;
    }
    if (!m_editor.precoDisponivel(pedidoPreco())) {
        sbInserir->setEnabled(false);
        return;
    }
    // A gross sale carries no gold index, so both the box and the value to be stored are zeroed.
    if (bruto()) {
        edtIndiceGr->setText(QStringLiteral("0,000"));
        indouro = 0;
    }
    // The header is fixed once a line is entered.
    for (QWidget *w : std::initializer_list<QWidget *>{edtData, dbedtCodCli, dbedtCodFun, edtIndice, edtVdN, RGComissao,
                                                       Memo1, rgBruto})
        w->setEnabled(false);

    if (!creditoLiberado(vlliq))
        return;
    const int codcli = dbedtCodCli->text().trimmed().toInt();
    // Read again for each line, so that the limit and the open titles used in the balance below
    // are current.
    leCliente(codcli);
    if (m_cliente.isEmpty()) {
        Dialogs::warning(QStringLiteral("Você deve selecionar algum cliente antes de prosseguir"));
        return;
    }
    if (ComissaoVenda && dbedtCodFun->text().trimmed().toInt() == 0) {
        Dialogs::information(QStringLiteral("Por favor informe um vendedor antes de prosseguir."));
        return;
    }
    if (recusaAtraso())
        return;
    sbSalvar->setEnabled(true);

    const QSqlRecord &p = m_editor.produto;
    ItemPedido item;
    item.codprod = p.value(QStringLiteral("codprod")).toInt();
    item.qt = qt;
    item.punit = punit;
    // The list price comes from the product record, while punit is the price in the editor;
    // storing both keeps the difference visible on the line.
    item.ptabela = p.value(QStringLiteral("punit")).toDouble();
    item.vldesc = vldesc;
    item.vlliq = vlliq;
    item.pcusto = p.value(QStringLiteral("pcusto")).toDouble();
    item.indouro = indouro;
    item.codfunc = dbedtCodFun->text().trimmed().toInt();
    item.vendaemouro = p.value(QStringLiteral("vendaemouro")).toString();
    // Has to come after qt and punit are set, as it reads them from the item and writes the profit
    // and commission into it.
    calculaLucro(item);
    try {
        m_pedido.InsereItem(NumPedidoVenda, cabecalho(), item, m_par.verEstoque);
    } catch (const TotalPedido::PedidoFechado &e) {
        // Nothing of the line stored; what was typed stays in the boxes.
        Dialogs::warning(e.mensagem());
        largaPedido();
        return;
    } catch (const RecusaPedido &e) {
        Dialogs::warning(e.mensagem());
        // A refused item waits for new pricing before it can be sent again. After a database
        // error, in the next handler, the button stays on so the same line can be retried.
        sbInserir->setEnabled(false);
        return;
    } catch (const Db::Error &e) {
        Dialogs::error(QStringLiteral("O item não foi gravado: ") + e.message());
        return;
    }
    atualizaDocumento();
    sbInserir->setEnabled(false);

    // The line is stored by now, whichever branch runs.
    const double limite = m_cliente.value(QStringLiteral("limcred")).toDouble();
    if (limite > 0) {
        // A limit of 1000, an order total of 250 and 300 in open titles leave 450. The total
        // already includes the line just stored.
        lblSaldo->setText(FormatarValor(limite - (m_totalLiquido + m_aberto)));
        m_editor.limpa();
        mostraFoto(m_par.fotos, QString());
        sbExcluirIten->setEnabled(true);
        edtCodProd->setFocus();
        edtCodProd->selectAll();
    } else {
        Dialogs::warning(QStringLiteral("Limite de Crédito Ultrapassado"));
        lblSaldo->setText(QStringLiteral("0,00"));
    }
}

// ---------------------------------------------------------------- line edit, delete, exchange

void TfrmVendasQX::DBGrid1DblClick()
{
    // Double-clicking works with a current line and an open order; a saved order that is still on
    // display cannot be changed this way.
    const qint64 coditem = itemAtual();
    if (!coditem || !pedidoAberto())
        return;
    const auto r = Db::first(QStringLiteral("SELECT c.Referencia, i.qt, i.indouro, i.punit, i.vldesc, i.vlliq, c.cormiudeza,"
                                            " i.codprod FROM pedidoitens i LEFT JOIN cadprod c ON c.codprod = i.codprod"
                                            " WHERE i.coditem = ?"),
                             {coditem});
    if (!r)
        return;
    // Set before the reference is written, because that setText fires edtCodProdChange, which
    // leaves the boxes alone just when this is non-zero.
    m_itemEditado = coditem;
    edtCodProd->setText(r->value(0).toString());
    // The product is chosen by its key as stored on the line, not by the reference alone, and then
    // read for the profit calculation in sbAlterarClick.
    m_editor.escolhe(r->value(7).toLongLong());
    m_editor.leProduto();
    m_editor.iniciaAlteracao(r->value(1).toDouble(), r->value(2).toDouble(), r->value(3).toDouble(),
                             r->value(4).toDouble(), r->value(5).toDouble());
    edtUnit->setEnabled(false);
    // The gold index can be typed for products other than those marked "M"; the unit price is
    // locked for this change in either case.
    edtIndiceGr->setEnabled(r->value(6).toString().trimmed() != QLatin1String("M"));
}

void TfrmVendasQX::sbAlterarClick()
{
    if (!m_itemEditado)
        return;
    EditorItem::Valores v;
    if (!m_editor.le(v) || !m_editor.precoDisponivel(pedidoPreco()))
        return;
    const double qt = v.qt, punit = v.punit, vldesc = v.vldesc, vlliq = v.vlliq;
    double indouro = v.indouro;
    // A scratch item: calculaLucro takes just the quantity and price from it and the remaining
    // figures from m_editor.produto. The results are copied into the change record below.
    ItemPedido item;
    item.qt = qt;
    item.punit = punit;
    calculaLucro(item);
    AlteracaoItem a;
    a.qt = qt;
    a.punit = punit;
    a.vldesc = vldesc;
    a.vlliq = vlliq;
    a.vllucro = item.vllucro;
    a.perlucro = item.perlucro;
    a.vllucroreal = item.vllucroreal;
    a.perlucroreal = item.perlucroreal;
    a.indouro = indouro;
    // When the change is not stored the method returns with m_itemEditado still set, so the line
    // stays in the editor and can be tried again.
    if (!grava([&] { m_pedido.AlteraItem(m_itemEditado, a); }, QStringLiteral("O item não foi alterado: ")))
        return;
    // Ends the change before edtCodProd is cleared, so that edtCodProdChange reacts to the text
    // again and the editor goes back to taking new lines.
    m_itemEditado = 0;
    atualizaDocumento();
    sbInserir->show();
    sbAlterar->hide();
    edtCodProd->setEnabled(true);
    edtCodProd->clear();
    for (QLineEdit *e : {edtQt, edtIndiceGr, edtUnit, edtLiquido})
        e->setText(QStringLiteral("0,000"));
    edtDesc->setText(QStringLiteral("0,00"));
    edtTotal->setText(QStringLiteral("0,00"));
    m_editor.esqueceProduto();
}

// ---------------------------------------------------------------- save, cancel

void TfrmVendasQX::sbSalvarClick()
{
    // The lines are counted on the grid's model. An order without lines is refused here, before
    // the reference box or the stored order is touched.
    if (NumPedidoVenda <= 0 || qryItensPedido->rowCount() == 0) {
        Dialogs::warning(QStringLiteral("Não há itens neste pedido"));
        return;
    }
    edtCodProd->clear();
    double total = 0;
    // The lambda fills total with what Grava returns, and that figure goes to the installments. On
    // failure the screen is left open for another try.
    if (!grava([&] { total = m_pedido.Grava(NumPedidoVenda, cabecalho()); },
               QStringLiteral("O pedido não foi gravado e ficou como estava antes de Salvar.\n")))
        return;
    m_totalLiquido = total;
    for (QWidget *w : std::initializer_list<QWidget *>{dbedtCodCli, edtVdN, edtData, edtIndice, dbedtCodFun, RGComissao,
                                                       Memo1, rgBruto, RadioGroup1})
        w->setEnabled(false);
    estadoOcioso();
    m_editor.limpa();
    m_reaberto = false;

    const auto p = Db::first(QStringLiteral("SELECT dtfatura FROM pedido WHERE numped = ?"), {NumPedidoVenda});
    // Installments are asked for if the parameter is on and the order has no invoice date. A
    // reopened order that already has dtfatura skips this step, so its installments are not
    // entered twice.
    if (m_par.lancContReceberPedido && p && p->value(0).isNull())
        TfrmParcelasPedido::executa(this, NumPedidoVenda, total);
    // Printed last, after Grava and the installments, with NumPedidoVenda still naming the order;
    // that is why saving does not reset the number.
    imprimeVenda();
}

void TfrmVendasQX::sbCancelarClick()
{
    edtCodProd->clear();
    if (!confirmaCancelamento())
        return;
    // Built before the order is cancelled and the number reset, while m_cliente and m_totalLiquido
    // still describe the order. The quoted 'R$ ' in the format is literal text.
    const QString log = QStringLiteral("Pedido excluído pelo usuário: ") + Session::NomeUsuario
                        + QStringLiteral(". Esse pedido pertencia ao cliente ")
                        + RemoveAcentos(m_cliente.value(QStringLiteral("cliente")).toString())
                        + QStringLiteral(" e era no valor de ")
                        + FormatFloat(QStringLiteral("'R$ '##,##0.00"), m_totalLiquido)
                        + QStringLiteral(" foi feito na rotina de pedido de vendas, o usuario clicou em cancelar");
    if (!grava([&] { m_pedido.Cancela(NumPedidoVenda, log); }, QStringLiteral("O pedido não foi cancelado: ")))
        return;
    for (QWidget *w : std::initializer_list<QWidget *>{dbedtCodCli, edtVdN, edtData, edtIndice, dbedtCodFun, RGComissao,
                                                       Memo1, rgBruto, RadioGroup1})
        w->setEnabled(false);
    estadoOcioso();
    // With the number at zero, atualizaTotais shows empty totals and pedidoAberto is false. The
    // order on the screen is forgotten just after Cancela has succeeded.
    NumPedidoVenda = 0;
    atualizaDocumento();
    edtQt->setText(QStringLiteral("0,0"));
    edtDesc->setText(QStringLiteral("0,00"));
    edtTotal->setText(QStringLiteral("0,00"));
}

// ---------------------------------------------------------------- search and reopen

void TfrmVendasQX::abreBusca()
{
    abreLista<TfrmProcPedVenda>();
}

void TfrmVendasQX::ReabrePedido(qint64 numped)
{
    const auto p = Db::first(QStringLiteral("SELECT codcli, codfunc, indice, VENDABRUTO, obs1, dtfatura FROM pedido"
                                            " WHERE numped = ?"),
                             {numped});
    // An order that is not found leaves the screen as it was, since nothing has been assigned yet.
    if (!p)
        return;
    NumPedidoVenda = numped;
    mostraReaberto(edtVdN, numped, p->value(5).toDate());
    const int codfunc = p->value(1).toInt();
    CodVendedorVenda = QString::number(codfunc);
    dbedtCodFun->setText(CodVendedorVenda);
    dbedtCodFun->setEnabled(false);
    // The commission is not read from the order but derived from its seller: a codfunc above 0
    // means "Sim". ComissaoVenda and the radio are set together so that they agree.
    ComissaoVenda = codfunc > 0;
    comissoes->button(codfunc > 0 ? 0 : 1)->setChecked(true);
    leVendedor();
    mostraCabecalhoItens(*p);
    CodClienteVenda = p->value(0).toInt();
    // Loads the customer's record as well as the figures; inserting a line and the text logged on
    // cancelling both depend on m_cliente.
    leCliente(CodClienteVenda);
    atualizaDocumento();
    m_editor.limpa();
    edtCodProd->setText(QStringLiteral("BR0005"));
    m_editor.habilita(true);
    sbSalvar->setEnabled(true);
    sbPesquisar->setEnabled(true);
    // Keeping sbNovo off is what makes pedidoAberto true for a reopened order, so its lines can be
    // changed. Unlike a new order, searching stays available and cancelling does not.
    sbNovo->setEnabled(false);
    sbSair->setEnabled(false);
    sbCancelar->setEnabled(false);
    sbInserir->setEnabled(false);
    edtCodProd->setFocus();
}

// ---------------------------------------------------------------- pricing, credit, profit

void TfrmVendasQX::precificaItem(bool saidaQuantidade)
{
    // Two moments of pricing: propoe when a product has just been found, saiQuantidade when the
    // quantity box is left.
    if (saidaQuantidade)
        m_editor.saiQuantidade(pedidoPreco());
    else
        m_editor.propoe(pedidoPreco());
}

// Asks whether the customer's credit covers the order with this line added. The answer may also
// switch the save button on or off, and Mantem leaves it as it is; a refusal shows its message and
// stops the insert.
bool TfrmVendasQX::creditoLiberado(double totalLinha)
{
    const CreditoCliente::Resultado r =
        CreditoCliente::VerificaCreditoCliente(dbedtCodCli->text().trimmed().toInt(), NumPedidoVenda, totalLinha);
    if (r.salvar != CreditoCliente::Salvar::Mantem)
        sbSalvar->setEnabled(r.salvar == CreditoCliente::Salvar::Habilita);
    if (!r.aceito)
        Dialogs::warning(r.mensagem);
    return r.aceito;
}

void TfrmVendasQX::calculaLucro(ItemPedido &item)
{
    const QSqlRecord &r = m_editor.produto;
    // A field that is NULL or not in the record reads as 0, so a product with blank percentages
    // still gets a result.
    const auto v = [&r](const char *campo) { return r.value(QLatin1String(campo)).toDouble(); };
    LucroItem::Produto p;
    p.prconcorrente = v("prconcorrente");
    p.iss = v("iss");
    p.perinss = v("perinss");
    p.percsll = v("percsll");
    p.perirpj = v("perirpj");
    p.percofins = v("percofins");
    p.percdebpiscofins = v("percdebpiscofins");
    p.percdebicms = v("percdebicms");
    p.percustoop = v("percustoop");
    p.pcusto = v("pcusto");
    p.percomis = v("percomis");
    p.PerComissExt = v("PerComissExt");
    // Without a seller record the sale counts as not internal, the same as for a seller whose type
    // is not "I".
    const bool interno =
        m_vendedor && m_vendedor->value(QStringLiteral("tipovendedor")).toString().trimmed() == QLatin1String("I");
    const LucroItem::Resultado l = LucroItem::CalculaLucroItem(p, item.punit, item.qt, interno);
    item.vllucro = l.vllucro;
    item.perlucro = l.perlucro;
    item.vllucroreal = l.vllucroreal;
    item.perlucroreal = l.perlucroreal;
    item.vlcomissao = l.vlcomissao;
}

void TfrmVendasQX::imprimeVenda()
{
    // Given just the order's number and the user, so the order has to be stored before this is
    // called.
    ImpressaoVenda::ImprimeVenda(NumPedidoVenda, Session::NomeUsuario);
}
