/*
 * Builds a cash statement for a span of dates and prints it. One search loads three grids (issued
 * invoices, paid supplier payables, paid expenses) and derives the opening balance from what came
 * before the first day. The rows stay in the grids and the six sums in m_v; the screen labels and
 * the paper are both fed from that search. Printing runs the search again first, so it depends on
 * the period fields being readable. All sums are kept as SomaDinheiro and turned into double only
 * for the printed summary.
 */
#include "tfrmmovcaixa.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/estilos.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/maskeddateedit.h"
#include "platform/textointeiro.h"

#include <QLabel>
#include <QTabWidget>

#include <functional>

namespace {

const TextStyle kExpandido{0, false, false, false, true};

// Valid exit invoices of the customers.
const QString kNotas = QStringLiteral(" FROM nfsaidas n JOIN cadcliente cl ON cl.codcli = n.codcli"
                                      " WHERE n.dtcancel IS NULL AND n.EntSai = 'SAIDA'");
// Paid payables of registered suppliers whose management account is (not) an expense.
const QString kPagos = QStringLiteral(" FROM contaspagar p JOIN cadfornec f ON f.codfornec = p.codfornec"
                                      " WHERE p.codconta IN (SELECT codconta FROM cadcontagerencial WHERE despesa = ?)");

} // namespace

