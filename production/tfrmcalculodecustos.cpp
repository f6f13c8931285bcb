/*
 * Lets a person look up a product and work its purchase costs, taxes and margin into a sale price.
 * A product picked in the list tab or found by its code is read from cadprod into the working
 * worksheet m_p, which the boxes of the details tab show. Typing is accepted only between Alterar
 * and Salvar or Cancelar; leaving a box reads the inputs back into m_p, runs the recalculation
 * that suits the box and shows the result again. The tables of fields at the top drive the layout,
 * the formats and the reading, all joined by the column name. Saving hands m_p to GravaPlanilha
 * and then reads the product again.
 */
#include "tfrmcalculodecustos.h"

#include "planilhaproduto.h"
#include "tfrmalteracustocont.h"
#include "tfrmcalcmateriaprima.h"
#include "tfrmprodutoinacabado.h"

#include "masterdata/telasdepartamento.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "shell/empresaatual.h"
#include "shell/grupoopcoes.h"
#include "shell/searchdialog.h"
#include "shell/session.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QRadioButton>

namespace {

// The inputs that are amounts; every other input is a percentage.
const QSet<QString> kValores = {QStringLiteral("pcompra"), QStringLiteral("vlfrete"), QStringLiteral("gerencial"),
                                QStringLiteral("punit"), QStringLiteral("vlmenorpreco")};
// The purchase credits a company of regimes 7 and 8 does not take.
const QStringList kCreditos = {QStringLiteral("perccredicms"), QStringLiteral("perccredpiscofins"),
                               QStringLiteral("perccredcofins"), QStringLiteral("percredicmsfrete")};

// One box of the worksheet and its caption. The column name is the key for everything about the
// box, so it must match a name in ColunasPlanilha letter for letter, capitals included, as in
// "PerCustoProducao".
struct Campo
{
    const char *coluna;
    const char *rotulo;
};
// Each group a list of rows of (percentage, value) or a single field.
using Linha = QList<Campo>;

// The first row must keep a single field: montaDetalhes puts the two dialog buttons in the grid
// cells that a second field would take.
const QList<Linha> kCompra = {
    {{"pcompra", "Pr. Compra"}},
    {{"perccredicms", "% Cred. ICMS"}, {"vlcredicms", "Vl Cred. ICMS"}},
    {{"perccredpiscofins", "% Cred Pis"}, {"vlcredpiscofins", "Vl Cred Pis"}},
    {{"perccredcofins", "% Cred Cofins"}, {"vlcredcofins", "Vl. Cred Cofins"}},
    {{"percipi", "% IPI"}, {"vlipi", "Vl IPI"}},
    {{"percfrete", "% Frete"}, {"vlfrete", "Vl Frete"}},
    {{"percredicmsfrete", "% Cred. Icms Frete"}, {"vlcredicmsfrete", "Vl. Cred Icms Frete"}},
    {{"per_icms_antec", "% ICMS antecipado"}, {"vl_icms_antec", "Vl ICMS antecipado"}},
    {{"percsubstituicao", "% Substituição"}, {"vlsubstituicao", "Vl. Substituição"}},
    {{"gerencial", "Pr. Concorrente"}},
    {{"PerCustoProducao", "% Custo de Produção"}, {"VLCustoProducao", "Vl. Custo de Produção"}},
};
// The cost and the zero-profit price share a line: the group stands under
// the purchase and the worksheet fits a laptop's height.
const QList<Linha> kCustos = {
    {{"pcusto", "Pr. Custo:"}, {"lucrozero", "Lucro Zero"}},
    {{"perlucro", "% Lucro:"}, {"vllucro", "Valor Lucro:"}},
    {{"perclucromenorpreco", "% Lucro Menor Preço"}, {"vllucromenpreco", "Vl. Lucro Menor Preço"}},
};
// The two single fields are prices the person may type directly, and saiu gives each its own
// recalculation, while the percentages go through the general one.
const QList<Linha> kVenda = {
    {{"punit", "Pr. Unitário:"}},
    {{"percdifconcorrente", "% Pr. Concorrente:"}, {"prconcorrente", "Pr. Concorrente"}},
    {{"percdebicms", "% Deb. ICMS"}, {"vldebicms", "Vl DEb. ICMS"}},
    {{"percdebpiscofins", "% Deb Pis"}, {"vldebpiscofins", "Vl Deb Pis"}},
    {{"percofins", "% Deb. Cofins"}, {"vlcofins", "Vl Cofins"}},
    {{"percsll", "% CSLL"}, {"vlcsll", "Vl CSLL"}},
    {{"perirpj", "% IRPJ"}, {"vlirpj", "Vl IRPJ"}},
    {{"iss", "% ISS"}, {"vliss", "Vl ISS"}},
    {{"percustoop", "% Custo Operacional:"}, {"vlcustooperacional", "Vl Custo Operacional:"}},
    {{"percomis", "% Comis. Interna:"}, {"vlcomissao", "Vl Comissão:"}},
    {{"PerComissExt", "% Comis. Externa:"}, {"VlComissExt", "Vl Comissão:"}},
    {{"vlmenorpreco", "Menor Preço"}},
};

// The mask decides both what is shown and, through casasDe, how many decimals may be typed: punit
// has "0.000" and so three decimals, while pcompra falls to the last line and has two. Changing a
// mask therefore changes what the box accepts.
QString formatoDe(const QString &coluna)
{
    if (coluna == QLatin1String("punit") || coluna == QLatin1String("vlmenorpreco")
        || coluna == QLatin1String("percfrete"))
        return QStringLiteral("0.000");
    if (coluna == QLatin1String("PerCustoProducao") || coluna == QLatin1String("VLCustoProducao"))
        return QStringLiteral("##,##0.000");
    if (coluna == QLatin1String("iss"))
        return QStringLiteral("##,##0.00");
    // The margin worked out from a price shows its thousands: a large loss
    // reads "-12.245,60".
    if (coluna == QLatin1String("perlucro"))
        return QStringLiteral(",0.00");
    return QStringLiteral("0.00");
}

// The decimals a box shows are the decimals it takes: a value typed with
// more would be cut the next time the worksheet shows it.
int casasDe(const QString &coluna) { return CasasDaMascara(formatoDe(coluna)); }

// Finds the worksheet column by exact name, or gives nullptr. Callers here use the result without
// testing it, which holds as long as the names in the three field tables are also in
// ColunasPlanilha. The pointer goes into that table, so the table must outlive its use.
const ColunaPlanilha *colunaPlanilha(const QString &nome)
{
    for (const ColunaPlanilha &c : ColunasPlanilha())
        if (nome == QLatin1String(c.coluna))
            return &c;
    return nullptr;
}

// The captions also name the field when a typed value is refused, where a closing colon would read
// badly: "Pr. Unitário:" becomes "Pr. Unitário". Only one colon at the very end is removed.
QString semDoisPontos(const char *rotulo)
{
    QString r = QString::fromUtf8(rotulo);
    if (r.endsWith(QLatin1Char(':')))
        r.chop(1);
    return r;
}

} // namespace

