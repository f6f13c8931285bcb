/*
 * Shows the stored profit figures of orders in four screens that only read: orders of a period,
 * the lines of one order, means by section with their products, and billed lines with means by
 * product. Each screen builds its grids in the constructor and loads them in btnPesquisarClick.
 * The order list opens the line screen for the current order, and the section list feeds the code
 * of the current section to the product query. The section and item screens share the SQL builders
 * and the column list, so the aliases in the SQL and the field names of the columns must change
 * together. The order list filters by order date, the section and item screens by billing date.
 */
#include "tfrmanaliselucro.h"

#include <array>

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/estilos.h"
#include "platform/like.h"
#include "platform/numbers.h"
#include "shell/gradelista.h"
#include "shell/maskeddateedit.h"
#include "shell/tfrmmodelo.h"

#include <QGridLayout>
#include <QSqlRecord>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kPerc = QStringLiteral("##,##0.000");
const QString kPercSinal = QStringLiteral("##,##0.000 %");

// The columns of the means, shared by the section and product grids.
QList<ColunaLista> ColunasMedias(const QString &tituloNome, const QString &mascaraQt, const QString &tituloLucro)
{
    // The field names are the aliases chosen in SqlMediasLucroPorSecao and
    // SqlMediasLucroPorProduto; renaming one there means renaming it here. "codigo" is also read
    // by MostraItensDaSecao to find the section.
    return {{QStringLiteral("codigo"), QStringLiteral("Código")},
            {QStringLiteral("nome"), tituloNome},
            {QStringLiteral("punit"), QStringLiteral("Preço Venda"), kMoeda},
            {QStringLiteral("qt"), QStringLiteral("Qtde"), mascaraQt},
            {QStringLiteral("vlliq"), QStringLiteral("Valor Total"), kMoeda},
            {QStringLiteral("vllucro"), tituloLucro, kMoeda},
            {QStringLiteral("perlucro"), QStringLiteral("% Lucro"), kPercSinal},
            {QStringLiteral("vllucroreal"), QStringLiteral("Vl Lucro Real"), kMoeda},
            {QStringLiteral("perlucroreal"), QStringLiteral("% Lucro Real"), kPercSinal}};
}

// The counted lines billed in the period, with their product and order.
const QString kLinhasFaturadas = QStringLiteral(
    " FROM pedidoitens i JOIN cadprod p ON p.codprod = i.codprod JOIN pedido d ON d.numped = i.numped"
    " WHERE d.Estatistica = 'S' AND d.dtfatura BETWEEN ? AND ?");

// Each line weighs the same, so the mean percentage is not the mean profit over the mean value.
// Lines of 100.00 with 10.00 profit (10%) and 300.00 with 60.00 (20%) give vlliq 200.00, vllucro
// 35.00 and perlucro 15, where 35.00 over 200.00 would be 17.5. AVG skips nulls, so a line lacking
// one figure still counts in the means of the others. The column titled "Valor Total" therefore
// holds a mean per line, not a sum.
const QString kMedias = QStringLiteral(
    " AVG(i.punit) AS punit, AVG(i.qt) AS qt, AVG(i.vlliq) AS vlliq, AVG(i.vllucro) AS vllucro,"
    " AVG(i.perlucro) AS perlucro, AVG(i.vllucroreal) AS vllucroreal, AVG(i.perlucroreal) AS perlucroreal");

// A labelled value of a header or footer grid, placed at (linha, coluna).
QLabel *Campo(QGridLayout *grade, QWidget *pai, const char *nome, const QString &rotulo, int linha, int coluna)
{
    // Each logical column takes two of the layout, caption then value: (2, 2) puts the caption in
    // layout column 4 and the value in 5 of row 2.
    grade->addWidget(new QLabel(rotulo, pai), linha, coluna * 2);
    // Owned by pai, like the caption, so the caller keeps the pointer but must not delete it.
    auto *valor = new QLabel(pai);
    valor->setObjectName(QString::fromLatin1(nome));
    // Keeps room for the value while its text is still empty.
    valor->setMinimumWidth(90);
    grade->addWidget(valor, linha, coluna * 2 + 1);
    return valor;
}

// A field the record lacks gives an invalid QVariant, whose text is empty, so an empty record
// needs no check by the caller.
QString Texto(const QSqlRecord &r, const char *campo)
{
    return r.value(QString::fromLatin1(campo)).toString();
}

