/*
 * Shows the payables paid in a period in three tabs: summed by account, payment by payment, and by
 * supplier or employee. One search loads all three grids with the same condition and values, then
 * writes each tab's total from that tab's own rows. Each tab has a print button that repeats the
 * search and builds the report from its grid. The tab index ties everything together: the pages,
 * the total labels, the grids and the values of Aba must keep the same order.
 */
#include "payables/tfrmrelacaocontaspagas.h"

#include "payables/filtrospagar.h"
#include "payables/relatoriopagar.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/estilos.h"
#include "platform/numbers.h"
#include "shell/maskeddateedit.h"
#include "shell/relatoriografico.h"
#include "shell/session.h"
#include "till/planocaixa.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
}

// The base is asked for Pesquisar and Sair alone, because printing belongs to the button made on
// each tab. The first search comes after the loop that builds the tabs, since it writes into the
// labels created there.
TfrmRelacaoContasPagas::TfrmRelacaoContasPagas(QWidget *owner) : TfrmRelatorioModelo(owner, Pesquisar | Sair)
{
    setObjectName(QStringLiteral("frmRelacaoContasPagas"));
    setWindowTitle(QStringLiteral("Relação de Contas Pagas"));
    resize(950, 600);
    DeclaraPeriodo(QStringLiteral("Digite o período:"), d1, "d1", d2, "d2");
    filtros = new FiltrosPagar(this, QStringLiteral("Filtar por Fornecedor"), [this] { btnPesquisarClick(); });
    filtros->adiciona(segundaLinha());
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    grdSintetico = CriaGradeLista(this, "grdSintetico",
                                  {{QStringLiteral("codconta"), QStringLiteral("Conta Gerencial")},
                                   {QStringLiteral("descricao"), QStringLiteral("Descrição da Conta")},
                                   {QStringLiteral("vlpago"), QStringLiteral("Vl. Pago"), kMoeda}});
    grdAnalitico = CriaGradeLista(this, "grdAnalitico",
                                  {{QStringLiteral("dtvencimento"), QStringLiteral("Vencimento")},
                                   {QStringLiteral("dtpagamento"), QStringLiteral("Pagamento")},
                                   {QStringLiteral("codconta"), QStringLiteral("Cód.Conta")},
                                   {QStringLiteral("descricao"), QStringLiteral("Descrição da Conta")},
                                   {QStringLiteral("vlpago"), QStringLiteral("Vl. Pago"), kMoeda},
                                   {QStringLiteral("historico"), QStringLiteral("Histórico")}});
    grdFornecedor = CriaGradeLista(this, "grdFornecedor",
                                   {{QStringLiteral("dtvencimento"), QStringLiteral("Vencimento")},
                                    {QStringLiteral("fornecedor"), QStringLiteral("Fornecedor / Funcionário")},
                                    {QStringLiteral("vlpago"), QStringLiteral("Vl.Pago"), kMoeda},
                                    {QStringLiteral("dtpagamento"), QStringLiteral("Pagamento")},
                                    {QStringLiteral("codconta"), QStringLiteral("Cód. Conta")},
                                    {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                                    {QStringLiteral("historico"), QStringLiteral("Histórico")}});
    // Position in this list is the tab's number, and it is cast to Aba when printing: 0 is
    // Sintetico, 1 Analitico, 2 PorFornecedor. Reordering it without the enum and the list of
    // grids in btnPesquisarClick would print or total the wrong tab.
    const QList<QPair<QString, GradeLista *>> abas = {{QStringLiteral("Sintético"), grdSintetico},
                                                      {QStringLiteral("Analítico"), grdAnalitico},
                                                      {QStringLiteral("Por Fornecedor"), grdFornecedor}};
    for (int i = 0; i < abas.size(); ++i) {
        auto *pagina = new QWidget(PageControl1);
        auto *v = new QVBoxLayout(pagina);
        // The grids were created as children of the form; from here the page owns its grid.
        abas[i].second->setParent(pagina);
        v->addWidget(abas[i].second, 1);
        auto *rodape = new QHBoxLayout;
        auto *imprimir = new QPushButton(QStringLiteral("Imprimir"), pagina);
        imprimir->setObjectName(QStringLiteral("btnImprimir%1").arg(i));
        auto *total = new QLabel(pagina);
        total->setObjectName(QStringLiteral("lblTotal%1").arg(i));
        rodape->addWidget(imprimir);
        rodape->addStretch(1);
        rodape->addWidget(new QLabel(QStringLiteral("Total Geral do Período:"), pagina));
        rodape->addWidget(total);
        v->addLayout(rodape);
        // Appended once per turn, so lblTotal[i] is the label of tab i, which the search relies on
        // when it writes the totals.
        lblTotal << total;
        btnImprimirAba << imprimir;
        // The index is captured by value, so each button keeps its own tab number after the loop
        // ends. A refused or failed search returns false and no preview opens.
        connect(imprimir, &QPushButton::clicked, this, [this, i] {
            if (btnPesquisarClick())
                Relatorio(Aba(i)).showPreview(this);
        });
        PageControl1->addTab(pagina, abas[i].first);
    }
    AdicionaNoCorpo(PageControl1);
    // Both ends are today, so the window opens on the payments made today.
    d1->setDate(Clock::today());
    d2->setDate(Clock::today());
    btnPesquisarClick();
    PageControl1->setCurrentIndex(Sintetico);
}

// Runs the three queries under one condition. It returns false when the period or the filters
// cannot be read, or when a query fails, and the print buttons depend on that answer. The totals
// are written only after the three loads have succeeded.
bool TfrmRelacaoContasPagas::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    const auto filtro = filtros->le();
    if (!filtro)
        return false;
    // The filter's SQL is glued on directly, so it has to bring its own connecting word. The
    // condition goes into four SELECTs, each of which must therefore name contaspagar as cp; a
    // filter that used another table's alias would break the summary query, which joins only
    // cadcontagerencial.
    const QString onde = QStringLiteral(" WHERE cp.dtpagamento BETWEEN ? AND ?") + filtro->sql;
    const QVariantList valores = QVariantList{periodo->inicio, periodo->fim} + filtro->valores;
    try {
        // Each account's sum exact to the centavo, however many payments
        // (a server's SUM of the floating-point column loses it).
        grdSintetico->carrega(QStringLiteral("SELECT cp.codconta, cg.descricao, ")
                                  + Db::somaExata(QStringLiteral("IFNULL(cp.vlpago, 0)"))
                                  + QStringLiteral(" AS vlpago FROM contaspagar cp"
                                                   " JOIN cadcontagerencial cg ON cg.codconta = cp.codconta")
                                  + onde
                                  + QStringLiteral(" GROUP BY cp.codconta, cg.descricao ORDER BY cg.descricao, cp.codconta"),
                              valores);
        // One line per payment: two equal payments are two lines.
        grdAnalitico->carrega(QStringLiteral("SELECT cp.coddebito, cp.dtvencimento, cp.dtpagamento, cp.codconta,"
                                             " cg.descricao, cp.historico, IFNULL(cp.vlpago, 0) AS vlpago"
                                             " FROM contaspagar cp JOIN cadcontagerencial cg ON cg.codconta = cp.codconta")
                                  + onde + QStringLiteral(" ORDER BY cg.descricao, cp.dtpagamento, cp.coddebito"),
                              valores);
        // The first half finds payments to suppliers, the second those to employees, whose nome
        // appears under the first half's column name, fornecedor. UNION ALL keeps equal rows apart
        // where UNION would merge them. Each half carries its own WHERE, so the values are passed
        // twice: with two dates and no filter values, four placeholders take four values. The
        // final ORDER BY sorts the whole union, hence the bare column names, and coddebito is
        // selected to settle ties although the grid does not show it.
        grdFornecedor->carrega(QStringLiteral("SELECT cp.coddebito, cp.dtvencimento, f.fornecedor, IFNULL(cp.vlpago, 0) AS vlpago,"
                                              " cp.dtpagamento, cp.codconta, cg.descricao, cp.historico FROM contaspagar cp"
                                              " JOIN cadfornec f ON f.codfornec = cp.codfornec"
                                              " JOIN cadcontagerencial cg ON cg.codconta = cp.codconta")
                                   + onde
                                   + QStringLiteral(" UNION ALL SELECT cp.coddebito, cp.dtvencimento, f.nome,"
                                                    " IFNULL(cp.vlpago, 0), cp.dtpagamento, cp.codconta, cg.descricao,"
                                                    " cp.historico FROM contaspagar cp JOIN cadfunc f ON f.codfunc = cp.codfunc"
                                                    " JOIN cadcontagerencial cg ON cg.codconta = cp.codconta")
                                   + onde + QStringLiteral(" ORDER BY dtpagamento, coddebito"),
                               valores + valores);
    } catch (const Db::Error &erro) {
        // The message is shown here, so callers need only look at the false result.
        Dialogs::error(erro.what());
        return false;
    }
    // Each tab's total is the sum of what that tab lists: "Por Fornecedor"
    // lists only payments to a supplier or an employee.
    const QList<GradeLista *> grades = {grdSintetico, grdAnalitico, grdFornecedor};
    // Labels and grids are walked together by tab number, and the double bound keeps the index
    // inside both lists. The queries turn a null vlpago into 0, so such a payment is listed but
    // adds nothing.
    for (int i = 0; i < lblTotal.size() && i < grades.size(); ++i)
        lblTotal[i]->setText(FormatarCentavos(SomaCentavos(grades[i], QStringLiteral("vlpago"))));
    return true;
}

