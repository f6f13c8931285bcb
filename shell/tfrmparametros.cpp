/*
 * Edits the program's parameters: one row of cadparametos plus some columns of the company's row
 * in cadempresa. The constructor builds the tabs, and each bound control joins m_campos with its
 * column, tab and owning table; loading, locking and saving then loop over that list. carrega
 * fills the fields and sets the flags by which aplicaEstado locks or opens them, so it runs first.
 * "Editar" opens the fields, "Salvar" checks them and writes both rows in one transaction,
 * "Cancelar" reads the rows again. Account, bank and payment-kind codes also sit in m_refs, with
 * their picker and name label.
 */
#include "tfrmparametros.h"

#include "municipioibge.h"
#include "screenregistry.h"
#include "searchdialog.h"
#include "session.h"
#include "tfrmmodelo.h"

#include "platform/leituranumeros.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/emtransacao.h"
#include "platform/routines.h"
#include "platform/textointeiro.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Itens = QList<QPair<QString, QVariant>>;

// Number mask that edit() gives to each Float field it creates, money values and percentages
// alike.
const QString kMascaraValor = QStringLiteral("##,##0.00");
const QString kCaptionErro = QStringLiteral("Atenção!");

// Each kind has its whole sentence, because article and participle agree with the noun (a conta, o
// banco) and cannot be put together from a name.
QString mensagemNaoEncontrado(TfrmParametros::Referencia tipo)
{
    switch (tipo) {
    case TfrmParametros::Referencia::Conta:
        return QStringLiteral("Não foi encontrada a conta desejada, por favor, verifique se digitou o código "
                              "correto e tente de novo.");
    case TfrmParametros::Referencia::Banco:
        return QStringLiteral("Não foi encontrado o banco desejado, por favor, verifique se digitou o código "
                              "correto e tente de novo.");
    case TfrmParametros::Referencia::Moeda:
        return QStringLiteral("Não foi encontrada a moeda desejada, por favor, verifique se digitou o código "
                              "correto e tente de novo.");
    }
    return {};
}

// The picker of a referenced row: management accounts, banks or payment
// kinds, a payment kind limited to the type its field accepts.
class TfrmPesquisaReferencia : public SearchDialog
{
public:
    // tipoMoeda counts only for the payment kinds; accounts and banks ignore it. The table's key
    // column given to setTable is the same one buscaNome searches by, so a picked code can be
    // looked up afterwards like a typed one.
    TfrmPesquisaReferencia(TfrmParametros::Referencia tipo, const QString &tipoMoeda, QWidget *owner)
        : SearchDialog(owner)
    {
        switch (tipo) {
        case TfrmParametros::Referencia::Conta:
            setObjectName(QStringLiteral("frmPesquisaConta"));
            setWindowTitle(QStringLiteral("Pesquisa de Contas Gerenciais"));
            setPrompt(QStringLiteral("Digite a Conta Desejada"));
            setTable(QStringLiteral("cadcontagerencial"), QStringLiteral("codconta"));
            addColumn(QStringLiteral("codconta"), QStringLiteral("Código"));
            addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
            addSearchColumn(QStringLiteral("descricao"));
            break;
        case TfrmParametros::Referencia::Banco:
            setObjectName(QStringLiteral("frmPesquisaBanco"));
            setWindowTitle(QStringLiteral("Pesquisa de Bancos"));
            setPrompt(QStringLiteral("Digite o Banco Desejado"));
            setTable(QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
            addColumn(QStringLiteral("codbanco"), QStringLiteral("Código"));
            addColumn(QStringLiteral("banco"), QStringLiteral("Banco"));
            addSearchColumn(QStringLiteral("banco"));
            break;
        case TfrmParametros::Referencia::Moeda:
            setObjectName(QStringLiteral("frmPesquisaMoeda"));
            setWindowTitle(QStringLiteral("Pesquisa de Moedas"));
            setPrompt(QStringLiteral("Digite a Moeda Desejada"));
            setTable(QStringLiteral("cadmoeda"), QStringLiteral("codmoeda"));
            addColumn(QStringLiteral("codmoeda"), QStringLiteral("Código"));
            addColumn(QStringLiteral("moeda"), QStringLiteral("Moeda"));
            addColumn(QStringLiteral("tipo"), QStringLiteral("Tipo"));
            addSearchColumn(QStringLiteral("moeda"));
            // With "D" only the rows of type D are listed; an empty type lists every payment kind.
            // buscaNome adds the same condition to its query, so a code that is not offered here
            // is not found when typed either. Change both together.
            if (!tipoMoeda.isEmpty())
                setFilter(QStringLiteral("tipo = ?"), {tipoMoeda});
            break;
        }
    }
};

} // namespace

// The order matters: the tabs create the bound fields, the regimes fill their combo box, carrega
// puts the stored values in, and aplicaEstado locks the fields by the flags carrega has set.
TfrmParametros::TfrmParametros(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmParametros"));
    setWindowTitle(QStringLiteral("Parâmetros"));
    // Wide enough for the names beside the account and bank codes.
    resize(1300, 640);

    auto *bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(4, 4, 4, 4);
    // Takes the member pointer by reference, so the button is stored in the class by the same call
    // that creates it. Auto-default is off because Enter in a field would otherwise press a button
    // of the dialog.
    auto botao = [this, bar](QPushButton *&b, const char *name, const QString &text) {
        b = new QPushButton(text, Panel1);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        bar->addWidget(b);
    };
    botao(btnEditarParamentros, "btnEditarParamentros", QStringLiteral("Editar"));
    botao(btnSalvarParamentros, "btnSalvarParamentros", QStringLiteral("Salvar"));
    botao(btnCancelarParametro, "btnCancelarParametro", QStringLiteral("Cancelar"));
    botao(sbConsultarDolar, "sbConsultarDolar", QStringLiteral("Dolar"));
    botao(btnSairParamentros, "btnSairParamentros", QStringLiteral("Sair"));
    bar->addStretch(1);

    // Has to exist before the monta... calls below, since criaAba adds each page to it.
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *body = new QVBoxLayout(Panel2);
    body->setContentsMargins(2, 2, 2, 2);
    body->addWidget(PageControl1);

    // Keep montaFiscais2 before montaDiversos: the latter looks up the IncluiEstoque field that
    // the former registers. montaFiscais sets m_cbxRegime, which the constructor fills further
    // down.
    montaGerais();
    montaFiscais();
    montaFiscais2();
    montaNFe();
    montaDiversos();

    connect(btnEditarParamentros, &QPushButton::clicked, this, [this] { btnEditarParamentrosClick(); });
    connect(btnSalvarParamentros, &QPushButton::clicked, this, [this] { btnSalvarParamentrosClick(); });
    connect(btnCancelarParametro, &QPushButton::clicked, this, [this] { btnCancelarParametroClick(); });
    connect(btnSairParamentros, &QPushButton::clicked, this, [this] { btnSairParamentrosClick(); });
    connect(sbConsultarDolar, &QPushButton::clicked, this, [this] { sbConsultarDolarClick(); });

    // Runs before carrega, so the stored regime code already has an item to be matched with. The
    // item shows the name and carries the code as text.
    for (const QSqlRecord &r : Db::rows(QStringLiteral("select codreg, regime from cadregimerecolhimento order by codreg")))
        m_cbxRegime->addItem(r.value(1).toString(), r.value(0).toString());
    // A combo box selects its first item as soon as one is added to an empty box; this takes that
    // choice back, so that no regime appears chosen by itself.
    m_cbxRegime->setCurrentIndex(-1);

    carrega();
    PageControl1->setCurrentIndex(0);
    aplicaEstado();
}

