/*
 * Edits a product together with its jewellery pricing: purchase, labour and stone costs, margins,
 * plating, gold indexes and suggested prices. One database column may show in several price boxes,
 * so m_colunas groups the boxes by column and m_calculados keeps the unrounded value behind a
 * computed text. Leaving a price box runs recalcula, which reads the boxes into a
 * PrecoJoia::Produto, lets PrecoJoia compute, and writes back what changed. The product's
 * reference decides which boxes can be typed in, and its first two characters set the group the
 * navigation buttons walk through. The listing tab keeps its own filters and order.
 */
#include "tfrmcustos.h"

#include "produtoregras.h"
#include "referenciaproduto.h"
#include "telasdepartamento.h"
#include "tfrmpesquisadepartamento.h"
#include "tfrmpesquisafornecprodut.h"

#include "platform/like.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/routines.h"
#include "platform/textointeiro.h"
#include "platform/larguracaixa.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTabWidget>

#include <cmath>

namespace {

const QString kCorAviso = QStringLiteral("background-color: aqua;");

// The actions of the main window this screen offers in its menu.
const QStringList kAcoesMenu{QStringLiteral("CadDepartamento"), QStringLiteral("CadForncedor"),
                             QStringLiteral("CadSecao"), QStringLiteral("CadSubSecao")};

bool isEnter(const QKeyEvent *ke)
{
    return ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
}

QLabel *rotulo(const QString &texto, QWidget *parent, QWidget *buddy = nullptr)
{
    auto *l = new QLabel(texto, parent);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

QString textoData(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// Selects by stored code. A code that is not in the box leaves the present choice alone instead of
// clearing it.
void selecionaDado(QComboBox *c, const QVariant &dado)
{
    const int i = c->findData(dado);
    if (i >= 0)
        c->setCurrentIndex(i);
}

} // namespace

TfrmCustos::TfrmCustos(QWidget *owner) : RegisterForm(owner)
{
    setObjectName(QStringLiteral("frmCustos"));
    setWindowTitle(QStringLiteral("CALCULO DE CUSTOS"));
    setTable(QStringLiteral("cadprod"), QStringLiteral("codprod"));

    // The file dialog is held in a replaceable function, so the photo routine can be given a path
    // by other means. btnFotoClick treats an empty function like a cancelled choice.
    escolheArquivoFoto = [](QWidget *pai) {
        return QFileDialog::getOpenFileName(pai, QStringLiteral("Foto do Produto"), QString(),
                                            QStringLiteral("Imagens (*.jpg *.jpeg *.bmp *.png);;Todos (*.*)"));
    };

    PageControl1->setTabText(PageControl1->indexOf(tabDetalhes), QStringLiteral("DETALHES"));
    PageControl1->setTabText(PageControl1->indexOf(tabListagem), QStringLiteral("LISTAGEM"));
    tabConfiguracao = new QWidget;
    tabConfiguracao->setObjectName(QStringLiteral("tabConfiguracao"));
    PageControl1->insertTab(PageControl1->indexOf(tabListagem), tabConfiguracao,
                            QStringLiteral("CONFIGURAÇÃO DO PRODUTO"));

    // The order of these calls matters. campoPreco ties the first box made for a column to the
    // database, and later boxes of that column become its mirrors.
    criaTopo();
    criaDetalhes();
    criaConfiguracao();
    criaListagem();

    setDeleteQuestion(QStringLiteral("Tem certeza de que quer excluir esse produto?"));
    setDeletedMessage(QStringLiteral("Produto excluído com sucesso."));

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { MenuAcoesPrincipal(this, this, p, kAcoesMenu); });

    // What the screen shows before any product is opened.
    try {
        // The departments are loaded before the sections because carregaSecoesListagem reads the
        // chosen department when its filter is on. If a query fails, the message is shown and the
        // screen still opens, with whatever was loaded up to there.
        leParametros();
        carregaDepartamentosListagem();
        carregaSecoesListagem();
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
    }
    // A combo box filled with items stands on its first one, here Corrente; the empty screen
    // starts on Miudeza, as a new product does.
    selecionaDado(rgCorrente, QStringLiteral("M"));
    // The filter is set before sortBy, as in edtRefKeyPress, and m_ordemReferencia has to agree
    // with the order given to the list, since edtLocalizaProdutoChange compares against it to
    // decide between sorting and refreshing.
    aplicaFiltros();
    m_ordemReferencia = true;
    list()->sortBy(QStringLiteral("Referencia"), true);
    PageControl1->setCurrentWidget(tabConfiguracao);
    setState(State::Browse);
}

TfrmCustos::~TfrmCustos() = default;

// ---------------------------------------------------------------- layout

void TfrmCustos::criaTopo()
{
    auto *topo = new QFrame(Panel2);
    topo->setObjectName(QStringLiteral("pnlProduto"));
    auto *g = new QGridLayout(topo);
    g->setContentsMargins(4, 4, 4, 4);

    auto novoEdit = [topo](const char *nome) {
        auto *e = new QLineEdit(topo);
        e->setObjectName(QLatin1String(nome));
        return e;
    };
    auto novoBotao = [topo](const char *nome) {
        QPushButton *b = CriaBotao(topo, nome, QStringLiteral("..."));
        b->setMaximumWidth(32);
        return b;
    };

    DBText2 = new QLabel(topo);
    DBText2->setObjectName(QStringLiteral("DBText2"));
    edtSecao = novoEdit("edtSecao");
    btnProcuraDepartamentoProduto = novoBotao("btnProcuraDepartamentoProduto");
    lblSecao = new QLabel(topo);
    lblSecao->setObjectName(QStringLiteral("lblSecao"));
    edtDescricao = novoEdit("edtDescricao");
    edtPeso = novoEdit("edtPeso");
    cbUNVenda = new QComboBox(topo);
    cbUNVenda->setObjectName(QStringLiteral("cbUNVenda"));
    // Text and data are the same code, so findData("UN") finds a unit by what is stored in the und
    // column.
    for (const char *u : {"UN", "G", "KG", "GR", "MT", "LT", "DZ", "CT", "PC", "ML"})
        cbUNVenda->addItem(QLatin1String(u), QLatin1String(u));
    // No unit is chosen until a product is loaded or newDefaults puts UN there.
    cbUNVenda->setCurrentIndex(-1);
    edtReferencia = novoEdit("edtReferencia");
    edtCodFornec = novoEdit("edtCodFornec");
    btnProcFornec = novoBotao("btnProcFornec");
    lblFornecedor = new QLabel(topo);
    lblFornecedor->setObjectName(QStringLiteral("lblFornecedor"));
    edtDun = novoEdit("edtDun");
    rgCorrente = new QComboBox(topo);
    rgCorrente->setObjectName(QStringLiteral("rgCorrente"));
    rgCorrente->addItem(QStringLiteral("Corrente"), QStringLiteral("C"));
    rgCorrente->addItem(QStringLiteral("Miudeza"), QStringLiteral("M"));
    rgMateria = new QComboBox(topo);
    rgMateria->setObjectName(QStringLiteral("rgMateria"));
    rgMateria->addItem(QStringLiteral("Matéria-Prima"), QStringLiteral("S"));
    rgMateria->addItem(QStringLiteral("Produto Inacabado"), QStringLiteral("I"));
    rgMateria->addItem(QStringLiteral("Produto Final"), QStringLiteral("N"));
    rgMateria->addItem(QStringLiteral("Serviço"), QStringLiteral("S"));
    rgMateria->setCurrentIndex(-1);
    cbDollar = new QCheckBox(QStringLiteral("PREÇO EM DOLLAR"), topo);
    cbDollar->setObjectName(QStringLiteral("cbDollar"));
    cbVendaOuro = new QCheckBox(QStringLiteral("VENDA EM OURO"), topo);
    cbVendaOuro->setObjectName(QStringLiteral("cbVendaOuro"));
    DBCheckBox3 = new QCheckBox(QStringLiteral("PRODUÇÃO PROPRIA"), topo);
    DBCheckBox3->setObjectName(QStringLiteral("DBCheckBox3"));

    int r = 0;
    g->addWidget(rotulo(QStringLiteral("Código:"), topo), r, 0);
    g->addWidget(DBText2, r, 1);
    g->addWidget(rotulo(QStringLiteral("Grupo:"), topo, edtSecao), r, 2);
    auto *linhaSecao = new QHBoxLayout;
    linhaSecao->addWidget(edtSecao);
    linhaSecao->addWidget(btnProcuraDepartamentoProduto);
    linhaSecao->addWidget(lblSecao, 1);
    g->addLayout(linhaSecao, r, 3, 1, 3);
    ++r;
    g->addWidget(rotulo(QStringLiteral("Descrição do Produto:"), topo, edtDescricao), r, 0);
    g->addWidget(edtDescricao, r, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Peso:"), topo, edtPeso), r, 4);
    g->addWidget(edtPeso, r, 5);
    ++r;
    g->addWidget(rotulo(QStringLiteral("Und. de Venda:"), topo, cbUNVenda), r, 0);
    g->addWidget(cbUNVenda, r, 1);
    g->addWidget(rotulo(QStringLiteral("Referência:"), topo, edtReferencia), r, 2);
    g->addWidget(edtReferencia, r, 3);
    g->addWidget(rotulo(QStringLiteral("Código do Fabricante:"), topo, edtDun), r, 4);
    g->addWidget(edtDun, r, 5);
    ++r;
    g->addWidget(rotulo(QStringLiteral("Fornecedor:"), topo, edtCodFornec), r, 0);
    auto *linhaFornec = new QHBoxLayout;
    linhaFornec->addWidget(edtCodFornec);
    linhaFornec->addWidget(btnProcFornec);
    linhaFornec->addWidget(lblFornecedor, 1);
    g->addLayout(linhaFornec, r, 1, 1, 5);
    ++r;
    g->addWidget(rotulo(QStringLiteral("Tipo:"), topo, rgCorrente), r, 0);
    g->addWidget(rgCorrente, r, 1);
    g->addWidget(rotulo(QStringLiteral("Tipo de Produto:"), topo, rgMateria), r, 2);
    g->addWidget(rgMateria, r, 3);
    auto *marcas = new QHBoxLayout;
    marcas->addWidget(cbDollar);
    marcas->addWidget(cbVendaOuro);
    marcas->addWidget(DBCheckBox3);
    g->addLayout(marcas, r, 4, 1, 2);

    // The product's frame goes above the pages, so these fields stay in sight whichever tab is
    // open.
    if (auto *corpo = qobject_cast<QBoxLayout *>(Panel2->layout()))
        corpo->insertWidget(0, topo);

    // The section first: a new product starts there.
    bind(QStringLiteral("codsecao"), edtSecao, FieldKind::Integer).caption(QStringLiteral("Grupo"));
    bind(QStringLiteral("descricao"), edtDescricao, FieldKind::Upper).maxLength(80).caption(QStringLiteral("Descrição"));
    bind(QStringLiteral("peso"), edtPeso, FieldKind::Float)
        .format(QStringLiteral("0.###"))
        .caption(QStringLiteral("Peso"))
        .measure();   // grams per piece
    bind(QStringLiteral("und"), cbUNVenda, FieldKind::Text).caption(QStringLiteral("Und. de Venda"));
    bind(QStringLiteral("Referencia"), edtReferencia, FieldKind::Upper).maxLength(20).caption(QStringLiteral("Referência"));
    bind(QStringLiteral("codfornec"), edtCodFornec, FieldKind::Integer).caption(QStringLiteral("Fornecedor"));
    bind(QStringLiteral("codfabricante"), edtDun, FieldKind::Upper).maxLength(25)
        .caption(QStringLiteral("Código do Fabricante"));
    bind(QStringLiteral("cormiudeza"), rgCorrente, FieldKind::Text).caption(QStringLiteral("Tipo"));
    bind(QStringLiteral("materiaprima"), rgMateria, FieldKind::Text).caption(QStringLiteral("Tipo de Produto"));
    bind(QStringLiteral("PrecoDolar"), cbDollar, FieldKind::Flag);
    bind(QStringLiteral("vendaemouro"), cbVendaOuro, FieldKind::Flag);
    bind(QStringLiteral("ProducPropria"), DBCheckBox3, FieldKind::Flag);

    AoSairDoCampo(edtSecao, [this](QWidget *) { edtSecaoExit(); });
    AoSairDoCampo(edtCodFornec, [this](QWidget *) { edtCodFornecExit(); });
    AoSairDoCampo(edtDun, [this](QWidget *) { edtDunExit(); });
    // The reference decides both the typable price boxes and the photo's file name, so both are
    // worked out again when the field is left.
    AoSairDoCampo(edtReferencia, [this](QWidget *) {
        if (editavel()) {
            HabilitaCamposPreco();
            mostraFoto();
        }
    });
    AoSairDoCampo(edtPeso, [this](QWidget *) { saiPeso(); });
    // This frame is built before criaConfiguracao creates edtPesoPeca, hence the test. From then
    // on the weight in the service group follows every change of the product's weight, typed or
    // loaded.
    connect(edtPeso, &QLineEdit::textChanged, this, [this] {
        if (edtPesoPeca)
            edtPesoPeca->setText(FormatFloat(QStringLiteral("0.00"), valorDe(edtPeso)));
    });
    connect(btnProcuraDepartamentoProduto, &QPushButton::clicked, this, [this] { btnProcuraDepartamentoProdutoClick(); });
    connect(btnProcFornec, &QPushButton::clicked, this, [this] { btnProcFornecClick(); });
    // clicked is emitted for the person's click and not for setChecked, so loading a product or
    // applying a section's defaults does not come through here. Those paths work out the typable
    // boxes themselves.
    connect(cbDollar, &QCheckBox::clicked, this, [this] { HabilitaCamposPreco(); });
    connect(cbVendaOuro, &QCheckBox::clicked, this, [this] { HabilitaCamposPreco(); });
}

void TfrmCustos::criaDetalhes()
{
    QFormLayout *f = detailsForm();
    lblDtCadastro = new QLabel(tabDetalhes);
    lblDtCadastro->setObjectName(QStringLiteral("lblDtCadastro"));
    lblDtUltVenda = new QLabel(tabDetalhes);
    lblDtUltVenda->setObjectName(QStringLiteral("lblDtUltVenda"));
    lblDtUltCompra = new QLabel(tabDetalhes);
    lblDtUltCompra->setObjectName(QStringLiteral("lblDtUltCompra"));
    auto *datas = new QHBoxLayout;
    datas->addWidget(lblDtCadastro);
    datas->addWidget(rotulo(QStringLiteral("Data Última Venda:"), tabDetalhes));
    datas->addWidget(lblDtUltVenda);
    datas->addWidget(lblDtUltCompra);
    datas->addStretch(1);
    f->addRow(rotulo(QStringLiteral("Data Cadastro:"), tabDetalhes), datas);

    edtEan13 = addEdit(QStringLiteral("edtEan13"), QStringLiteral("Código de Barras:"), QStringLiteral("ean13"),
                       FieldKind::Upper, 20)
                   .lineEdit();
    edtMercosul = addEdit(QStringLiteral("edtMercosul"), QStringLiteral("Nomencl. Mercosul:"),
                          QStringLiteral("NomenclaturaMercosul"), FieldKind::Text, 15)
                      .lineEdit();
    lblGenero = new QLabel(tabDetalhes);
    lblGenero->setObjectName(QStringLiteral("lblGenero"));
    f->addRow(rotulo(QStringLiteral("Código do Gênero  :"), tabDetalhes), lblGenero);
    edtLocalizacao = addEdit(QStringLiteral("edtLocalizacao"), QStringLiteral("Obeservação"),
                             QStringLiteral("localizacao"), FieldKind::Upper, 200)
                         .lineEdit();
    // The four boxes have no label in the form; the caption given here is what names them
    // elsewhere, for instance "Observação 2" for obs2.
    for (int i = 1; i <= 4; ++i)
        addEdit(QStringLiteral("edtObs%1").arg(i), QString(), QStringLiteral("obs%1").arg(i), FieldKind::Upper, 80)
            .caption(QStringLiteral("Observação %1").arg(i));

    rgTriburacao = addCombo(QStringLiteral("rgTriburacao"), QStringLiteral("Tributação CST:"), QStringLiteral("cst"),
                            {{QStringLiteral("Tributada Integralmente"), QStringLiteral("00")},
                             {QStringLiteral("Tributada com Substituição Tributária"), QStringLiteral("10")},
                             {QStringLiteral("Tributada com Redução da Base de Cálculo"), QStringLiteral("20")},
                             {QStringLiteral("Isenta ou não Tributada e com cobrança de ICMS Subt. Tributária"),
                              QStringLiteral("30")},
                             {QStringLiteral("Isenta"), QStringLiteral("40")},
                             {QStringLiteral("Não Tributada"), QStringLiteral("41")},
                             {QStringLiteral("Suspensão"), QStringLiteral("50")},
                             {QStringLiteral("Diferimento"), QStringLiteral("51")},
                             {QStringLiteral("Icms cobrado anteriormente por Subt. Tributária"), QStringLiteral("60")},
                             {QStringLiteral("Com Redução da Base de Cálculo e cobrança de ICMS Subst. Tributária"),
                              QStringLiteral("70")},
                             {QStringLiteral("Outros"), QStringLiteral("90")}})
                       .comboBox();
    rgFracao = addCombo(QStringLiteral("rgFracao"), QStringLiteral("Fracionamento de Vendas:"),
                        QStringLiteral("TipoFracionamento"),
                        {{QStringLiteral("Não Fracionar"), QStringLiteral("INTEIRO")},
                         {QStringLiteral("Fracionar"), QStringLiteral("FRACIONAR")},
                         {QStringLiteral("Fracionar de Meia Unidade"), QStringLiteral("MEIA")}})
                   .comboBox();
    DBRadioGroup5 = addCombo(QStringLiteral("DBRadioGroup5"), QStringLiteral("Modalidade ST:"), QStringLiteral("ModBCST"),
                             {{QStringLiteral("Preço Tabelado"), 0},
                              {QStringLiteral("Lista Negativa"), 1},
                              {QStringLiteral("Lista Positiva"), 2},
                              {QStringLiteral("Lista Neutra"), 3},
                              {QStringLiteral("Margem Valor Agregado"), 4},
                              {QStringLiteral("Pauta"), 5}},
                             FieldKind::Integer)
                        .comboBox();
    rgTpTribECF = addCombo(QStringLiteral("rgTpTribECF"), QStringLiteral("Tipo Tributação ECF:"),
                           QStringLiteral("TributECF"),
                           {{QStringLiteral("T07"), QStringLiteral("T07")},
                            {QStringLiteral("T12"), QStringLiteral("T12")},
                            {QStringLiteral("T18"), QStringLiteral("T18")},
                            {QStringLiteral("T25"), QStringLiteral("T25")},
                            {QStringLiteral("F00"), QStringLiteral("F00")},
                            {QStringLiteral("I00"), QStringLiteral("I00")}})
                      .comboBox();
    DBRadioGroup4 = addCombo(QStringLiteral("DBRadioGroup4"), QStringLiteral("Importado:"), QStringLiteral("importado"),
                             {{QStringLiteral("Imp. Adquirida no Brasil"), QStringLiteral("A")},
                              {QStringLiteral("Imp. Direta"), QStringLiteral("I")},
                              {QStringLiteral("Nacional"), QStringLiteral("N")}})
                        .comboBox();

    imgFoto = new QLabel(tabDetalhes);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    imgFoto->setFixedSize(160, 120);
    imgFoto->setAlignment(Qt::AlignCenter);
    f->addRow(imgFoto);
    tabDetalhes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tabDetalhes, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { MenuAcoesPrincipal(this, tabDetalhes, p, kAcoesMenu); });
}

// Makes one price box and joins it to its column. A box without a column is display only. The
// first box of a column is bound through RegisterForm and therefore loaded and saved; a further
// box of the same column gets the same number rules but no binding, and lives by copying. Boxes
// sharing a column need the same mask, because a single mask per column is kept and one text is
// written to the whole group.
QLineEdit *TfrmCustos::campoPreco(QWidget *parent, const char *nome, const QString &coluna, bool computado,
                                  const QString &mascara, const QString &rotulo)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nome));
    // Computed boxes are collected here so that aplicaCampos can lock them again whenever it
    // unlocks others.
    if (computado) {
        m_computados << e;
        e->setEnabled(false);
        e->setStyleSheet(QStringLiteral("QLineEdit:disabled { background-color: silver; color: black; }"));
    }
    // The mask tells money from measure: "##,##0.00" for the folheado final price gives money,
    // "0.00" for the weight of the piece gives a measure with two decimals. Returning here keeps
    // the box out of m_mascaras and m_colunas, so it is neither saved nor mirrored, and its text
    // has to be set directly.
    if (coluna.isEmpty()) {
        // Worked out and shown only, never stored: a price, or the piece's
        // weight at its mask's decimals.
        DeclaraCampoNumero(e,
                           mascara.startsWith(QLatin1String("##"))
                               ? RegraNumero::dinheiro()
                               : RegraNumero::medida(CasasDaMascara(mascara)),
                           rotulo);
        return e;
    }
    m_mascaras.insert(coluna, mascara);
    // Gold indexes (grams of gold), the layer and the margins are measures,
    // not money: at three decimals a single point typed is their comma, where
    // in an amount ("Folheação (R$):") it groups thousands.
    static const QStringList kMedidas = {QStringLiteral("sugindice"),    QStringLiteral("indouro"),
                                         QStringLiteral("indbanho"),     QStringLiteral("indmaodeobra"),
                                         QStringLiteral("camada"),       QStringLiteral("perlucro"),
                                         QStringLiteral("MARGELUCROBRUTO")};
    const bool medida = kMedidas.contains(coluna);
    // A margin here is a markup over the cost (the price is the cost times
    // 1 + margin / 100): a piece sold at three times its cost is 200 %, so
    // it passes 100 and takes what its column keeps.
    const bool margem = coluna == QLatin1String("perlucro") || coluna == QLatin1String("MARGELUCROBRUTO");
    // Taken by reference: the list is created empty on first use of the column, and the append
    // further down must reach the stored list. An empty list means this box is the column's first.
    QList<QLineEdit *> &irmaos = m_colunas[coluna];
    if (irmaos.isEmpty()) {
        // Named by its caption: a refusal names the box the person typed
        // into, never the column behind it.
        FieldBinding &b = bind(coluna, e, FieldKind::Float).format(mascara).caption(rotulo).measure(medida);
        if (margem)
            b.percentage(0);
        if (computado)
            b.readOnly();
    } else {
        // A mirror has no FieldBinding to carry its rules, so the number rule, the decimal filter
        // and the caption are declared on the box itself. Without them the same text could be read
        // differently in two boxes of one column.
        const int casas = CasasDaMascara(mascara);
        if (margem)
            DeclaraCampoNumero(e, RegraNumero::percentualAte(casas, 0), rotulo);
        else if (medida)
            DeclaraCampoNumero(e, RegraNumero::medida(casas), rotulo);
        InstalaFiltroDecimal(e, casas);
        NomeiaCampoNumero(e, rotulo);
    }
    irmaos << e;
    // A value typed in one box is what the other boxes of the column show.
    connect(e, &QLineEdit::textEdited, this, [this, coluna, e](const QString &t) {
        // textEdited comes from typing alone and setText does not emit it, so the copies made here
        // do not set off the same handler in the other boxes.
        for (QLineEdit *o : std::as_const(m_colunas[coluna]))
            if (o != e && o->text() != t)
                o->setText(t);
        editFromTyping();   // a product only read is now edited
    });
    return e;
}

