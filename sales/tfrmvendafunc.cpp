/*
 * Runs the screen that sells goods or services to an employee and the two search dialogs it opens.
 * The constructor builds the widgets and leaves the screen closed; btnNovoClick creates the
 * purchase through VendaFuncionario and keeps its number in NumPedidoFuncionario, which the
 * insert, finish and cancel steps then pass back. Leaving a field looks up its code or checks its
 * number, filling m_codfunc and m_precoTabela on the way. The enabled state of btnFinalizar
 * doubles as the flag for an open purchase, so habilita has to be the one place that changes it.
 */
#include "tfrmvendafunc.h"
#include "totalpedido.h"

#include "gruporadios.h"
#include "pedidovenda.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "shell/campos.h"
#include "shell/session.h"
#include "till/campovalor.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The lines the screen writes: a total after "R$ ", the purchase's number.
QString linhaDoValor(double valor)
{
    // Shared by mostraTotais and by the constructor's width sample, so the room kept for a total
    // is measured on the same wording that is later shown.
    return QStringLiteral("R$ ") + FormatarValor(valor);
}

// Builds both the widest sample handed to Label8 and the text btnNovoClick shows, so the two
// cannot drift apart.
QString linhaDoPedido(qint64 numped)
{
    return QStringLiteral("Pedido: ") + QString::number(numped);
}

} // namespace

