/*
 * Runs the typing of one incoming goods invoice, from opening a draft to saving it and, when
 * allowed, posting it to stock. Novo obtains a transaction number, kept in m_numtransent, and
 * items are stored under it as they are added, so the grid and totals are read back from the
 * database instead of being kept here. m_fechada goes to "N" while the note accepts input.
 * Handlers run as fields lose focus, resolving typed codes into m_codfornec and m_codprod.
 * Business refusals arrive as Extrato::Recusa and become messages. Save or cancel must bring
 * m_numtransent to zero before the screen can close.
 */
#include "tfrmentmercadoria.h"

#include "shell/grupoopcoes.h"
#include "shell/campos.h"
#include "retornonegociado.h"
#include "tfrmprocnfnegociar.h"
#include "tfrmprocuracfop.h"
#include "tfrmprocurafornecedornota.h"
#include "tfrmproduraprodutosnf.h"

#include "shell/gradelista.h"
#include "platform/caixanumero.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textointeiro.h"
#include "shell/actioncatalog.h"
#include "shell/maskeddateedit.h"
#include "shell/screenregistry.h"
#include "shell/session.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <iterator>
#include <tuple>

namespace {

// Kinds of the "Tipo:" radio, in its order.
const QStringList kTipos = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("AB"),
                            QStringLiteral("AB"), QStringLiteral("EC"), QStringLiteral("CT")};
// Positions in RadioGroup1, which must stay in step with the captions given in the constructor and
// with kTipos. Index 3 has an entry in kTipos just to keep the later ones aligned:
// RadioGroup1Click sends it to iniciaRetorno before the list is read.
constexpr int kRetornoNegociado = 3;
constexpr int kCompra = 2;

// One document species: the caption shown in rgEspecie and the code that goes into the note's
// header. The radio works by position and the header by code, so the two are converted through
// kEspecies in both directions.
struct Especie
{
    // Accented UTF-8 text, so it has to be read with fromUtf8; the codes are plain ASCII and go
    // through the Latin-1 conversions.
    const char *titulo;
    const char *codigo;
};
// The row number is the item index of rgEspecie, because the constructor builds the captions by
// walking this table. Rows can be moved or inserted as long as the defaults keep being found
// through indiceEspecie: "NFE" is now row 17, but no code relies on that number.
const Especie kEspecies[] = {
    {"Autorização de Carregamento de Transporte", "ACT"},
    {"Bilhete de Passagem Aquaviário", "BPA"},
    {"Bilhete de Passagem Ferroviário", "BPF"},
    {"Bilhete de Passagem e Nota de Bagagem", "BPNB"},
    {"Bilhete de Passagem Rodoviário", "BPR"},
    {"Conhecimento Aéreo", "CA"},
    {"Cupom Fiscal", "CF"},
    {"Conhecimento de Transporte Avulso", "CTA"},
    {"Conhecimento de Transporte Aquaviário de Cargas", "CTAC"},
    {"Conhecimento de Transporte Ferroviário de Cargas", "CTFC"},
    {"Conhecimento de Transporte Rodoviário de Cargas", "CTRC"},
    {"Despacho de Transporte", "DT"},
    {"Manifesto de Cargas", "MC"},
    {"Mapa Resumo ECF", "MRE"},
    {"Notas Fiscal - Modelo 1", "NF1"},
    {"Notas Fiscal - Modelo 1A", "NF1A"},
    {"Notas Fiscal  Avulsa", "NFA"},
    {"Notas Fiscal  Eletrônica", "NFE"},
    {"Notas Fiscal - Conta de Energia Elétrica", "NFCEE"},
    {"Notas Fiscal de Produtor", "NFP"},
    {"Notas Fiscal Fatura", "NFF"},
    {"Notas Fiscal de Serviço de Comunicação", "NFSC"},
    {"Notas Fiscal de Serviço de Transporte", "NFST"},
    {"Notas Fiscal de Serviço de Telecomunicação", "NFSTC"},
    {"Notas Fiscal de Venda a Consumidor", "NFVC"},
    {"Order de Coleta de Cargas", "OCC"},
    {"Resumo de Movimento Diário", "RMC"},
};

// Turns a species code into its radio position by a linear search. The comparison is exact,
// including case: "NFE" gives 17, while "nfe" finds nothing.
int indiceEspecie(const QString &codigo)
{
    for (int i = 0; i < int(std::size(kEspecies)); ++i)
        if (codigo == QLatin1String(kEspecies[i].codigo))
            return i;
    // An unknown code falls back to the first row, "ACT", so the result is a valid index in every
    // case and callers need no check.
    return 0;
}

// Creates a text box and enrols it in the given list, which is m_entrada for the callers here.
// That list is what habilitaEntrada switches on and off and what limpa clears, so a box built
// without this helper takes part in neither. The parent widget owns the box; the list holds plain
// pointers.
QLineEdit *campo(QWidget *parent, const char *nome, QList<QWidget *> &entrada)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nome));
    entrada << e;
    return e;
}

// A decimal field of the items page: starts "0", a point or comma typed
// enters a comma.
QLineEdit *campoDecimal(QWidget *parent, const char *nome, QList<QWidget *> &entrada)
{
    QLineEdit *e = campo(parent, nome, entrada);
    e->setText(QStringLiteral("0"));
    InstalaFiltroDecimal(e);
    return e;
}

// The date counterpart of campo: enrols the box in the list, so that dates open and close together
// with the other inputs.
MaskedDateEdit *campoData(QWidget *parent, const char *nome, QList<QWidget *> &entrada)
{
    MaskedDateEdit *e = CampoData(parent, nome);
    entrada << e;
    return e;
}

// Gives an empty numeric box the "0" it started with. Text made up of spaces counts as empty, and
// anything else stays as typed, even if it is not a number.
void zeroSeVazio(QLineEdit *e)
{
    if (e->text().trimmed().isEmpty())
        e->setText(QStringLiteral("0"));
}

// A declared box that takes no more than `maior` (what a print of its
// value holds), keeping its rule and its name.
void limitaCampo(QLineEdit *e, double maior)
{
    // The rule and name already declared are read back, narrowed by the maximum and declared
    // again. The call therefore belongs after the box has received its name and its rule, as with
    // edtVlTotal and edtQt in the constructor.
    RegraNumero regra;
    QString nome;
    CampoNumeroDeclarado(e, &regra, &nome);
    DeclaraCampoNumero(e, regra.ate(maior), nome);
}

// A typed amount; false after a message naming the field when it does not read.
bool leValor(QLineEdit *e, const QString &nome, double &valor)
{
    // The box's own rule: money at the centavo unless it was declared with
    // more decimals.
    const LeituraNumero l = LeCampo(e, nome);
    // On failure valor is left untouched and the focus returns to the box, so a caller can simply
    // stop at the first false without showing a message of its own.
    if (!l.ok) {
        Dialogs::warning(l.mensagem);
        e->setFocus();
        return false;
    }
    valor = l.valor;
    return true;
}

} // namespace