// The customer's name, code, district, city and phones into their labels,
// in that order; all empty for no row.
void MostraDadosCliente(const QSqlRecord &r, const std::array<QLabel *, 6> &rotulos)
{
    // Paired with rotulos by position, so the callers must pass the labels in this same order. A
    // list of fewer than six labels would still compile, with null pointers in the remaining
    // places for the loop to dereference.
    static const char *const campos[] = {"cliente", "codcli", "bairro", "cidade", "tel1", "tel2"};
    for (size_t i = 0; i < rotulos.size(); ++i)
        rotulos[i]->setText(Texto(r, campos[i]));
}

} // namespace

// Takes two values, first and last day. It spells out its joins instead of using kLinhasFaturadas
// because the section's join has to stand before the WHERE that constant already contains. The
// name is grouped along with the code so that it can be selected.
QString SqlMediasLucroPorSecao()
{
    // The inner join on the section leaves out lines whose product has none.
    return QStringLiteral("SELECT s.codsecao AS codigo, s.secao AS nome,") + kMedias
        + QStringLiteral(" FROM pedidoitens i JOIN cadprod p ON p.codprod = i.codprod JOIN pedido d ON d.numped = i.numped"
                         " JOIN cadsecao s ON s.codsecao = p.codsecao"
                         " WHERE d.Estatistica = 'S' AND d.dtfatura BETWEEN ? AND ?"
                         " GROUP BY s.codsecao, s.secao ORDER BY s.codsecao");
}

// With daSecao the query takes a third value after the two dates, the section code, so the
// caller's list must have three values for true and two for false.
QString SqlMediasLucroPorProduto(bool daSecao)
{
    // The extra condition can simply be appended because kLinhasFaturadas ends inside its WHERE
    // clause. Sorting by code after the description keeps products with equal descriptions in a
    // fixed order.
    return QStringLiteral("SELECT p.codprod AS codigo, p.descricao AS nome,") + kMedias + kLinhasFaturadas
        + (daSecao ? QStringLiteral(" AND p.codsecao = ?") : QString())
        + QStringLiteral(" GROUP BY p.codprod, p.descricao ORDER BY p.descricao, p.codprod");
}

// ------------------------------------------------------------ orders

TfrmAnaliseDeLucratividadePorPedido::TfrmAnaliseDeLucratividadePorPedido(QWidget *owner)
    : TfrmRelatorioModelo(owner, Sair)
{
    setObjectName(QStringLiteral("frmAnaliseDeLucratividadePorPedido"));
    setWindowTitle(QStringLiteral("Análise de Lucratividade por Pedido"));
    resize(1000, 600);
    DeclaraPeriodo(QStringLiteral("Data do Pedido:"), d1, "d1", d2, "d2", Busca::Automatica);
    // Leaving the first date searches too, not only the second.
    AoSairDoCampo(d1, [this](QWidget *) { btnPesquisarClick(); });
    // Needed by the first search below, which reads its text even when nothing has been typed.
    Edit1 = FiltroNome("Edit1", QStringLiteral("Digite o nome do Cliente Desejado:"));
    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("dtpedido"), QStringLiteral("Dt. Pedido")},
                                       {QStringLiteral("dtfatura"), QStringLiteral("Dt. Faturamento")},
                                       {QStringLiteral("numped"), QStringLiteral("Pedido")},
                                       {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                                       {QStringLiteral("perlucro"), QStringLiteral("% Lucro"), kPerc},
                                       {QStringLiteral("perlucroreal"), QStringLiteral("% Lucro Real"), kPerc},
                                       {QStringLiteral("vlpcustovenda"), QStringLiteral("Custo Venda"), kMoeda},
                                       {QStringLiteral("vlpcustovendareal"), QStringLiteral("Custo Venda Real"), kMoeda},
                                       {QStringLiteral("vlliquido"), QStringLiteral("Vl. Líquido"), kMoeda},
                                       {QStringLiteral("vltotal"), QStringLiteral("Valor Total"), kMoeda},
                                       {QStringLiteral("vldesconto"), QStringLiteral("Desconto"), kMoeda},
                                       {QStringLiteral("percdesconto"), QStringLiteral("% Desconto"), kMoeda}});
    // These six labels are filled from the current row by MostraCliente, so they must exist before
    // the first search.
    lblCliente = DeclaraTotal("lblCliente", QStringLiteral("Cliente:"), 0);
    lblCodigo = DeclaraTotal("lblCodigo", QStringLiteral("Código.:"), 0);
    lblBairro = DeclaraTotal("lblBairro", QStringLiteral("Bairro.:"), 1);
    lblCidade = DeclaraTotal("lblCidade", QStringLiteral("Cidade:"), 1);
    lblTel1 = DeclaraTotal("lblTel1", QStringLiteral("Tel. 1..:"), 2);
    lblTel2 = DeclaraTotal("lblTel2", QStringLiteral("Tel. 2..:"), 2);

    // Moving through the list refreshes the customer's labels. The connection is to the selection
    // model the grid has now; giving the grid another model would bring a new selection model and
    // need a new connection.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { MostraCliente(); });
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { AbrePedido(); });

    const QDate hoje = Clock::today();
    // From the first of the month to today: on the 17th the period covers 17 days, on the 1st a
    // single one.
    d1->setDate(QDate(hoje.year(), hoje.month(), 1));
    d2->setDate(hoje);
    btnPesquisarClick();
}

