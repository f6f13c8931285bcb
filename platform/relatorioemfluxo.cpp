/*
 * Prints a list too long for memory by reading it through a row source in passes. prepara() makes
 * the first pass: it counts the rows, sums the totalled columns, collects cell shapes and puts the
 * results into a model without rows. From then on pagina() copies that model, fills it with the
 * rows of one page and hands it to painting, text output or fault checking. The const methods
 * share one source and its read position, so they are not independent of each other. Until
 * prepara() has succeeded once, pageCount() is 0 and nothing is painted.
 */
#include "platform/relatorioemfluxo.h"
#include "platform/numbers.h"

#include "platform/printcheck.h"

#include <QPainter>
#include <QSet>

#include <algorithm>

namespace {

// A mask alone is enough: such a column is measured over the whole list even when its fixed flag
// is off.
bool larguraFixa(const ReportColumn &c)
{
    return c.fixed || !c.mask.isEmpty();
}

// A cell with every digit as 0: the report's font gives all digits the same
// width, so the cells of a column fall into a few shapes ("0.000,00",
// "00/00/0000") and the widest shape is as wide as the widest cell.
QString Forma(const QString &celula)
{
    QString f = celula;
    for (QChar &ch : f)
        if (ch.isDigit())
            ch = QLatin1Char('0');
    return f;
}

// More shapes than this in one column (letters in a fixed-width column):
// the shorter ones are dropped, the width being that of the longest.
constexpr qsizetype kMaxFormas = 256;

void Poda(QSet<QString> &formas)
{
    qsizetype maior = 0;
    for (const QString &f : std::as_const(formas))
        maior = std::max(maior, f.size());
    // With a longest shape of 12 characters, one of 9 goes (9 + 2 < 12) and one of 10 stays,
    // because letters differ in width and a slightly shorter text may be the wider one.
    for (auto it = formas.begin(); it != formas.end();)
        it = it->size() + 2 < maior ? formas.erase(it) : std::next(it);
}

} // namespace

RelatorioEmFluxo::RelatorioEmFluxo(const GraphicReport &modelo, std::unique_ptr<FonteDeLinhas> fonte)
    : m_original(modelo), m_modelo(modelo), m_fonte(std::move(fonte))
{
    m_original.clearRows();
    m_modelo.clearRows();
}

RelatorioEmFluxo::~RelatorioEmFluxo() = default;

bool RelatorioEmFluxo::prepara(const PassoRelatorio &passo)
{
    const QList<ReportColumn> colunas = m_modelo.columns();
    Medida medida;
    medida.somas = QList<double>(colunas.size(), 0.0);
    // Sums stay whole units in qint64 and become double only after the last row, so no rounding
    // error builds up along the list.
    QList<qint64> unidades(colunas.size(), 0);
    QList<QSet<QString>> formas(colunas.size());
    m_fonte->abre(0);
    // Measuring moves the source, so pagina() must reopen it before its next read.
    m_proxima = -1;
    QVariantList valores;
    while (m_fonte->proxima(valores)) {
        for (int c = 0; c < colunas.size(); ++c) {
            const ReportColumn &col = colunas.at(c);
            if (col.total)
                unidades[c] = SomaCentavosChecada(unidades.at(c), GraphicReport::unidadesDoTotal(col, valores.value(c)));
            if (larguraFixa(col)) {
                formas[c].insert(Forma(GraphicReport::formatCell(col, valores.value(c))));
                if (formas[c].size() > kMaxFormas)
                    Poda(formas[c]);
            }
        }
        ++medida.linhas;
        // The total passed on stays above the rows done: with an unknown estimate of -1, row 500
        // reports 500 of 501. Stopping here leaves the previous model and measure in place.
        if (passo && medida.linhas % 500 == 0
            && !passo(medida.linhas, std::max(m_fonte->estimativa(), medida.linhas + 1)))
            return false;
    }
    for (int c = 0; c < colunas.size(); ++c)
        if (colunas.at(c).total)
            medida.somas[c] = GraphicReport::somaDoTotal(colunas.at(c), unidades.at(c));
    // A second run would otherwise keep the width samples and the head changes of the first.
    m_modelo = m_original;
    for (int c = 0; c < colunas.size(); ++c)
        for (const QString &f : std::as_const(formas[c])) {
            QStringList amostra(colunas.size());
            amostra[c] = f;
            m_modelo.addWidthSample(amostra);
        }
    m_modelo.setGrandTotal(medida.linhas, medida.somas);
    if (m_ajusta)
        m_ajusta(m_modelo, medida);
    m_medida = medida;
    m_preparado = true;
    // The callback may have changed the head, and with it the rows that fit on a page, so the
    // cached count is dropped.
    m_paginas = -1;
    return true;
}

