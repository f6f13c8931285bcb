/*
 * Runs the typing cycle shared by the note screens: open or take over a staging order, add and
 * remove its lines, then cancel it or generate the note. Subclasses fill the header layout,
 * override the product lookup and the checks, and call InsereLinha, IniciaSalvar and Gera from
 * their own button methods. m_numped names the current order (0 for none), m_fase decides whether
 * leaving a box has any effect, and m_codprod is nonzero while a product is ready to insert. After
 * a line is added or removed, the grid and totals are read again from the order. Three free
 * functions build menu actions and buttons that follow the main window's catalog and the user's
 * rights.
 */
#include "tfrmdigitacaonotabase.h"

#include "notapedido.h"
#include "pedidodigitacao.h"
#include "sales/pedidovenda.h"

#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "shell/actioncatalog.h"
#include "shell/campos.h"
#include "shell/campos.h"
#include "shell/fieldbinding.h"
#include "shell/screenregistry.h"
#include "shell/session.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

} // namespace

// The profile check of the stock library (its header also declares the
// goods-entry records, whose names the invoice records share).
bool PerfilPermite(const QString &direito, const QString &codUsuario, QSqlDatabase db);

// Returns null when the catalog has no such action, so callers must test the result before using
// it. The right is checked once, when the menu is built.
QAction *AcaoDaJanelaPrincipal(QMenu *menu, const char *acao, QWidget *tela)
{
    const ActionDef *def = ActionCatalog::definition(QString::fromLatin1(acao));
    if (!def)
        return nullptr;
    QAction *a = menu->addAction(def->caption);
    a->setObjectName(QString::fromLatin1(acao));
    a->setEnabled(PerfilPermite(def->rightColumn, Session::CodUsuario, Db::main()));
    // The screen name is copied into the lambda, and `tela` as the connection's context ends the
    // connection when that window is destroyed.
    QObject::connect(a, &QAction::triggered, tela, [tela, nome = def->screen] { ScreenRegistry::open(nome, tela); });
    return a;
}

// An action absent from the catalog counts as not permitted.
bool PermiteAcao(const char *acao)
{
    const ActionDef *def = ActionCatalog::definition(QString::fromLatin1(acao));
    return def && PerfilPermite(def->rightColumn, Session::CodUsuario, Db::main());
}

// Unlike the menu version, this one returns a button even for an unknown action: it shows the raw
// action name, is disabled and has no click connected.
QPushButton *BotaoDaJanelaPrincipal(QWidget *pai, const char *objectName, const char *acao, QWidget *tela)
{
    const ActionDef *def = ActionCatalog::definition(QString::fromLatin1(acao));
    QPushButton *b = CriaBotao(pai, objectName, def ? def->caption : QString::fromLatin1(acao));
    b->setEnabled(PermiteAcao(acao));
    if (def)
        QObject::connect(b, &QPushButton::clicked, tela, [tela, nome = def->screen] { ScreenRegistry::open(nome, tela); });
    return b;
}

namespace {

// A shop's widest figures on these lines: a stock (fiscal beyond physical
// may be below zero) of seven digits and three decimals, a price as a money
// box takes it, a note's total and its volumes of seven digits.
constexpr double kMaiorEstoque = -9999999.999;
constexpr double kMaiorPreco = 999999.99;
constexpr double kMaiorTotal = 9999999.99;
constexpr double kMaiorVolume = 9999999.9;

} // namespace

// Used both for the live text and for measuring the label's room in the constructor, so a change
// of format changes both together.
QString TfrmDigitacaoNotaBase::LinhaDoEstoque(double estoque)
{
    return QStringLiteral("Estoque: ") + FormatFloat(QStringLiteral("##,##0.000"), estoque);
}

// The captions given to the constructor decide how many prices appear. QList::value gives 0 for a
// missing position, so two captions with one price show the second as zero, and surplus prices are
// ignored.
QString TfrmDigitacaoNotaBase::LinhaDosPrecos(const QList<double> &precos) const
{
    QStringList partes;
    for (qsizetype i = 0; i < m_precos.size(); ++i)
        partes << m_precos.at(i) + QStringLiteral(": ") + FormatarValor(precos.value(i));
    return partes.join(QStringLiteral("   "));
}

QString TfrmDigitacaoNotaBase::LinhaDosVolumes(double volumes)
{
    return QStringLiteral("Volumes: ") + FormatFloat(QStringLiteral("##,##0.0"), volumes);
}

