/*
 * Lists the billed instalments and the bills paid in a chosen period on two tabs, shows the sum of
 * each, and prints both lists with a closing summary. The search loads the two grids, and totals,
 * kind summary and report all read the grid rows instead of querying again, so they agree with
 * what is listed. The constructor searches once for today; printing searches again first, to
 * follow the dates now typed. In the report, the widths of the amount columns are settled from all
 * the rows before the page is opened, since the other columns give way to them.
 */
#include "banking/comum.h"
#include "shell/tfrmrelatoriomodelo.h"
#include "banking/tfrmmovperiodo.h"

#include "banking/fluxocaixa.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/estilos.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/relatoriotexto.h"
#include "shell/quebratexto.h"
#include "shell/maskeddateedit.h"
#include "till/planocaixa.h"
#include "platform/textointeiro.h"

#include <QLabel>
#include <QMap>
#include <QTabWidget>

namespace {
// Filled by position, so it depends on the order of TextStyle's members, of which the pitch is the
// first.
const TextStyle kExpandido{0, false, false, false, true};

} // namespace

// Builds the period boxes, the two tabs and the totals, then runs the first search. The search
// reads the dates and writes to the grids and the total labels, so it has to stay after all of
// them exist.
TfrmMovPeriodo::TfrmMovPeriodo(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmMovPeriodo"));
    setWindowTitle(QStringLiteral("Movimentações do Período"));
    resize(900, 550);
    DeclaraPeriodo(QStringLiteral("Período:"), D1, "D1", D2, "D2");
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The first name of each column is a field of the query in btnPesquisarClick; an alias changed
    // there must change here too.
    grdFaturamento = CriaGradeLista(PageControl1, "grdFaturamento",
                                    {{QStringLiteral("dtfaturamento"), QStringLiteral("Faturamento")},
                                     {QStringLiteral("dtvencimento"), QStringLiteral("Vencimento")},
                                     {QStringLiteral("codrec"), QStringLiteral("Lançamento")},
                                     {QStringLiteral("numped"), QStringLiteral("Pedido")},
                                     {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                                     {QStringLiteral("moeda"), QStringLiteral("Forma de Pagamento")},
                                     {QStringLiteral("vlliq"), QStringLiteral("Valor"), kMoeda},
                                     {QStringLiteral("historico"), QStringLiteral("Histórico")}});
    // The query also brings Duplicata, which has no column here and is read from the rows by the
    // report.
    grdPagas = CriaGradeLista(PageControl1, "grdPagas",
                              {{QStringLiteral("dtpagamento"), QStringLiteral("Pagamento")},
                               {QStringLiteral("dtvencimento"), QStringLiteral("Vencimento")},
                               {QStringLiteral("coddebito"), QStringLiteral("Lançamento")},
                               {QStringLiteral("fornecedor"), QStringLiteral("Fornecedor")},
                               {QStringLiteral("vlpago"), QStringLiteral("Valor"), kMoeda},
                               {QStringLiteral("historico"), QStringLiteral("Histórico")}});
    PageControl1->addTab(grdFaturamento, QStringLiteral("Faturamento"));
    PageControl1->addTab(grdPagas, QStringLiteral("Contas Pagas"));
    AdicionaNoCorpo(PageControl1);
    lblFaturamento = DeclaraTotal("lblFaturamento", QStringLiteral("Faturamento:"));
    lblPagamento = DeclaraTotal("lblPagamento", QStringLiteral("Pagamento:"));
    D1->setDate(Clock::today());
    D2->setDate(Clock::today());
    // Tabs count from 0, so the window opens on "Contas Pagas".
    PageControl1->setCurrentIndex(1);
    btnPesquisarClick();
}

// Reloads both grids and their totals. False means that no period could be read or that a query
// failed; Imprime then stops before printing anything.
bool TfrmMovPeriodo::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    // BETWEEN takes both ends, so a period of one day lists that day. The payments query is a
    // union of two halves, suppliers and employees, each with its own pair of placeholders: p + p
    // binds start, end, start, end. A union takes its field names from the first half, so an
    // employee's nome arrives as fornecedor, and the ORDER BY covers the two halves together.
    const QVariantList p{periodo->inicio, periodo->fim};
    try {
        // Instalments of orders only: no stand-alone titles, no billed
        // totals still waiting for their plan.
        grdFaturamento->carrega(QStringLiteral("SELECT cr.dtfaturamento, cr.dtvencimento, cr.codrec, cr.numped,"
                                               " c.cliente, m.moeda, IFNULL(cr.vlliq, 0) AS vlliq, cr.historico"
                                               " FROM contasreceber cr JOIN cadcliente c ON c.codcli = cr.codcli"
                                               " JOIN cadmoeda m ON m.codmoeda = cr.moeda"
                                               " WHERE cr.parcela > 0 AND cr.avulso = 'N'"
                                               " AND cr.dtfaturamento BETWEEN ? AND ?"
                                               " ORDER BY cr.dtfaturamento, cr.codrec"),
                                p);
        // Every payment is a line of its own, however alike two of them are.
        grdPagas->carrega(QStringLiteral("SELECT cp.dtpagamento, cp.dtvencimento, cp.coddebito, cp.Duplicata,"
                                         " f.fornecedor, IFNULL(cp.vlpago, 0) AS vlpago, cp.historico"
                                         " FROM contaspagar cp JOIN cadfornec f ON f.codfornec = cp.codfornec"
                                         " WHERE cp.dtpagamento BETWEEN ? AND ?"
                                         " UNION ALL SELECT cp.dtpagamento, cp.dtvencimento, cp.coddebito, cp.Duplicata,"
                                         " f.nome, IFNULL(cp.vlpago, 0), cp.historico"
                                         " FROM contaspagar cp JOIN cadfunc f ON f.codfunc = cp.codfunc"
                                         " WHERE cp.dtpagamento BETWEEN ? AND ?"
                                         " ORDER BY dtpagamento, coddebito"),
                          p + p);
    } catch (const Db::Error &erro) {
        Dialogs::error(erro.what());
        return false;
    }
    // Both sums read the rows just loaded, so they are taken only after the two queries have
    // succeeded.
    lblFaturamento->setText(FormatarCentavos(faturamento()));
    lblPagamento->setText(FormatarCentavos(pagamentos()));
    return true;
}

