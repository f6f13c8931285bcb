/*
 * Gives the sales analysis screens their data and their pictures: statements are run through Db,
 * the rows go into a grid's model, and pies, share columns, sums and printed reports are worked
 * out from rows already read. A refusal of the database becomes a dialog and an empty optional in
 * LeAnalise and ValorAnalise, while CarregaVendedores lets the exception reach its caller. Pies
 * and share columns both take their percentages from Participacoes. Nothing is kept here between
 * calls: the rows live in the grid, so it must be loaded before its sum, shares or report is asked
 * for.
 */
#include "graficosanalise.h"

#include "analises.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/graphicreport.h"
#include "platform/numbers.h"
#include "shell/gradelista.h"
#include "shell/relatoriografico.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QLegend>
#include <QPieSeries>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {


} // namespace

QChartView *CriaGraficoAnalise(QWidget *parent, const char *nome)
{
    auto *v = new QChartView(parent);
    v->setObjectName(QString::fromLatin1(nome));
    v->setRenderHint(QPainter::Antialiasing);
    v->setMinimumSize(360, 240);
    return v;
}

void GraficoTorta(QChartView *view, const QList<QSqlRecord> &linhas, const QString &rotulo, const QString &valor,
                  const QString &titulo, bool ascendente)
{
    // Rows of zero, negative or null value go before the shares are computed, so the percentages
    // are of the slices shown: 30, -10 and 10 give two slices, of 75 and 25 percent.
    QList<std::pair<QString, double>> fatias;
    for (const QSqlRecord &r : linhas) {
        const double v = r.value(valor).toDouble();
        if (v > 0)
            fatias.append({r.value(rotulo).toString(), v});
    }
    // Sorting comes before the values are copied out, so that percs[i] still belongs to fatias[i].
    // Being stable, it keeps equal values in the rows' order.
    if (ascendente)
        std::stable_sort(fatias.begin(), fatias.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
    QList<double> valores;
    for (const auto &f : fatias)
        valores << f.second;
    const QList<double> percs = Participacoes(valores);
    auto *serie = new QPieSeries;
    for (qsizetype i = 0; i < fatias.size(); ++i) {
        QPieSlice *fatia = serie->append(fatias[i].first, fatias[i].second);
        // The slice is sized by its raw value; only the label carries the formatted share.
        fatia->setLabel(fatias[i].first + QStringLiteral(" ") + FormatFloat(QStringLiteral("##,##0.0 %"), percs[i]));
        fatia->setLabelVisible(true);
    }
    auto *grafico = new QChart;
    grafico->addSeries(serie);
    grafico->legend()->setAlignment(Qt::AlignRight);
    if (!titulo.isEmpty())
        grafico->setTitle(titulo);
    // QChartView::setChart alone would leave the old chart for the caller to free, hence the swap
    // through TrocaGrafico.
    TrocaGrafico(view, grafico);
}

GraphicReport RelatorioDasLinhas(const GradeLista *grade, const QList<ColunaLista> &colunas, const QString &titulo,
                                 const QStringList &subtitulos, const QStringList &somadas)
{
    // A grid that is never shown carries the rows under the print's columns, so the one on the
    // screen keeps its own.
    GradeLista impressa;
    impressa.setColunas(colunas);
    impressa.modelo()->setRegistros(grade->modelo()->registros());
    return RelatorioDaGrade(&impressa, titulo, subtitulos, somadas);
}

QTabWidget *PaginasAnalise(QWidget *parent)
{
    auto *t = new QTabWidget(parent);
    t->setObjectName(QStringLiteral("PageControl1"));
    return t;
}

void PaginaAnalise(QTabWidget *tabs, const QString &titulo, QWidget *conteudo)
{
    auto *p = new QWidget(tabs);
    auto *l = new QVBoxLayout(p);
    l->setContentsMargins(2, 2, 2, 2);
    conteudo->setParent(p);
    l->addWidget(conteudo);
    tabs->addTab(p, titulo);
}

// An empty list is a good answer with no rows; only nullopt means the statement failed, so callers
// test the optional and not the size.
std::optional<QList<QSqlRecord>> LeAnalise(const QString &sql, const QVariantList &valores)
{
    try {
        return Db::rows(sql, valores);
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
        return std::nullopt;
    }
}

std::optional<QVariant> ValorAnalise(const QString &sql, const QVariantList &valores)
{
    try {
        return Db::scalar(sql, valores);
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
        return std::nullopt;
    }
}

bool CarregaAnalise(GradeLista *grade, const QString &sql, const QVariantList &valores)
{
    const auto linhas = LeAnalise(sql, valores);
    // A statement that succeeds with no rows empties the grid and still returns true.
    if (linhas)
        grade->modelo()->setRegistros(*linhas);
    return linhas.has_value();
}

qint64 SomaInteiros(const GradeLista *grade, const QString &campo)
{
    qint64 n = 0;
    for (const QSqlRecord &r : grade->modelo()->registros())
        n += r.value(campo).toLongLong();
    return n;
}

void PreencheParticipacoes(QList<QSqlRecord> &linhas, const QString &base, const QString &campo)
{
    // Two passes, because a share needs the whole sum first. Unlike the pie, negative values are
    // not filtered out here.
    QList<double> valores;
    valores.reserve(linhas.size());
    for (const QSqlRecord &r : linhas)
        valores << r.value(base).toDouble();
    const QList<double> percs = Participacoes(valores);
    // QSqlRecord::setValue ignores a field name the record lacks, so the statement must already
    // select a column called `campo`.
    for (qsizetype i = 0; i < linhas.size(); ++i)
        linhas[i].setValue(campo, percs[i]);
}

void PreencheParticipacao(GradeLista *grade, const QString &base, const QString &campo)
{
    // The shares are written into a copy of the rows, which reaches the grid only through
    // setRegistros.
    QList<QSqlRecord> linhas = grade->modelo()->registros();
    PreencheParticipacoes(linhas, base, campo);
    grade->modelo()->setRegistros(linhas);
}

void CarregaVendedores(QComboBox *combo)
{
    // Cleared before the query: if the read throws, the list stays empty. Clearing and the first
    // item added both change the current index, which connected slots will notice.
    combo->clear();
    for (const QSqlRecord &r : Db::rows(QStringLiteral("SELECT codfunc, IFNULL(apelido, nome) AS nome2 FROM cadfunc"
                                                       " WHERE LENGTH(IFNULL(apelido, nome)) > 1 AND recebecomissao = 'S'"
                                                       " ORDER BY nome2")))
        combo->addItem(r.value(1).toString(), r.value(0));
}
