/*
 * Turns the choices on the screen into one SQL filter over the card titles in contasreceber and
 * loads two grids from it: the titles themselves and their sums per card kind. Both queries share
 * the same filter and bound values, so the summary covers the same conditions as the list. Only
 * fixed fragments picked by the radio groups are joined into the SQL; the dates and the typed text
 * go in as parameters. The constructor builds the widgets first and ends with RadioGroup3Click,
 * which sets the search label and runs the first search.
 */
#include "tfrmrelacaocartaocredito.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/like.h"
#include "shell/maskeddateedit.h"
#include "shell/grupoopcoes.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Each caption selects its own date column.
const QStringList kDatasCartao = {QStringLiteral("c.dtfaturamento"), QStringLiteral("c.dtvencimento")};
const QStringList kSituacoesCartao = {QStringLiteral(" AND c.dtquitacao IS NOT NULL"), QStringLiteral(" AND c.dtquitacao IS NULL"),
                                QString()};
// Same order as the captions of RadioGroup3 and as the labels in RadioGroup3Click; the three must
// be changed together.
const QStringList kCampos = {QStringLiteral("cl.cliente"), QStringLiteral("c.numerodocumento"), QStringLiteral("c.autorizacao")};

} // namespace

TfrmRelacaoCartaoCredito::TfrmRelacaoCartaoCredito(QWidget *owner) : TfrmRelatorioModelo(owner, Pesquisar | Sair)
{
    setObjectName(QStringLiteral("frmRelacaoCartaoCredito"));
    setWindowTitle(QStringLiteral("Relação de Cartões de Crédito"));
    resize(1150, 660);

    DeclaraPeriodo(QStringLiteral("Período:"), edtPeriodo1, "edtPeriodo1", edtPeriodo2, "edtPeriodo2");
    RadioGroup1 = FiltroOpcoes("RadioGroup1", QStringLiteral("Filtro:"),
                               {QStringLiteral("Dt. Faturamento"), QStringLiteral("Dt. Vencimento")}, 2);
    RadioGroup2 = FiltroOpcoes("RadioGroup2", QStringLiteral("Filtro2:"),
                               {QStringLiteral("Quitados"), QStringLiteral("Em Aberto"), QStringLiteral("Todos")}, 3);
    RadioGroup2->setItemIndex(2);
    RadioGroup3 = FiltroOpcoes("RadioGroup3", QStringLiteral("Pesquisar por:"),
                               {QStringLiteral("Cliente"), QStringLiteral("Documento"), QStringLiteral("Autorização")}, 3,
                               Busca::Manual);
    // The click goes through RadioGroup3Click and not straight to the search, because the label
    // has to change along with the searched column.
    connect(RadioGroup3, &GrupoOpcoes::clicked, this, [this] { RadioGroup3Click(); });
    // The caption of the search field follows the kind chosen in RadioGroup3.
    lblPesquisa = new QLabel(Panel1);
    lblPesquisa->setObjectName(QStringLiteral("lblPesquisa"));
    AdicionaNaBarra(lblPesquisa);
    // Created without a caption of its own: lblPesquisa, added to the bar just before, takes that
    // place.
    Edit1 = FiltroNome("Edit1", QString());

    // The field names must match the columns and aliases of the SELECT in btnPesquisarClick;
    // "total" exists only there, as a computed alias.
    DBGrid1 = DeclaraLista("DBGrid1",
                           {{QStringLiteral("dtfaturamento"), QStringLiteral("Faturamento")},
                            {QStringLiteral("dtvencimento"), QStringLiteral("Vencimento")},
                            {QStringLiteral("moeda"), QStringLiteral("Moeda")},
                            {QStringLiteral("codcli"), QStringLiteral("Cod.Cliente")},
                            {QStringLiteral("cliente"), QStringLiteral("Cliente")},
                            {QStringLiteral("numerodocumento"), QStringLiteral("Documento")},
                            {QStringLiteral("autorizacao"), QStringLiteral("Autorização")},
                            {QStringLiteral("txadministrativa"), QStringLiteral("Taxa"), QStringLiteral("##,##0.00")},
                            {QStringLiteral("vlliq"), QStringLiteral("Vl Liquido"), QStringLiteral("##,##0.00")},
                            {QStringLiteral("total"), QStringLiteral("Vl Receber"), QStringLiteral("##,##0.00")}},
                           3);
    AdicionaNoCorpo(new QLabel(QStringLiteral("Valores Sintéticos:"), Panel2), 0);
    // One line per card kind. Its fee is the highest among the kind's titles (MAX in the query),
    // while the two amounts are sums.
    DBGrid2 = DeclaraLista("DBGrid2",
                           {{QStringLiteral("moeda"), QStringLiteral("Moeda")},
                            {QStringLiteral("txadministrativa"), QStringLiteral("Taxa"), QStringLiteral("##,##0.00")},
                            {QStringLiteral("vlliq"), QStringLiteral("Vl Liquido"), QStringLiteral("##,##0.00")},
                            {QStringLiteral("total"), QStringLiteral("Vl Receber"), QStringLiteral("##,##0.00")}});

    // The period must be filled before the first search reads it. On 30 June it runs from 1 May to
    // 30 June.
    const QDate hoje = Clock::today();
    edtPeriodo1->setDate(hoje.addDays(-60));
    edtPeriodo2->setDate(hoje);
    RadioGroup3Click();
}