TfrmParametros::~TfrmParametros() = default;

// ---------------------------------------------------------------- layout

QWidget *TfrmParametros::criaAba(QWidget *&aba, const QString &objectName, const QString &titulo,
                                 QFormLayout *&esquerda, QFormLayout *&direita)
{
    // Page and scroll area start without a parent; addTab and addWidget below take them over, so
    // nothing here needs a delete.
    aba = new QWidget;
    aba->setObjectName(objectName);
    auto *scroll = new QScrollArea;
    // The content follows the width of the tab and only scrolls up and down. With the horizontal
    // bar off, a control that insists on more width would be cut at the right edge, which is why
    // combo boxes and name labels are kept from widening.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *conteudo = new QWidget;
    auto *colunas = new QHBoxLayout(conteudo);
    // Both forms go back to the caller through the reference parameters, so they must be set
    // before any field is added. They share the width equally (stretch 1 each) with 16 pixels
    // between them.
    esquerda = new QFormLayout;
    direita = new QFormLayout;
    colunas->addLayout(esquerda, 1);
    colunas->addSpacing(16);
    colunas->addLayout(direita, 1);
    scroll->setWidget(conteudo);
    auto *lay = new QVBoxLayout(aba);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(scroll);
    PageControl1->addTab(aba, titulo);
    return conteudo;
}

// Adds a control to the list that loading, locking and saving work on. `empresa` sends the column
// to cadempresa instead of cadparametos; `grupo` marks a choice that stays locked outside "Editar"
// even on the open tabs. A column may be registered once only, or the save would set it twice in
// one update.
FieldBinding &TfrmParametros::registra(QWidget *widget, const QString &column, FieldKind kind, Aba aba,
                                       bool empresa, bool grupo)
{
    Campo c{std::make_unique<FieldBinding>(column, widget, kind), aba, empresa, grupo};
    m_campos.push_back(std::move(c));
    // The binding lives on the heap behind its unique_ptr, so this reference stays good while
    // later fields make m_campos grow.
    return *m_campos.back().binding;
}

// Creates a line edit, names it "edt" plus the column and binds it. A maxLength of 0 sets no limit
// here. The binding is returned so that the caller can add rules, as the profit margins do with
// percentage(0).
FieldBinding &TfrmParametros::edit(QFormLayout *form, Aba aba, const QString &label, const QString &column,
                                   FieldKind kind, int maxLength, bool empresa)
{
    auto *e = new QLineEdit;
    e->setObjectName(QStringLiteral("edt") + column);
    form->addRow(label, e);
    FieldBinding &f = registra(e, column, kind, aba, empresa).caption(label);
    if (maxLength > 0)
        f.maxLength(maxLength);
    if (kind == FieldKind::Float)
        f.format(kMascaraValor);
    return f;
}

// Each item pairs the text shown with the value carried as its data, so "Sim" is shown while "S"
// is the value. The list may be empty at first: the collection regime gets its items later, in the
// constructor.
FieldBinding &TfrmParametros::combo(QFormLayout *form, Aba aba, const QString &label, const QString &column,
                                    const Itens &items, bool empresa, bool grupo)
{
    auto *c = new QComboBox;
    c->setObjectName(QStringLiteral("cbx") + column);
    // Long choices are cut in the closed box rather than widening the tab.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The closed box asks for the width of some 16 characters, whatever the length of its choices;
    // the long NF-e texts would otherwise set the width of the whole column.
    c->setMinimumContentsLength(16);
    for (const auto &item : items)
        c->addItem(item.first, item.second);
    // No choice is made until carrega sets one; the box would otherwise start on its first item.
    c->setCurrentIndex(-1);
    form->addRow(label, c);
    return registra(c, column, FieldKind::Text, aba, empresa, grupo).caption(label);
}

// A combo box with the values S and N, always registered as a choice group. VerEstoque, for
// example, is locked outside "Editar" although the text fields on its tab stay open.
FieldBinding &TfrmParametros::simNao(QFormLayout *form, Aba aba, const QString &label, const QString &column,
                                     bool empresa)
{
    return combo(form, aba, label, column, {{QStringLiteral("Sim"), QStringLiteral("S")}, {QStringLiteral("Não"), QStringLiteral("N")}},
                 empresa, true);
}

FieldBinding &TfrmParametros::check(QFormLayout *form, Aba aba, const QString &text, const QString &column)
{
    auto *c = new QCheckBox(text);
    c->setObjectName(QStringLiteral("chk") + column);
    // Takes the whole row, as the check box carries its own text and needs no label beside it.
    form->addRow(c);
    return registra(c, column, FieldKind::Flag, aba).caption(text);
}

// Builds the row code, picker button and name label for a code that points to another table.
// Without objectName the code field is bound to its column; with one it is a further control of a
// column already bound, and only gets its own name and number filter.
QLineEdit *TfrmParametros::referencia(QFormLayout *form, const QString &label, const QString &column,
                                      Referencia tipo, const QString &tipoMoeda, const QString &objectName)
{
    // Each Ref is held by a unique_ptr, so the pointer `r` taken by the button's handler below
    // stays good when m_refs grows.
    auto ref = std::make_unique<Ref>();
    ref->column = column;
    ref->tipo = tipo;
    ref->tipoMoeda = tipoMoeda;
    const QString nome = objectName.isEmpty() ? column : objectName;
    ref->edit = new QLineEdit;
    ref->edit->setObjectName(QStringLiteral("edt") + nome);
    ref->edit->setFixedWidth(70);
    ref->pesquisa = new QToolButton;
    ref->pesquisa->setObjectName(QStringLiteral("btnPesq") + nome);
    ref->pesquisa->setText(QStringLiteral("..."));
    // A click on the picker leaves the focus where it is. Taking it would count as leaving the
    // code field and run that field's lookup before the picker even opens.
    ref->pesquisa->setFocusPolicy(Qt::NoFocus);
    ref->nome = new QLabel;
    ref->nome->setObjectName(QStringLiteral("lblDesc") + nome);
    // A long name goes on over a second line rather than widening the tab.
    ref->nome->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ref->nome->setMinimumWidth(40);
    ref->nome->setWordWrap(true);
    auto *linha = new QHBoxLayout;
    linha->addWidget(ref->edit);
    linha->addWidget(ref->pesquisa);
    linha->addWidget(ref->nome, 1);
    form->addRow(label, linha);

    Ref *r = ref.get();
    // Only the first control of a column goes to m_campos. The tab is fixed as Aba::Gerais, so a
    // reference placed on another tab would be locked by the wrong rule and a refused value would
    // bring up the wrong page.
    if (objectName.isEmpty())
        registra(r->edit, column, FieldKind::Integer, Aba::Gerais).caption(label);
    else {
        // Not being bound, this control is neither loaded nor saved by itself. It follows the
        // bound one through the signals that montaGerais connects, and aplicaEstado enables it
        // separately.
        InstalaFiltroNumero(r->edit);   // a second control of a bound column
        NomeiaCampoNumero(r->edit, label);
    }
    connect(r->pesquisa, &QToolButton::clicked, this, [this, r] { pesquisaReferencia(*r); });
    m_refs.push_back(std::move(ref));
    return r->edit;
}

