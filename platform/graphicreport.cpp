/*
 * Builds a tabular report in memory and prints it on A4 pages, as painted output, as plain text or
 * as a list of texts that do not fit. Setters and add methods fill columns, groups and rows and
 * clear the flags m_measured and m_laidOut; the readers then call measure, which finds column
 * widths and orientation, and layout, which cuts the report into bands and the bands into pages.
 * The heights that layout adds up must equal the distances that paintPage moves down, so both take
 * them from heightOf and the same line-breaking helpers. Columns have to be set before rows,
 * because the sums of each group are sized by them. Totals are kept as whole units of the last
 * printed decimal and become doubles just for display.
 */
#include "platform/graphicreport.h"

#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "platform/printcheck.h"
#include "platform/textointeiro.h"

#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr double Unit = PrintablePages::UnitsPerInch;

// Millimetres to the painter's units: 25.4 mm give exactly Unit. Sizes in this code are in these
// units unless the name ends in Mm.
double mm(double v) { return v / 25.4 * Unit; }

// Band heights and margins, in millimetres.
constexpr double MarginMm = 10;
constexpr double TitleMm = 10;
constexpr double SubtitleMm = 5;
constexpr double HeadsMm = 8;
constexpr double FooterMm = 8;
constexpr double GroupHeadMm = 7;
constexpr double RowMm = 5;
constexpr double GroupFooterMm = 7;
constexpr double GrandTotalMm = 9;
constexpr double PaddingMm = 1;
constexpr double RecordRuleMm = 3;   // room under a record block for its rule
constexpr double FigureGapMm = 4;    // room above a figure
constexpr double CaptionMm = 7;      // a figure's caption, above it
constexpr double ClosingRuleMm = 2;  // room above the declared closing lines for their rule

// The size goes in pixels of Unit per inch, so a font measured here is as wide as when painted on
// a device scaled to the same units. Hinting is off because it would bend the widths to the
// device's grid, and texts that fit when measured could then overflow.
QFont reportFont(double points, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(qRound(points * Unit / 72.0));
    font.setBold(bold);
    return font;
}

QString registros(int n)
{
    return n == 1 ? QStringLiteral("1 registro") : QStringLiteral("%1 registros").arg(n);
}

} // namespace

GraphicReport::GraphicReport() = default;

void GraphicReport::setTitle(const QString &title)
{
    m_title = title;
    m_laidOut = m_measured = false;
}

// Clears the layout because the number of subtitle lines sets the head's height, and with it the
// room left for bands.
void GraphicReport::setSubtitles(const QStringList &lines)
{
    m_subtitles = lines;
    m_laidOut = m_measured = false;
}

// These lines change the height of the head but no column width, so the measured widths stay
// valid.
void GraphicReport::setLinesUnderHeads(const QStringList &lines)
{
    m_underHeads = lines;
    m_laidOut = false;
}

void GraphicReport::setLandscape(bool landscape)
{
    m_landscape = landscape;
    m_laidOut = m_measured = false;
}

// Drops the rows, groups and width samples too, since their cells and sums are matched to columns
// by position. Call it before addRow or addWidthSample.
void GraphicReport::setColumns(const QList<ReportColumn> &columns)
{
    m_columns = columns;
    m_widthSamples.clear();
    clearRows();
}

void GraphicReport::setGroupLabel(const QString &label)
{
    m_groupLabel = label;
    m_laidOut = m_measured = false;
}

// Replaces the computed totals: once lines are declared, layout adds no group footers and the last
// band prints these lines. An empty list still counts as declared, so the report then ends without
// totals of any kind. It also turns the closing on again after setShowGrandTotal(false).
void GraphicReport::setClosingLines(const QStringList &lines)
{
    m_closingDeclared = true;
    m_closingLines = lines;
    m_showGrandTotal = true;
    m_laidOut = m_measured = false;
}

// Three cases: hidden by setShowGrandTotal, computed totals (no lines declared), or declared
// lines, which need at least one line to earn a band.
bool GraphicReport::hasClosing() const
{
    return m_showGrandTotal && (!m_closingDeclared || !m_closingLines.isEmpty());
}

void GraphicReport::setShowGrandTotal(bool show)
{
    m_showGrandTotal = show;
    m_laidOut = m_measured = false;
}

// Compares with the last group alone, so rows must arrive ordered by key: the keys A, A, B, A make
// three groups, the last with its own head and sums. Called without a row after it, it leaves a
// group that counts zero records.
void GraphicReport::addGroup(const QString &groupKey)
{
    if (m_groups.isEmpty() || m_groups.last().key != groupKey)
        m_groups.append(Group{groupKey, 0, QList<double>(m_columns.size(), 0.0), QList<qint64>(m_columns.size(), 0)});
    m_laidOut = m_measured = false;
}

// A total is the sum of the figures its rows print, each taken at the
// decimals its total prints (money in whole centavos), so that it is to the
// centavo the sum of what is listed, however many rows and however large.
namespace {
// The default mask here must be the one textoDoTotal prints with, or the sum would be kept at
// other decimals than those shown.
int casasDoTotal(const ReportColumn &column)
{
    return CasasDaMascara(column.mask.isEmpty() ? QStringLiteral("##,##0.00") : column.mask);
}
} // namespace

// Turns a value into whole units of the last decimal its total prints. With a mask of three
// decimals, 12.5 becomes 12500; two decimals take the path for money through CentavosDe. Integers
// add up without the drift that doubles gather over many rows.
qint64 GraphicReport::unidadesDoTotal(const ReportColumn &column, const QVariant &value)
{
    const int casas = casasDoTotal(column);
    if (casas == 2)
        return CentavosDe(value);
    const double unidades = Arredonda(value.toDouble(), casas) * std::pow(10.0, casas);
    // Past 64 bits (no figure a column keeps) the mark, as for money.
    if (!std::isfinite(unidades) || std::fabs(unidades) >= 9223372036854775808.0)
        return kCentavosForaDoAlcance;
    return std::llround(unidades);
}

// The way back from unidadesDoTotal: 12500 units at three decimals give 12.5. The result is for
// display; further adding is done on the units.
double GraphicReport::somaDoTotal(const ReportColumn &column, qint64 unidades)
{
    // A sum out of range is no number: its total shows the mark.
    if (unidades == kCentavosForaDoAlcance)
        return std::numeric_limits<double>::quiet_NaN();
    return double(unidades) / std::pow(10.0, casasDoTotal(column));
}