// The order of building matters: the tab control must exist before the two tabs are added to it,
// and estadoBotoes comes last because it touches the list's grid as well as the buttons.
TfrmCalculoDeCustos::TfrmCalculoDeCustos(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmCalculoDeCustos"));
    setWindowTitle(QStringLiteral("Cálculo de Custo"));
    resize(1300, 700);

    btnAlterar = CriaBotao(Panel1, "btnAlterar", QStringLiteral("Alterar"));
    btnSalvar = CriaBotao(Panel1, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = CriaBotao(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    btnSair = CriaBotao(Panel1, "btnSair", QStringLiteral("Sair"));
    edtBusca = new QLineEdit(QStringLiteral("0"), Panel1);
    edtBusca->setObjectName(QStringLiteral("edtBusca"));
    edtBusca->setMaximumWidth(180);
    // The code of the kind chosen beside it (a maker's code may carry
    // letters): an EAN-13 shows whole.
    DeclaraCampoNumero(edtBusca, RegraNumero::codigoDe(13), QStringLiteral("Selecione o Filtros:"));
    rgFiltros = new GrupoOpcoes("rgFiltros", QStringLiteral("Selecione o Filtros:"),
                                {QStringLiteral("Cód. Fabricante"), QStringLiteral("Referência"),
                                 QStringLiteral("Ean13"), QStringLiteral("Código")},
                                2, Panel1);
    auto *top = new QHBoxLayout(Panel1);
    for (QWidget *w : {static_cast<QWidget *>(btnAlterar), static_cast<QWidget *>(btnSalvar),
                       static_cast<QWidget *>(btnCancelar), static_cast<QWidget *>(btnSair)})
        top->addWidget(w);
    top->addStretch(1);
    top->addWidget(edtBusca);
    top->addWidget(rgFiltros);
    connect(btnAlterar, &QPushButton::clicked, this, [this] { btnAlterarClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    // The search has no button of its own; it runs when the person leaves the box.
    AoSairDoCampo(edtBusca, [this](QWidget *) { edtBuscaExit(); });

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *corpo = new QVBoxLayout(Panel2);
    corpo->addWidget(PageControl1);
    montaListagem();
    montaDetalhes();
    PageControl1->setCurrentWidget(tabListagem);
    estadoBotoes();
}

// SearchList supplies the grid, the search box and their labels, and this tab lays them out beside
// its own filters. The filter controls must all exist before the closing aplicaFiltros, which
// reads each of them and does the first load.
void TfrmCalculoDeCustos::montaListagem()
{
    tabListagem = new QWidget;
    tabListagem->setObjectName(QStringLiteral("tabListagem"));
    PageControl1->addTab(tabListagem, QStringLiteral("Listagem"));
    lista = new SearchList(tabListagem);
    lista->setTable(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    lista->addColumn(QStringLiteral("codprod"), QStringLiteral("Código"));
    lista->addColumn(QStringLiteral("codfabricante"), QStringLiteral("Cód. Fabricante"));
    lista->addColumn(QStringLiteral("Referencia"), QStringLiteral("Referencia"));
    lista->addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    lista->addColumn(QStringLiteral("und"), QStringLiteral("UND"));
    lista->addColumn(QStringLiteral("qtestoque"), QStringLiteral("Estoque"), QStringLiteral("##,##0.000"));
    lista->addColumn(QStringLiteral("punit"), QStringLiteral("Preço"), QStringLiteral("##,##0.00"));
    lista->addSearchColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"),
                           QStringLiteral("Digite a descrição do produto:"));
    edtPesquisa = lista->edtPesquisa;
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    lista->DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    connect(lista, &SearchList::activated, this, [this](const QVariant &c) { escolheProduto(c.toInt()); });
    connect(lista, &SearchList::failed, this, [](const QString &m) { Dialogs::error(m); });

    rgTipo = new GrupoOpcoes("rgTipo", QStringLiteral("Tipo de Produto:"),
                             {QStringLiteral("Matéria-Prima"), QStringLiteral("Produto Inacabado"),
                              QStringLiteral("Produto Final"), QStringLiteral("Todos")},
                             2, tabListagem);
    rgTipo->setItemIndex(3);
    auto check = [this](const char *nome, const QString &texto) {
        auto *c = new QCheckBox(texto, tabListagem);
        c->setObjectName(QLatin1String(nome));
        connect(c, &QCheckBox::toggled, this, [this] { aplicaFiltros(); });
        return c;
    };
    chkPrVendaZerado = check("chkPrVendaZerado", QStringLiteral("Pr. Venda Zerado"));
    chkSomenteEstoque = check("chkSomenteEstoque", QStringLiteral("Somente c/ Estoque"));
    chkComissIntZero = check("chkComissIntZero", QStringLiteral("%Comiss. Int. Zero"));
    chkComissExtZero = check("chkComissExtZero", QStringLiteral("%Comiss. Ext. Zero"));
    chkNaoExcluidos = check("chkNaoExcluidos", QStringLiteral("Não Mostrar Excluídos"));
    // The box is already connected to aplicaFiltros, so ticking it would load the list at once.
    // With its signals held back, the list is loaded only by the call at the end.
    chkNaoExcluidos->blockSignals(true);
    chkNaoExcluidos->setChecked(true);
    chkNaoExcluidos->blockSignals(false);
    connect(rgTipo, &GrupoOpcoes::clicked, this, [this] { aplicaFiltros(); });

    auto *l = new QVBoxLayout(tabListagem);
    auto *filtros = new QHBoxLayout;
    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(lista->lblPesquisa);
    esquerda->addWidget(edtPesquisa);
    esquerda->addWidget(lista->lblQuantidade);
    filtros->addLayout(esquerda, 1);
    filtros->addWidget(rgTipo);
    auto *checks = new QGridLayout;
    checks->addWidget(chkPrVendaZerado, 0, 0);
    checks->addWidget(chkSomenteEstoque, 1, 0);
    checks->addWidget(chkComissIntZero, 0, 1);
    checks->addWidget(chkComissExtZero, 1, 1);
    checks->addWidget(chkNaoExcluidos, 2, 0);
    filtros->addLayout(checks);
    l->addLayout(filtros);
    l->addWidget(lista->DBGrid1, 1);
    aplicaFiltros();
}

// Rebuilds the whole filter from the controls each time instead of changing the last one. With
// "Matéria-Prima", "Somente c/ Estoque" and "Não Mostrar Excluídos" chosen, the text is
// "materiaprima = ? AND qtestoque > 0 AND Excluido = ?" and the values are "S" and "N".
void TfrmCalculoDeCustos::aplicaFiltros()
{
    // Every condition is code; its values are bound.
    QStringList cond;
    // Values are matched to the question marks by position, so a condition with a mark must add
    // its value in the same step.
    QVariantList valores;
    static const char *const kTipos[] = {"S", "I", "N"};
    const int tipo = rgTipo->itemIndex();
    if (tipo >= 0 && tipo < 3) {
        cond << QStringLiteral("materiaprima = ?");
        valores << QLatin1String(kTipos[tipo]);
    }
    if (chkPrVendaZerado->isChecked())
        cond << QStringLiteral("punit = 0");
    if (chkSomenteEstoque->isChecked())
        cond << QStringLiteral("qtestoque > 0");
    if (chkComissExtZero->isChecked())
        cond << QStringLiteral("PerComissExt = 0");
    if (chkComissIntZero->isChecked())
        cond << QStringLiteral("percomis = 0");
    if (chkNaoExcluidos->isChecked()) {
        cond << QStringLiteral("Excluido = ?");
        valores << QStringLiteral("N");
    }
    lista->setFilter(cond.join(QStringLiteral(" AND ")), valores);
    lista->refresh();
}

// Builds the heading and the three groups of boxes from the field tables, filling the maps by
// column name that the rest of the worksheet works through. The boxes start disabled and are
// opened by btnAlterarClick.
void TfrmCalculoDeCustos::montaDetalhes()
{
    tabDetalhes = new QWidget;
    tabDetalhes->setObjectName(QStringLiteral("tabDetalhes"));
    PageControl1->addTab(tabDetalhes, QStringLiteral("Detalhes"));
    tabDetalhes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tabDetalhes, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { MenuAcoesPrincipal(this, tabDetalhes, p, {QStringLiteral("CadProduto")}); });
    auto *l = new QVBoxLayout(tabDetalhes);

    // Two lines of heading: the product, then its stock and the last
    // change, so the worksheet below fits a laptop's height.
    auto *cab = new QGridLayout;
    // Takes two grid columns, the caption in the one given and the value in the next: lblDescricao
    // is asked for at 2, so its text stands in 3, the column that is stretched below. Two labels
    // on a line must be at least two columns apart.
    auto rotulo = [&](const char *nome, const QString &texto, int linha, int coluna) {
        cab->addWidget(new QLabel(texto, tabDetalhes), linha, coluna);
        auto *v = new QLabel(tabDetalhes);
        v->setObjectName(QLatin1String(nome));
        cab->addWidget(v, linha, coluna + 1);
        return v;
    };
    lblCodigo = rotulo("lblCodigo", QStringLiteral("Código:"), 0, 0);
    lblDescricao = rotulo("lblDescricao", QStringLiteral("Descrição:"), 0, 2);
    lblUnd = rotulo("lblUnd", QStringLiteral("UND:"), 0, 6);
    lblReferencia = rotulo("lblReferencia", QStringLiteral("Referencia:"), 0, 8);
    lblEstoque = rotulo("lblEstoque", QStringLiteral("Qt. Estoque:"), 1, 0);
    lblRegulador = rotulo("lblRegulador", QStringLiteral("Qt. Regulador:"), 1, 2);
    cab->addWidget(new QLabel(QStringLiteral("Custo Contabil:"), tabDetalhes), 1, 4);
    dbedtCustoCont = new QLineEdit(tabDetalhes);
    dbedtCustoCont->setObjectName(QStringLiteral("dbedtCustoCont"));
    // The accounting cost is not typed here: a double click, caught in eventFilter, opens the
    // dialog that changes it.
    dbedtCustoCont->setReadOnly(true);
    DeclaraCampoNumero(dbedtCustoCont, RegraNumero::dinheiro(), QStringLiteral("Custo Contabil:"));
    dbedtCustoCont->installEventFilter(this);
    cab->addWidget(dbedtCustoCont, 1, 5);
    lblUltimaAlteracao = rotulo("lblUltimaAlteracao", QStringLiteral("Última Alteração"), 1, 6);
    lblUsuario = rotulo("lblUsuario", QStringLiteral("Usuário que o alterou:"), 1, 8);
    // The description takes the room its line leaves.
    cab->setColumnStretch(3, 1);
    cab->setColumnStretch(9, 1);
    l->addLayout(cab);

    // Purchase and costs on the left, the price mechanics beside them: three
    // groups side by side leave the boxes too narrow for their values at
    // 1366 px.
    auto *grupos = new QGridLayout;
    // Lays out one group, a grid row for each row of the table. The column counter moves on by two
    // for each field, so a row of percentage and value has captions in 0 and 2 and boxes in 1 and
    // 3.
    auto grupo = [&](const char *nome, const QString &titulo, const QList<Linha> &linhas) {
        auto *g = new QGroupBox(titulo, tabDetalhes);
        g->setObjectName(QLatin1String(nome));
        auto *grid = new QGridLayout(g);
        // Captions close to their boxes: the two groups side by side keep
        // within a laptop's width at a large desktop font too.
        grid->setHorizontalSpacing(3);
        int r = 0;
        for (const Linha &linha : linhas) {
            int c = 0;
            for (const Campo &campo : linha) {
                const QString col = QLatin1String(campo.coluna);
                auto *e = new QLineEdit(g);
                e->setObjectName(QStringLiteral("edt") + col);
                e->setMaximumWidth(110);
                const ColunaPlanilha *cp = colunaPlanilha(col);
                // Only columns marked as inputs may be typed in. Results stay read-only even when
                // habilitaEntradas enables their boxes.
                e->setReadOnly(!cp->entrada);
                e->setEnabled(false);
                grid->addWidget(new QLabel(QString::fromUtf8(campo.rotulo), g), r, c++);
                grid->addWidget(e, r, c++);
                // The three maps are filled together under the same key, so a box found in m_edits
                // also has its caption and its mask.
                m_edits.insert(col, e);
                m_rotulos.insert(col, semDoisPontos(campo.rotulo));
                m_formatos.insert(col, formatoDe(col));
                if (cp->entrada) {
                    DeclaraCampoNumero(e, RegraPlanilha(col, casasDe(col)), semDoisPontos(campo.rotulo));
                    // The column name is captured by value because the handler runs long after
                    // this loop has ended.
                    AoSairDoCampo(e, [this, col](QWidget *) { saiu(col); });
                } else {
                    // A result shows what the worksheet worked out, a loss
                    // too: its box is as wide as a typed value's.
                    RegraNumero resultado = RegraPlanilha(col, casasDe(col));
                    resultado.negativo = true;
                    DeclaraCampoNumero(e, resultado, semDoisPontos(campo.rotulo));
                }
                DeclaraColunaNumero(e, QStringLiteral("cadprod"), col);
            }
            ++r;
        }
        return g;
    };
    auto *gbCompra = grupo("gbCompra", QStringLiteral("Despesas e Créditos da Nota"), kCompra);
    gbCustos = grupo("gbCustos", QStringLiteral("Custos"), kCustos);
    auto *gbVenda = grupo("gbVenda", QStringLiteral("Mecânica de Preços"), kVenda);
    grupos->addWidget(gbCompra, 0, 0);
    grupos->addWidget(gbCustos, 1, 0);
    grupos->addWidget(gbVenda, 0, 1, 2, 1, Qt::AlignTop);
    // A press on the group is what opens the margin box for typing, and QGroupBox sends no signal
    // for a plain press, so it is watched in eventFilter.
    gbCustos->installEventFilter(this);

    btnCalcular = CriaBotao(gbCompra, "btnCalcular", QStringLiteral("Calcular"));
    btnSegundo = CriaBotao(gbCompra, "btnSegundo", QStringLiteral("Produto Inacabado"));
    // Beside the purchase price, on the line it leaves free; their room is
    // kept while they are hidden, so choosing a product moves nothing.
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btnCalcular, btnSegundo}) {
        QSizePolicy politica = b->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        b->setSizePolicy(politica);
        botoes->addWidget(b);
    }
    botoes->addStretch(1);
    // Row 0, columns 2 and 3, where the second field of the first purchase row would stand.
    static_cast<QGridLayout *>(gbCompra->layout())->addLayout(botoes, 0, 2, 1, 2);
    btnCalcular->hide();
    btnSegundo->hide();
    connect(btnCalcular, &QPushButton::clicked, this, [this] { btnCalcularClick(); });
    connect(btnSegundo, &QPushButton::clicked, this, [this] { btnSegundoClick(); });
    l->addLayout(grupos);

    lblAvisos = new QLabel(tabDetalhes);
    lblAvisos->setObjectName(QStringLiteral("lblAvisos"));
    lblAvisos->setStyleSheet(QStringLiteral("color: #b00000;"));
    lblAvisos->setWordWrap(true);
    l->addWidget(lblAvisos);
    l->addStretch(1);
}

// The double click on the accounting cost is consumed, so the line edit does not also select a
// word. The press on the costs group is only observed: returning false lets it go on to its usual
// handling.
bool TfrmCalculoDeCustos::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbedtCustoCont && event->type() == QEvent::MouseButtonDblClick) {
        dbedtCustoContDblClick();
        return true;
    }
    if (watched == gbCustos && event->type() == QEvent::MouseButtonPress) {
        gbCustosClick();
        return false;
    }
    return TfrmModelo::eventFilter(watched, event);
}