// The accounts fill the left column; payment kinds, banks, values and margins the right one. The
// column names are used as they are in the update of cadparametos, so each has to be a column of
// that table.
void TfrmParametros::montaGerais()
{
    QFormLayout *e, *d;
    criaAba(tsGerais, QStringLiteral("tsGerais"), QStringLiteral("Parâmetros Gerais"), e, d);
    const auto conta = Referencia::Conta;
    referencia(e, QStringLiteral("Conta Venda de Mercadoria:"), QStringLiteral("contavendamerc"), conta);
    referencia(e, QStringLiteral("Compra de Mercadorias:"), QStringLiteral("contcompramercadoria"), conta);
    referencia(e, QStringLiteral("Conta de comissão:"), QStringLiteral("contacomissao"), conta);
    referencia(e, QStringLiteral("Conta de Vales:"), QStringLiteral("contavale"), conta);
    referencia(e, QStringLiteral("Conta de Taxa Adm. Cartão:"), QStringLiteral("contaadmcartao"), conta);
    referencia(e, QStringLiteral("Conta de Estorno de Crédito de Cliente:"), QStringLiteral("ContaEstornoCredito"),
               conta);
    referencia(e, QStringLiteral("Conta de Avarias de Mercadorias:"), QStringLiteral("ContaAvaria"), conta);
    referencia(e, QStringLiteral("Conta de Transferência de Numerário:"), QStringLiteral("ContaTransfNumerario"),
               conta);
    referencia(e, QStringLiteral("Conta de Despesa de Viagem:"), QStringLiteral("ContaDespesaViagem"), conta);
    referencia(e, QStringLiteral("Conta de Despesa de Vales de Viagens:"), QStringLiteral("ContaDespesaValeViagem"),
               conta);
    referencia(e, QStringLiteral("Conta de descontos Concedidos:"), QStringLiteral("contadescontosconcedidos"), conta);
    referencia(e, QStringLiteral("Conta de Juros Pagos:"), QStringLiteral("contajurospagos"), conta);
    referencia(e, QStringLiteral("Conta de Juros Recebidos:"), QStringLiteral("contajurosrecebidos"), conta);
    referencia(e, QStringLiteral("Conta de Adiantamendo de Fornecedores:"), QStringLiteral("contaadiantfornec"),
               conta);
    referencia(e, QStringLiteral("Conta de Inadimplência:"), QStringLiteral("containadimplencia"), conta);
    referencia(e, QStringLiteral("Conta de Verba de Fornecedor:"), QStringLiteral("contaverbafornec"), conta);

    // The last argument limits the payment kind: this field takes only rows of type D and the next
    // one only type VB, in the picker as well as in the lookup of a typed code.
    referencia(d, QStringLiteral("Código Moeda Dinheiro:"), QStringLiteral("moedadinheiro"), Referencia::Moeda,
               QStringLiteral("D"));
    referencia(d, QStringLiteral("Moeda Verba:"), QStringLiteral("moedaverba"), Referencia::Moeda,
               QStringLiteral("VB"));
    QLineEdit *cartao = referencia(d, QStringLiteral("Banco do Cartão de Crédito:"),
                                   QStringLiteral("bancorecebimentocartao"), Referencia::Banco);
    // The column is the same as above but the object name ends in 2, which keeps the names of the
    // two controls apart and tells referencia not to bind the column again.
    m_edtBancoCartao2 = referencia(d, QStringLiteral("Banco Recebe de Cartão de Crédito:"),
                                   QStringLiteral("bancorecebimentocartao"), Referencia::Banco, {},
                                   QStringLiteral("bancorecebimentocartao2"));
    // Two fields on one column: what is typed in one shows in the other.
    connect(cartao, &QLineEdit::textChanged, m_edtBancoCartao2, [this](const QString &t) {
        // The comparison ends the exchange. Typing 12 in the first field sets the second to 12;
        // the second then reports its change, finds 12 already in the first, and stops. A value
        // loaded by carrega reaches the second field the same way.
        if (m_edtBancoCartao2->text() != t)
            m_edtBancoCartao2->setText(t);
    });
    connect(m_edtBancoCartao2, &QLineEdit::textChanged, cartao, [cartao](const QString &t) {
        if (cartao->text() != t)
            cartao->setText(t);
    });
    referencia(d, QStringLiteral("Banco Recebe Duplicata Bancária::"), QStringLiteral("BancoRecebimentoDuplicata"),
               Referencia::Banco);

    edit(d, Aba::Gerais, QStringLiteral("Qt. Dias Entrega Serviço:"), QStringLiteral("qtdediasentregaservico"),
         FieldKind::Integer);
    edit(d, Aba::Gerais, QStringLiteral("Valor do Ouro (Venda):"), QStringLiteral("indice"), FieldKind::Float);
    edit(d, Aba::Gerais, QStringLiteral("Valor do Ouro (Cadastro):"), QStringLiteral("vlourocompra"),
         FieldKind::Float);
    edit(d, Aba::Gerais, QStringLiteral("Valor do Dolar:"), QStringLiteral("vldolar"), FieldKind::Float);
    auto *titulo = new QLabel(QStringLiteral("PERCENTUAIS DE LUCRO:"));
    titulo->setObjectName(QStringLiteral("lblPercentuais"));
    d->addRow(titulo);
    // The product screens' margins, markups over the cost (200 % triples
    // it): percentages past 100, never below 0.
    edit(d, Aba::Gerais, QStringLiteral("Margem de Lucro Folheado:"), QStringLiteral("mglucro"), FieldKind::Float)
        .percentage(0);
    edit(d, Aba::Gerais, QStringLiteral("Margem de Lucro Acessário:"), QStringLiteral("mglucroAcessorio"),
         FieldKind::Float)
        .percentage(0);
    edit(d, Aba::Gerais, QStringLiteral("Margem de Lucro Produto Bruto:"), QStringLiteral("mglucroBruto"),
         FieldKind::Float)
        .percentage(0);
}