// Any sum that is not finite prints the out-of-range mark, which is how the NaN from somaDoTotal
// reaches the page.
QString GraphicReport::textoDoTotal(const ReportColumn &column, double soma)
{
    if (!std::isfinite(soma))
        return QString::fromUtf16(kMarcaForaDoAlcance);
    return FormatFloat(column.mask.isEmpty() ? QStringLiteral("##,##0.00") : column.mask, soma);
}

// A row may hold fewer values than there are columns: the missing cells print empty and add
// nothing to the sums. The row keeps the index of its group, which layout later uses to collect
// the rows of each group.
void GraphicReport::addRow(const QVariantList &values, const QString &groupKey)
{
    addGroup(groupKey);
    Group &g = m_groups.last();
    ++g.count;
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns.at(c).total && c < values.size()) {
            // The units are the running sum; g.sums is worked out again from them at each row, so
            // rounding in the double does not pile up.
            g.unidades[c] = SomaCentavosChecada(g.unidades.value(c), unidadesDoTotal(m_columns.at(c), values.at(c)));
            g.sums[c] = somaDoTotal(m_columns.at(c), g.unidades[c]);
        }
    m_rows.append(Row{values, int(m_groups.size()) - 1});
    m_laidOut = m_measured = false;
}

// Goes through addRow with no values, so the block counts as one record in its group and in the
// grand total but leaves the sums alone. A row with a non-empty record is drawn as a block instead
// of cells.
void GraphicReport::addRecord(const QList<QList<ReportField>> &lines, const QString &groupKey)
{
    addRow({}, groupKey);
    m_rows.last().record = lines;
}

// Belongs to the row added last; before the first row it does nothing. The text is broken to the
// page width by rowLines, so it affects heights but not column widths.
void GraphicReport::addRowLine(const QString &text)
{
    if (m_rows.isEmpty())
        return;
    m_rows.last().lines << text;
    m_laidOut = false;
}

namespace {

// `text` in lines no wider than `room`, broken at blanks; a word wider than
// the whole line is broken where it reaches the edge.
QStringList brokenToWidth(const QString &text, const QFontMetricsF &fm, double room)
{
    QStringList out;
    QString line;
    auto fits = [&](const QString &t) { return fm.horizontalAdvance(t) <= room; };
    for (QString word : text.split(QLatin1Char(' '))) {
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            out << line;
        line.clear();
        // Whole characters on each line: an emoji is never split in two.
        while (!word.isEmpty() && !fits(word)) {
            // Starting at one character means each pass takes something off the word, so the loop
            // ends even when the room is zero.
            qsizetype n = 1;
            while (n < ContaCaracteres(word) && fits(CortaInteiro(word, n + 1)))
                ++n;
            const QString parte = CortaInteiro(word, n);
            out << parte;
            // n counts whole characters while remove counts UTF-16 units, hence the size of the
            // piece and not n.
            word.remove(0, parte.size());
        }
        line = word;
    }
    if (!line.isEmpty() || out.isEmpty())
        out << line;
    return out;
}

} // namespace

// The width between the side margins, about 190 mm on a portrait A4 page. It asks pageLayout for
// the orientation, which runs measure, so measure itself cannot use it.
double GraphicReport::contentWidth() const
{
    return pageLayout().fullRect(QPageLayout::Inch).width() * Unit - 2 * mm(MarginMm);
}

// Both headerHeight and paintPage use these lines; the font must stay the one paintPage sets for
// subtitles, or lines would be counted differently from how they are painted.
QStringList GraphicReport::subtitleLines() const
{
    // A subtitle wider than the page (a supplier's name of 90 characters
    // after its label) goes on over another line, broken at its blanks.
    const double width = contentWidth();
    const QFontMetricsF fm(reportFont(9));
    QStringList out;
    for (const QString &text : m_subtitles)
        out << brokenToWidth(text, fm, width);
    return out;
}

// Bold and narrower by the padding at both sides, just as paintPage draws them under the headings.
QStringList GraphicReport::underHeadsLines() const
{
    const double width = contentWidth();
    const QFontMetricsF fm(reportFont(9, true));
    QStringList out;
    for (const QString &text : m_underHeads)
        out << brokenToWidth(text, fm, width - 2 * mm(PaddingMm));
    return out;
}

// heightOf counts these lines and paintPage draws them, so both depend on this one breaking. A row
// without extra lines returns early and spares the font measuring.
QStringList GraphicReport::rowLines(int row) const
{
    const Row &r = m_rows.at(row);
    if (r.lines.isEmpty())
        return {};
    const double width = contentWidth();
    const QFontMetricsF fm(reportFont(9));
    QStringList out;
    for (const QString &text : r.lines)
        out << brokenToWidth(text, fm, width - 2 * mm(PaddingMm));
    return out;
}

// Breaks the declared closing lines for their height in heightOf, their painting and their text
// output alike. It is empty when no lines were declared.
QStringList GraphicReport::closingLines() const
{
    const double width = contentWidth();
    const QFontMetricsF fm(reportFont(9, true));
    QStringList out;
    for (const QString &text : m_closingLines)
        out << brokenToWidth(text, fm, width - 2 * mm(PaddingMm));
    return out;
}

// A field prints its label, its value or both with a blank between them, depending on which of the
// two are filled.
static QString recordLineText(const QList<ReportField> &fields)
{
    QStringList cells;
    for (const ReportField &f : fields)
        cells << (f.label.isEmpty() ? f.value : f.value.isEmpty() ? f.label : f.label + QLatin1Char(' ') + f.value);
    return cells.join(QStringLiteral(" | "));
}