QString TfrmDigitacaoNotaBase::LinhaDoTotal(double total)
{
    return QStringLiteral("Total: ") + FormatarValor(total);
}

// Changes the three labels alone; the caller sets m_codprod, the boxes and the Inserir button
// itself.
void TfrmDigitacaoNotaBase::MostraProduto(const QString &descricao, double estoque, const QList<double> &precos)
{
    lblDescricao->setText(descricao);
    lblEstoque->setText(LinhaDoEstoque(estoque));
    lblPreco->setText(LinhaDosPrecos(precos));
}

// m_precos has to be set before the body runs, because the price label's room is worked out from
// its captions. The initial Botoes call is left to the subclass, since a virtual call from here
// would not reach its override.
TfrmDigitacaoNotaBase::TfrmDigitacaoNotaBase(QWidget *owner, bool colunaDesconto, const QStringList &precos)
    : TfrmModelo(owner), m_precos(precos)
{
    resize(960, 640);
    btnNovo = CriaBotao(Panel1, "btnNovo", QStringLiteral("Novo"));
    btnSalvar = CriaBotao(Panel1, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *barra = new QHBoxLayout(Panel1);
    for (QPushButton *b : {btnNovo, btnSalvar, btnCancelar, btnSair})
        barra->addWidget(b);
    barra->addStretch(1);
    Label8 = Legenda(Panel1, "Label8");   // "Pedido:" and the number
    barra->addWidget(Label8);

    auto *linha = new QWidget(Panel2);
    auto *g = new QGridLayout(linha);
    lblCodProd = new QLabel(QStringLiteral("Digite o cógido \ninterno do produto:"), linha);
    lblCodProd->setObjectName(QStringLiteral("lblCodProd"));
    edtCodProd = CampoTexto(linha, "edtCodProd", QStringLiteral("0"));
    edtQt = CampoTexto(linha, "edtQt", QStringLiteral("0,0"));
    edtVlUnit = CampoTexto(linha, "edtVlUnit", QStringLiteral("0,00"));
    edtVlTotal = CampoTexto(linha, "edtVlTotal", QStringLiteral("0,00"));
    // The total is calculated from quantity and price, so it cannot be typed.
    edtVlTotal->setReadOnly(true);
    edtVlTotal->setStyleSheet(QStringLiteral("QLineEdit { background: yellow; }"));
    // The rule is attached to the box itself; later reads such as those in AtualizaValorLinha pass
    // just the box to LeCampo.
    DeclaraCampoNumero(edtCodProd, RegraNumero::codigoDe(9), QStringLiteral("Digite o cógido \ninterno do produto:"));
    DeclaraCampoNumero(edtVlTotal, RegraNumero::dinheiro(), QStringLiteral("Vl. Total:"));
    DeclaraCampoNumero(edtQt, RegraNumero::quantidade(), QStringLiteral("Qtde"));
    InstalaFiltroQuantidade(edtQt);
    DeclaraCampoNumero(edtVlUnit, RegraNumero::dinheiro(), QStringLiteral("Vl. Unitário"));
    InstalaFiltroDecimal(edtVlUnit);
    btnInserir = CriaBotao(linha, "btnInserir", QStringLiteral("Inserir"));
    g->addWidget(lblCodProd, 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Qtde:"), linha), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Vl. Unitário:"), linha), 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Vl. Total:"), linha), 0, 3);
    g->addWidget(edtCodProd, 1, 0);
    g->addWidget(edtQt, 1, 1);
    g->addWidget(edtVlUnit, 1, 2);
    g->addWidget(edtVlTotal, 1, 3);
    g->addWidget(btnInserir, 1, 4);
    // The product's description (a stored text, which gives way) on a line
    // of its own; its stock and prices (the program's figures, always whole,
    // their room kept from the start) on the next.
    lblDescricao = Rotulo(linha, "lblDescricao");
    lblEstoque = Legenda(linha, "lblEstoque", QStringList{QString(), LinhaDoEstoque(kMaiorEstoque)});
    // One widest price for each caption, so the reserved room grows with the number of prices the
    // subclass shows.
    QList<double> maiores;
    for (qsizetype i = 0; i < m_precos.size(); ++i)
        maiores << kMaiorPreco;
    lblPreco = Legenda(linha, "lblPreco", QStringList{QString(), LinhaDosPrecos(maiores)});
    auto *figuras = new QHBoxLayout;
    figuras->addWidget(lblEstoque);
    figuras->addSpacing(24);
    figuras->addWidget(lblPreco);
    figuras->addStretch(1);
    g->addWidget(lblDescricao, 2, 0, 1, 5);
    g->addLayout(figuras, 3, 0, 1, 5);

    DBGrid1 = new GradeLista(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    QList<ColunaLista> colunas = {{QStringLiteral("codprod"), QStringLiteral("Código")},
                                  {QStringLiteral("descricao"), QStringLiteral("Descricao")},
                                  {QStringLiteral("qt"), QStringLiteral("Qtde"), QStringLiteral("##,##0.000")},
                                  {QStringLiteral("ptabela"), QStringLiteral("Pr. Tabela"), QStringLiteral("##,##0.00")},
                                  {QStringLiteral("punit"), QStringLiteral("Pr. Unit"), QStringLiteral("##,##0.00")}};
    // The discount column goes in before the total, which stays last with or without it.
    if (colunaDesconto)
        colunas << ColunaLista{QStringLiteral("vldesc"), QStringLiteral("Desc."), QStringLiteral("##,##0.00")};
    colunas << ColunaLista{QStringLiteral("vlliq"), QStringLiteral("Vl Total"), QStringLiteral("##,##0.00")};
    DBGrid1->setColunas(colunas);
    PopupMenu1 = new QMenu(DBGrid1);
    ExcluirItem1 = PopupMenu1->addAction(QStringLiteral("Excluir Item"));
    ExcluirItem1->setObjectName(QStringLiteral("ExcluirItem1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt gives this position in viewport coordinates, so it is mapped from the
    // viewport; mapping from the grid would shift the menu by the header and frame.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    auto *rodape = new QHBoxLayout;
    // Each caption with its figure: whole.
    lblVolumes = Legenda(Panel2, "lblVolumes", QStringList{QString(), LinhaDosVolumes(kMaiorVolume)});
    lblTotal = Legenda(Panel2, "lblTotal", QStringList{QString(), LinhaDoTotal(kMaiorTotal)});
    rodape->addStretch(1);
    rodape->addWidget(lblVolumes);
    rodape->addWidget(lblTotal);

    auto *corpo = new QVBoxLayout(Panel2);
    // Left empty here: subclasses add their header to it, and it already has its place above the
    // product line.
    topo = new QVBoxLayout;
    corpo->addLayout(topo);
    corpo->addWidget(linha);
    corpo->addWidget(DBGrid1, 1);
    corpo->addLayout(rodape);

    // The lambdas call the methods by name so that the subclass's override runs when the button is
    // pressed.
    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    connect(btnInserir, &QPushButton::clicked, this, [this] { btnInserirClick(); });
    connect(ExcluirItem1, &QAction::triggered, this, [this] { ExcluirItem1Click(); });
    AoSairDoCampo(edtCodProd, [this](QWidget *) { edtCodProdExit(); });
    AoSairDoCampo(edtQt, [this](QWidget *) { edtQtExit(); });
    AoSairDoCampo(edtVlUnit, [this](QWidget *) { edtVlUnitExit(); });
}

// Swaps the screen between idle and typing. Novo and Sair are closed while an order is open, so it
// is ended through Salvar or Cancelar.
void TfrmDigitacaoNotaBase::Botoes(bool digitando)
{
    btnNovo->setEnabled(!digitando);
    btnSair->setEnabled(!digitando);
    btnCancelar->setEnabled(digitando);
    btnSalvar->setEnabled(digitando);
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodProd, edtQt, edtVlUnit})
        w->setEnabled(digitando);
    // Off in both states: a product must first be found, or a box left with m_codprod set, before
    // a line can be inserted.
    btnInserir->setEnabled(false);
}

// Resets the line being typed, not the order. Clearing m_codprod matters as much as the texts,
// since edtQtExit and edtVlUnitExit enable Inserir by it.
void TfrmDigitacaoNotaBase::LimpaCampos(const QString &codigo)
{
    edtCodProd->setText(codigo);
    edtQt->setText(QStringLiteral("0,0"));
    edtVlUnit->setText(QStringLiteral("0,00"));
    edtVlTotal->setText(QStringLiteral("0,00"));
    lblDescricao->clear();
    lblEstoque->clear();
    lblPreco->clear();
    m_codprod = 0;
    m_valorLinha = 0;
}

void TfrmDigitacaoNotaBase::IniciaPedido(int codcli, bool devolucao)
{
    AssumePedido(PedidoDigitacao::Cria(codcli, devolucao));
}

// Makes an existing order the current one, whether just created by IniciaPedido or taken from
// elsewhere. `importado` decides what a later cancel does with it.
void TfrmDigitacaoNotaBase::AssumePedido(qint64 numped, bool importado)
{
    m_numped = numped;
    m_importado = importado;
    // Read before any line is typed here, so it marks where the order's own items end.
    // DescartaPedido passes it to Libera.
    m_ultimoItemImportado = importado ? PedidoDigitacao::UltimoItem(numped) : 0;
    m_fase = Fase::Digitando;
    Label8->setText(QStringLiteral("Pedido: \n") + QString::number(m_numped));
    Label8->show();
    LimpaCampos();
    // The boxes must be enabled before setFocus below, because a disabled widget cannot take the
    // focus.
    Botoes(true);
    CarregaItens();
    edtCodProd->setFocus();
}

// Shows the lines and totals of the current order. With no order it clears them and returns
// without calling AposCarregarItens, so a subclass that shows a figure of its own must clear it
// elsewhere, such as in AposCancelar.
void TfrmDigitacaoNotaBase::CarregaItens()
{
    if (m_numped == 0) {
        DBGrid1->limpa();
        lblVolumes->clear();
        lblTotal->clear();
        return;
    }
    DBGrid1->carregaOuAvisa(PedidoDigitacao::SqlItens(), {m_numped});
    const PedidoDigitacao::Totais t = PedidoDigitacao::LeTotais(m_numped);
    lblVolumes->setText(LinhaDosVolumes(t.volumes));
    lblTotal->setText(LinhaDoTotal(t.total));
    AposCarregarItens();
}

// On a bad number it warns, returns the focus to the box and leaves *valor untouched, so callers
// must stop on false.
bool TfrmDigitacaoNotaBase::Numero(QLineEdit *e, const QString &campo, double *valor)
{
    // The box's own rule (LeCampo): a quantity keeps 3 decimals, money 2.
    const LeituraNumero l = LeCampo(e, campo);
    if (!l.ok) {
        Dialogs::warning(l.mensagem);
        e->setFocus();
        return false;
    }
    *valor = l.valor;
    return true;
}

void TfrmDigitacaoNotaBase::AtualizaValorLinha()
{
    const LeituraNumero qt = LeCampo(edtQt);
    const LeituraNumero preco = LeCampo(edtVlUnit);
    // A box that is empty or unreadable leaves the previous total in place, without a warning;
    // warnings belong to Numero.
    if (!qt.ok || qt.vazio || !preco.ok || preco.vazio)
        return;
    // The product is kept as calculated and only its text is formatted: 1,333 at 9,99 gives
    // 13,31667 in m_valorLinha.
    m_valorLinha = qt.valor * preco.valor;
    edtVlTotal->setText(FormatarValor(m_valorLinha));
}

// Normalizes and checks the quantity when its box is left. The order counts: a zero becomes 1
// first, so the subclass check and the total see the 1.
void TfrmDigitacaoNotaBase::edtQtExit()
{
    if (m_fase != Fase::Digitando)
        return;
    if (const LeituraNumero l = LeCampo(edtQt); l.ok && l.unidades == 0)
        edtQt->setText(QStringLiteral("1"));
    double qt = 0;
    if (!Numero(edtQt, QStringLiteral("Qtde"), &qt))
        return;
    // qt goes by reference, but the total and InsereLinha read the box again, so an override that
    // changes qt must also write it to the box.
    if (!QuantidadeValida(qt)) {
        btnInserir->setEnabled(false);
        return;
    }
    btnInserir->setEnabled(m_codprod != 0);
    AtualizaValorLinha();
}

// Does for the price what edtQtExit does for the quantity, with PrecoValido as the subclass check.
// A price of 0,00 becomes 1 before that check.
void TfrmDigitacaoNotaBase::edtVlUnitExit()
{
    if (m_fase != Fase::Digitando)
        return;
    if (const LeituraNumero l = LeCampo(edtVlUnit); l.ok && l.unidades == 0)
        edtVlUnit->setText(QStringLiteral("1"));
    double preco = 0;
    if (!Numero(edtVlUnit, QStringLiteral("Vl. Unitário"), &preco))
        return;
    if (!PrecoValido(preco)) {
        btnInserir->setEnabled(false);
        return;
    }
    // Depends on the product and this price alone, so a quantity refused earlier has to be checked
    // again by the subclass's btnInserirClick.
    btnInserir->setEnabled(m_codprod != 0);
    AtualizaValorLinha();
}

// Setting the text by code does not leave the box, so the lookup is called directly; being
// virtual, it is the subclass's own.
void TfrmDigitacaoNotaBase::ProdutoEscolhido(const QString &codigo)
{
    edtCodProd->setText(codigo);
    edtCodProdExit();
}

// Returns true only once the line is stored. On each failure the boxes keep their contents, so the
// user can correct and try again.
bool TfrmDigitacaoNotaBase::InsereLinha(int codcli, bool comLucro, bool visitaCliente)
{
    double qt = 0, preco = 0;
    // The || stops at the first bad box, so one warning appears at a time and the focus stays on
    // that box.
    if (!Numero(edtQt, QStringLiteral("Qtde"), &qt) || !Numero(edtVlUnit, QStringLiteral("Vl. Unitário"), &preco))
        return false;
    const auto item = PedidoDigitacao::MontaItem(m_numped, codcli, m_codprod, qt, preco, comLucro);
    if (!item) {
        Dialogs::warning(QStringLiteral("Este produto não foi encontrado."));
        return false;
    }
    // A RecusaPedido becomes a warning and the order stays open; other exceptions pass to the
    // caller.
    try {
        PedidoDigitacao::InsereItem(*item, visitaCliente);
    } catch (const RecusaPedido &e) {
        Dialogs::warning(e.mensagem());
        return false;
    }
    // LimpaCampos does not touch this button, so it is disabled here until the next product is
    // found.
    btnInserir->setEnabled(false);
    CarregaItens();
    LimpaCampos();
    edtCodProd->setFocus();
    return true;
}

void TfrmDigitacaoNotaBase::ExcluirItem1Click()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    if (r.isEmpty() || m_numped == 0)
        return;
    if (!Dialogs::question(PerguntaExcluirItem()))
        return;
    // coditem is not among the grid's columns, so PedidoDigitacao::SqlItens must go on selecting
    // it; without it the value would read as 0.
    PedidoDigitacao::ExcluiItem(m_numped, r.value(QStringLiteral("coditem")).toLongLong());
    CarregaItens();
}