// Builds the period fields, the three tabs and the totals, then searches once, so the window opens
// already filled. The search comes last because it uses the grids, the labels and both dates.
TfrmMovCaixa::TfrmMovCaixa(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmMovCaixa"));
    setWindowTitle(QStringLiteral("Movimento do Caixa"));
    resize(1000, 640);

    // D1 and D2 are null until this call fills them; the dates set further down rely on it.
    DeclaraPeriodo(QStringLiteral("Período:"), D1, "D1", D2, "D2");

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The field names must match the column names and aliases of the invoice query in
    // btnPesquisarClick. pgto is no table column: the query supplies the constant 'AVISTA' under
    // that alias.
    DBGrid1 = CriaGradeLista(PageControl1, "DBGrid1",
                             {{QStringLiteral("dtemissao"), QStringLiteral("Emissão")},
                              {QStringLiteral("numnota"), QStringLiteral("Nota")},
                              {QStringLiteral("pgto"), QStringLiteral("AVISTA")},
                              {QStringLiteral("codcli"), QStringLiteral("Cod.Cli.")},
                              {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                              {QStringLiteral("vlnota"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")}});
    // One column list serves both payables grids, since both are loaded by the same SELECT and
    // differ only in the value bound for despesa.
    const QList<ColunaLista> pagos = {{QStringLiteral("dtpagamento"), QStringLiteral("Pagamento")},
                                      {QStringLiteral("codfornec"), QStringLiteral("Código")},
                                      {QStringLiteral("fornecedor"), QStringLiteral("Fornecedor")},
                                      {QStringLiteral("vlpago"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                                      {QStringLiteral("historico"), QStringLiteral("Histórico")}};
    DBGrid2 = CriaGradeLista(PageControl1, "DBGrid2", pagos);
    DBGrid3 = CriaGradeLista(PageControl1, "DBGrid3", pagos);
    PageControl1->addTab(DBGrid1, QStringLiteral("Receitas"));
    PageControl1->addTab(DBGrid2, QStringLiteral("Pagamento a Fornecedor"));
    PageControl1->addTab(DBGrid3, QStringLiteral("Pagamento de Despesas"));

    AdicionaNoCorpo(PageControl1);
    lblQtdeReceitas = DeclaraTotal("lblQtdeReceitas", QStringLiteral("Qtde Receitas:"), 0);
    lblTotalReceita = DeclaraTotal("lblTotalReceita", QStringLiteral("Total Receita:"), 1);
    lblQtdeFornecedor = DeclaraTotal("lblQtdeFornecedor", QStringLiteral("Qtde Fornecedor:"), 0);
    lblTotalFornecedor = DeclaraTotal("lblTotalFornecedor", QStringLiteral("Total Fornecedor:"), 1);
    lblQtdeDespesa = DeclaraTotal("lblQtdeDespesa", QStringLiteral("Qtde Despesa:"), 0);
    lblTotalDespesa = DeclaraTotal("lblTotalDespesa", QStringLiteral("Total Despesa:"), 1);
    lblSaldoInicial = DeclaraTotal("lblSaldoInicial", QStringLiteral("Saldo Inicial:"), 0);
    lblResultado = DeclaraTotal("lblResultado", QStringLiteral("Resultado Total:"), 1);

    const QDate hoje = Clock::today();
    // The default period runs from the first of the current month to today: opened on 17 March, it
    // covers 1 to 17 March.
    D1->setDate(QDate(hoje.year(), hoje.month(), 1));
    D2->setDate(hoje);
    btnPesquisarClick();
    PageControl1->setCurrentIndex(0);
}

// Returns false before touching grids, labels or m_v when the period cannot be read, so the
// figures of the last good search stay. Otherwise it loads the grids, sums them and replaces m_v
// as a whole at the end.
bool TfrmMovCaixa::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    Valores v;
    // Every sum in centavos: before the period on the server, in it from the rows listed.
    const SomaDinheiro R0(Db::somaEmCentavos(QStringLiteral("n.vlnota"), kNotas + QStringLiteral(" AND n.dtemissao < ?"),
                                       {periodo->inicio}));
    // Every issued invoice counts as a cash receipt.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT n.numnota, n.dtemissao, n.vlnota, cl.cliente, n.codcli,"
                                           " 'AVISTA' AS pgto")
                                + kNotas + QStringLiteral(" AND n.dtemissao BETWEEN ? AND ? ORDER BY n.dtemissao, n.numnota"),
                            {periodo->inicio, periodo->fim});
    // Must follow the load, as it adds up the rows now in the grid; the total therefore agrees
    // with the list the person sees.
    const SomaDinheiro R = SomaDaColuna(DBGrid1, QStringLiteral("vlnota"));
    // Loads one payables grid and returns its two sums through the reference parameters. despesa
    // has to be the first bound value in both queries because its placeholder sits inside kPagos,
    // ahead of the dates. The opening sum takes dates strictly before inicio and the list starts
    // at inicio itself, so a payment dated on the first day counts once, in the period.
    const auto pagos = [&](GradeLista *grade, const QString &despesa, SomaDinheiro &antes, SomaDinheiro &noPeriodo) {
        grade->carregaOuAvisa(QStringLiteral("SELECT p.dtpagamento, p.vlpago, p.codfornec, f.fornecedor, p.historico")
                                  + kPagos
                                  + QStringLiteral(" AND p.dtpagamento BETWEEN ? AND ? ORDER BY p.dtpagamento, p.coddebito"),
                              {despesa, periodo->inicio, periodo->fim});
        antes = SomaDinheiro(Db::somaEmCentavos(QStringLiteral("p.vlpago"),
                                                kPagos + QStringLiteral(" AND p.dtpagamento < ?"),
                                                {despesa, periodo->inicio}));
        noPeriodo = SomaDaColuna(grade, QStringLiteral("vlpago"));
    };
    SomaDinheiro F0, F, E0, E;
    // 'N' selects accounts that are not expenses and 'S' those that are; a payable whose account
    // has neither value shows up in no grid and no sum.
    pagos(DBGrid2, QStringLiteral("N"), F0, F);
    pagos(DBGrid3, QStringLiteral("S"), E0, E);
    // Each chain starts from a copy, leaving R0 and saldoInicial as they were for later use. With
    // 1000.00 received, 300.00 paid to suppliers and 100.00 in expenses before the period, the
    // opening balance is 600.00; 500.00 in, 50.00 of expenses and 200.00 to suppliers within it
    // then give a result of 850.00.
    const SomaDinheiro saldoInicial = SomaDinheiro(R0).subtrai(F0).subtrai(E0);
    const SomaDinheiro resultado = SomaDinheiro(saldoInicial).soma(R).subtrai(E).subtrai(F);
    v.R0 = R0.reais();
    v.F0 = F0.reais();
    v.E0 = E0.reais();
    v.R = R.reais();
    v.F = F.reais();
    v.E = E.reais();
    m_v = v;
    lblQtdeReceitas->setText(QString::number(DBGrid1->quantidade()));
    lblTotalReceita->setText(R.texto());
    lblQtdeFornecedor->setText(QString::number(DBGrid2->quantidade()));
    lblTotalFornecedor->setText(F.texto());
    lblQtdeDespesa->setText(QString::number(DBGrid3->quantidade()));
    lblTotalDespesa->setText(E.texto());
    lblSaldoInicial->setText(saldoInicial.texto());
    lblResultado->setText(resultado.texto());
    return true;
}

void TfrmMovCaixa::cabecalho(TextPrinter &rd, int pagina) const
{
    rd.impc(1, 48, QStringLiteral("Movimento do Caixa"), kExpandido);
    rd.impc(2, 48, QStringLiteral("Período: ") + TextoPeriodo(), TextStyle{12});
    ImprimeADireita(rd, 1, 96, 20, {TextoPagina(QStringLiteral("Página "), pagina), TextoImpressoEm(), TextoImpressoPor()});
}

bool TfrmMovCaixa::Imprime(TextPrinter &rd)
{
    // A period that cannot be read ends the print here, before anything is sent to rd.
    if (!btnPesquisarClick())
        return false;
    rd.setTitle(QStringLiteral("Movimento do Caixa"));
    rd.setSemAcento(true);
    // Set before abrir so that the first page gets its heading too. The callback keeps this and rd
    // by reference, so both must outlive the pages it serves.
    rd.setPageStart([this, &rd](int pagina) { cabecalho(rd, pagina); });
    rd.abrir();
    LinhasRelatorio linhas(rd, 6, 63);

    // A section: its title and heads, printed again on every page it runs onto.
    const auto secao = [&](const QString &titulo, const QList<QPair<int, QString>> &cabecas,
                           const QList<QSqlRecord> &registros, const std::function<void(const QSqlRecord &)> &linha) {
        const auto topoSecao = [&] {
            rd.impc(LinhaAtual, 48, titulo, kExpandido);
            LinhaAtual += 2;
            linhas.testaPagina();
            for (const auto &[coluna, texto] : cabecas)
                rd.impf(LinhaAtual, coluna, texto, k17);
            ++LinhaAtual;
            rd.imp(LinhaAtual, 1, LinhaTracejada);
            ++LinhaAtual;
        };
        // The gap only separates a section from the one above it; at the top of a page it would
        // just waste lines.
        if (LinhaAtual > linhas.primeira()) {
            linhas.proxima(2);
        }
        topoSecao();
        for (const QSqlRecord &r : registros) {
            linha(r);
            ++LinhaAtual;
            if (LinhaAtual >= 64) {
                rd.novapagina();
                LinhaAtual = linhas.primeira();
                topoSecao();
            }
        }
    };

    // An empty list prints no section at all, neither title nor heads; its zero still shows in the
    // summary.
    if (DBGrid1->quantidade() > 0)
        secao(QStringLiteral("Receitas"),
              {{1, QStringLiteral("Emissão")}, {10, QStringLiteral("Nota")}, {20, QStringLiteral("Pgto")},
               {30, QStringLiteral("Cliente")}, {90, QStringLiteral("Valor")}},
              DBGrid1->modelo()->registros(), [&](const QSqlRecord &r) {
                  rd.impf(LinhaAtual, 1, TextoData(r.value(QStringLiteral("dtemissao"))), k17);
                  rd.impf(LinhaAtual, 10, r.value(QStringLiteral("numnota")).toString(), k17);
                  rd.impf(LinhaAtual, 20, r.value(QStringLiteral("pgto")).toString(), k17);
                  rd.impf(LinhaAtual, 30, r.value(QStringLiteral("cliente")).toString(), k17);
                  rd.impval(LinhaAtual, 90, QStringLiteral("##,##0.00"), r.value(QStringLiteral("vlnota")).toDouble(), k17);
              });
    // Shared by expenses and suppliers. Both texts are cut to 30 columns so that the supplier,
    // from column 10, ends before the history at 50, and the history before the value at 90.
    const auto linhaPago = [&](const QSqlRecord &r) {
        rd.impf(LinhaAtual, 1, TextoData(r.value(QStringLiteral("dtpagamento"))), k17);
        rd.impf(LinhaAtual, 10, CortaEmColunas(r.value(QStringLiteral("fornecedor")).toString(), 30), k17);
        rd.impf(LinhaAtual, 50, CortaEmColunas(r.value(QStringLiteral("historico")).toString(), 30), k17);
        rd.impval(LinhaAtual, 90, QStringLiteral("##,##0.00"), r.value(QStringLiteral("vlpago")).toDouble(), k17);
    };
    const QList<QPair<int, QString>> cabecasPagos = {{1, QStringLiteral("Pagamento")}, {10, QStringLiteral("Fornecedor")},
                                                     {50, QStringLiteral("Histórico")}, {90, QStringLiteral("Valor")}};
    // On paper the expenses come before the suppliers, the reverse of the tab order, hence DBGrid3
    // ahead of DBGrid2.
    if (DBGrid3->quantidade() > 0)
        secao(QStringLiteral("Despesas"), cabecasPagos, DBGrid3->modelo()->registros(), linhaPago);
    if (DBGrid2->quantidade() > 0)
        secao(QStringLiteral("Fornecedores"), cabecasPagos, DBGrid2->modelo()->registros(), linhaPago);

    // The summary always on a page of its own.
    rd.novapagina();
    rd.impc(6, 48, QStringLiteral("Resumo"), kExpandido);
    const TextStyle normal{12};
    const TextStyle negrito{12, true};
    const auto resumo = [&](int linha, const QString &rotulo, double valor, const TextStyle &estilo) {
        rd.impf(linha, 1, rotulo, estilo);
        rd.impval(linha, 30, QStringLiteral("##,##0.00"), valor, estilo);
    };
    // The figures come from m_v, filled by the search at the start of this method. The balance and
    // result are worked out again there from the six sums, by the same formula as the screen
    // labels.
    resumo(8, QStringLiteral("Saldo Inicial:"), m_v.saldoInicial(), negrito);
    resumo(9, QStringLiteral("Receitas.....:"), m_v.R, normal);
    resumo(10, QStringLiteral("Despesas.....:"), m_v.E, normal);
    resumo(11, QStringLiteral("Fornecedores.:"), m_v.F, normal);
    resumo(13, QStringLiteral("Resultado...:"), m_v.resultado(), negrito);
    // Leaves the running line on the last line written, since resumo takes fixed lines and does
    // not move it.
    LinhaAtual = 13;
    return true;
}