QList<GraphicReport::PlacedLine> GraphicReport::placeRecord(const QList<QList<ReportField>> &record) const
{
    // Each field takes its width (or an equal share of what the line
    // leaves); its label, then its value in the room after the label. A
    // value longer than that room goes on over further lines of the block
    // under itself, broken at its blanks: a value never loses a character.
    // A word wider than the whole room (an amount in too narrow a field) is
    // broken where it reaches the edge, and the checker names it.
    const double width = contentWidth();
    const double pad = mm(PaddingMm);
    const QFontMetricsF lm(reportFont(9, true)), vm(reportFont(9));
    // A fixed-width value's field: its label, its value, both paddings and
    // a hair for rounding.
    const auto natural = [&](const ReportField &f) {
        return (f.label.isEmpty() ? 0 : lm.horizontalAdvance(f.label + QLatin1Char(' '))) + vm.horizontalAdvance(f.value)
               + 2 * pad + mm(0.5);
    };
    // Gives the width a field claims for itself: its measured size when fixed, its declared
    // millimetres when set, or 0 to ask for a share.
    const auto given = [&](const ReportField &f) { return f.fixed ? natural(f) : f.width > 0 ? mm(f.width) : 0.0; };
    QList<PlacedLine> out;
    for (const QList<ReportField> &fields : record) {
        double fixed = 0;
        int shared = 0;
        for (const ReportField &f : fields) {
            fixed += given(f);
            shared += given(f) > 0 ? 0 : 1;
        }
        // On a line of 190 mm with fields of 60 and 30 mm and two without a width, each of these
        // gets 50 mm, 48 mm after padding. When the claimed widths already pass the line, the
        // share is 0 instead of negative.
        const double share = shared > 0 ? std::max(0.0, width - fixed) / shared : 0;
        PlacedLine line;
        double fx = mm(MarginMm);
        for (const ReportField &f : fields) {
            PlacedField p;
            const double w = given(f) > 0 ? given(f) : share;
            p.x = fx + pad;
            p.room = std::max(0.0, w - 2 * pad);
            p.label = f.label;
            p.value = f.value;
            p.labelWidth = f.label.isEmpty() ? 0 : lm.horizontalAdvance(f.label + QLatin1Char(' '));
            const double valueRoom = std::max(0.0, p.room - p.labelWidth);
            p.valueRoom = valueRoom;
            // An empty value still gets one empty line, so its field keeps the height of a row.
            p.values = f.value.isEmpty() ? QStringList{QString()} : brokenToWidth(f.value, vm, valueRoom);
            // The field with the most value lines sets the height of the whole record line, and
            // the next record line starts below it.
            line.lines = std::max(line.lines, int(p.values.size()));
            line.fields << p;
            fx += w;
        }
        out << line;
    }
    return out;
}

// Cells given here widen the fixed columns in measure but are not printed. They let a report
// reserve room for values that are not among its own rows.
void GraphicReport::addWidthSample(const QStringList &cells)
{
    m_widthSamples << cells;
    m_measured = false;
}

// Nothing has to be laid out again, because the foot is put together when a page is painted or
// read. A total of 0 or less means the report's own page count.
void GraphicReport::setPageNumbering(int first, int total)
{
    m_firstPage = first;
    m_pageTotal = total;
}

// Replaces the count and sums of the report's own rows in the closing band, for instance with
// those of a longer list. The widths are measured again because a larger sum may need a wider
// column.
void GraphicReport::setGrandTotal(int count, const QList<double> &sums)
{
    m_grandGiven = true;
    m_grandCount = count;
    m_grandSums = sums;
    m_measured = false;
}

int GraphicReport::grandCount() const
{
    return m_grandGiven ? m_grandCount : int(m_rows.size());
}

// Given sums are returned untouched. Otherwise the groups are added in whole units and converted
// once per column, so the grand total agrees with the exact sum of the group totals.
QList<double> GraphicReport::grandSums() const
{
    if (m_grandGiven)
        return m_grandSums;
    QList<double> sums(m_columns.size(), 0.0);
    for (int c = 0; c < sums.size(); ++c) {
        qint64 unidades = 0;
        for (const Group &g : m_groups)
            unidades = SomaCentavosChecada(unidades, g.unidades.value(c));
        sums[c] = somaDoTotal(m_columns.at(c), unidades);
    }
    return sums;
}

// index counts from 0: with a first page of 3 and a total of 10, index 1 reads "Página 4 de 10".
// Without a given total it reads m_pages, so layout must have run before.
QString GraphicReport::pageFoot(int index) const
{
    return QStringLiteral("Página %1 de %2")
        .arg(m_firstPage + index)
        .arg(m_pageTotal > 0 ? m_pageTotal : int(m_pages.size()));
}

// Counts plain rows alone, without group bands or totals. On a portrait page with a title, one
// subtitle and column heads, the head takes 23 mm and margins and foot 28 mm; the roughly 246 mm
// left hold 49 rows of 5 mm.
int GraphicReport::rowsPerPage() const
{
    // The same sums as the layout's, so that a page of this many rows is
    // one page there too.
    const double paperH = pageLayout().fullRect(QPageLayout::Inch).height() * Unit;
    const double available = std::max(paperH - mm(2 * MarginMm + FooterMm) - headerHeight(),
                                      mm(GroupHeadMm + RowMm + GrandTotalMm));
    const double h = bandHeight(BandKind::Row);
    double used = 0;
    int n = 0;
    // Adds height by height and repeats layout's own comparison instead of dividing, so
    // floating-point rounding at the edge falls the same way in both.
    while (!(used + h > available)) {
        used += h;
        ++n;
    }
    return std::max(1, n);
}

// Keeps the columns, the width samples and a grand total set by setGrandTotal; just rows and
// groups go.
void GraphicReport::clearRows()
{
    m_rows.clear();
    m_groups.clear();
    m_laidOut = m_measured = false;
}

// A null image takes the figure out again, and layout then adds no band for it.
void GraphicReport::setFigure(const QImage &image, const QString &caption, double heightMm)
{
    m_figure = image;
    m_figureCaption = caption;
    m_figureMm = image.isNull() ? 0 : heightMm;
    m_laidOut = false;
}

void GraphicReport::setFigureOnOwnPage(bool own)
{
    m_figureOwnPage = own;
    m_laidOut = false;
}

// Rows without a key still sit in one group whose key is empty. Such a report prints no group
// heads or footers unless a label was set.
bool GraphicReport::grouped() const
{
    return !m_groupLabel.isEmpty() || std::any_of(m_groups.cbegin(), m_groups.cend(),
                                                  [](const Group &g) { return !g.key.isEmpty(); });
}

// A missing or null value prints as nothing, not as zero. The mask is tried first; when there is
// none or it does not apply to the value, the type decides: dates as day, month, year, and doubles
// with at most ten decimals and no trailing zeros.
QString GraphicReport::formatCell(const ReportColumn &column, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    // A server's exact sum of money (its decimal text) from its centavos.
    if (QString texto; !column.mask.isEmpty() && FormatarPelaMascara(column.mask, value, texto))
        return texto;
    switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::Double: return FormatFloat(QStringLiteral("0.##########"), value.toDouble());
    default: return value.toString();
    }
}