// Loads the product and replaces the working worksheet, dropping whatever was typed. A missing row
// throws before any member has changed, so the product shown before stays as it was.
void TfrmCalculoDeCustos::leProduto(int codprod)
{
    const auto r = Db::first(QStringLiteral("SELECT codprod, descricao, qtestoque, quota, und, Referencia, custocont,"
                                            " dtultcusto, loginusuariocusto, materiaprima FROM cadprod"
                                            " WHERE codprod = ?"),
                             {codprod});
    if (!r)
        throw RecusaProducao(QStringLiteral("Produto %1 não encontrado.").arg(codprod));
    m_codprod = codprod;
    // The kind letter from materiaprima, the same "S", "I" and "N" the list filters by. It decides
    // which dialogs the product is offered.
    m_tipo = r->value(9).toString();
    m_p = LePlanilha(codprod);
    // An accounting cost applied but not saved belongs to the edit that has just been dropped;
    // kept, it would be written with the next save.
    m_custoContAplicado.reset();
    lblCodigo->setText(r->value(0).toString());
    lblDescricao->setText(r->value(1).toString());
    lblEstoque->setText(FormatFloat(QStringLiteral("##,##0.000"), r->value(2).toDouble()));
    lblRegulador->setText(FormatFloat(QStringLiteral("##,##0.000"), r->value(3).toDouble()));
    lblUnd->setText(r->value(4).toString());
    lblReferencia->setText(r->value(5).toString());
    dbedtCustoCont->setText(FormatarValor(r->value(6).toDouble()));
    lblUltimaAlteracao->setText(r->value(7).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    lblUsuario->setText(r->value(8).toString());
    lblAvisos->clear();
    mostraPlanilha();
}

// Writes m_p into the boxes and remembers the text given to each input. That memory lets
// valorDaCaixa tell a typed value from one only displayed, so code that changes m_p should finish
// by calling this.
void TfrmCalculoDeCustos::mostraPlanilha()
{
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        const ColunaPlanilha *c = colunaPlanilha(it.key());
        const QString texto = FormatFloat(m_formatos.value(it.key()), m_p.*(c->membro));
        it.value()->setText(texto);
        if (c->entrada)
            m_textos.insert(it.key(), texto);
    }
    lblAvisos->setText(m_p.avisos.join(QLatin1Char('\n')));
}

