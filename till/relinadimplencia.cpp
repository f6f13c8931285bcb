/*
 * Reads overdue open titles three ways: as a count and sum, as one page of rows, and as a streamed
 * report. All three share one FROM/WHERE text and the same cutoff and name pattern, so they select
 * by the same rule. The page and the report also share one SELECT and its order; the report wraps
 * it in a row source that is opened at a row and then advanced. Each call runs its own statement,
 * so rows changed in between can make their figures differ.
 */
#include "relinadimplencia.h"

#include "platform/db.h"
#include "platform/graphicreport.h"
#include "platform/like.h"
#include "platform/numbers.h"
#include "platform/relatorioemfluxo.h"
#include "shell/relatoriotexto.h"

#include <QSqlQuery>

#include <limits>

namespace Inadimplencia {

namespace {

// Binds two values in this order: the cutoff date, then the name pattern. The inner join leaves
// out titles whose customer row does not exist.
const QString kDe = QStringLiteral(" FROM contasreceber c JOIN cadcliente cl ON cl.codcli = c.codcli"
                                   " WHERE c.dtquitacao IS NULL AND c.dtvencimento < ? AND cl.cliente LIKE ?")
                    + QLatin1String(kLikeEscape);

// The list's rows in its order; the key last so that pages never overlap.
QString SqlLista()
{
    // The DATEDIFF placeholder comes before those of the shared text, so the values are bound as
    // today, cutoff, pattern, row count, offset.
    return QStringLiteral("SELECT c.codcli, cl.cliente, c.numped, c.parcela, c.dtfaturamento, c.dtvencimento,"
                          " c.vlliq, DATEDIFF(?, c.dtvencimento) AS dias")
        + kDe + QStringLiteral(" ORDER BY c.dtvencimento, c.codrec LIMIT ? OFFSET ?");
}

// The list from a row on, for the print: one statement, its rows taken one
// at a time.
class FonteInadimplencia : public FonteDeLinhas
{
public:
    FonteInadimplencia(const QString &prefixo, const QDate &hoje, int esperados)
        : m_prefixo(prefixo), m_hoje(hoje), m_esperados(esperados)
    {
    }
    int estimativa() const override { return m_esperados; }

    void abre(int inicio) override
    {
        // MySQL takes no OFFSET without a LIMIT, so a huge count stands for "all the remaining
        // rows".
        m_q = Db::exec(SqlLista(), {m_hoje, Limite(m_hoje), PadraoPrefixo(m_prefixo),
                                    std::numeric_limits<qint64>::max() / 2, inicio});
    }
    bool proxima(QVariantList &valores) override
    {
        // Days late (7) go before the value (6), unlike in the SELECT, to match the report's
        // columns; the value stays a number while the others become text.
        if (!m_q.next())
            return false;
        // Columns as the report prints them.
        valores = {m_q.value(0).toString(), m_q.value(1).toString(), m_q.value(2).toString(), m_q.value(3).toString(),
                   TextoData(m_q.value(4)), TextoData(m_q.value(5)), m_q.value(7).toString(), m_q.value(6).toDouble()};
        return true;
    }

private:
    QString m_prefixo;
    QDate m_hoje;
    int m_esperados;
    QSqlQuery m_q;
};

} // namespace

QDate Limite(const QDate &hoje)
{
    // For 10 February 2027 this gives 1 February: with the strict comparison, a title due 31
    // January is listed and one due 1 February is not.
    return QDate(hoje.year(), hoje.month(), 1);
}

Resumo Totais(const QString &prefixo, const QDate &hoje)
{
    Resumo r;
    // No DATEDIFF here, so today itself is not bound, only the cutoff and the pattern.
    QSqlQuery q = Db::exec(QStringLiteral("SELECT COUNT(*), ") + Db::somaCentavos(QStringLiteral("c.vlliq")) + kDe,
                           {Limite(hoje), PadraoPrefixo(prefixo)});
    if (q.next()) {
        r.quantidade = q.value(0).toInt();
        r.centavos = Db::centavos(q.value(1));
        r.total = SomaDinheiro(r.centavos).reais();
    }
    return r;
}

QList<QSqlRecord> Pagina(const QString &prefixo, const QDate &hoje, int inicio, int quantas)
{
    return Db::rows(SqlLista(), {hoje, Limite(hoje), PadraoPrefixo(prefixo), quantas, inicio});
}

std::unique_ptr<RelatorioEmFluxo> Relatorio(const QString &prefixo, const QDate &hoje, int esperados)
{
    GraphicReport r;
    r.setTitle(QStringLiteral("Relatório de Inadimplencia"));
    // The list's total heads every page; known once the list was read.
    r.setSubtitles({TextoImpressoPor(), QStringLiteral("Total: R$ ")});
    // That total is the report's only one: no closing line of its own.
    r.setClosingLines({});
    r.setColumns({ReportColumn::fixedWidth(QStringLiteral("Código"), Qt::AlignRight),
                  ReportColumn{QStringLiteral("Cliente"), 60},
                  ReportColumn::fixedWidth(QStringLiteral("Pedido"), Qt::AlignRight),
                  ReportColumn::fixedWidth(QStringLiteral("Parc.")),
                  ReportColumn::fixedWidth(QStringLiteral("Dt Fatura")),
                  ReportColumn::fixedWidth(QStringLiteral("Vencimento")),
                  ReportColumn::fixedWidth(QStringLiteral("Atraso"), Qt::AlignRight),
                  ReportColumn{QStringLiteral("Valor"), 0, Qt::AlignRight, QStringLiteral("##,##0.00"), true, true}});
    auto rel = std::make_unique<RelatorioEmFluxo>(r, std::make_unique<FonteInadimplencia>(prefixo, hoje, esperados));
    // Index 7 is the "Valor" column, counted from 0; moving the columns means changing it too.
    rel->setAposMedir([](GraphicReport &modelo, const RelatorioEmFluxo::Medida &m) {
        modelo.setSubtitles({TextoImpressoPor(), QStringLiteral("Total: R$ ") + FormatarValor(m.somas.value(7))});
    });
    return rel;
}

} // namespace Inadimplencia
