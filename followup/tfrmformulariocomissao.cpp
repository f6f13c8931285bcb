/*
 * Lists the unpaid commissions per seller for a period, breaks one seller's down by order and by
 * product, and pays the seller on the current row. A search reads the dates, keeps them in
 * m_periodo beside the sellers found in m_vendedores, and fills the first grid and the total; each
 * analysis also runs when a seller is picked on its tab. Payment takes its seller and period from
 * that kept state, so a search has to come first, and another one follows to refresh the grid. The
 * printed report is built from the first grid as it stands.
 */
#include "tfrmformulariocomissao.h"

#include "followup/graficosanalise.h"
#include "platform/db.h"
#include "followup/menugrade.h"
#include "followup/registroscomissao.h"
#include "followup/tfrmrelconfcomissao.h"

#include "banking/recusa.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "shell/maskeddateedit.h"
#include "shell/relatoriografico.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The name is what the user sees; codfunc travels as the item data, and the analyses bind it into
// their queries through currentData().
QComboBox *ComboVendedores(QWidget *pai, const char *nome)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    QSqlQuery q = Db::exec(QStringLiteral("SELECT codfunc, nome FROM cadfunc ORDER BY nome"));
    while (q.next())
        c->addItem(q.value(1).toString(), q.value(0));
    // Qt selects the first item added to an empty combo box. Going back to -1 means "no seller
    // chosen", which the search and the analyses test before running a query.
    c->setCurrentIndex(-1);
    return c;
}

// The grid pointer is taken by reference so that the form's own member gets set here. A null
// combo, as on the summary tab, leaves the grid alone on the page; otherwise the combo moves from
// the form to the page and sits above the grid.
QWidget *Aba(QTabWidget *abas, const QString &titulo, QComboBox *combo, GradeLista *&grade, const char *nome,
             const QList<ColunaLista> &colunas)
{
    auto *w = new QWidget(abas);
    auto *v = new QVBoxLayout(w);
    if (combo) {
        combo->setParent(w);
        v->addWidget(combo);
    }
    grade = CriaGradeLista(w, nome, colunas);
    v->addWidget(grade, 1);
    abas->addTab(w, titulo);
    return w;
}

} // namespace

TfrmFormularioComissao::TfrmFormularioComissao(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmFormularioComissao"));
    setWindowTitle(QStringLiteral("Formulário de Comissão a Pagar"));
    resize(760, 560);
    DeclaraPeriodo(QStringLiteral("Digite um período:"), D1, "D1", D2, "D2");
    const QString dinheiro = QStringLiteral("##,##0.00");
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    Aba(PageControl1, QStringLiteral("Sintético"), nullptr, DBGrid1, "DBGrid1",
        {{QStringLiteral("codfunc"), QStringLiteral("Código")},
         {QStringLiteral("nomecompleto"), QStringLiteral("Funcionário")},
         {QStringLiteral("comissao"), QStringLiteral("Total"), dinheiro}});
    cbVendedorPedido = ComboVendedores(this, "cbVendedorPedido");
    Aba(PageControl1, QStringLiteral("Analítico por Pedido"), cbVendedorPedido, DBGrid2, "DBGrid2",
        {{QStringLiteral("dtpedido"), QStringLiteral("Data")},
         {QStringLiteral("numped"), QStringLiteral("Pedido")},
         {QStringLiteral("comissao"), QStringLiteral("Total"), dinheiro}});
    cbVendedorProduto = ComboVendedores(this, "cbVendedorProduto");
    Aba(PageControl1, QStringLiteral("Analítico por Produto"), cbVendedorProduto, DBGrid3, "DBGrid3",
        {{QStringLiteral("codprod"), QStringLiteral("Código")},
         {QStringLiteral("descricao"), QStringLiteral("Descrição")},
         {QStringLiteral("qt"), QStringLiteral("Qtde"), MascaraDeQuantidade(QStringLiteral("##,#0.0"))},
         {QStringLiteral("vlliq"), QStringLiteral("Vl. Pedido"), dinheiro},
         {QStringLiteral("comissao"), QStringLiteral("Comissão"), dinheiro}});
    AdicionaNoCorpo(PageControl1);
    lblTotal = DeclaraTotal("lblTotal", QStringLiteral("Total:"));
    // The activated signal comes from the user's choice, even of the same seller again, and not
    // from setCurrentIndex() in code.
    connect(cbVendedorPedido, &QComboBox::activated, this, [this] { AnalisePorPedido(); });
    connect(cbVendedorProduto, &QComboBox::activated, this, [this] { AnalisePorProduto(); });

    connect(DBGrid1, &GradeLista::escolhido, this, [this] {
        TfrmRelConfComissao tela(this);
        tela.exec();
        btnPesquisarClick();
    });

    PopupMenu1 = MenuDaGrade(DBGrid1);
    AcaoDoMenu(PopupMenu1, "Gerar1", QStringLiteral("Gerar"), [this] { Gerar1Click(); });

    // Opened on 17 March, the form proposes 1 to 17 March. The dates must be in place before the
    // search below, which reads them from the fields.
    const QDate hoje = Clock::today();
    D1->setDate(QDate(hoje.year(), hoje.month(), 1));
    D2->setDate(hoje);
    PageControl1->setCurrentIndex(0);
    // Within a constructor this virtual call reaches this class's own version, so the grids, both
    // combos and lblTotal must exist by now.
    btnPesquisarClick();
}