// Gives a box's value or the reason it is refused. If pcompra is 10.126, its box shows "10,13";
// left untouched, it gives back 10.126, while any other text is parsed under the column's rule.
ValorLido TfrmCalculoDeCustos::valorDaCaixa(const QString &coluna) const
{
    const QString texto = m_edits.value(coluna)->text();
    // A box still showing what the worksheet put there stands for the
    // working value as it is: a figure the worksheet computed (a loss of
    // thousands of percent, a negative price) or read from the product is
    // never refused, nor cut to the decimals shown.
    const auto mostrado = m_textos.constFind(coluna);
    if (mostrado != m_textos.cend() && mostrado.value() == texto)
        return {m_p.*(colunaPlanilha(coluna)->membro), {}};
    return LeValorPlanilha(texto, m_rotulos.value(coluna), RegraPlanilha(coluna, casasDe(coluna)));
}

// Does nothing during an edit, so a new choice cannot discard typed values. A product that cannot
// be read gives a warning and leaves the current tab in front.
void TfrmCalculoDeCustos::escolheProduto(int codprod)
{
    if (m_editando)
        return;
    try {
        leProduto(codprod);
    } catch (const RecusaProducao &r) {
        Dialogs::warning(r.mensagem(), QStringLiteral("Atenção"));
        return;
    }
    PageControl1->setCurrentWidget(tabDetalhes);
    // The dialogs follow the kind: a final product has both, an unfinished
    // one the material cost, a raw material none.
    btnSegundo->setText(m_tipo == QLatin1String("N") ? QStringLiteral("Produto Inacabado")
                                                     : QStringLiteral("Matéria-Prima"));
    btnCalcular->setVisible(m_tipo != QLatin1String("S"));
    btnSegundo->setVisible(m_tipo == QLatin1String("N"));
    // Shown according to the kind but not usable yet: btnAlterarClick enables them, since both
    // dialogs work only during an edit.
    btnCalcular->setEnabled(false);
    btnSegundo->setEnabled(false);
    estadoBotoes();
}

