/*
 * Finds products by description on one tab and shows the movements of the chosen one, with totals
 * for a period, on the other. Typing reloads the product list; choosing a row stores its code in
 * m_codprod, loads the movements, fills the labels and then turns to the second tab. Since
 * m_codprod outlives the selection, the refresh action can run the same steps again. The printed
 * report is put together from those labels and the movement grid, so an analysis has to come first
 * for it to have content.
 */
#include "tfrmanalisegiro.h"

#include "shell/campos.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/like.h"
#include "platform/numbers.h"
#include "shell/fieldbinding.h"
#include "shell/maskeddateedit.h"
#include "shell/relatoriografico.h"
#include "shell/relatoriotexto.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A null gives an empty text, which keeps "no movement" apart from a real zero. The mask asks for
// up to three decimals and no trailing zeros.
QString Quantidade(const QVariant &v)
{
    return v.isNull() ? QString() : FormatFloat(QStringLiteral("##,##0.###"), v.toDouble());
}

} // namespace

TfrmAnaliseGiro::TfrmAnaliseGiro(QWidget *owner) : TfrmRelatorioModelo(owner, Imprimir | Sair)
{
    setObjectName(QStringLiteral("frmAnaliseGiro"));
    setWindowTitle(QStringLiteral("Análise de Giro"));
    resize(1100, 640);

    // Has to come before the setDate calls at the end of the constructor, which use the two date
    // fields passed here.
    DeclaraPeriodo(QStringLiteral("Selecione um período para análise de giro:"), d1, "d1", d2, "d2");
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    AdicionaNoCorpo(PageControl1);

    auto *aba1 = new QWidget(PageControl1);
    Edit1 = new QLineEdit(aba1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ForcaMaiusculas(Edit1);
    DBGrid1 = CriaGradeLista(aba1, "DBGrid1",
                             {{QStringLiteral("codprod"), QStringLiteral("Código")},
                              {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                              {QStringLiteral("qtestoque"), QStringLiteral("Estoque")}});
    auto *l1 = new QVBoxLayout(aba1);
    auto *busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Digite a descrição do produto desejado:"), aba1));
    busca->addWidget(Edit1, 1);
    l1->addLayout(busca);
    l1->addWidget(DBGrid1, 1);
    PageControl1->addTab(aba1, QStringLiteral("Relação de Produtos"));

    auto *aba2 = new QWidget(PageControl1);
    auto *cabecalho = new QWidget(aba2);
    cabecalho->setObjectName(QStringLiteral("Panel3"));
    auto *form1 = new QFormLayout;
    auto *form2 = new QFormLayout;
    auto *form3 = new QFormLayout;
    // Creates a named value label, adds it with its caption to one of the three columns and
    // returns it for the member. The forms have no parent until `cab` takes them; the captions
    // then become children of the header panel.
    const auto campo = [cabecalho](QFormLayout *form, const char *nome, const QString &rotulo) {
        QLabel *l = Rotulo(cabecalho, nome);
        form->addRow(rotulo, l);
        return l;
    };
    lblCodProduto = campo(form1, "lblCodProduto", QStringLiteral("Cód. Produto:"));
    lblDescricao = campo(form1, "lblDescricao", QStringLiteral("Descrição:"));
    lblEstoqueInicial = campo(form1, "lblEstoqueInicial", QStringLiteral("Estoque inicial:"));
    lblDataEstoqueInicial = campo(form1, "lblDataEstoqueInicial", QStringLiteral("Data estoque inicial:"));
    lblEstoqueAtual = campo(form2, "lblEstoqueAtual", QStringLiteral("Estoque atual:"));
    lblEntradasCompras = campo(form2, "lblEntradasCompras", QStringLiteral("Total de Entradas Compras:"));
    lblEntradasInventario = campo(form2, "lblEntradasInventario", QStringLiteral("Total de Entradas Inventário:"));
    lblSaidasVendas = campo(form3, "lblSaidasVendas", QStringLiteral("Total de Saídas Vendas:"));
    lblSaidasInventario = campo(form3, "lblSaidasInventario", QStringLiteral("Total de Saídas Inventário:"));
    lblMediaVenda = campo(form3, "lblMediaVenda", QStringLiteral("Média de Venda por Dia:"));
    lblGarantia = campo(form3, "lblGarantia", QStringLiteral("Garantia de Estoque:"));
    auto *cab = new QHBoxLayout(cabecalho);
    cab->addLayout(form1);
    cab->addLayout(form2);
    cab->addLayout(form3);
    auto *popup = new QMenu(cabecalho);
    AtualizarInformacoes1 = popup->addAction(QStringLiteral("Atualizar Informações"));
    AtualizarInformacoes1->setObjectName(QStringLiteral("AtualizarInformacoes1"));
    // Without this policy the widget does not emit customContextMenuRequested. The signal gives a
    // position inside the panel, while the popup needs screen coordinates, hence the mapToGlobal.
    cabecalho->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cabecalho, &QWidget::customContextMenuRequested, this,
            [cabecalho, popup](const QPoint &p) { popup->popup(cabecalho->mapToGlobal(p)); });
    DBGrid2 = CriaGradeLista(aba2, "DBGrid2",
                             {{QStringLiteral("data"), QStringLiteral("Data")},
                              {QStringLiteral("codprod"), QStringLiteral("Cód. Produto")},
                              {QStringLiteral("qtde"), QStringLiteral("Qtde")},
                              {QStringLiteral("tipo"), QStringLiteral("Tipo")},
                              {QStringLiteral("origem_destino"), QStringLiteral("Origem & Destino")},
                              {QStringLiteral("codusur"), QStringLiteral("Cód.Usuário")},
                              {QStringLiteral("usuario"), QStringLiteral("Usuário")},
                              {QStringLiteral("hora"), QStringLiteral("Hora")},
                              {QStringLiteral("numnota"), QStringLiteral("Nota")},
                              {QStringLiteral("numped"), QStringLiteral("Pedido")}});
    // Colours by the sign the query gives, not the stored one: a customer movement stored as 3
    // arrives as -3 and turns red.
    DBGrid2->setCores([](const QSqlRecord &r, int) {
        return r.value(QStringLiteral("qtde")).toDouble() < 0 ? ModeloLista::Cores{{}, QColor(Qt::red)} : ModeloLista::Cores{};
    });
    auto *l2 = new QVBoxLayout(aba2);
    l2->addWidget(cabecalho);
    l2->addWidget(DBGrid2, 1);
    PageControl1->addTab(aba2, QStringLiteral("Giro do Produto"));

    // Each change of the text runs the search; the constructor itself does not load the product
    // list.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { DBGrid1DblClick(); });
    connect(AtualizarInformacoes1, &QAction::triggered, this, [this] { btnPesquisarClick(); });

    // The period starts as the single day of today, since both limits are included in the queries.
    const QDate hoje = Clock::today();
    d1->setDate(hoje);
    d2->setDate(hoje);
    PageControl1->setCurrentIndex(0);
}

// PadraoPrefixo builds the bound pattern and kLikeEscape completes the LIKE clause, so the two
// have to be changed together.
void TfrmAnaliseGiro::Edit1Change()
{
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT codprod, descricao, qtestoque FROM cadprod WHERE descricao LIKE ?")
                                + QLatin1String(kLikeEscape) + QStringLiteral(" ORDER BY descricao, codprod"),
                            {PadraoPrefixo(Edit1->text())});
}