int RelatorioEmFluxo::porPagina() const
{
    return m_modelo.rowsPerPage();
}

int RelatorioEmFluxo::paginasDeDados() const
{
    const int r = porPagina();
    // Rounds up: 101 rows at 50 a page give 150 / 50 = 3. An empty list still gets one page. The
    // rows per page must be above zero.
    return std::max(1, (m_medida.linhas + r - 1) / r);
}

int RelatorioEmFluxo::pageCount() const
{
    if (!m_preparado)
        return 0;
    if (m_paginas >= 0)
        return m_paginas;
    // The last rows with the grand total may take one page more.
    const int dados = paginasDeDados();
    const int ultimas = m_medida.linhas - (dados - 1) * porPagina();
    // Blank rows stand in for the last ones, so counting does not touch the source. With 101 rows
    // at 50 a page, one blank row is laid out with the total.
    GraphicReport ultima = m_modelo;
    for (int i = 0; i < ultimas; ++i)
        ultima.addRow({});
    m_paginas = dados - 1 + ultima.pageCount();
    return m_paginas;
}

QPageLayout RelatorioEmFluxo::pageLayout() const
{
    return m_modelo.pageLayout();
}

QString RelatorioEmFluxo::documentTitle() const
{
    return m_modelo.documentTitle();
}

GraphicReport RelatorioEmFluxo::pagina(int index, int *dentro) const
{
    const int dados = paginasDeDados();
    const int r = porPagina();
    // With 3 data pages and 4 in all, index 3 gives k = 2 and dentro = 1, the second page of the
    // last rows' report.
    const int k = std::min(index, dados - 1);
    *dentro = index - k;
    GraphicReport pagina = m_modelo;
    pagina.setShowGrandTotal(m_modelo.showGrandTotal() && k == dados - 1);
    pagina.setPageNumbering(k + 1, pageCount());
    const int inicio = k * r;
    const int quantas = std::min(r, m_medida.linhas - inicio);
    if (quantas <= 0)
        return pagina;
    // Pages asked for in order go on with the open read. A page holding only the spilled total
    // needs the last rows again, so it reopens the source.
    if (m_proxima != inicio) {
        m_fonte->abre(inicio);
        m_proxima = inicio;
    }
    QVariantList valores;
    for (int i = 0; i < quantas && m_fonte->proxima(valores); ++i) {
        pagina.addRow(valores);
        ++m_proxima;
    }
    return pagina;
}

void RelatorioEmFluxo::paintPage(QPainter &painter, int index) const
{
    if (index < 0 || index >= pageCount())
        return;
    int dentro = 0;
    const GraphicReport p = pagina(index, &dentro);
    p.paintPage(painter, dentro);
}

QList<QStringList> RelatorioEmFluxo::pageTexts() const
{
    QList<QStringList> out;
    const int n = pageCount();
    for (int i = 0; i < n; ++i) {
        int dentro = 0;
        out << pagina(i, &dentro).pageTexts().value(dentro);
    }
    return out;
}

QList<PrintFault> RelatorioEmFluxo::printFaults() const
{
    // Every page has the same head (title, subtitles, column heads, the
    // widths of the whole list): its faults are named once, on page 1, and
    // taken out of each page's own.
    GraphicReport cabeca = m_modelo;
    // Left on, faults of the total could be named on page 1 and then filtered out of the last
    // page.
    cabeca.setShowGrandTotal(false);
    QList<PrintFault> result = cabeca.printFaults();
    QSet<QString> daCabeca;
    for (const PrintFault &f : std::as_const(result))
        daCabeca.insert(f.what + QLatin1Char('\n') + f.text);
    const int n = pageCount();
    for (int i = 0; i < n; ++i) {
        int dentro = 0;
        const GraphicReport p = pagina(i, &dentro);
        // When the total spills over, the same last rows are checked for two indexes; keeping only
        // the faults of page dentro + 1 avoids naming them twice.
        for (PrintFault f : p.printFaults())
            if (f.page == dentro + 1 && !daCabeca.contains(f.what + QLatin1Char('\n') + f.text)) {
                f.page = i + 1;
                result << f;
            }
    }
    return result;
}

int RelatorioEmFluxo::showPreview(QWidget *parent) const
{
    if (PrintCheck::enabled())
        PrintCheck::record(documentTitle(), printFaults(), pageTexts());
    TextPreviewDialog dialog(*this, parent);
    return dialog.exec();
}
