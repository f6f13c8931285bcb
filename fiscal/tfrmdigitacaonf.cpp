/*
 * Runs the typing of an invoice for one customer, on top of the base screen that owns the order,
 * its lines and the phase. The customer row is read into m_cliente, then btnNovoClick starts an
 * order or CarregaPedido takes an existing one. Leaving the product code loads m_produto,
 * m_codprod and m_estoque, which btnInserirClick checks before the base stores the line.
 * btnSalvarClick last derives the CFOP and the ICMS rate and generates the note. The shop's
 * parameters are read from the database at each step, so a setting changed during typing counts
 * from the next step on.
 */
#include "tfrmdigitacaonf.h"

#include "shell/campos.h"

#include "pedidodigitacao.h"
#include "tfrmemissaonf.h"

#include "fiscal/comum.h"
#include "platform/leituranumeros.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/routines.h"
#include "shell/actioncatalog.h"
#include "shell/fieldbinding.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "stock/extrato.h"
#include "platform/textointeiro.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace {

const QString kAbaixoDoCusto =
    QStringLiteral("Este valor é menor que o valor do custo do produto. Não posso permitir esta operação.");

// A NULL column, or one the record does not have, comes out as an empty string. Flag tests and
// minimum-length tests can therefore treat NULL, blank and missing alike.
QString Texto(const QSqlRecord &r, const char *campo) { return r.value(QLatin1String(campo)).toString().trimmed(); }

// The parameters the typing screen reads afresh at each step.
QSqlRecord Parametros()
{
    // With no parameter row the result is an empty record, not an error. Both sale CFOPs then read
    // as empty text and ParametrosVendaValidos refuses to start a note.
    return LinhaParametrosNF(QStringLiteral("IncluiEstoque, ControlaEstoque, VendaCeara, CriticaDadosNFe,"
                                            " cfop_venda_dentro_estado, cfop_venda_fora_estado, pericms_interno,"
                                            " pericms_externo"))
        .value_or(QSqlRecord());
}

} // namespace