// Builds the pricing page: the search and navigation row, the product's summary with the photo,
// and four groups of price boxes, then connects each group to its calculation. The groups are made
// from small tables, so a new price box is one more line there plus its place in aplicaCampos if
// it can be typed in.
void TfrmCustos::criaConfiguracao()
{
    auto *v = new QVBoxLayout(tabConfiguracao);

    // Find by reference and move through the products of its prefix.
    auto *busca = new QHBoxLayout;
    edtRefConf = new QLineEdit(tabConfiguracao);
    edtRefConf->setObjectName(QStringLiteral("edtRefConf"));
    edtRefConf->setMaxLength(20);
    ForcaMaiusculas(edtRefConf);
    DimensionaCaixaTexto(edtRefConf);   // the reference's 20 capitals whole
    BitBtn1 = CriaBotao(tabConfiguracao, "BitBtn1", QStringLiteral("Procurar"));
    busca->addWidget(rotulo(QStringLiteral("Digite a Ref.:"), tabConfiguracao, edtRefConf));
    busca->addWidget(edtRefConf);
    busca->addWidget(BitBtn1);
    btnPrimeiro = CriaBotao(tabConfiguracao, "btnPrimeiro", QStringLiteral("Primeiro Registro"));
    btnAnterior = CriaBotao(tabConfiguracao, "btnAnterior", QStringLiteral("Registro Anterior"));
    btnProximo = CriaBotao(tabConfiguracao, "btnProximo", QStringLiteral("Próximo Registro"));
    btnUltimo = CriaBotao(tabConfiguracao, "btnUltimo", QStringLiteral("Último Registro"));
    for (QPushButton *b : {btnPrimeiro, btnAnterior, btnProximo, btnUltimo})
        busca->addWidget(b);
    busca->addStretch(1);
    v->addLayout(busca);

    auto *info = new QHBoxLayout;
    lblRefConf = new QLabel(tabConfiguracao);
    lblRefConf->setObjectName(QStringLiteral("lblRefConf"));
    lblSecaoConf = new QLabel(tabConfiguracao);
    lblSecaoConf->setObjectName(QStringLiteral("lblSecaoConf"));
    lblDescConf = new QLabel(tabConfiguracao);
    lblDescConf->setObjectName(QStringLiteral("lblDescConf"));
    lblVlDollar = new QLabel(tabConfiguracao);
    lblVlDollar->setObjectName(QStringLiteral("lblVlDollar"));
    lblVlOuro = new QLabel(tabConfiguracao);
    lblVlOuro->setObjectName(QStringLiteral("lblVlOuro"));
    auto *dados = new QFormLayout;
    dados->addRow(QStringLiteral("Referência:"), lblRefConf);
    dados->addRow(QStringLiteral("Seção.....:"), lblSecaoConf);
    dados->addRow(QStringLiteral("Descrição.:"), lblDescConf);
    dados->addRow(QStringLiteral("Valor do Dollar:"), lblVlDollar);
    dados->addRow(QStringLiteral("Valor do Ouro:"), lblVlOuro);
    info->addLayout(dados, 1);

    auto *foto = new QVBoxLayout;
    imgFoto2 = new QLabel(tabConfiguracao);
    imgFoto2->setObjectName(QStringLiteral("imgFoto2"));
    imgFoto2->setFixedSize(160, 120);
    imgFoto2->setAlignment(Qt::AlignCenter);
    btnFoto = CriaBotao(tabConfiguracao, "btnFoto", QStringLiteral("Foto"));
    edtFoto = new QLineEdit(tabConfiguracao);
    edtFoto->setObjectName(QStringLiteral("edtFoto"));
    lblArmazenamento = new QLabel(tabConfiguracao);
    lblArmazenamento->setObjectName(QStringLiteral("lblArmazenamento"));
    foto->addWidget(imgFoto2);
    foto->addWidget(btnFoto);
    auto *arquivos = new QFormLayout;
    arquivos->addRow(QStringLiteral("Arquivo da Foto:"), edtFoto);
    arquivos->addRow(QStringLiteral("Armazenamento da Foto:"), lblArmazenamento);
    foto->addLayout(arquivos);
    info->addLayout(foto);
    v->addLayout(info);
    // The box shows the stored file name and cannot be typed in; btnFotoClick fills it after the
    // file has been copied.
    bind(QStringLiteral("foto"), edtFoto, FieldKind::Text).readOnly().maxLength(100);

    auto *caixas = new QGridLayout;
    caixas->setHorizontalSpacing(3);
    const QString m2 = QStringLiteral("0.00"), mv = QStringLiteral("##,##0.00"), m3 = QStringLiteral("##,##0.000");

    // The four price boxes: each line is the field, the column it shows, whether
    // it is only computed, its mask and its caption.
    struct LinhaPreco
    {
        // Holds the address of the member pointer, so that the box made by campoPreco ends up in
        // the member the rest of the class uses.
        QLineEdit **campo;
        const char *nome;
        QString coluna;
        bool computado;
        QString mascara;
        QString rotulo;
    };
    const auto caixaPrecos = [&](const QString &titulo, const char *nome, std::initializer_list<LinhaPreco> linhas) {
        auto *g = new QGroupBox(titulo, tabConfiguracao);
        g->setObjectName(QLatin1String(nome));
        auto *form = new QFormLayout(g);
        // Captions close to their boxes and the groups close together: the
        // four side by side keep within a laptop's width at a large desktop
        // font too.
        form->setHorizontalSpacing(3);
        form->setContentsMargins(4, form->contentsMargins().top(), 4, form->contentsMargins().bottom());
        for (const LinhaPreco &l : linhas) {
            *l.campo = campoPreco(g, l.nome, l.coluna, l.computado, l.mascara, l.rotulo);
            form->addRow(l.rotulo, *l.campo);
        }
        return g;
    };
    // This group is created first, so its boxes are the bound ones for the columns it shares with
    // the others: VlDollar, pcompra, maodeobra, pedra, outros, pcusto, perlucro and punit.
    // valorColuna reads these columns from here.
    auto *ac = caixaPrecos(QStringLiteral("ACESSÓRIOS"), "gbAcessorios", {
        {&edtPDollar, "edtPDollar", QStringLiteral("VlDollar"), false, m2, QStringLiteral("Compra (U$):")},
        {&edtcompra, "edtcompra", QStringLiteral("pcompra"), false, m2, QStringLiteral("Compra (R$):")},
        {&edtMObra, "edtMObra", QStringLiteral("maodeobra"), false, m2, QStringLiteral("Mão de Obra (R$):")},
        {&edtPedra, "edtPedra", QStringLiteral("pedra"), false, m2, QStringLiteral("Pedra (R$):")},
        {&edtoutros, "edtoutros", QStringLiteral("outros"), false, m2, QStringLiteral("Outros (R$):")},
        {&edtPrCustoAC, "edtPrCustoAC", QStringLiteral("pcusto"), true, m2, QStringLiteral("Preço de Custo (R$):")},
        {&edtMargemAC, "edtMargemAC", QStringLiteral("perlucro"), false, mv, QStringLiteral("Margem de Lucro %:")},
        {&PrFinalAC, "PrFinalAC", QStringLiteral("punit"), false, mv, QStringLiteral("Preço Final (R$):")},
        {&edtVlSugeridoPR, "edtVlSugeridoPR", QStringLiteral("VlSugeridoPR"), true, m2, QStringLiteral("Sugestão de Preço (R$):")},
    });
    // The purchase, labour, stone and other costs repeat the columns of the accessory group and
    // mirror it. Cost, margin, price and suggestion have columns of their own, so the raw product
    // keeps its own margin beside the finished one.
    auto *br = caixaPrecos(QStringLiteral("PROD. BRUTO"), "gbBruto", {
        {&edtPDollarBR, "edtPDollarBR", QStringLiteral("VlDollar"), false, m2, QStringLiteral("Compra (U$):")},
        {&edtpcompra2, "edtpcompra2", QStringLiteral("pcompra"), false, m2, QStringLiteral("Compra (R$):")},
        {&edtMObraBruto, "edtMObraBruto", QStringLiteral("maodeobra"), false, m2, QStringLiteral("Mão de Obra (R$):")},
        {&edtPredraBruto, "edtPredraBruto", QStringLiteral("pedra"), false, m2, QStringLiteral("Pedra (R$):")},
        {&edtOutrosBruto, "edtOutrosBruto", QStringLiteral("outros"), false, m2, QStringLiteral("Outros (R$):")},
        {&edtPrCustoBruto, "edtPrCustoBruto", QStringLiteral("PRCUSTOBRUTO"), true, m2, QStringLiteral("Preço de Custo (R$):")},
        {&MargemPrBruto, "MargemPrBruto", QStringLiteral("MARGELUCROBRUTO"), false, mv, QStringLiteral("Margem de Lucro %:")},
        {&edtPrBruto, "edtPrBruto", QStringLiteral("PRBRUTO"), false, mv, QStringLiteral("Preço Final (R$):")},
        {&edtVlSugeridoBR, "edtVlSugeridoBR", QStringLiteral("VlSugeridoBR"), true, m2, QStringLiteral("Sugestão de Preço (R$):")},
    });
    // Cost, margin and real value share pcusto, perlucro and punit with the accessory group. The
    // final price has no column: aposFolheado works it out from cost and margin.
    auto *fo = caixaPrecos(QStringLiteral("PROD. FOLHEADO"), "gbFolheado", {
        {&edtprecodecusto, "edtprecodecusto", QStringLiteral("pcusto"), true, m2, QStringLiteral("Preço de Custo (R$):")},
        {&edtmargemdelucro, "edtmargemdelucro", QStringLiteral("perlucro"), false, mv, QStringLiteral("Margem de Lucro %:")},
        {&edtprecofinal1, "edtprecofinal1", QString(), true, mv, QStringLiteral("Preço Final (R$):")},
        {&edtcalindice1, "edtcalindice1", QStringLiteral("sugindice"), true, m3, QStringLiteral("Sugestão de Índice:")},
        {&edtvendaindice, "edtvendaindice", QStringLiteral("indouro"), false, m3, QStringLiteral("Venda Indice:")},
        {&edtValorFolheado, "edtValorFolheado", QStringLiteral("punit"), false, mv, QStringLiteral("Valor Real R$:")},
    });
    // The final price here is a third box on punit, so a value typed in it also appears in
    // PrFinalAC and edtValorFolheado. The weight has no column because it repeats edtPeso.
    auto *se = caixaPrecos(QStringLiteral("SERVIÇO / BANHO"), "gbServico", {
        {&edtBanhoS, "edtBanhoS", QStringLiteral("indbanho"), false, m3, QStringLiteral("CMD / Banho (AU):")},
        {&edtMObraS, "edtMObraS", QStringLiteral("indmaodeobra"), false, m3, QStringLiteral("M.O / Banho (AU):")},
        {&edtPrFinalSE, "edtPrFinalSE", QStringLiteral("punit"), false, mv, QStringLiteral("Preço Final (R$):")},
        {&edtcamada, "edtcamada", QStringLiteral("camada"), false, mv, QStringLiteral("Camanda (AU):")},
        {&edtPesoPeca, "edtPesoPeca", QString(), true, m2, QStringLiteral("Peso Peça: ")},
        {&edtpecaporkg, "edtpecaporkg", QStringLiteral("PecasKG"), true, QStringLiteral("####0"), QStringLiteral("Peças por KG:")},
        {&edtfolheacao1, "edtfolheacao1", QStringLiteral("folheacao"), false, m3, QStringLiteral("Folheação (R$):")},
    });

    caixas->addWidget(ac, 0, 0);
    caixas->addWidget(br, 0, 1);
    caixas->addWidget(fo, 0, 2);
    caixas->addWidget(se, 0, 3);
    v->addLayout(caixas);
    lblAvisoPreco = new QLabel(tabConfiguracao);
    lblAvisoPreco->setObjectName(QStringLiteral("lblAvisoPreco"));
    lblAvisoPreco->setStyleSheet(QStringLiteral("color: red;"));
    lblAvisoPreco->setWordWrap(true);
    v->addWidget(lblAvisoPreco);
    v->addStretch(1);

    // Every field starts typable; the reference of the product narrows it.
    PrecoJoia::CamposEditaveis todos;
    todos.edtPDollar = todos.edtcompra = todos.edtMObra = todos.edtPedra = todos.edtoutros = todos.edtMargemAC =
        todos.PrFinalAC = true;
    todos.edtPDollarBR = todos.edtpcompra2 = todos.edtMObraBruto = todos.edtPredraBruto = todos.edtOutrosBruto =
        todos.MargemPrBruto = todos.edtPrBruto = true;
    todos.edtmargemdelucro = todos.edtvendaindice = todos.edtValorFolheado = true;
    todos.edtBanhoS = todos.edtMObraS = todos.edtPrFinalSE = todos.edtcamada = todos.edtfolheacao1 = true;
    // This layout holds until a reference yields one of its own. stateChanged applies m_campos
    // whenever the screen becomes editable, so it needs a value from the start.
    m_campos = todos;

    // Costs and margin lead to a price: leaving one of these boxes recalculates the accessory
    // price from them.
    for (QLineEdit *e : {edtPDollar, edtcompra, edtMObra, edtPedra, edtoutros, edtMargemAC})
        AoSairDoCampo(e, [this](QWidget *) { saiAcessorio(); });
    // The opposite direction: a final price typed by hand leads back to the margin it implies.
    AoSairDoCampo(PrFinalAC, [this](QWidget *) { saiMargemAcessorio(); });
    // The raw product's costs, the layer and the plating meet in one calculation, because the
    // plated price is built on them. edtvendaindice, edtValorFolheado, edtBanhoS, edtMObraS and
    // edtPrFinalSE have no exit routine, so leaving them starts no calculation.
    for (QLineEdit *e : {edtPDollarBR, edtpcompra2, edtMObraBruto, edtPredraBruto, edtOutrosBruto, MargemPrBruto,
                         edtcamada, edtfolheacao1})
        AoSairDoCampo(e, [this](QWidget *) { saiFolheacao(); });
    AoSairDoCampo(edtPrBruto, [this](QWidget *) { saiMargemBruto(); });
    AoSairDoCampo(edtmargemdelucro, [this](QWidget *) { saiMargemFolheado(); });

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // Leaving the field searches only a reference typed there: passing
    // through it never drops the product being typed.
    connect(edtRefConf, &QLineEdit::textEdited, this, [this] { m_refConfDigitada = true; });
    AoSairDoCampo(edtRefConf, [this](QWidget *proximo) {
        // A click on "Procurar" searches by itself: once is enough.
        const bool cliqueNoBotao = proximo == BitBtn1 && QApplication::mouseButtons() != Qt::NoButton;
        // Reaching the button with Tab has no mouse button down, so the search runs on leaving the
        // field. With a click it is left to the button's own handler.
        if (m_refConfDigitada && !cliqueNoBotao)
            BitBtn1Click();
    });
    connect(btnPrimeiro, &QPushButton::clicked, this, [this] { btnPrimeiroClick(); });
    connect(btnAnterior, &QPushButton::clicked, this, [this] { btnAnteriorClick(); });
    connect(btnProximo, &QPushButton::clicked, this, [this] { btnProximoClick(); });
    connect(btnUltimo, &QPushButton::clicked, this, [this] { btnUltimoClick(); });
    connect(btnFoto, &QPushButton::clicked, this, [this] { btnFotoClick(); });
    tabConfiguracao->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tabConfiguracao, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { MenuAcoesPrincipal(this, tabConfiguracao, p, kAcoesMenu); });
}

