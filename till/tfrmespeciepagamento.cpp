/*
 * Lists the receivables billed in a period, narrowed by customer name and by FormaPag, shows their
 * total and prints them as a text report. The constructor declares the filters, the grid and the
 * total, then runs a first search. btnPesquisarClick is the only loader: Imprime calls it again
 * and walks the rows it left in the grid, so screen and paper come from one query. cabecalho is
 * called back by the printer when a page starts, and its columns must agree with those Imprime
 * writes to.
 */
#include "tfrmespeciepagamento.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/estilos.h"
#include "platform/like.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/maskeddateedit.h"
#include "shell/grupoopcoes.h"
#include "platform/textointeiro.h"

#include <QLabel>
#include <QLineEdit>

namespace {
// "Avista", "Aprazo"; "Todos" has no condition.
const QStringList kFormas = {QStringLiteral("A"), QStringLiteral("P"), QString()};
} // namespace

TfrmEspeciePagamento::TfrmEspeciePagamento(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmEspeciePagamento"));
    setWindowTitle(QStringLiteral("Relaçaõ de Contas a Receber por Espécie de Pagamento"));
    resize(1150, 620);

    DeclaraPeriodo(QStringLiteral("Data de Faturamento:"), d1, "d1", d2, "d2");
    Edit1 = FiltroNome("Edit1", QStringLiteral("Digite o nome do cliente:"));
    RadioGroup1 = FiltroOpcoes("RadioGroup1", QStringLiteral("Filtro:"),
                               {QStringLiteral("Avista"), QStringLiteral("Aprazo"), QStringLiteral("Todos")}, 3);
    RadioGroup1->setItemIndex(2);
    DBGrid1 = DeclaraLista("DBGrid1",
                           {{QStringLiteral("codcli"), QStringLiteral("Código")},
                            {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                            {QStringLiteral("codrec"), QStringLiteral("Lanc.")},
                            {QStringLiteral("comanda"), QStringLiteral("Comanda")},
                            {QStringLiteral("numped"), QStringLiteral("Pedido")},
                            {QStringLiteral("parcela"), QStringLiteral("Parc.")},
                            {QStringLiteral("vlliq"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")},
                            {QStringLiteral("dtfaturamento"), QStringLiteral("Faturamento")},
                            {QStringLiteral("dtvencimento"), QStringLiteral("Vencimento")},
                            {QStringLiteral("dtquitacao"), QStringLiteral("Quitação")},
                            {QStringLiteral("FormaPag"), QStringLiteral("Esp.")},
                            {QStringLiteral("moeda"), QStringLiteral("Forma Pagmento")}});
    lblTotal = DeclaraTotal("lblTotal", QStringLiteral("Total:"));

    const QDate hoje = Clock::today();
    // BETWEEN takes in both ends, so sixty days back up to today covers 61 days of billing.
    d1->setDate(hoje.addDays(-60));
    d2->setDate(hoje);
    // Comes last because the search reads the filters and writes to the grid and lblTotal, which
    // must all exist by then.
    btnPesquisarClick();
}

// Returns false only when LePeriodo yields no period; the grid and the total then keep their
// earlier content. True does not mean that rows were found.
bool TfrmEspeciePagamento::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    // The kind shown is the one the title was created with.
    QString filtro = QStringLiteral(" FROM contasreceber c JOIN cadcliente cl ON cl.codcli = c.codcli"
                                    " JOIN cadmoeda m ON m.codmoeda = c.moedaorig"
                                    " WHERE cl.cliente LIKE ?")
                     + QLatin1String(kLikeEscape) + QStringLiteral(" AND c.dtfaturamento BETWEEN ? AND ?");
    QVariantList valores{PadraoPrefixo(Edit1->text()), periodo->inicio, periodo->fim};
    // value() gives an empty string for an index out of range, so a group with nothing chosen (-1)
    // lists every kind instead of failing.
    const QString forma = kFormas.value(RadioGroup1->itemIndex());
    if (!forma.isEmpty()) {
        filtro += QStringLiteral(" AND c.FormaPag = ?");
        valores << forma;
    }
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT c.codcli, cl.cliente, c.codrec, c.comanda, c.numped, c.parcela, c.vlliq,"
                                           " c.dtfaturamento, c.dtvencimento, c.dtquitacao, c.FormaPag, m.moeda")
                                + filtro + QStringLiteral(" ORDER BY c.dtfaturamento, c.codrec"),
                            valores);
    // Summed from the rows in the grid rather than by a second query, so the total belongs to the
    // lines on screen. The label and m_total come from the same sum.
    const SomaDinheiro total = SomaDaColuna(DBGrid1, QStringLiteral("vlliq"));
    m_total = total.reais();
    lblTotal->setText(total.texto());
    return true;
}