// A codcli of zero means "take the customer selected in the owner list". The widgets are built
// before LeCliente and rgTipoClick run, since those write to the labels and fields created here.
TfrmDigitacaoNF::TfrmDigitacaoNF(QWidget *owner, int codcli)
    : TfrmDigitacaoNotaBase(owner, false,
                            {QStringLiteral("Pr. de Venda"), QStringLiteral("Pr. Custo"), QStringLiteral("Promoção")})
{
    setObjectName(QStringLiteral("frmDigitacaoNF"));
    setWindowTitle(QStringLiteral("Digitação de Nota Fiscal"));

    btnPDV = CriaBotao(Panel1, "btnPDV", QStringLiteral("NF-e"));
    btnImportar = CriaBotao(Panel1, "btnImportar", QStringLiteral("Pelvok"));
    Label18 = new QLabel(Panel1);
    Label18->setObjectName(QStringLiteral("Label18"));
    Gauge1 = new QProgressBar(Panel1);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    // The positions count from the buttons the base already placed in the bar. Inserting at 4, 5,
    // 6 and 7 in rising order keeps these four side by side.
    if (auto *barra = qobject_cast<QHBoxLayout *>(Panel1->layout())) {
        barra->insertWidget(4, btnPDV);
        barra->insertWidget(5, btnImportar);
        barra->insertWidget(6, Label18);
        barra->insertWidget(7, Gauge1);
    }
    // Each of these appears only when needed: btnPDV after saving, btnImportar from the pop-up
    // menu, and the label and gauge while a file is being imported.
    for (QWidget *w : std::initializer_list<QWidget *>{btnPDV, btnImportar, Label18, Gauge1})
        w->hide();

    rgTipo = new QGroupBox(QStringLiteral("Tipo Nota:"), Panel2);
    rgTipo->setObjectName(QStringLiteral("rgTipo"));
    tipos = new QButtonGroup(rgTipo);
    auto *gt = new QGridLayout(rgTipo);
    const QStringList titulos = TiposNotaDigitada();
    // The button id is the index of the title, and tipo() casts that id straight to
    // TipoNotaDigitada, so the titles must stay in the order of the enum. The grid fills
    // downwards, five to a column: k = 7 goes to row 2, column 1.
    for (int k = 0; k < titulos.size(); ++k) {
        auto *b = new QRadioButton(titulos.at(k), rgTipo);
        b->setObjectName(QStringLiteral("rbTipo%1").arg(k));
        tipos->addButton(b, k);
        gt->addWidget(b, k % 5, k / 5);
    }
    tipos->button(0)->setChecked(true);
    Label19 = new QLabel(QStringLiteral("CFOP:"), Panel2);
    Label19->setObjectName(QStringLiteral("Label19"));
    edtCFOP = new QLineEdit(QStringLiteral("0"), Panel2);
    edtCFOP->setObjectName(QStringLiteral("edtCFOP"));
    edtCFOP->setMaxLength(4);
    InstalaFiltroNumero(edtCFOP);
    NomeiaCampoNumero(edtCFOP, QStringLiteral("CFOP:"));
    lblCFOP = new QLabel(Panel2);
    lblCFOP->setObjectName(QStringLiteral("lblCFOP"));
    lblCFOP->setWordWrap(true);
    edtCodCliente = new QLineEdit(Panel2);
    edtCodCliente->setObjectName(QStringLiteral("edtCodCliente"));
    edtCodCliente->setEnabled(false);
    lblCliente = new QLabel(Panel2);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    lblCliente->setWordWrap(true);
    // "Pêso: " and the note's weight, its room kept for a shop's widest.
    lblPeso = Legenda(Panel2, "lblPeso", QStringList{QString(), LinhaDoPeso(9999999.999)});

    auto *cab = new QGridLayout;
    cab->addWidget(rgTipo, 0, 0, 4, 1);
    cab->addWidget(new QLabel(QStringLiteral("Cliente:"), Panel2), 0, 1);
    cab->addWidget(edtCodCliente, 0, 2);
    cab->addWidget(lblCliente, 1, 1, 1, 3);
    cab->addWidget(Label19, 2, 1);
    cab->addWidget(edtCFOP, 2, 2);
    cab->addWidget(lblCFOP, 3, 1, 1, 3);
    cab->setColumnStretch(3, 1);
    topo->addLayout(cab);
    cab->addWidget(lblPeso, 0, 3, Qt::AlignRight);

    // The tool bar's pop-up: main-window registers with their rights, and the imports.
    PopupMenu2 = new QMenu(Panel1);
    for (const char *acao : {"OpRegEstoque", "CadCliente", "CadProduto", "OpCalculoCustos"})
        AcaoDaJanelaPrincipal(PopupMenu2, acao, this);
    ImportarArquivodaPelvok1 = PopupMenu2->addAction(QStringLiteral("Importar Arquivo da Pelvok"));
    ImportarArquivodaPelvok1->setObjectName(QStringLiteral("ImportarArquivodaPelvok1"));
    Importarpedido1 = PopupMenu2->addAction(QStringLiteral("Importar pedido"));
    Importarpedido1->setObjectName(QStringLiteral("Importarpedido1"));
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu2->popup(Panel1->mapToGlobal(p)); });

    // Kept as a replaceable callable. An empty path means the person cancelled, and
    // btnImportarClick treats an unset callable the same way.
    OpenTextFileDialog1 = [](QWidget *pai) {
        return QFileDialog::getOpenFileName(pai, QStringLiteral("Localizar Arquivo Magnético"),
                                            CaminhoLocal(QStringLiteral("C:\\Notas")),
                                            QStringLiteral("Arquivos Texto (*.txt)"));
    };

    connect(tipos, &QButtonGroup::idClicked, this, [this] { rgTipoClick(); });
    AoSairDoCampo(edtCFOP, [this](QWidget *) { edtCFOPExit(); });
    connect(ImportarArquivodaPelvok1, &QAction::triggered, this, [this] { ImportarArquivodaPelvok1Click(); });
    connect(Importarpedido1, &QAction::triggered, this, [this] { Importarpedido1Click(); });
    connect(btnImportar, &QPushButton::clicked, this, [this] { btnImportarClick(); });
    // Without a catalogue entry the button is left unconnected. The screen is captured by value,
    // so the click does not go back to the definition.
    const ActionDef *nfe = ActionCatalog::definition(QStringLiteral("OpGeraArqNFe"));
    if (nfe)
        connect(btnPDV, &QPushButton::clicked, this, [this, tela = nfe->screen] { ScreenRegistry::open(tela, this); });
    // The button opens what the menu's action opens, under the same right.
    btnPDV->setEnabled(PermiteAcao("OpGeraArqNFe"));

    // An owner of another class leaves the code at zero. If no customer has that code, the screen
    // still opens, and btnNovoClick refuses later for lack of a customer.
    if (codcli == 0)
        if (auto *lista = qobject_cast<TfrmEmissaoNF *>(owner))
            codcli = lista->codigoAtual();
    LeCliente(codcli);
    Label8->hide();
    // Checking a radio button from code does not emit idClicked, so the CFOP fields have to be
    // brought in line with the first type by hand.
    rgTipoClick();
    Botoes(false);
}

