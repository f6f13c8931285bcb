#include "tfrmrelnfsaidas.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/estilos.h"
#include "platform/numbers.h"
#include "platform/routines.h"
#include "platform/textpage.h"
#include "shell/grupoopcoes.h"
#include "shell/maskeddateedit.h"

#include <QLabel>
#include <QSet>
namespace {


struct FiltroNotas
{
    const char *condicao;
    const char *titulo;
};
const FiltroNotas kFiltrosNotas[] = {
    {" AND n.cfop IN ('5403','6403','5101','5102','6101','6102') AND n.tipo <> 'S'", "Notas de Vendas"},
    {" AND n.tipo = 'S'", "Notas de Serviços"},
    {"", "Todas as Notas"},
    {" AND n.tipo <> 'S'", "Todas as Notas (EXCETO DE SERVIÇOS)"},
};

// The columns at 17 cpi, each at least a blank clear of the next on paper
// whatever the row holds: a whole date; a note number of the nine digits its
// box takes; the customer's first 49 characters; "00" and a series of five;
// a CFOP of five; the two values, right-aligned, up to the most a money box
// takes (9.999.999.999.999,99). The number stands two columns right of 10,
// where it met the date's last digit in the page's text; the series, the
// CFOP and the values' right edges are moved as far as those widths need.
constexpr int kEmissao = 1;
constexpr int kNota = 12;
constexpr int kCliente = 20;
constexpr int kSerie = 56;
constexpr int kCfop = 62;
constexpr int kFimProdutos = 80;
constexpr int kFimNota = 95;
const QList<QPair<int, QString>> kCabecas = {{kEmissao, QStringLiteral("Emissão")}, {kNota, QStringLiteral("Nota")},
                                             {kCliente, QStringLiteral("Cliente")}, {kSerie, QStringLiteral("Série")},
                                             {kCfop, QStringLiteral("CFOP")}};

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
    RadioGroup1->setItemIndex(2);
    DBGrid1 = DeclaraLista("DBGrid1", ColunasNotasSaida());
    lblQtde = DeclaraTotal("lblQtde", QStringLiteral("Quantidade:"));
    lblTotalProdutos = DeclaraTotal("lblTotalProdutos", QStringLiteral("Total Produtos:"));
    lblTotalNotas = DeclaraTotal("lblTotalNotas", QStringLiteral("Total Notas....:"));

    const QDate hoje = Clock::today();
    d1->setDate(hoje.addDays(-30));
    d2->setDate(hoje);
    btnPesquisarClick();
}

bool TfrmRelNFSaidas::btnPesquisarClick()
{
    const auto periodo = LePeriodo();
    if (!periodo)
        return false;
    const QVariantList valores{periodo->inicio, periodo->fim};
    const QString filtro = QString::fromLatin1(kFiltrosNotas[std::clamp(RadioGroup1->itemIndex(), 0, 3)].condicao);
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
    rd.impc(3, 46, QString::fromUtf8(kFiltrosNotas[std::clamp(RadioGroup1->itemIndex(), 0, 3)].titulo), TextStyle{12});
    for (const auto &[coluna, texto] : kCabecas)
        rd.impf(5, coluna, texto, k17);
    rd.impd(5, kFimProdutos, QStringLiteral("Vl. Prod"), k17);
    rd.impd(5, kFimNota, QStringLiteral("Vl. Nota"), k17);
}

bool TfrmRelNFSaidas::Imprime(TextPrinter &rd)
{
    if (!btnPesquisarClick())
        return false;
    rd.setTitle(QStringLiteral("Relação de Notas Fiscais de Saídas"));
    rd.setSemAcento(true);
    rd.setPageStart([this, &rd](int) { cabecalho(rd); });
    rd.abrir();
    LinhasRelatorio linhas(rd, 6, 63);
    for (const QSqlRecord &n : DBGrid1->modelo()->registros()) {
        rd.impf(LinhaAtual, kEmissao, TextoData(n.value(QStringLiteral("dtemissao"))), k17);
        rd.impf(LinhaAtual, kNota, n.value(QStringLiteral("numnota")).toString(), k17);
        rd.impf(LinhaAtual, kCliente, n.value(QStringLiteral("cliente")).toString().left(49), k17);
        rd.impf(LinhaAtual, kSerie, QStringLiteral("00") + n.value(QStringLiteral("serie")).toString(), k17);
        rd.impf(LinhaAtual, kCfop, n.value(QStringLiteral("cfop")).toString(), k17);
        rd.impd(LinhaAtual, kFimProdutos, FormatarValor(n.value(QStringLiteral("vlprod")).toDouble()), k17);
        rd.impd(LinhaAtual, kFimNota, FormatarValor(n.value(QStringLiteral("vlnota")).toDouble()), k17);
        linhas.proxima();
    }
    linhas.proxima();
    ImprimeResumoNotas(rd, linhas, m_resumo, true);
    return true;
}