// Sets up the product list and its filters. The base search box is kept under a second name, but
// its direct link to the list is cut, because here a change of text may also change the order and
// drop the reference filter.
void TfrmCustos::criaListagem()
{
    addListColumn(QStringLiteral("codfabricante"), QStringLiteral("Cód. Fabricante"));
    addListColumn(QStringLiteral("Referencia"), QStringLiteral("Referencia"));
    addListColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    addListColumn(QStringLiteral("qtestoque"), QStringLiteral("Estoque"), QStringLiteral("##,##0.###"));
    addListColumn(QStringLiteral("localizacao"), QStringLiteral("Observação"));
    addSearchColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"),
                    QStringLiteral("Digite a Descrição do Produto: "));
    edtLocalizaProduto = edtPesquisa;
    edtLocalizaProduto->setObjectName(QStringLiteral("edtLocalizaProduto"));

    // The listing runs once per change of the description, with the order
    // that goes with it (see edtLocalizaProdutoChange).
    QObject::disconnect(edtPesquisa, &QLineEdit::textChanged, list(), nullptr);
    connect(edtPesquisa, &QLineEdit::textChanged, this, [this](const QString &t) { edtLocalizaProdutoChange(t); });

    auto *filtros = new QGridLayout;
    RadioGroup1 = new QComboBox(tabListagem);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->addItems({QStringLiteral("Matéria-Prima"), QStringLiteral("Produto Inacabado"),
                           QStringLiteral("Produto Final"), QStringLiteral("Todos")});
    RadioGroup1->setCurrentIndex(3);
    RadioGroup2 = new QComboBox(tabListagem);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    RadioGroup2->addItems(
        {QStringLiteral("Serviço"), QStringLiteral("Mercadoria"), QStringLiteral("Imobilizado"), QStringLiteral("Todos")});
    RadioGroup2->setCurrentIndex(3);
    auto marca = [this](const char *nome, const QString &texto) {
        auto *c = new QCheckBox(texto, tabListagem);
        c->setObjectName(QLatin1String(nome));
        return c;
    };
    CheckBox1 = marca("CheckBox1", QStringLiteral("Somente com estoque"));
    CheckBox4 = marca("CheckBox4", QStringLiteral("Somente com estoque negativo"));
    CheckBox2 = marca("CheckBox2", QStringLiteral("Filtrar pela seção"));
    CheckBox3 = marca("CheckBox3", QStringLiteral("Filtrar pelo Departamento"));
    CheckBox5 = marca("CheckBox5", QStringLiteral("Não Mostrar Excluídos"));
    // Checked before its signal is connected further down, so building the page does not refresh
    // the list.
    CheckBox5->setChecked(true);
    DBLookupComboBox1 = new QComboBox(tabListagem);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox2 = new QComboBox(tabListagem);
    DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));
    edtRef = new QLineEdit(tabListagem);
    edtRef->setObjectName(QStringLiteral("edtRef"));
    edtRef->setMaxLength(20);
    ForcaMaiusculas(edtRef);

    filtros->addWidget(rotulo(QStringLiteral("Tipo de Produto:"), tabListagem, RadioGroup1), 0, 0);
    filtros->addWidget(RadioGroup1, 0, 1);
    filtros->addWidget(rotulo(QStringLiteral("Tipo de Produto:"), tabListagem, RadioGroup2), 0, 2);
    filtros->addWidget(RadioGroup2, 0, 3);
    filtros->addWidget(CheckBox1, 1, 0);
    filtros->addWidget(CheckBox4, 1, 1);
    filtros->addWidget(CheckBox5, 1, 2);
    filtros->addWidget(CheckBox2, 2, 0);
    filtros->addWidget(rotulo(QStringLiteral("Selecione a Seção:"), tabListagem, DBLookupComboBox1), 2, 1);
    filtros->addWidget(DBLookupComboBox1, 2, 2, 1, 2);
    filtros->addWidget(CheckBox3, 3, 0);
    filtros->addWidget(rotulo(QStringLiteral("Selecione o Departamento:"), tabListagem, DBLookupComboBox2), 3, 1);
    filtros->addWidget(DBLookupComboBox2, 3, 2, 1, 2);
    filtros->addWidget(rotulo(QStringLiteral("Digite a Referência: [ENTER]"), tabListagem, edtRef), 4, 0);
    filtros->addWidget(edtRef, 4, 1);
    // Position 1 places the filters right after the first item of the page's layout.
    if (auto *lay = qobject_cast<QBoxLayout *>(tabListagem->layout()))
        lay->insertLayout(1, filtros);

    // Setting the filter and running the list are two steps, and the filter has to come first so
    // that the refresh uses it.
    auto refaz = [this] {
        aplicaFiltros();
        list()->refresh();
    };
    for (QCheckBox *c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5})
        connect(c, &QCheckBox::toggled, this, refaz);
    for (QComboBox *c : {RadioGroup1, RadioGroup2, DBLookupComboBox1})
        connect(c, &QComboBox::activated, this, refaz);
    // The sections are reloaded before the filter is built: with the section filter on,
    // aplicaFiltros reads the section chosen in the box that was just refilled. activated comes
    // from the person's choice, so filling the boxes in code does not run the list.
    connect(DBLookupComboBox2, &QComboBox::activated, this, [this, refaz] {
        carregaSecoesListagem();
        refaz();
    });
    connect(CheckBox3, &QCheckBox::toggled, this, [this] { carregaSecoesListagem(); });
}