// Keeps the whole row in m_cliente, from which later steps take the code, UF and CPF. An unknown
// code empties the record as well as the labels, and that emptiness is what btnNovoClick tests.
// Changes made to the customer's register afterwards are not seen in m_cliente until this runs
// again.
bool TfrmDigitacaoNF::LeCliente(int codcli)
{
    const auto r = Db::first(QStringLiteral("SELECT codcli, cliente, endereco, numero, bairro, cidade, uf, cpf, cnpj, cep,"
                                            " codmunicipio FROM cadcliente WHERE codcli = ?"),
                             {codcli});
    m_cliente = r.value_or(QSqlRecord());
    edtCodCliente->setText(r ? QString::number(codcli) : QString());
    lblCliente->setText(r ? QStringLiteral("Cliente: %1   Endereço: %2   Bairro: %3\nCNPJ: %4   CPF: %5   Cidade: %6")
                                .arg(Texto(m_cliente, "cliente"), Texto(m_cliente, "endereco"),
                                     Texto(m_cliente, "bairro"), Texto(m_cliente, "cnpj"), Texto(m_cliente, "cpf"),
                                     Texto(m_cliente, "cidade"))
                          : QString());
    return r.has_value();
}

TipoNotaDigitada TfrmDigitacaoNF::tipo() const
{
    // checkedId() is -1 when no button is checked; the floor of zero turns that into the first
    // type instead of an invalid enum value.
    return TipoNotaDigitada(std::max(0, tipos->checkedId()));
}

// Text left in the CFOP field counts only under "Outras"; for every other type the result is 0.
// Text that is not a number also gives 0.
int TfrmDigitacaoNF::cfopDigitado() const
{
    return tipo() == TipoNotaDigitada::Outras ? edtCFOP->text().trimmed().toInt() : 0;
}

// Only visibility changes here. The typed CFOP stays in the field, so switching to another type
// and back brings it up again.
void TfrmDigitacaoNF::rgTipoClick()
{
    const bool outras = tipo() == TipoNotaDigitada::Outras;
    edtCFOP->setVisible(outras);
    Label19->setVisible(outras);
    lblCFOP->setVisible(outras);
}