// Analyses the product chosen in the list. Returns false, leaving the grid and labels alone, when
// no product is known yet or LePeriodo gives no period. In the second case m_codprod already holds
// the new choice, so a later refresh uses it.
bool TfrmAnaliseGiro::DBGrid1DblClick()
{
    // Without a current row the record is empty and m_codprod keeps its value, so the last product
    // is analysed again.
    const QSqlRecord produto = DBGrid1->registroAtual();
    if (!produto.isEmpty())
        m_codprod = produto.value(QStringLiteral("codprod")).toInt();
    if (m_codprod <= 0)
        return false;
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    const QVariant c = m_codprod;
    const QVariant i = periodo->inicio;
    const QVariant f = periodo->fim;
    // The %1 takes each branch's quantity expression. UNION matches columns by position and takes
    // their names from the first SELECT, so all three branches share this list. It carries
    // codextrato for the final ORDER BY, and because UNION drops identical rows: two equal
    // movements stay apart as long as their codextrato differs.
    const QString colunas = QStringLiteral(" e.dtmov AS data, %1 AS qtde, e.tipo, e.codusur, e.usuario, e.hora,"
                                           " e.numnota, e.numped, e.codprod, p.descricao, e.codextrato"
                                           " FROM extratoitens e JOIN cadprod p ON p.codprod = e.codprod ");
    // Repeated in each of the three branches, which is why product, start and end are bound three
    // times, nine values in that order. A movement is listed through the customer, count or
    // supplier it joins to.
    const QString periodoSql = QStringLiteral(" WHERE p.codprod = ? AND e.dtmov BETWEEN ? AND ?");
    // Customer rows show what left as negative; count and supplier rows as stored.
    DBGrid2->carregaOuAvisa(QStringLiteral("SELECT cl.codcli AS codigo, cl.cliente AS origem_destino,")
                                + colunas.arg(QStringLiteral("e.qt * (-1)"))
                                + QStringLiteral("JOIN cadcliente cl ON cl.codcli = e.codcli") + periodoSql
                                + QStringLiteral(" UNION SELECT ci.codinvent, 'INVENTÁRIO',") + colunas.arg(QStringLiteral("e.qt"))
                                + QStringLiteral("JOIN cadinventario ci ON ci.codinvent = e.numinvent") + periodoSql
                                + QStringLiteral(" UNION SELECT fo.codfornec, fo.fornecedor,") + colunas.arg(QStringLiteral("e.qt"))
                                + QStringLiteral("JOIN cadfornec fo ON fo.codfornec = e.codfornec") + periodoSql
                                + QStringLiteral(" ORDER BY codextrato"),
                            {c, i, f, c, i, f, c, i, f});

    // Looks for a stock row dated exactly on the first day of the period; without one, both
    // opening labels are blank.
    const auto inicial = Db::first(QStringLiteral("SELECT qt, dtestoque FROM estoque WHERE codprod = ? AND dtestoque = ?"), {c, i});
    lblEstoqueInicial->setText(inicial ? Quantidade(inicial->value(0)) : QString());
    lblDataEstoqueInicial->setText(inicial ? TextoData(inicial->value(1)) : QString());
    // The stock as it stands now, whatever the period.
    lblEstoqueAtual->setText(
        Quantidade(Db::scalar(QStringLiteral("SELECT qtestoque FROM cadprod WHERE codprod = ?"), {c})));
    // Totals come straight from extratoitens, without the joins of the list. `expr` and `tipos`
    // are pasted into the SQL, so they must stay fixed literals like those below; product and
    // dates are bound. SUM and AVG give null when no row matches, and the label is then blank.
    const auto soma = [&](const QString &expr, const QString &tipos) {
        return Db::scalar(QStringLiteral("SELECT ") + expr + QStringLiteral(" FROM extratoitens WHERE tipo IN (") + tipos
                              + QStringLiteral(") AND codprod = ? AND dtmov BETWEEN ? AND ?"),
                          {c, i, f});
    };
    lblEntradasCompras->setText(Quantidade(soma(QStringLiteral("SUM(qt)"), QStringLiteral("'EM'"))));
    lblEntradasInventario->setText(Quantidade(soma(QStringLiteral("SUM(qt)"), QStringLiteral("'EI'"))));
    lblSaidasVendas->setText(Quantidade(soma(QStringLiteral("SUM(qt)"), QStringLiteral("'PN','SP'"))));
    // Turns the stored sign round: a sum of -4 is shown as 4.
    lblSaidasInventario->setText(Quantidade(soma(QStringLiteral("SUM(qt) * (-1)"), QStringLiteral("'SI'"))));
    const QVariant media = soma(QStringLiteral("AVG(qt)"), QStringLiteral("'SP','PN'"));
    lblMediaVenda->setText(Quantidade(media));
    // Cleared first so that the figure of an earlier product cannot remain. With no sales or a
    // zero average there is nothing to divide by and it stays blank; a stock of 100 over an
    // average of 3 gives 33.33.
    lblGarantia->clear();
    if (!media.isNull() && media.toDouble() != 0)
        // How many average sales the stock covers, cut at 2 decimals.
        lblGarantia->setText(Quantidade(Db::scalar(
            QStringLiteral("SELECT TRUNCATE(IFNULL(p.qtestoque, 0) / ?, 2) FROM cadprod p WHERE p.codprod = ?"),
            {media.toDouble(), c})));
    // Code and description come from the current movement row. When there is none, the code is
    // m_codprod and the description that of the list row, blank if no row was selected.
    const QSqlRecord mov = DBGrid2->registroAtual();
    lblCodProduto->setText(mov.isEmpty() ? QString::number(m_codprod) : mov.value(QStringLiteral("codprod")).toString());
    lblDescricao->setText(mov.isEmpty() ? produto.value(QStringLiteral("descricao")).toString()
                                        : mov.value(QStringLiteral("descricao")).toString());
    // Turned to last, once the queries have run and the labels are filled.
    PageControl1->setCurrentIndex(1);
    return true;
}