// The nominal height of each kind of band. A figure of 60 mm with a caption takes 60 + 4 + 7 = 71
// mm. Bands whose height depends on their text are worked out in heightOf, which falls back on
// this.
double GraphicReport::bandHeight(BandKind kind) const
{
    switch (kind) {
    case BandKind::GroupHead: return mm(GroupHeadMm);
    case BandKind::Row: return mm(RowMm);
    case BandKind::GroupFooter: return mm(GroupFooterMm);
    case BandKind::GrandTotal: return mm(GrandTotalMm);
    case BandKind::Figure: return mm(m_figureMm + FigureGapMm + (m_figureCaption.isEmpty() ? 0 : CaptionMm));
    }
    return mm(RowMm);
}

// The height a band really takes, used both to cut pages and to move down while painting. A record
// of two lines, one of them wrapped to three, takes 4 * 5 + 3 = 23 mm; a plain row with two lines
// under it takes 15 mm; three closing lines take 17 mm.
double GraphicReport::heightOf(const Band &band) const
{
    if (band.kind == BandKind::Row) {
        const auto &record = m_rows.at(band.index).record;
        if (!record.isEmpty()) {
            int lines = 0;
            for (const PlacedLine &l : placeRecord(record))
                lines += l.lines;
            return mm(RowMm * lines + RecordRuleMm);
        }
        if (!m_rows.at(band.index).lines.isEmpty())
            return mm(RowMm * (1 + rowLines(band.index).size()));
    }
    if (band.kind == BandKind::GrandTotal && m_closingDeclared)
        return mm(ClosingRuleMm + RowMm * closingLines().size());
    return bandHeight(band.kind);
}

// Must match the steps paintPage takes through the page head. layout reserves this height on each
// page, also on a figure's page that prints less of the head.
double GraphicReport::headerHeight() const
{
    return mm(TitleMm + SubtitleMm * (subtitleLines().size() + underHeadsLines().size())
              + (m_columns.isEmpty() ? 0 : HeadsMm));
}

bool GraphicReport::onlyFigure(int index) const
{
    const QList<Band> &bands = m_pages.at(index);
    return bands.size() == 1 && bands.first().kind == BandKind::Figure;
}

// A page of the figure alone has no table heads (nor their rule) over it;
// laid out on a page of its own, the figure's caption is its only head. A
// report of a chart alone keeps its head.
bool GraphicReport::titleOn(int index) const
{
    return !(onlyFigure(index) && m_figureOwnPage);
}

bool GraphicReport::tableHeadOn(int index) const
{
    return !onlyFigure(index) || (m_columns.isEmpty() && !m_figureOwnPage);
}

// The layout has no margins of its own, since the code subtracts MarginMm itself and paints in
// coordinates of the whole sheet.
QPageLayout GraphicReport::pageLayout() const
{
    return QPageLayout(QPageSize(QPageSize::A4), landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF());
}

// Landscape when asked for or when measure finds the columns too wide for portrait, so
// setLandscape(false) does not guarantee a portrait page.
bool GraphicReport::landscape() const
{
    measure();
    return m_landscape || m_tooWide;
}

namespace {

// A fixed column is as wide as its widest content, as a cut number would mislead; a mask alone
// makes a column fixed. Other columns share the room that is left and may end in an ellipsis.
bool isFixed(const ReportColumn &c) { return c.fixed || !c.mask.isEmpty(); }

// The least a text column shrinks to before the report turns landscape.
constexpr double MinTextMm = 20;

} // namespace

// Finds the natural width of each fixed column and decides whether the page must turn. The result
// is kept until a setter clears m_measured, so the cost of walking through the rows is paid once.
void GraphicReport::measure() const
{
    if (m_measured)
        return;
    m_measured = true;
    const QFontMetricsF heads(reportFont(9, true));
    const QFontMetricsF cells(reportFont(9));
    const double pad = 2 * mm(PaddingMm) + mm(0.5);   // both paddings and a hair for rounding
    m_natural.clear();
    for (int c = 0; c < m_columns.size(); ++c) {
        const ReportColumn &col = m_columns.at(c);
        if (!isFixed(col)) {
            // The entry keeps m_natural aligned with the columns; the width of a text column is
            // settled in columnWidths.
            m_natural << 0.0;
            continue;
        }
        double w = heads.horizontalAdvance(col.caption);
        for (const Row &r : m_rows)
            if (r.record.isEmpty())
                w = std::max(w, cells.horizontalAdvance(formatCell(col, r.values.value(c))));
        for (const QStringList &amostra : m_widthSamples)
            w = std::max(w, cells.horizontalAdvance(amostra.value(c)));
        if (col.total && !m_closingDeclared) {
            // The sums are printed in bold under the column and are wider
            // than any of its values: they must not be cut either.
            for (const Group &g : m_groups)
                w = std::max(w, heads.horizontalAdvance(textoDoTotal(col, g.sums.value(c))));
            w = std::max(w, heads.horizontalAdvance(textoDoTotal(col, grandSums().value(c))));
        }
        m_natural << w + pad;
    }
    // Wider than a portrait page once every text column is at its least.
    double least = 0;
    // A text column counts 20 mm, or its declared width when that is less. Fixed columns of 120 mm
    // and four text columns of 40 mm need 120 + 80 = 200 mm, more than the 190 mm of a portrait
    // line, so the page turns.
    for (int c = 0; c < m_columns.size(); ++c)
        least += isFixed(m_columns.at(c)) ? m_natural.at(c) : mm(std::min(MinTextMm, std::max(0.0, m_columns.at(c).width)));
    // Worked out from the paper size directly, because contentWidth would ask for the orientation
    // that is being decided here.
    const double portrait = QPageSize(QPageSize::A4).rect(QPageSize::Inch).width() * Unit - 2 * mm(MarginMm);
    m_tooWide = least > portrait;
}

