/*
 * Lists and prints the receipts of a period, narrowed by customer name and by whether they are
 * settled, open or cancelled. The search builds one FROM and WHERE text and uses it for both the
 * list and the total, so the two cover the same receipts. It leaves the count and the total in
 * members that feed the labels and the foot of the printout. Printing runs the search again first
 * and goes on only if the period was accepted, then walks the rows held by the grid's model.
 */
#include "tfrmrelreciboavulsoquitado.h"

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
// The captions serve the radio group and the printed heading, and their index also picks the
// condition below, so an item added or moved here needs the same change in kCondicoes.
const QStringList kFiltros = {QStringLiteral("Quitados"), QStringLiteral("Não Quitados"), QStringLiteral("Todos"),
                              QStringLiteral("Cancelado")};
// The condition of each filter, in the order of kFiltros.
const QStringList kCondicoes = {QStringLiteral(" AND r.dtquitacao IS NOT NULL AND r.cancelado = 'N'"),
                                QStringLiteral(" AND r.dtquitacao IS NULL AND r.cancelado = 'N'"),
                                QStringLiteral(" AND r.cancelado = 'N'"), QStringLiteral(" AND r.cancelado = 'S'")};
} // namespace

TfrmRelReciboAvulsoQuitado::TfrmRelReciboAvulsoQuitado(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmRelReciboAvulsoQuitado"));
    setWindowTitle(QStringLiteral("Relação de Recibos Avulso"));
    resize(1100, 620);

    DeclaraPeriodo(QStringLiteral("Período:"), d1, "d1", d2, "d2");
    Edit1 = FiltroNome("Edit1", QStringLiteral("Digite o nome do cliente desejado:"));
    RadioGroup1 = FiltroOpcoes("RadioGroup1", QStringLiteral("Filtro:"), kFiltros, 4);
    // Index 1 is "Não Quitados", the same entry the search falls back on. It is set before the
    // first search, which reads it.
    RadioGroup1->setItemIndex(1);
    DBGrid1 = DeclaraLista("DBGrid1",
                           {{QStringLiteral("dtrecibo"), QStringLiteral("Faturamento")},
                            {QStringLiteral("dtquitacao"), QStringLiteral("Quitação")},
                            {QStringLiteral("codcliente"), QStringLiteral("Cód.Cli.")},
                            {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                            {QStringLiteral("fantasia"), QStringLiteral("Fantasia")},
                            {QStringLiteral("cidade"), QStringLiteral("Cidade")},
                            {QStringLiteral("bairro"), QStringLiteral("Bairro")},
                            {QStringLiteral("valor"), QStringLiteral("Valor"), QStringLiteral("##,##0.00")}});
    DBGrid1->setToolTip(
        QStringLiteral("Quando a linha estiver em vermelho é sinal que o recibo está em aberto em azul está cancelado."));
    // Cancelled wins over open.
    DBGrid1->setCores([](const QSqlRecord &r, int) {
        if (r.value(QStringLiteral("cancelado")).toString() == QLatin1String("S"))
            return ModeloLista::Cores{{}, QColor(Qt::blue)};
        if (r.value(QStringLiteral("dtquitacao")).isNull())
            return ModeloLista::Cores{{}, QColor(Qt::red)};
        // What remains is settled and not cancelled, and keeps the default colours.
        return ModeloLista::Cores{};
    });
    lblQuantidade = DeclaraTotal("lblQuantidade", QStringLiteral("Quantidade:"));
    lblTotal = DeclaraTotal("lblTotal", QStringLiteral("Total:"));

    const QDate hoje = Clock::today();
    // From the first of the current month to today: opened on 17/05, the period is 01/05 to 17/05.
    // The dates must be in place before the search that ends the constructor.
    d1->setDate(QDate(hoje.year(), hoje.month(), 1));
    d2->setDate(hoje);
    btnPesquisarClick();
}

// Returns false only when the period is refused, and then the list, the labels and the stored
// totals stay as they were. Imprime relies on this result to stop.
bool TfrmRelReciboAvulsoQuitado::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    // The inner join with reciboitens leaves out a receipt that has no item. The text holds three
    // placeholders, filled by `valores` in the same order: start, end, name pattern. The escape
    // clause has to follow LIKE ? directly, before the condition is added. With no option selected
    // the index is out of range and value() falls back to the open receipts.
    const QString filtro = QStringLiteral(" FROM recibo r JOIN cadcliente cl ON cl.codcli = r.codcliente"
                                          " JOIN reciboitens i ON i.codrecibo = r.codrecibo"
                                          " WHERE r.dtrecibo BETWEEN ? AND ? AND cl.cliente LIKE ?")
                           + QLatin1String(kLikeEscape) + kCondicoes.value(RadioGroup1->itemIndex(), kCondicoes.at(1));
    const QVariantList valores{periodo->inicio, periodo->fim, PadraoPrefixo(Edit1->text())};
    // The join yields one row an item, and GROUP BY folds them into one a receipt: items of 10,00
    // and 15,50 give a single row with valor 25,50. The codrecibo in ORDER BY keeps receipts of
    // the same day in a steady order.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT r.codrecibo, r.codcliente, r.dtquitacao, r.dtrecibo, cl.cliente,"
                                           " r.cancelado, cl.fantasia, ")
                                + Db::somaExata(QStringLiteral("i.total"))
                                + QStringLiteral(" AS valor, cl.cidade, cl.bairro")
                                + filtro
                                + QStringLiteral(" GROUP BY r.codrecibo ORDER BY r.dtrecibo, r.codrecibo"),
                            valores);
    // Counts receipts, not items, because the rows are already grouped: a receipt with three items
    // adds 1.
    m_quantidade = DBGrid1->modelo()->registros().size();
    // The receipts' lines summed in centavos on the server: the list shows
    // one row a receipt.
    const SomaDinheiro total(Db::somaEmCentavos(QStringLiteral("i.total"), filtro, valores));
    m_total = total.reais();
    lblQuantidade->setText(QString::number(m_quantidade));
    lblTotal->setText(total.texto());
    return true;
}