// Runs each time the search box is left. "0" stands for no search, and an emptied box is put back
// to it, so passing through the box without typing a code does nothing.
void TfrmCalculoDeCustos::edtBuscaExit()
{
    if (m_editando)
        return;
    if (edtBusca->text().trimmed().isEmpty())
        edtBusca->setText(QStringLiteral("0"));
    const QString texto = edtBusca->text().trimmed();
    if (texto == QLatin1String("0"))
        return;
    // The searched column comes from the fixed list of the options.
    static const char *const kColunas[] = {"codfabricante", "Referencia", "ean13", "codprod"};
    // With no option chosen the index is -1, which becomes 0, the maker's code. The table above
    // must keep the order of the options in rgFiltros.
    const int i = qBound(0, rgFiltros->itemIndex(), 3);
    // A column name cannot be bound as a value, so it is quoted into the text while the code typed
    // is bound. When several products share a reference or a maker's code, the lowest codprod is
    // taken.
    const QVariant cod = Db::scalar(
        QStringLiteral("SELECT codprod FROM cadprod WHERE %1 = ? ORDER BY codprod LIMIT 1").arg(Db::quoted(QLatin1String(kColunas[i]))),
        {texto});
    if (!cod.isValid()) {
        Dialogs::warning(QStringLiteral("%1: produto \"%2\" não encontrado.").arg(rgFiltros->botao(i)->text(), texto),
                         QStringLiteral("Atenção"));
        return;
    }
    // Read before escolheProduto, which sets the visibility of both buttons from the product's
    // kind.
    const bool calc = btnCalcular->isVisible(), seg = btnSegundo->isVisible();
    escolheProduto(cod.toInt());
    // Found by code, the two dialog buttons keep their state.
    btnCalcular->setVisible(calc);
    btnSegundo->setVisible(seg);
}