// Fills rows 1 to 5 of each page; the body starts at row 6. It draws LinhaTracejada, so Imprime
// has to set that before the first page begins.
void TfrmEspeciePagamento::cabecalho(TextPrinter &rd, int pagina) const
{
    rd.impc(1, 48, QStringLiteral("Relação de C. Receber por Espécie de Pagamento"), TextStyle{0, false, false, false, true});
    rd.impc(2, 48, QStringLiteral("Período: ") + TextoPeriodo(), k17);
    // Under the title: expanded, the title takes columns 2 to 93 of line 1.
    rd.impd(2, 96, TextoPagina(QStringLiteral("Página "), pagina), TextStyle{20});
    // Each number is the column where Imprime starts the matching field; a column moved here has
    // to be moved there too.
    const QList<QPair<int, QString>> cabecas = {{1, QStringLiteral("Faturamento")}, {10, QStringLiteral("Código")},
                                               {20, QStringLiteral("Cliente")},     {50, QStringLiteral("Vencimento")},
                                               {60, QStringLiteral("Quitação")},    {70, QStringLiteral("Espécie")},
                                               {80, QStringLiteral("Valor")}};
    for (const auto &[coluna, texto] : cabecas)
        rd.impf(4, coluna, texto, k17);
    rd.imp(5, 1, LinhaTracejada);
}

// Searches again first, so the paper follows the filters as they stand now and not an older list.
// An unusable period ends it before the printer is touched.
bool TfrmEspeciePagamento::Imprime(TextPrinter &rd)
{
    if (!btnPesquisarClick())
        return false;
    LinhaTracejada = QString(96, QLatin1Char('-'));
    rd.setTitle(QStringLiteral("Relação de C. Receber por Espécie de Pagamento"));
    rd.setSemAcento(true);
    // Registered before abrir(), so the heading is in place when the first page begins.
    rd.setPageStart([this, &rd](int pagina) { cabecalho(rd, pagina); });
    rd.abrir();
    // Row 6 is the one just below the dashed line that cabecalho draws on row 5.
    LinhasRelatorio linhas(rd, 6, 63);
    for (const QSqlRecord &r : DBGrid1->modelo()->registros()) {
        rd.impf(LinhaAtual, 1, TextoData(r.value(QStringLiteral("dtfaturamento"))), k17);
        rd.impf(LinhaAtual, 10, r.value(QStringLiteral("codcli")).toString(), k17);
        // The name starts at column 20 and the due date at 50, so 30 columns is the most it can
        // take without running into the date.
        rd.impf(LinhaAtual, 20, CortaEmColunas(r.value(QStringLiteral("cliente")).toString(), 30), k17);
        rd.impf(LinhaAtual, 50, TextoData(r.value(QStringLiteral("dtvencimento"))), k17);
        rd.impf(LinhaAtual, 60, TextoData(r.value(QStringLiteral("dtquitacao"))), k17);
        rd.impf(LinhaAtual, 70, r.value(QStringLiteral("FormaPag")).toString(), k17);
        rd.impval(LinhaAtual, 80, QStringLiteral("##,##0.00"), r.value(QStringLiteral("vlliq")).toDouble(), k17);
        // Moves on only once the seven fields are written, since they all share the same
        // LinhaAtual.
        linhas.proxima();
    }
    return true;
}