void TfrmRelReciboAvulsoQuitado::cabecalho(TextPrinter &rd, int pagina) const
{
    rd.impc(1, 48, windowTitle(), TextStyle{0, false, false, false, true});
    rd.impc(2, 48, QStringLiteral("Período: ") + TextoPeriodo(), TextStyle{12});
    rd.impc(3, 48, QStringLiteral("Filtro: ") + kFiltros.value(RadioGroup1->itemIndex()),
            TextStyle{12, true, true});
    ImprimeADireita(rd, 1, 96, 17, {TextoPagina(QStringLiteral("Página: "), pagina), TextoImpressoEm(), TextoImpressoPor()});
    // These columns must stay equal to the ones Imprime uses for the values, or the headings no
    // longer stand over their data.
    const QList<QPair<int, QString>> cabecas = {{1, QStringLiteral("Recibo")},   {15, QStringLiteral("Data")},
                                               {25, QStringLiteral("Cliente")}, {50, QStringLiteral("Fantasia")},
                                               {75, QStringLiteral("Cidade")},  {90, QStringLiteral("Valor")}};
    for (const auto &[coluna, texto] : cabecas)
        rd.impf(4, coluna, texto, k17);
}

bool TfrmRelReciboAvulsoQuitado::Imprime(TextPrinter &rd)
{
    // Searching again brings the rows and totals in line with the filters as they stand now, which
    // the heading also reads.
    if (!btnPesquisarClick())
        return false;
    LinhaTracejada = QString(95, QLatin1Char('-'));
    rd.setTitle(windowTitle());
    rd.setSemAcento(true);
    // Set before abrir(), so the heading is in place when printing starts.
    rd.setPageStart([this, &rd](int pagina) { cabecalho(rd, pagina); });
    rd.abrir();
    LinhasRelatorio linhas(rd, 5, 63);
    for (const QSqlRecord &r : DBGrid1->modelo()->registros()) {
        rd.impf(LinhaAtual, 1, r.value(QStringLiteral("codrecibo")).toString(), k17);
        rd.impf(LinhaAtual, 15, TextoData(r.value(QStringLiteral("dtrecibo"))), k17);
        // Code and name share one column and are cut together to 30, to keep clear of the next
        // column at 50. The code comes first, so the cut falls on the name.
        rd.impf(LinhaAtual, 25,
                CortaEmColunas(r.value(QStringLiteral("codcliente")).toString() + QStringLiteral(" - ")
                                   + r.value(QStringLiteral("cliente")).toString(),
                               30),
                k17);
        rd.impf(LinhaAtual, 50, CortaEmColunas(r.value(QStringLiteral("fantasia")).toString(), 30), k17);
        rd.impf(LinhaAtual, 75, CortaEmColunas(r.value(QStringLiteral("cidade")).toString(), 15), k17);
        rd.impval(LinhaAtual, 90, QStringLiteral("##,##0.00"), r.value(QStringLiteral("valor")).toDouble(), k17);
        // Advanced once after the data and once after the dashes, so a receipt takes two lines:
        // the first is on 5 with its rule on 6, the second on 7.
        linhas.proxima();
        rd.imp(LinhaAtual, 1, LinhaTracejada);
        linhas.proxima();
    }
    rd.impf(LinhaAtual, 1, QStringLiteral("Quantidade:"), k17Negrito);
    // The "00" mask pads to two digits: 7 receipts print as 07. Both figures are the ones the
    // search stored, so paper and screen agree.
    rd.impd(LinhaAtual, 21, FormatFloat(QStringLiteral("00"), m_quantidade), k17);
    rd.impf(LinhaAtual, 75, QStringLiteral("Total:"), k17);
    rd.impval(LinhaAtual, 90, QStringLiteral("##,##0.00"), m_total, k17Negrito);
    return true;
}