// Opens or closes the boxes for an edit. The margin stays closed even then, until gbCustosClick,
// and the credit percentages stay closed when the company's regime blocks them. Closed boxes are
// still read by leEntradas, so they keep the product's values.
void TfrmCalculoDeCustos::habilitaEntradas(bool on)
{
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        const ColunaPlanilha *c = colunaPlanilha(it.key());
        bool ativo = on && c->entrada && it.key() != QLatin1String("perlucro");
        if (m_creditosBloqueados && kCreditos.contains(it.key()))
            ativo = false;
        it.value()->setEnabled(ativo || (!c->entrada && on));
    }
    if (!on)
        m_edits.value(QStringLiteral("perlucro"))->setEnabled(false);
}

// Derives the buttons from m_editando and m_codprod, so it must be called after either changes.
// During an edit the search, the list and Sair are closed, leaving Salvar and Cancelar as the ways
// on.
void TfrmCalculoDeCustos::estadoBotoes()
{
    btnAlterar->setEnabled(!m_editando && m_codprod > 0);
    btnSalvar->setEnabled(m_editando);
    btnCancelar->setEnabled(m_editando);
    btnSair->setEnabled(!m_editando);
    edtBusca->setEnabled(!m_editando);
    lista->DBGrid1->setEnabled(!m_editando);
}

// Starts an edit of the product on screen. m_editando is set first because the handlers of the
// boxes and dialogs do nothing without it.
void TfrmCalculoDeCustos::btnAlterarClick()
{
    if (m_codprod <= 0 || m_editando)
        return;
    m_editando = true;
    const bool comDialogos = m_tipo != QLatin1String("S");
    btnCalcular->setEnabled(comDialogos);
    btnSegundo->setEnabled(comDialogos);
    PageControl1->setCurrentWidget(tabDetalhes);
    // A lowest price never set starts at the purchase price.
    const bool semMenorPreco =
        Db::scalar(QStringLiteral("SELECT vlmenorpreco IS NULL FROM cadprod WHERE codprod = ?"), {m_codprod}).toBool();
    // Only the box changes, not m_p. Its text no longer matches the one remembered, so the next
    // leEntradas reads it as if typed: with a purchase price of 12.50, "12,50" replaces "0,000"
    // and becomes the lowest price.
    if (semMenorPreco)
        m_edits.value(QStringLiteral("vlmenorpreco"))->setText(m_edits.value(QStringLiteral("pcompra"))->text());
    const auto empresa = EmpresaDaSessao();
    const QString regime = empresa ? empresa->value(QStringLiteral("regrecolhimento")).toString().trimmed() : QString();
    // Must be known before habilitaEntradas, which reads it. Without a company in the session the
    // regime is empty and the credits stay open.
    m_creditosBloqueados = regime == QLatin1String("7") || regime == QLatin1String("8");
    habilitaEntradas(true);
    estadoBotoes();
    m_edits.value(QStringLiteral("pcompra"))->setFocus();
}