// Builds both pages, declares for each numeric box its reading rule and the column it writes, and
// connects the handlers. The order within the declarations matters: boxes get their names and
// rules first and their upper limits afterwards. It ends with the screen idle, since no note
// exists until Novo is pressed.
TfrmEntMercadoria::TfrmEntMercadoria(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmEntMercadoria"));
    setWindowTitle(QStringLiteral("Entrada de Mercadoria"));
    resize(1180, 720);

    btnNovo = CriaBotao(Panel1, "btnNovo", QStringLiteral("&Novo"));
    btnSalvar = CriaBotao(Panel1, "btnSalvar", QStringLiteral("&Salvar"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("&Cancelar"));
    btnCadFornec = CriaBotao(Panel1, "btnCadFornec", QStringLiteral("Fornecedores"));
    SpeedButton1 = CriaBotao(Panel1, "SpeedButton1", QStringLiteral("Produtos"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *barra = new QHBoxLayout(Panel1);
    for (QPushButton *b : {btnNovo, btnSalvar, btnCancelar, btnCadFornec, SpeedButton1})
        barra->addWidget(b);
    barra->addStretch(1);
    barra->addWidget(btnSair);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(PageControl1);

    // ---- "Dados do Fornecedor"
    auto *pagina1 = new QWidget(PageControl1);
    pagina1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(pagina1, QStringLiteral("Dados do Fornecedor"));
    edtCodFornec = campo(pagina1, "edtCodFornec", m_entrada);
    InstalaFiltroNumero(edtCodFornec);
    // Named by hand because this box sits outside the dadosNota list, whose captions name the
    // numeric boxes of the invoice group further down.
    NomeiaCampoNumero(edtCodFornec, QStringLiteral("Código Fornecedor"));
    btnPesquisaFornecedor = new QPushButton(QStringLiteral("..."), pagina1);
    btnPesquisaFornecedor->setObjectName(QStringLiteral("btnPesquisaFornecedor"));
    btnPesquisaFornecedor->setAutoDefault(false);
    lblFantasia = Rotulo(pagina1, "lblFantasia");
    lblTransacao = Rotulo(pagina1, "lblTransacao");
    auto *linhaFornec = new QHBoxLayout;
    linhaFornec->addWidget(new QLabel(QStringLiteral("Código Fornecedor"), pagina1));
    linhaFornec->addWidget(edtCodFornec);
    linhaFornec->addWidget(btnPesquisaFornecedor);
    linhaFornec->addWidget(new QLabel(QStringLiteral("Nome Fantasia:"), pagina1));
    linhaFornec->addWidget(lblFantasia, 1);
    linhaFornec->addWidget(new QLabel(QStringLiteral("Transação"), pagina1));
    linhaFornec->addWidget(lblTransacao);

    auto *grpFornec = new QGroupBox(QStringLiteral("Dados do Fornecedor:"), pagina1);
    auto *formFornec = new QGridLayout(grpFornec);
    lblRazaoSocial = Rotulo(grpFornec, "lblRazaoSocial");
    lblEndereco = Rotulo(grpFornec, "lblEndereco");
    lblCidade = Rotulo(grpFornec, "lblCidade");
    lblBairro = Rotulo(grpFornec, "lblBairro");
    lblCep = Rotulo(grpFornec, "lblCep");
    lblIE = Rotulo(grpFornec, "lblIE");
    lblCNPJ = Rotulo(grpFornec, "lblCNPJ");
    lblContato = Rotulo(grpFornec, "lblContato");
    lblTelContato = Rotulo(grpFornec, "lblTelContato");
    const QList<QPair<QString, QLabel *>> dadosFornec = {
        {QStringLiteral("Razão Social:"), lblRazaoSocial}, {QStringLiteral("Endereço:"), lblEndereco},
        {QStringLiteral("Cidade:"), lblCidade},            {QStringLiteral("Bairro:"), lblBairro},
        {QStringLiteral("CEP:"), lblCep},                  {QStringLiteral("Inscrição Estadual:"), lblIE},
        {QStringLiteral("CNPJ:"), lblCNPJ},                {QStringLiteral("Contato:"), lblContato},
        {QStringLiteral("Tel. Contato:"), lblTelContato},
    };
    // Three caption and value pairs to a row: the row is i / 3 and the caption's column (i % 3) *
    // 2, with the value beside it. "Contato:" is i = 7, so it lands on row 2 with its caption in
    // column 2 and its value in column 3.
    for (int i = 0; i < dadosFornec.size(); ++i) {
        formFornec->addWidget(new QLabel(dadosFornec.at(i).first, grpFornec), i / 3, (i % 3) * 2);
        formFornec->addWidget(dadosFornec.at(i).second, i / 3, (i % 3) * 2 + 1);
    }

    auto *grpNota = new QGroupBox(QStringLiteral("Dados da Nota Fiscal:"), pagina1);
    auto *formNota = new QGridLayout(grpNota);
    edtNumNota = campo(grpNota, "edtNumNota", m_entrada);
    InstalaFiltroNumero(edtNumNota);
    edtDtEmissao = campoData(grpNota, "edtDtEmissao", m_entrada);
    edtSerie = campo(grpNota, "edtSerie", m_entrada);
    edtSerie->setMaxLength(kTamanhoSerieEntrada);
    edtDtEntrada = campoData(grpNota, "edtDtEntrada", m_entrada);
    edtNfCFOP = campo(grpNota, "edtNfCFOP", m_entrada);
    InstalaFiltroNumero(edtNfCFOP);
    edtNfCFOP->setMaxLength(5);
    lblDescCFOP = Rotulo(grpNota, "lblDescCFOP");
    lblPlanoContas = Rotulo(grpNota, "lblPlanoContas");
    edtVlTotal = campoDecimal(grpNota, "edtVlTotal", m_entrada);
    edtVlFrete = campoDecimal(grpNota, "edtVlFrete", m_entrada);
    edtVlDesp = campoDecimal(grpNota, "edtVlDesp", m_entrada);
    edtVlItens = campoDecimal(grpNota, "edtVlItens", m_entrada);
    edtVlDesconto = campoDecimal(grpNota, "edtVlDesconto", m_entrada);
    edtVlSeguro = campoDecimal(grpNota, "edtVlSeguro", m_entrada);
    edtChaveNFe = campo(grpNota, "edtChaveNFe", m_entrada);
    // Pasted as the DANFE prints it, in groups of four: the box keeps the
    // key's characters, and the save checks them.
    DeclaraCaixaChaveAcesso(edtChaveNFe, QStringLiteral("Chave NFe:"));
    lblContagemDigitos = Rotulo(grpNota, "lblContagemDigitos");
    lblContagemDigitos->setText(QStringLiteral("00"));
    edtDtUF = campoData(grpNota, "edtDtUF", m_entrada);
    // Created directly and not through campo, which keeps it out of m_entrada: enabling the inputs
    // must not open this box, as it belongs to the return of a negotiated sale alone. For the same
    // reason limpa has to clear it separately.
    edtNotaNegociar = new QLineEdit(grpNota);
    edtNotaNegociar->setObjectName(QStringLiteral("edtNotaNegociar"));
    edtNotaNegociar->setEnabled(false);
    const QList<QPair<QString, QWidget *>> dadosNota = {
        {QStringLiteral("Documento/NF"), edtNumNota},       {QStringLiteral("Emissão"), edtDtEmissao},
        {QStringLiteral("Série"), edtSerie},                {QStringLiteral("Entrada"), edtDtEntrada},
        {QStringLiteral("CFOP:"), edtNfCFOP},               {QString(), lblDescCFOP},
        {QStringLiteral("Plano de Contas"), lblPlanoContas}, {QStringLiteral("Vl Total NF:"), edtVlTotal},
        {QStringLiteral("Vl Frete"), edtVlFrete},           {QStringLiteral("Vl. Outras Despesas"), edtVlDesp},
        {QStringLiteral("Vl Itens"), edtVlItens},           {QStringLiteral("Vl. Desconto"), edtVlDesconto},
        {QStringLiteral("Vl. Seguro"), edtVlSeguro},        {QStringLiteral("Chave NFe:"), edtChaveNFe},
        {QStringLiteral("Contagem dos Dígitos:"), lblContagemDigitos},
        {QStringLiteral("Dt. Entrada UF:"), edtDtUF},       {QStringLiteral("Nº Nota Negociar:"), edtNotaNegociar},
    };
    for (int i = 0; i < dadosNota.size(); ++i) {
        formNota->addWidget(new QLabel(dadosNota.at(i).first, grpNota), i / 3, (i % 3) * 2);
        formNota->addWidget(dadosNota.at(i).second, i / 3, (i % 3) * 2 + 1);
    }
    NomeiaCaixasNumero(dadosNota);

    RadioGroup1 = new GrupoOpcoes("RadioGroup1", QStringLiteral("Tipo:"),
                                  {QStringLiteral("Simples Remessa"), QStringLiteral("Entrada Reguladora"),
                                   QStringLiteral("Compra de Mercadoria"), QStringLiteral("Retorno de Venda Negociada"),
                                   QStringLiteral("Consumo Interno"), QStringLiteral("Conhecimento de Transporte")},
                                  1, pagina1);
    RadioGroup1->setItemIndex(kCompra);
    rgTpPagamento = new GrupoOpcoes("rgTpPagamento", QStringLiteral("Tipo de Pagamento:"),
                                    {QStringLiteral("A vista"), QStringLiteral("A prazo")}, 1, pagina1);
    rgFrete = new GrupoOpcoes("rgFrete", QStringLiteral("Pagamento do Frete:"),
                              {QStringLiteral("Por conta do Emitente"), QStringLiteral("Por conta do Destinatário")}, 1,
                              pagina1);
    rgFrete->setItemIndex(1);
    QStringList especies;
    for (const Especie &e : kEspecies)
        especies << QString::fromUtf8(e.titulo);
    rgEspecie = new GrupoOpcoes("rgEspecie", QStringLiteral("Espécie do Documento:"), especies, 2, pagina1);
    rgEspecie->setItemIndex(indiceEspecie(QStringLiteral("NFE")));
    // The radio groups join the same list as the text boxes, so they are locked while no note is
    // open. limpa clears only the line edits of that list, so btnNovoClick sets the radio
    // positions itself.
    m_entrada << RadioGroup1 << rgTpPagamento << rgFrete << rgEspecie;

    auto *radios = new QVBoxLayout;
    radios->addWidget(RadioGroup1);
    radios->addWidget(rgTpPagamento);
    radios->addWidget(rgFrete);
    radios->addStretch(1);
    auto *baixo = new QHBoxLayout;
    baixo->addLayout(radios);
    baixo->addWidget(rgEspecie, 1);
    auto *layout1 = new QVBoxLayout(pagina1);
    layout1->addLayout(linhaFornec);
    layout1->addWidget(grpFornec);
    layout1->addWidget(grpNota);
    layout1->addLayout(baixo, 1);

    // ---- "Itens"
    auto *pagina2 = new QWidget(PageControl1);
    pagina2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(pagina2, QStringLiteral("Itens"));
    auto *grpImpostos = new QGroupBox(QStringLiteral("Impostos"), pagina2);
    auto *formImp = new QGridLayout(grpImpostos);
    edtBaseIcms = campoDecimal(grpImpostos, "edtBaseIcms", m_entrada);
    edtVlIcms = campoDecimal(grpImpostos, "edtVlIcms", m_entrada);
    edtBaseSt = campoDecimal(grpImpostos, "edtBaseSt", m_entrada);
    edtVlSt = campoDecimal(grpImpostos, "edtVlSt", m_entrada);
    edtAliqICMS = campoDecimal(grpImpostos, "edtAliqICMS", m_entrada);
    edtVlOutrasIcms = campoDecimal(grpImpostos, "edtVlOutrasIcms", m_entrada);
    edtVlIsentasIcms = campoDecimal(grpImpostos, "edtVlIsentasIcms", m_entrada);
    edtBaseIpi = campoDecimal(grpImpostos, "edtBaseIpi", m_entrada);
    edtVlIpi = campoDecimal(grpImpostos, "edtVlIpi", m_entrada);
    edtIsentasIpi = campoDecimal(grpImpostos, "edtIsentasIpi", m_entrada);
    edtOutrasIpi = campoDecimal(grpImpostos, "edtOutrasIpi", m_entrada);
    edtVlContSt = campoDecimal(grpImpostos, "edtVlContSt", m_entrada);
    edtBasePis = campoDecimal(grpImpostos, "edtBasePis", m_entrada);
    edtBaseCofins = campoDecimal(grpImpostos, "edtBaseCofins", m_entrada);
    edtVlStRecolher = campoDecimal(grpImpostos, "edtVlStRecolher", m_entrada);
    edtVlAntecipado = campoDecimal(grpImpostos, "edtVlAntecipado", m_entrada);
    const QList<QPair<QString, QLineEdit *>> impostos = {
        {QStringLiteral("Base de Cálculo:"), edtBaseIcms},      {QStringLiteral("Valor ICMS:"), edtVlIcms},
        {QStringLiteral("Base Substituição:"), edtBaseSt},      {QStringLiteral("Valor Substituição:"), edtVlSt},
        {QStringLiteral("Aliq. ICMS:"), edtAliqICMS},           {QStringLiteral("Vl. Outras ICMS:"), edtVlOutrasIcms},
        {QStringLiteral("Vl. Isentas ICMS:"), edtVlIsentasIcms}, {QStringLiteral("Base de Cálculo"), edtBaseIpi},
        {QStringLiteral("Valor IPI"), edtVlIpi},                {QStringLiteral("Isentas do IPI:"), edtIsentasIpi},
        {QStringLiteral("Outras do IPI:"), edtOutrasIpi},
        {QStringLiteral("Vl.Contábil Substituição:"), edtVlContSt},
        // The two values to pay in the last columns, under the long caption
        // of their line above: captions that long in two columns made the
        // group wider than a laptop at a large desktop font.
        {QStringLiteral("Base PIS:"), edtBasePis},              {QStringLiteral("Base Cofins:"), edtBaseCofins},
        {QStringLiteral("Vl. Subst. Recolher:"), edtVlStRecolher},
        {QStringLiteral("Vl. Antecipado a Recolher:"), edtVlAntecipado},
    };
    // The same layout with four pairs to a row. "Vl. Subst. Recolher:" is i = 14, giving row 3 and
    // columns 4 and 5. Inserting an entry in the middle shifts the following ones, so the two
    // values to pay would leave their place in the last columns.
    for (int i = 0; i < impostos.size(); ++i) {
        formImp->addWidget(new QLabel(impostos.at(i).first, grpImpostos), i / 4, (i % 4) * 2);
        formImp->addWidget(impostos.at(i).second, i / 4, (i % 4) * 2 + 1);
    }
    NomeiaCaixasNumero(impostos);
    // The note's ICMS rate, a share of its base: 150 would make an ICMS
    // larger than the base.
    DeclaraCampoNumero(edtAliqICMS, RegraNumero::percentual(2), QStringLiteral("Aliq. ICMS:"));
    // The columns the head's boxes write.
    const QList<QPair<QLineEdit *, const char *>> colunasCabecalho = {
        {edtVlTotal, "vltotalnf"},        {edtVlFrete, "vlfrete"},          {edtVlDesp, "vloutras"},
        {edtVlItens, "vlitens"},          {edtVlDesconto, "vldesconto"},    {edtVlSeguro, "vlseguro"},
        {edtBaseIcms, "bsicms"},          {edtVlIcms, "vlicms"},            {edtBaseSt, "bs_st"},
        {edtVlSt, "vl_st"},               {edtAliqICMS, "aliqicms"},        {edtVlOutrasIcms, "VlOutrasICMS"},
        {edtVlIsentasIcms, "VlIsentasICMS"}, {edtBaseIpi, "bsipi"},         {edtVlIpi, "vlipi"},
        {edtIsentasIpi, "VlIsentasIPI"},  {edtOutrasIpi, "VlOutrasIPI"},    {edtVlContSt, "VlContStRecolher"},
        {edtBasePis, "vlBasePIS"},        {edtBaseCofins, "vlBaseCofins"},  {edtVlStRecolher, "VlStRecolher"},
        {edtVlAntecipado, "VlAntecipadoREcolher"}, {edtNumNota, "numnota"}, {edtCodFornec, "codfornec"},
        {edtNfCFOP, "cfop"},
    };
    for (const auto &[caixa, coluna] : colunasCabecalho)
        DeclaraColunaNumero(caixa, QStringLiteral("nfentradas"), QLatin1String(coluna));
    // The note's totals and its ICMS base and value: a document's scale.
    for (QLineEdit *e : {edtVlTotal, edtVlItens, edtBaseIcms, edtVlIcms, edtBaseSt, edtVlSt})
        DeclaraTotalDeDocumento(e);
    // Has to follow the naming and the document-total declaration above, because limitaCampo
    // starts from whatever rule the box holds at this moment.
    limitaCampo(edtVlTotal, kMaiorValorNota);
    chkSubstRecolher = new QCheckBox(QStringLiteral("Tem Substituição a Recolher"), grpImpostos);
    chkSubstRecolher->setObjectName(QStringLiteral("chkSubstRecolher"));
    chkAntecipadoRecolher = new QCheckBox(QStringLiteral("Tem Antecipado a Recolher"), grpImpostos);
    chkAntecipadoRecolher->setObjectName(QStringLiteral("chkAntecipadoRecolher"));
    chkDiferencialAliq = new QCheckBox(QStringLiteral("Tem Diferencial de Alíquota"), grpImpostos);
    chkDiferencialAliq->setObjectName(QStringLiteral("chkDiferencialAliq"));
    m_entrada << chkSubstRecolher << chkAntecipadoRecolher << chkDiferencialAliq;
    // Rounds the division up to find the first row below the tax boxes: 16 entries give (16 + 3) /
    // 4 = 4, and the boxes fill rows 0 to 3. The check boxes take that row and the observation the
    // next one, so both move down by themselves if entries are added.
    const int linhaChk = (int(impostos.size()) + 3) / 4;
    formImp->addWidget(chkSubstRecolher, linhaChk, 0, 1, 2);
    formImp->addWidget(chkAntecipadoRecolher, linhaChk, 2, 1, 2);
    formImp->addWidget(chkDiferencialAliq, linhaChk, 4, 1, 2);
    edtMemo = new QPlainTextEdit(grpImpostos);
    edtMemo->setObjectName(QStringLiteral("edtMemo"));
    edtMemo->setMaximumHeight(48);
    m_entrada << edtMemo;
    formImp->addWidget(new QLabel(QStringLiteral("Observação:"), grpImpostos), linhaChk + 1, 0);
    formImp->addWidget(edtMemo, linhaChk + 1, 1, 1, 7);

    auto *grpProduto = new QGroupBox(QStringLiteral("Dados do Produto:"), pagina2);
    auto *formProd = new QGridLayout(grpProduto);
    // Carries no digits-only filter, unlike the supplier's code, because the column searched
    // depends on the parameter tipoPesqPedido and the typed text is compared with it as it stands.
    edtCodProd = campo(grpProduto, "edtCodProd", m_entrada);
    edtCodProd->setToolTip(
        QStringLiteral("Nesse campo deve ser digitado somente código de itens que são mecadorias para revenda"));
    btnPesquisaProduto = new QPushButton(QStringLiteral("..."), grpProduto);
    btnPesquisaProduto->setObjectName(QStringLiteral("btnPesquisaProduto"));
    btnPesquisaProduto->setAutoDefault(false);
    lblDescProd = Rotulo(grpProduto, "lblDescProd");
    edtQt = campo(grpProduto, "edtQt", m_entrada);
    edtQt->setText(QStringLiteral("0"));
    InstalaFiltroQuantidade(edtQt);
    edtPrUnit = campoDecimal(grpProduto, "edtPrUnit", m_entrada);
    // A purchase's unit price may carry tenths of a centavo. Money, but the
    // entry's item boxes take a typed point as their comma, the price as the
    // rates beside it ("12.500" is 12,5): the clerk keys the supplier's note
    // with the keypad.
    RegraNumero preco = RegraNumero::valor(4);
    preco.pontoDecimal = true;
    DeclaraCampoNumero(edtPrUnit, preco, QStringLiteral("Preço:"));
    edtDesc = campoDecimal(grpProduto, "edtDesc", m_entrada);
    edtCfop = campo(grpProduto, "edtCfop", m_entrada);
    InstalaFiltroNumero(edtCfop);
    edtCfop->setMaxLength(5);
    edtFrete = campoDecimal(grpProduto, "edtFrete", m_entrada);
    edtIpi = campoDecimal(grpProduto, "edtIpi", m_entrada);
    edtIcms = campoDecimal(grpProduto, "edtIcms", m_entrada);
    edtPis = campoDecimal(grpProduto, "edtPis", m_entrada);
    edtSubst = campoDecimal(grpProduto, "edtSubst", m_entrada);
    edtCofins = campoDecimal(grpProduto, "edtCofins", m_entrada);
    edtAntecip = campoDecimal(grpProduto, "edtAntecip", m_entrada);
    edtDifAliq = campoDecimal(grpProduto, "edtDifAliq", m_entrada);
    formProd->addWidget(new QLabel(QStringLiteral("Código Produto:"), grpProduto), 0, 0);
    formProd->addWidget(edtCodProd, 0, 1);
    formProd->addWidget(btnPesquisaProduto, 0, 2);
    formProd->addWidget(lblDescProd, 0, 3, 1, 9);
    const QList<QPair<QString, QLineEdit *>> itemCampos = {
        {QStringLiteral("Quantidade:"), edtQt}, {QStringLiteral("Preço:"), edtPrUnit},
        {QStringLiteral("% Desc"), edtDesc},    {QStringLiteral("CFOP:"), edtCfop},
        {QStringLiteral("% Frete:"), edtFrete}, {QStringLiteral("% IPI:"), edtIpi},
        {QStringLiteral("% ICMS:"), edtIcms},   {QStringLiteral("% Pis"), edtPis},
        {QStringLiteral("% ST"), edtSubst},     {QStringLiteral("% Cofins"), edtCofins},
        {QStringLiteral("Antecip."), edtAntecip}, {QStringLiteral("% Dif. Alíquota:"), edtDifAliq},
    };
    // The rates keep more decimals than money: declared as the writer reads
    // them, named by their captions.
    for (QLineEdit *taxa : {edtDesc, edtFrete, edtIpi, edtIcms, edtPis, edtSubst, edtCofins, edtAntecip, edtDifAliq})
        for (const auto &[rotulo, edit] : itemCampos)
            if (edit == taxa)
                DeclaraCampoNumero(taxa, RegraTaxaItem(rotulo), rotulo);
    NomeiaCaixasNumero(itemCampos);
    // The columns the item's boxes write (the freight's rate is kept only as
    // its value).
    const QList<QPair<QLineEdit *, const char *>> colunasItem = {
        {edtQt, "qtent"},        {edtPrUnit, "prcompra"}, {edtDesc, "aliqdesc"},       {edtIpi, "aliqipi"},
        {edtIcms, "aliqicms"},   {edtPis, "AliqPIS"},     {edtSubst, "aliqst"},        {edtCofins, "AliqCofins"},
        {edtAntecip, "AliqAntecip"}, {edtDifAliq, "DiferencialAliq"}, {edtCfop, "cfop"},
    };
    for (const auto &[caixa, coluna] : colunasItem)
        DeclaraColunaNumero(caixa, QStringLiteral("nfentradasitens"), QLatin1String(coluna));
    // Placed after NomeiaCaixasNumero so that the quantity's caption is already declared and
    // survives when limitaCampo declares the box again.
    limitaCampo(edtQt, kMaiorQuantidadeItem);
    // Six items to a band, each with its caption on one grid row and its box on the next, both two
    // columns wide. Row 0 belongs to the product code. "% ST" is i = 8: caption on row 3, box on
    // row 4, starting at column 4. Twelve items end on row 4, which is why the recolhimento groups
    // below start at row 5.
    for (int i = 0; i < itemCampos.size(); ++i) {
        formProd->addWidget(new QLabel(itemCampos.at(i).first, grpProduto), 1 + i / 6 * 2, i % 6 * 2, 1, 2);
        formProd->addWidget(itemCampos.at(i).second, 2 + i / 6 * 2, i % 6 * 2, 1, 2);
    }
    RadioGroup2 = new GrupoOpcoes("RadioGroup2", QStringLiteral("Tipo de Recolhimento:"),
                                  {QStringLiteral("Não há"), QStringLiteral("Substiruição Tributária"),
                                   QStringLiteral("Antecipado"), QStringLiteral("Diferencial de Alíquota")},
                                  2, grpProduto);
    RadioGroup3 = new GrupoOpcoes("RadioGroup3", QStringLiteral("Tipo de Recolhimento:"),
                                  {QStringLiteral("Agregação"), QStringLiteral("Pauta Fiscal")}, 1, grpProduto);
    m_entrada << RadioGroup2 << RadioGroup3;
    btnAdicionaItem = new QPushButton(QStringLiteral("Adiciona Item"), grpProduto);
    btnAdicionaItem->setObjectName(QStringLiteral("btnAdicionaItem"));
    btnAdicionaItem->setAutoDefault(false);
    formProd->addWidget(RadioGroup2, 5, 0, 1, 6);
    formProd->addWidget(RadioGroup3, 5, 6, 1, 3);
    formProd->addWidget(btnAdicionaItem, 5, 9, 1, 3);

    DBGrid_Produtos = new GradeLista(pagina2);
    DBGrid_Produtos->setObjectName(QStringLiteral("DBGrid_Produtos"));
    // The first text of each column is a field name of the query in carregaItens, aliases included
    // ("codigo" is the configured code column). A name changed on one side has to be changed on
    // the other.
    DBGrid_Produtos->setColunas({{QStringLiteral("codigo"), QStringLiteral("Código")},
                                 {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                                 {QStringLiteral("und"), QStringLiteral("UND")},
                                 {QStringLiteral("qtent"), QStringLiteral("Qtde."), QStringLiteral("##,##0.0")},
                                 {QStringLiteral("prcompra"), QStringLiteral("Vlr. Unit."), QStringLiteral("##,##0.00")},
                                 {QStringLiteral("aliqdesc"), QStringLiteral("Desc. %")},
                                 {QStringLiteral("aliqicms"), QStringLiteral("ICMS %")},
                                 {QStringLiteral("aliqipi"), QStringLiteral("IPI %")},
                                 {QStringLiteral("vltotalnf"), QStringLiteral("Vlr. Total"), QStringLiteral("##,##0.00")}});
    auto *popup = new QMenu(DBGrid_Produtos);
    Excluiritemdanotafiscal1 = popup->addAction(QStringLiteral("Excluir item da nota fiscal"));
    Excluiritemdanotafiscal1->setObjectName(QStringLiteral("Excluiritemdanotafiscal1"));
    DBGrid_Produtos->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view Qt reports this position in the coordinates of the viewport, so it is
    // mapped from the viewport and not from the grid itself; otherwise the menu would open
    // displaced by the header and frame.
    connect(DBGrid_Produtos, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint &p) { popup->popup(DBGrid_Produtos->viewport()->mapToGlobal(p)); });
    lblTotalNota = Rotulo(pagina2, "lblTotalNota");
    lblTotalItens = Rotulo(pagina2, "lblTotalItens");
    lblDescontos = Rotulo(pagina2, "lblDescontos");
    auto *totais = new QHBoxLayout;
    totais->addWidget(new QLabel(QStringLiteral("Total da Nota:"), pagina2));
    totais->addWidget(lblTotalNota);
    totais->addSpacing(16);
    totais->addWidget(new QLabel(QStringLiteral("Total dos Itens:"), pagina2));
    totais->addWidget(lblTotalItens);
    totais->addSpacing(16);
    totais->addWidget(new QLabel(QStringLiteral("Descontos:"), pagina2));
    totais->addWidget(lblDescontos);
    totais->addStretch(1);
    auto *layout2 = new QVBoxLayout(pagina2);
    layout2->addWidget(grpImpostos);
    layout2->addWidget(grpProduto);
    layout2->addWidget(new QLabel(QStringLiteral("Itens da Nota Fiscal:"), pagina2));
    layout2->addWidget(DBGrid_Produtos, 1);
    layout2->addLayout(totais);

    // ---- handlers
    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    // The main window's supplier and product registers, with their rights.
    for (const auto &[botao, acao] : {std::pair{btnCadFornec, "CadForncedor"}, std::pair{SpeedButton1, "CadProduto"}}) {
        // An action missing from the catalogue yields a null definition: the button then stays
        // disabled and gets no connection. These two buttons are outside m_entrada, so the user's
        // rights decide their state whether or not a note is open.
        const ActionDef *def = ActionCatalog::definition(QString::fromLatin1(acao));
        botao->setEnabled(def && PerfilPermite(def->rightColumn, Session::CodUsuario));
        if (def)
            connect(botao, &QPushButton::clicked, this,
                    [this, tela = def->screen] { ScreenRegistry::open(tela, this); });
    }
    // Listens to clicks; code that moves the radio by itself and needs the note's type changed
    // calls RadioGroup1Click explicitly, as iniciaRetorno does after a refusal.
    connect(RadioGroup1, &GrupoOpcoes::clicked, this, [this] { RadioGroup1Click(); });
    connect(btnPesquisaFornecedor, &QPushButton::clicked, this, [this] { btnPesquisaFornecedorClick(); });
    connect(btnPesquisaProduto, &QPushButton::clicked, this, [this] { btnPesquisaProdutoClick(); });
    connect(btnAdicionaItem, &QPushButton::clicked, this, [this] { btnAdicionaItemClick(); });
    connect(Excluiritemdanotafiscal1, &QAction::triggered, this, [this] { Excluiritemdanotafiscal1Click(); });
    connect(edtChaveNFe, &QLineEdit::textChanged, this, [this] { edtChaveNFeChange(); });
    // Validation hangs on leaving a field. A setText made by code does not move the focus, so the
    // methods that fill a box from a search load the related data themselves.
    AoSairDoCampo(edtCodFornec, [this](QWidget *) { edtCodFornecExit(); });
    AoSairDoCampo(edtNfCFOP, [this](QWidget *) { edtNfCFOPExit(); });
    AoSairDoCampo(edtNumNota, [this](QWidget *) { edtNumNotaExit(); });
    AoSairDoCampo(edtSerie, [this](QWidget *) { edtSerieExit(); });
    AoSairDoCampo(edtDtEmissao, [this](QWidget *) { edtDtEmissaoExit(); });
    AoSairDoCampo(edtAliqICMS, [this](QWidget *) { edtAliqICMSExit(); });
    AoSairDoCampo(edtBaseIcms, [this](QWidget *) { edtBaseIcmsExit(); });
    AoSairDoCampo(edtVlIsentasIcms, [this](QWidget *) { zeroSeVazio(edtVlIsentasIcms); });
    AoSairDoCampo(edtCodProd, [this](QWidget *) { edtCodProdExit(); });
    AoSairDoCampo(edtCfop, [this](QWidget *) { edtCfopExit(); });
    AoSairDoCampo(edtNotaNegociar, [this](QWidget *) { edtNotaNegociarExit(); });
    for (QLineEdit *e : {edtBaseSt, edtVlOutrasIcms, edtVlSt, edtVlTotal, edtVlFrete, edtVlDesp, edtVlItens,
                         edtVlDesconto, edtVlSeguro, edtQt, edtPrUnit, edtFrete, edtIpi, edtIcms, edtPis, edtSubst,
                         edtCofins, edtAntecip})
        AoSairDoCampo(e, [e](QWidget *) { zeroSeVazio(e); });
    // Checks the add button again at this point of the item's typing. It opens when the note
    // accepts input and a product has been resolved; after an item is added m_codprod is 0, so
    // passing through this box again cannot reopen it.
    AoSairDoCampo(edtDesc, [this](QWidget *) {
        zeroSeVazio(edtDesc);
        btnAdicionaItem->setEnabled(notaAberta() && m_codprod > 0);
    });
    // The last rate of the item leads on to the add button, so an item can be typed and confirmed
    // from the keyboard. Nothing is forced when no next widget is given or the button is closed.
    AoSairDoCampo(edtDifAliq, [this](QWidget *proximo) {
        zeroSeVazio(edtDifAliq);
        if (proximo && btnAdicionaItem->isEnabled())
            btnAdicionaItem->setFocus();
    });

    // Opening: idle, only "Novo" and "Sair".
    m_parametros = LeParametrosEntrada();
    // The account comes from the entry parameters and is just displayed. When the code has no row
    // in cadcontagerencial the label stays blank and the screen still opens.
    const auto conta = Db::first(QStringLiteral("SELECT codconta, descricao FROM cadcontagerencial WHERE codconta = ?"),
                                 {m_parametros.contcompramercadoria});
    if (conta)
        lblPlanoContas->setText(QStringLiteral("%1 - %2").arg(conta->value(0).toString(), conta->value(1).toString()));
    PageControl1->setCurrentIndex(0);
    habilitaEntrada(false);
}

// Switches the screen between its two states: inputs, Salvar and Cancelar open with Novo and Sair
// closed, or the reverse. It changes widgets alone; m_numtransent and m_fechada are set by the
// callers. Passing true also undoes the locks placed on the number, series, supplier and type
// during the previous note, since these boxes are in m_entrada.
void TfrmEntMercadoria::habilitaEntrada(bool on)
{
    for (QWidget *w : std::as_const(m_entrada))
        w->setEnabled(on);
    btnNovo->setEnabled(!on);
    btnSair->setEnabled(!on);
    btnCancelar->setEnabled(on);
    btnSalvar->setEnabled(on);
    btnPesquisaFornecedor->setEnabled(on);
    btnPesquisaProduto->setEnabled(on);
    // Closed in both states: even on an open note the button waits for a product, and
    // edtCodProdExit opens it once the code has been found.
    btnAdicionaItem->setEnabled(false);
    // Open only while a return of a negotiated sale is typed.
    edtNotaNegociar->setEnabled(false);
    // Must come after the loop above, which has just enabled these three boxes along with the
    // others. It also has to run after limpa when a note begins, so the zero written here is the
    // last value they receive.
    if (on && (m_parametros.regrecolhimento == QLatin1String("7") || m_parametros.regrecolhimento == QLatin1String("8"))) {
        // No ICMS, PIS or COFINS credit on purchases in these regimes.
        for (QLineEdit *e : {edtIcms, edtPis, edtCofins}) {
            e->setText(QStringLiteral("0"));
            e->setEnabled(false);
        }
    }
}

// Empties the typed fields, the labels, the grid and the remembered codes. It leaves
// m_numtransent, m_fechada and the radio positions alone, so those are up to the caller. The first
// loop blanks the line edits, and the second puts "0" back in the numeric ones, which would
// otherwise be read as empty.
void TfrmEntMercadoria::limpa()
{
    for (QWidget *w : std::as_const(m_entrada)) {
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->clear();
    }
    for (QLineEdit *e : {edtVlTotal, edtVlFrete, edtVlDesp, edtVlItens, edtVlDesconto, edtVlSeguro, edtBaseIcms,
                         edtVlIcms, edtBaseSt, edtVlSt, edtAliqICMS, edtVlOutrasIcms, edtVlIsentasIcms, edtBaseIpi,
                         edtVlIpi, edtIsentasIpi, edtOutrasIpi, edtVlContSt, edtVlStRecolher, edtVlAntecipado,
                         edtBasePis, edtBaseCofins, edtQt, edtPrUnit, edtDesc, edtFrete, edtIpi, edtIcms, edtPis,
                         edtSubst, edtCofins, edtAntecip, edtDifAliq})
        e->setText(QStringLiteral("0"));
    edtMemo->clear();
    for (QCheckBox *c : {chkSubstRecolher, chkAntecipadoRecolher, chkDiferencialAliq})
        c->setChecked(false);
    for (QLabel *l : {lblFantasia, lblTransacao, lblRazaoSocial, lblEndereco, lblCidade, lblBairro, lblCep, lblIE,
                      lblCNPJ, lblContato, lblTelContato, lblDescCFOP, lblDescProd, lblTotalNota, lblTotalItens,
                      lblDescontos})
        l->clear();
    DBGrid_Produtos->limpa();
    edtNotaNegociar->clear();
    // These must fall together with the text. leCabecalho prefers m_numnota to the box, so a
    // number left over from the previous note would be taken for the new one, and a leftover
    // m_numtranssaidaNegociar would satisfy the check made on saving a return.
    m_numnota = 0;
    m_codfornec = 0;
    m_codprod = 0;
    m_numnotaNegociar = 0;
    m_numtranssaidaNegociar = 0;
}

// Starts a note: obtains the transaction, clears the screen, sets the defaults and opens the
// inputs. The defaults are a purchase, paid "A vista", freight on the recipient, species "NFE" and
// today's date for both entry dates.
void TfrmEntMercadoria::btnNovoClick()
{
    m_fechada = QStringLiteral("N");
    m_parametros = LeParametrosEntrada();
    int k = 0;
    try {
        // Asked for before anything on the screen is touched. If it is refused, m_numtransent has
        // not received a number, so closeEvent lets the close() below go through.
        k = m_notas.Inicia();
    } catch (const Extrato::Recusa &e) {
        m_fechada = QStringLiteral("S");
        Dialogs::error(e.mensagem(), QStringLiteral("Atenção"));
        close();
        return;
    }
    // Comes before the transaction label and the dates are filled, because it blanks that label
    // and the boxes it finds in m_entrada.
    limpa();
    m_numtransent = k;
    lblTransacao->setText(QString::number(k));
    const QDate hoje = Clock::today();
    edtDtEntrada->setDate(hoje);
    edtDtUF->setDate(hoje);
    PageControl1->setCurrentIndex(0);
    RadioGroup1->setItemIndex(kCompra);
    rgTpPagamento->setItemIndex(0);
    rgFrete->setItemIndex(1);
    rgEspecie->setItemIndex(indiceEspecie(QStringLiteral("NFE")));
    RadioGroup2->setItemIndex(0);
    RadioGroup3->setItemIndex(0);
    habilitaEntrada(true);
    // The return of a negotiated sale needs the exit invoices' numbering and copy.
    RadioGroup1->botao(kRetornoNegociado)->setEnabled(RetornoNegociado::Disponivel());
    // The labels were blanked by limpa; with no items stored under the transaction the three
    // totals show as zero.
    atualizaTotais();
    edtCodFornec->setFocus();
}

// Records the chosen type on the open note as soon as it is clicked, without waiting for the save.
// Choosing the return of a negotiated sale takes another route, because it also fills in and locks
// part of the header.
void TfrmEntMercadoria::RadioGroup1Click()
{
    if (m_numtransent <= 0 || !notaAberta())
        return;
    const int i = RadioGroup1->itemIndex();
    if (i == kRetornoNegociado) {
        iniciaRetorno();
        return;
    }
    // The radio reports a negative index when nothing is selected, and kTipos.at() requires an
    // index within the list.
    if (i < 0 || i >= kTipos.size())
        return;
    try {
        m_notas.MudaTipo(m_numtransent, kTipos.at(i));
    } catch (const Extrato::Recusa &e) {
        Dialogs::warning(e.mensagem());
    }
}

// The radio itself is the record of this mode; there is no separate flag. That holds because
// iniciaRetorno disables the group once the return has begun, so the answer cannot change before
// the save.
bool TfrmEntMercadoria::retornoNegociado() const
{
    return RadioGroup1->itemIndex() == kRetornoNegociado;
}

// Turns the open note into a return of a negotiated sale. Number, series and supplier come from
// RetornoNegociado::Inicia instead of the keyboard, and what remains to be typed here is the exit
// note being returned. The type is locked at the end, so leaving this mode means saving or
// cancelling.
void TfrmEntMercadoria::iniciaRetorno()
{
    RetornoNegociado::Parametros p;
    try {
        p = RetornoNegociado::Inicia(m_numtransent);
    } catch (const Extrato::Recusa &e) {
        Dialogs::warning(e.mensagem(), QStringLiteral("Atenção"));
        // After a refusal the radio goes back to a purchase, and the handler is called so that the
        // stored type follows the radio. With kCompra it takes the ordinary branch, so it does not
        // come back here.
        RadioGroup1->setItemIndex(kCompra);
        RadioGroup1Click();
        return;
    }
    // The number and seal shown are the counter's next ones; the save takes
    // them for good, under a lock, so two returns never share a number.
    m_numnota = p.numnota;
    edtNumNota->setText(QString::number(p.numnota));
    edtSerie->setText(p.serie);
    edtCodFornec->setText(QString::number(p.codFornecEmpresa));
    carregaFornecedor(p.codFornecEmpresa);
    Dialogs::information(QStringLiteral("Você terá que informar o número da nota de saída da venda a negociar."),
                         QStringLiteral("Atenção"));
    edtNotaNegociar->setEnabled(true);
    edtNotaNegociar->setFocus();
    // The supplier is locked when the code was actually found. If carregaFornecedor left
    // m_codfornec at 0 the box and its search stay open, otherwise there would be no way to give
    // the note a supplier, which adding items requires.
    if (m_codfornec > 0) {
        edtCodFornec->setEnabled(false);
        btnPesquisaFornecedor->setEnabled(false);
    }
    edtNumNota->setEnabled(false);
    edtSerie->setEnabled(false);
    RadioGroup1->setEnabled(false);
}

// Validates the exit note to be returned when its box loses focus. Since a return cannot go on
// without it, an unusable number leaves two choices: correct it now or start cancelling the entry.
void TfrmEntMercadoria::edtNotaNegociarExit()
{
    if (!notaAberta() || !retornoNegociado() || m_numtransent <= 0)
        return;
    bool ok = false;
    const int numero = edtNotaNegociar->text().trimmed().toInt(&ok);
    if (!ok || numero <= 0) {
        if (Dialogs::question(QStringLiteral("Número informado incorreto. Não posso continuar sem que o conserte."
                                             " Deseja consertar agora?"),
                              QStringLiteral("Atenção")))
            edtNotaNegociar->setFocus();
        else
            btnCancelarClick();
        return;
    }
    // Leaving the box again with the number already accepted ends here, so the choice is not
    // repeated. The transaction is tested as well, because the number alone does not prove that a
    // note was chosen.
    if (numero == m_numnotaNegociar && m_numtranssaidaNegociar > 0)
        return;
    const QList<QSqlRecord> notas = RetornoNegociado::NotasANegociar(m_numtransent, numero);
    if (notas.isEmpty()) {
        if (Dialogs::question(QStringLiteral("Não foi encontrada a nota desejada deseja procurar em uma lista?"),
                              QStringLiteral("Atenção")))
            procuraNotaNegociar();
        // The note keeps the exit note it names, whatever was typed.
        edtNotaNegociar->setText(m_numnotaNegociar > 0 ? QString::number(m_numnotaNegociar) : QString());
        // The box is rewritten from the member after the search, whatever its outcome: a newly
        // chosen number, the earlier one if the list was dismissed, or blank if nothing was chosen
        // or the entry was cancelled meanwhile.
        return;
    }
    NotaNegociarEscolhida(numero, notas.first().value(QStringLiteral("numtranssaida")).toLongLong());
}

// Lets the exit note be picked from a list. Together with NotaNegociarEscolhida it forms a loop: a
// note that was already returned leads back here, until one is accepted, the list is dismissed or
// the user gives up.
void TfrmEntMercadoria::procuraNotaNegociar()
{
    TfrmProcNfNEgociar procura(this, m_numtransent);
    if (procura.exec() != QDialog::Accepted)
        return;
    const QSqlRecord r = procura.escolhida();
    if (!r.isEmpty())
        NotaNegociarEscolhida(r.value(QStringLiteral("numnota")).toInt(),
                              r.value(QStringLiteral("numtranssaida")).toLongLong());
}

// Both ways of choosing, the typed number and the list, end here. The two members and the box are
// set after EscolheNota has accepted the note, so a refusal or an already returned note leaves the
// earlier choice in force.
void TfrmEntMercadoria::NotaNegociarEscolhida(int numnota, qint64 numtranssaida)
{
    RetornoNegociado::Escolha escolha;
    try {
        escolha = RetornoNegociado::EscolheNota(m_numtransent, numnota, numtranssaida);
    } catch (const Extrato::Recusa &e) {
        Dialogs::warning(e.mensagem());
        return;
    }
    if (escolha == RetornoNegociado::Escolha::JaRetornada) {
        if (Dialogs::question(QStringLiteral("Esta nota a negociar informada já foi feito o retorno dela. Deseja"
                                             " escolher outra nota agora?"),
                              QStringLiteral("Atenção")))
            procuraNotaNegociar();
        else
            btnCancelarClick();
        return;
    }
    // The number is for display and for recognising a repeated entry; the transaction is what
    // btnSalvarClick requires to be above zero. They are set as a pair so that they refer to the
    // same exit note.
    m_numnotaNegociar = numnota;
    m_numtranssaidaNegociar = numtranssaida;
    edtNotaNegociar->setText(QString::number(numnota));
}

// Shows a supplier's data and settles m_codfornec, which the other methods take as proof that the
// supplier exists. An unknown code is not an error here: the labels go blank and m_codfornec
// becomes 0, which callers test.
void TfrmEntMercadoria::carregaFornecedor(int codfornec)
{
    const auto f = Db::first(QStringLiteral("SELECT codfornec, fornecedor, fantasia, endereco, cidade, bairro, cep, ie,"
                                            " cgc, contato, telcontato FROM cadfornec WHERE codfornec = ?"),
                             {codfornec});
    // Answers with an empty text when the query found no row, so the same lines both fill the
    // labels and wipe what a previous supplier left in them.
    const auto texto = [&f](const char *c) { return f ? f->value(QString::fromLatin1(c)).toString() : QString(); };
    lblRazaoSocial->setText(texto("fornecedor"));
    lblFantasia->setText(texto("fantasia"));
    lblEndereco->setText(texto("endereco"));
    lblCidade->setText(texto("cidade"));
    lblBairro->setText(texto("bairro"));
    lblCep->setText(texto("cep"));
    lblIE->setText(texto("ie"));
    lblCNPJ->setText(texto("cgc"));
    lblContato->setText(texto("contato"));
    lblTelContato->setText(texto("telcontato"));
    // Taken from the row found and not from the argument, so a code that is not in cadfornec
    // cannot pass as valid.
    m_codfornec = f ? f->value(0).toInt() : 0;
}

void TfrmEntMercadoria::edtCodFornecExit()
{
    if (!notaAberta())
        return;
    zeroSeVazio(edtCodFornec);
    bool ok = false;
    const int cod = edtCodFornec->text().trimmed().toInt(&ok);
    // Text that is not a whole number, or is too large for an int, is searched as code 0. If that
    // finds no supplier, the labels are cleared and the search window opens.
    carregaFornecedor(ok ? cod : 0);
    if (m_codfornec == 0)
        btnPesquisaFornecedorClick();
}

void TfrmEntMercadoria::btnPesquisaFornecedorClick()
{
    TfrmProcuraFornecedorNota procura(this);
    procura.exec();
}

// Takes a supplier chosen outside the code box. Writing the text does not run the exit handler, so
// the data are loaded here; without that m_codfornec would keep the previous supplier.
void TfrmEntMercadoria::FornecedorEscolhido(int codfornec)
{
    edtCodFornec->setText(QString::number(codfornec));
    carregaFornecedor(codfornec);
}

void TfrmEntMercadoria::edtNfCFOPExit()
{
    if (!notaAberta())
        return;
    zeroSeVazio(edtNfCFOP);
    const auto cfop = Db::first(QStringLiteral("SELECT descricao FROM cadcfop WHERE cfop = ?"),
                                {edtNfCFOP->text().trimmed().toInt()});
    lblDescCFOP->setText(cfop ? cfop->value(0).toString() : QString());
    if (!cfop
        && Dialogs::question(
            QStringLiteral("Este CFOP não foi encontrado em nossos registros. Deseja pesquisá-lo em uma lista?"),
            QStringLiteral("Atenção"))) {
        TfrmProcuraCFOP procura(this);
        procura.exec();
    }
    // Copied after the search has closed, so a CFOP picked there reaches the item as well. Each
    // time the header's box is left the item's CFOP is overwritten, so one that differs from the
    // header's has to be typed afterwards.
    edtCfop->setText(edtNfCFOP->text());
}

void TfrmEntMercadoria::CFOPEscolhido(const QString &cfop)
{
    edtNfCFOP->setText(cfop);
    const auto r = Db::first(QStringLiteral("SELECT descricao FROM cadcfop WHERE cfop = ?"), {cfop.toInt()});
    lblDescCFOP->setText(r ? r->value(0).toString() : QString());
}

void TfrmEntMercadoria::edtNumNotaExit()
{
    // A disabled box means the number is already fixed, by a return or by the first item, and must
    // not be validated or replaced here.
    if (!notaAberta() || !edtNumNota->isEnabled())
        return;
    bool ok = false;
    // The conversion also fails for a number above 2147483647, which then gets the same message as
    // a blank or zero one.
    const int numero = edtNumNota->text().trimmed().toInt(&ok);
    if (!ok || numero <= 0) {
        Dialogs::error(QStringLiteral("Por favor, digite um valor válido para o campo de número de nota fiscal"),
                       QStringLiteral("Atenção!"));
        edtNumNota->setFocus();
        return;
    }
    // Of the species chosen and the key pasted so far (the save asks again
    // with everything typed).
    if (m_codfornec > 0 && !edtSerie->text().trimmed().isEmpty()
        && m_notas.NumeroEmUso(m_numtransent, m_codfornec, numero, edtSerie->text(),
                               QString::fromLatin1(kEspecies[std::max(0, rgEspecie->itemIndex())].codigo),
                               edtChaveNFe->text()))
        Dialogs::warning(QStringLiteral("Já existe uma nota de entrada com o número %1, série %2, deste fornecedor.")
                             .arg(numero)
                             .arg(edtSerie->text().trimmed()));
    edtCodFornec->setEnabled(false);
    btnPesquisaFornecedor->setEnabled(false);
    // From here on leCabecalho uses this copy in preference to the box. It is zeroed by limpa when
    // the next note starts.
    m_numnota = numero;
}

void TfrmEntMercadoria::edtSerieExit()
{
    if (!notaAberta())
        return;
    if (edtSerie->text().trimmed().isEmpty()) {
        Dialogs::error(QStringLiteral("Por favor, informe a série da nota de entrada."), QStringLiteral("Atenção"));
        edtSerie->setFocus();
        return;
    }
    // Said where it is typed; the save refuses it too.
    if (const QString recusa = RecusaTextoDosArquivos(edtSerie->text().trimmed(), QStringLiteral("\"Série\""));
        !recusa.isEmpty()) {
        Dialogs::warning(recusa);
        edtSerie->setFocus();
    }
}

void TfrmEntMercadoria::edtDtEmissaoExit()
{
    if (!notaAberta())
        return;
    const QDate d = edtDtEmissao->date();
    // Today is accepted and tomorrow is not. An incomplete or impossible date is refused by the
    // same message, and the focus goes back to the box.
    if (!d.isValid() || d > Clock::today()) {
        Dialogs::error(QStringLiteral("Por favor, digite uma data de emissão válida para a nota de entrada"),
                       QStringLiteral("Atenção."));
        edtDtEmissao->setFocus();
    }
}

// Derives the ICMS value from base and rate: a base of 1000 at 18 gives 1000 * 18 / 100 = 180. It
// replaces whatever the value box held, so an amount typed by hand lasts until the base or the
// rate is left again. If either cannot be read nothing changes and no message appears; the reading
// in leCabecalho reports it.
void TfrmEntMercadoria::recalculaIcms()
{
    const LeituraNumero base = LeCampo(edtBaseIcms);
    const LeituraNumero aliq = LeCampo(edtAliqICMS);
    if (base.ok && aliq.ok)
        edtVlIcms->setText(FormatarValor(base.valor * aliq.valor / 100));
}

void TfrmEntMercadoria::edtAliqICMSExit()
{
    zeroSeVazio(edtAliqICMS);
    if (!edtBaseIcms->text().trimmed().isEmpty())
        recalculaIcms();
}

void TfrmEntMercadoria::edtBaseIcmsExit()
{
    zeroSeVazio(edtBaseIcms);
    if (!edtAliqICMS->text().trimmed().isEmpty())
        recalculaIcms();
}

void TfrmEntMercadoria::edtChaveNFeChange()
{
    // Padded to two digits, so seven characters show as "07". A complete NF-e access key has 44
    // digits, which lets the clerk see at once whether one is missing.
    lblContagemDigitos->setText(QStringLiteral("%1").arg(edtChaveNFe->text().size(), 2, 10, QLatin1Char('0')));
}

// An item without a CFOP of its own takes the one in the header.
void TfrmEntMercadoria::edtCfopExit()
{
    if (edtCfop->text().trimmed().isEmpty())
        edtCfop->setText(edtNfCFOP->text());
}

// Resolves the typed code into m_codprod, the internal key that btnAdicionaItemClick sends, and
// opens the add button. ProdutoEscolhido passes through here too, so typed and picked products
// meet the same conditions.
void TfrmEntMercadoria::edtCodProdExit()
{
    // Read again on each exit, so a change of the search column made while this screen is open
    // applies to the next product.
    m_parametros = LeParametrosEntrada();
    if (!notaAberta())
        return;
    if (edtCodProd->text().trimmed().isEmpty())
        edtCodProd->setText(QStringLiteral("0"));
    const QString coluna = ColunaCodigoProduto(m_parametros.tipoPesqPedido);
    // A column name cannot be bound as a query parameter, so it is placed in the text after
    // Db::checkedName, while the typed code is bound. Products whose revenda is neither 'S' nor
    // 'I' are treated as not found.
    const auto p = Db::first(QStringLiteral("SELECT codprod, descricao FROM cadprod WHERE %1 = ?"
                                            " AND revenda IN ('S', 'I')")
                                 .arg(Db::checkedName(coluna)),
                             {edtCodProd->text().trimmed()});
    if (!p) {
        // The previous product is dropped before the search opens. If the search is dismissed,
        // nothing remains that could be added under the wrong code.
        m_codprod = 0;
        lblDescProd->clear();
        btnAdicionaItem->setEnabled(false);
        btnPesquisaProdutoClick();
        return;
    }
    m_codprod = p->value(0).toInt();
    lblDescProd->setText(p->value(1).toString());
    btnAdicionaItem->setEnabled(true);
}

void TfrmEntMercadoria::btnPesquisaProdutoClick()
{
    TfrmProduraProdutosNF procura(this);
    procura.exec();
}

// Receives the internal key and converts it into the code of the configured column, because that
// is what the box shows and what edtCodProdExit looks up again.
void TfrmEntMercadoria::ProdutoEscolhido(int codprod)
{
    m_parametros = LeParametrosEntrada();
    const QString coluna = ColunaCodigoProduto(m_parametros.tipoPesqPedido);
    const QVariant codigo =
        Db::scalar(QStringLiteral("SELECT %1 FROM cadprod WHERE codprod = ?").arg(Db::checkedName(coluna)), {codprod});
    edtCodProd->setText(codigo.toString());
    edtCodProdExit();
}

// Collects the header from the screen for both adding an item and saving. It stops at the first
// field that fails, after the user has been told, and returns false with c only partly filled, so
// callers must discard it. Whether the dates, series or supplier are acceptable is not tested
// here.
bool TfrmEntMercadoria::leCabecalho(CabecalhoNotaEntrada &c)
{
    c.codfornec = m_codfornec;
    // The remembered number wins over the box, as in a return, where it was given by the counter.
    // With none remembered the box is read, and text that is not a number gives 0.
    c.numnota = m_numnota > 0 ? m_numnota : edtNumNota->text().trimmed().toInt();
    c.serie = edtSerie->text().trimmed();
    c.cfop = edtNfCFOP->text().trimmed();
    c.dtemissao = edtDtEmissao->date();
    c.dtentrada = edtDtEntrada->date();
    c.dtEntradaEstado = edtDtUF->date();
    c.tipoPgto = rgTpPagamento->itemIndex();
    c.tipoFrete = rgFrete->itemIndex();
    // With no species selected the index is negative; it is raised to 0 so that the table is not
    // read out of bounds, and the first row's code is used.
    c.especie = QString::fromLatin1(kEspecies[std::max(0, rgEspecie->itemIndex())].codigo);
    if (!LeChaveAcesso(edtChaveNFe, c.chaveNFe))
        return false;
    c.substRecolher = chkSubstRecolher->isChecked();
    c.antecipadoRecolher = chkAntecipadoRecolher->isChecked();
    c.diferencialAliq = chkDiferencialAliq->isChecked();
    c.obs = edtMemo->toPlainText();
    // A text of exactly kTamanhoObsEntrada characters still passes. The limit is checked here
    // because the box itself accepts longer text.
    if (ContaCaracteres(c.obs) > kTamanhoObsEntrada) {
        Dialogs::warning(QStringLiteral("A observação pode ter no máximo %1 caracteres.").arg(kTamanhoObsEntrada));
        edtMemo->setFocus();
        return false;
    }
    // Pairs each box with the name used in messages and the header field it fills. The pointers
    // aim into c, so the list is of use only during this call. Its order decides which of several
    // unreadable boxes is reported first.
    const QList<std::tuple<QLineEdit *, QString, double *>> valores = {
        {edtVlTotal, QStringLiteral("Vl Total NF"), &c.vltotalnf},
        {edtVlItens, QStringLiteral("Vl Itens"), &c.vlitens},
        {edtVlFrete, QStringLiteral("Vl Frete"), &c.vlfrete},
        {edtVlDesp, QStringLiteral("Vl. Outras Despesas"), &c.vloutras},
        {edtVlDesconto, QStringLiteral("Vl. Desconto"), &c.vldesconto},
        {edtVlSeguro, QStringLiteral("Vl. Seguro"), &c.vlseguro},
        {edtAliqICMS, QStringLiteral("Aliq. ICMS"), &c.aliqicms},
        {edtBaseIcms, QStringLiteral("Base de Cálculo"), &c.bsicms},
        {edtVlIcms, QStringLiteral("Valor ICMS"), &c.vlicms},
        {edtBaseSt, QStringLiteral("Base Substituição"), &c.bsst},
        {edtVlSt, QStringLiteral("Valor Substituição"), &c.vlst},
        {edtVlOutrasIcms, QStringLiteral("Vl. Outras ICMS"), &c.vlOutrasICMS},
        {edtVlIsentasIcms, QStringLiteral("Vl. Isentas ICMS"), &c.vlIsentasICMS},
        {edtBaseIpi, QStringLiteral("Base de Cálculo do IPI"), &c.bsipi},
        {edtVlIpi, QStringLiteral("Valor IPI"), &c.vlipi},
        {edtIsentasIpi, QStringLiteral("Isentas do IPI"), &c.vlIsentasIPI},
        {edtOutrasIpi, QStringLiteral("Outras do IPI"), &c.vlOutrasIPI},
        {edtVlContSt, QStringLiteral("Vl.Contábil Substituição"), &c.vlContStRecolher},
        {edtVlStRecolher, QStringLiteral("Vl. Subst. Recolher"), &c.vlStRecolher},
        {edtVlAntecipado, QStringLiteral("Vl. Antecipado a Recolher"), &c.vlAntecipadoRecolher},
        {edtBasePis, QStringLiteral("Base PIS"), &c.vlBasePIS},
        {edtBaseCofins, QStringLiteral("Base Cofins"), &c.vlBaseCofins},
    };
    for (const auto &[edit, nome, destino] : valores)
        if (!leValor(edit, nome, *destino))
            return false;
    return true;
}

// Sends the typed item together with the header as it stands now, so the header must already be
// readable before the first item. The note needs a resolved supplier, and nothing on the screen
// changes unless AdicionaItem accepts the item.
void TfrmEntMercadoria::btnAdicionaItemClick()
{
    if (!notaAberta())
        return;
    if (edtCodFornec->text().trimmed().isEmpty() || m_codfornec <= 0) {
        Dialogs::warning(QStringLiteral("Por favor, informe um fornecedor para se iniciar a inclusão dos itens"));
        return;
    }
    CabecalhoNotaEntrada c;
    if (!leCabecalho(c))
        return;
    ItemNotaEntrada item;
    item.codprod = m_codprod;
    // Quantity and price are converted to numbers here, while the rates below travel as typed text
    // inside digitado.
    if (!leValor(edtQt, QStringLiteral("Quantidade"), item.digitado.quantidade)
        || !leValor(edtPrUnit, QStringLiteral("Preço"), item.digitado.preco))
        return;
    item.digitado.desc = edtDesc->text();
    item.digitado.frete = edtFrete->text();
    item.digitado.ipi = edtIpi->text();
    item.digitado.icms = edtIcms->text();
    item.digitado.pis = edtPis->text();
    item.digitado.st = edtSubst->text();
    item.digitado.cofins = edtCofins->text();
    item.digitado.antecip = edtAntecip->text();
    item.digitado.difaliq = edtDifAliq->text();
    item.cfop = edtCfop->text().trimmed();
    item.tipoRecolhimento = std::max(0, RadioGroup2->itemIndex());
    // The second option, "Pauta Fiscal", becomes 2; the first one and no selection at all become
    // 1.
    item.tipoSubstituicao = RadioGroup3->itemIndex() == 1 ? 2 : 1;
    try {
        m_notas.AdicionaItem(m_numtransent, c, item);
    } catch (const Extrato::Recusa &e) {
        Dialogs::warning(e.mensagem());
        return;
    }
    // The supplier and the number are fixed from the first item on.
    m_numnota = c.numnota;
    edtNumNota->setEnabled(false);
    edtNumNota->setStyleSheet(QStringLiteral("background-color: #A6CAF0;"));
    edtCodFornec->setEnabled(false);
    btnPesquisaFornecedor->setEnabled(false);
    btnAdicionaItem->setEnabled(false);
    // Forgetting the product along with closing the button makes the next item start from its
    // code. Otherwise leaving the discount box would open the button again for the item just
    // added.
    m_codprod = 0;
    carregaItens();
    edtCodProd->setFocus();
}

// Reloads the grid from the stored items and then the totals, so both show what the database holds
// after an inclusion or exclusion. The code column follows the same parameter as the product
// search.
void TfrmEntMercadoria::carregaItens()
{
    const QString coluna = Db::checkedName(ColunaCodigoProduto(m_parametros.tipoPesqPedido));
    // codent is not among the grid's columns but has to stay in the query:
    // Excluiritemdanotafiscal1Click takes the key of the item to delete from the current record.
    DBGrid_Produtos->carregaOuAvisa(
        QStringLiteral("SELECT i.codent, p.%1 AS codigo, p.descricao, i.und, i.qtent, i.prcompra, i.aliqdesc,"
                       " i.aliqicms, i.aliqipi, i.vltotalnf FROM nfentradasitens i JOIN cadprod p"
                       " ON p.codprod = i.codprod WHERE i.numtransent = ? ORDER BY i.codent")
            .arg(coluna),
        {m_numtransent});
    atualizaTotais();
}

// Sums the stored items and not the header's typed totals, so the clerk can compare the two.
// vldesc is a discount per unit: 10 units at 5,00 with vldesc 0,50 give 50,00 of items and 5,00 of
// discounts. The note's total is the sum of each item's vltotalnf.
void TfrmEntMercadoria::atualizaTotais()
{
    // SUM over no rows yields NULL, which IFNULL turns into 0; the fallback to 0 below covers the
    // case where no row comes back.
    const auto t = Db::first(QStringLiteral("SELECT IFNULL(SUM(qtent * prcompra), 0), IFNULL(SUM(vltotalnf), 0),"
                                            " IFNULL(SUM(qtent * vldesc), 0) FROM nfentradasitens"
                                            " WHERE numtransent = ?"),
                             {m_numtransent});
    lblTotalItens->setText(FormatarValor(t ? t->value(0).toDouble() : 0));
    lblTotalNota->setText(FormatarValor(t ? t->value(1).toDouble() : 0));
    lblDescontos->setText(FormatarValor(t ? t->value(2).toDouble() : 0));
}

void TfrmEntMercadoria::Excluiritemdanotafiscal1Click()
{
    const QSqlRecord r = DBGrid_Produtos->registroAtual();
    if (r.isEmpty() || !notaAberta())
        return;
    if (Dialogs::question(QStringLiteral("Tem certeza de que quer excluir esse item?"))) {
        try {
            m_notas.ExcluiItem(m_numtransent, r.value(QStringLiteral("codent")).toLongLong());
        } catch (const Extrato::Recusa &e) {
            Dialogs::warning(e.mensagem());
        }
        edtCodProd->setFocus();
    }
    // Runs after a deletion, a refusal or a "no" alike, so the grid and totals agree with the
    // stored items whatever happened.
    carregaItens();
}

// Saves the header over the transaction and then, if permitted and confirmed, updates the stock.
// These are two separate steps: the note is already saved when posting is offered, so a refused or
// declined posting does not undo it.
void TfrmEntMercadoria::btnSalvarClick()
{
    if (m_numtransent <= 0)
        return;
    CabecalhoNotaEntrada c;
    if (!leCabecalho(c))
        return;
    const bool retorno = retornoNegociado();
    // The exit note must have been accepted by NotaNegociarEscolhida; a number merely standing in
    // the box is not enough. The page is changed first because the box is on the first tab and
    // could not take the focus from the other.
    if (retorno && m_numtranssaidaNegociar <= 0) {
        Dialogs::warning(QStringLiteral("Você terá que informar o número da nota de saída da venda a negociar."));
        PageControl1->setCurrentIndex(0);
        edtNotaNegociar->setFocus();
        return;
    }
    // No further item once the save is asked for.
    m_fechada = QStringLiteral("S");
    btnAdicionaItem->setEnabled(false);
    if (!Dialogs::question(QStringLiteral("Tem certeza de que quer salvar essa nota de entrada?"),
                           QStringLiteral("Perguta.")))
        return;
    try {
        if (retorno) {
            // A return takes the company's next number and seal as it is saved.
            m_numnota = RetornoNegociado::Salva(m_numtransent, c).numnota;
            edtNumNota->setText(QString::number(m_numnota));
        } else {
            m_notas.Salva(m_numtransent, c);
        }
    } catch (const Extrato::Recusa &e) {
        Dialogs::warning(e.mensagem());
        // Opens the note for input again after a refusal, so the reported field can be corrected
        // and the save repeated. The add button returns when a product code is next resolved.
        m_fechada = QStringLiteral("N");
        return;
    }
    if (m_notas.PodeAtualizarAoSalvar()) {
        if (Dialogs::question(QStringLiteral("Deseja e atualizar o estoque?"), QStringLiteral("Perguta"))) {
            try {
                // A return is posted by its own routine and an ordinary entry by m_notas with the
                // cost variant of this screen. A refusal here is just shown, and the screen still
                // goes idle below, because the note itself is stored.
                if (retorno)
                    RetornoNegociado::PostaECopia(m_numtransent);
                else
                    m_notas.Posta(m_numtransent, VarianteCusto::Salvar);
                Dialogs::information(
                    QStringLiteral("A esta nota está salva com sucesso e seu estoque atualizado, não esqueça de"
                                   " verificar os custos desses produtos na planilha de custos do sistema"),
                    QStringLiteral("Informação."));
            } catch (const Extrato::Recusa &e) {
                Dialogs::warning(e.mensagem());
            }
        }
    } else {
        Dialogs::information(QStringLiteral("A esta nota está salva com sucesso. Não esqueça de atualizar o seu"
                                            " estoque depois de verificar os custos desses produtos na planilha de"
                                            " custos do sistema."),
                             QStringLiteral("Informação."));
    }
    // Back to idle. The typed fields stay visible, though locked, until Novo clears them; clearing
    // m_numtransent is what lets the screen close and keeps a second save or cancel from acting on
    // this note.
    habilitaEntrada(false);
    edtNumNota->setStyleSheet(QString());
    m_numtransent = 0;
    DBGrid_Produtos->limpa();
}

// Discards the open note once confirmed. It is also reached from the negotiated return, when the
// user gives up on naming an exit note; answering "no" here leaves the note as it was.
void TfrmEntMercadoria::btnCancelarClick()
{
    if (m_numtransent <= 0)
        return;
    if (!Dialogs::question(QStringLiteral("Tem certeza que quer cancelar a entrada?"), QStringLiteral("Atenção!")))
        return;
    try {
        // The stored draft goes first. If that is refused the method returns with m_numtransent
        // intact, so the note stays on the screen and can be saved or cancelled again.
        m_notas.Descarta(m_numtransent);
    } catch (const Extrato::Recusa &e) {
        Dialogs::warning(e.mensagem());
        return;
    }
    m_fechada = QStringLiteral("S");
    m_numtransent = 0;
    habilitaEntrada(false);
    edtNumNota->setStyleSheet(QString());
    limpa();
}

void TfrmEntMercadoria::closeEvent(QCloseEvent *event)
{
    // A started note is left only by saving or cancelling it.
    if (m_numtransent > 0) {
        event->ignore();
        return;
    }
    TfrmModelo::closeEvent(event);
}

// Esc reaches a dialog through reject() and not through the window's close button, so the rule
// kept by closeEvent has to be repeated here.
void TfrmEntMercadoria::reject()
{
    if (m_numtransent > 0)
        return;
    TfrmModelo::reject();
}