// When the period cannot be read it returns false and leaves the previous list, total and
// m_periodo untouched. m_periodo and m_vendedores are replaced together because Gerar1Click pays a
// seller of one for the dates of the other.
bool TfrmFormularioComissao::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    m_periodo = periodo;
    m_vendedores = LeVendedoresComComissao(Esquema::ItensFaturados, periodo);
    DBGrid1->modelo()->setRegistros(RegistrosDosVendedores(m_vendedores));
    lblTotal->setText(FormatarCentavos(SomaCentavos(DBGrid1, QStringLiteral("comissao"))));
    if (cbVendedorPedido->currentIndex() >= 0)
        AnalisePorPedido();
    if (cbVendedorProduto->currentIndex() >= 0)
        AnalisePorProduto();
    return true;
}

// The replace() removes two placeholders from the query, leaving three to bind in this order:
// seller, start, end. With a March period, an order dated 28 February and billed on 3 March is
// left out, while one dated 30 March and billed in April is included.
void TfrmFormularioComissao::AnalisePorPedido()
{
    const auto periodo = LePeriodo();
    if (!periodo || cbVendedorPedido->currentIndex() < 0)
        return;
    // The analyses take the period on the order date: the scheme's own
    // billing-date period gives way to "billed at all".
    DBGrid2->carregaOuAvisa(
        SqlComissoesNaoPagas(Esquema::ItensFaturados,
                             QStringLiteral("p.numped, p.dtpedido, p.comanda, ") + Db::somaExata(QStringLiteral("i.vlcomissao")) + QStringLiteral(" AS comissao"), {},
                             QStringLiteral(" AND i.codfunc = ? AND p.dtpedido BETWEEN ? AND ?"
                                            " GROUP BY p.numped, p.dtpedido, p.comanda ORDER BY p.dtpedido, p.numped"))
            .replace(QStringLiteral("p.dtfatura BETWEEN ? AND ?"), QStringLiteral("p.dtfatura IS NOT NULL")),
        {cbVendedorPedido->currentData(), periodo->inicio, periodo->fim});
}

// Lines of the same product in different orders add up to one row, so vlliq here is the product's
// net value over the period, not that of one order. Dates and placeholders work as in
// AnalisePorPedido.
void TfrmFormularioComissao::AnalisePorProduto()
{
    const auto periodo = LePeriodo();
    if (!periodo || cbVendedorProduto->currentIndex() < 0)
        return;
    DBGrid3->carregaOuAvisa(
        SqlComissoesNaoPagas(Esquema::ItensFaturados,
                             QStringLiteral("d.codprod, d.descricao, SUM(i.qt) AS qt, ") + Db::somaExata(QStringLiteral("i.vlliq")) + QStringLiteral(" AS vlliq,"
                                            " ") + Db::somaExata(QStringLiteral("i.vlcomissao")) + QStringLiteral(" AS comissao"),
                             QStringLiteral(" JOIN cadprod d ON d.codprod = i.codprod"),
                             QStringLiteral(" AND i.codfunc = ? AND p.dtpedido BETWEEN ? AND ?"
                                            " GROUP BY d.codprod, d.descricao ORDER BY d.descricao"))
            .replace(QStringLiteral("p.dtfatura BETWEEN ? AND ?"), QStringLiteral("p.dtfatura IS NOT NULL")),
        {cbVendedorProduto->currentData(), periodo->inicio, periodo->fim});
}

void TfrmFormularioComissao::Gerar1Click()
{
    const QSqlRecord atual = DBGrid1->registroAtual();
    if (atual.isEmpty())
        return;
    if (!Dialogs::question(QStringLiteral("Tem certeza de que quer pagar a comissão hoje?"), QStringLiteral("Atenção"))) {
        Dialogs::information(QStringLiteral("Operação abortada com sucesso."), QStringLiteral("Atenção"));
        return;
    }
    // The period searched, not dates typed since: the lines shown are paid.
    const auto vendedor = VendedorDaLista(m_vendedores, atual.value(QStringLiteral("codfunc")).toInt());
    if (!vendedor)
        return;
    try {
        PagaComissao(Esquema::ItensFaturados, *vendedor, m_periodo);
    } catch (const Recusa &r) {
        // A refused payment also searches again, so the user goes on from the present state of the
        // commissions and not from the list that was refused.
        Dialogs::warning(r.mensagem());
        btnPesquisarClick();
        return;
    }
    btnPesquisarClick();
    Dialogs::information(QStringLiteral("Comissão lançada com sucesso."), QStringLiteral("Atenção"));
}

// Takes its rows from the summary grid whichever tab is in front, and its total from the label's
// text, so paper and screen agree. The date is today's, written out in Brazilian Portuguese
// whatever the system's locale.
GraphicReport TfrmFormularioComissao::Relatorio() const
{
    const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    GraphicReport r = RelatorioDasLinhas(DBGrid1,
                                         {{QStringLiteral("codfunc"), QStringLiteral("Código")},
                                          {QStringLiteral("nomecompleto"), QStringLiteral("Funcionário")},
                                          {QStringLiteral("comissao"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")}},
                                         QStringLiteral("Relação de Comissão a Pagar"),
                                         {QStringLiteral("Gerado ") + pt.toString(Clock::today(), QLocale::LongFormat)});
    r.setClosingLines({QStringLiteral("Total: ") + lblTotal->text()});
    return r;
}

void TfrmFormularioComissao::btnImprimirClick()
{
    Relatorio().showPreview(this);
}
