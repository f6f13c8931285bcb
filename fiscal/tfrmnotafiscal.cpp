/*
 * Shows one stored exit invoice, lets its taxes, carrier, freight mode and observation be changed,
 * corrects the tax figures of a single item, and prints it. The database is the reference: Carrega
 * fills the boxes and remembers their texts, the two saving routines write only the tax and
 * carrier boxes whose text differs from what was remembered, and a successful save loads
 * everything again. Both saves pass through GravaNaNota, and m_enviada, which is also true when
 * there is no note, keeps editing closed. Totals on screen are a preview; the stored ones are
 * worked out again as part of each write.
 */
#include "tfrmnotafiscal.h"

#include "notaalteravel.h"

#include "cadcfop.h"
#include "imprimenota.h"
#include "notapedido.h"
#include "regrasnf.h"
#include "totaisnota.h"

#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textointeiro.h"
#include "shell/fieldbinding.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Ties a column of nfsaidas to the box that edits it, so that building, loading, enabling and
// saving can all loop over one table.
struct CampoNota
{
    const char *coluna;
    // A pointer to member, not to a box: the table is static and exists before any window does, so
    // the box is found through the window in use, as in this->*(c.edit).
    QLineEdit *TfrmNotaFiscal::*edit;
    // Decides how the value is formatted in Carrega, how btnSalvarClick reads it back and which
    // typing filter the box gets.
    FieldKind tipo;
    const char *rotulo;
};

// The order is shared by position with kTamanhos, with the list of object names in the constructor
// and with m_camposMostrados. A row added or moved here needs the same change in the first two, or
// limits and names slip to the wrong boxes; the third is rebuilt from this table at each load.
const CampoNota kCampos[] = {
    {"baseicms", &TfrmNotaFiscal::edtBaseICMS, FieldKind::Float, "Base ICMS"},
    {"pericms", &TfrmNotaFiscal::edtPerICMS, FieldKind::Float, "% ICMS"},
    {"vlicms", &TfrmNotaFiscal::edtVlICMS, FieldKind::Float, "Valor ICMS"},
    {"VlIPI", &TfrmNotaFiscal::edtVlIPI, FieldKind::Float, "Valor IPI"},
    {"vldespacessoria", &TfrmNotaFiscal::edtDespAcess, FieldKind::Float, "Desp. Acessória"},
    {"basesubstituicao", &TfrmNotaFiscal::edtBaseSubst, FieldKind::Float, "Base Subst."},
    {"vlsubstituicao", &TfrmNotaFiscal::edtVlSubst, FieldKind::Float, "Valor Subst."},
    {"QtVolumes", &TfrmNotaFiscal::edtVolumes, FieldKind::Integer, "Volumes"},
    {"Transportador", &TfrmNotaFiscal::edtTransportador, FieldKind::Upper, "Transportador"},
    {"EnderecoTrasportador", &TfrmNotaFiscal::edtEnderecoTransp, FieldKind::Upper, "Endereço"},
    {"CidadeTransportador", &TfrmNotaFiscal::edtCidadeTransp, FieldKind::Upper, "Cidade"},
    {"UFTransportador", &TfrmNotaFiscal::edtUFTransp, FieldKind::Upper, "UF"},
    {"IETransportador", &TfrmNotaFiscal::edtIETransp, FieldKind::Text, "I.E."},
    {"CNPJTransportador", &TfrmNotaFiscal::edtCNPJTransp, FieldKind::Text, "CNPJ"},
    {"CPFTransportador", &TfrmNotaFiscal::edtCPFTransp, FieldKind::Text, "CPF"},
    {"PlacaVeiculo", &TfrmNotaFiscal::edtPlaca, FieldKind::Upper, "Placa"},
    {"UFVeiculo", &TfrmNotaFiscal::edtUFPlaca, FieldKind::Upper, "UF da Placa"},
};

// Longest text of each box, by its position in kCampos; 0 sets no limit. The first eight are the
// numeric boxes; index 8, Transportador, takes 50 characters and index 11, its UF, takes 2.
const int kTamanhos[] = {0, 0, 0, 0, 0, 0, 0, 0, 50, 50, 40, 2, 20, 20, 20, 8, 2};

// Does not look at whether the reading succeeded, which suits the preview of the total;
// btnSalvarClick checks that itself for the boxes that were changed.
double Valor(const QLineEdit *e)
{
    return LeCampo(e).valor;
}

} // namespace

// Creates a display-only box and files it under its column name. Carrega uses that key to fetch
// the value, so campo must be a column its query returns. The box moves from the window to the tab
// when the caller adds it to the tab's layout.
QLineEdit *TfrmNotaFiscal::detalhe(const QString &campo)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("dbedt") + campo);
    e->setReadOnly(true);
    m_detalhes.insert(campo, e);
    return e;
}