// Numbers and default CFOPs on the left; client and supplier codes, ICMS rates and the company's
// own tax settings on the right. The fields registered with `empresa` true are read from and
// written to cadempresa, the others cadparametos.
void TfrmParametros::montaFiscais()
{
    QFormLayout *e, *d;
    criaAba(tsFiscais, QStringLiteral("tsFiscais"), QStringLiteral("Parâmetros Fiscais"), e, d);
    const auto aba = Aba::Fiscais;
    const auto inteiro = FieldKind::Integer;
    edit(e, aba, QStringLiteral("Nº Nota Atual:"), QStringLiteral("numnota"), inteiro);
    edit(e, aba, QStringLiteral("Selo Fiscal:"), QStringLiteral("SeloFiscal"), inteiro);
    // The series gets two more checks when saved, besides the limit of 5 characters given here:
    // one for the fiscal files and one for the entry notes.
    edit(e, aba, QStringLiteral("Série:"), QStringLiteral("serienf"), FieldKind::Upper, 5);
    edit(e, aba, QStringLiteral("CFOP Venda Dentro Estado"), QStringLiteral("cfop_venda_dentro_estado"),
         FieldKind::Text, 5);
    edit(e, aba, QStringLiteral("CFOP Venda Fora Estado"), QStringLiteral("cfop_venda_fora_estado"), FieldKind::Text,
         5);
    edit(e, aba, QStringLiteral("CFOP Devolução Dentro do Estado:"), QStringLiteral("CFOPDevInterno"), inteiro);
    edit(e, aba, QStringLiteral("CFOP Devolução Fora Estado:"), QStringLiteral("CFOPDevExterno"), inteiro);
    edit(e, aba, QStringLiteral("CFOP NF Negociar Dentro Estado"), QStringLiteral("CFOPNotaNegociarDentro"), inteiro);
    edit(e, aba, QStringLiteral("CFOP NF Negociar Fora Estado"), QStringLiteral("CFOPNotaNegociarFora"), inteiro);
    edit(e, aba, QStringLiteral("CFOP Retorno Nota Negociar Dentro Estado:"),
         QStringLiteral("CFOPRetornoNotaNegociarDentro"), inteiro);
    edit(e, aba, QStringLiteral("CFOP Retorno Nota Negociar Fora Estado:"),
         QStringLiteral("CFOPRetornoNotaNegociarFora"), inteiro);
    edit(e, aba, QStringLiteral("CFOP Nota Consolidada:"), QStringLiteral("CFOPNFConsolidada"), inteiro);

    edit(d, aba, QStringLiteral("Cód. Cliente da Empresa:"), QStringLiteral("codcli_empresa"), inteiro);
    edit(d, aba, QStringLiteral("Cód. Fornecedor:"), QStringLiteral("codFornec_empresa"), inteiro);
    edit(d, aba, QStringLiteral("Cód. Cli. Consumidor:"), QStringLiteral("CodCliConsumidor"), inteiro);
    // ICMS rates: shares of the value they are taken from.
    edit(d, aba, QStringLiteral("% ICMS Interno:"), QStringLiteral("pericms_interno"), FieldKind::Float).percentage();
    edit(d, aba, QStringLiteral("% ICMS Externo:"), QStringLiteral("pericms_externo"), FieldKind::Float).percentage();
    edit(d, aba, QStringLiteral("% ICMS Simples:"), QStringLiteral("PercICMSSimples"), FieldKind::Float).percentage();
    // The company's tax settings.
    combo(d, aba, QStringLiteral("Regime de Recolhimento:"), QStringLiteral("regrecolhimento"), {}, true);
    // Kept in a member because the constructor fills it from cadregimerecolhimento once all tabs
    // are built. campo() can find it only after the combo() call above has registered the column.
    m_cbxRegime = qobject_cast<QComboBox *>(campo(QStringLiteral("regrecolhimento"))->widget());
    simNao(d, aba, QStringLiteral("Contribuinte de IPI:"), QStringLiteral("contribuinteipi"), true);
    simNao(d, aba, QStringLiteral("Contribuinte Substituto:"), QStringLiteral("substituto"), true);
    edit(d, aba, QStringLiteral("Cód. Transmissor Sefaz:"), QStringLiteral("CodTransmissorSefaz"), FieldKind::Text,
         20, true);
    // Bound to the column CRT, apart from regrecolhimento above even though the captions are the
    // same. Its three choices are fixed here, not read from a table.
    combo(d, aba, QStringLiteral("Regime de Recolhimento:"), QStringLiteral("CRT"),
          {{QStringLiteral("Simples Nacional "), 1}, {QStringLiteral("Simples Excesso Receita"), 2},
           {QStringLiteral("Regime Normal"), 3}},
          true, true);
}

void TfrmParametros::montaFiscais2()
{
    QFormLayout *e, *d;
    criaAba(tsFiscais2, QStringLiteral("tsFiscais2"), QStringLiteral("Parâmetros Fiscais 2"), e, d);
    const auto aba = Aba::Fiscais2;
    const auto inteiro = FieldKind::Integer;
    // Built by hand because edit() only makes line edits; the fixed note remark may take several
    // lines. It is registered like the others, so it is loaded, locked and saved with them.
    auto *obs = new QPlainTextEdit;
    obs->setObjectName(QStringLiteral("mmoObsFixaNF"));
    obs->setMaximumHeight(90);
    e->addRow(QStringLiteral("Obs. Fixa NF:"), obs);
    registra(obs, QStringLiteral("ObsFixaNF"), FieldKind::Text, aba).caption(QStringLiteral("Obs. Fixa NF"));
    simNao(e, aba, QStringLiteral("Imprime Número da NF?"), QStringLiteral("ImprimeNumNota"));
    edit(e, aba, QStringLiteral("Cód. Layout Venda:"), QStringLiteral("codLayoutVenda"), inteiro);
    edit(e, aba, QStringLiteral("Cód. Layout Serviço:"), QStringLiteral("codLayoutServico"), inteiro);
    check(e, aba, QStringLiteral("Cliente Especial"), QStringLiteral("ClienteEspecial"));
    // This combo box is the bound control of IncluiEstoque. montaDiversos later ties a check box
    // to it, so it has to stay registered here and before that tab is built.
    simNao(e, aba, QStringLiteral("Inclui Estoque na Produção:"), QStringLiteral("IncluiEstoque"));

    // Pairs of caption and column. A new CFOP of this kind takes one line here and an integer
    // column of that name in cadparametos; loading and saving pick it up through m_campos.
    const QList<QPair<QString, QString>> cfops = {
        {QStringLiteral("CFOP Rem. Conserto Dentro Estado"), QStringLiteral("CFOPConsertoDentro")},
        {QStringLiteral("CFOP Rem. Conserto Fora Estado"), QStringLiteral("CFOPConsertoFora")},
        {QStringLiteral("CFOP Dev. Conserto Dentro Estado"), QStringLiteral("CFOPDevConsertoDentro")},
        {QStringLiteral("CFOP Dev. Conserto Fora Estado"), QStringLiteral("CFOPDevConsertoFora")},
        {QStringLiteral("CFOP Simples Remessa Dentro Estado"), QStringLiteral("CFOPSimplesRemessaDentro")},
        {QStringLiteral("CFOP Simples Remessa Fora Estado"), QStringLiteral("CFOPSimplesRemessaFora")},
        {QStringLiteral("CFOP Dev. Simples Remessa Dentro Estado"), QStringLiteral("CFOPDevSimplesRemessaDentro")},
        {QStringLiteral("CFOP Dev. Simples Remessa Fora Estado"), QStringLiteral("CFOPDevSimplesRemessaFora")},
        {QStringLiteral("CFOP Garantia Dentro Estado"), QStringLiteral("CFOPGarantiaDentro")},
        {QStringLiteral("CFOP Garantia Fora Estado"), QStringLiteral("CFOPGarantiaFora")},
        {QStringLiteral("CFOP Dev. Garantia Dentro Estado"), QStringLiteral("CFOPDevGarantiaDentro")},
        {QStringLiteral("CFOP Dev. Garantia Fora Estado"), QStringLiteral("CFOPDevGarantiaFora")},
        {QStringLiteral("CFOP Bonificação Dentro Estado"), QStringLiteral("CFOPBonificacaoDentro")},
        {QStringLiteral("CFOP Bonificação Fora Estado"), QStringLiteral("CFOPBonificacaoFora")},
    };
    for (const auto &c : cfops)
        edit(d, aba, c.first, c.second, inteiro);
}