// Checks the typed code against cadcfop and shows its description. A code that is not registered
// is reported and put back to 0, so the field does not keep an unknown CFOP after it is left.
void TfrmDigitacaoNF::edtCFOPExit()
{
    if (edtCFOP->text().trimmed().isEmpty())
        edtCFOP->setText(QStringLiteral("0"));
    const int cfop = edtCFOP->text().trimmed().toInt();
    const QVariant descricao = Db::scalar(QStringLiteral("SELECT descricao FROM cadcfop WHERE cfop = ?"), {cfop});
    lblCFOP->setText(descricao.toString());
    if (!descricao.isValid()) {
        Dialogs::information(QStringLiteral("Não foi encontrado o CFOP informado."));
        edtCFOP->setText(QStringLiteral("0"));
        return;
    }
    // CFOPs starting with 1 to 3 are for incoming goods and those starting with 5 to 7 for
    // outgoing ones. This only warns: 1102 stays in the field, and estoqueLivre then lifts the
    // stock limit for it.
    if (cfop < 5000) {
        QApplication::beep();
        Dialogs::warning(QStringLiteral("Este CFOP é para nota de entrada."));
    }
}

void TfrmDigitacaoNF::Botoes(bool digitando)
{
    TfrmDigitacaoNotaBase::Botoes(digitando);
    // The customer comes from LeCliente and is not typed here, so the field stays disabled in both
    // states, whatever the base does with the buttons.
    edtCodCliente->setEnabled(false);
}

// Tests only the length of the two sale CFOPs, not whether they are registered: "510" is refused
// and "5102" passes. Both must be filled even if the customer's state would need just one of them.
bool TfrmDigitacaoNF::ParametrosVendaValidos()
{
    const QSqlRecord par = Parametros();
    if (ContaCaracteres(Texto(par, "cfop_venda_fora_estado")) < 4 || ContaCaracteres(Texto(par, "cfop_venda_dentro_estado")) < 4) {
        Dialogs::warning(QStringLiteral("Uma ou mais informações venda não está preenchida corretamente.\n"
                                        " Por favor, acesse o cadastro de parâmetros do sistema e verfique os Campos: \n"
                                        " CFOP Venda Dentro do Estado\n CFOP Venda Fora do Estado"));
        return false;
    }
    return true;
}

void TfrmDigitacaoNF::btnNovoClick()
{
    m_fase = Fase::Digitando;
    if (m_cliente.isEmpty()) {
        Dialogs::warning(QStringLiteral("Não há cliente selecionado."));
        return;
    }
    if (!ParametrosVendaValidos())
        return;
    btnPDV->hide();
    // Saving and cancelling hide the CFOP fields, so they must be shown again here if "Outras" is
    // still the checked type.
    rgTipoClick();
    IniciaPedido(m_cliente.value(QStringLiteral("codcli")).toInt());
}

// Continues an existing order on this screen. The order's own customer replaces the one shown, and
// the note type goes back to the first, whatever was checked before.
void TfrmDigitacaoNF::CarregaPedido(qint64 numped, int codcli)
{
    m_fase = Fase::Digitando;
    if (m_cliente.isEmpty()) {
        Dialogs::warning(QStringLiteral("Não há cliente selecionado."));
        return;
    }
    LeCliente(codcli);
    tipos->button(0)->setChecked(true);
    // The type was set from code, which raises no click signal, so the CFOP fields are refreshed
    // explicitly.
    rgTipoClick();
    if (!ParametrosVendaValidos())
        return;
    btnPDV->hide();
    AssumePedido(numped, true);
}

// An order number of zero means no order is open, and the label is cleared. Otherwise the weight
// comes from the order's stored totals and not from the grid.
void TfrmDigitacaoNF::MostraPeso()
{
    if (m_numped == 0) {
        lblPeso->clear();
        return;
    }
    lblPeso->setText(LinhaDoPeso(PedidoDigitacao::LeTotais(m_numped).peso));
}

// Used both for the live label and for the widest sample given to Legenda in the constructor. A
// change of format here therefore changes the reserved room with it.
QString TfrmDigitacaoNF::LinhaDoPeso(double peso)
{
    return QStringLiteral("Pêso: ") + FormatFloat(QStringLiteral("##,##0.000"), peso);
}

bool TfrmDigitacaoNF::estoqueLivre() const
{
    // "Outras" with an entry CFOP brings goods in: no stock limit.
    return tipo() == TipoNotaDigitada::Outras && cfopDigitado() <= 5000;
}

