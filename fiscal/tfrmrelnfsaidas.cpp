/*
 * Lists, totals and prints the exit notes of a period that were not cancelled. The constructor
 * builds the screen and ends with a first search; btnPesquisarClick then fills the grid and
 * m_resumo from one shared FROM/WHERE text plus the condition of the chosen filter. Imprime runs
 * that search again before it prints, so the paper follows what the period and filter boxes say at
 * that moment, and both rows and totals come from the grid's records.
 */
#include "tfrmrelnfsaidas.h"

#include "notaalteravel.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/estilos.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"
#include "platform/textointeiro.h"

#include <QLabel>
#include <QSet>
namespace {


// The printed title of each "Filtros:" item.
const char *const kTitulosNotas[] = {"Notas de Vendas", "Notas de Serviços", "Todas as Notas",
                                     "Todas as Notas (EXCETO DE SERVIÇOS)"};

// The condition of each "Filtros:" item: sales, services, all, all but
// services. A service note is one by its kind.
QString FiltroNotas(int item)
{
    // The alias "n" given here has to be the one kNotas gives nfsaidas, since this condition is
    // appended to that text.
    const QString servico = SqlEspecieNota(QStringLiteral("n"), EspecieNota::Servico);
    switch (item) {
    case 0:
        return QStringLiteral(" AND n.cfop IN ('5403','6403','5101','5102','6101','6102') AND NOT ") + servico;
    case 1:
        return QStringLiteral(" AND ") + servico;
    case 3:
        return QStringLiteral(" AND NOT ") + servico;
    default:
        return {};
    }
}

// The two marks take the start and the end of the period, in that order. The text ends inside its
// WHERE, so whatever follows must start with " AND" or " ORDER BY". The inner join leaves out a
// note whose customer is not in cadcliente, from the list and the totals alike.
const QString kNotas = QStringLiteral(" FROM nfsaidas n JOIN cadcliente cl ON cl.codcli = n.codcli"
                                      " WHERE n.EntSai = 'SAIDA' AND n.dtcancel IS NULL AND n.dtemissao BETWEEN ? AND ?");

} // namespace

TfrmRelNFSaidas::TfrmRelNFSaidas(QWidget *owner) : TfrmRelatorioModelo(owner)
{
    setObjectName(QStringLiteral("frmRelNFSaidas"));
    setWindowTitle(QStringLiteral("Relação de Notas de Saídas"));
    resize(1000, 620);

    DeclaraPeriodo(QStringLiteral("Período:"), d1, "d1", d2, "d2");
    RadioGroup1 = FiltroOpcoes("RadioGroup1", QStringLiteral("Filtros:"),
                               {QStringLiteral("Somente Vendas"), QStringLiteral("Somente Serviços"), QStringLiteral("Todas"),
                                QStringLiteral("Todas Exceto Serviços")},
                               2);
    // Filter and dates are set before the search that closes the constructor, because
    // btnPesquisarClick reads them from the boxes.
    RadioGroup1->setItemIndex(2);
    DBGrid1 = DeclaraLista("DBGrid1", ColunasNotasSaida());
    lblQtde = DeclaraTotal("lblQtde", QStringLiteral("Quantidade:"));
    lblTotalProdutos = DeclaraTotal("lblTotalProdutos", QStringLiteral("Total Produtos:"));
    lblTotalNotas = DeclaraTotal("lblTotalNotas", QStringLiteral("Total Notas....:"));

    const QDate hoje = Clock::today();
    // Both ends count: opened on 31 March, the period runs from 1 to 31 March.
    d1->setDate(hoje.addDays(-30));
    d2->setDate(hoje);
    btnPesquisarClick();
}

// Returns false when the period cannot be read, before the grid or the totals are touched; Imprime
// then prints nothing.
bool TfrmRelNFSaidas::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    const QVariantList valores{periodo->inicio, periodo->fim};
    // The clamp turns "no item chosen" (-1) into item 0. The page head clamps the same way, which
    // keeps its title in step with this condition and its index inside kTitulosNotas.
    const QString filtro = FiltroNotas(std::clamp(RadioGroup1->itemIndex(), 0, 3));
    DBGrid1->carregaOuAvisa(QStringLiteral("SELECT n.numtranssaida, n.numnota, n.serie, n.cfop, n.dtemissao, n.vlprod,"
                                           " n.vlnota, n.tipo, n.codcli, cl.cliente")
                                + kNotas + filtro + QStringLiteral(" ORDER BY n.dtemissao, n.numnota, n.numtranssaida"),
                            valores);
    // The totals are those of the notes listed, summed in centavos; a CFOP
    // is totalled when the CFOP table has it.
    QSet<QString> cfops;
    for (const QSqlRecord &c : Db::rows(QStringLiteral("SELECT DISTINCT n.cfop") + kNotas + filtro
                                            + QStringLiteral(" AND n.cfop IN (SELECT cfop FROM cadcfop)"),
                                        valores))
        cfops.insert(c.value(0).toString());
    // Summed from the records the grid holds, not by a second query, so the totals belong to the
    // rows on show.
    m_resumo = SomaNotas(DBGrid1->modelo()->registros(), QStringLiteral("vlprod"), QStringLiteral("vlnota"), cfops);
    lblQtde->setText(QString::number(m_resumo.quantidade));
    lblTotalProdutos->setText(FormatarCentavos(m_resumo.vlprod));
    lblTotalNotas->setText(FormatarCentavos(m_resumo.vlnota));
    return true;
}

void TfrmRelNFSaidas::cabecalho(TextPrinter &rd) const
{
    rd.impc(1, 46, QStringLiteral("Relação de Notas Fiscais de Saídas"), TextStyle{12});
    rd.impc(2, 46, QStringLiteral("Período:") + TextoPeriodo(), TextStyle{12});
    rd.impc(3, 46, QString::fromUtf8(kTitulosNotas[std::clamp(RadioGroup1->itemIndex(), 0, 3)]), TextStyle{12});
    ImprimeCabecasNota(rd, 5, QStringLiteral("Emissão"), QStringLiteral("Cliente"));
}

bool TfrmRelNFSaidas::Imprime(TextPrinter &rd)
{
    if (!btnPesquisarClick())
        return false;
    rd.setTitle(QStringLiteral("Relação de Notas Fiscais de Saídas"));
    rd.setSemAcento(true);
    // The callback keeps references to this screen and to rd, so both must live as long as pages
    // are being started.
    rd.setPageStart([this, &rd](int) { cabecalho(rd); });
    rd.abrir();
    LinhasRelatorio linhas(rd, 6, 63);
    for (const QSqlRecord &n : DBGrid1->modelo()->registros()) {
        ImprimeLinhaNota(rd, LinhaAtual, n.value(QStringLiteral("dtemissao")), n.value(QStringLiteral("numnota")).toString(),
                         CortaEmColunas(n.value(QStringLiteral("cliente")).toString(), LinhaNota::kLarguraNome),
                         n.value(QStringLiteral("serie")).toString(), n.value(QStringLiteral("cfop")).toString(),
                         n.value(QStringLiteral("vlprod")).toDouble(), n.value(QStringLiteral("vlnota")).toDouble());
        linhas.proxima();
    }
    linhas.proxima();
    ImprimeResumoNotas(rd, linhas, m_resumo, true);
    return true;
}