void TfrmCalculoDeCustos::gbCustosClick()
{
    if (m_editando)
        m_edits.value(QStringLiteral("perlucro"))->setEnabled(true);
}

// Reads the inputs into a copy and replaces m_p only when they have all been accepted. A refused
// box therefore leaves the worksheet as it was, never half updated.
bool TfrmCalculoDeCustos::leEntradas()
{
    PlanilhaCusto p = m_p;
    QHash<QString, QString> lidos;
    for (const ColunaPlanilha &c : ColunasPlanilha()) {
        if (!c.entrada)
            continue;
        const QString col = QLatin1String(c.coluna);
        // Each input column of ColunasPlanilha needs a box, so a new one must also be added to one
        // of the field tables above.
        QLineEdit *e = m_edits.value(col);
        const ValorLido v = valorDaCaixa(col);
        if (!v.erro.isEmpty()) {
            // Only a text typed by the person is read, so the box refused is
            // one the person can correct: the focus goes back to it.
            Dialogs::warning(v.erro, QStringLiteral("Atenção"));
            e->setFocus();
            return false;
        }
        p.*(c.membro) = v.valor;
        lidos.insert(col, e->text());
    }
    // The percentage is shown as "0,000" after any recalculation: a zero
    // percentage, however written, leaves a freight typed as a value.
    p.fretePeloPercentual = p.percfrete != 0;
    m_p = p;
    // The texts just read now count as displayed: until one changes, valorDaCaixa returns the
    // value in m_p without parsing it again.
    m_textos.insert(lidos);
    return true;
}

// Works on m_p in place and then overwrites the boxes, so callers run leEntradas first; otherwise
// text typed since the last reading would be lost.
void TfrmCalculoDeCustos::recalcula(void (*recalculo)(PlanilhaCusto &))
{
    recalculo(m_p);
    mostraPlanilha();
}

// Fills empty price boxes, the lowest price from the sale price, and questions a sale price of
// zero. False means the person chose to correct it and the caller must stop; answering no accepts
// the zero. A text that cannot be read passes here and is refused later by leEntradas.
bool TfrmCalculoDeCustos::conferePrecoVenda()
{
    QLineEdit *venda = m_edits.value(QStringLiteral("punit"));
    QLineEdit *menor = m_edits.value(QStringLiteral("vlmenorpreco"));
    if (venda->text().trimmed().isEmpty())
        venda->setText(QStringLiteral("0,00"));
    if (menor->text().trimmed().isEmpty())
        menor->setText(venda->text());
    const ValorLido v = valorDaCaixa(QStringLiteral("punit"));
    if (v.erro.isEmpty() && v.valor == 0 && !m_edits.value(QStringLiteral("pcompra"))->text().trimmed().isEmpty()) {
        if (Dialogs::question(
                QStringLiteral("Não se pode deixar esse valor igual a zero. Deseja informar um valor válido agora?"),
                QStringLiteral("Informação"))) {
            // The focus goes back to the price: the field it was moving to
            // is left without recalculating anything.
            m_voltandoFoco = true;
            venda->setFocus();
            m_voltandoFoco = false;
            return false;
        }
    }
    return true;
}

// Called when an input is left, it picks the recalculation by the box: the two prices work back
// from the price typed, the other inputs go through RecalculaPlanilha. Empty boxes get a zero
// first, except the margin, which is read as it stands.
void TfrmCalculoDeCustos::saiu(const QString &coluna)
{
    if (!m_editando || m_voltandoFoco)
        return;
    QLineEdit *e = m_edits.value(coluna);
    if (coluna == QLatin1String("vlmenorpreco")) {
        if (e->text().isEmpty())
            e->setText(QStringLiteral("0,00"));
        if (leEntradas())
            recalcula(RecalculaPeloMenorPreco);
        return;
    }
    if (coluna == QLatin1String("punit")) {
        if (conferePrecoVenda() && leEntradas())
            recalcula(RecalculaPeloPrecoVenda);
        return;
    }
    if (coluna == QLatin1String("pcompra")) {
        if (e->text().trimmed().isEmpty())
            e->setText(QStringLiteral("0"));
        QLineEdit *venda = m_edits.value(QStringLiteral("punit"));
        if (venda->text().trimmed().isEmpty())
            venda->setText(QStringLiteral("0"));
        // The order counts: conferePrecoVenda may fill the price boxes, and leEntradas must then
        // read what it filled.
        if (!conferePrecoVenda() || !leEntradas())
            return;
        recalcula(RecalculaPeloPrecoVenda);
        // The first pass has rewritten m_p and the boxes, so the inputs are read again before the
        // second. The unchanged texts bring back the full values, and the choice between freight
        // by percentage and by value is made anew.
        if (leEntradas())
            recalcula(RecalculaPlanilha);
        return;
    }
    if (coluna == QLatin1String("percfrete")) {
        if (e->text().isEmpty())
            e->setText(QStringLiteral("0"));
    } else if (coluna != QLatin1String("perlucro") && e->text().trimmed().isEmpty()) {
        e->setText(QStringLiteral("0"));
    }
    if (leEntradas())
        recalcula(RecalculaPlanilha);
}