// Loads the product that the following steps work on. It fills m_produto, m_codprod and m_estoque
// together, and btnInserirClick relies on the three describing the same product.
void TfrmDigitacaoNF::edtCodProdExit()
{
    if (m_fase != Fase::Digitando)
        return;
    if (edtCodProd->text().trimmed().isEmpty())
        edtCodProd->setText(QStringLiteral("0"));
    const qint64 codprod = edtCodProd->text().trimmed().toLongLong();
    const QSqlRecord par = Parametros();
    const bool incluiEstoque = Texto(par, "IncluiEstoque") == QLatin1String("S");
    const bool controla = Texto(par, "ControlaEstoque") != QLatin1String("N");
    // The stock free for invoices: the fiscal stock beyond the physical one
    // when the physical stock is invoiced elsewhere, else the fiscal stock.
    QString sql = QStringLiteral("SELECT codprod, descricao, und, punit, pcusto, custocont, prconcorrente, percomis,"
                                 " TipoFracionamento, Calcados, codgenero, NomenclaturaMercosul, cst, "
                                 "quota, qtestoque, ")
                  + (incluiEstoque ? QStringLiteral("IFNULL(quota, 0) - IFNULL(qtestoque, 0)") : QStringLiteral("IFNULL(quota, 0)"))
                  + QStringLiteral(" estoque FROM cadprod WHERE codprod = ?");
    // The stock limit is part of the query, so a product without free stock gives no row and is
    // reported as not found. With IncluiEstoque on, quota 10 and qtestoque 4 leave 6 free, while 4
    // and 4 leave the product out.
    if (controla)
        sql += incluiEstoque ? QStringLiteral(" AND quota > qtestoque") : QStringLiteral(" AND quota > 0");
    const auto r = Db::first(sql, {codprod});
    if (!r) {
        // Forgets the previous product. With m_codprod at zero, btnInserirClick returns at once
        // and cannot insert the earlier product under the new code.
        m_produto = QSqlRecord();
        m_codprod = 0;
        lblDescricao->clear();
        if (Dialogs::question(QStringLiteral("Este produto não foi encontrado. Deseja procurar em uma lista agora?"))) {
            btnInserir->setEnabled(false);
            ScreenRegistry::open(QStringLiteral("TfrmProcProdNF"), this);
        }
        return;
    }
    m_produto = *r;
    m_codprod = codprod;
    m_estoque = r->value(QStringLiteral("estoque")).toDouble();
    edtQt->setText(QStringLiteral("1"));
    edtVlUnit->setText(FormatFloat(QStringLiteral("0.00"), r->value(QStringLiteral("prconcorrente")).toDouble()));
    // The three prices follow the order of the captions passed to the base constructor: sale, cost
    // and promotion.
    MostraProduto(Texto(*r, "descricao") + QStringLiteral("   UND: ") + Texto(*r, "und"), m_estoque,
                  {r->value(QStringLiteral("punit")).toDouble(), r->value(QStringLiteral("custocont")).toDouble(),
                   r->value(QStringLiteral("prconcorrente")).toDouble()});
    // Also lifts the block that btnInserirClick sets after refusing a price or a quantity.
    btnInserir->setEnabled(true);
}

// May correct the quantity, writing the result to both qt and the field so that they agree. For
// "INTEIRO" the fraction is dropped but never down to zero: 2.7 becomes 2 and 0.4 becomes 1. For
// "MEIA" the rounded text is parsed back, so qt is exactly what the person sees.
bool TfrmDigitacaoNF::QuantidadeValida(double &qt)
{
    const QString fracionamento = Texto(m_produto, "TipoFracionamento").toUpper();
    if (fracionamento == QLatin1String("INTEIRO") && qt != std::trunc(qt)) {
        qt = std::trunc(qt) == 0 ? 1 : std::trunc(qt);
        edtQt->setText(FormatFloat(QStringLiteral("0"), qt));
    } else if (fracionamento == QLatin1String("MEIA")) {
        edtQt->setText(ArredondaMeiaUnidade(edtQt->text()));
        qt = ParseValor(edtQt->text());
    }
    const bool controla = Texto(Parametros(), "ControlaEstoque") == QLatin1String("S");
    if (controla && !estoqueLivre() && Extrato::Falta(m_estoque, qt)) {
        Dialogs::warning(kSemEstoque);
        return false;
    }
    return true;
}