// Lists orders by the date they were placed, so one not billed yet can appear too. The inner join
// leaves out orders whose customer is not in cadcliente.
bool TfrmAnaliseDeLucratividadePorPedido::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    // The customer's code, district, city and phones are selected although the grid has no column
    // for them: MostraCliente reads them from the current row, and dropping them here would blank
    // its labels. kLikeEscape completes the LIKE condition, so it must stay between that and the
    // ORDER BY.
    DBGrid1->carregaOuAvisa(
        QStringLiteral("SELECT d.dtpedido, d.dtfatura, d.numped, c.cliente, d.perlucro, d.perlucroreal, d.vlpcustovenda,"
                       " d.vlpcustovendareal, d.vlliquido, d.vltotal, d.vldesconto, d.percdesconto, c.codcli, c.bairro,"
                       " c.cidade, c.tel1, c.tel2 FROM pedido d JOIN cadcliente c ON c.codcli = d.codcli"
                       " WHERE d.Estatistica = 'S' AND d.dtpedido BETWEEN ? AND ? AND c.cliente LIKE ?")
            + QLatin1String(kLikeEscape) + QStringLiteral(" ORDER BY c.cliente, d.numped"),
        {periodo->inicio, periodo->fim, PadraoPrefixo(Edit1->text())});
    // Refreshed directly rather than left to the row-change signal: a search that finds nothing
    // may not raise it, and the former customer would stay on screen.
    MostraCliente();
    // Reports an accepted period, even when the search found no order.
    return true;
}

void TfrmAnaliseDeLucratividadePorPedido::MostraCliente()
{
    // The labels go in the order of the field list in MostraDadosCliente; swapping two here would
    // show one value under the other's caption.
    MostraDadosCliente(DBGrid1->registroAtual(), {lblCliente, lblCodigo, lblBairro, lblCidade, lblTel1, lblTel2});
}

void TfrmAnaliseDeLucratividadePorPedido::AbrePedido()
{
    const QSqlRecord r = DBGrid1->registroAtual();
    // With no current row there is no order number to open.
    if (r.isEmpty())
        return;
    // The constructor already loads the order, so its data is there before exec shows the window.
    // It lives on the stack and goes away when this method ends; having this form as parent does
    // no harm, since a destroyed child first leaves its parent.
    TfrmAnPedido tela(r.value(QStringLiteral("numped")).toLongLong(), this);
    tela.exec();
}

// ------------------------------------------------------- order lines