// ---------------------------------------------------------------- data

void TfrmCustos::leParametros()
{
    // Parameters are kept per company; the row with the lowest codempresa is used.
    const auto p = Db::first(QStringLiteral("SELECT vlourocompra, vldolar, mglucro, mglucroBruto, mglucroAcessorio, fotos "
                                            "FROM cadparametos ORDER BY codempresa LIMIT 1"));
    // Cleared only after the query has succeeded: if it throws, the values read before stay in
    // force. With no row at all, the rates and margins take their defaults and the photo folder is
    // empty.
    m_par = {};
    m_fotos.clear();
    if (p) {
        m_par.vlourocompra = p->value(0).toDouble();
        m_par.vldolar = p->value(1).toDouble();
        m_par.mglucro = p->value(2).toDouble();
        m_par.mglucroBruto = p->value(3).toDouble();
        m_par.mglucroAcessorio = p->value(4).toDouble();
        m_fotos = p->value(5).toString().trimmed();
    }
    lblVlDollar->setText(FormatFloat(QStringLiteral("##,##0.00"), m_par.vldolar));
    lblVlOuro->setText(FormatFloat(QStringLiteral("##,##0.00"), m_par.vlourocompra));
    lblArmazenamento->setText(m_fotos);
}

// Reads the section named in edtSecao into m_secao, shows its name in both places and returns
// whether it exists. m_camadaSecao is kept apart because the plating calculations take the
// section's layer as an argument. Database errors go up to the caller, which is why the calls
// stand inside try blocks.
bool TfrmCustos::carregaSecao()
{
    // Emptied before the query, so that neither an unknown code nor a failed query leaves the
    // previous section's defaults to be applied to this product.
    m_secao = {};
    m_camadaSecao = 0;
    const auto s = Db::first(QStringLiteral("SELECT secao, cormiudeza, vendaemouro, camada FROM cadsecao "
                                            "WHERE codsecao = ?"),
                             {edtSecao->text().trimmed().toInt()});
    m_secaoCarregada = s.has_value();
    if (s) {
        m_secao.secao = s->value(0).toString();
        m_secao.cormiudeza = s->value(1).toString().trimmed();
        m_secao.vendaemouro = s->value(2).toString().trimmed();
        m_secao.camada = s->value(3).toDouble();
        m_camadaSecao = m_secao.camada;
    }
    lblSecao->setText(m_secao.secao);
    lblSecaoConf->setText(m_secao.secao);
    return m_secaoCarregada;
}

// Shows the supplier's name and returns whether the code exists; an unknown code empties the
// label. Errors from the database are left to the caller.
bool TfrmCustos::carregaFornecedor()
{
    const auto f = Db::first(QStringLiteral("SELECT fornecedor FROM cadfornec WHERE codfornec = ?"),
                             {edtCodFornec->text().trimmed().toLongLong()});
    lblFornecedor->setText(f ? f->value(0).toString() : QString());
    return f.has_value();
}

// Gives the photo folder in the form this machine can open, or an empty string when the parameters
// name none.
QString TfrmCustos::pastaFotos() const
{
    if (m_fotos.isEmpty())
        return {};
    return CaminhoLocal(m_fotos);
}