// The floor applies to sales only, and a price equal to custocont is accepted. A product with no
// cost recorded has a floor of zero.
bool TfrmDigitacaoNF::PrecoValido(double preco)
{
    if (tipo() == TipoNotaDigitada::Venda && preco < m_produto.value(QStringLiteral("custocont")).toDouble()) {
        Dialogs::warning(kAbaixoDoCusto);
        return false;
    }
    return true;
}

// Reads the product again instead of using m_produto, so a register corrected after the code was
// typed is accepted at once. Stops at the first field that is too short; a product no longer found
// passes, as there is nothing to test.
bool TfrmDigitacaoNF::ValidaProdutoNFe()
{
    const auto r = Db::first(QStringLiteral("SELECT codgenero, NomenclaturaMercosul, cst, und FROM cadprod WHERE codprod = ?"),
                             {m_codprod});
    if (!r)
        return true;
    // coluna is the position in the SELECT list above, so the two must be changed together. A
    // four-character NomenclaturaMercosul such as "6109" fails the minimum of 5 just as a blank
    // one does.
    const struct
    {
        int coluna;
        int minimo;
        const char *mensagem;
    } testes[] = {
        {0, 2, "Este produto está sem o Gênero informado no cadastro de produtos."},
        {1, 5, "Este produto está sem a Nomenclatura do Mercosul informada no cadastro de produtos."},
        {2, 1, "Este produto está sem a Tributação do CST informada no cadastro de produtos."},
        {3, 1, "Este produto está sem a Unidade de Vendas informada no cadastro de produtos."},
    };
    for (const auto &t : testes)
        if (ContaCaracteres(r->value(t.coluna).toString().trimmed()) < t.minimo) {
            Dialogs::question(QString::fromUtf8(t.mensagem), QStringLiteral("Atenção"));
            return false;
        }
    return true;
}

// The same table-driven test for the customer, on a fresh read by the code shown in edtCodCliente.
// The CEP needs nine characters, so it must be stored with its hyphen: "60000-000" passes and
// "60000000" does not.
bool TfrmDigitacaoNF::ValidaClienteNFe()
{
    const auto r = Db::first(QStringLiteral("SELECT endereco, bairro, numero, cep, cidade, codmunicipio, uf"
                                            " FROM cadcliente WHERE codcli = ?"),
                             {edtCodCliente->text().trimmed().toInt()});
    if (!r)
        return true;
    const struct
    {
        int coluna;
        int minimo;
        const char *mensagem;
    } testes[] = {
        {0, 5, "Cliente está sem Endereço informado no Cadastro de Cliente"},
        {1, 2, "Cliente está sem Bairro informado no Cadastro de Cliente"},
        {2, 1, "Cliente está sem o Número do Endereço informado no Cadastro de Cliente"},
        {3, 9, "Cliente está sem o Número do CEP informado no Cadastro de Cliente"},
        {4, 2, "Cliente está sem a Cidade informada no Cadastro de Cliente"},
        {5, 7, "Cliente está sem o Número do Código do Município informado no Cadastro de Cliente"},
        {6, 2, "Cliente está sem a UF informada no Cadastro de Cliente"},
    };
    for (const auto &t : testes)
        if (ContaCaracteres(r->value(t.coluna).toString().trimmed()) < t.minimo) {
            Dialogs::warning(QString::fromUtf8(t.mensagem), QStringLiteral("Atenção"));
            return false;
        }
    return true;
}

