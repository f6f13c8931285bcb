/*
 * Lets the user type exit notes of the series D pad by hand: a header, its items and their effect
 * on fiscal stock. A new note is inserted in nfsaidas at once and known from then on by
 * m_numtranssaida, so items can be attached before the header is saved. Header boxes pass through
 * LeCabecalho, which checks them, and GravaCabecalho, which stores them; changes to an existing
 * note run inside AlteraNota. m_modo says whether the screen is idle, on a new note or editing
 * one, and Botoes must follow each change of it.
 */
#include "tfrmdigitacaoblocoseried.h"

#include "chavenfe.h"
#include "estoquefiscal.h"
#include "notaalteravel.h"
#include "regrasnf.h"
#include "totaisnota.h"

#include "platform/larguracaixa.h"
#include "platform/caixanumero.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "sales/gruporadios.h"
#include "shell/campos.h"
#include "shell/fieldbinding.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "platform/emtransacao.h"
#include "platform/textointeiro.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

} // namespace

// Serves the sums on the screen: it drops the reading's ok flag and message. LeCabecalho and
// btnInserirClick call LeCampo themselves because a bad number must stop them.
double TfrmDigitacaoBlocoSerieD::numero(QLineEdit *e) const
{
    return LeCampo(e).valor;
}

TfrmDigitacaoBlocoSerieD::TfrmDigitacaoBlocoSerieD(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmDigitacaoBlocoSerieD"));
    setWindowTitle(QStringLiteral("Digitação do Bloco Série \"D\""));
    resize(980, 640);

    btnNovo = CriaBotao(Panel1, "btnNovo", QStringLiteral("Novo"));
    btnAlterar = CriaBotao(Panel1, "btnAlterar", QStringLiteral("Alterar"));
    btnSalvar = CriaBotao(Panel1, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    btnExcluir = CriaBotao(Panel1, "btnExcluir", QStringLiteral("Excluir"));
    btnLocalizar = CriaBotao(Panel1, "btnLocalizar", QStringLiteral("Localizar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *barra = new QHBoxLayout(Panel1);
    for (QPushButton *b : {btnNovo, btnAlterar, btnSalvar, btnCancelar, btnExcluir, btnLocalizar, btnSair})
        barra->addWidget(b);
    barra->addStretch(1);

    RadioGroup1 = new QGroupBox(QStringLiteral("Tipo de Nota Fiscal:"), Panel2);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    // The button ids matter: btnNovoClick takes id 1 as series "D" and anything else as "NF1". The
    // choice is used when the note is made, so changing it later does not alter the series of a
    // note already inserted.
    tipos = GrupoDeRadios(RadioGroup1, {QStringLiteral("Nota Fiscal"), QStringLiteral("Cupom Série \"D\"")},
                          QStringLiteral("rbTipo"));

    auto *cab = new QGroupBox(QStringLiteral("Nota"), Panel2);
    auto *g = new QGridLayout(cab);
    edtCodCli = CampoTexto(cab, "edtCodCli", QStringLiteral("0"));
    InstalaFiltroNumero(edtCodCli);
    lblCliente = new QLabel(cab);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    edtDtEmissao = CriaEditData(cab, "edtDtEmissao");
    edtNumNota = CampoTexto(cab, "edtNumNota", QStringLiteral("0"));
    InstalaFiltroNumero(edtNumNota);
    edtSerie = CampoTexto(cab, "edtSerie");
    edtSerie->setMaxLength(5);
    edtCfop = CampoTexto(cab, "edtCfop");
    edtCfop->setMaxLength(5);
    // The note's CFOP is kept as text, as its column holds it.
    DeclaraCampoTexto(edtCfop);
    DimensionaCaixaTexto(edtCfop);
    edtVlProd = CampoTexto(cab, "edtVlProd", QStringLiteral("0,00"));
    edtVlNota = CampoTexto(cab, "edtVlNota", QStringLiteral("0,00"));
    edtPerICMSNota = CampoTexto(cab, "edtPerICMSNota", QStringLiteral("0,00"));
    edtBaseICMSNota = CampoTexto(cab, "edtBaseICMSNota", QStringLiteral("0,00"));
    edtVlICMSNota = CampoTexto(cab, "edtVlICMSNota", QStringLiteral("0,00"));
    const QList<QPair<QString, QWidget *>> campos = {
        {QStringLiteral("Cliente:"), edtCodCli},       {QStringLiteral("Emissão:"), edtDtEmissao},
        {QStringLiteral("Nº Nota:"), edtNumNota},      {QStringLiteral("Série:"), edtSerie},
        {QStringLiteral("CFOP:"), edtCfop},            {QStringLiteral("Vl. Produtos:"), edtVlProd},
        {QStringLiteral("Vl. Nota:"), edtVlNota},      {QStringLiteral("% ICMS:"), edtPerICMSNota},
        {QStringLiteral("Base ICMS:"), edtBaseICMSNota}, {QStringLiteral("Vl. ICMS:"), edtVlICMSNota}};
    int n = 0;
    // Five label-and-box pairs a line, each pair taking two grid columns: n = 7 ("% ICMS:") lands
    // on row 1, columns 4 and 5. Ten fields fill rows 0 and 1, which is why lblCliente goes on row
    // 2 across 10 columns; an eleventh field would collide with it.
    for (const auto &c : campos) {
        g->addWidget(new QLabel(c.first, cab), n / 5, (n % 5) * 2);
        g->addWidget(c.second, n / 5, (n % 5) * 2 + 1);
        ++n;
    }
    g->addWidget(lblCliente, 2, 0, 1, 10);
    DeclaraCampoNumero(edtVlProd, RegraNumero::dinheiro(), QStringLiteral("Vl. Produtos"));
    DeclaraCampoNumero(edtVlNota, RegraNumero::dinheiro(), QStringLiteral("Vl. Nota"));
    DeclaraCampoNumero(edtPerICMSNota, RegraNumero::percentual(2), QStringLiteral("% ICMS"));
    DeclaraCampoNumero(edtBaseICMSNota, RegraNumero::dinheiro(), QStringLiteral("Base ICMS"));
    DeclaraCampoNumero(edtVlICMSNota, RegraNumero::dinheiro(), QStringLiteral("Vl. ICMS"));
    for (QLineEdit *e : {edtVlProd, edtVlNota, edtPerICMSNota, edtBaseICMSNota, edtVlICMSNota})
        InstalaFiltroDecimal(e);
    NomeiaCaixasNumero(campos);
    for (QLineEdit *e : {edtVlProd, edtVlNota, edtBaseICMSNota, edtVlICMSNota})
        DeclaraTotalDeDocumento(e);

    auto *item = new QGroupBox(QStringLiteral("Item"), Panel2);
    auto *gi = new QGridLayout(item);
    edtCodProd = CampoTexto(item, "edtCodProd", QStringLiteral("0"));
    InstalaFiltroNumero(edtCodProd);
    lblDescricao = new QLabel(item);
    lblDescricao->setObjectName(QStringLiteral("lblDescricao"));
    edtQtde = CampoTexto(item, "edtQtde", QStringLiteral("1"));
    edtPRVenda = CampoTexto(item, "edtPRVenda", QStringLiteral("0,00"));
    edtPercICMS = CampoTexto(item, "edtPercICMS", QStringLiteral("0"));
    edtBICMS = CampoTexto(item, "edtBICMS", QStringLiteral("0"));
    edtVlICMS = CampoTexto(item, "edtVlICMS", QStringLiteral("0"));
    edtTotal = CampoTexto(item, "edtTotal", QStringLiteral("0"));
    DeclaraCampoNumero(edtQtde, RegraNumero::quantidade(), QStringLiteral("Qtde"));
    DeclaraCampoNumero(edtPRVenda, RegraNumero::dinheiro(), QStringLiteral("Pr. Venda"));
    DeclaraCampoNumero(edtPercICMS, RegraNumero::percentual(2), QStringLiteral("% ICMS"));
    DeclaraCampoNumero(edtBICMS, RegraNumero::dinheiro(), QStringLiteral("Base ICMS"));
    DeclaraCampoNumero(edtVlICMS, RegraNumero::dinheiro(), QStringLiteral("Vl. ICMS"));
    DeclaraCampoNumero(edtTotal, RegraNumero::dinheiro(), QStringLiteral("Total"));
    for (QLineEdit *e : {edtQtde, edtPRVenda, edtPercICMS, edtBICMS, edtVlICMS, edtTotal})
        InstalaFiltroDecimal(e, 3);
    btnInserir = CriaBotao(item, "btnInserir", QStringLiteral("&Inserir"));
    const QList<QPair<QString, QWidget *>> itens = {
        {QStringLiteral("Produto:"), edtCodProd},  {QStringLiteral("Qtde:"), edtQtde},
        {QStringLiteral("Pr. Venda:"), edtPRVenda}, {QStringLiteral("% ICMS:"), edtPercICMS},
        {QStringLiteral("Base ICMS:"), edtBICMS},  {QStringLiteral("Vl. ICMS:"), edtVlICMS},
        {QStringLiteral("Total:"), edtTotal}};
    // Four a line, "&Inserir" after the last: seven boxes in one line
    // passed a laptop's width at a large desktop font.
    n = 0;
    for (const auto &c : itens) {
        gi->addWidget(new QLabel(c.first, item), n / 4, (n % 4) * 2);
        gi->addWidget(c.second, n / 4, (n % 4) * 2 + 1);
        ++n;
    }
    // n is 7 here, so the button takes row 1, columns 6 and 7, the free place after "Total:", and
    // lblDescricao goes on row 2. With an eighth box n / 4 would be 2, and button and description
    // would both move down a line.
    gi->addWidget(btnInserir, n / 4, (n % 4) * 2, 1, 2, Qt::AlignLeft);
    NomeiaCaixasNumero(itens);
    gi->addWidget(lblDescricao, n / 4 + 1, 0, 1, 8);

    grdItens = new GradeLista(Panel2);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    // The first name of each column is a field of the query in CarregaItens. That query also
    // returns numsaidas, which gets no column but is what ExcluirItem1Click needs to identify the
    // line.
    grdItens->setColunas({{QStringLiteral("codprod"), QStringLiteral("Cód. Produto")},
                          {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                          {QStringLiteral("CST"), QStringLiteral("Cl. Fiscal")},
                          {QStringLiteral("und"), QStringLiteral("UND")},
                          {QStringLiteral("prvenda"), QStringLiteral("Vl. Unitário"), QStringLiteral("##,##0.00")},
                          {QStringLiteral("bsicms"), QStringLiteral("Base ICMS"), QStringLiteral("##,##0.00")},
                          {QStringLiteral("aliqicms"), QStringLiteral("% ICMS"), QStringLiteral("##,##0.00")},
                          {QStringLiteral("vlicms"), QStringLiteral("Vl. ICMS"), QStringLiteral("##,##0.00")},
                          {QStringLiteral("qtsaida"), QStringLiteral("Qtde"), QStringLiteral("##,##0.000")},
                          {QStringLiteral("vltotalnf"), QStringLiteral("Total"), QStringLiteral("##,##0.00")}});
    PopupMenu1 = new QMenu(grdItens);
    ExcluirItem1 = PopupMenu1->addAction(QStringLiteral("Excluir Item"));
    ExcluirItem1->setObjectName(QStringLiteral("ExcluirItem1"));
    grdItens->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdItens, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(grdItens->viewport()->mapToGlobal(p)); });
    lblSoma = new QLabel(Panel2);
    lblSoma->setObjectName(QStringLiteral("lblSoma"));

    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(RadioGroup1);
    corpo->addWidget(cab);
    corpo->addWidget(item);
    corpo->addWidget(grdItens, 1);
    corpo->addWidget(lblSoma);

    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnAlterar, &QPushButton::clicked, this, [this] { btnAlterarClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { btnExcluirClick(); });
    connect(btnLocalizar, &QPushButton::clicked, this, [this] { btnLocalizarClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    connect(btnInserir, &QPushButton::clicked, this, [this] { btnInserirClick(); });
    connect(ExcluirItem1, &QAction::triggered, this, [this] { ExcluirItem1Click(); });
    AoSairDoCampo(edtCodCli, [this](QWidget *) { edtCodCliExit(); });
    AoSairDoCampo(edtNumNota, [this](QWidget *) {
        if (edtNumNota->text().trimmed().isEmpty())
            edtNumNota->setText(QStringLiteral("0"));
    });
    // The note's value follows the products' value only while it still shows exactly "0,00":
    // leaving "Vl. Produtos" with 150,00 fills in 150,00, but a value already typed is kept.
    AoSairDoCampo(edtVlProd, [this](QWidget *) {
        if (edtVlNota->text().trimmed() == QLatin1String("0,00"))
            edtVlNota->setText(FormatarValor(numero(edtVlProd)));
    });
    AoSairDoCampo(edtCodProd, [this](QWidget *) { edtCodProdExit(); });
    AoSairDoCampo(edtQtde, [this](QWidget *) {
        if (edtQtde->text().trimmed().isEmpty())
            edtQtde->setText(QStringLiteral("1"));
    });
    AoSairDoCampo(edtPRVenda, [this](QWidget *) { edtPrVendaExit(); });
    AoSairDoCampo(edtPercICMS, [this](QWidget *) { Edit2Exit(); });
    AoSairDoCampo(edtBICMS, [this](QWidget *) { edtBICMSExit(); });

    btnInserir->setEnabled(false);
    Botoes();
}

// Derives the enabled state from m_modo and m_numtranssaida, so it must run after either changes.
// While typing, Novo, Localizar and Sair are closed and the note is ended by Salvar or Cancelar;
// Alterar and Excluir also need a loaded note.
void TfrmDigitacaoBlocoSerieD::Botoes()
{
    const bool digitando = m_modo != Modo::Parado;
    btnNovo->setEnabled(!digitando);
    btnLocalizar->setEnabled(!digitando);
    btnSair->setEnabled(!digitando);
    btnAlterar->setEnabled(!digitando && m_numtranssaida != 0);
    btnExcluir->setEnabled(!digitando && m_numtranssaida != 0);
    btnSalvar->setEnabled(digitando);
    btnCancelar->setEnabled(digitando);
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodCli, edtDtEmissao, edtNumNota, edtSerie, edtCfop,
                                                       edtVlProd, edtVlNota, edtPerICMSNota, edtBaseICMSNota,
                                                       edtVlICMSNota, edtCodProd, edtQtde, edtPRVenda, edtPercICMS,
                                                       edtBICMS, edtVlICMS, edtTotal, grdItens})
        w->setEnabled(digitando);
    // Only switches the button off. It is switched on by edtCodProdExit, once a product was found,
    // so entering the typing state alone does not allow an insertion.
    if (!digitando)
        btnInserir->setEnabled(false);
}

void TfrmDigitacaoBlocoSerieD::CarregaCabecalho()
{
    // The ten columns are read by position and keep the order used by GravaCabecalho. A new note's
    // NULL number shows as 0. When the note is not found the boxes keep what they had.
    const auto r = Db::first(QStringLiteral("SELECT codcli, dtemissao, numnota, serie, cfop, vlprod, vlnota, pericms,"
                                            " baseicms, vlicms FROM nfsaidas WHERE numtranssaida = ?"),
                             {m_numtranssaida});
    if (!r)
        return;
    edtCodCli->setText(QString::number(r->value(0).toLongLong()));
    edtDtEmissao->setText(r->value(1).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    edtNumNota->setText(QString::number(r->value(2).toLongLong()));
    edtSerie->setText(r->value(3).toString());
    edtCfop->setText(r->value(4).toString());
    edtVlProd->setText(FormatarValor(r->value(5).toDouble()));
    edtVlNota->setText(FormatarValor(r->value(6).toDouble()));
    edtPerICMSNota->setText(FormatarValor(r->value(7).toDouble()));
    edtBaseICMSNota->setText(FormatarValor(r->value(8).toDouble()));
    edtVlICMSNota->setText(FormatarValor(r->value(9).toDouble()));
    MostraCliente();
}

void TfrmDigitacaoBlocoSerieD::CarregaItens()
{
    grdItens->carregaOuAvisa(QStringLiteral("SELECT i.numsaidas, i.codprod, p.descricao, i.CST, i.und, i.prvenda,"
                                            " i.bsicms, i.aliqicms, i.vlicms, i.qtsaida, i.vltotalnf"
                                            " FROM nfsaidasitens i JOIN cadprod p ON p.codprod = i.codprod"
                                            " WHERE i.numtranssaida = ? ORDER BY i.numsaidas"),
                             {m_numtranssaida});
    // Each line's quantity x price to the centavo, added up: the products a
    // note's file and prints show for these lines (the pad's typed
    // "Vl. Produtos" is the note's own).
    lblSoma->setText(QStringLiteral("Soma dos Itens: ") + FormatarCentavos(TotaisDaNota(m_numtranssaida).produtosDosItens));
}

// Checks the header boxes and returns their values in the exact order of GravaCabecalho's
// placeholders: ten columns, then the note's id for the WHERE. Nothing is written here, so callers
// read first and call AlteraNota only with a complete list; on the first bad box the user is
// warned and nullopt comes back.
std::optional<QVariantList> TfrmDigitacaoBlocoSerieD::LeCabecalho()
{
    const DataDigitada data = LeData(edtDtEmissao);
    if (!data.vazia && !data.data.isValid()) {
        Dialogs::warning(QStringLiteral("A data de emissão não é uma data válida."));
        return std::nullopt;
    }
    QVariantList valores;
    // Whole numbers within their INT columns.
    const LeituraNumero codcli = LeInteiro(edtCodCli->text(), QStringLiteral("Cliente"));
    const LeituraNumero numnota = LeInteiro(edtNumNota->text(), QStringLiteral("Nota"));
    for (const LeituraNumero *l : {&codcli, &numnota})
        if (!l->ok) {
            Dialogs::warning(l->mensagem);
            return std::nullopt;
        }
    valores << codcli.unidades;
    // An empty date is allowed and goes in as a typed null, so the column becomes NULL; text that
    // is no date was refused above.
    valores << (data.vazia ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(data.data));
    valores << numnota.unidades;
    // A series the fiscal files would write as another is refused here.
    if (const QString recusa = RecusaTextoDosArquivos(edtSerie->text().trimmed(), QStringLiteral("\"Série:\""));
        !recusa.isEmpty()) {
        Dialogs::warning(recusa);
        edtSerie->setFocus();
        return std::nullopt;
    }
    valores << edtSerie->text().trimmed() << edtCfop->text().trimmed();
    // This is the order of vlprod, vlnota, pericms, baseicms and vlicms in the UPDATE; swapping
    // boxes here would store one figure in another's column with no error.
    for (QLineEdit *e : {edtVlProd, edtVlNota, edtPerICMSNota, edtBaseICMSNota, edtVlICMSNota}) {
        const LeituraNumero l = LeCampo(e);
        if (!l.ok) {
            Dialogs::warning(l.mensagem);
            e->setFocus();
            return std::nullopt;
        }
        valores << l.valor;
    }
    valores << m_numtranssaida;
    return valores;
}

// Binds by position, so the list must hold exactly the ten header values and then numtranssaida,
// whether it comes from LeCabecalho or from m_cabecalhoAntes. Call it inside AlteraNota, as its
// three callers do, so the header and the copies made from it change together.
void TfrmDigitacaoBlocoSerieD::GravaCabecalho(const QVariantList &valores)
{
    Db::exec(QStringLiteral("UPDATE nfsaidas SET codcli = ?, dtemissao = ?, numnota = ?, serie = ?, cfop = ?,"
                            " vlprod = ?, vlnota = ?, pericms = ?, baseicms = ?, vlicms = ? WHERE numtranssaida = ?"),
             valores);
    // Its lines' copies of the number and series, and an NF-e key, follow it.
    CabecalhoDaNotaAlterado(m_numtranssaida);
}

// Creates the row before anything is typed, because items need a numtranssaida to point to. The
// number stays NULL and the amounts zero until the header is written, and btnCancelarClick has to
// delete the row again if the user gives up.
void TfrmDigitacaoBlocoSerieD::btnNovoClick()
{
    const ParametrosNF par = LeParametrosNF();
    const QString serie = tipos->checkedId() == 1 ? QStringLiteral("D") : QStringLiteral("NF1");
    // A pad note is one from the moment it is made, whatever series it is
    // given later: its figures are what is typed.
    const QSqlQuery q = Db::exec(
        QStringLiteral("INSERT INTO nfsaidas (dtemissao, tipo, numnota, vlicms, pericms, baseicms, vlprod, vlnota, cfop,"
                       " serie, codusur, usuario, bloco) VALUES (CURRENT_DATE, 'A', NULL, 0, 0, 0, 0, 0, ?, ?, ?, ?, 'S')"),
        {par.cfopVendaDentro, serie, Session::CodUsuario.toInt(), Session::NomeUsuario});
    m_numtranssaida = q.lastInsertId().toLongLong();
    m_modo = Modo::Novo;
    CarregaCabecalho();
    CarregaItens();
    Botoes();
    edtCodCli->setFocus();
}

// Returns whether the customer exists and shows no dialog of its own, so CarregaCabecalho can use
// it silently while edtCodCliExit asks about a missing one.
bool TfrmDigitacaoBlocoSerieD::MostraCliente()
{
    const auto r = Db::first(QStringLiteral("SELECT cliente, endereco, bairro, cidade, uf FROM cadcliente WHERE codcli = ?"),
                             {edtCodCli->text().trimmed().toLongLong()});
    if (r) {
        lblCliente->setText(r->value(0).toString() + QStringLiteral(" - ") + r->value(1).toString() + QStringLiteral(" - ")
                            + r->value(2).toString() + QStringLiteral(" - ") + r->value(3).toString()
                            + QStringLiteral("/") + r->value(4).toString());
        return true;
    }
    lblCliente->clear();
    return false;
}

void TfrmDigitacaoBlocoSerieD::edtCodCliExit()
{
    if (edtCodCli->text().trimmed().isEmpty())
        edtCodCli->setText(QStringLiteral("0"));
    if (!MostraCliente() && m_modo != Modo::Parado
        && Dialogs::question(QStringLiteral("Não foi encontrado esse cliente. Deseja procura em uma lista agora?")))
        ScreenRegistry::open(QStringLiteral("TfrmProcCliSerieD"), this);
}

void TfrmDigitacaoBlocoSerieD::ClienteEscolhido(int codcli)
{
    // The picked code takes the same path as a typed one, so the customer label is refreshed too.
    edtCodCli->setText(QString::number(codcli));
    edtCodCliExit();
}

// Besides the description, keeps the product's unit, CST and cost in m_und, m_cst and m_custo;
// btnInserirClick copies them onto the line, so a product must pass through here before it is
// inserted.
void TfrmDigitacaoBlocoSerieD::edtCodProdExit()
{
    if (edtCodProd->text().trimmed().isEmpty())
        edtCodProd->setText(QStringLiteral("0"));
    const auto r = Db::first(QStringLiteral("SELECT descricao, und, cst, custocont FROM cadprod WHERE codprod = ?"),
                             {edtCodProd->text().trimmed().toLongLong()});
    // A code without a product switches the button off, which keeps the previous product's unit,
    // CST and cost from being inserted under the new code.
    btnInserir->setEnabled(r.has_value() && m_modo != Modo::Parado);
    if (r) {
        lblDescricao->setText(r->value(0).toString());
        m_und = r->value(1).toString();
        m_cst = r->value(2).toString();
        m_custo = r->value(3).toDouble();
        // A base the screen filled in follows the product's CST.
        if (!m_baseDaTela.isEmpty() && edtBICMS->text() == m_baseDaTela)
            PreencheBase(FormatarValor(numero(edtQtde) * numero(edtPRVenda)));
        return;
    }
    lblDescricao->clear();
    if (m_modo != Modo::Parado
        && Dialogs::question(QStringLiteral("Não foi encontrado esse produto. Deseja procurá-lo em uma lista?")))
        ScreenRegistry::open(QStringLiteral("TfrmProcuraProdutoSerieD"), this);
}

void TfrmDigitacaoBlocoSerieD::ProdutoEscolhido(qint64 codprod)
{
    edtCodProd->setText(QString::number(codprod));
    edtCodProdExit();
}

// Fills the base and remembers the exact text in m_baseDaTela. edtCodProdExit later compares the
// box with it: if they are equal, the base is still the screen's own and may be recomputed for
// another CST. With quantity 2 and price 10,00, edtPrVendaExit passes "20,00", which is kept when
// the CST carries own ICMS and replaced by "0" when it does not.
void TfrmDigitacaoBlocoSerieD::PreencheBase(const QString &base)
{
    m_baseDaTela = ICMSProprioDoCST(m_cst).leva ? base : QStringLiteral("0");
    edtBICMS->setText(m_baseDaTela);
}

void TfrmDigitacaoBlocoSerieD::edtPrVendaExit()
{
    if (edtPRVenda->text().trimmed().isEmpty())
        edtPRVenda->setText(QStringLiteral("0"));
    // Leaving the price sets base and total again, over whatever was typed there: 3 x 12,50 gives
    // 37,50 for both, unless the CST forces the base to 0.
    const double total = numero(edtQtde) * numero(edtPRVenda);
    PreencheBase(FormatarValor(total));
    edtTotal->setText(FormatarValor(total));
}

void TfrmDigitacaoBlocoSerieD::Edit2Exit()
{
    if (edtPercICMS->text().trimmed().isEmpty())
        edtPercICMS->setText(QStringLiteral("0"));
    const double r = numero(edtPercICMS);
    if (r > 0) {
        // The ICMS comes from quantity x price x rate, not from the base box: 2 x 50,00 at 18%
        // gives 18,00.
        edtVlICMS->setText(FormatarValor(numero(edtQtde) * numero(edtPRVenda) * r / 100));
        edtBICMS->setText(FormatarValor(numero(edtPRVenda)));
    } else {
        edtVlICMS->setText(QStringLiteral("0"));
        edtBICMS->setText(QStringLiteral("0"));
    }
    // With no remembered text, a later change of product leaves the base alone until PreencheBase
    // runs again.
    m_baseDaTela.clear();
}

void TfrmDigitacaoBlocoSerieD::edtBICMSExit()
{
    if (edtBICMS->text().trimmed().isEmpty())
        PreencheBase(edtPRVenda->text());
    edtTotal->setText(FormatarValor(numero(edtQtde) * numero(edtPRVenda)));
}

// Adds one line to the note after a chain of checks, each of which warns and returns with nothing
// stored: customer, note number, item numbers, ICMS against the CST, and last the header. Header,
// line and fiscal stock are then written in one AlteraNota.
void TfrmDigitacaoBlocoSerieD::btnInserirClick()
{
    if (edtCodCli->text().trimmed().toLongLong() == 0) {
        Dialogs::warning(QStringLiteral("Por favor, informe o código de um cliente válido para se continuar o processo."));
        return;
    }
    if (edtNumNota->text().trimmed().toLongLong() == 0) {
        Dialogs::warning(QStringLiteral("Não há número de nota informado. Você deve informar antes de prosseguir."));
        return;
    }
    QList<double> v;
    // The order fixes the indexes used below: v[0] price, v[1] rate, v[2] base, v[3] ICMS value,
    // v[4] quantity, v[5] total.
    for (QLineEdit *e : {edtPRVenda, edtPercICMS, edtBICMS, edtVlICMS, edtQtde, edtTotal}) {
        const LeituraNumero l = LeCampo(e);
        if (!l.ok) {
            Dialogs::warning(l.mensagem);
            e->setFocus();
            return;
        }
        v << l.valor;
    }
    const qint64 codprod = edtCodProd->text().trimmed().toLongLong();
    // A CST the NF-e layout does not know makes no note here either, nor
    // does own ICMS typed on a CST that owes none.
    const ICMSDaLinha icms{m_cst, v[1], v[2], v[3]};
    const CaixasICMSDaLinha caixas{QString(), QStringLiteral("% ICMS"), QStringLiteral("Base ICMS"),
                                   QStringLiteral("Vl. ICMS"), QString()};
    if (const QString recusa = RecusaDoICMSDaLinha(icms, caixas, NomeDoProduto(codprod, lblDescricao->text()));
        !recusa.isEmpty()) {
        Dialogs::warning(recusa);
        // value(0) gives an empty string when the list is empty; that equals none of the three
        // names, so the focus goes to the product, where the CST comes from.
        const QString caixa = CaixasComICMSIndevido(icms, caixas).value(0);
        (caixa == caixas.aliquota ? edtPercICMS : caixa == caixas.base ? edtBICMS : caixa == caixas.valor ? edtVlICMS
                                                                                                           : edtCodProd)
            ->setFocus();
        return;
    }
    const std::optional<QVariantList> cabecalho = LeCabecalho();
    if (!cabecalho)
        return;
    // The header as typed, the line and its fiscal stock: all or nothing,
    // and only on a note still there and not sent (else what was typed stays).
    if (!AlteraNota(m_numtranssaida, [&] {
            // Has to come first: the INSERT below copies date, number, series, CFOP and customer
            // from the nfsaidas row, so the line would otherwise carry the header as last stored
            // and not as typed.
            GravaCabecalho(*cabecalho);
            // The note's id is the last parameter and selects the source row. Quantity and total
            // are bound twice, for qtsaida and qtsaiger and for vltotalnf and vltotalnfger; unit,
            // user name and CST are cut to 5, 15 and 2 characters.
            Db::exec(QStringLiteral("INSERT INTO nfsaidasitens (numtranssaida, dtsaida, dtemissao, codprod, und, prvenda,"
                                    " aliqicms, bsicms, vlicms, qtsaida, qtsaiger, vltotalnf, vltotalnfger, numnota, serie, cfop,"
                                    " codusur, usuario, codcli, CST, CustoContabil)"
                                    " SELECT numtranssaida, dtemissao, dtemissao, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, numnota, serie,"
                                    " cfop, ?, ?, codcli, ?, ? FROM nfsaidas WHERE numtranssaida = ?"),
                     {codprod, CortaInteiro(m_und, 5), v[0], v[1], v[2], v[3], v[4], v[4], v[5], v[5], Session::CodUsuario.toInt(),
                      CortaInteiro(Session::NomeUsuario, 15), CortaInteiro(m_cst, 2), m_custo, m_numtranssaida});
            // Takes the same quantity that was stored in the line, v[4], so that removing the line
            // later gives back what was taken here.
            BaixaEstoqueFiscal({{codprod, v[4]}});
        }))
        return;
    edtCodProd->setFocus();
    CarregaItens();
}

void TfrmDigitacaoBlocoSerieD::ExcluirItem1Click()
{
    // The grid row only tells which line to delete; product and quantity for the stock are read
    // again inside AlteraNota, as the grid may be out of date.
    const QSqlRecord r = grdItens->registroAtual();
    if (r.isEmpty()) {
        Dialogs::warning(QStringLiteral("Não há item a ser excluído."));
        return;
    }
    if (!Dialogs::question(QStringLiteral("Deseja excluir este item?")))
        return;
    // The quantity the line holds now goes back, once: a line deleted
    // meanwhile gives nothing back.
    if (!AlteraNota(m_numtranssaida, [&] {
            const QSqlRecord linha = TravaLinhaDaNota(m_numtranssaida, r.value(QStringLiteral("numsaidas")).toLongLong(),
                                                      {QStringLiteral("codprod"), QStringLiteral("qtsaida")});
            DevolveEstoqueFiscal({{linha.value(1).toLongLong(), linha.value(2).toDouble()}});
            Db::exec(QStringLiteral("DELETE FROM nfsaidasitens WHERE numsaidas = ?"), {linha.value(0)});
        }))
        return;
    CarregaItens();
}

// Stores only the header, since items and stock were written as they were inserted. On a bad box
// or a refusal by AlteraNota the screen stays in typing mode with what was typed.
void TfrmDigitacaoBlocoSerieD::btnSalvarClick()
{
    const std::optional<QVariantList> cabecalho = LeCabecalho();
    if (!cabecalho)
        return;
    if (!AlteraNota(m_numtranssaida, [&] { GravaCabecalho(*cabecalho); }))
        return;
    m_modo = Modo::Parado;
    Botoes();
}

void TfrmDigitacaoBlocoSerieD::btnAlterarClick()
{
    if (m_numtranssaida == 0)
        return;
    // Copies the stored header before typing starts, from the row and not from the boxes, so no
    // formatting touches it. The columns are in GravaCabecalho's order, which lets
    // btnCancelarClick append the id and write them back. If the row is gone the copy stays empty
    // and the restore is skipped.
    const auto r = Db::first(QStringLiteral("SELECT codcli, dtemissao, numnota, serie, cfop, vlprod, vlnota, pericms,"
                                            " baseicms, vlicms FROM nfsaidas WHERE numtranssaida = ?"),
                             {m_numtranssaida});
    m_cabecalhoAntes.clear();
    if (r)
        for (int i = 0; i < r->count(); ++i)
            m_cabecalhoAntes << r->value(i);
    m_modo = Modo::Edicao;
    Botoes();
}

// Shared by cancelling a new note and deleting a stored one. The items have to be read before they
// are deleted, since their quantities are what returns to fiscal stock; FOR UPDATE holds those
// rows so that no other session changes them in between. The result is AlteraNota's: false means
// the removal was refused.
bool TfrmDigitacaoBlocoSerieD::RemoveNota(qint64 numtranssaida)
{
    return AlteraNota(numtranssaida, [&] {
        QList<MovimentoFiscal> devolver;
        for (const QSqlRecord &r :
             Db::rows(QStringLiteral("SELECT codprod, qtsaida FROM nfsaidasitens WHERE numtranssaida = ? FOR UPDATE"),
                      {numtranssaida}))
            devolver.append({r.value(0).toLongLong(), r.value(1).toDouble()});
        DevolveEstoqueFiscal(devolver);
        FilaNFe::Retira(numtranssaida);
        Db::exec(QStringLiteral("DELETE FROM nfsaidas WHERE numtranssaida = ?"), {numtranssaida});
        Db::exec(QStringLiteral("DELETE FROM nfsaidasitens WHERE numtranssaida = ?"), {numtranssaida});
    });
}

void TfrmDigitacaoBlocoSerieD::btnCancelarClick()
{
    if (!Dialogs::question(QStringLiteral("Deseja mesmo cancelar esta operação?")))
        return;
    // Refused (a note deleted or sent meanwhile), the note stays as the other
    // workstation left it and the screen still leaves the typing.
    if (m_modo == Modo::Novo) {
        // The row was made by btnNovoClick and has no earlier state to return to, so cancelling
        // removes it along with its items, whose stock goes back.
        RemoveNota(m_numtranssaida);
        m_numtranssaida = 0;
    } else if (m_modo == Modo::Edicao && m_cabecalhoAntes.size() == 10) {
        // Ten saved values plus the id make up GravaCabecalho's eleven parameters. Only the header
        // is put back this way.
        QVariantList valores = m_cabecalhoAntes;
        valores << m_numtranssaida;
        AlteraNota(m_numtranssaida, [&] { GravaCabecalho(valores); });
    }
    m_modo = Modo::Parado;
    CarregaCabecalho();
    CarregaItens();
    Botoes();
}

void TfrmDigitacaoBlocoSerieD::btnExcluirClick()
{
    // Evaluated left to right: without a note there is no question, and nothing is removed before
    // the answer. The id is cleared only after RemoveNota succeeded; on a refusal it stays loaded.
    if (m_numtranssaida == 0 || !Dialogs::question(QStringLiteral("Deseja excluir nota fiscal."))
        || !RemoveNota(m_numtranssaida))
        return;
    m_numtranssaida = 0;
    Dialogs::information(QStringLiteral("Nota fiscal excluída com sucesso."));
    grdItens->limpa();
    lblSoma->clear();
    Botoes();
}

void TfrmDigitacaoBlocoSerieD::btnLocalizarClick() { ScreenRegistry::open(QStringLiteral("TfrmProcNF"), this); }

// Loads a note by its id in idle mode: the boxes show it but stay disabled until btnAlterarClick.
// The id must be set first, since both loads and Botoes read it.
void TfrmDigitacaoBlocoSerieD::Localiza(qint64 numtranssaida)
{
    m_numtranssaida = numtranssaida;
    m_modo = Modo::Parado;
    CarregaCabecalho();
    CarregaItens();
    Botoes();
}