void TfrmRelacaoCartaoCredito::RadioGroup3Click()
{
    static const QStringList rotulos = {QStringLiteral("Digite o Nome do Cliente:"),
                                        QStringLiteral("Digite o Número do Documento:"),
                                        QStringLiteral("Digite o Número da Autorização:")};
    static const QStringList cores = {QStringLiteral("black"), QStringLiteral("red"), QStringLiteral("blue")};
    // With no button chosen the index is -1 and becomes 0, the customer name; btnPesquisarClick
    // clamps the same way, so label and searched column stay in step.
    const int i = std::clamp(RadioGroup3->itemIndex(), 0, 2);
    lblPesquisa->setText(rotulos.at(i));
    lblPesquisa->setStyleSheet(QStringLiteral("color: %1").arg(cores.at(i)));
    btnPesquisarClick();
}

// False means that the period was refused and both grids keep their former rows. True says only
// that the searches were started with a valid period, not that they found or loaded anything.
bool TfrmRelacaoCartaoCredito::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    const QString data = kDatasCartao.at(std::clamp(RadioGroup1->itemIndex(), 0, 1));
    // Titles whose current kind is a card: one settled on the card screen
    // carries the cash kind afterwards and leaves the list.
    const QString filtro = QStringLiteral(" FROM contasreceber c JOIN cadmoeda m ON m.codmoeda = c.moeda"
                                          " JOIN cadcliente cl ON cl.codcli = c.codcli"
                                          " WHERE m.tipo = 'CC' AND ")
                           + data + QStringLiteral(" BETWEEN ? AND ?") + kSituacoesCartao.value(RadioGroup2->itemIndex())
                           + QStringLiteral(" AND ") + kCampos.at(std::clamp(RadioGroup3->itemIndex(), 0, 2))
                           + QStringLiteral(" LIKE ?") + QLatin1String(kLikeEscape);
    // In the order of the placeholders in the filter: start, end, then the prefix pattern for the
    // LIKE.
    const QVariantList valores{periodo->inicio, periodo->fim, PadraoPrefixo(Edit1->text())};
    // The amount to receive is truncated per title, not rounded: 33.33 with a fee of 2.5 gives
    // 32.49675, shown as 32.49. The summary sums these truncated amounts, so two such titles give
    // 64.98, where the fee taken from their sum of 66.66 would give 64.99.
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT cl.cliente, c.codcli, m.codmoeda, c.codrec, m.moeda, c.dtfaturamento,"
                                           " c.dtvencimento, c.txadministrativa, c.vlliq, c.numerodocumento, c.autorizacao,"
                                           " TRUNCATE(c.vlliq * ((100 - c.txadministrativa) / 100), 2) AS total")
                                + filtro + QStringLiteral(" ORDER BY ") + data + QStringLiteral(", c.codrec"),
                            valores);
    // The synthetic values are summed from the lines above, as they show them.
    DBGrid2->carregaOuAvisa(QStringLiteral("SELECT m.moeda, MAX(c.txadministrativa) AS txadministrativa, ")
                                + Db::somaExata(QStringLiteral("c.vlliq")) + QStringLiteral(" AS vlliq, ")
                                + Db::somaExata(QStringLiteral("TRUNCATE(c.vlliq * ((100 - c.txadministrativa) / 100), 2)"))
                                + QStringLiteral(" AS total")
                                + filtro + QStringLiteral(" GROUP BY m.codmoeda, m.moeda ORDER BY m.moeda"),
                            valores);
    return true;
}