// Works in two passes: first the whole report as one sequence of bands, then that sequence cut
// into pages. A report without content still gets one empty page, so the page count is at least 1.
void GraphicReport::layout() const
{
    if (m_laidOut)
        return;
    m_laidOut = true;
    m_pages.clear();

    QList<Band> sequence;
    const bool withGroups = grouped();
    for (int g = 0; g < m_groups.size(); ++g) {
        if (withGroups)
            sequence.append({BandKind::GroupHead, g});
        for (int r = 0; r < m_rows.size(); ++r)
            if (m_rows.at(r).group == g)
                sequence.append({BandKind::Row, r});
        // Declared closing lines stand in for the computed totals, the group footers included.
        if (withGroups && !m_closingDeclared)
            sequence.append({BandKind::GroupFooter, g});
    }
    if (hasClosing())
        sequence.append({BandKind::GrandTotal, -1});
    if (!m_figure.isNull())
        sequence.append({BandKind::Figure, -1});

    const double paperH = pageLayout().fullRect(QPageLayout::Inch).height() * Unit;
    // At least one row a page, however many subtitles there are.
    const double available = std::max(paperH - mm(2 * MarginMm + FooterMm) - headerHeight(),
                                      mm(GroupHeadMm + RowMm + GrandTotalMm));

    m_pages.append(QList<Band>());
    double used = 0;
    for (int i = 0; i < sequence.size(); ++i) {
        const Band &band = sequence.at(i);
        double need = heightOf(band);
        if (band.kind == BandKind::GroupHead && i + 1 < sequence.size())
            need += heightOf(sequence.at(i + 1));   // never a group head alone at the foot
        const bool ownPage = band.kind == BandKind::Figure && m_figureOwnPage;
        // A band goes to a new page when it does not fit or asks for its own. On an empty page it
        // is placed regardless, so a band taller than the page does not produce blank pages before
        // it.
        if ((ownPage || used + need > available) && !m_pages.last().isEmpty()) {
            m_pages.append(QList<Band>());
            used = 0;
            // A group cut by the page break gets its head again, marked as continued, and that
            // head takes up room too. A new group brings its own head, and the grand total and the
            // figure belong to no group.
            if (withGroups && (band.kind == BandKind::Row || band.kind == BandKind::GroupFooter)) {
                const int g = band.kind == BandKind::Row ? m_rows.at(band.index).group : band.index;
                m_pages.last().append({BandKind::GroupHead, g, true});
                used += bandHeight(BandKind::GroupHead);
            }
        }
        m_pages.last().append(band);
        // Adds the band's own height and not need, which for a group head includes the following
        // band; that one adds itself on its turn.
        used += heightOf(band);
    }
}

int GraphicReport::pageCount() const
{
    layout();
    return int(m_pages.size());
}

// Joins label, count and each summed column into one line. A sums list shorter than the columns
// reads as 0 for the rest.
QString GraphicReport::totalsText(const QString &label, int count, const QList<double> &sums) const
{
    QString text = label + QStringLiteral(": ") + registros(count);
    for (int c = 0; c < m_columns.size(); ++c) {
        const ReportColumn &col = m_columns.at(c);
        if (!col.total)
            continue;
        text += QStringLiteral("; ") + col.caption + QStringLiteral(" = ") + textoDoTotal(col, sums.value(c));
    }
    return text;
}

// The text form of a band, one string per line. Cells appear in full here, while the painted page
// may shorten them with an ellipsis, and the figure is represented by its caption.
QStringList GraphicReport::bandTexts(const Band &band) const
{
    switch (band.kind) {
    case BandKind::GroupHead:
        return {QStringLiteral("[") + m_groupLabel + m_groups.at(band.index).key + QStringLiteral("]")
                + (band.continued ? QStringLiteral(" (continuação)") : QString())};
    case BandKind::Row: {
        const auto &record = m_rows.at(band.index).record;
        if (!record.isEmpty()) {
            QStringList lines;
            for (const QList<ReportField> &fields : record)
                lines << recordLineText(fields);
            return lines;
        }
        QStringList cells;
        const QVariantList &values = m_rows.at(band.index).values;
        for (int c = 0; c < m_columns.size(); ++c)
            cells << formatCell(m_columns.at(c), values.value(c));
        return QStringList{cells.join(QStringLiteral(" | "))} + rowLines(band.index);
    }
    case BandKind::GroupFooter: {
        const Group &g = m_groups.at(band.index);
        return {totalsText(QStringLiteral("Total de ") + g.key, g.count, g.sums)};
    }
    case BandKind::GrandTotal:
        if (m_closingDeclared)
            return closingLines();
        return {totalsText(QStringLiteral("Total geral"), grandCount(), grandSums())};
    case BandKind::Figure: return {QStringLiteral("[Gráfico: ") + m_figureCaption + QStringLiteral("]")};
    }
    return {};
}

// Follows the order of paintPage: head, column headings, lines under them, bands and foot.
// Subtitles and lines under the heads appear as they were given, not broken to the page width.
QList<QStringList> GraphicReport::pageTexts() const
{
    layout();
    QStringList heads;
    for (const ReportColumn &c : m_columns)
        heads << c.caption;
    QList<QStringList> result;
    for (int p = 0; p < m_pages.size(); ++p) {
        QStringList lines;
        if (titleOn(p))
            lines << m_title << m_subtitles;
        if (tableHeadOn(p)) {
            if (!m_columns.isEmpty())
                lines << heads.join(QStringLiteral(" | "));
            lines << m_underHeads;
        }
        for (const Band &band : m_pages.at(p))
            lines << bandTexts(band);
        lines << pageFoot(p);
        result << lines;
    }
    return result;
}

// Shares a line of the given width among the columns. Fixed columns get their natural width first
// and text columns divide the rest; the result is used for painting, for shortening cells and for
// the check of cut texts, so these agree.
QList<double> GraphicReport::columnWidths(double available) const
{
    measure();
    QList<double> widths;
    double fixedTotal = 0, textTotal = 0;
    for (int c = 0; c < m_columns.size(); ++c) {
        const ReportColumn &col = m_columns.at(c);
        if (isFixed(col)) {
            widths << m_natural.at(c);
            fixedTotal += m_natural.at(c);
        } else {
            widths << mm(std::max(0.0, col.width));
            textTotal += widths.last();
        }
    }
    if (fixedTotal > available) {
        // Not even the fixed columns fit the page: everything shrinks alike.
        const double total = fixedTotal + textTotal;
        // With 190 mm available, fixed columns of 200 mm and text columns of 50 mm, each width is
        // multiplied by 190 / 250 = 0.76. Here fixed values may be cut, which printFaults reports.
        for (double &w : widths)
            w *= available / total;
        return widths;
    }
    // The text columns share the rest of the line.
    const double rest = available - fixedTotal;
    // Declared widths act as proportions: with 80 mm left, columns of 30 and 10 mm become 60 and
    // 20 mm. When no text column declares a width there is nothing to scale, and the test avoids a
    // division by zero.
    if (textTotal > 0)
        for (int c = 0; c < m_columns.size(); ++c)
            if (!isFixed(m_columns.at(c)))
                widths[c] *= rest / textTotal;
    // A heading is never cut: a text column narrower than its heading takes
    // the room it lacks from the other text columns, in proportion to what
    // each has beyond its own heading. A line whose headings fit keeps its
    // widths as they were; one without that much room left keeps them too
    // (the checker names the cut heading).
    const QFontMetricsF heads(reportFont(9, true));
    const double pad = 2 * mm(PaddingMm) + mm(0.5);
    QList<double> least(m_columns.size(), 0.0);
    double lacking = 0, spare = 0;
    for (int c = 0; c < m_columns.size(); ++c) {
        if (isFixed(m_columns.at(c)))
            continue;
        least[c] = heads.horizontalAdvance(m_columns.at(c).caption) + pad;
        if (widths.at(c) < least.at(c))
            lacking += least.at(c) - widths.at(c);
        else
            spare += widths.at(c) - least.at(c);
    }
    // Say the columns have 60 and 20 mm and their headings need 20 and 24 mm: 4 mm are lacking and
    // 40 mm are spare, so they become 56 and 24 mm and the sum stays 80. The condition also keeps
    // spare above zero for the division.
    if (lacking > 0 && spare >= lacking)
        for (int c = 0; c < m_columns.size(); ++c) {
            if (isFixed(m_columns.at(c)))
                continue;
            if (widths.at(c) < least.at(c))
                widths[c] = least.at(c);
            else
                widths[c] -= lacking * (widths.at(c) - least.at(c)) / spare;
        }
    return widths;
}

