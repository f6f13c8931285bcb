/*
 * Lists the titles settled between two dates for customers matching a typed name, shows their
 * total and prints the same rows as a paged report. Screen and paper share one search: it fills
 * the grid and m_total, and the printing then reads both back instead of querying again. The
 * search therefore has to succeed before anything is printed.
 */
#include "tfrmtitulosliquidadosperiodo.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/estilos.h"
#include "platform/like.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/maskeddateedit.h"
#include "platform/textointeiro.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {
} // namespace

TfrmTitulosLiquidadosPeriodo::TfrmTitulosLiquidadosPeriodo(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmTitulosLiquidadosPeriodo"));
    setWindowTitle(QStringLiteral("Títulos Liquidados por Período"));
    resize(1100, 600);

    DeclaraPeriodo(QStringLiteral("Período de Pagamento:"), edtDt1, "edtDt1", edtDt2, "edtDt2", Busca::Automatica);
    Edit1 = FiltroNome("Edit1", QStringLiteral("Digite no nome do cliente desejado:"));
    DBGrid1 = DeclaraLista("DBGrid1",
                           {{QStringLiteral("dtquitacao"), QStringLiteral("Quitação")},
                            {QStringLiteral("moeda"), QStringLiteral("Forma")},
                            {QStringLiteral("vlliq"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                            {QStringLiteral("codcli"), QStringLiteral("Cód.Cliente")},
                            {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                            {QStringLiteral("numped"), QStringLiteral("Pedido")},
                            {QStringLiteral("avulso"), QStringLiteral("Avulso")},
                            {QStringLiteral("historico"), QStringLiteral("Histórico")}});
    lblTotal = DeclaraTotal("lblTotal", QStringLiteral("Total do Período:"));

    // Today is read once so both ends come from the same day. With 31 March as today the period
    // starts on 1 March, and since the query includes both ends it covers 31 days. The search
    // comes last because it reads the fields and fills the grid and label created above.
    const QDate hoje = Clock::today();
    edtDt1->setDate(hoje.addDays(-30));
    edtDt2->setDate(hoje);
    btnPesquisarClick();
}

// Returns false on a refused period before touching the grid, the label or m_total. The inner
// joins drop a title whose customer or original payment kind has no row, and one with a null
// dtquitacao never matches BETWEEN.
bool TfrmTitulosLiquidadosPeriodo::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    // The kind shown is the one the title was created with.
    const QString filtro = QStringLiteral(" FROM contasreceber c JOIN cadcliente cl ON cl.codcli = c.codcli"
                                          " JOIN cadmoeda m ON m.codmoeda = c.moedaorig"
                                          " WHERE c.dtquitacao BETWEEN ? AND ? AND cl.cliente LIKE ?")
                           + QLatin1String(kLikeEscape);
    // Bound by position: start, end, then the name pattern, in the order of the question marks in
    // the filter.
    const QVariantList valores{periodo->inicio, periodo->fim, PadraoPrefixo(Edit1->text())};
    // codrec settles the order of titles paid on the same day.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT c.dtquitacao, c.codcli, cl.cliente, c.avulso, c.numped,"
                                           " c.moedaorig, m.moeda, c.vlliq, c.historico")
                                + filtro + QStringLiteral(" ORDER BY c.dtquitacao, c.codrec"),
                            valores);
    // Summed from the loaded rows rather than by a second query, so the total covers what the list
    // holds.
    const SomaDinheiro total = SomaDaColuna(DBGrid1, QStringLiteral("vlliq"));
    m_total = total.reais();
    lblTotal->setText(total.texto());
    return true;
}

void TfrmTitulosLiquidadosPeriodo::cabecalho(TextPrinter &rd, int pagina) const
{
    rd.impc(1, 48, QStringLiteral("Relação de Títulos Recebidos"), TextStyle{0, false, false, false, true});
    rd.impc(2, 48, QStringLiteral("Período: ") + TextoPeriodo(), TextStyle{12});
    // "Impresso por:" on line 3, the page and the time above it: on line 1
    // a long login ran into the expanded title (columns 20 to 76).
    ImprimeADireita(rd, 1, 96, 17,
                    {QStringLiteral("   ") + TextoPagina(QStringLiteral("Página: "), pagina),
                     QStringLiteral("   ") + TextoImpressoEm(), TextoImpressoPor()});
    // These columns repeat the ones used for the rows in Imprime; move both together.
    const QList<QPair<int, QString>> cabecas = {{1, QStringLiteral("Data")},     {10, QStringLiteral("Pedido")},
                                               {20, QStringLiteral("Cliente")}, {55, QStringLiteral("Forma de Pagamento")},
                                               {75, QStringLiteral("Avulso")},  {90, QStringLiteral("Valor")}};
    for (const auto &[coluna, texto] : cabecas)
        rd.impf(4, coluna, texto, k17);
    rd.imp(5, 1, LinhaTracejada);
}

bool TfrmTitulosLiquidadosPeriodo::Imprime(TextPrinter &rd)
{
    {
        // Clearing the name would otherwise emit the field's change signals; the block ends before
        // the explicit search below.
        const QSignalBlocker semBusca(Edit1);
        Edit1->clear();
    }
    // A refused period stops here before the printer is opened, though the name has already been
    // emptied.
    if (!btnPesquisarClick())
        return false;
    // Must be set before the first heading is drawn, since cabecalho prints it.
    LinhaTracejada = QString(96, QLatin1Char('-'));
    rd.setTitle(QStringLiteral("Relação de Títulos Recebidos"));
    rd.setSemAcento(true);
    // Registered before abrir() so the first page can get its heading too. The lambda keeps a
    // reference to rd and the form's pointer, so it is valid only while both exist.
    rd.setPageStart([this, &rd](int pagina) { cabecalho(rd, pagina); });
    rd.abrir();
    LinhasRelatorio linhas(rd, 6, 63);
    for (const QSqlRecord &r : DBGrid1->modelo()->registros()) {
        rd.impf(LinhaAtual, 1, TextoData(r.value(QStringLiteral("dtquitacao"))), k17);
        rd.impf(LinhaAtual, 10, r.value(QStringLiteral("numped")).toString(), k17);
        // Cut to 30 so a long name stays clear of the payment kind at column 55.
        rd.impf(LinhaAtual, 20, CortaEmColunas(r.value(QStringLiteral("cliente")).toString(), 30), k17);
        rd.impf(LinhaAtual, 55, CortaEmColunas(r.value(QStringLiteral("moeda")).toString(), 10), k17);
        rd.impf(LinhaAtual, 75, r.value(QStringLiteral("avulso")).toString(), k17);
        rd.impval(LinhaAtual, 90, QStringLiteral("##,##0.00"), r.value(QStringLiteral("vlliq")).toDouble(), k17);
        linhas.proxima();
    }
    // With no rows the loop is skipped, and the dashes and the total still print.
    rd.imp(LinhaAtual, 1, LinhaTracejada);
    linhas.proxima();
    rd.impf(LinhaAtual, 70, QStringLiteral("Total: "), k17Negrito);
    rd.impval(LinhaAtual, 90, QStringLiteral("##,##0.00"), m_total, k17Negrito);
    return true;
}