TfrmAnPedido::TfrmAnPedido(qint64 numped, QWidget *owner) : TfrmRelatorioModelo(owner, Sair), m_numped(numped)
{
    setObjectName(QStringLiteral("frmAnPedido"));
    setWindowTitle(QStringLiteral("Análise do Pedido"));
    resize(1000, 600);

    // One widget holds the whole header, so its nine captions and values enter the body as a
    // single block. The fields stand three to a row.
    auto *cabecalho = new QWidget(this);
    auto *g = new QGridLayout(cabecalho);
    lblCliente = Campo(g, cabecalho, "lblCliente", QStringLiteral("Cliente:"), 0, 0);
    lblCodigo = Campo(g, cabecalho, "lblCodigo", QStringLiteral("Código.:"), 0, 1);
    lblPedido = Campo(g, cabecalho, "lblPedido", QStringLiteral("Pedido....:"), 0, 2);
    lblBairro = Campo(g, cabecalho, "lblBairro", QStringLiteral("Bairro.:"), 1, 0);
    lblCidade = Campo(g, cabecalho, "lblCidade", QStringLiteral("Cidade:"), 1, 1);
    lblDtPedido = Campo(g, cabecalho, "lblDtPedido", QStringLiteral("Dt. Pedido:"), 1, 2);
    lblTel1 = Campo(g, cabecalho, "lblTel1", QStringLiteral("Tel. 1..:"), 2, 0);
    lblTel2 = Campo(g, cabecalho, "lblTel2", QStringLiteral("Tel. 2..:"), 2, 1);
    lblDtFatura = Campo(g, cabecalho, "lblDtFatura", QStringLiteral("Dt. Fatura:"), 2, 2);
    AdicionaNoCorpo(cabecalho, 0);

    DBGrid1 = DeclaraLista("DBGrid1", {{QStringLiteral("codprod"), QStringLiteral("Código")},
                                       {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                                       {QStringLiteral("punit"), QStringLiteral("Pr. Unit."), kMoeda},
                                       {QStringLiteral("pcusto"), QStringLiteral("Pr. Custo"), kMoeda},
                                       {QStringLiteral("ptabela"), QStringLiteral("Pr. Tabela"), kMoeda},
                                       {QStringLiteral("qt"), QStringLiteral("Qtde")},
                                       {QStringLiteral("vlliq"), QStringLiteral("Vl. Liquido"), kMoeda},
                                       {QStringLiteral("vllucro"), QStringLiteral("Vl. Lucro"), kMoeda},
                                       {QStringLiteral("perlucro"), QStringLiteral("% Lucro"), kPerc},
                                       {QStringLiteral("vllucroreal"), QStringLiteral("Vl Lucro Real"), kMoeda},
                                       {QStringLiteral("perlucroreal"), QStringLiteral("% Lucro Real"), kPerc},
                                       {QStringLiteral("vldesc"), QStringLiteral("Vl. Desconto"), kMoeda},
                                       {QStringLiteral("vlcomissao"), QStringLiteral("Comissão"), kMoeda}});
    lblPerLucro = DeclaraTotal("lblPerLucro", QStringLiteral("% Lucro:"), 0);
    lblPerLucroReal = DeclaraTotal("lblPerLucroReal", QStringLiteral("% Lucro Real:"), 0);
    lblCustoVenda = DeclaraTotal("lblCustoVenda", QStringLiteral("Custo Venda:"), 0);
    lblCustoVendaReal = DeclaraTotal("lblCustoVendaReal", QStringLiteral("Custo Venda Real:"), 0);
    lblSubTotal = DeclaraTotal("lblSubTotal", QStringLiteral("Sub-total:"), 1);
    lblVlDesconto = DeclaraTotal("lblVlDesconto", QStringLiteral("Vl Desconto:"), 1);
    // Without a caption of its own, as the percentage follows the discount value declared just
    // before it.
    lblPercDesconto = DeclaraTotal("lblPercDesconto", QString(), 1);
    lblVlLiquido = DeclaraTotal("lblVlLiquido", QStringLiteral("Valor Líquido:"), 1);
    // Runs at the end because it writes to the header and the totals as well as the grid.
    btnPesquisarClick();
}

// The order is fixed at construction, so there is no period to refuse: this returns true on every
// normal return, also when the order is not found or its header could not be read.
bool TfrmAnPedido::btnPesquisarClick()
{
    // The lines' inner join needs the product in cadprod; a line without one is not listed, while
    // the totals below come from the order itself and do not depend on the lines listed.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT i.codprod, p.descricao, i.punit, i.pcusto, i.ptabela, i.qt, i.vlliq,"
                                           " i.vllucro, i.perlucro, i.vllucroreal, i.perlucroreal, i.vldesc, i.vlcomissao"
                                           " FROM pedidoitens i JOIN cadprod p ON p.codprod = i.codprod"
                                           " WHERE i.numped = ? ORDER BY p.descricao, i.codprod"),
                            {m_numped});
    // The order and its customer are read on their own, so that an order
    // without lines still shows who and what it is.
    QSqlRecord r;
    // The LEFT JOIN keeps the order when its customer is missing: the customer's labels are then
    // blank, but number, dates and figures are shown. A database error stops here too, leaving r
    // empty so that the labels are still rewritten.
    try {
        const QList<QSqlRecord> pedido = Db::rows(
            QStringLiteral("SELECT d.numped, d.dtpedido, d.dtfatura, d.perlucro, d.perlucroreal, d.vlpcustovenda,"
                           " d.vlpcustovendareal, d.vltotal, d.vldesconto, d.vlliquido, d.percdesconto, c.codcli,"
                           " c.cliente, c.bairro, c.cidade, c.tel1, c.tel2"
                           " FROM pedido d LEFT JOIN cadcliente c ON c.codcli = d.codcli WHERE d.numped = ?"),
            {m_numped});
        // When no order is found r stays empty, and the code below runs on it unchanged.
        if (!pedido.isEmpty())
            r = pedido.first();
    } catch (const Db::Error &) {
        // The grid's read has said what failed.
    }
    // Must be the same label order as the field list in MostraDadosCliente.
    MostraDadosCliente(r, {lblCliente, lblCodigo, lblBairro, lblCidade, lblTel1, lblTel2});
    lblPedido->setText(Texto(r, "numped"));
    lblDtPedido->setText(ModeloLista::formata(r.value(QStringLiteral("dtpedido"))));
    lblDtFatura->setText(ModeloLista::formata(r.value(QStringLiteral("dtfatura"))));
    const auto num = [&r](const char *campo, const QString &mascara) {
        return FormatFloat(mascara, r.value(QString::fromLatin1(campo)).toDouble());
    };
    lblPerLucro->setText(num("perlucro", kPerc));
    lblPerLucroReal->setText(num("perlucroreal", kPerc));
    lblCustoVenda->setText(num("vlpcustovenda", kMoeda));
    lblCustoVendaReal->setText(num("vlpcustovendareal", kMoeda));
    // The "Sub-total" caption shows vltotal; the net value is read from vlliquido. Neither is
    // worked out here from the other and the discount.
    lblSubTotal->setText(num("vltotal", kMoeda));
    lblVlDesconto->setText(num("vldesconto", kMoeda));
    lblPercDesconto->setText(num("percdesconto", QStringLiteral("##,##0.00 %")));
    lblVlLiquido->setText(num("vlliquido", kMoeda));
    return true;
}