// Runs the refusals in order and hands the line to the base only when none applies. A refusal
// leaves the typed values in place so they can be corrected.
void TfrmDigitacaoNF::btnInserirClick()
{
    if (m_fase != Fase::Digitando || m_codprod == 0)
        return;
    const QSqlRecord par = Parametros();
    const EmpresaNF emp = LeEmpresaNF();
    double qt = 0, preco = 0;
    if (!Numero(edtQt, QStringLiteral("Qtde"), &qt) || !Numero(edtVlUnit, QStringLiteral("Vl. Unitário"), &preco))
        return;
    if (edtVlUnit->text().trimmed() == QLatin1String("0")
        && !Dialogs::question(QStringLiteral("Este item está com o valor zerado deseja continuar mesmo assim?")))
        return;
    const QString ufCli = Texto(m_cliente, "uf");
    // All four conditions must hold: company and customer both in CE, VendaCeara at "N" and a
    // product marked as Calcados. The same product for a customer in another state goes through.
    if (emp.uf == QLatin1String("CE") && ufCli == QLatin1String("CE") && Texto(par, "VendaCeara") == QLatin1String("N")
        && Texto(m_produto, "Calcados") == QLatin1String("S")) {
        Dialogs::error(QStringLiteral("Problema no cadastro de produtos. Não posso gerar para esse item esta venda."));
        return;
    }
    // The product is tested first; if it fails, the customer is not looked at, so only one message
    // appears at a time.
    if (Texto(par, "CriticaDadosNFe") == QLatin1String("S") && (!ValidaProdutoNFe() || !ValidaClienteNFe()))
        return;
    static const QStringList cfopsVenda = {QStringLiteral("5102"), QStringLiteral("6102"), QStringLiteral("6101"),
                                           QStringLiteral("5101")};
    // The cost floor follows the CFOP as well as the type: "Outras" with 5102 is held to it just
    // like a sale.
    if ((tipo() == TipoNotaDigitada::Venda || cfopsVenda.contains(edtCFOP->text().trimmed()))
        && preco < m_produto.value(QStringLiteral("custocont")).toDouble()) {
        Dialogs::warning(kAbaixoDoCusto);
        // Inserting stays blocked until a product code is looked up again; edtCodProdExit turns
        // the button back on.
        btnInserir->setEnabled(false);
        return;
    }
    // m_estoque is the figure read when the product code was left, not a fresh one. The limit is
    // skipped for "Outras" with an entry CFOP, since those goods come in.
    if (Texto(par, "ControlaEstoque") == QLatin1String("S") && !estoqueLivre() && Extrato::Falta(m_estoque, qt)) {
        Dialogs::warning(kSemEstoque);
        btnInserir->setEnabled(false);
        return;
    }
    // btnSalvarClick compares this UF with the company's to choose the CFOP and the ICMS rate, so
    // a line is refused early if the UF is missing.
    if (ContaCaracteres(ufCli) < 2) {
        Dialogs::warning(QStringLiteral("Este cliente não tem o código da UF informada em seu cadastro."
                                        " Não posso prosseguir a operação."));
        return;
    }
    edtCodCliente->setEnabled(false);
    InsereLinha(m_cliente.value(QStringLiteral("codcli")).toInt(), false);
}

// Hides the CFOP fields whatever type is checked; the next btnNovoClick shows them again if the
// type needs them.
void TfrmDigitacaoNF::AposCancelar()
{
    edtCFOP->hide();
    Label19->hide();
    lblCFOP->hide();
}