// Follows the last search, not dates typed since.
qint64 TfrmMovPeriodo::faturamento() const
{
    return SomaCentavos(grdFaturamento, QStringLiteral("vlliq"));
}

qint64 TfrmMovPeriodo::pagamentos() const
{
    return SomaCentavos(grdPagas, QStringLiteral("vlpago"));
}

// Adds up the listed lines in whole centavos, grouped by the text of the kind, so two kinds with
// the same name share one line. Lines of 10000 and 5000 centavos under one name give a single
// entry of 15000.
QList<QPair<QString, qint64>> TfrmMovPeriodo::resumoPorMoeda() const
{
    // QMap keeps its keys sorted, which is what puts the summary in order of name.
    QMap<QString, qint64> porMoeda;
    for (const QSqlRecord &r : grdFaturamento->modelo()->registros())
    {
        const QString moeda = r.value(QStringLiteral("moeda")).toString();
        // value() gives 0 for a kind not met before, so its first line starts the sum.
        porMoeda[moeda] = SomaCentavosChecada(porMoeda.value(moeda), CentavosDe(r.value(QStringLiteral("vlliq"))));
    }
    QList<QPair<QString, qint64>> resumo;
    for (auto i = porMoeda.cbegin(); i != porMoeda.cend(); ++i)
        resumo.append({i.key(), i.value()});
    return resumo;
}

void TfrmMovPeriodo::cabecalho(TextPrinter &rd, int pagina) const
{
    rd.impc(2, 48, QStringLiteral("Movimentações do Período"), kExpandido);
    rd.impc(3, 48, QStringLiteral("Período: ") + TextoPeriodo());
    rd.impd(3, 96, TextoPagina(QStringLiteral("   Página: "), pagina));   // at 100 " de n" fell off the paper
}