// ---------------------------------------------------------- sections

TfrmAnaliseLucroSecao::TfrmAnaliseLucroSecao(QWidget *owner) : TfrmRelatorioModelo(owner, Pesquisar | Sair)
{
    setObjectName(QStringLiteral("frmAnaliseLucroSecao"));
    setWindowTitle(QStringLiteral("Analise de Lucratividade por Seção"));
    resize(1000, 600);
    DeclaraPeriodo(QStringLiteral("Período:"), edtDt1, "edtDt1", edtDt2, "edtDt2");
    // Both grids are created inside the tab control and become its pages.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    DBGrid1 = CriaGradeLista(PageControl1, "DBGrid1",
                             ColunasMedias(QStringLiteral("Seção"), kMoeda, QStringLiteral("Valor Lucro")));
    DBGrid2 = CriaGradeLista(PageControl1, "DBGrid2",
                             ColunasMedias(QStringLiteral("Descrição"), kMoeda, QStringLiteral("Valor Lucro")));
    // The grids are the pages themselves: tabSecao and DBGrid1 point to the same widget, as do
    // tabItens and DBGrid2. Putting a grid inside a container later means pointing these at the
    // container, or setCurrentWidget would no longer find the page.
    tabSecao = DBGrid1;
    tabItens = DBGrid2;
    PageControl1->addTab(DBGrid1, QStringLiteral("Relação de Seção"));
    PageControl1->addTab(DBGrid2, QStringLiteral("Relação de Itens por Seção"));
    AdicionaNoCorpo(PageControl1);
    // The result of MostraItensDaSecao is dropped here; on false it has left the page and the grid
    // as they were.
    connect(DBGrid1, &GradeLista::escolhido, this, [this] { MostraItensDaSecao(); });

    // One-day period to start with; unlike the order list, this constructor does not run the
    // search itself.
    edtDt1->setDate(Clock::today());
    edtDt2->setDate(Clock::today());
    PageControl1->setCurrentWidget(tabSecao);
}