// Turns the typed order into a note. The CFOP is settled first because a bad one sends the person
// back to typing, before any note is generated.
void TfrmDigitacaoNF::btnSalvarClick()
{
    if (!IniciaSalvar())
        return;
    btnPDV->show();
    edtCFOP->hide();
    Label19->hide();
    const QSqlRecord par = Parametros();
    const EmpresaNF emp = LeEmpresaNF();
    const QString ufCli = Texto(m_cliente, "uf");
    // The second argument tells whether customer and company are in the same state; the typed text
    // is passed along for the type that uses it.
    m_cfopNota = CFOPDoTipo(tipo(), ufCli == emp.uf, edtCFOP->text());
    if (m_cfopNota.trimmed().size() != 4) {
        Dialogs::warning(QStringLiteral("Por favor, informe um valor válido para o campor de CFOP."));
        // Undoes the switch to the saved state: the NF-e button goes away, the typing buttons and
        // CFOP fields return and the lines are loaded again, so the person can correct the code
        // and save once more.
        btnPDV->hide();
        Botoes(true);
        rgTipoClick();
        CarregaItens();
        return;
    }
    m_aliquota = AliquotaICMS(emp.uf, ufCli, Texto(m_cliente, "cpf"), emp.regime,
                              par.value(QStringLiteral("pericms_interno")).toDouble(),
                              par.value(QStringLiteral("pericms_externo")).toDouble());
    NotaDigitada n;
    n.numped = m_numped;
    n.codcli = m_cliente.value(QStringLiteral("codcli")).toInt();
    n.tipo = tipo();
    n.cfopDigitado = cfopDigitado();
    n.cfop = m_cfopNota;
    n.aliquota = m_aliquota;
    // The lambda holds n by reference, so Gera has to run it before returning; n is gone once this
    // method ends.
    Gera([&n] { return GeraNotaDigitada(n); });
}

void TfrmDigitacaoNF::Importarpedido1Click()
{
    // An enabled btnNovo stands for "no note being typed". The guard keeps a chosen order from
    // replacing one still in progress.
    if (!btnNovo->isEnabled()) {
        Dialogs::warning(QStringLiteral("Não posso prosseguir por ter uma nota em digitação."));
        return;
    }
    ScreenRegistry::open(QStringLiteral("TfrmProcPedido"), this);
}

// Only reveals the button; the file is chosen when that button is clicked, and ImportaArquivo
// hides it again when it finishes.
void TfrmDigitacaoNF::ImportarArquivodaPelvok1Click() { btnImportar->show(); }

void TfrmDigitacaoNF::btnImportarClick()
{
    const QString caminho = OpenTextFileDialog1 ? OpenTextFileDialog1(this) : QString();
    if (caminho.isEmpty()) {
        Dialogs::information(QStringLiteral("Nenhum arquivo foi escolhido."));
        return;
    }
    ImportaArquivo(caminho);
}

void TfrmDigitacaoNF::ImportaArquivo(const QString &caminho)
{
    // The lines go into the note being typed; without one they would land
    // on an order nobody sees.
    if (m_fase != Fase::Digitando || m_numped == 0) {
        Dialogs::warning(QStringLiteral("Não há nota em digitação para receber os itens do arquivo."));
        return;
    }
    Label18->setText(caminho);
    Label18->show();
    if (!Dialogs::question(QStringLiteral("Deseja prosseguir a importação do arquivo agora?"), QStringLiteral("Atenção")))
        return;
    Gauge1->show();
    // The import is a single call with no progress reports, so the gauge has just two positions:
    // empty before and full after.
    Gauge1->setRange(0, 1);
    Gauge1->setValue(0);
    try {
        const ImportacaoPelvok r =
            ImportaArquivoPelvok(caminho, m_numped, m_cliente.value(QStringLiteral("codcli")).toInt());
        Gauge1->setValue(1);
        // The import works on the order itself and not on the grid, so the lines must be read back
        // to be seen.
        CarregaItens();
        btnInserir->setEnabled(false);
        Dialogs::information(QStringLiteral("Importados ") + QString::number(r.linhas)
                             + QStringLiteral(" itens. Por favor confira os itens..."));
        // The importer also tries to delete the file. By then the lines are already in the order,
        // so a file left behind is only a warning.
        if (!r.arquivoApagado)
            Dialogs::warning(QStringLiteral("Não foi possível apagar o arquivo ") + caminho + QStringLiteral("."));
    } catch (const RecusaNota &e) {
        Dialogs::warning(e.mensagem());
    }
    // Reached after both a successful import and a RecusaNota, so the bar is cleared either way.
    // Another file has to be started from the menu again.
    btnImportar->hide();
    Gauge1->hide();
    Label18->hide();
}
