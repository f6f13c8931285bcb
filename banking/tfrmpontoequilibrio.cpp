/*
 * Loads the payments, receipts and product sales of a period into three grids and works out from
 * them the totals, the break-even point, the profit and its margin. The constructor builds three
 * tabs with a grid each and a fourth for the summary, then searches once for today. The search
 * does all the rest in a fixed order: queries, sums in centavos from the loaded rows, labels, and
 * last the figures derived from those sums. Payments and receipts share one query text, filled in
 * with different fields.
 */
#include "banking/comum.h"
#include "shell/tfrmrelatoriomodelo.h"
#include "banking/tfrmpontoequilibrio.h"

#include "banking/fluxocaixa.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "shell/maskeddateedit.h"
#include "till/planocaixa.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Makes an empty figure label, filled later by btnPesquisarClick. The name is read as Latin-1, so
// it should stay plain ASCII.
QLabel *Valor(QWidget *parent, const char *nome)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(nome));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// A tab holding its totals above a grid.
QWidget *Pagina(QTabWidget *tabs, const QString &titulo, QFormLayout *&totais, GradeLista *grade)
{
    auto *pagina = new QWidget(tabs);
    auto *v = new QVBoxLayout(pagina);
    // Handed back through the reference, so the caller's single pointer f stands for the form of
    // the tab made last, and its rows must be added before the next call.
    totais = new QFormLayout;
    v->addLayout(totais);
    // The summary tab has no grid and passes null. A grid is created under the window and moves
    // into its page here; its stretch of 1 gives it the spare height.
    if (grade) {
        grade->setParent(pagina);
        v->addWidget(grade, 1);
    }
    tabs->addTab(pagina, titulo);
    return pagina;
}

QString Dinheiro(qint64 centavos)
{
    return FormatarCentavos(centavos);
}

} // namespace