// Loads the sections only. The products wait until a section is chosen, as their query needs its
// code.
bool TfrmAnaliseLucroSecao::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    DBGrid1->carregaOuAvisa(SqlMediasLucroPorSecao(), {periodo->inicio, periodo->fim});
    // The products belonged to a section of the former search, so they are cleared rather than
    // left beside a new list of sections.
    DBGrid2->limpa();
    // Brings the user back to the sections when the search was started from the products page,
    // which is now empty.
    PageControl1->setCurrentWidget(tabSecao);
    return true;
}

bool TfrmAnaliseLucroSecao::MostraItensDaSecao()
{
    // Copied out before the products are loaded; an empty record means there is no current
    // section, and nothing is changed.
    const QSqlRecord secao = DBGrid1->registroAtual();
    if (secao.isEmpty())
        return false;
    // The dates are taken from the fields at the moment of the choice.
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    // The three values follow the placeholders: first day, last day, then the section code, which
    // the section query returns as "codigo".
    DBGrid2->carregaOuAvisa(SqlMediasLucroPorProduto(true),
                            {periodo->inicio, periodo->fim, secao.value(QStringLiteral("codigo"))});
    PageControl1->setCurrentWidget(tabItens);
    return true;
}

// ------------------------------------------------------------- items

TfrmAnaliseLucratividadePorItens::TfrmAnaliseLucratividadePorItens(QWidget *owner)
    : TfrmRelatorioModelo(owner, Pesquisar | Sair)
{
    setObjectName(QStringLiteral("frmAnaliseLucratividadePorItens"));
    setWindowTitle(QStringLiteral("Análise de Lucratividade por Itens"));
    resize(1000, 600);
    DeclaraPeriodo(QStringLiteral("Informe o período para pesquisa:"), edtDt1, "edtDt1", edtDt2, "edtDt2");
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // These are single lines, not means, so the columns are declared apart from ColunasMedias: the
    // query for this grid returns codprod and descricao, not the aliases codigo and nome.
    DBGrid1 = CriaGradeLista(PageControl1, "DBGrid1",
                             {{QStringLiteral("codprod"), QStringLiteral("Código")},
                              {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                              {QStringLiteral("punit"), QStringLiteral("Preço Venda"), kMoeda},
                              {QStringLiteral("qt"), QStringLiteral("Qtde")},
                              {QStringLiteral("vlliq"), QStringLiteral("Valor Total"), kMoeda},
                              {QStringLiteral("vllucro"), QStringLiteral("Valor do Lucro"), kMoeda},
                              {QStringLiteral("perlucro"), QStringLiteral("% Lucro"), kPercSinal},
                              {QStringLiteral("vllucroreal"), QStringLiteral("Vl Lucro Real"), kMoeda},
                              {QStringLiteral("perlucroreal"), QStringLiteral("% Lucro Real"), kPercSinal}});
    DBGrid2 = CriaGradeLista(PageControl1, "DBGrid2",
                             ColunasMedias(QStringLiteral("Descrição"), kMoeda, QStringLiteral("Valor Lucro")));
    PageControl1->addTab(DBGrid1, QStringLiteral("Relação de Itens"));
    PageControl1->addTab(DBGrid2, QStringLiteral("Média de Lucro por Produto"));
    AdicionaNoCorpo(PageControl1);
    // Starts with today alone, and leaves the search to a later call.
    edtDt1->setDate(Clock::today());
    edtDt2->setDate(Clock::today());
    PageControl1->setCurrentIndex(0);
}

// Fills both pages from the same set of lines: a product with billed lines of 2 and 4 units has
// two rows on the first page and one row with a quantity of 3 on the second. The current page is
// not changed, so the user stays on the one being read.
bool TfrmAnaliseLucratividadePorItens::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    // kLinhasFaturadas brings the FROM and the WHERE, with two date placeholders, so only the
    // fields and the sort order are added around it. Sorting by description keeps a product's
    // lines together, in order number sequence.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT i.codprod, p.descricao, i.punit, i.qt, i.vlliq, i.vllucro,"
                                           " i.perlucro, i.vllucroreal, i.perlucroreal")
                                + kLinhasFaturadas + QStringLiteral(" ORDER BY p.descricao, i.numped"),
                            {periodo->inicio, periodo->fim});
    // False leaves out the section condition, so the two dates are all the values the query takes.
    DBGrid2->carregaOuAvisa(SqlMediasLucroPorProduto(false), {periodo->inicio, periodo->fim});
    // Tells only that the period was accepted; either grid may be empty.
    return true;
}