// The left column belongs to cadparametos, the right one to the company's row in cadempresa. Both
// stay open for typing outside "Editar", apart from the choices registered as groups.
void TfrmParametros::montaNFe()
{
    QFormLayout *e, *d;
    criaAba(tsNFe, QStringLiteral("tsNFe"), QStringLiteral("Parâmetros da NF-e"), e, d);
    const auto aba = Aba::NFe;
    edit(e, aba, QStringLiteral("Nº Lote NF-e:"), QStringLiteral("LoteNFe"), FieldKind::Integer);
    edit(e, aba, QStringLiteral("Espécie NF:"), QStringLiteral("EspecieNF"), FieldKind::Upper, 20);
    combo(e, aba, QStringLiteral("Tipo de Pis /Cofins"), QStringLiteral("TipoPISCofins"),
          {{QStringLiteral("02 - Tributado por Alíquota"), QStringLiteral("02")},
           {QStringLiteral("03 - Tributado por Quantidade"), QStringLiteral("03")},
           {QStringLiteral("04 - Não Tributado"), QStringLiteral("04")},
           {QStringLiteral("05 - Outras Operações"), QStringLiteral("05")},
           {QStringLiteral("R - Substituição Tributária"), QStringLiteral("R")}});
    combo(e, aba, QStringLiteral("Operações do Pis /Cofins"), QStringLiteral("OperacaoPISCofins"),
          {{QStringLiteral("01 - Operação Tributável com Alíquota Básica"), QStringLiteral("01")},
           {QStringLiteral("02 - Operação Tributável com Alíquota Diferenciada"), QStringLiteral("02")},
           {QStringLiteral("03 - Operação Tributável com Alíquota por Unidade de Medida de Produto"),
            QStringLiteral("03")},
           {QStringLiteral("04 - Operação Tributável Monofásica - Revenda a Alíquota Zero"), QStringLiteral("04")},
           {QStringLiteral("06 - Operação Tributável a Alíquota Zero"), QStringLiteral("06")},
           {QStringLiteral("07 - Operação Isenta da Contribuição"), QStringLiteral("07")},
           {QStringLiteral("08 - Operação Sem Incidência da Contribuição"), QStringLiteral("08")},
           {QStringLiteral("09 - Operação com Suspenção de Contribuição"), QStringLiteral("09")},
           {QStringLiteral("99 - Outras Operações"), QStringLiteral("99")},
           {QStringLiteral("NN - Nenhuma das Alternativas"), QStringLiteral("NN")}});
    edit(e, aba, QStringLiteral("Versão NF-e:"), QStringLiteral("versao_nfe"), FieldKind::Text, 4);
    edit(e, aba, QStringLiteral("Modelo do Documento Fiscal:"), QStringLiteral("ModelDocFiscal"), FieldKind::Text, 2);
    // The `true` at the end makes this a choice group, so the print format cannot be changed
    // outside "Editar" although the tab is open. The environment and sending process below follow
    // the same rule.
    combo(e, aba, QStringLiteral("Formato de Imp. do DANFE:"), QStringLiteral("FormImpDANFE"),
          {{QStringLiteral("1 - Retrato"), QStringLiteral("1")}, {QStringLiteral("2 - Paisagem"), QStringLiteral("2")}},
          false, true);
    combo(e, aba, QStringLiteral("Ambiente Produção NFe:"), QStringLiteral("AmbienteProdNFe"),
          {{QStringLiteral("1 - Produção"), QStringLiteral("1")}, {QStringLiteral("2 - Homologação"), QStringLiteral("2")}},
          false, true);
    combo(e, aba, QStringLiteral("Processo de Envio da NF-e:"), QStringLiteral("ProcesEmisNFe"),
          {{QStringLiteral("0 - Emissão de NF-e com aplicativo do contribuinte"), QStringLiteral("0")},
           {QStringLiteral("1 - Emissão de NF-e avulsa pelo fisco"), QStringLiteral("1")},
           {QStringLiteral("2 - Emissão de NF-e avulsa pelo contribuinte com seu certificado digital, no site do Fisco"),
            QStringLiteral("2")},
           {QStringLiteral("3 - Emissão de NF-e pelo contribuinte com aplicativo fornecido pelo Fisco"),
            QStringLiteral("3")}},
          false, true);
    edit(e, aba, QStringLiteral("Codigo da UF:"), QStringLiteral("CodUFEmpresa"), FieldKind::Integer);
    check(e, aba, QStringLiteral("Envia Email Nfe para Contador"), QStringLiteral("EnviaEmailCont"));
    check(e, aba, QStringLiteral("Envia Email Nfe para Cliente"), QStringLiteral("EnviaEmailCliente"));

    // The company's registration for the NF-e.
    edit(d, aba, QStringLiteral("Código do Município:"), QStringLiteral("codmuni_ibge_cont"), FieldKind::Integer, 0,
         true);
    // The trailing `true` sends the value to cadempresa. Such a field is locked when no company
    // row was found, even during an edit.
    edit(d, aba, QStringLiteral("CNAE"), QStringLiteral("CNAE"), FieldKind::Text, 7, true);
    edit(d, aba, QStringLiteral("Insc. Substituiçao Tributária:"), QStringLiteral("ie_subst_tributaria"),
         FieldKind::Text, 14, true);
    edit(d, aba, QStringLiteral("SUFRAMA"), QStringLiteral("suframa"), FieldKind::Text, 10, true);
    edit(d, aba, QStringLiteral("Inscrição Municipal:"), QStringLiteral("ie_municipal"), FieldKind::Text, 11, true);
    edit(d, aba, QStringLiteral("Cód. País:"), QStringLiteral("codpais"), FieldKind::Integer, 0, true);
}