// Takes its rows from the tab's grid as last loaded, while the period and branch texts are asked
// for when the report is built. Search before calling it, as the print buttons do, or the heading
// may describe a different period from the rows.
GraphicReport TfrmRelacaoContasPagas::Relatorio(Aba aba) const
{
    // The clock is read once for both the date and the time. Two readings around midnight could
    // pair one day's date with the next day's time, such as the 5th with 00:00:00 of the 6th.
    const QDateTime agora = Clock::now();
    // The word between date and time stays outside the format strings, because Qt would read its
    // letters as the am/pm marker and the seconds.
    const QStringList subtitulos = {QStringLiteral("Usuário: ") + Session::NomeUsuario,
                                    QStringLiteral("Pagamento: ") + TextoPeriodo(),
                                    QStringLiteral("Impresso em: ") + agora.toString(QStringLiteral("dd/MM/yyyy"))
                                        + QStringLiteral(" as ") + agora.toString(QStringLiteral("HH:mm:ss")),
                                    QStringLiteral("Filial: ") + filtros->filial()};
    switch (aba) {
    // A summary row covers many payments and its query selects no historico, so the callback adds
    // no extra lines.
    case Sintetico:
        // The report's own headings, not the grid's: the account's code, its
        // description and the sum paid to it.
        return RelatorioPagar(grdSintetico, QStringLiteral("Relação Sintética de Contas Pagas"), subtitulos,
                              {CodigoPagar(QStringLiteral("codconta"), QStringLiteral("Código")),
                               TextoPagar(QStringLiteral("descricao"), QStringLiteral("Descrição")),
                               ValorPagar(QStringLiteral("vlpago"), QStringLiteral("Vl. Total"))},
                              [](const QSqlRecord &) { return QStringList(); });
    case Analitico:
        // The history on a line of its own under each payment, never cut.
        return RelatorioPagar(grdAnalitico, QStringLiteral("Relação de Contas Pagas"), subtitulos,
                              {DataPagar(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento")),
                               DataPagar(QStringLiteral("dtpagamento"), QStringLiteral("Pagamento")),
                               CodigoPagar(QStringLiteral("codconta"), QStringLiteral("Conta")),
                               TextoPagar(QStringLiteral("descricao"), QStringLiteral("Descrição   da   Conta")),
                               ValorPagar(QStringLiteral("vlpago"), QStringLiteral("Vl. Pago"))},
                              [](const QSqlRecord &r) { return QStringList{LinhaHistorico(r)}; });
    // This tab leaves the switch and uses the return below, which also gives the function a result
    // on the path after the switch. With no default case, a compiler that checks enum switches can
    // point out a newly added tab.
    case PorFornecedor:
        break;
    }
    // The account and the history on lines of their own under each payment.
    return RelatorioPagar(grdFornecedor, QStringLiteral("Relação de Contas Pagas por Fornecedor"), subtitulos,
                          {DataPagar(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento")),
                           TextoPagar(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor")),
                           DataPagar(QStringLiteral("dtpagamento"), QStringLiteral("Pagamento")),
                           ValorPagar(QStringLiteral("vlpago"), QStringLiteral("Vl. Pago"))},
                          [](const QSqlRecord &r) {
                              // Account and description are not columns of this report, so they
                              // are read from the grid's record instead. Code 12 with description
                              // Luz gives "Conta: 12 - Luz", followed by the history line.
                              return QStringList{QStringLiteral("Conta: ") + r.value(QStringLiteral("codconta")).toString()
                                                     + QStringLiteral(" - ") + r.value(QStringLiteral("descricao")).toString(),
                                                 LinhaHistorico(r)};
                          });
}