// Only the search and exit buttons are asked for, and this class adds no printing of its own.
TfrmPontoEquilibrio::TfrmPontoEquilibrio(QWidget *owner) : TfrmRelatorioModelo(owner, Pesquisar | Sair)
{
    setObjectName(QStringLiteral("frmPontoEquilibrio"));
    setWindowTitle(QStringLiteral("Análise de Ponto de Equilíbrio"));
    resize(800, 550);
    DeclaraPeriodo(QStringLiteral("Informe o período para pesquisa:"), dt1, "dt1", dt2, "dt2");
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // One set of columns serves both grids because both are loaded from the same query text. The
    // query's despesa field is not shown but decides what counts in the expense total.
    const QList<ColunaLista> porConta = {{QStringLiteral("codconta"), QStringLiteral("Cód. Conta")},
                                         {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                                         {QStringLiteral("total"), QStringLiteral("Total"), QStringLiteral("##,##0.00")},
                                         {QStringLiteral("perc_total"), QStringLiteral("% Total"),
                                          QStringLiteral("##,##0.000 %")}};
    grdDespesas = CriaGradeLista(this, "grdDespesas", porConta);
    grdReceitas = CriaGradeLista(this, "grdReceitas", porConta);
    grdVendas = CriaGradeLista(this, "grdVendas",
                               {{QStringLiteral("codprod"), QStringLiteral("Código")},
                                {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                                {QStringLiteral("custo"), QStringLiteral("Vl Custo"), QStringLiteral("##,##0.00")},
                                {QStringLiteral("venda"), QStringLiteral("Vl Venda"), QStringLiteral("##,##0.00")}});
    QFormLayout *f = nullptr;
    Pagina(PageControl1, QStringLiteral("Total Despesas"), f, grdDespesas);
    // The assignment inside the call keeps the new label in its member while the row takes it; the
    // search writes through these members.
    f->addRow(QStringLiteral("Total Despesas:"), lblTotalDespesas = Valor(this, "lblTotalDespesas"));
    Pagina(PageControl1, QStringLiteral("Total Receitas"), f, grdReceitas);
    f->addRow(QStringLiteral("Total Receitas:"), lblTotalReceitas = Valor(this, "lblTotalReceitas"));
    Pagina(PageControl1, QStringLiteral("Total Venda de Produtos"), f, grdVendas);
    f->addRow(QStringLiteral("Total de Pedidos:"), lblTotalPedidos = Valor(this, "lblTotalPedidos"));
    f->addRow(QStringLiteral("Total da Venda:"), lblTotalVenda = Valor(this, "lblTotalVenda"));
    f->addRow(QStringLiteral("Total da Vl. Custo:"), lblTotalCusto = Valor(this, "lblTotalCusto"));
    Pagina(PageControl1, QStringLiteral("Resumo"), f, nullptr);
    f->addRow(QStringLiteral("Total Receitas:"), lblResReceitas = Valor(this, "lblResReceitas"));
    f->addRow(QStringLiteral("Total Despesas:"), lblResDespesas = Valor(this, "lblResDespesas"));
    f->addRow(QStringLiteral("Total de Pedidos:"), lblResPedidos = Valor(this, "lblResPedidos"));
    f->addRow(QStringLiteral("Total da Venda:"), lblResVenda = Valor(this, "lblResVenda"));
    f->addRow(QStringLiteral("Total da Vl. Custo:"), lblResCusto = Valor(this, "lblResCusto"));
    f->addRow(QStringLiteral("Ponto de Equilíbrio:"), lblPontoEquilibrio = Valor(this, "lblPontoEquilibrio"));
    // The profit and its margin share one row, which reads as amount = percentage.
    auto *margem = new QHBoxLayout;
    margem->addWidget(lblLucro = Valor(this, "lblLucro"));
    margem->addWidget(new QLabel(QStringLiteral("="), this));
    margem->addWidget(lblMargem = Valor(this, "lblMargem"));
    f->addRow(QStringLiteral("% Margem de Lucro:"), margem);
    AdicionaNoCorpo(PageControl1);
    dt1->setDate(Clock::today());
    dt2->setDate(Clock::today());
    // Kept last, because the search writes to the grids and labels created above.
    btnPesquisarClick();
}

// Reloads the three grids and recomputes each figure on the tabs. False means no valid period or a
// failed query, and in both cases the labels are not rewritten.
bool TfrmPontoEquilibrio::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    // Each of the three queries has a single BETWEEN, so the same two values serve them all, both
    // days included.
    const QVariantList p{periodo->inicio, periodo->fim};
    // Each grid's share is taken over the grid's own rows.
    // The sums exact to the centavo (Db::somaExata); the shares need not be.
    const QString porConta = QStringLiteral("SELECT cg.codconta, cg.descricao, cg.despesa, ")
        + Db::somaExata(QStringLiteral("IFNULL(%1, 0)")) + QStringLiteral(" AS total,"
        " IFNULL(SUM(IFNULL(%1, 0)) * 100 / NULLIF(SUM(SUM(IFNULL(%1, 0))) OVER (), 0), 0) AS perc_total"
        " FROM %2 JOIN cadcontagerencial cg ON cg.codconta = %3 WHERE %4 BETWEEN ? AND ?"
        " GROUP BY cg.codconta, cg.descricao, cg.despesa ORDER BY cg.descricao, cg.codconta");
    try {
        // The arguments fill %1 the amount, %2 the table, %3 the account and %4 the date. In the
        // share, the outer SUM with OVER () adds up all the groups: accounts of 300 and 100 get 75
        // and 25. If that sum is zero, NULLIF makes the division null and IFNULL turns it into 0.
        grdDespesas->carrega(porConta.arg(QStringLiteral("cp.vlpago"), QStringLiteral("contaspagar cp"),
                                          QStringLiteral("cp.codconta"), QStringLiteral("cp.dtpagamento")),
                             p);
        // Receipts go by their settlement date; a title without one has a null date, which BETWEEN
        // leaves out.
        grdReceitas->carrega(porConta.arg(QStringLiteral("cr.vlliq"), QStringLiteral("contasreceber cr"),
                                          QStringLiteral("cr.codconta"), QStringLiteral("cr.dtquitacao")),
                             p);
        // Two costs are kept apart: custo is the net value less the recorded profit, so 100 sold
        // with a profit of 30 gives 70, while compra is quantity times pcusto. Only orders marked
        // 'S' in Estatistica with a billing date in the period enter.
        grdVendas->carrega(QStringLiteral("SELECT pr.codprod, pr.descricao, ")
                               + Db::somaExata(QStringLiteral("IFNULL(i.vlliq, 0) - IFNULL(i.vllucroreal, 0)"))
                               + QStringLiteral(" AS custo, ") + Db::somaExata(QStringLiteral("IFNULL(i.vlliq, 0)"))
                               + QStringLiteral(" AS venda, COUNT(*) AS itens, ")
                               + Db::somaExata(QStringLiteral("IFNULL(i.qt, 0) * IFNULL(i.pcusto, 0)"))
                               + QStringLiteral(" AS compra"
                                          " FROM pedidoitens i JOIN pedido pe ON pe.numped = i.numped"
                                          " JOIN cadprod pr ON pr.codprod = i.codprod"
                                          " WHERE pe.Estatistica = 'S' AND pe.dtfatura BETWEEN ? AND ?"
                                          " GROUP BY pr.codprod, pr.descricao ORDER BY pr.descricao, pr.codprod"),
                           p);
    } catch (const Db::Error &erro) {
        Dialogs::error(erro.what());
        return false;
    }
    // Only the accounts marked as expense are expenses; the others are in
    // the grid and its shares but not in the total.
    SomaDinheiro somaDespesas;
    // Needs exactly "S"; a null or blank mark leaves the account out of the total.
    for (const QSqlRecord &r : grdDespesas->modelo()->registros())
        if (r.value(QStringLiteral("despesa")).toString() == QLatin1String("S"))
            somaDespesas.somaCentavos(CentavosDe(r.value(QStringLiteral("total"))));
    const qint64 despesas = somaDespesas.centavos();
    const qint64 receitas = SomaCentavos(grdReceitas, QStringLiteral("total"));
    qint64 itens = 0;
    // Adds up the item lines counted for each product: products with 3 and 2 lines give 5.
    for (const QSqlRecord &r : grdVendas->modelo()->registros())
        itens += r.value(QStringLiteral("itens")).toLongLong();
    const qint64 venda = SomaCentavos(grdVendas, QStringLiteral("venda"));
    const qint64 custo = SomaCentavos(grdVendas, QStringLiteral("custo"));
    const qint64 compra = SomaCentavos(grdVendas, QStringLiteral("compra"));

    lblTotalDespesas->setText(Dinheiro(despesas));
    lblTotalReceitas->setText(Dinheiro(receitas));
    lblTotalPedidos->setText(QString::number(itens));
    lblTotalVenda->setText(Dinheiro(venda));
    lblTotalCusto->setText(Dinheiro(custo));
    // The summary copies the finished texts, so it cannot differ from the other tabs; the labels
    // read here must be set first.
    lblResReceitas->setText(lblTotalReceitas->text());
    lblResDespesas->setText(lblTotalDespesas->text());
    lblResPedidos->setText(lblTotalPedidos->text());
    lblResVenda->setText(lblTotalVenda->text());
    lblResCusto->setText(lblTotalCusto->text());

    // Holds no value when there is no break-even point to give, and the label then shows zero
    // instead of reading an empty optional.
    const auto ponto = FluxoCaixa::PontoEquilibrio(venda, custo, despesas);
    lblPontoEquilibrio->setText(ponto ? Dinheiro(*ponto) : QStringLiteral("0,00"));
    // The profit takes both costs and the expenses, while the break-even point above does without
    // compra.
    const qint64 lucro = FluxoCaixa::Lucro(venda, custo, compra, despesas);
    lblLucro->setText(Dinheiro(lucro));
    const auto margem = FluxoCaixa::MargemLucro(lucro, venda);
    // The margin may also come back empty and then shows as zero.
    lblMargem->setText(margem ? FormatFloat(QStringLiteral("##,##0.000 %"), *margem) : QStringLiteral("0,000 %"));
    return true;
}