void TfrmDigitacaoNotaBase::btnCancelarClick()
{
    if (!Dialogs::question(PerguntaCancelar(), QStringLiteral("Atenção")))
        return;
    // Must come before CarregaItens, which clears the grid and totals because the order number is
    // then 0.
    DescartaPedido();
    m_fase = Fase::Parado;
    Botoes(false);
    LimpaCampos(QStringLiteral("0"));
    CarregaItens();
    Label8->hide();
    AposCancelar();
}

// Gives up the current order: one taken over is released, one created here is deleted. It leaves
// the screen as it was, so callers must reset the buttons, the grid and Label8.
void TfrmDigitacaoNotaBase::DescartaPedido()
{
    if (m_importado)
        PedidoDigitacao::Libera(m_numped, m_ultimoItemImportado);
    else
        PedidoDigitacao::Exclui(m_numped);
    // Cleared after the calls above, which still need the number.
    m_numped = 0;
    m_importado = false;
}

// Common start of Salvar; the subclass generates the note only on true, which means the user
// confirmed and the order has at least one item. An order without items gives false whether or not
// the user discards it.
bool TfrmDigitacaoNotaBase::IniciaSalvar()
{
    if (!Dialogs::question(QStringLiteral("Deseja salvar esta nota?"), QStringLiteral("Pegunta")))
        return false;
    m_fase = Fase::Salvo;
    if (PedidoDigitacao::LeTotais(m_numped).itens == 0) {
        if (Dialogs::question(QStringLiteral("Este pedido não contem itens digitados. Deseja excluí-lo"),
                              QStringLiteral("Atenção"))) {
            DescartaPedido();
            Botoes(false);
            CarregaItens();
            Label8->hide();
            AposCancelar();
        }
        return false;
    }
    Botoes(false);
    // Clears the boxes but neither m_numped, which the generator needs next, nor the grid, so the
    // note's lines remain visible.
    LimpaCampos();
    return true;
}

// Calls the generator at once and reports the outcome. A RecusaNota becomes a warning and false;
// other exceptions are not caught here.
bool TfrmDigitacaoNotaBase::Gera(const std::function<NotaGerada()> &gerador)
{
    try {
        const NotaGerada n = gerador();
        Dialogs::information(QStringLiteral("Nota fiscal: \n\n") + QString::number(n.numnota)
                                 + QStringLiteral("\n\nGerada com sucesso!!!"),
                             QStringLiteral("Informação"));
        return true;
    } catch (const RecusaNota &e) {
        Dialogs::warning(e.mensagem());
        return false;
    }
}