// Finds the picture from the photo folder and the reference in the box, not from the stored file
// name. That is why it is called again wherever the reference changes.
void TfrmCustos::mostraFoto()
{
    m_fotoMostrada = ArquivoFotoProduto(m_fotos, edtReferencia->text());
    // A QPixmap made from a file that cannot be read is null, so a damaged picture is treated like
    // a missing one: both labels are cleared and no old photo stays on screen.
    const QPixmap foto = m_fotoMostrada.isEmpty() ? QPixmap() : QPixmap(m_fotoMostrada);
    for (QLabel *l : {imgFoto, imgFoto2}) {
        if (foto.isNull())
            l->clear();
        else
            l->setPixmap(foto.scaled(l->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
}

// ---------------------------------------------------------------- states

void TfrmCustos::newDefaults()
{
    // Labels are not bound to columns, so nothing else would remove what the previous product left
    // in them.
    lblSecao->clear();
    lblSecaoConf->clear();
    lblFornecedor->clear();
    DBText2->clear();
    lblGenero->clear();
    lblDtUltVenda->clear();
    lblDtUltCompra->clear();
    lblDtCadastro->setText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    m_secao = {};
    m_camadaSecao = 0;
    m_secaoCarregada = false;
    // With no section proposed yet, the first exit from the section box applies that section's
    // defaults, even when the code is still 0. Clearing the proposed reference matters too:
    // beforeWrite would otherwise compare the new product with a proposal made for the last one.
    m_secaoProposta.reset();
    m_referenciaProposta.clear();
    m_prefixoProposta.clear();
    // The remembered values go before the loop below writes its zeros, which are themselves
    // remembered. In the other order they would be lost again.
    m_calculados.clear();
    mostraAvisos({});
    edtprecofinal1->clear();

    field(QStringLiteral("codsecao"))->setValue(0);
    field(QStringLiteral("codfornec"))->setValue(0);
    field(QStringLiteral("und"))->setValue(QStringLiteral("UN"));
    field(QStringLiteral("cst"))->setValue(QStringLiteral("60"));
    field(QStringLiteral("TipoFracionamento"))->setValue(QStringLiteral("INTEIRO"));
    field(QStringLiteral("materiaprima"))->setValue(QStringLiteral("N"));
    field(QStringLiteral("importado"))->setValue(QStringLiteral("N"));
    field(QStringLiteral("ProducPropria"))->setValue(QStringLiteral("N"));
    field(QStringLiteral("PrecoDolar"))->setValue(QStringLiteral("N"));
    field(QStringLiteral("vendaemouro"))->setValue(QStringLiteral("S"));
    field(QStringLiteral("cormiudeza"))->setValue(QStringLiteral("M"));
    // Written through escreveColuna rather than through the binding, so that the mirrors and
    // m_calculados are filled together with the bound box.
    for (const char *c : {"pcompra", "pcusto", "punit", "perlucro", "folheacao", "PRCUSTOBRUTO", "MARGELUCROBRUTO"})
        escreveColuna(QLatin1String(c), 0);

    const QDate hoje = Clock::today();
    // These columns have no box on this screen, so their starting values are handed straight to
    // the record to be saved.
    for (const char *c : {"iss", "comissao", "percomis", "percustoop", "estoqueminimo", "estoqueideal", "qtestoque",
                          "quota"})
        setColumnValue(QLatin1String(c), 0);
    setColumnValue(QStringLiteral("dtcadastro"), hoje);
    setColumnValue(QStringLiteral("revenda"), QStringLiteral("S"));
    setColumnValue(QStringLiteral("acessorio"), QStringLiteral("N"));
    setColumnValue(QStringLiteral("foradelinha"), QStringLiteral("N"));
    setColumnValue(QStringLiteral("Calcados"), QStringLiteral("N"));
    setColumnValue(QStringLiteral("TabPreco"), QStringLiteral("S"));
    PageControl1->setCurrentWidget(tabConfiguracao);
}

// Fills in what the bindings do not cover once a product has been read: labels, codes missing from
// the lists, the names of section and supplier, mirrored boxes, typable boxes and photo. It also
// resets the memory of proposals and computed values, which belongs to one product at a time.
void TfrmCustos::afterLocate()
{
    const QSqlRecord &r = currentRecord();
    DBText2->setText(r.value(QStringLiteral("codprod")).toString());
    lblDtCadastro->setText(textoData(r.value(QStringLiteral("dtcadastro"))));
    lblDtUltVenda->setText(textoData(r.value(QStringLiteral("dtultvenda"))));
    lblDtUltCompra->setText(textoData(r.value(QStringLiteral("dtultcompra"))));
    lblGenero->setText(r.value(QStringLiteral("codgenero")).toString());
    lblRefConf->setText(r.value(QStringLiteral("Referencia")).toString());
    lblDescConf->setText(r.value(QStringLiteral("descricao")).toString());
    // A code another screen stored outside a list is kept, not emptied by a save.
    for (const char *coluna : {"und", "cormiudeza", "materiaprima", "cst", "TipoFracionamento", "ModBCST", "TributECF",
                               "importado"}) {
        FieldBinding *b = field(QLatin1String(coluna));
        const QVariant v = r.value(QLatin1String(coluna));
        QComboBox *c = b ? b->comboBox() : nullptr;
        // An index below 0 with a stored value means that the list lacks the code. A unit such as
        // "BX" then gets an item of its own, with the code as both text and data, and is selected.
        // A null or blank value adds nothing.
        if (c && c->currentIndex() < 0 && !v.isNull() && !v.toString().trimmed().isEmpty()) {
            c->addItem(v.toString(), v);
            c->setCurrentIndex(c->count() - 1);
        }
    }
    if (cbUNVenda->currentText().isEmpty())
        cbUNVenda->setCurrentIndex(cbUNVenda->findData(QStringLiteral("UN")));
    try {
        carregaSecao();
        carregaFornecedor();
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
    }
    // The product's own section counts as already proposed. Passing through the section box then
    // leaves reference and margins alone; only a different code brings new defaults.
    m_secaoProposta = r.value(QStringLiteral("codsecao")).toInt();
    m_referenciaProposta.clear();
    m_prefixoProposta.clear();
    // Texts and values remembered for the previous product are dropped. A loaded text could happen
    // to equal an old one, and valorColuna would then return the other product's value.
    m_calculados.clear();
    const QString ref = r.value(QStringLiteral("Referencia")).toString();
    // The navigation group follows the product just read. Callers that move within a group set
    // their own prefix back afterwards.
    m_prefixoNavegacao = CortaInteiro(ref, 2);
    // The load fills only the first box of a column, so the others are brought level here.
    sincronizaEspelhos();
    edtprecofinal1->clear();
    edtPesoPeca->setText(FormatFloat(QStringLiteral("0.00"), valorDe(edtPeso)));
    // The rule may give no layout for a reference; the boxes then keep the one in use.
    if (const auto c = PrecoJoia::HabilitaCamposPreco(ref, cbDollar->isChecked(), cbVendaOuro->isChecked()))
        m_campos = *c;
    mostraAvisos({});
    mostraFoto();
}

// Adjusts the screen to the state: in an editable state the layout in m_campos is applied,
// otherwise the price boxes are locked. Without a current row the labels and display-only boxes
// are emptied as well, since the form's bindings do not reach them.
void TfrmCustos::stateChanged()
{
    const bool editando = editavel();
    // A photo is attached to a new product only: it is named by the reference.
    btnFoto->setEnabled(state() == State::New);
    btnProcuraDepartamentoProduto->setEnabled(editando);
    btnProcFornec->setEnabled(editando);
    sincronizaEspelhos();
    if (editando) {
        aplicaCampos(m_campos);
    } else {
        // Goes through the whole group of each column, because a mirror has no binding through
        // which it could be locked.
        for (const auto &campos : std::as_const(m_colunas))
            for (QLineEdit *e : campos)
                e->setEnabled(false);
        // The colours left by a refused save go away together with the editing.
        edtDescricao->setStyleSheet(QString());
        edtSecao->setStyleSheet(QString());
        if (!hasCurrentRow()) {   // a new product cancelled, or the product deleted
            for (QLabel *l : {DBText2, lblSecao, lblSecaoConf, lblFornecedor, lblRefConf, lblDescConf, lblGenero,
                              lblDtCadastro, lblDtUltVenda, lblDtUltCompra})
                l->clear();
            edtprecofinal1->clear();
            edtPesoPeca->clear();
            mostraAvisos({});
            mostraFoto();
        }
    }
}

void TfrmCustos::btnAlterarClick()
{
    RegisterForm::btnAlterarClick();
    // The base may decline to start editing; the focus moves only if it really did.
    if (state() == State::Edit)
        edtDescricao->setFocus();
}

// Checks and completes the product before the save: required fields, a reference, a weight, a
// price and a unit, then the exact values of the computed columns. A false result stops the save
// with the typed data still on screen. The reference proposed here is not yet reserved;
// beforeWrite does that.
bool TfrmCustos::beforeSave()
{
    const bool falta = edtDescricao->text().trimmed().isEmpty() || edtSecao->text().trimmed().isEmpty()
                       || edtCodFornec->text().trimmed().isEmpty();
    if (falta) {
        Dialogs::warning(QStringLiteral("Por favor, verifique os campos DESCRIÇÃO e GRUPO"), QStringLiteral("Atenção"));
        edtDescricao->setStyleSheet(kCorAviso);
        edtSecao->setStyleSheet(kCorAviso);
        return false;
    }
    edtDescricao->setStyleSheet(QString());
    edtSecao->setStyleSheet(QString());
    edtReferencia->setStyleSheet(QString());
    // The sales screens find a product by its reference: one saved without
    // it is proposed one from its section, as leaving the section does, or
    // refused when the section has no abbreviation to propose it from.
    if (edtReferencia->text().trimmed().isEmpty()) {
        QString prefixo, proposta;
        try {
            // The lookup takes two steps, the section's abbreviation and then a free reference
            // built on it. An empty proposal leads to the refusal below.
            prefixo = ReferenciaProduto::AbreviacaoDaSecao(edtSecao->text().trimmed().toInt());
            proposta = ReferenciaProduto::PropostaReferenciaPrefixo(prefixo);
        } catch (const Db::Error &e) {
            Dialogs::error(e.message());
            return false;
        }
        if (proposta.isEmpty()) {
            Dialogs::warning(QStringLiteral("Por favor, informe a REFERÊNCIA do produto: as vendas procuram o produto "
                                            "por ela, e a seção %1 não tem \"Abreviação:\" para propô-la "
                                            "(Cadastros > Produtos > Cadastro de Seção).")
                                 .arg(edtSecao->text().trimmed()),
                             QStringLiteral("Atenção"));
            edtReferencia->setStyleSheet(kCorAviso);
            edtReferencia->setFocus();
            return false;
        }
        // The proposal and its prefix are remembered along with the text. Without them beforeWrite
        // would take the reference for a typed one and let it through without reserving it.
        edtReferencia->setText(proposta);
        m_referenciaProposta = proposta;
        m_prefixoProposta = prefixo;
    }
    // The weight enters the price calculations, so an empty one is stored as 1. Setting the text
    // also updates the weight shown in the service group.
    if (edtPeso->text().trimmed().isEmpty())
        edtPeso->setText(QStringLiteral("1"));
    // PrFinalAC is the bound box of punit, so testing it covers the column; escreveColuna then
    // puts 0 in its mirrors too.
    if (PrFinalAC->text().trimmed().isEmpty())
        escreveColuna(QStringLiteral("punit"), 0);
    if (cbUNVenda->currentText().isEmpty())
        cbUNVenda->setCurrentIndex(cbUNVenda->findData(QStringLiteral("UN")));
    // A computed value is stored as computed, not as its field rounds it
    // for the eye; a value typed over it is stored as typed.
    for (auto it = m_calculados.cbegin(); it != m_calculados.cend(); ++it)
        if (FieldBinding *f = field(it.key()))
            setColumnValue(it.key(), valorColuna(it.key()) == it->valor ? QVariant(it->valor) : f->value());
    return true;
}

bool TfrmCustos::beforeWrite()
{
    // The proposed reference is taken here, under the prefix's lock: when
    // another workstation saved it since it was proposed, the next free one
    // is proposed instead and nothing is saved.
    const QString ref = edtReferencia->text().trimmed();
    // A reference typed by the person differs from the proposal and passes without being taken.
    // Letter case does not count as a difference.
    if (m_referenciaProposta.isEmpty() || ref.compare(m_referenciaProposta, Qt::CaseInsensitive) != 0)
        return true;
    const QString tomada = ReferenciaProduto::TomaReferencia(m_referenciaProposta, m_prefixoProposta);
    if (tomada == m_referenciaProposta)
        return true;
    // The text is only stored, and btnSalvarClick shows it after the base save has returned, so no
    // message box waits while the lock is held. Example: AC105 was proposed and another station
    // saved it; the box changes to AC106, and the message names both.
    m_avisoReferencia = QStringLiteral("A referência %1 acaba de ser usada por outra estação. "
                                       "A próxima livre, %2, foi proposta: confira e salve de novo.")
                            .arg(m_referenciaProposta, tomada);
    m_referenciaProposta = tomada;
    edtReferencia->setText(tomada);
    // Nothing is saved, so the person sees the new reference first. The next save goes through the
    // same reservation with the new proposal.
    return false;
}

// Runs the base save and then reports a reference that changed on the way. The stored text serves
// as the signal: it is emptied before the save, so if there is one afterwards, beforeWrite put it
// there during this attempt.
bool TfrmCustos::btnSalvarClick()
{
    m_avisoReferencia.clear();
    const bool salvou = RegisterForm::btnSalvarClick();
    if (!m_avisoReferencia.isEmpty()) {
        Dialogs::warning(m_avisoReferencia, QStringLiteral("Atenção"));
        m_avisoReferencia.clear();
        // The new reference reached its box through setText, without the field being left, so the
        // typable boxes and the photo are brought up to date here.
        HabilitaCamposPreco();
        mostraFoto();
    }
    return salvou;
}

// Tells a delete that was given up from one that was refused. The base returns false in both
// cases, but in a refusal beforeDelete has run and has already shown its own message. The abort
// message therefore needs three things: a delete that was possible, a false result and a guard
// that did not run.
bool TfrmCustos::btnExcluirClick()
{
    // Read before the base call, because beforeDelete may disable the button on the way.
    const bool podia = btnExcluir->isEnabled() && hasCurrentRow();
    m_guardaExcluirRodou = false;
    const bool excluiu = RegisterForm::btnExcluirClick();
    if (!excluiu && podia && !m_guardaExcluirRodou) {
        Dialogs::information(QStringLiteral("Processo abortado com sucesso."));
    }
    return excluiu;
}

bool TfrmCustos::beforeDelete()
{
    // Set on entry, before the query, so that a database error also counts as already reported.
    m_guardaExcluirRodou = true;
    try {
        QString motivo;
        if (ProdutoEmUso(Db::main(), currentKey().toLongLong(), &motivo)) {
            Dialogs::warning(motivo, QStringLiteral("Atenção"));
            // A product in use stays in use, so the button is switched off rather than inviting
            // the same refusal again.
            btnExcluir->setEnabled(false);
            return false;
        }
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
        return false;
    }
    return true;
}

// Enter in the listing's reference box starts that search and is reported as handled. Other keys,
// and Enter elsewhere, follow the base form's rules.
bool TfrmCustos::FormKeyDown(QKeyEvent *event)
{
    if (isEnter(event) && focusWidget() == edtRef) {
        edtRefKeyPress();
        return true;
    }
    return RegisterForm::FormKeyDown(event);
}

// ---------------------------------------------------------------- field exits

void TfrmCustos::edtSecaoExit()
{
    if (state() == State::Browse)
        return;
    if (edtSecao->text().trimmed().isEmpty())
        edtSecao->setText(QStringLiteral("0"));
    // A text that is not a number converts to 0 and is treated as section 0.
    const int cod = edtSecao->text().trimmed().toInt();
    try {
        // Leaving the field without changing the section keeps the product's
        // reference and margins.
        if (m_secaoProposta && *m_secaoProposta == cod) {
            carregaSecao();
            return;
        }
        if (!carregaSecao()) {
            if (Dialogs::question(QStringLiteral("Não foi encontrada essa seção. Deseja procurar em uma lista?"),
                                  QStringLiteral("Atenção"))) {
                // The picker's callback calls this routine again with the chosen code, and that
                // inner call does the rest, so this one ends. Answering no goes on with the empty
                // defaults left by carregaSecao.
                btnProcuraDepartamentoProdutoClick();
                return;
            }
        }
        // An empty layer is passed as "no value", which is different from a typed 0;
        // PadroesDaSecao can then decide whether to supply one.
        std::optional<double> camadaAtual;
        if (!edtcamada->text().trimmed().isEmpty())
            camadaAtual = valorDe(edtcamada);
        // The section's type, sale in gold, both margins and perhaps the layer replace what the
        // product had. This happens only for a section that differs from the last one proposed.
        const PrecoJoia::PadroesSecao d = PrecoJoia::PadroesDaSecao(m_secao, m_par, camadaAtual);
        selecionaDado(rgCorrente, d.cormiudeza);
        cbVendaOuro->setChecked(d.vendaemouro);
        escreveColuna(QStringLiteral("perlucro"), d.perlucro);
        escreveColuna(QStringLiteral("MARGELUCROBRUTO"), d.MARGELUCROBRUTO);
        if (d.camada)
            escreveColuna(QStringLiteral("camada"), *d.camada);
        // Remembered whether or not the section exists, so leaving the box again with the same
        // code neither repeats the question nor overwrites margins changed since.
        m_secaoProposta = cod;
        const QString prefixo = ReferenciaProduto::AbreviacaoDaSecao(cod);
        const QString ref = ReferenciaProduto::PropostaReferenciaPrefixo(prefixo);
        // A section without an abbreviation gives no proposal, and the reference already in the
        // box stays.
        if (!ref.isEmpty()) {
            edtReferencia->setText(ref);
            m_referenciaProposta = ref;
            m_prefixoProposta = prefixo;
        }
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
        return;
    }
    // Both depend on the reference and the sale in gold, which may just have changed. Setting them
    // from code does not run the handlers tied to typing and clicking.
    HabilitaCamposPreco();
    mostraFoto();
}

void TfrmCustos::edtCodFornecExit()
{
    if (state() == State::Browse)
        return;
    if (edtCodFornec->text().trimmed().isEmpty())
        edtCodFornec->setText(QStringLiteral("0"));
    try {
        // The picker is offered only if the code is unknown. Its callback returns to this routine
        // with the chosen code, which then shows the name.
        if (!carregaFornecedor()
            && Dialogs::question(QStringLiteral("Não foi encontrada esse fornecedor. Deseja procurar em uma lista?"),
                                 QStringLiteral("Atenção")))
            btnProcFornecClick();
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
    }
}

// Leads the person from the last identification field to the first purchase box that can be typed
// in: dollars, then the accessory's purchase in reais, then the raw product's. If the three are
// locked, the focus goes where it was going.
void TfrmCustos::edtDunExit()
{
    if (state() == State::Browse)
        return;
    for (QLineEdit *e : {edtPDollar, edtcompra, edtpcompra2})
        if (e->isEnabled()) {
            // The page has to be in front before its box can take the focus.
            PageControl1->setCurrentWidget(tabConfiguracao);
            e->setFocus();
            return;
        }
}

void TfrmCustos::btnProcuraDepartamentoProdutoClick()
{
    // Choosing from the list changes the product as typing would, so the form must accept an edit
    // first. If it does not, the picker is not opened.
    if (!editFromTyping())
        return;
    auto *tela = new TfrmPesquisaDepartamento(this);
    frmPesquisaDepartamento = tela;
    tela->setCallback([this](const QVariant &codigo) {
        edtSecao->setText(codigo.toString());
        // setValue also hands the code to the binding. edtSecaoExit then runs with the box already
        // filled and applies the section's defaults.
        field(QStringLiteral("codsecao"))->setValue(codigo);
        edtSecaoExit();
    });
    tela->exec();
    // The QPointer is null if the window was already destroyed, in which case the delete does
    // nothing.
    delete frmPesquisaDepartamento.data();
}

// Works like the section picker: the form must accept an edit, the choice comes back through the
// callback, and the exit routine shows the supplier's name.
void TfrmCustos::btnProcFornecClick()
{
    if (!editFromTyping())
        return;
    auto *tela = new TfrmPesquisaFornecProdut(this);
    frmPesquisaFornecProdut = tela;
    tela->setCallback([this](const QVariant &codigo) {
        edtCodFornec->setText(codigo.toString());
        edtCodFornecExit();
    });
    tela->exec();
    delete frmPesquisaFornecProdut.data();
}

// ---------------------------------------------------------------- find and move

void TfrmCustos::abreParaEdicao(const QVariant &codprod)
{
    // Another product cannot be read over an edit, so the form goes back to Browse first. The base
    // routine is named explicitly to get exactly that behaviour.
    if (state() != State::Browse)
        RegisterForm::btnCancelarClick();   // unsaved changes of the shown product are dropped
    // If the product is gone, the screen stays in Browse. navega notices it through editavel().
    if (!locate(codprod))
        return;
    // Read, not edited: the listing stays reachable until something is typed.
    openForTyping();
    PageControl1->setCurrentWidget(tabConfiguracao);
    // Applied again after openForTyping, now that the form is editable and the layout can take
    // effect on the boxes.
    HabilitaCamposPreco();
}

// Finds a product by its exact reference and opens it. It serves both the button and the exit from
// the box, so it has to do nothing for an empty text or for the product already open. With several
// products on one reference, the lowest code wins.
void TfrmCustos::BitBtn1Click()
{
    // Cleared before anything else, so that leaving the box again, for instance because of a
    // message, does not repeat the same search.
    m_refConfDigitada = false;
    const QString texto = edtRefConf->text().trimmed();
    if (texto.isEmpty())
        return;
    // Leaving the field on the product already open reopens nothing.
    if (editavel() && texto == edtReferencia->text().trimmed())
        return;
    // Set before the search, so that a reference not found still makes the navigation buttons walk
    // through the products starting with its first two characters.
    m_prefixoNavegacao = CortaInteiro(texto, 2);
    try {
        const QVariant cod =
            Db::scalar(QStringLiteral("SELECT codprod FROM cadprod WHERE Referencia = ? ORDER BY codprod LIMIT 1"),
                       {texto});
        if (!cod.isValid()) {
            Dialogs::warning(QStringLiteral("Item não encontrado!"), QStringLiteral("Atenção"));
            return;
        }
        abreParaEdicao(cod);
        // Reading the product set the prefix from its stored reference; the typed one is put back.
        m_prefixoNavegacao = CortaInteiro(texto, 2);
        if (edtCodFornec->text().trimmed().isEmpty())
            edtCodFornec->setText(QStringLiteral("0"));
        carregaFornecedor();
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
        return;
    }
    mostraFoto();
}

void TfrmCustos::btnPrimeiroClick()
{
    navega(Navega::Primeiro);
}
void TfrmCustos::btnAnteriorClick()
{
    navega(Navega::Anterior);
}
void TfrmCustos::btnProximoClick()
{
    navega(Navega::Proximo);
}
void TfrmCustos::btnUltimoClick()
{
    navega(Navega::Ultimo);
}

// Moves within the products whose reference starts with m_prefixoNavegacao, then recalculates the
// one it reaches. Before a search or a loaded product there is no prefix and the buttons do
// nothing. The position is the pair of reference and code, not a row number, so products added or
// removed by others do not disturb it.
void TfrmCustos::navega(Navega para)
{
    if (m_prefixoNavegacao.isEmpty())
        return;
    // The products of the prefix in reference order, products sharing a
    // reference in code order; moving reads one row from where it stands.
    const QString conjunto =
        QStringLiteral("SELECT codprod FROM cadprod WHERE Referencia LIKE ?") + QLatin1String(kLikeEscape);
    const QVariant prefixo = PadraoPrefixo(m_prefixoNavegacao);
    // Taken from the record as read, not from the box, so a reference being typed does not shift
    // the position.
    const QString ref = currentRecord().value(QStringLiteral("Referencia")).toString();
    // Without a current row the code is 0, which lies before the real ones.
    const QVariant cod = hasCurrentRow() ? currentKey() : QVariant(0);
    QVariant destino;
    try {
        switch (para) {
        case Navega::Primeiro:
            destino = Db::scalar(conjunto + QStringLiteral(" ORDER BY Referencia, codprod LIMIT 1"), {prefixo});
            break;
        case Navega::Ultimo:
            destino = Db::scalar(conjunto + QStringLiteral(" ORDER BY Referencia DESC, codprod DESC LIMIT 1"), {prefixo});
            break;
        case Navega::Proximo:
            // The code breaks ties between equal references. With AC10 code 5, AC10 code 9 and
            // AC11 code 3, moving on from code 5 gives code 9 through the second condition, and
            // from there AC11 code 3 through the first. Comparing references alone would skip code
            // 9.
            destino = Db::scalar(conjunto + QStringLiteral(" AND (Referencia > ? OR (Referencia = ? AND codprod > ?)) "
                                                           "ORDER BY Referencia, codprod LIMIT 1"),
                                 {prefixo, ref, ref, cod});
            break;
        case Navega::Anterior:
            // Comparisons and both sort directions are reversed together, so that the first row is
            // the nearest one before the current product and not the start of the set.
            destino = Db::scalar(conjunto + QStringLiteral(" AND (Referencia < ? OR (Referencia = ? AND codprod < ?)) "
                                                           "ORDER BY Referencia DESC, codprod DESC LIMIT 1"),
                                 {prefixo, ref, ref, cod});
            break;
        }
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
        return;
    }
    if (!destino.isValid())
        return;   // already at the end of the set
    // Opening a product replaces the prefix by the first two characters of its reference. A
    // shorter prefix, such as "A", would narrow to "AC" after one step, so the one in use is put
    // back.
    const QString prefixoAtual = m_prefixoNavegacao;
    abreParaEdicao(destino);
    m_prefixoNavegacao = prefixoAtual;
    // The product could not be opened, so there is nothing to recalculate.
    if (!editavel())
        return;
    edtRefConf->setText(edtReferencia->text());
    // The product is priced again with the rates in m_par, so the boxes may show values that
    // differ from the stored ones. They are written with setText, which does not count as typing.
    PrecoJoia::Produto p = leProduto();
    const PrecoJoia::Produto antes = p;
    const QStringList avisos = PrecoJoia::RecalculaAposMover(p, m_par, m_camadaSecao);
    PrecoJoia::AtualizaSugestoes(p);
    escreveProduto(antes, p);
    // Sets the final price from the boxes just written, so it has to follow escreveProduto.
    aposFolheado(PrecoJoia::ResultadoFolheado{});
    mostraAvisos(avisos);
    mostraFoto();
}

// ---------------------------------------------------------------- photo

void TfrmCustos::btnFotoClick()
{
    if (state() != State::New)
        return;
    const QString arquivo = escolheArquivoFoto ? escolheArquivoFoto(this) : QString();
    // Giving up the file dialog also clears the name already chosen for this new product.
    if (arquivo.isEmpty()) {
        edtFoto->clear();
        mostraFoto();
        return;
    }
    const QString ref = edtReferencia->text().trimmed();
    // The reference becomes the file's name, so it is checked before a path is built from it.
    if (!NomeDeArquivoValido(ref)) {
        Dialogs::warning(QStringLiteral("Informe uma referência válida (letras e números) antes de escolher a foto."),
                         QStringLiteral("Atenção"));
        return;
    }
    if (m_fotos.isEmpty()) {
        Dialogs::warning(QStringLiteral("A pasta das fotos não está informada nos parâmetros do sistema."),
                         QStringLiteral("Atenção"));
        return;
    }
    // The folder may be stored with or without its closing separator. For example, "C:\fotos" and
    // AC100 give "C:\fotos\AC100.jpg", which CaminhoLocal then turns into a path of this machine.
    QString base = m_fotos;
    if (!base.endsWith(QLatin1Char('\\')) && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('\\');
    const QString nome = ref + QStringLiteral(".jpg");
    const QString destino = CaminhoLocal(base + nome);
    // The name comes from the reference alone, so an existing file may be another product's
    // picture. It is left alone and nothing is copied.
    if (QFileInfo::exists(destino)) {
        Dialogs::warning(QStringLiteral("Esta imagem de ficha já existe no programa."), QStringLiteral("Atenção"));
        return;
    }
    // Creates the folder when it is missing. A failure here shows up in the copy that follows,
    // which does not overwrite an existing file either.
    QDir().mkpath(QFileInfo(destino).absolutePath());
    if (!QFile::copy(arquivo, destino)) {
        // No file, no name: the product keeps the photo it had.
        Dialogs::error(QStringLiteral("Esta foto já existe."), QStringLiteral("Atenção!"));
        return;
    }
    // Only the file name is stored, without the folder, so the folder can change in the parameters
    // without touching the products.
    edtFoto->setText(nome);
    mostraFoto();
}

// ---------------------------------------------------------------- price boxes

double TfrmCustos::valorDe(QLineEdit *e) const
{
    // The box's own rule (its mask's decimals): "2.500,00" is 2500 and "2.5"
    // is 2,50, never 25 as removing every point would give.
    return LeCampo(e).valor;
}

// Gathers the boxes into the structure the PrecoJoia calculations work on. Columns go through
// valorColuna, so a value computed earlier comes back unrounded, while the weight is read as its
// box shows it.
PrecoJoia::Produto TfrmCustos::leProduto() const
{
    auto col = [this](const char *c) { return valorColuna(QLatin1String(c)); };
    PrecoJoia::Produto p;
    p.Referencia = edtReferencia->text().trimmed();
    p.PrecoDolar = cbDollar->isChecked();
    p.vendaemouro = cbVendaOuro->isChecked();
    p.peso = valorDe(edtPeso);
    p.VlDollar = col("VlDollar");
    p.pcompra = col("pcompra");
    p.maodeobra = col("maodeobra");
    p.pedra = col("pedra");
    p.outros = col("outros");
    p.pcusto = col("pcusto");
    p.perlucro = col("perlucro");
    p.punit = col("punit");
    p.VlSugeridoPR = col("VlSugeridoPR");
    p.PRCUSTOBRUTO = col("PRCUSTOBRUTO");
    p.MARGELUCROBRUTO = col("MARGELUCROBRUTO");
    p.PRBRUTO = col("PRBRUTO");
    p.VlSugeridoBR = col("VlSugeridoBR");
    // An empty layer stays unset instead of becoming 0, so the calculations can tell "not given"
    // from "given as 0".
    if (!edtcamada->text().trimmed().isEmpty())
        p.camada = valorDe(edtcamada);
    p.PecasKG = static_cast<int>(col("PecasKG"));
    p.folheacao = col("folheacao");
    p.sugindice = col("sugindice");
    p.indouro = col("indouro");
    p.indbanho = col("indbanho");
    p.indmaodeobra = col("indmaodeobra");
    return p;
}

// The way to put a value into a column from code. It formats the value once, writes the text to
// the whole group of boxes and remembers text and value together. A direct setText on a price box
// would leave the mirrors behind and lose the decimals the mask cuts off.
void TfrmCustos::escreveColuna(const QString &coluna, double valor)
{
    const QString texto = FormatFloat(m_mascaras.value(coluna), valor);
    for (QLineEdit *e : m_colunas.value(coluna))
        e->setText(texto);
    m_calculados.insert(coluna, {texto, valor});
}

// Returns a column's value with full precision when it can. A cost of 12.3456 shows as 12,35;
// while that text stands, 12.3456 is returned, and a margin of 200 % gives 37.0368 instead of
// 37.05. Once somebody types another text, it no longer matches and the box is read instead.
double TfrmCustos::valorColuna(const QString &coluna) const
{
    const auto it = m_colunas.constFind(coluna);
    // A column without boxes on this screen counts as 0.
    if (it == m_colunas.cend() || it->isEmpty())
        return 0;
    const auto calc = m_calculados.constFind(coluna);
    // The first box is enough for the comparison, because the mirrors carry the same text.
    if (calc != m_calculados.cend() && calc->texto == it->first()->text())
        return calc->valor;
    return valorDe(it->first());
}

// Writes the result of a calculation back, where a is the product before it and d after it.
// Differences up to 1e-9 count as none, since they come from floating-point arithmetic and not
// from a new result. Without the comparison, leaving a box would reformat texts the person typed
// in other boxes.
void TfrmCustos::escreveProduto(const PrecoJoia::Produto &a, const PrecoJoia::Produto &d)
{
    // Only what the computation changed: a typed text stays as typed.
    auto muda = [this](const char *coluna, double antes, double depois) {
        if (std::abs(antes - depois) > 1e-9)
            escreveColuna(QLatin1String(coluna), depois);
    };
    muda("pcompra", a.pcompra, d.pcompra);
    muda("pcusto", a.pcusto, d.pcusto);
    muda("perlucro", a.perlucro, d.perlucro);
    muda("punit", a.punit, d.punit);
    muda("VlSugeridoPR", a.VlSugeridoPR, d.VlSugeridoPR);
    muda("PRCUSTOBRUTO", a.PRCUSTOBRUTO, d.PRCUSTOBRUTO);
    muda("MARGELUCROBRUTO", a.MARGELUCROBRUTO, d.MARGELUCROBRUTO);
    muda("VlSugeridoBR", a.VlSugeridoBR, d.VlSugeridoBR);
    muda("folheacao", a.folheacao, d.folheacao);
    muda("sugindice", a.sugindice, d.sugindice);
    // Pieces per kilo is a whole number, so it is compared exactly. An empty box is filled even
    // when the value did not change.
    if (a.PecasKG != d.PecasKG || edtpecaporkg->text().isEmpty())
        escreveColuna(QStringLiteral("PecasKG"), d.PecasKG);
    // The layer is written only if the result has one, and then if there was none before or it
    // changed. A result without a layer leaves the box alone.
    if (d.camada && (!a.camada || std::abs(*a.camada - *d.camada) > 1e-9))
        escreveColuna(QStringLiteral("camada"), *d.camada);
    // Computed fields always show their value, also when it is 0.
    const std::pair<const char *, double> computados[] = {{"pcusto", d.pcusto},
                                                          {"VlSugeridoPR", d.VlSugeridoPR},
                                                          {"PRCUSTOBRUTO", d.PRCUSTOBRUTO},
                                                          {"VlSugeridoBR", d.VlSugeridoBR},
                                                          {"sugindice", d.sugindice}};
    for (const auto &[coluna, valor] : computados) {
        // A value that stayed 0 was skipped above because nothing changed, which would leave an
        // empty computed box empty. Such a box is filled here.
        const QList<QLineEdit *> campos = m_colunas.value(QLatin1String(coluna));
        if (!campos.isEmpty() && campos.first()->text().isEmpty())
            escreveColuna(QLatin1String(coluna), valor);
    }
    edtPesoPeca->setText(FormatFloat(QStringLiteral("0.00"), d.peso));
}

// Copies the first box of each column to its mirrors, needed after a load or a change of state,
// when the binding touches only the first. Equal texts are skipped, so boxes already level receive
// no change signal.
void TfrmCustos::sincronizaEspelhos()
{
    for (const auto &campos : std::as_const(m_colunas))
        for (int i = 1; i < campos.size(); ++i)
            if (campos.at(i)->text() != campos.first()->text())
                campos.at(i)->setText(campos.first()->text());
}

// Shows one warning per line. An empty list clears the label, which is how old warnings are
// removed.
void TfrmCustos::mostraAvisos(const QStringList &avisos)
{
    lblAvisoPreco->setText(avisos.join(QLatin1Char('\n')));
}

// Locks or unlocks the typable price boxes one by one according to the layout, white for open and
// silver for locked. Mirrors of one column may differ here: the same purchase price can be open in
// one group and locked in another.
void TfrmCustos::aplicaCampos(const PrecoJoia::CamposEditaveis &c)
{
    const std::pair<QLineEdit *, bool> campos[] = {
        {edtPDollar, c.edtPDollar},         {edtcompra, c.edtcompra},
        {edtMObra, c.edtMObra},             {edtPedra, c.edtPedra},
        {edtoutros, c.edtoutros},           {edtMargemAC, c.edtMargemAC},
        {PrFinalAC, c.PrFinalAC},           {edtPDollarBR, c.edtPDollarBR},
        {edtpcompra2, c.edtpcompra2},       {edtMObraBruto, c.edtMObraBruto},
        {edtPredraBruto, c.edtPredraBruto}, {edtOutrosBruto, c.edtOutrosBruto},
        {MargemPrBruto, c.MargemPrBruto},   {edtPrBruto, c.edtPrBruto},
        {edtmargemdelucro, c.edtmargemdelucro}, {edtvendaindice, c.edtvendaindice},
        {edtValorFolheado, c.edtValorFolheado}, {edtBanhoS, c.edtBanhoS},
        {edtMObraS, c.edtMObraS},           {edtPrFinalSE, c.edtPrFinalSE},
        {edtcamada, c.edtcamada},           {edtfolheacao1, c.edtfolheacao1},
    };
    // Inside this loop editavel is the flag of the pair and hides the method of the same name.
    for (const auto &[campo, editavel] : campos) {
        campo->setEnabled(editavel);
        campo->setStyleSheet(editavel ? QStringLiteral("QLineEdit { background-color: white; }")
                                      : QStringLiteral("QLineEdit:disabled { background-color: silver; color: black; }"));
    }
    // Done last, so the computed boxes end up locked whatever the layout says.
    for (QLineEdit *e : std::as_const(m_computados))
        e->setEnabled(false);
}

// Works out the layout from the reference and the two marks, dollar and gold; the rule itself is
// the function of the same name in PrecoJoia. The layout is stored even when the form is not
// editable, and stateChanged applies it when editing begins.
void TfrmCustos::HabilitaCamposPreco()
{
    const auto c = PrecoJoia::HabilitaCamposPreco(edtReferencia->text().trimmed(), cbDollar->isChecked(),
                                                  cbVendaOuro->isChecked());
    // Without an answer for this reference the layout in use stays, so a half-typed reference does
    // not lock everything.
    if (c)
        m_campos = *c;
    if (editavel())
        aplicaCampos(m_campos);
}

// The common path of the price calculations: read the boxes, run calculo, update the suggestions,
// write back the differences. It returns false in Browse or when the parameters cannot be read;
// nothing has been written then, and callers must leave the warnings alone too. comParametros
// reads the dollar and gold rates again first, so a rate changed at another station counts.
bool TfrmCustos::recalcula(const std::function<void(PrecoJoia::Produto &)> &calculo, bool comParametros)
{
    if (state() == State::Browse)
        return false;
    if (comParametros) {
        try {
            leParametros();
        } catch (const Db::Error &e) {
            Dialogs::error(e.message());
            return false;
        }
    }
    PrecoJoia::Produto p = leProduto();
    // The copy is taken before calculo changes p, because escreveProduto finds the changed columns
    // by comparing the two.
    const PrecoJoia::Produto antes = p;
    calculo(p);
    // The suggestions depend on the costs and margins just computed, so they come after calculo
    // and before the write.
    PrecoJoia::AtualizaSugestoes(p);
    escreveProduto(antes, p);
    return true;
}

// Prices the accessory from its costs and margin with freshly read rates. This calculation gives
// no warnings, so success clears the old ones.
void TfrmCustos::saiAcessorio()
{
    if (recalcula([this](PrecoJoia::Produto &p) { PrecoJoia::CalculaPrecoAcessorio(p, m_par); }, true))
        mostraAvisos({});
}

// Derives the accessory's margin from the final price typed. The rates are not read again, since
// the calculation takes nothing but the product.
void TfrmCustos::saiMargemAcessorio()
{
    QStringList avisos;
    if (!recalcula([&](PrecoJoia::Produto &p) { avisos = PrecoJoia::CalculaMargemAcessorio(p); }))
        return;
    // A warning means that no usable margin came out, so 0 is shown instead of a margin that no
    // longer matches the price.
    if (!avisos.isEmpty())
        escreveColuna(QStringLiteral("perlucro"), 0);
    mostraAvisos(avisos);
}

// Finishes the plated group after a calculation. It reads the boxes again, so it has to run after
// escreveProduto, and it works out the final price and whether the real value can be typed.
void TfrmCustos::aposFolheado(const PrecoJoia::ResultadoFolheado &)
{
    const PrecoJoia::Produto p = leProduto();
    // The margin is a markup on the cost: a cost of 50 with 200 % gives 50 * (200 / 100 + 1) =
    // 150, rounded to two decimals.
    edtprecofinal1->setText(FormatFloat(QStringLiteral("##,##0.00"), Arredonda(p.pcusto * (p.perlucro / 100 + 1), 2)));
    // References starting with AC, DV or PQ keep their stored price and their layout; what follows
    // is for the rest.
    const QString pre = CortaInteiro(p.Referencia, 2);
    if (pre == QLatin1String("AC") || pre == QLatin1String("DV") || pre == QLatin1String("PQ"))
        return;
    // Sold by gold weight there is no fixed price: the real value is 0 and
    // cannot be typed.
    const bool valorDigitavel = !p.vendaemouro;
    // punit is shared, so this 0 also reaches the accessory and service price boxes.
    if (!valorDigitavel)
        escreveColuna(QStringLiteral("punit"), 0);
    // Kept in m_campos and not just set on the box, so the lock survives the next time the layout
    // is applied.
    m_campos.edtValorFolheado = valorDigitavel;
    if (this->editavel())
        aplicaCampos(m_campos);
}

// Runs when a raw cost, the raw margin, the layer or the plating is left. The section's layer goes
// along with the product's own, and the plating result is carried out of the lambda because the
// product is local to recalcula.
void TfrmCustos::saiFolheacao()
{
    QStringList avisos;
    double folheacao = 0;
    if (!recalcula(
            [&](PrecoJoia::Produto &p) {
                avisos = PrecoJoia::CalculaFolheacao(p, m_par, m_camadaSecao);
                folheacao = p.folheacao;
            },
            true))
        return;
    // An unchanged 0 is not written back by escreveProduto, so an empty plating box would stay
    // empty. This shows the 0.
    if (std::abs(folheacao) < 1e-9)
        escreveColuna(QStringLiteral("folheacao"), 0);
    aposFolheado({});
    mostraAvisos(avisos);
}

// Derives the raw product's margin from its typed price, then brings the plated group up to date,
// because its figures may rest on the raw ones.
void TfrmCustos::saiMargemBruto()
{
    QStringList avisos;
    if (!recalcula([&](PrecoJoia::Produto &p) { avisos = PrecoJoia::CalculaMargemBruto(p, m_par, m_camadaSecao); }))
        return;
    aposFolheado({});
    mostraAvisos(avisos);
}

// Reprices the plated product from its margin. The warnings travel inside the result and are shown
// after the final price has been refreshed.
void TfrmCustos::saiMargemFolheado()
{
    PrecoJoia::ResultadoFolheado r;
    if (!recalcula([&](PrecoJoia::Produto &p) { r = PrecoJoia::CalculaPrecoFolheado(p, m_par, m_camadaSecao); }))
        return;
    aposFolheado(r);
    mostraAvisos(r.avisos);
}

// Works out the pieces per kilo from the weight. It does not go through recalcula, so leaving the
// weight changes neither prices nor suggestions.
void TfrmCustos::saiPeso()
{
    if (state() == State::Browse)
        return;
    PrecoJoia::Produto p = leProduto();
    const PrecoJoia::Produto antes = p;
    const QStringList avisos = PrecoJoia::CalculaPecasKG(p);
    // With a warning, such as for a weight that gives no count, the previous figure stays in its
    // box and the warning explains it.
    if (avisos.isEmpty())
        escreveColuna(QStringLiteral("PecasKG"), p.PecasKG);
    edtPesoPeca->setText(FormatFloat(QStringLiteral("0.00"), antes.peso));
    mostraAvisos(avisos);
}

// ---------------------------------------------------------------- listing

void TfrmCustos::edtLocalizaProdutoChange(const QString &texto)
{
    // The two searches exclude each other: typing a description drops the reference filter and its
    // text. The block keeps clearing that box from sending signals of its own.
    if (!edtRef->text().isEmpty()) {
        const QSignalBlocker bloqueio(edtRef);
        edtRef->clear();
    }
    m_filtroReferencia.clear();
    aplicaFiltros();
    // With no description the list is in reference order; a description is
    // searched in its own order, which its index gives.
    const bool porReferencia = texto.isEmpty();
    // Sorting is asked for only when the order really changes. Going from an empty box to "ANEL"
    // switches to description order; going on to "ANELA" keeps it and needs just a refresh.
    if (porReferencia != m_ordemReferencia) {
        m_ordemReferencia = porReferencia;
        list()->sortBy(porReferencia ? QStringLiteral("Referencia") : QStringLiteral("descricao"), true);
    } else {
        list()->refresh();
    }
}

void TfrmCustos::edtRefKeyPress()
{
    const QString ref = edtRef->text().trimmed();
    {
        // Without the block, clearing the description would call edtLocalizaProdutoChange, which
        // empties the reference box and runs the list once more. The inner braces end the block as
        // soon as the box is clear.
        const QSignalBlocker bloqueio(edtPesquisa);
        edtPesquisa->clear();
    }
    // An empty reference removes this filter, and the list goes back to the marks and boxes above
    // it.
    m_filtroReferencia = ref;
    aplicaFiltros();
    m_ordemReferencia = true;
    list()->sortBy(QStringLiteral("Referencia"), true);
}

// Builds the list's condition from the filter controls. Conditions and values are added side by
// side, because each value belongs to a question mark by position. It only sets the filter; the
// caller refreshes or sorts the list.
void TfrmCustos::aplicaFiltros()
{
    QStringList c;
    QVariantList v;
    static const char *const revenda[] = {"N", "S", "I"};
    static const char *const materia[] = {"S", "I", "N"};
    const int tipo = RadioGroup1->currentIndex();
    if (tipo >= 0 && tipo < 3) {
        c << QStringLiteral("materiaprima = ?");
        v << QLatin1String(materia[tipo]);
    }
    if (CheckBox1->isChecked())
        c << QStringLiteral("qtestoque > 0");
    // The section is the narrower choice, so it wins when both marks are set; the department then
    // still limits which sections the box offers. With nothing chosen, 0 is compared in its place.
    if (CheckBox2->isChecked()) {
        c << QStringLiteral("codsecao = ?");
        v << (DBLookupComboBox1->currentData().isValid() ? DBLookupComboBox1->currentData() : QVariant(0));
    } else if (CheckBox3->isChecked()) {
        c << QStringLiteral("codsecao IN (SELECT codsecao FROM cadsecao WHERE coddepto = ?)");
        v << (DBLookupComboBox2->currentData().isValid() ? DBLookupComboBox2->currentData() : QVariant(0));
    }
    if (CheckBox4->isChecked())
        c << QStringLiteral("qtestoque < 0");
    const int kind = RadioGroup2->currentIndex();
    if (kind >= 0 && kind < 3) {
        c << QStringLiteral("revenda = ?");
        v << QLatin1String(revenda[kind]);
    }
    if (CheckBox5->isChecked())
        c << QStringLiteral("Excluido = 'N'");
    if (!m_filtroReferencia.isEmpty()) {
        // Enter in "Digite a Referência" lists by the reference alone.
        c = QStringList{QStringLiteral("Referencia LIKE ?") + QLatin1String(kLikeEscape)};
        // Conditions and values are replaced together. Keeping the old values would leave more of
        // them than question marks.
        v = QVariantList{PadraoPrefixo(m_filtroReferencia)};
    }
    list()->setFilter(c.join(QStringLiteral(" AND ")), v);
}

// Fills the section box of the listing, limited to the chosen department while that filter is on.
// The earlier choice is kept by code if it is still among the sections; otherwise the first one is
// taken, or none when the list is empty.
void TfrmCustos::carregaSecoesListagem()
{
    const QVariant atual = DBLookupComboBox1->currentData();
    QList<QSqlRecord> secoes;
    // The rows are read before the box is touched, so a failed query leaves its content as it was.
    try {
        if (CheckBox3->isChecked() && DBLookupComboBox2->currentData().isValid())
            secoes = Db::rows(QStringLiteral("SELECT codsecao, secao FROM cadsecao WHERE coddepto = ? ORDER BY secao"),
                              {DBLookupComboBox2->currentData()});
        else
            secoes = Db::rows(QStringLiteral("SELECT codsecao, secao FROM cadsecao ORDER BY secao"));
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
        return;
    }
    const QSignalBlocker bloqueio(DBLookupComboBox1);
    DBLookupComboBox1->clear();
    for (const QSqlRecord &s : std::as_const(secoes))
        DBLookupComboBox1->addItem(s.value(1).toString(), s.value(0));
    const int i = DBLookupComboBox1->findData(atual);
    DBLookupComboBox1->setCurrentIndex(i >= 0 ? i : (DBLookupComboBox1->count() > 0 ? 0 : -1));
}

// Fills the department box of the listing and chooses the first one. It has no error handling of
// its own: the constructor calls it inside a try block together with the other first loads.
void TfrmCustos::carregaDepartamentosListagem()
{
    const auto deptos =
        Db::rows(QStringLiteral("SELECT coddepto, departamento FROM caddepartamento ORDER BY departamento"));
    const QSignalBlocker bloqueio(DBLookupComboBox2);
    DBLookupComboBox2->clear();
    for (const QSqlRecord &d : deptos)
        DBLookupComboBox2->addItem(d.value(1).toString(), d.value(0));
    DBLookupComboBox2->setCurrentIndex(DBLookupComboBox2->count() > 0 ? 0 : -1);
}