// Builds the widgets first, then connects the handlers, and calls habilita(false) last, so the
// screen starts with no purchase and btnNovo as the way in.
TfrmVendaFunc::TfrmVendaFunc(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmVendaFunc"));
    setWindowTitle(QStringLiteral("Venda Para Funcionários"));
    resize(900, 600);

    btnNovo = CriaBotao(Panel1, "btnNovo", QStringLiteral("Novo"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    btnFinalizar = CriaBotao(Panel1, "btnFinalizar", QStringLiteral("Finalizar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    lblRelogio = Legenda(Panel1, "lblRelogio");
    auto *barra = new QHBoxLayout(Panel1);
    // The casts give the braced list one element type; a list of mixed pointer types would not
    // compile in a range-for.
    for (QWidget *w : {static_cast<QWidget *>(btnNovo), static_cast<QWidget *>(btnCancelar),
                       static_cast<QWidget *>(btnFinalizar), static_cast<QWidget *>(btnSair)})
        barra->addWidget(w);
    barra->addStretch(1);
    barra->addWidget(lblRelogio);

    auto *func = new QGroupBox(QStringLiteral("Funcionário"), Panel2);
    auto *lf = new QHBoxLayout(func);
    edtCodfunc = CampoTexto(func, "edtCodfunc");
    InstalaFiltroNumero(edtCodfunc);
    NomeiaCampoNumero(edtCodfunc, QStringLiteral("Digite o código do funcionário desejado:"));
    btnPesqFunc = new QPushButton(QStringLiteral("..."), func);
    btnPesqFunc->setObjectName(QStringLiteral("btnPesqFunc"));
    btnPesqFunc->setAutoDefault(false);
    lblNomeFunc = Rotulo(func, "lblNomeFunc");
    lf->addWidget(new QLabel(QStringLiteral("Digite o código do funcionário desejado:"), func));
    lf->addWidget(edtCodfunc);
    lf->addWidget(btnPesqFunc);
    lf->addWidget(lblNomeFunc, 1);

    auto *prod = new QGroupBox(QStringLiteral("Identificação do Produto ou Serviço"), Panel2);
    auto *lp = new QGridLayout(prod);
    edtCodigo = CampoTexto(prod, "edtCodigo");
    InstalaFiltroNumero(edtCodigo);
    NomeiaCampoNumero(edtCodigo, QStringLiteral("Código:"));
    btnPesqProd = new QPushButton(QStringLiteral("..."), prod);
    btnPesqProd->setObjectName(QStringLiteral("btnPesqProd"));
    btnPesqProd->setAutoDefault(false);
    edtQt = CampoTexto(prod, "edtQt");
    InstalaFiltroQuantidade(edtQt);
    NomeiaCampoNumero(edtQt, QStringLiteral("Qtde:"));
    edtPr = CampoTexto(prod, "edtPr");
    InstalaFiltroDecimal(edtPr);
    NomeiaCampoNumero(edtPr, QStringLiteral("Preço negociado:"));
    edtPerDesc = CampoTexto(prod, "edtPerDesc");
    DeclaraCampoNumero(edtPerDesc, RegraNumero::percentual(2), QStringLiteral("(%)Desc.:"));
    // An output box: edtPrExit writes the percentage here, and habilita leaves the box out of its
    // list so it stays locked while a purchase is open.
    edtPerDesc->setEnabled(false);
    lblDescricao = Rotulo(prod, "lblDescricao");
    lblPrecoUnit = Rotulo(prod, "lblPrecoUnit");
    lblEstoque = Rotulo(prod, "lblEstoque");
    btnIncluir = new QPushButton(QStringLiteral("Incluir Produto"), prod);
    btnIncluir->setObjectName(QStringLiteral("btnIncluir"));
    btnIncluir->setAutoDefault(false);
    Label8 = Legenda(prod, "Label8", QStringList{QString(), linhaDoPedido(99999999)});   // "Pedido: " and the number
    lp->addWidget(new QLabel(QStringLiteral("Código:"), prod), 0, 0);
    lp->addWidget(edtCodigo, 0, 1);
    lp->addWidget(btnPesqProd, 0, 2);
    lp->addWidget(lblDescricao, 0, 3, 1, 3);
    lp->addWidget(new QLabel(QStringLiteral("Qtde:"), prod), 1, 0);
    lp->addWidget(edtQt, 1, 1);
    lp->addWidget(new QLabel(QStringLiteral("Preço negociado:"), prod), 1, 2);
    lp->addWidget(edtPr, 1, 3);
    lp->addWidget(new QLabel(QStringLiteral("(%)Desc.:"), prod), 1, 4);
    lp->addWidget(edtPerDesc, 1, 5);
    lp->addWidget(new QLabel(QStringLiteral("Preço Unitário:"), prod), 2, 0);
    lp->addWidget(lblPrecoUnit, 2, 1);
    lp->addWidget(new QLabel(QStringLiteral("Estoque:"), prod), 2, 2);
    lp->addWidget(lblEstoque, 2, 3);
    lp->addWidget(btnIncluir, 2, 4);
    lp->addWidget(Label8, 2, 5);

    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The first name of each column matches a column of the SELECT in btnIncluirClick; rename or
    // add on both sides together.
    DBGrid1->setColunas({{QStringLiteral("numped"), QStringLiteral("Pedido")},
                         {QStringLiteral("codprod"), QStringLiteral("Código")},
                         {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                         {QStringLiteral("qt"), QStringLiteral("Qtde"), QStringLiteral("#,##0.000")},
                         {QStringLiteral("ptabela"), QStringLiteral("Pr. Tabela:"), QStringLiteral("##,##0.00")},
                         {QStringLiteral("punit"), QStringLiteral("Pr. Venda:"), QStringLiteral("##,##0.00")},
                         {QStringLiteral("vldesc"), QStringLiteral("Desconto"), QStringLiteral("##,##0.00")},
                         {QStringLiteral("vlliq"), QStringLiteral("Total"), QStringLiteral("##,##0.00")}});
    // "R$ " and the figure: the program's own words, whole, their room kept
    // from the start for a purchase of a shop's widest total.
    const QStringList valores{QString(), linhaDoValor(9999999.99)};
    lblVlDesconto = Legenda(Panel2, "lblVlDesconto", valores);
    lblTotalSemDesc = Legenda(Panel2, "lblTotalSemDesc", valores);
    lblTotalComDesc = Legenda(Panel2, "lblTotalComDesc", valores);
    auto *totais = new QHBoxLayout;
    totais->addStretch(1);
    totais->addWidget(new QLabel(QStringLiteral("Vl. Desconto:"), Panel2));
    totais->addWidget(lblVlDesconto);
    totais->addWidget(new QLabel(QStringLiteral("Total s/ Desconto:"), Panel2));
    totais->addWidget(lblTotalSemDesc);
    totais->addWidget(new QLabel(QStringLiteral("Total c/ Desconto:"), Panel2));
    totais->addWidget(lblTotalComDesc);
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(func);
    corpo->addWidget(prod);
    corpo->addWidget(DBGrid1, 1);
    corpo->addLayout(totais);

    // Ticks once a second. The label is also set once by hand below, or it would stay blank until
    // the first tick.
    auto *relogio = new QTimer(this);
    connect(relogio, &QTimer::timeout, this,
            [this] { lblRelogio->setText(QLocale().toString(Clock::now().time(), QLocale::LongFormat)); });
    relogio->start(1000);
    lblRelogio->setText(QLocale().toString(Clock::now().time(), QLocale::LongFormat));

    // The lambdas drop the true or false these handlers return; that result serves
    // btnIncluirClick, which calls edtCodfuncExit directly to decide whether to go on.
    AoSairDoCampo(edtCodfunc, [this](QWidget *) { edtCodfuncExit(); });
    AoSairDoCampo(edtCodigo, [this](QWidget *) { edtCodigoExit(); });
    AoSairDoCampo(edtQt, [this](QWidget *) { edtQtExit(); });
    AoSairDoCampo(edtPr, [this](QWidget *) { edtPrExit(); });
    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnIncluir, &QPushButton::clicked, this, [this] { btnIncluirClick(); });
    connect(btnFinalizar, &QPushButton::clicked, this, [this] { btnFinalizarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    connect(btnPesqFunc, &QPushButton::clicked, this, [this] { abrePesqFunc(); });
    connect(btnPesqProd, &QPushButton::clicked, this, [this] { abrePesqProd(); });
    habilita(false);
}

// Switches between the two states of the screen. Novo and Sair work with no purchase open;
// Cancelar, Finalizar and the fields work with one, so an open purchase has to be finished or
// cancelled before leaving by the Sair button.
void TfrmVendaFunc::habilita(bool aberto)
{
    // "Finalizar" first: with no purchase open the fields' exits do nothing.
    btnFinalizar->setEnabled(aberto);
    btnNovo->setEnabled(!aberto);
    btnSair->setEnabled(!aberto);
    btnCancelar->setEnabled(aberto);
    // Qt moves the focus away from a widget that is disabled while holding it, which can fire that
    // field's exit handler in the middle of this loop.
    for (QWidget *w : {static_cast<QWidget *>(btnPesqFunc), static_cast<QWidget *>(btnPesqProd),
                       static_cast<QWidget *>(edtCodigo), static_cast<QWidget *>(edtQt),
                       static_cast<QWidget *>(edtCodfunc), static_cast<QWidget *>(edtPr)})
        w->setEnabled(aberto);
    // Stays off in both states. It is edtPrExit that turns it on, once the user has been through
    // the price box.
    btnIncluir->setEnabled(false);
}

void TfrmVendaFunc::mostraTotais(const TotaisVendaFunc &t)
{
    lblTotalComDesc->setText(linhaDoValor(t.liquido));
    lblTotalSemDesc->setText(linhaDoValor(t.bruto));
    lblVlDesconto->setText(linhaDoValor(t.desconto));
}

// Opens a purchase: the record is created at once, so the lines that follow have a number to hang
// on. The boxes, grid and totals are then reset, with a quantity of 1 as the usual case.
void TfrmVendaFunc::btnNovoClick()
{
    edtPerDesc->setText(QStringLiteral("0"));
    habilita(true);
    NumPedidoFuncionario = VendaFuncionario().Cria(Session::CodUsuario);
    Label8->setText(linhaDoPedido(NumPedidoFuncionario));
    // Zero means no employee yet, and it makes btnIncluirClick run the employee lookup before it
    // stores the first line.
    m_codfunc = 0;
    mostraTotais({});
    DBGrid1->limpa();
    edtCodfunc->clear();
    edtCodigo->clear();
    edtQt->setText(QStringLiteral("1"));
    edtPr->setText(QStringLiteral("0"));
    edtCodfunc->setFocus();
}

// Looks the typed employee up and keeps the code in m_codfunc. Returns true when found, and also
// when no purchase is open, as there is nothing to check then. Text that does not parse skips the
// query and is treated like an unknown code.
bool TfrmVendaFunc::edtCodfuncExit()
{
    if (!btnFinalizar->isEnabled())
        return true;
    bool ok = false;
    const qint64 codigo = ParseInteiro(edtCodfunc->text(), &ok);
    const auto f = ok ? Db::first(QStringLiteral("SELECT codfunc, nome FROM cadfunc WHERE codfunc = ?"), {codigo})
                      : std::nullopt;
    if (!f) {
        Dialogs::error(QStringLiteral("Código inexistente, por favor, verifique o código correto e tente novamente"));
        // The dialog's callback calls this method again with the picked code, so m_codfunc and the
        // name may be set by the time it closes. The result is still false, and a caller that was
        // waiting on it stops there.
        abrePesqFunc();
        edtCodfunc->setFocus();
        return false;
    }
    m_codfunc = f->value(0).toInt();
    lblNomeFunc->setText(f->value(1).toString());
    return true;
}

// Looks the typed product up, shows its description and stock, and proposes the list price as the
// negotiated one. Missing prices and stock come back as 0 through IFNULL.
bool TfrmVendaFunc::edtCodigoExit()
{
    if (!btnFinalizar->isEnabled())
        return true;
    bool ok = false;
    const qint64 codigo = ParseInteiro(edtCodigo->text(), &ok);
    const auto p = ok ? Db::first(QStringLiteral("SELECT descricao, IFNULL(punit, 0), IFNULL(qtestoque, 0) FROM cadprod"
                                                 " WHERE codprod = ?"),
                                  {codigo})
                      : std::nullopt;
    if (!p) {
        Dialogs::information(QStringLiteral("Esse código não existe, por favor, verifique se o digitou corretamente."));
        // The focus goes back before the search opens because the search's callback just fills in
        // the code; leaving the box again is what looks the picked product up.
        edtCodigo->setFocus();
        abrePesqProd();
        return false;
    }
    lblDescricao->setText(p->value(0).toString());
    // Kept as a number for the discount worked out in edtPrExit, so that the formatted label need
    // not be read back.
    m_precoTabela = p->value(1).toDouble();
    lblPrecoUnit->setText(FormatarValor(m_precoTabela));
    lblEstoque->setText(FormatFloat(QStringLiteral("#,##0.000"), p->value(2).toDouble()));
    // Written without thousands grouping, since the user edits this text: 1234.5 appears as four
    // digits in a row, while the label above may group them.
    edtPr->setText(FormatFloat(QStringLiteral("0.00"), m_precoTabela));
    return true;
}

// An emptied box is turned into "0" first and so fails the same greater-than-zero test as a typed
// zero. A refused quantity brings the focus back here.
bool TfrmVendaFunc::edtQtExit()
{
    if (!btnFinalizar->isEnabled())
        return true;
    if (edtQt->text().trimmed().isEmpty())
        edtQt->setText(QStringLiteral("0"));
    const LeituraNumero qt = LeQuantidade(edtQt->text(), QStringLiteral("Qtde:"));
    if (qt.ok && qt.valor > 0)
        return true;
    Dialogs::error(QStringLiteral("Por favor, digite um valor válido para a quantidade desejada"));
    edtQt->setFocus();
    return false;
}

void TfrmVendaFunc::edtPrExit()
{
    if (!btnFinalizar->isEnabled())
        return;
    const LeituraNumero preco = LeDinheiro(edtPr->text(), QStringLiteral("Preço negociado:"));
    edtPerDesc->setText(preco.ok && !preco.vazio
                            ? FormatFloat(QStringLiteral("0.##"), PercentualDesconto(m_precoTabela, preco.valor))
                            : QStringLiteral("0"));
    // Turned on even when the price could not be read: btnIncluirClick reads the price again and
    // stops if that fails.
    btnIncluir->setEnabled(true);
}

// Stores one line and prepares the boxes for the next. The checks run in the order employee,
// quantity, price, product code, and a failed one returns before anything is sent to InsereItem.
void TfrmVendaFunc::btnIncluirClick()
{
    // The lookup is repeated just while no employee is known; once m_codfunc is set, later lines
    // skip it.
    if (m_codfunc <= 0 && !edtCodfuncExit())
        return;
    double qt = 0, preco = 0;
    if (!LeCampoQuantidade(edtQt, QStringLiteral("Qtde:"), qt) || !LeValorCampo(edtPr, QStringLiteral("Preço negociado:"), preco))
        return;
    bool ok = false;
    const qint64 codprod = ParseInteiro(edtCodigo->text(), &ok);
    if (!ok) {
        Dialogs::information(QStringLiteral("Esse código não existe, por favor, verifique se o digitou corretamente."));
        return;
    }
    TotaisVendaFunc t;
    try {
        // InsereItem returns the new totals of the purchase for mostraTotais. When it refuses, the
        // boxes keep what was typed, so the user can correct it and try again.
        t = VendaFuncionario().InsereItem(NumPedidoFuncionario, m_codfunc, int(codprod), qt, preco, Session::CodUsuario);
    } catch (const RecusaPedido &e) {
        Dialogs::warning(e.mensagem());
        return;
    }
    // The employee is fixed by the first line.
    edtCodfunc->setEnabled(false);
    btnPesqFunc->setEnabled(false);
    mostraTotais(t);
    edtPerDesc->setText(QStringLiteral("0"));
    edtCodigo->setText(QStringLiteral("0"));
    edtQt->setText(QStringLiteral("1"));
    edtPr->setText(QStringLiteral("0"));
    edtCodigo->setFocus();
    // Read back from the database in the order of entry instead of adding a row by hand. The LEFT
    // JOIN keeps a line on the grid, with no description, if its product is not in cadprod.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT i.numped, i.codprod, p.descricao, i.qt, i.ptabela, i.punit, i.vldesc,"
                                           " i.vlliq FROM pedidoitens i LEFT JOIN cadprod p ON p.codprod = i.codprod"
                                           " WHERE i.numped = ? ORDER BY i.coditem"),
                            {NumPedidoFuncionario});
}

// Closes the purchase after a confirmation. On a refusal the screen stays open with its lines;
// habilita(false) runs just after Finaliza has succeeded.
void TfrmVendaFunc::btnFinalizarClick()
{
    if (!Dialogs::question(QStringLiteral("Tem certeza de que quer encerrar o pedido?")))
        return;
    try {
        VendaFuncionario().Finaliza(NumPedidoFuncionario, m_codfunc, Session::CodUsuario, Session::NomeUsuario);
    } catch (const RecusaPedido &e) {
        Dialogs::warning(e.mensagem());
        return;
    }
    habilita(false);
    Dialogs::information(QStringLiteral("Pedido gravado com sucesso."));
}

// Drops the purchase after a confirmation. A finished purchase returns early and leaves the screen
// untouched, while one that no longer exists falls through to the same reset as a successful
// cancel.
void TfrmVendaFunc::btnCancelarClick()
{
    if (!Dialogs::question(QStringLiteral("Tem certeza de que quer cancelar o pedido?")))
        return;
    try {
        VendaFuncionario().Cancela(NumPedidoFuncionario);
    } catch (const TotalPedido::PedidoFechado &e) {
        // Finished already (its voucher written): it stays.
        Dialogs::warning(e.mensagem());
        return;
    } catch (const RecusaPedido &e) {
        // Gone already: nothing left to cancel.
        Dialogs::warning(e.mensagem());
    }
    // Forgets the number and closes the screen before the grid is emptied. Both the successful and
    // the already-gone case arrive here.
    NumPedidoFuncionario = 0;
    habilita(false);
    DBGrid1->limpa();
}

// exec blocks until the dialog closes, so the callback's captured this and the dialog on the stack
// are both alive while it can run. A picked code is looked up at once.
void TfrmVendaFunc::abrePesqFunc()
{
    TfrmPesqFuncVend pesq(this);
    pesq.setCallback([this](const QVariant &codigo) {
        edtCodfunc->setText(codigo.toString());
        edtCodfuncExit();
    });
    pesq.exec();
}

void TfrmVendaFunc::abrePesqProd()
{
    TfrmPesqProduto pesq(this);
    pesq.setCallback([this](const QVariant &codigo) { edtCodigo->setText(codigo.toString()); });
    pesq.exec();
}

TfrmPesqProduto::TfrmPesqProduto(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmPesqProduto"));
    setWindowTitle(QStringLiteral("Pesquisa de Produtos"));
    setPrompt(QStringLiteral("Digite o nome do produto:"));
    setTable(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    addColumn(QStringLiteral("codprod"), QStringLiteral("Código"));
    addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    addSearchColumn(QStringLiteral("descricao"));
    auto *caixa = new QGroupBox(QStringLiteral("Tipo de Produtos"), Panel2);
    rgTipo = GrupoDeRadios(caixa, {QStringLiteral("Serviços"), QStringLiteral("Mercadorias")}, QStringLiteral("rgTipo"), 1);
    // The box goes above the prompt and list when the panel uses a vertical layout; with another
    // layout it is left out of the arrangement.
    if (auto *l = qobject_cast<QVBoxLayout *>(Panel2->layout()))
        l->insertWidget(0, caixa);
    const auto filtra = [this] {
        // Radio 0 lists products with revenda 'N', the services; radio 1 lists those with 'S', the
        // goods. With no radio checked the id is -1, which also lists the goods.
        setFilter(QStringLiteral("revenda = ?"), {rgTipo->checkedId() == 0 ? QStringLiteral("N") : QStringLiteral("S")});
    };
    // Applied once here so the first listing is already filtered. The click handler must refresh
    // the list as well, because by then it may be on screen.
    filtra();
    connect(rgTipo, &QButtonGroup::idClicked, this, [this, filtra] {
        filtra();
        list()->refresh();
    });
}

// Searches by name but is keyed on codfunc, the number that edtCodfuncExit looks up.
TfrmPesqFuncVend::TfrmPesqFuncVend(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmPesqFuncVend"));
    setWindowTitle(QStringLiteral("Procura Funcionário"));
    setPrompt(QStringLiteral("Digite o nome do Funcionário:"));
    setTable(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    addColumn(QStringLiteral("codfunc"), QStringLiteral("Código"));
    addColumn(QStringLiteral("nome"), QStringLiteral("Nome"));
    addSearchColumn(QStringLiteral("nome"));
}