// Has to run after montaFiscais2, whose IncluiEstoque field it looks up. Most switches are check
// boxes bound as flags; two controls, the photo folder and the minimum stock box, are built by
// hand.
void TfrmParametros::montaDiversos()
{
    QFormLayout *e, *d;
    criaAba(tsDiversos, QStringLiteral("tsDiversos"), QStringLiteral("Parâmetros Diversos"), e, d);
    const auto aba = Aba::Diversos;
    edit(e, aba, QStringLiteral("Vl. Venda Consumidor"), QStringLiteral("VlVendaComsimidor"), FieldKind::Float);
    simNao(e, aba, QStringLiteral("Verifica estoque na venda:"), QStringLiteral("VerEstoque"));
    simNao(e, aba, QStringLiteral("Usa o limite de crédito na venda:"), QStringLiteral("UsaLimCred"));
    combo(e, aba, QStringLiteral("Tipo de Pesquisa no Pedido:"), QStringLiteral("TipoPesqPedido"),
          {{QStringLiteral("FABRICANTE"), QStringLiteral("FABRICANTE")},
           {QStringLiteral("INTERNO"), QStringLiteral("INTERNO")},
           {QStringLiteral("BARRAS"), QStringLiteral("BARRAS")}});

    // Built by hand since the folder button shares its row. The object name and the registration
    // match what edit() would have done.
    auto *fotos = new QLineEdit;
    fotos->setObjectName(QStringLiteral("edtfotos"));
    m_btnFotos = new QToolButton;
    m_btnFotos->setObjectName(QStringLiteral("btnFotos"));
    m_btnFotos->setText(QStringLiteral("..."));
    auto *linha = new QHBoxLayout;
    linha->addWidget(fotos, 1);
    linha->addWidget(m_btnFotos);
    e->addRow(QStringLiteral("Fotos dos Produtos:"), linha);
    // The limit of 60 characters also matters to btnFotosClick, which refuses a longer folder
    // instead of letting the box cut it.
    registra(fotos, QStringLiteral("fotos"), FieldKind::Text, aba).caption(QStringLiteral("Fotos dos Produtos")).maxLength(60);
    connect(m_btnFotos, &QToolButton::clicked, this, [this] { btnFotosClick(); });

    edit(e, aba, QStringLiteral("Cod. Empresa no Sistema Fortes:"), QStringLiteral("CodEmpresaFortes"),
         FieldKind::Integer);
    check(e, aba, QStringLiteral("Validar dodos NFe"), QStringLiteral("CriticaDadosNFe"));
    check(e, aba, QStringLiteral("Venda para Ceará"), QStringLiteral("VendaCeara"));
    check(e, aba, QStringLiteral("Mostrar Navegador WEB"), QStringLiteral("MostraSite"));

    check(d, aba, QStringLiteral("Vender para Clientes em Atraso"), QStringLiteral("VendeCliAtraso"));
    check(d, aba, QStringLiteral("Lança Contas Receber no Pedido"), QStringLiteral("LancContReceberPedido"));
    check(d, aba, QStringLiteral("Vender abaixo do Menor Preço"), QStringLiteral("permitevenderqqpreco"));
    check(d, aba, QStringLiteral("Imprimir Pedido em Formato Matricial"), QStringLiteral("ImpMatricial"));
    check(d, aba, QStringLiteral("Imprimir Pedido em Formato de Cupom Não Fiscal"), QStringLiteral("ImpCupom"));
    check(d, aba, QStringLiteral("Imprimir Pedido em Formato Laser"), QStringLiteral("ImpLaser"));
    check(d, aba, QStringLiteral("Controla Estoque"), QStringLiteral("ControlaEstoque"));
    // A second control of IncluiEstoque (bound on "Parâmetros Fiscais 2").
    m_chkIncluiEstoque = new QCheckBox(QStringLiteral("Controla Estoque Mínimo"));
    m_chkIncluiEstoque->setObjectName(QStringLiteral("chkIncluiEstoque"));
    d->addRow(m_chkIncluiEstoque);
    // The result of campo() is used without a test for null, so the column must already be
    // registered when this line runs.
    auto *incluiEstoque = qobject_cast<QComboBox *>(campo(QStringLiteral("IncluiEstoque"))->widget());
    // Combo box to check box: only "S" ticks it. "N" and no choice at all both leave it clear.
    connect(incluiEstoque, &QComboBox::currentIndexChanged, m_chkIncluiEstoque, [this, incluiEstoque] {
        m_chkIncluiEstoque->setChecked(incluiEstoque->currentData().toString() == QLatin1String("S"));
    });
    connect(m_chkIncluiEstoque, &QCheckBox::toggled, incluiEstoque, [incluiEstoque](bool on) {
        // Check box to combo box, only when the two disagree. If the combo box has no choice, the
        // clear box already agrees with it, so an unset value is not turned into "N" just by
        // loading. Ticking the box then sets "S", and clearing it again sets "N".
        const bool agora = incluiEstoque->currentData().toString() == QLatin1String("S");
        if (agora != on)
            incluiEstoque->setCurrentIndex(incluiEstoque->findData(on ? QStringLiteral("S") : QStringLiteral("N")));
    });
    check(d, aba, QStringLiteral("Gera Estoque"), QStringLiteral("GeraEstoque"));
    check(d, aba, QStringLiteral("Usa a Montagem Nova"), QStringLiteral("UsaMontagemNova"));
    check(d, aba, QStringLiteral("Usa Controle de Cheques"), QStringLiteral("UsaControlCheques"));
    check(d, aba, QStringLiteral("Baixa Cheques Custodiados"), QStringLiteral("BaixaCHCustodia"));
    check(d, aba, QStringLiteral("Baixa Cheques Depositados"), QStringLiteral("BaixaCHDeposito"));
    check(d, aba, QStringLiteral("Baixa Cheques Pagos a Fornecedores"), QStringLiteral("BaixaCHPagFornec"));
    check(d, aba, QStringLiteral("Baixa Cheques no Encerramento do Caixa"), QStringLiteral("BaixaCHEncerramento"));
}

// ---------------------------------------------------------------- state

FieldBinding *TfrmParametros::campo(const QString &column) const
{
    // Compares without regard to case, as the names are written in mixed case here. An unknown
    // column gives null, and most callers use the result directly, so a column must not be renamed
    // in a monta... method alone.
    for (const Campo &c : m_campos)
        if (c.binding->column().compare(column, Qt::CaseInsensitive) == 0)
            return c.binding.get();
    return nullptr;
}

// Tells the save which page to bring forward for a refused field. A new value of Aba needs its
// case here, or its errors would show the first tab.
QWidget *TfrmParametros::abaDe(Aba aba) const
{
    switch (aba) {
    case Aba::Gerais:
        return tsGerais;
    case Aba::Fiscais:
        return tsFiscais;
    case Aba::Fiscais2:
        return tsFiscais2;
    case Aba::NFe:
        return tsNFe;
    case Aba::Diversos:
        return tsDiversos;
    }
    return tsGerais;
}

// Sets what can be used, from m_editando, m_temParametros and m_temEmpresa. Call it after each
// change of these flags; it changes no value, only what is enabled.
void TfrmParametros::aplicaEstado()
{
    // Outside "Editar" the first three tabs and every choice group are
    // locked; the NF-e and "Diversos" tabs stay open for typing, but what is
    // typed there is stored only by "Editar" and "Salvar".
    for (const Campo &c : m_campos) {
        // Outside an edit the NF-e lot number is open (NF-e tab, not a group), the DANFE format is
        // locked (same tab, but a group) and the note number is locked (fiscal tab). During an
        // edit all three are open. The two tests below can still lock a field whose row was not
        // found.
        bool on = m_editando || (!c.grupo && (c.aba == Aba::NFe || c.aba == Aba::Diversos));
        if (c.empresa && !m_temEmpresa)
            on = false;
        // Without a parameters row the company fields may remain open, but "Editar" is off, so
        // nothing can be saved.
        if (!m_temParametros && !c.empresa)
            on = false;
        c.binding->setEditable(on);
    }
    const bool gerais = m_editando;
    // The second bank field and the pickers are not in m_campos, so the loop above does not reach
    // them. They belong to the first tab and open only during an edit.
    m_edtBancoCartao2->setEnabled(gerais);
    for (const auto &r : m_refs)
        r->pesquisa->setEnabled(gerais);
    // Not in m_campos either. It stays usable outside an edit, like the other check boxes of its
    // tab, while the combo box it mirrors is a locked group.
    m_chkIncluiEstoque->setEnabled(m_temParametros);
    // Copies the state the loop has just given to the folder field, so it must come after the
    // loop.
    m_btnFotos->setEnabled(campo(QStringLiteral("fotos"))->widget()->isEnabled());

    // Enabled first, so a button that loses its turn hands the focus on to them.
    btnSalvarParamentros->setEnabled(m_editando);
    btnCancelarParametro->setEnabled(m_editando);
    // "Editar" needs a parameters row, since the save only updates and never inserts one.
    btnEditarParamentros->setEnabled(!m_editando && m_temParametros);
    btnSairParamentros->setEnabled(!m_editando);
}