// False until a product has been picked once; after that the result is that of DBGrid1DblClick.
bool TfrmAnaliseGiro::btnPesquisarClick()
{
    // The analysis shown, read again ("Atualizar Informações").
    return m_codprod > 0 && DBGrid1DblClick();
}

void TfrmAnaliseGiro::btnImprimirClick()
{
    Relatorio().showPreview(this);
}

// Reads the values back from the labels, so blanks on screen stay blank on paper.
GraphicReport TfrmAnaliseGiro::Relatorio() const
{
    // Joins caption and value pairs into one line, four spaces apart, such as "Estoque inicial: 10
    // Estoque atual: 7". The captions are plain char literals with accented letters, hence
    // fromUtf8.
    const auto linha = [](std::initializer_list<std::pair<const char *, const QLabel *>> campos) {
        QStringList partes;
        for (const auto &[rotulo, valor] : campos)
            partes << QString::fromUtf8(rotulo) + QLatin1Char(' ') + valor->text();
        return partes.join(QStringLiteral("    "));
    };
    // Only the movement grid is printed; the product list of the first tab does not appear.
    return RelatorioDaGrade(
        DBGrid2, windowTitle(),
        {QStringLiteral("Produto: ") + lblCodProduto->text() + QStringLiteral(" - ") + lblDescricao->text(),
         QStringLiteral("Período: ") + TextoPeriodo(),
         linha({{"Estoque inicial:", lblEstoqueInicial},
                {"Data estoque inicial:", lblDataEstoqueInicial},
                {"Estoque atual:", lblEstoqueAtual}}),
         linha({{"Total de Entradas Compras:", lblEntradasCompras}, {"Total de Entradas Inventário:", lblEntradasInventario}}),
         linha({{"Total de Saídas Vendas:", lblSaidasVendas}, {"Total de Saídas Inventário:", lblSaidasInventario}}),
         linha({{"Média de Venda por Dia:", lblMediaVenda}, {"Garantia de Estoque:", lblGarantia}}),
         TextoImpressoPor()});
}