// The widgets come first, because Carrega writes into them; then the note is loaded, m_enviada is
// settled, and only then are the buttons set.
TfrmNotaFiscal::TfrmNotaFiscal(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmNotaFiscal"));
    setWindowTitle(QStringLiteral("Nota Fiscal"));
    resize(980, 680);
    // The note to open is taken from NotaFiscalAtual, so that must be filled in before the window
    // is created. The window keeps its own copy and stays on the same note afterwards.
    m_numtranssaida = NotaFiscalAtual::numtranssaida;
    m_numnota = NotaFiscalAtual::numnota;

    btnAlterar = CriaBotao(Panel1, "btnAlterar", QStringLiteral("Alterar"));
    btnSalvar = CriaBotao(Panel1, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    btnImprimir = CriaBotao(Panel1, "btnImprimir", QStringLiteral("Imprimir Nota"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    auto *barra = new QHBoxLayout(Panel1);
    for (QPushButton *b : {btnAlterar, btnSalvar, btnCancelar, btnImprimir, btnSair})
        barra->addWidget(b);
    barra->addStretch(1);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *detalhes = new QWidget(PageControl1);
    auto *g = new QGridLayout(detalhes);
    // Each first member is both the key in m_detalhes and the column Carrega reads; the second is
    // the label.
    const QList<QPair<QString, QString>> cab = {
        {QStringLiteral("numnota"), QStringLiteral("Nota")},       {QStringLiteral("dtemissao"), QStringLiteral("Emissão")},
        {QStringLiteral("baseicms"), QStringLiteral("Base ICMS")}, {QStringLiteral("pericms"), QStringLiteral("% ICMS")},
        {QStringLiteral("vlicms"), QStringLiteral("Vl. ICMS")},    {QStringLiteral("vlprod"), QStringLiteral("Vl. Itens")},
        {QStringLiteral("vldespacessoria"), QStringLiteral("Vl Desp.")}, {QStringLiteral("vlnota"), QStringLiteral("Vl. Nota")},
        {QStringLiteral("cfop"), QStringLiteral("CFOP")},          {QStringLiteral("cliente"), QStringLiteral("Cliente")},
        {QStringLiteral("endereco"), QStringLiteral("Endereço")},  {QStringLiteral("cidade"), QStringLiteral("Cidade")},
        {QStringLiteral("bairro"), QStringLiteral("Bairro")},      {QStringLiteral("cnpj"), QStringLiteral("CNPJ")},
        {QStringLiteral("ie"), QStringLiteral("I.E.")}};
    int n = 0;
    // Three label and box pairs to a row: n = 4 falls on row 1, with its label in column 2 and its
    // box in column 3.
    for (const auto &c : cab) {
        g->addWidget(new QLabel(c.second, detalhes), n / 3, (n % 3) * 2);
        g->addWidget(detalhe(c.first), n / 3, (n % 3) * 2 + 1);
        ++n;
    }
    // The note's figures as stored, shown only: its totals as wide as a
    // document's.
    for (const char *total : {"baseicms", "vlicms", "vlprod", "vldespacessoria", "vlnota"})
        DeclaraTotalDeDocumento(m_detalhes.value(QLatin1String(total)),
                                std::find_if(cab.cbegin(), cab.cend(), [total](const auto &c) {
                                    return c.first == QLatin1String(total);
                                })->second);
    DeclaraCampoNumero(m_detalhes.value(QStringLiteral("pericms")), RegraNumero::percentual(2), QStringLiteral("% ICMS"));
    DeclaraCampoNumero(m_detalhes.value(QStringLiteral("numnota")), RegraNumero::codigoDe(9), QStringLiteral("Nota"));
    edtNatOper = new QLineEdit(detalhes);
    edtNatOper->setObjectName(QStringLiteral("edtNatOper"));
    edtNatOper->setReadOnly(true);
    // The fifteen pairs fill rows 0 to 4 and leave n at 15, so this box goes to row 6, below them
    // all.
    g->addWidget(new QLabel(QStringLiteral("Natureza da Operação"), detalhes), n / 3 + 1, 0);
    g->addWidget(edtNatOper, n / 3 + 1, 1, 1, 5);
    PageControl1->addTab(detalhes, QStringLiteral("Detalhes"));

    auto *dados = new QWidget(PageControl1);
    auto *gd = new QGridLayout(dados);
    int i = 0;
    for (const CampoNota &c : kCampos) {
        auto *e = new QLineEdit(dados);
        // Stores the new box in the window's own member, which must happen before the comparison
        // with edtPerICMS further down.
        this->*(c.edit) = e;
        if (kTamanhos[i] > 0)
            e->setMaxLength(kTamanhos[i]);
        if (c.tipo == FieldKind::Upper)
            ForcaMaiusculas(e);
        // Amounts are typed with their thousands points ("1.234,50"), so no
        // decimal key filter here: it would turn the point into a comma.
        if (c.tipo == FieldKind::Integer)
            InstalaFiltroNumero(e);
        if (c.tipo == FieldKind::Float)
            DeclaraCampoNumero(e,
                               e == edtPerICMS ? RegraNumero::percentual(2) : RegraNumero::dinheiro(),
                               QString::fromUtf8(c.rotulo));
        else if (c.tipo == FieldKind::Integer)
            DeclaraCampoNumero(e, RegraNumero::inteiro(), QString::fromUtf8(c.rotulo));
        gd->addWidget(new QLabel(QString::fromUtf8(c.rotulo), dados), i / 3, (i % 3) * 2);
        gd->addWidget(e, i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    edtTotal = new QLineEdit(dados);
    edtTotal->setReadOnly(true);
    // After seventeen boxes i is 17, which gives row 5 and columns 4 and 5: the total takes the
    // last free place of that row, and the freight group starts on row 6.
    gd->addWidget(new QLabel(QStringLiteral("Vl. Nota"), dados), i / 3, (i % 3) * 2);
    gd->addWidget(edtTotal, i / 3, (i % 3) * 2 + 1);
    // The note's total and its ICMS bases and values: a document's scale.
    DeclaraTotalDeDocumento(edtTotal, QStringLiteral("Vl. Nota"));
    // These four got the ordinary money rule in the loop above, so the document rule has to be
    // declared after it.
    for (QLineEdit *e : {edtBaseICMS, edtVlICMS, edtBaseSubst, edtVlSubst})
        DeclaraTotalDeDocumento(e);
    DBRadioGroup1 = new QGroupBox(QStringLiteral("Modalidade do Frete:"), dados);
    DBRadioGroup1->setObjectName(QStringLiteral("DBRadioGroup1"));
    modalidades = new QButtonGroup(DBRadioGroup1);
    auto *rl = new QHBoxLayout(DBRadioGroup1);
    int k = 0;
    // The ids follow this order, 0 for Emitente and 1 for Destinatário. Carrega and btnSalvarClick
    // rely on those numbers, so the order cannot change alone.
    for (const QString &t : {QStringLiteral("Emitente"), QStringLiteral("Destinatário")}) {
        auto *rb = new QRadioButton(t, DBRadioGroup1);
        rb->setObjectName(QStringLiteral("rbFrete%1").arg(k));
        modalidades->addButton(rb, k++);
        rl->addWidget(rb);
    }
    Memo1 = new QPlainTextEdit(dados);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setMaximumHeight(70);
    const int fim = i / 3 + 1;
    gd->addWidget(DBRadioGroup1, fim, 0, 1, 6);
    gd->addWidget(new QLabel(QStringLiteral("Observação:"), dados), fim + 1, 0);
    gd->addWidget(Memo1, fim + 1, 1, 1, 5);
    PageControl1->addTab(dados, QStringLiteral("Transporte e Impostos"));
    // Names of the tax and carrier edits as the screen calls them.
    const char *nomes[] = {"edtBaseICMS", "edtPerICMS", "edtVlICMS", "edtVlIPI", "edtDespAcess", "edtBaseSubst",
                           "edtVlSubst", "edtVolumes", "edtTransportador", "edtEnderecoTransp", "edtCidadeTransp",
                           "edtUFTransp", "edtIETransp", "edtCNPJTransp", "edtCPFTransp", "edtPlaca", "edtUFPlaca"};
    i = 0;
    for (const CampoNota &c : kCampos)
        (this->*(c.edit))->setObjectName(QLatin1String(nomes[i++]));
    edtTotal->setObjectName(QStringLiteral("edtTotal"));

    grdItens = new GradeLista(Panel2);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    // Only five columns are shown, but the records loaded by Carrega also hold the item's key and
    // its tax figures, which AlteraAliquotas1Click reads.
    grdItens->setColunas({{QStringLiteral("codprod"), QStringLiteral("Código")},
                          {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                          {QStringLiteral("und"), QStringLiteral("UND")},
                          {QStringLiteral("qtsaida"), QStringLiteral("Qtde"), QStringLiteral("##,##0.000")},
                          {QStringLiteral("prvenda"), QStringLiteral("P. Unit."), QStringLiteral("##,##0.00")}});
    PopupMenu1 = new QMenu(grdItens);
    AlteraAliquotas1 = PopupMenu1->addAction(QStringLiteral("Altera Alíquotas do Ítem"));
    AlteraAliquotas1->setObjectName(QStringLiteral("AlteraAliquotas1"));
    ObsAleatoria1 = PopupMenu1->addAction(QStringLiteral("Observação Aleatória"));
    ObsAleatoria1->setObjectName(QStringLiteral("ObsAleatoria1"));
    grdItens->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point arrives in the coordinates of the scrolled area's viewport, not of the grid's
    // outer frame, so it is the viewport that maps it to the screen.
    connect(grdItens, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(grdItens->viewport()->mapToGlobal(p)); });

    pnlAliquotas = new QGroupBox(QStringLiteral("Edição de Alíquotas"), Panel2);
    pnlAliquotas->setObjectName(QStringLiteral("pnlAliquotas"));
    auto *fa = new QFormLayout(pnlAliquotas);
    lblDescricaoItem = new QLabel(pnlAliquotas);
    fa->addRow(lblDescricaoItem);
    // Gives every box of the panel the money rule and the decimal key filter. Boxes that need
    // other limits are declared again after the call.
    const auto editAliq = [&](const char *nome, const QString &rotulo) {
        auto *e = new QLineEdit(pnlAliquotas);
        e->setObjectName(QLatin1String(nome));
        DeclaraCampoNumero(e, RegraNumero::dinheiro(), rotulo);
        InstalaFiltroDecimal(e);
        fa->addRow(rotulo, e);
        return e;
    };
    edtItemBsICMS = editAliq("edtItemBsICMS", QStringLiteral("Base ICMS"));
    edtItemVlICMS = editAliq("edtItemVlICMS", QStringLiteral("Valor ICMS"));
    DeclaraCampoNumero(edtItemVlICMS, RegraNumero::valor(3), QStringLiteral("Valor ICMS"));   // shown with 3
    edtItemAliqIPI = editAliq("edtItemAliqIPI", QStringLiteral("% IPI"));
    // IPI's table has rates above 100 (up to 300). The rate and the value
    // print in their form's columns ("##,##0" and "##,##0.00"), a whole
    // blank before each (LayoutNF::dispoeItem): up to 999,99 % and
    // 999.999.999,99 there.
    DeclaraCampoNumero(edtItemAliqIPI, RegraTaxaIPIDoItem(), QStringLiteral("% IPI"));
    edtItemVlIPI = editAliq("edtItemVlIPI", QStringLiteral("Valor IPI"));
    DeclaraCampoNumero(edtItemVlIPI, RegraNumero::dinheiro().ate(kMaiorIPIImpresso), QStringLiteral("Valor IPI"));
    edtItemAliqICMS = editAliq("edtItemAliqICMS", QStringLiteral("% ICMS"));
    DeclaraCampoNumero(edtItemAliqICMS, RegraNumero::percentual(2), QStringLiteral("% ICMS"));
    btnFecharAliquotas = CriaBotao(pnlAliquotas, "btnFecharAliquotas", QStringLiteral("&Fechar"));
    fa->addRow(btnFecharAliquotas);
    pnlAliquotas->hide();

    CheckBox2 = new QCheckBox(QStringLiteral("Usar esta observação"), Panel2);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setChecked(true);
    pnlObservacoes = new QGroupBox(QStringLiteral("Observações"), Panel2);
    pnlObservacoes->setObjectName(QStringLiteral("pnlObservacoes"));
    auto *fo = new QVBoxLayout(pnlObservacoes);
    // These lines are read when the note is printed and are not part of what btnSalvarClick
    // stores. Closing their panel only hides it, so the texts last as long as the window.
    for (int o = 0; o < 5; ++o) {
        Obs[o] = new QLineEdit(pnlObservacoes);
        Obs[o]->setObjectName(QStringLiteral("Obs%1").arg(o + 1));
        fo->addWidget(Obs[o]);
    }
    auto *fecharObs = CriaBotao(pnlObservacoes, "btnFecharObs", QStringLiteral("Fechar"));
    fo->addWidget(fecharObs);
    pnlObservacoes->hide();

    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(PageControl1);
    corpo->addWidget(grdItens, 1);
    corpo->addWidget(pnlAliquotas);
    corpo->addWidget(CheckBox2);
    corpo->addWidget(pnlObservacoes);

    connect(btnAlterar, &QPushButton::clicked, this, [this] { btnAlterarClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    connect(AlteraAliquotas1, &QAction::triggered, this, [this] { AlteraAliquotas1Click(); });
    connect(btnFecharAliquotas, &QPushButton::clicked, this, [this] { btnFecharAliquotasClick(); });
    connect(ObsAleatoria1, &QAction::triggered, pnlObservacoes, &QWidget::show);
    connect(fecharObs, &QPushButton::clicked, pnlObservacoes, &QWidget::hide);
    // An emptied box becomes "0" on leaving, so it can be read as a number. That text counts as a
    // change on saving whenever it differs from what was shown. Only IPI, accessory expenses and
    // substitution refresh the total, since RecalculaTotal takes just those three from the screen.
    for (QLineEdit *e : {edtBaseICMS, edtPerICMS, edtVlICMS, edtVlIPI, edtDespAcess, edtBaseSubst, edtVlSubst, edtVolumes}) {
        AoSairDoCampo(e, [this, e](QWidget *) {
            if (e->text().trimmed().isEmpty())
                e->setText(QStringLiteral("0"));
            if (e == edtVlIPI || e == edtDespAcess || e == edtVlSubst)
                RecalculaTotal();
        });
    }

    Carrega();
    const auto nf = Db::first(QStringLiteral("SELECT ProtocoloNFe FROM nfsaidas WHERE numtranssaida = ? AND numnota = ?"),
                              {m_numtranssaida, m_numnota});
    // Without a note there is nothing to change.
    m_enviada = !nf || !nf->value(0).isNull();
    // Edicao reads m_enviada to decide on the Alterar button, so it has to come after the line
    // that sets it.
    Edicao(false);
    // A missing note also leaves m_enviada true, but the message about a sent note would be wrong
    // for it, hence the test on nf.
    if (nf && m_enviada) {
        btnAlterar->setEnabled(false);
        Dialogs::warning(QStringLiteral("Esta nota é NFe e foi enviada para a SEFAZ não posso permitir alterá-la."));
    }
}

// Fills the whole window from the database, overwriting anything typed. It serves the opening, the
// cancel and the reload after a save, and leaves behind the texts that the next save compares
// with.
void TfrmNotaFiscal::Carrega()
{
    // The inner join means that a note whose customer has no row in cadcliente is treated as not
    // found.
    const auto nf = Db::first(QStringLiteral("SELECT n.*, c.cliente, c.endereco, c.cidade, c.bairro, c.cnpj, c.ie"
                                             " FROM nfsaidas n JOIN cadcliente c ON c.codcli = n.codcli"
                                             " WHERE n.numtranssaida = ? AND n.numnota = ?"),
                              {m_numtranssaida, m_numnota});
    // The items depend on the transaction number alone, so the grid is loaded even when the head
    // turns out to be missing.
    grdItens->carregaOuAvisa(QStringLiteral("SELECT i.numsaidas, i.codprod, p.descricao, i.und, i.qtsaida, i.prvenda,"
                                            " i.bsicms, i.vlicms, i.aliqipi, i.vlipi, i.aliqicms"
                                            " FROM nfsaidasitens i JOIN cadprod p ON p.codprod = i.codprod"
                                            " WHERE i.numtranssaida = ? ORDER BY i.numsaidas"),
                             {m_numtranssaida});
    if (!nf)
        return;
    // The head's ICMS as every reader (the print, the NF-e file, Fortes)
    // takes it: as stored, to the centavo, and its rate with the decimals it
    // holds.
    const TotaisNota tot = TotaisDaNota(m_numtranssaida);
    // Both tabs look up these two columns here, in whole centavos, so the display boxes and the
    // editable ones show the same figure.
    const QHash<QString, qint64> comoOsLeitores = {{QStringLiteral("baseicms"), tot.impostosDaNota.baseICMS},
                                                   {QStringLiteral("vlicms"), tot.impostosDaNota.icms}};
    const QString taxa = FormatarTaxa(QStringLiteral("##,##0.00"), nf->value(QStringLiteral("pericms")).toDouble());
    // Each box takes one of three routes: the two ICMS figures come from the centavos above, the
    // rate keeps its own decimals, and the rest come straight from the row. Of those, only a
    // column of type double gets the two-decimal mask; dates, codes and texts go without a mask.
    for (auto it = m_detalhes.cbegin(); it != m_detalhes.cend(); ++it)
        it.value()->setText(comoOsLeitores.contains(it.key()) ? FormatarCentavos(comoOsLeitores.value(it.key()))
                            : it.key() == QLatin1String("pericms")
                                ? taxa
                                : ModeloLista::formata(nf->value(it.key()), nf->value(it.key()).typeId() == QMetaType::Double
                                                                                ? QStringLiteral("##,##0.00")
                                                                                : QString()));
    edtNatOper->setText(DescricaoCFOP(nf->value(QStringLiteral("cfop")).toString()));
    for (const CampoNota &c : kCampos) {
        const QVariant v = nf->value(QLatin1String(c.coluna));
        QLineEdit *e = this->*(c.edit);
        if (comoOsLeitores.contains(QLatin1String(c.coluna)))
            e->setText(FormatarCentavos(comoOsLeitores.value(QLatin1String(c.coluna))));
        else if (e == edtPerICMS)
            e->setText(taxa);
        else if (c.tipo == FieldKind::Float)
            e->setText(FormatarValor(v.toDouble()));
        else if (c.tipo == FieldKind::Integer)
            e->setText(QString::number(v.toLongLong()));
        else
            e->setText(v.toString());
    }
    edtTotal->setText(FormatarValor(nf->value(QStringLiteral("vlnota")).toDouble()));
    // The texts are read back from the boxes instead of being taken from the row. A box cuts text
    // longer than its limit, and such a cut must not look like something the user typed when
    // btnSalvarClick compares.
    m_camposMostrados.clear();
    for (const CampoNota &c : kCampos)
        m_camposMostrados << (this->*(c.edit))->text();
    Memo1->setPlainText(nf->value(QStringLiteral("OBS")).toString());
    // Only the exact text "DESTINATARIO" selects the second button; a null or any other value
    // shows Emitente.
    const bool destinatario = nf->value(QStringLiteral("ModFrete")).toString() == QLatin1String("DESTINATARIO");
    modalidades->button(destinatario ? 1 : 0)->setChecked(true);
}

// Switches between viewing and editing. Salvar and Cancelar work only while editing, Sair and
// Imprimir only while viewing, so the buttons allow neither leaving nor printing with changes
// pending. Alterar also needs a note that was not sent.
void TfrmNotaFiscal::Edicao(bool on)
{
    for (const CampoNota &c : kCampos)
        (this->*(c.edit))->setEnabled(on);
    Memo1->setEnabled(on);
    DBRadioGroup1->setEnabled(on);
    // The total is computed, so its box stays disabled in both modes.
    edtTotal->setEnabled(false);
    btnSalvar->setEnabled(on);
    btnCancelar->setEnabled(on);
    btnSair->setEnabled(!on);
    btnAlterar->setEnabled(!on && !m_enviada);
    btnImprimir->setEnabled(!on);
}

void TfrmNotaFiscal::btnAlterarClick()
{
    if (m_enviada)
        return;
    Edicao(true);
    // A disabled box does not accept the focus, so this must follow Edicao(true).
    edtBaseICMS->setFocus();
}

// Starts from the stored values, or from empty ones when the note cannot be read, and puts the
// three boxes over them. It changes only the text of edtTotal and writes nothing.
void TfrmNotaFiscal::RecalculaTotal()
{
    // The note's value as it will be stored and filed: its items' products
    // less its discount, plus its freight, insurance and import tax as
    // stored and what the boxes show.
    ValoresNota v = LeValoresNota(m_numtranssaida).value_or(ValoresNota{});
    v.substituicao = Valor(edtVlSubst);
    v.outras = Valor(edtDespAcess);
    v.ipi = Valor(edtVlIPI);
    edtTotal->setText(FormatarCentavos(CalculaTotaisNota(v).vNF));
}

// Checks and gathers first, then writes once. Any return before GravaNaNota leaves the database
// untouched, and a refusal at either stage keeps the window in editing mode with the typed texts
// in place.
void TfrmNotaFiscal::btnSalvarClick()
{
    // The form prints the first 100 characters of the observation: longer
    // text would be lost on paper without anyone noticing.
    if (ContaCaracteres(Memo1->toPlainText()) > kTamanhoObs) {
        Dialogs::warning(QStringLiteral("A observação da nota pode ter no máximo %1 caracteres (tem %2).")
                             .arg(kTamanhoObs)
                             .arg(ContaCaracteres(Memo1->toPlainText())));
        Memo1->setFocus();
        return;
    }
    // The two lists grow in step, since the nth "= ?" takes the nth value. A column added to one
    // needs its value added to the other at the same point.
    QStringList sets;
    QVariantList valores;
    // Starts at -1 because it is advanced inside the comparison below. That way it also moves on
    // for boxes skipped by the continue, and the first box is compared with entry 0.
    int k = -1;
    for (const CampoNota &c : kCampos) {
        QLineEdit *e = this->*(c.edit);
        // A box left as it was shown changes nothing: its stored figure
        // (a head kept at three decimals) stays as it is.
        if (e->text() == m_camposMostrados.value(++k))
            continue;
        const QString t = e->text().trimmed();
        QVariant v = t;
        if (c.tipo == FieldKind::Float || c.tipo == FieldKind::Integer) {
            const LeituraNumero l = LeCampo(e);
            if (!l.ok) {
                Dialogs::warning(l.mensagem);
                e->setFocus();
                return;
            }
            // A Float column receives the decimal value read, an Integer column the whole number
            // in unidades.
            v = c.tipo == FieldKind::Float ? QVariant(l.valor) : QVariant(l.unidades);
        }
        sets << Db::quoted(QLatin1String(c.coluna)) + QStringLiteral(" = ?");
        valores << v;
        // The head holds its ST base twice (the editor of notes shows it
        // as "Base ST"): one figure, both written.
        if (e == edtBaseSubst) {
            sets << QStringLiteral("VlBaseST = ?");
            valores << v;
        }
    }
    RecalculaTotal();
    // These two are written whether or not they changed, so the SET list is never empty and the
    // UPDATE stays valid when no box was touched.
    sets << QStringLiteral("OBS = ?") << QStringLiteral("ModFrete = ?");
    valores << Memo1->toPlainText()
            << (modalidades->checkedId() == 1 ? QStringLiteral("DESTINATARIO") : QStringLiteral("EMITENTE"));
    // Added last because the WHERE placeholder comes after all those of the SET list.
    valores << m_numtranssaida;
    if (!GravaNaNota([&] {
            Db::exec(QStringLiteral("UPDATE nfsaidas SET ") + sets.join(QStringLiteral(", "))
                         + QStringLiteral(" WHERE numtranssaida = ?"),
                     valores);
            // The value from what was just written, as the NF-e file will
            // have it; a value past what its column keeps is refused naming
            // the box that took it there.
            GravaTotaisNota(m_numtranssaida, std::nullopt, QStringLiteral("Desconto Global"),
                            {{QStringLiteral("VlIPI"), QStringLiteral("Valor IPI")},
                             {QStringLiteral("vldespacessoria"), QStringLiteral("Desp. Acessória")},
                             {QStringLiteral("vlsubstituicao"), QStringLiteral("Valor Subst.")}});
        }))
        return;
    // Besides refreshing the display, this renews the remembered texts, so the next edit is
    // compared with what is stored now.
    Carrega();
    Edicao(false);
}

// Runs a write through AlteraNota and returns whether it was accepted. After a refusal it only
// looks again at the note's state; the new m_enviada reaches the Alterar button at the next call
// of Edicao, for instance through Cancelar.
bool TfrmNotaFiscal::GravaNaNota(const std::function<void()> &grava)
{
    if (AlteraNota(m_numtranssaida, grava))
        return true;
    // What was typed stays where it was typed; a note sent meanwhile is not
    // offered for change again.
    const auto nf = Db::first(QStringLiteral("SELECT ProtocoloNFe FROM nfsaidas WHERE numtranssaida = ?"), {m_numtranssaida});
    // A note that is no longer there is treated like a sent one, which closes it to editing.
    m_enviada = !nf || NotaEnviada(nf->value(0));
    return false;
}

void TfrmNotaFiscal::btnCancelarClick()
{
    Carrega();
    Edicao(false);
}

// Opens the tax panel on the grid's current item, taking the figures from the loaded record
// without a new query. With no item, or with a sent note, nothing opens.
void TfrmNotaFiscal::AlteraAliquotas1Click()
{
    const QSqlRecord r = grdItens->registroAtual();
    if (r.isEmpty() || m_enviada)
        return;
    // Kept because the write happens later, when the panel is closed, and needs the key of the
    // item that was opened.
    m_itemEditado = r.value(QStringLiteral("numsaidas")).toLongLong();
    lblDescricaoItem->setText(r.value(QStringLiteral("descricao")).toString());
    edtItemBsICMS->setText(FormatarValor(r.value(QStringLiteral("bsicms")).toDouble()));
    // Three decimals, to match the rule declared for this box; with two, a value such as 1,234
    // would be shown cut.
    edtItemVlICMS->setText(FormatFloat(QStringLiteral("##,##0.000"), r.value(QStringLiteral("vlicms")).toDouble()));
    // The rates with the decimals they hold (12,3456), as the print and the
    // file have them.
    edtItemAliqIPI->setText(FormatarTaxa(QStringLiteral("##,##0.00"), r.value(QStringLiteral("aliqipi")).toDouble()));
    edtItemVlIPI->setText(FormatarValor(r.value(QStringLiteral("vlipi")).toDouble()));
    edtItemAliqICMS->setText(FormatarTaxa(QStringLiteral("##,##0.00"), r.value(QStringLiteral("aliqicms")).toDouble()));
    // Same order as the box and column lists in btnFecharAliquotasClick, which compares by
    // position.
    m_aliquotasMostradas.clear();
    for (QLineEdit *e : {edtItemBsICMS, edtItemVlICMS, edtItemAliqIPI, edtItemVlIPI, edtItemAliqICMS})
        m_aliquotasMostradas << e->text();
    // A disabled grid opens no context menu, so the panel cannot be moved to another item while
    // this one is being edited.
    grdItens->setEnabled(false);
    pnlAliquotas->show();
}

// Closing the panel is what saves it. An unreadable number or a refused write returns early, so
// the panel stays open and the typed figures remain.
void TfrmNotaFiscal::btnFecharAliquotasClick()
{
    // Only the boxes typed over are written: one left as it was shown
    // changes nothing, and a panel closed with nothing typed writes nothing.
    static const char *const kColunas[] = {"bsicms", "vlicms", "aliqipi", "vlipi", "aliqicms"};
    // Runs parallel to kColunas and to m_aliquotasMostradas: index 2 is aliqipi, its box
    // edtItemAliqIPI and the text it was shown with.
    QLineEdit *const caixas[] = {edtItemBsICMS, edtItemVlICMS, edtItemAliqIPI, edtItemVlIPI, edtItemAliqICMS};
    // sets holds the item's changed columns, somas the columns of the head that depend on them,
    // each listed once even if two changed boxes lead to it.
    QStringList sets, somas;
    QVariantList valores;
    bool icms = false;
    for (int k = 0; k < 5; ++k) {
        QLineEdit *e = caixas[k];
        if (e->text() == m_aliquotasMostradas.value(k))
            continue;
        const LeituraNumero l = LeCampo(e);
        if (!l.ok) {
            Dialogs::warning(l.mensagem);
            e->setFocus();
            return;
        }
        sets << QLatin1String(kColunas[k]) + QStringLiteral(" = ?");
        valores << l.valor;
        // The head's figure of that column is the sum of its items' (its
        // rate, that of the items that carry ICMS of their own).
        for (const QString &cabeca : ColunasDaNotaDaLinha(QLatin1String(kColunas[k])))
            if (!somas.contains(cabeca))
                somas << cabeca;
        // Becomes true once the base, the value or the rate of ICMS has changed. If only "% IPI"
        // was typed over it stays false and the ICMS check after the UPDATE is skipped.
        icms = icms || (e != edtItemAliqIPI && e != edtItemVlIPI);
    }
    if (!sets.isEmpty()) {
        // The WHERE asks for the item first and the note second, so the keys are added in that
        // order after the column values.
        valores << m_itemEditado << m_numtranssaida;
        // The panel's boxes as a refusal names them; the CST is mended in the
        // notes' editor.
        const CaixasICMSDaLinha caixasICMS{QString(), QStringLiteral("% ICMS"), QStringLiteral("Base ICMS"),
                                           QStringLiteral("Valor ICMS"),
                                           QStringLiteral("\"CST\" de \"Edição de Notas de Saída\"")};
        // Filled in by the check inside the write and read after it fails, which is why it is
        // declared outside the lambda.
        QString recusada;
        if (!GravaNaNota([&] {
                TravaLinhaDaNota(m_numtranssaida, m_itemEditado);
                Db::exec(QStringLiteral("UPDATE nfsaidasitens SET ") + sets.join(QStringLiteral(", "))
                             + QStringLiteral(" WHERE numsaidas = ? AND numtranssaida = ?"),
                         valores);
                // The line as it now stands: its own ICMS as its CST owes it.
                if (icms)
                    if (const QString recusa = RecusaDaLinhaGravada(m_numtranssaida, m_itemEditado, caixasICMS, &recusada);
                        !recusa.isEmpty())
                        throw RecusaNota(recusa);
                // Comes after the line's UPDATE because the head's figures are summed from the
                // lines, and before the totals, which use the head's IPI. A refusal thrown above
                // skips both.
                GravaImpostosDasLinhas(m_numtranssaida, RegimeSemICMS(LeEmpresaNF().regime), Db::main(), somas);
                // The value takes an IPI the line moved.
                GravaTotaisNota(m_numtranssaida, std::nullopt, QStringLiteral("Desconto Global"),
                                {{QStringLiteral("VlIPI"), QStringLiteral("Valor IPI")}});
            })) {
            // Puts the cursor in the box the refusal named. When it named none of these three, as
            // with the CST, which has no box here, the focus is left alone.
            if (QLineEdit *e = recusada == caixasICMS.aliquota ? edtItemAliqICMS
                               : recusada == caixasICMS.base   ? edtItemBsICMS
                               : recusada == caixasICMS.valor  ? edtItemVlICMS
                                                               : nullptr)
                e->setFocus();
            return;
        }
    }
    // Reached after a successful write and also when nothing was changed. The reload gives the
    // grid the new figures, from which the panel is filled the next time it opens.
    pnlAliquotas->hide();
    grdItens->setEnabled(true);
    Carrega();
}

// Prints the note as stored, found by its transaction number, and not the texts in the boxes. The
// two agree because Edicao keeps this button off during editing.
void TfrmNotaFiscal::btnImprimirClick()
{
    if (!Dialogs::question(QStringLiteral("Deseja imprimir nota fiscal agora?")))
        return;
    const ParametrosNF par = LeParametrosNF();
    const LayoutNF layout = LeLayoutNF(par.codLayoutVenda);
    // Without a layout there are no positions to print at, so the user is told where to register
    // one and nothing is sent to the printer.
    if (layout.vazio()) {
        Dialogs::warning(QStringLiteral("Não há layout de nota fiscal de venda cadastrado nos parâmetros do sistema.\n\n"
                                         "O layout é cadastrado em Cadastros > Empresa > Cadastro de Layout NF e o seu"
                                         " código informado em Cadastros > Empresa > Cadastro de Parâmetros, aba"
                                         " \"Parâmetros Fiscais 2\", \"Cód. Layout Venda:\""));
        return;
    }
    // All five lines are passed on, blank ones included, so each keeps its position; the state of
    // CheckBox2 goes along as a separate argument.
    QStringList livres;
    for (QLineEdit *o : Obs)
        livres << o->text();
    TextPrinter p;
    // ImprimeNotaFiscal can refuse the note by throwing RecusaNota, whose message is shown here;
    // exceptions of unrelated types are not caught.
    try {
        ImprimeNotaFiscal(p, layout, m_numtranssaida, par.imprimeNumNota, CheckBox2->isChecked(), livres);
    } catch (const RecusaNota &e) {
        Dialogs::warning(e.mensagem());
    }
}