// Reads both rows again and overwrites every field, so anything typed and not saved is lost. It
// serves the opening, the cancel and the end of a save; aplicaEstado has to follow, because the
// flags may have changed.
void TfrmParametros::carrega()
{
    std::optional<QSqlRecord> par;
    // Without a company in the session, or when that company has no parameters, the row with the
    // lowest codempresa is used instead.
    const QString empresa = Session::CodEmpresa.trimmed();
    if (!empresa.isEmpty())
        par = Db::first(QStringLiteral("select * from cadparametos where codempresa = ?"), {empresa});
    if (!par)
        par = Db::first(QStringLiteral("select * from cadparametos order by codempresa limit 1"));
    m_temParametros = par.has_value();
    // Keeps the key of the row really loaded, which is the one the save updates. If the session's
    // company is 5 but only company 1 has parameters, row 1 is shown and row 1 is changed.
    m_codEmpresa = par ? par->value(QStringLiteral("codempresa")) : QVariant();

    std::optional<QSqlRecord> emp;
    // The company row follows the parameters row, not the session, and falls back to the lowest
    // code too. Its key is kept apart because after such a fallback the two codes can differ.
    if (par)
        emp = Db::first(QStringLiteral("select * from cadempresa where codempresa = ?"), {m_codEmpresa});
    if (!emp)
        emp = Db::first(QStringLiteral("select * from cadempresa order by codempresa limit 1"));
    m_temEmpresa = emp.has_value();
    m_codEmpresaCadastro = emp ? emp->value(QStringLiteral("codempresa")) : QVariant();

    for (const Campo &c : m_campos) {
        const std::optional<QSqlRecord> &rec = c.empresa ? emp : par;
        // A missing row or a column the row does not have gives -1, and the field is emptied
        // rather than keeping what it showed before.
        const int i = rec ? rec->indexOf(c.binding->column()) : -1;
        if (i >= 0)
            c.binding->setValue(rec->value(i));
        else
            c.binding->clear();
    }
    // These two settle cheques unless they say "N": an empty one means yes.
    for (const char *col : {"BaixaCHCustodia", "BaixaCHDeposito"}) {
        auto *chk = campo(QLatin1String(col))->checkBox();
        // Has to come after the loop above, whose value it replaces. Null or empty text differs
        // from "N" and ticks the box; " n " becomes "N" and clears it; without a parameters row
        // the box is clear.
        chk->setChecked(par && par->value(QLatin1String(col)).toString().trimmed().toUpper() != QLatin1String("N"));
    }
    // Setting a code from here does not run the field's exit handler, so the names are looked up
    // now. The result is ignored: a code without a row simply has a blank name, with no message
    // while loading.
    for (const auto &r : m_refs) {
        if (r->edit->text().trimmed().isEmpty())
            r->nome->clear();
        else
            buscaNome(*r);
    }
    // Comes last, when the fields are already emptied and the flags set, so the person finds a
    // screen in order behind the message.
    if (!m_temParametros)
        Dialogs::warning(QStringLiteral("Não há parâmetros cadastrados para esta empresa."));
}

// ---------------------------------------------------------------- lookups

bool TfrmParametros::buscaNome(Ref &ref)
{
    // Puts the name of the typed code in the label and tells whether a row was found. False covers
    // both a missing row and a failed query, but only the failed query is reported here; a missing
    // row is left to the caller.
    const QString codigo = ref.edit->text().trimmed();
    QString sql;
    QVariantList valores{codigo};
    switch (ref.tipo) {
    case Referencia::Conta:
        sql = QStringLiteral("select descricao from cadcontagerencial where codconta = ?");
        break;
    case Referencia::Banco:
        sql = QStringLiteral("select banco from cadbanco where codbanco = ?");
        break;
    case Referencia::Moeda:
        sql = QStringLiteral("select moeda from cadmoeda where codmoeda = ?");
        // The values follow the order of the question marks: the code first, then the type. Code 3
        // with type "D" is found only if row 3 is of type D.
        if (!ref.tipoMoeda.isEmpty()) {
            sql += QStringLiteral(" and tipo = ?");
            valores << ref.tipoMoeda;
        }
        break;
    }
    // Cleared before the query, so a missing row or an error never leaves the name of the previous
    // code beside the new one.
    ref.nome->clear();
    try {
        const std::optional<QSqlRecord> row = Db::first(sql, valores);
        if (!row)
            return false;
        ref.nome->setText(row->value(0).toString());
        return true;
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
        return false;
    }
}

// Runs the lookup when a reference field is left, then hands the event to the base form in any
// case, so its Enter, hot-key and colour handling go on.
bool TfrmParametros::eventFilter(QObject *watched, QEvent *event)
{
    if (SaidaDoCampo(watched, event)) {
        // The widget taking the focus is already the focus widget: a click on
        // "Cancelar" or "Sair" drops the edit, nothing to look up.
        QWidget *next = QApplication::focusWidget();
        if (next != btnCancelarParametro && next != btnSairParamentros)
            for (const auto &r : m_refs)
                if (r->edit == watched) {
                    // A field belongs to one Ref only, so the search can stop. The second bank
                    // field has its own Ref and gets here too, though it is not bound.
                    saiReferencia(*r);
                    break;
                }
    }
    return TfrmModelo::eventFilter(watched, event);
}

// Settles a reference after its code was typed or picked: looks the name up and shows it beside
// every field of the same column. For the bank of card receipts that means two labels; for the
// other columns it is one.
void TfrmParametros::saiReferencia(Ref &ref)
{
    // A column shown in two fields names its row in both.
    QList<Ref *> mesmas;
    for (const auto &r : m_refs)
        if (r->column == ref.column)
            mesmas << r.get();
    // An empty code never reaches the query. It clears the names and gives the same message as a
    // code that does not exist.
    if (ref.edit->text().trimmed().isEmpty()) {
        for (Ref *r : mesmas)
            r->nome->clear();
        Dialogs::error(mensagemNaoEncontrado(ref.tipo), kCaptionErro);
        return;
    }
    // Only the label of this field is filled by the lookup; the others copy its text, which saves
    // a query for each. When nothing was found the copied text is empty, so the twins are cleared
    // as well.
    const bool achou = buscaNome(ref);
    for (Ref *r : mesmas)
        if (r != &ref)
            r->nome->setText(ref.nome->text());
    // For this column a code that is not found also brings up the message; in the other fields the
    // blank name is the only sign.
    if (!achou && ref.column == QLatin1String("contajurospagos"))
        Dialogs::error(mensagemNaoEncontrado(ref.tipo), kCaptionErro);
}

void TfrmParametros::pesquisaReferencia(Ref &ref)
{
    // The dialog lives on the stack and exec() waits until it closes. `ref` belongs to m_refs,
    // which outlives that, so the callback may hold it by reference.
    TfrmPesquisaReferencia dlg(ref.tipo, ref.tipoMoeda, this);
    dlg.setCallback([this, &ref](const QVariant &code) {
        // Setting the text does not count as leaving the field, so the exit step is called by hand
        // to show the name of the picked code.
        ref.edit->setText(code.toString());
        saiReferencia(ref);
    });
    dlg.exec();
}

void TfrmParametros::btnFotosClick()
{
    FieldBinding *campoFotos = campo(QStringLiteral("fotos"));
    auto *fotos = campoFotos->lineEdit();
    // Starts in the folder now in the field. Cancelling returns an empty text, and the field then
    // keeps its value.
    const QString pasta = QFileDialog::getExistingDirectory(this, QStringLiteral("Fotos dos Produtos"), fotos->text());
    if (pasta.isEmpty())
        return;
    // Picture paths are this text followed by the file name.
    QString texto = QDir::toNativeSeparators(pasta);
    // Added before the length check, so it counts: with a limit of 60, a folder path of exactly 60
    // characters becomes 61 and is refused. A path that already ends in the separator, such as a
    // drive's root, does not get a second one.
    if (!texto.endsWith(QDir::separator()))
        texto += QDir::separator();
    // The box stops at its column's length and would keep the start of a
    // longer folder, which names another folder or none.
    if (ContaCaracteres(texto) > MaximoDeCaracteres(fotos)) {
        Dialogs::warning(QStringLiteral("O campo %1 aceita no máximo %2 caracteres, e o caminho da pasta escolhida tem"
                                        " %3:\n%4\nEscolha uma pasta de caminho mais curto.")
                             .arg(campoFotos->caption())
                             .arg(MaximoDeCaracteres(fotos))
                             .arg(ContaCaracteres(texto))
                             .arg(texto));
        return;
    }
    fotos->setText(texto);
}