// Returns true only when the worksheet was written. On any refusal the edit stays open with the
// typed values, so the person can correct them and save again.
bool TfrmCalculoDeCustos::btnSalvarClick()
{
    if (!m_editando)
        return false;
    // What was typed in the field still focused counts as left.
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        if (it.value()->hasFocus() && colunaPlanilha(it.key())->entrada) {
            saiu(it.key());
            break;
        }
    if (!leEntradas())
        return false;
    // The price comes from the margin: the person corrects it there.
    if (const QString recusa = RecusaPrecoNegativo(m_p); !recusa.isEmpty()) {
        Dialogs::warning(recusa, QStringLiteral("Atenção"));
        QLineEdit *margem = m_edits.value(QStringLiteral("perlucro"));
        // The margin box is normally closed during an edit, and a disabled widget cannot take the
        // keyboard focus, so it is enabled first.
        margem->setEnabled(true);
        margem->setFocus();
        return false;
    }
    try {
        GravaPlanilha(m_codprod, m_p, Session::CodUsuario.toInt(), Session::NomeUsuario, m_custoContAplicado);
    } catch (const RecusaProducao &r) {
        Dialogs::warning(r.mensagem(), QStringLiteral("Atenção"));
        return false;
    }
    // Cleared before the boxes are disabled: disabling the focused box moves the focus, and saiu
    // must then find no edit to recalculate.
    m_editando = false;
    habilitaEntradas(false);
    btnCalcular->setEnabled(false);
    btnSegundo->setEnabled(false);
    Dialogs::information(QStringLiteral("Alteração salva com sucesso."), QStringLiteral("Informação"));
    // leProduto replaces m_p, so a copy is taken first to carry over the two working values below.
    const PlanilhaCusto trabalho = m_p;
    leProduto(m_codprod);
    // The working values of the recalculations stay with the product.
    m_p.cargaPercentual = trabalho.cargaPercentual;
    m_p.vendaLida = trabalho.vendaLida;
    estadoBotoes();
    lista->refresh();
    return true;
}

// Ends the edit by reading the product again, which brings back the stored values and drops an
// accounting cost not yet saved. As in saving, m_editando is cleared before the boxes are closed.
void TfrmCalculoDeCustos::btnCancelarClick()
{
    if (!m_editando)
        return;
    m_editando = false;
    btnCalcular->setEnabled(false);
    btnSegundo->setEnabled(false);
    habilitaEntradas(false);
    leProduto(m_codprod);
    Dialogs::information(QStringLiteral("Alteração cancelada com sucesso."), QStringLiteral("Informação"));
    estadoBotoes();
}

void TfrmCalculoDeCustos::dbedtCustoContDblClick()
{
    if (!m_editando) {
        Dialogs::warning(QStringLiteral("Clique em alterar primeiro."), QStringLiteral("Atenção"));
        return;
    }
    TfrmAlteraCustoCont d(this, m_codprod);
    d.exec();
}

// The dialog receives this worksheet and the product code and is modal, so the edit cannot be
// saved or cancelled from here until it closes.
void TfrmCalculoDeCustos::btnCalcularClick()
{
    if (!m_editando)
        return;
    TfrmCalcMateriaPrima d(this, m_codprod);
    d.exec();
}

void TfrmCalculoDeCustos::btnSegundoClick()
{
    if (!m_editando)
        return;
    TfrmProdutoInacabado d(this, m_codprod);
    d.exec();
}

// Takes prices worked out elsewhere into the current edit; nothing is stored until Salvar. The
// boxes are read first, so values typed but not yet read are kept, and a refused box stops the
// whole step before any price changes.
void TfrmCalculoDeCustos::aplicaMaterial(double pcompra, double gerencial, double punit,
                                         std::optional<double> custocont)
{
    if (!m_editando || !leEntradas())
        return;
    m_p.pcompra = pcompra;
    m_p.gerencial = gerencial;
    m_p.punit = punit;
    // The lowest price starts equal to the sale price, replacing whatever was there.
    m_p.vlmenorpreco = punit;
    if (custocont) {
        // Held for GravaPlanilha, which receives it on saving. When no cost is given, one applied
        // earlier in the same edit stays in force.
        m_custoContAplicado = custocont;
        dbedtCustoCont->setText(FormatarValor(*custocont));
    }
    RecalculaPeloPrecoVenda(m_p);
    // The warnings of the first recalculation are set aside and put before those of the second, so
    // the person sees both lists. The boxes are written once, after both have run.
    const QStringList avisos = m_p.avisos;
    RecalculaPeloMenorPreco(m_p);
    m_p.avisos = avisos + m_p.avisos;
    mostraPlanilha();
}

// Shows an accounting cost without leaving it to be saved: the pending one is dropped, so the next
// save passes none to GravaPlanilha. aplicaMaterial, by contrast, keeps its cost for the save.
void TfrmCalculoDeCustos::mostraCustoContabil(double custocont)
{
    m_custoContAplicado.reset();
    dbedtCustoCont->setText(FormatarValor(custocont));
}