// Prints the billing, the payments and the summary, in that order, leaving out a list that is
// empty. Returns false, with nothing printed, when the search fails or both lists are empty.
bool TfrmMovPeriodo::Imprime(TextPrinter &rd)
{
    if (!btnPesquisarClick())
        return false;
    if (grdFaturamento->quantidade() == 0 && grdPagas->quantidade() == 0) {
        Dialogs::warning(QStringLiteral("Não há informações a serem processadas."), QStringLiteral("Atenção"));
        return false;
    }
    // Taken once here, so that the totals under the lists and the summary at the end use the same
    // figures.
    const qint64 faturado = faturamento();
    const qint64 pago = pagamentos();
    rd.setTitle(QStringLiteral("Movimentação do Período"));
    rd.setSemAcento(true);
    // The callback is set before abrir so that the first page gets its heading too. It holds rd by
    // reference and this by pointer, so both must outlive the printing.
    rd.setPageStart([this, &rd](int pagina) { cabecalho(rd, pagina); });
    // The amounts in their mask from 88, or wider (from 100.000.000,00 they
    // ran over the kind or the supplier) further left or narrower, the kind
    // (16 characters from 70) or the supplier (30 from 40) narrowing before
    // them; a total ends where its amounts do, narrowing after "Total:".
    ColunasDeValores faturados(rd, {{kColunaValor, 9}}, {}, 70 + 10 + 1);
    // The whole list is measured before any line is printed; otherwise a wide amount far down
    // would move a column already on paper. The 81 given as limit is the kind's column 70, 10
    // columns for its 16 characters at 20 cpi (16 * 12 / 20 = 9.6) and one blank.
    for (const QSqlRecord &r : grdFaturamento->modelo()->registros())
        faturados.mede(0, DinheiroDe(r, "vlliq"));
    ColunasDeValores pagos(rd, {{kColunaValor, 9}}, {}, 40 + 18 + 1);
    // The same for the payments: the limit of 59 is the supplier's column 40, 18 columns for 30
    // characters at 20 cpi (30 * 12 / 20 = 18) and one blank.
    for (const QSqlRecord &r : grdPagas->modelo()->registros())
        pagos.mede(0, DinheiroDe(r, "vlpago"));
    rd.abrir();
    LinhasRelatorio linhas(rd, 5, 63);
    // Closes a list with a dashed line and its sum, and stays on the line of the sum; the caller
    // moves on.
    auto total = [&](qint64 soma, const ColunasDeValores &valores) {
        rd.imp(LinhaAtual, 1, LinhaTracejada);
        linhas.proxima();
        rd.impf(LinhaAtual, 70, QStringLiteral("Total:"), kNegrito);
        // "Total:" fills columns 70 to 75 and 76 stays blank, so the sum may use 77 up to the end
        // of its amounts. With amounts ending at 96 that is 96 - 77 + 1 = 20 columns.
        rd.impdNaCaixa(LinhaAtual, valores.fim(0), valores.fim(0) - 77 + 1, FormatarCentavos(soma), kNegrito);
    };
    if (grdFaturamento->quantidade() > 0) {
        rd.impf(LinhaAtual, 1, QStringLiteral("Faturamento:"), kExpandido);
        linhas.proxima(2);
        // At 17 cpi the 11 letters of "Faturamento" take 11 * 12 / 17 = 7.8 columns, which leaves
        // a gap before column 10.
        const QList<QPair<int, QString>> cabecas = {{1, QStringLiteral("Faturamento")}, {10, QStringLiteral("Vencimento")},
                                                   {20, QStringLiteral("Lançamento")},  {30, QStringLiteral("Pedido")},
                                                   {40, QStringLiteral("Cliente")},     {70, QStringLiteral("Moeda")},
                                                   {90, QStringLiteral("Valor")}};
        // At 17 cpi: "Faturamento" is wider than the 9 columns before "Vencimento".
        for (const auto &[coluna, texto] : cabecas)
            rd.impf(LinhaAtual, coluna, texto, {.pitch = 17});
        linhas.proxima();
        rd.imp(LinhaAtual, 1, LinhaTracejada);
        linhas.proxima();
        for (const QSqlRecord &r : grdFaturamento->modelo()->registros()) {
            rd.imp(LinhaAtual, 1, FluxoCaixa::DataCurta(r.value(QStringLiteral("dtfaturamento"))));
            rd.imp(LinhaAtual, 10, FluxoCaixa::DataCurta(r.value(QStringLiteral("dtvencimento"))));
            rd.imp(LinhaAtual, 20, r.value(QStringLiteral("codrec")).toString());
            rd.imp(LinhaAtual, 30, r.value(QStringLiteral("numped")).toString());
            // Cut to 29, the name ends at column 68 and leaves 69 blank before the kind.
            rd.imp(LinhaAtual, 40, CortaEmColunas(r.value(QStringLiteral("cliente")).toString(), 29));
            // The kind ends before the widest amount.
            const QString moeda = CortaEmColunas(r.value(QStringLiteral("moeda")).toString(), 16);
            // sala gives the room from column 70 to the amounts, and the pitch is chosen for each
            // text, so a short kind need not narrow because a longer one does. The cast drops the
            // fraction, which errs towards less room.
            rd.impf(LinhaAtual, 70, moeda, {.pitch = PassoQueCabe(moeda, int(faturados.sala(70)))});
            faturados.imprime(rd, LinhaAtual, 0, DinheiroDe(r, "vlliq"));
            linhas.proxima();
        }
        total(faturado, faturados);
    }
    linhas.proxima(3);
    if (grdPagas->quantidade() > 0) {
        rd.impf(LinhaAtual, 1, QStringLiteral("Despesas:"), kExpandido);
        linhas.proxima(2);
        // These heads fit at the normal pitch: "Pagamento" has 9 letters and ends right before
        // column 10, and "Vencimento" fills 10 to 19.
        const QList<QPair<int, QString>> cabecas = {{1, QStringLiteral("Pagamento")},  {10, QStringLiteral("Vencimento")},
                                                   {20, QStringLiteral("Lançamento")}, {30, QStringLiteral("Duplicata")},
                                                   {40, QStringLiteral("Fornecedor")}, {90, QStringLiteral("Valor")}};
        for (const auto &[coluna, texto] : cabecas)
            rd.imp(LinhaAtual, coluna, texto);
        linhas.proxima();
        rd.imp(LinhaAtual, 1, LinhaTracejada);
        linhas.proxima();
        for (const QSqlRecord &r : grdPagas->modelo()->registros()) {
            rd.imp(LinhaAtual, 1, FluxoCaixa::DataCurta(r.value(QStringLiteral("dtpagamento"))));
            rd.imp(LinhaAtual, 10, FluxoCaixa::DataCurta(r.value(QStringLiteral("dtvencimento"))));
            rd.imp(LinhaAtual, 20, r.value(QStringLiteral("coddebito")).toString());
            // Nine columns from 30 end at 38, so 39 stays blank before the supplier.
            rd.imp(LinhaAtual, 30, CortaEmColunas(r.value(QStringLiteral("Duplicata")).toString(), 9));
            const QString fornecedor = CortaEmColunas(r.value(QStringLiteral("fornecedor")).toString(), 30);
            rd.impf(LinhaAtual, 40, fornecedor, {.pitch = PassoQueCabe(fornecedor, int(pagos.sala(40)))});
            pagos.imprime(rd, LinhaAtual, 0, DinheiroDe(r, "vlpago"));
            linhas.proxima();
        }
        total(pago, pagos);
    }
    linhas.proxima();
    rd.impf(LinhaAtual, 1, QStringLiteral("Resumo do Faturamento"), kNegrito);
    // Without billing the list is empty and only the heading above is printed.
    for (const auto &[moeda, soma] : resumoPorMoeda()) {
        linhas.proxima();
        rd.imp(LinhaAtual, 1, moeda);
        // The sums stay in centavos until here; the division turns 123456 into 1234.56 for the
        // mask.
        rd.impval(LinhaAtual, 40, kMoeda, soma / 100.0);
    }
    // The result is billing less payments and may be negative: 100000 billed and 150000 paid give
    // -50000 centavos, that is -500,00.
    const QList<QPair<QString, qint64>> resumo = {{QStringLiteral("Total Faturamento   :"), faturado},
                                                  {QStringLiteral("Despesas            :"), pago},
                                                  {QStringLiteral("Resultado do Período:"), faturado - pago}};
    for (const auto &[rotulo, valor] : resumo) {
        linhas.proxima(2);
        rd.impf(LinhaAtual, 1, rotulo, kNegrito);
        rd.impval(LinhaAtual, 40, kMoeda, valor / 100.0, kNegrito);
    }
    return true;
}