// ---------------------------------------------------------------- buttons

void TfrmParametros::btnEditarParamentrosClick()
{
    // The row is checked here as well as through the button's state, since without one there is
    // nothing to update.
    if (m_editando || !m_temParametros)
        return;
    // The rows are not read again: what was typed on the open tabs before "Editar" stays in the
    // fields and is stored by the next "Salvar".
    m_editando = true;
    aplicaEstado();
}

// Checks first, writes after: a refused value returns false with the edit still open and nothing
// stored. True comes only after both rows are written and the screen has been loaded again.
bool TfrmParametros::btnSalvarParamentrosClick()
{
    if (!m_editando)
        return false;
    for (const Campo &c : m_campos) {
        // A locked field is not checked, as the person could not correct it and it could not take
        // the focus.
        if (!c.binding->widget()->isEnabled())
            continue;
        const QString problema = c.binding->problem();
        if (!problema.isEmpty()) {
            Dialogs::warning(problema);
            // The page comes forward before the focus is set, since a control on a hidden page
            // cannot take it. The checks below keep the same order.
            PageControl1->setCurrentWidget(abaDe(c.aba));
            c.binding->widget()->setFocus();
            return false;
        }
    }
    // The series of the notes the program issues, as the fiscal files carry
    // it: one they would write as another is refused here.
    {
        FieldBinding *serie = campo(QStringLiteral("serienf"));
        const QString recusa = RecusaTextoDosArquivos(serie->value().toString().trimmed(), QStringLiteral("\"Série:\""));
        if (!recusa.isEmpty()) {
            Dialogs::warning(recusa);
            PageControl1->setCurrentWidget(tsFiscais);
            serie->widget()->setFocus();
            return false;
        }
    }
    // The company registered as a supplier takes its negotiated sales back
    // on entry notes of this series, whose column holds fewer characters
    // than an exit note's: a series that cannot reach it is refused here,
    // never cut there (the entry would name a series no note carries).
    if (const qint64 fornecedor = campo(QStringLiteral("codFornec_empresa"))->value().toLongLong(); fornecedor > 0) {
        FieldBinding *serie = campo(QStringLiteral("serienf"));
        const QString texto = serie->value().toString().trimmed();
        const auto limite = Db::limiteTexto(QStringLiteral("nfentradas"), QStringLiteral("serie"));
        // The limit comes from the database, and the check is passed over when none is known or
        // when it counts bytes instead of characters. With a limit of 3, a series "ABCD" (4
        // characters) is refused and "ABC" goes through.
        if (limite && !limite->emBytes && ContaCaracteres(texto) > limite->maximo) {
            Dialogs::warning(QStringLiteral("A \"Série\" \"%1\" tem %2 caracteres, e a nota de entrada que traz de volta"
                                            " uma venda negociada (a empresa como fornecedor, \"Cód. Fornecedor\" %3)"
                                            " guarda %4: informe uma série de até %4 caracteres, ou deixe o \"Cód."
                                            " Fornecedor\" em 0.")
                                 .arg(texto)
                                 .arg(ContaCaracteres(texto))
                                 .arg(fornecedor)
                                 .arg(limite->maximo));
            PageControl1->setCurrentWidget(tsFiscais);
            serie->widget()->setFocus();
            return false;
        }
    }
    // The company's municipality, as the company register checks it: a code
    // of the IBGE table, of the company's state.
    if (m_temEmpresa) {
        FieldBinding *municipio = campo(QStringLiteral("codmuni_ibge_cont"));
        // The state is read at the moment of saving, as this screen has no field for it, and from
        // the company row that was loaded, which need not be the session's.
        const QString uf = Db::scalar(QStringLiteral("select uf from cadempresa where codempresa = ?"),
                                      {m_codEmpresaCadastro})
                               .toString();
        const QString recusa = RecusaMunicipio(municipio->value(), uf);
        if (!recusa.isEmpty()) {
            Dialogs::warning(recusa, QStringLiteral("Atenção"));
            PageControl1->setCurrentWidget(tsNFe);
            municipio->widget()->setFocus();
            return false;
        }
    }
    // An empty number of delivery days is stored as 0. This comes after the checks, so a refused
    // save does not change the field.
    if (FieldBinding *dias = campo(QStringLiteral("qtdediasentregaservico")); dias->isEmpty())
        dias->setValue(0);

    QStringList setsPar, setsEmp;
    QVariantList valoresPar, valoresEmp;
    // Writes every bound field, locked ones included, so a locked field puts back what it holds.
    // Each assignment and its value are added in the same pass, which keeps the question marks and
    // the bound values in step.
    for (const Campo &c : m_campos) {
        const QString set = Db::quoted(c.binding->column()) + QStringLiteral(" = ?");
        if (c.empresa) {
            setsEmp << set;
            valoresEmp << c.binding->value();
        } else {
            setsPar << set;
            valoresPar << c.binding->value();
        }
    }
    // The key goes last because the question mark of the "where" is the last one. With two columns
    // the statement has three marks, and the list holds value, value, key.
    valoresPar << m_codEmpresa;
    valoresEmp << m_codEmpresaCadastro;
    try {
        // Both updates share one transaction, so a failure in the company's row does not leave the
        // parameters changed alone.
        Db::emTransacao([&] {
            Db::exec(QStringLiteral("update cadparametos set %1 where codempresa = ?").arg(setsPar.join(QStringLiteral(", "))),
                     valoresPar);
            // With no company row there is nothing to update in cadempresa; the values gathered
            // for it are left unused.
            if (m_temEmpresa)
                Db::exec(QStringLiteral("update cadempresa set %1 where codempresa = ?").arg(setsEmp.join(QStringLiteral(", "))),
                         valoresEmp);
        });
    } catch (const Db::Error &e) {
        // The edit stays: the person may correct it and save again, or cancel.
        Dialogs::error(e.message());
        return false;
    }
    // The flag falls first because aplicaEstado reads it. Loading again then shows the values as
    // the database kept them, and the names that go with the codes.
    m_editando = false;
    carrega();
    aplicaEstado();
    Dialogs::information(QStringLiteral("Alterações salvas com sucesso."), QStringLiteral("Informação"));
    return true;
}

// Gives the edit up by reading both rows again. That also drops what was typed on the open tabs
// before "Editar" was pressed, because carrega overwrites every field.
void TfrmParametros::btnCancelarParametroClick()
{
    if (!m_editando)
        return;
    m_editando = false;
    carrega();
    aplicaEstado();
}

void TfrmParametros::btnSairParamentrosClick()
{
    reject();   // an edit not saved is lost
}

void TfrmParametros::sbConsultarDolarClick()
{
    // The screen is asked for by its name, so this class depends on the registry and not on that
    // form. The text must match the name the screen is registered under.
    ScreenRegistry::open(QStringLiteral("TfrmDolar"), this);
}