QList<double> GraphicReport::lineWidths() const
{
    const QSizeF paper = pageLayout().fullRect(QPageLayout::Inch).size() * Unit;
    return columnWidths(paper.width() - 2 * mm(MarginMm));
}

// Shortens each cell to its column less the padding on both sides. The font must be the one the
// cells are painted in, since the cut depends on its widths.
QStringList GraphicReport::fitted(const QStringList &cells, const QList<double> &widths, const QFont &font) const
{
    const QFontMetricsF fm(font);
    QStringList out;
    for (int c = 0; c < cells.size() && c < widths.size(); ++c)
        out << fm.elidedText(cells.at(c), Qt::ElideRight, std::max(0.0, widths.at(c) - 2 * mm(PaddingMm)));
    return out;
}

// The row as the page shows it, with the ellipses in place. An index outside the rows gives an
// empty list.
QStringList GraphicReport::printedRow(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    QStringList cells;
    for (int c = 0; c < m_columns.size(); ++c)
        cells << formatCell(m_columns.at(c), m_rows.at(row).values.value(c));
    return fitted(cells, lineWidths(), reportFont(9));
}

// Expects a painter whose coordinates are in Unit per inch with the origin at the corner of the
// sheet. It paints head, bands and foot from top to bottom; y is the top of the next band. An
// index outside the pages paints nothing, and the painter's state is restored at the end.
void GraphicReport::paintPage(QPainter &painter, int index) const
{
    layout();
    if (index < 0 || index >= m_pages.size())
        return;
    const QSizeF paper = pageLayout().fullRect(QPageLayout::Inch).size() * Unit;
    const double left = mm(MarginMm);
    const double width = paper.width() - 2 * left;
    const double pad = mm(PaddingMm);
    const QList<double> widths = columnWidths(width);
    QList<double> xs;   // left edge of each column
    double x = left;
    for (double w : widths) {
        xs << x;
        x += w;
    }

    const QPen thin(Qt::black, mm(0.2));
    const QPen thick(Qt::black, mm(0.4));
    painter.save();
    painter.setPen(Qt::black);

    // Paints one line of cells, each within its column's padding. The column decides the
    // horizontal alignment alone; vertically the text is centred in the given height. It leaves
    // its font set on the painter.
    auto drawCells = [&](double top, double height, const QStringList &cells, const QFont &font) {
        painter.setFont(font);
        const QStringList texts = fitted(cells, widths, font);
        for (int c = 0; c < m_columns.size() && c < texts.size(); ++c) {
            const QRectF cell(xs.at(c) + pad, top, std::max(0.0, widths.at(c) - 2 * pad), height);
            painter.drawText(cell, int(m_columns.at(c).align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                             texts.at(c));
        }
    };

    // Page head.
    double y = mm(MarginMm);
    if (titleOn(index)) {
        painter.setFont(reportFont(14, true));
        painter.drawText(QRectF(left, y, width, mm(TitleMm)), Qt::AlignCenter, m_title);
        y += mm(TitleMm);
        painter.setFont(reportFont(9));
        for (const QString &line : subtitleLines()) {
            painter.drawText(QRectF(left, y, width, mm(SubtitleMm)), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += mm(SubtitleMm);
        }
    }
    if (tableHeadOn(index)) {
        QStringList heads;
        for (const ReportColumn &c : m_columns)
            heads << c.caption;
        if (!m_columns.isEmpty()) {
            drawCells(y, mm(HeadsMm), heads, reportFont(9, true));
            y += mm(HeadsMm);
        }
        painter.setFont(reportFont(9, true));
        for (const QString &line : underHeadsLines()) {
            painter.drawText(QRectF(left + pad, y, std::max(0.0, width - 2 * pad), mm(SubtitleMm)),
                             Qt::AlignLeft | Qt::AlignVCenter, line);
            y += mm(SubtitleMm);
        }
        painter.setPen(thin);
        painter.drawLine(QPointF(left, y), QPointF(left + width, y));
        painter.setPen(Qt::black);
    }

    // Draws the block from the same placeRecord result that heightOf counts. The label stands on
    // the first line of its field and the value lines run down beside it, all starting at the same
    // x. The closing rule lies in the middle of the 3 mm reserved for it.
    auto drawRecord = [&](double top, const QList<QList<ReportField>> &record) {
        const QFont labelFont = reportFont(9, true);
        const QFont valueFont = reportFont(9);
        const QFontMetricsF lm(labelFont);
        double lineTop = top;
        for (const PlacedLine &line : placeRecord(record)) {
            for (const PlacedField &f : line.fields) {
                const QRectF cell(f.x, lineTop, f.room, mm(RowMm));
                const QString label = lm.elidedText(f.label, Qt::ElideRight, cell.width());
                painter.setFont(labelFont);
                painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, label);
                painter.setFont(valueFont);
                for (int i = 0; i < f.values.size(); ++i)
                    painter.drawText(QRectF(f.x + f.labelWidth, lineTop + i * mm(RowMm), f.valueRoom, mm(RowMm)),
                                     Qt::AlignLeft | Qt::AlignVCenter, f.values.at(i));
            }
            lineTop += line.lines * mm(RowMm);
        }
        painter.setPen(thin);
        const double ruleY = lineTop + mm(RecordRuleMm) / 2;
        painter.drawLine(QPointF(left, ruleY), QPointF(left + width, ruleY));
        painter.setPen(Qt::black);
    };

    // Where totals start: the label takes the room left of the first summed column.
    int firstTotal = int(m_columns.size());
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns.at(c).total) {
            firstTotal = c;
            break;
        }
    // Without a summed column firstTotal lies past the last column, and the label may use the
    // whole line.
    const double labelWidth = (firstTotal < xs.size() ? xs.at(firstTotal) : left + width) - left;

    auto drawTotals = [&](double top, double height, const QString &label, int count, const QList<double> &sums) {
        const QFont font = reportFont(9, true);
        painter.setFont(font);
        const QFontMetricsF fm(font);
        const QString text = label + QStringLiteral(": ") + registros(count);
        // With a summed first column, or a label wider than the columns
        // before the first summed one, the label gets a line of its own
        // above the sums, as wide as the page.
        const bool ownLine = firstTotal == 0 || fm.horizontalAdvance(text) > labelWidth - 2 * pad;
        const double room = (ownLine ? width : labelWidth) - 2 * pad;
        const double labelHeight = ownLine ? height / 2 : height;
        painter.drawText(QRectF(left + pad, top, std::max(0.0, room), labelHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         fm.elidedText(text, Qt::ElideRight, std::max(0.0, room)));
        QStringList cells;
        for (int c = 0; c < m_columns.size(); ++c) {
            const ReportColumn &col = m_columns.at(c);
            cells << (col.total ? textoDoTotal(col, sums.value(c)) : QString());
        }
        if (ownLine)
            drawCells(top + height / 2, height / 2, cells, font);
        else
            drawCells(top, height, cells, font);
    };

    for (const Band &band : m_pages.at(index)) {
        const double h = heightOf(band);
        switch (band.kind) {
        case BandKind::Figure: {
            // As large as the band allows, keeping the picture's proportions.
            double top = y + mm(FigureGapMm);
            if (!m_figureCaption.isEmpty()) {
                painter.setFont(reportFont(10, true));
                painter.drawText(QRectF(left, top, width, mm(CaptionMm)), Qt::AlignHCenter | Qt::AlignVCenter,
                                 m_figureCaption);
                top += mm(CaptionMm);
            }
            // The room is the figure's declared height unless the page foot comes first. An image
            // of 400 by 200 pixels in 190 by 60 mm is drawn at 120 by 60 mm and centred on the
            // line.
            const double room = std::min(y + h - top, paper.height() - mm(MarginMm + FooterMm) - top);
            QSizeF size = QSizeF(m_figure.size()).scaled(QSizeF(width, std::max(0.0, room)), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(QPointF(left + (width - size.width()) / 2, top), size), m_figure);
            break;
        }
        case BandKind::GroupHead: {
            // The grey bar starts 1 mm into the band and ends 0.5 mm before its end, so 5.5 of the
            // 7 mm are filled and neighbouring rows do not touch it.
            const QRectF r(left, y + mm(1), width, h - mm(1.5));
            painter.fillRect(r, QColor(225, 225, 225));
            painter.setFont(reportFont(10, true));
            QString text = m_groupLabel + m_groups.at(band.index).key;
            if (band.continued)
                text += QStringLiteral(" (continuação)");
            painter.drawText(r.adjusted(pad, 0, -pad, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
            break;
        }
        case BandKind::Row: {
            if (!m_rows.at(band.index).record.isEmpty()) {
                drawRecord(y, m_rows.at(band.index).record);
                break;
            }
            QStringList cells;
            const QVariantList &values = m_rows.at(band.index).values;
            for (int c = 0; c < m_columns.size(); ++c)
                cells << formatCell(m_columns.at(c), values.value(c));
            // This also sets the plain font with which the row's extra lines below are drawn, so
            // it has to come before them.
            drawCells(y, mm(RowMm), cells, reportFont(9));
            // The row's own lines under it, across the whole page.
            double lineTop = y + mm(RowMm);
            for (const QString &line : rowLines(band.index)) {
                painter.drawText(QRectF(left + pad, lineTop, std::max(0.0, width - 2 * pad), mm(RowMm)),
                                 Qt::AlignLeft | Qt::AlignVCenter, line);
                lineTop += mm(RowMm);
            }
            break;
        }
        case BandKind::GroupFooter: {
            painter.setPen(thin);
            painter.drawLine(QPointF(left, y + mm(0.5)), QPointF(left + width, y + mm(0.5)));
            painter.setPen(Qt::black);
            const Group &g = m_groups.at(band.index);
            drawTotals(y + mm(0.5), h - mm(0.5), QStringLiteral("Total de ") + g.key, g.count, g.sums);
            break;
        }
        case BandKind::GrandTotal: {
            if (m_closingDeclared) {
                // The report's own closing lines under a rule.
                painter.setPen(thin);
                painter.drawLine(QPointF(left, y + mm(1)), QPointF(left + width, y + mm(1)));
                painter.setPen(Qt::black);
                painter.setFont(reportFont(9, true));
                double lineTop = y + mm(ClosingRuleMm);
                for (const QString &line : closingLines()) {
                    painter.drawText(QRectF(left + pad, lineTop, std::max(0.0, width - 2 * pad), mm(RowMm)),
                                     Qt::AlignLeft | Qt::AlignVCenter, line);
                    lineTop += mm(RowMm);
                }
                break;
            }
            painter.setPen(thick);
            painter.drawLine(QPointF(left, y + mm(1)), QPointF(left + width, y + mm(1)));
            painter.drawLine(QPointF(left, y + mm(1.8)), QPointF(left + width, y + mm(1.8)));
            painter.setPen(Qt::black);
            // The two rules lie at 1 and 1.8 mm, and the totals start at 2 mm with the remaining 7
            // mm of the band.
            drawTotals(y + mm(2), h - mm(2), QStringLiteral("Total geral"), grandCount(), grandSums());
            break;
        }
        }
        // Must be the same height layout counted, or the bands would drift from the places the
        // page was cut for.
        y += h;
    }

    // Page foot.
    const double footTop = paper.height() - mm(MarginMm + FooterMm);
    painter.setPen(thin);
    painter.drawLine(QPointF(left, footTop), QPointF(left + width, footTop));
    painter.setPen(Qt::black);
    painter.setFont(reportFont(8));
    painter.drawText(QRectF(left, footTop, width, mm(FooterMm)), Qt::AlignRight | Qt::AlignVCenter,
                     pageFoot(index));
    painter.restore();
}

// Repeats the measurements of paintPage without painting, with the same fonts, widths and
// paddings; a change to one of these in the painting has to be made here too. The head is the same
// from page to page, so its texts are checked once, as page 1.
QList<PrintFault> GraphicReport::printFaults() const
{
    // What the pages would cut: a title, subtitle, group head, heading,
    // label or total wider than its box, and a fixed-width value squeezed
    // because the fixed columns do not fit the page. A text column's value
    // cut with an ellipsis is its design.
    layout();
    QList<PrintFault> result;
    const QSizeF paper = pageLayout().fullRect(QPageLayout::Inch).size() * Unit;
    const double width = paper.width() - 2 * mm(MarginMm);
    const double pad = mm(PaddingMm);
    // A hair of 0.05 mm, so that rounding in the sums of widths does not report a text that fits.
    const double tolerance = mm(0.05);
    const QList<double> widths = columnWidths(width);
    const QFontMetricsF title(reportFont(14, true)), plain(reportFont(9)), bold(reportFont(9, true)),
        group(reportFont(10, true));
    // Reports a text when its measured width passes the room plus the tolerance. A negative room
    // counts as 0, and the message gives both widths in millimetres with one decimal.
    auto check = [&](int page, const QFontMetricsF &fm, const QString &text, double room, const QString &what) {
        const double need = fm.horizontalAdvance(text);
        if (need > std::max(0.0, room) + tolerance)
            result << PrintFault{m_title, page, 0, 0, text,
                                 QStringLiteral("%1 mais larga que a sua caixa (%2 mm em %3 mm)")
                                     .arg(what)
                                     .arg(need / Unit * 25.4, 0, 'f', 1)
                                     .arg(std::max(0.0, room) / Unit * 25.4, 0, 'f', 1)};
    };
    check(1, title, m_title, width, QStringLiteral("título"));
    // A subtitle goes on over further lines at its blanks: what cannot fit
    // is a word wider than the page.
    for (const QString &line : m_subtitles)
        for (const QString &word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            check(1, plain, word, width, QStringLiteral("linha de cabeçalho"));
    for (int c = 0; c < m_columns.size(); ++c)
        check(1, bold, m_columns.at(c).caption, widths.at(c) - 2 * pad, QStringLiteral("cabeçalho de coluna"));
    for (const QString &line : m_underHeads)
        for (const QString &word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            check(1, bold, word, width - 2 * pad, QStringLiteral("linha sob os cabeçalhos"));

    int firstTotal = int(m_columns.size());
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns.at(c).total) {
            firstTotal = c;
            break;
        }
    // The room left of the first summed column, as paintPage has it; when the first column is
    // summed, the label has the whole line.
    double labelRoom = firstTotal == 0 ? width : 0;
    for (int c = 0; c < firstTotal && c < widths.size() && firstTotal > 0; ++c)
        labelRoom += widths.at(c);
    auto checkTotals = [&](int page, const QString &label, int count, const QList<double> &sums) {
        // A label wider than its room takes a line of its own, as
        // wide as the page (as the page paints it).
        const QString text = label + QStringLiteral(": ") + registros(count);
        check(page, bold, text, (bold.horizontalAdvance(text) > labelRoom - 2 * pad ? width : labelRoom) - 2 * pad,
              QStringLiteral("rótulo de total"));
        for (int c = 0; c < m_columns.size(); ++c) {
            const ReportColumn &col = m_columns.at(c);
            if (col.total)
                check(page, bold, textoDoTotal(col, sums.value(c)),
                      widths.at(c) - 2 * pad, QStringLiteral("total da coluna \"%1\"").arg(col.caption));
        }
    };

    for (int p = 0; p < m_pages.size(); ++p) {
        for (const Band &band : m_pages.at(p)) {
            switch (band.kind) {
            case BandKind::GroupHead: {
                QString text = m_groupLabel + m_groups.at(band.index).key;
                if (band.continued)
                    text += QStringLiteral(" (continuação)");
                check(p + 1, group, text, width - 2 * pad, QStringLiteral("cabeçalho de grupo"));
                break;
            }
            case BandKind::Row: {
                const Row &row = m_rows.at(band.index);
                if (!row.record.isEmpty()) {
                    for (const PlacedLine &line : placeRecord(row.record))
                        for (const PlacedField &f : line.fields) {
                            check(p + 1, bold, f.label, f.room, QStringLiteral("rótulo"));
                            // A value goes on under itself at its blanks; a
                            // word its room cannot hold is broken in two.
                            const QString rotulo = f.label.isEmpty() ? QStringLiteral("valor")
                                                                     : QStringLiteral("valor de \"%1\"").arg(f.label);
                            for (const QString &word : f.value.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                                check(p + 1, plain, word, f.valueRoom, rotulo);
                        }
                    break;
                }
                for (int c = 0; c < m_columns.size(); ++c)
                    if (isFixed(m_columns.at(c)))
                        check(p + 1, plain, formatCell(m_columns.at(c), row.values.value(c)), widths.at(c) - 2 * pad,
                              QStringLiteral("valor da coluna \"%1\"").arg(m_columns.at(c).caption));
                for (const QString &line : rowLines(band.index))
                    check(p + 1, plain, line, width - 2 * pad, QStringLiteral("linha sob a linha"));
                break;
            }
            case BandKind::GroupFooter: {
                const Group &g = m_groups.at(band.index);
                checkTotals(p + 1, QStringLiteral("Total de ") + g.key, g.count, g.sums);
                break;
            }
            case BandKind::GrandTotal:
                if (m_closingDeclared) {
                    for (const QString &line : closingLines())
                        check(p + 1, bold, line, width - 2 * pad, QStringLiteral("linha de fechamento"));
                    break;
                }
                // The figures the page prints (a page of a longer list
                // prints the whole list's).
                checkTotals(p + 1, QStringLiteral("Total geral"), grandCount(), grandSums());
                break;
            case BandKind::Figure: break;
            }
        }
    }
    return result;
}

// With the print check on, the faults and texts are recorded before the dialog opens, so the
// record does not depend on what is done in the preview. The dialog works on this report, which
// has to stay alive until exec returns.
int GraphicReport::showPreview(QWidget *parent) const
{
    if (PrintCheck::enabled())
        PrintCheck::record(m_title, printFaults(), pageTexts());
    TextPreviewDialog dialog(*this, parent);
    return dialog.exec();
}

bool GraphicReport::print(QPrinter &printer) const
{
    return PageOutput::print(*this, printer);
}

bool GraphicReport::savePdf(const QString &fileName) const
{
    return PageOutput::writePdf(*this, fileName);
}
