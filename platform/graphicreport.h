#pragma once
#include "platform/textpreview.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QFont;
class QPrinter;
class QWidget;
struct PrintFault;

// One column of a band report.
//
// A column of fixed-width values (phones, dates, CPF/CNPJ, codes; every
// column with a number mask) is never cut: it takes the width of its widest
// value or of its heading. Text columns share what is left in proportion to
// their width and cut their values with an ellipsis.
struct ReportColumn
{
    QString caption;
    double width = 30;                    // millimetres (text columns: their share of what is left)
    Qt::Alignment align = Qt::AlignLeft;
    QString mask = {};                    // numbers: FormatFloat mask ("##,##0.00"); empty: as text
    bool total = false;                   // summed in the group and grand totals
    bool fixed = false;                   // a fixed-width value: never cut

    // A column of fixed-width values (phone, date, document, code).
    static ReportColumn fixedWidth(const QString &caption, Qt::Alignment align = Qt::AlignLeft)
    {
        ReportColumn c{caption, 0, align};
        c.fixed = true;
        return c;
    }
};

// One labelled value of a record block: the label in bold, the value after it.
struct ReportField
{
    QString label;       // "Código:"
    QString value;
    double width = 0;    // millimetres; 0: an equal share of what the line leaves
    bool fixed = false;  // a fixed-width value: as wide as its label and value, never broken

    // A fixed-width value (a date, a number, an amount): the field takes
    // the room its label and value need, whatever its width; the line's
    // other fields share what is left.
    static ReportField fixedWidth(const QString &label, const QString &value)
    {
        ReportField f{label, value};
        f.fixed = true;
        return f;
    }
};

// A small band report on A4: title and subtitle lines and the column heads on
// every page, rows grouped by a key with a group head and a footer holding the
// group's count and totals, grand totals after the last row, and
// "Página x de y" at the foot of every page. A report whose fixed-width
// columns and the least room of its text columns do not fit a portrait page
// prints landscape. A group that runs onto the next
// page repeats its head there marked "(continuação)".
//
// Instead of a row of columns, a record can print as a block of labelled
// values over several lines with a rule under it (addRecord); a block never
// splits across pages. A report without columns prints no column heads.
class GraphicReport : public PrintablePages
{
public:
    GraphicReport();

    void setTitle(const QString &title);
    // e.g. "Fornecedor: ...", "Impresso em: ..."; one wider than the page
    // goes on over another line, broken at its blanks.
    void setSubtitles(const QStringList &lines);
    // Lines in bold under the column heads, on every page (a period total
    // that heads the rows); one wider than the page goes on over another.
    void setLinesUnderHeads(const QStringList &lines);
    void setLandscape(bool landscape);
    bool landscape() const;   // as printed: asked for, or too wide for portrait
    void setColumns(const QList<ReportColumn> &columns);
    const QList<ReportColumn> &columns() const { return m_columns; }
    // Group head text: label + key ("Ramo: " + "Varejo"). Rows added with an
    // empty key and no label give a report without groups.
    void setGroupLabel(const QString &label);
    // The kit's default footer: each group closes with "Total de <key>: n
    // registros; <summed column> = ..." and the report with "Total geral: ...".
    // A report that has a closing of its own declares it
    // instead: `lines` printed in bold after the last row, one a line (a line
    // wider than the page goes on over the next), and no group footers;
    // an empty list declares a report that closes with nothing. Declaring
    // turns the closing on, whatever setShowGrandTotal said before.
    void setClosingLines(const QStringList &lines);
    bool closingDeclared() const { return m_closingDeclared; }
    // false: no closing at the end of the report (neither the kit's grand
    // total nor the declared lines); group footers are not affected.
    void setShowGrandTotal(bool show);
    bool showGrandTotal() const { return m_showGrandTotal; }
    // Starts a group of that key even when no row follows: its head prints
    // with nothing under it (a list that must show every key it walks).
    void addGroup(const QString &groupKey);
    // Rows in the order printed; a change of key starts a new group.
    void addRow(const QVariantList &values, const QString &groupKey = QString());
    // A record block: each inner list is one printed line of fields; a value
    // longer than its field goes on under itself at its blanks.
    void addRecord(const QList<QList<ReportField>> &lines, const QString &groupKey = QString());
    // A line of text under the last row added, as wide as the page ("Histórico:
    // ..."); call it again for a further line. A text wider than the page
    // goes on over as many lines as it needs, broken at its blanks. A row and
    // its lines never split across pages.
    void addRowLine(const QString &text);
    void clearRows();
    int rowCount() const { return int(m_rows.size()); }
    // A picture (a chart) printed under the rows and totals, `heightMm` high
    // and as wide as its proportions allow within the page; it moves to a
    // page of its own when the last page has no room left for it.
    void setFigure(const QImage &image, const QString &caption, double heightMm = 100);
    // The figure starts a page of its own even when the last page has room
    // for it (a layout whose chart is its second page).
    // Such a page prints the figure's caption, the picture and the foot: the
    // table's title, subtitles, column heads and their rule belong to the
    // pages of the table. (A figure that moves to a page of its own for want
    // of room keeps the title and subtitles there; no page that holds only
    // the figure has column heads.)
    void setFigureOnOwnPage(bool own);

    // For a report printed a page at a time (RelatorioEmFluxo), whose rows
    // are never all held:
    // cells as printed (formatted), measured for the fixed-width columns
    // like a printed row's but never printed (the widest of the whole list);
    void addWidthSample(const QStringList &cells);
    // the foot says "Página <first + i> de <total>" (total 0: this report's own);
    void setPageNumbering(int first, int total);
    // the grand total shows these figures, not those of the rows held (its
    // sums also count in the widths of the summed columns);
    void setGrandTotal(int count, const QList<double> &sums);
    // the rows of one line a page holds under this report's head.
    int rowsPerPage() const;

    // Each page as text lines, one a band (for tests and plain exports):
    //   title, subtitles, heads and rows as cells joined by " | ",
    //   a record block as one line per printed line, its fields as
    //   "label value" joined by " | ",
    //   "[" group head "]", group and grand totals as
    //   "Total de <key>: n registro(s); <caption> = <sum>; ..." and
    //   "Total geral: ...", or the declared closing lines, one a line,
    //   the figure as "[Gráfico: <caption>]"
    //   and the footer "Página x de y"; a page that holds only the figure
    //   has no heads (nor title and subtitles when setFigureOnOwnPage).
    QList<QStringList> pageTexts() const;

    // A cell as printed.
    static QString formatCell(const ReportColumn &column, const QVariant &value);
    // A summed column's figure in the units its total is summed in, the
    // decimals its total prints (money: whole centavos), and a sum of those
    // units as the total's figure: a total is the sum of what is listed.
    // Summed in checked units: a sum past 64 bits (impossible stored values)
    // is out of range, NaN as a figure, never one of the other sign.
    static qint64 unidadesDoTotal(const ReportColumn &column, const QVariant &value);
    static double somaDoTotal(const ReportColumn &column, qint64 unidades);
    // A total's figure as printed: the mark when it is out of range.
    static QString textoDoTotal(const ReportColumn &column, double soma);
    // Row `row`'s cells as printed: formatted, and cut with an ellipsis where
    // a text is wider than its column.
    QStringList printedRow(int row) const;

    int pageCount() const override;
    QPageLayout pageLayout() const override;
    QString documentTitle() const override { return m_title; }
    void paintPage(QPainter &painter, int index) const override;

    // What the pages would cut, page by page (the head's faults on page 1):
    // what the print checker collects when the report is shown.
    QList<PrintFault> printFaults() const;
    int showPreview(QWidget *parent = nullptr) const;
    bool print(QPrinter &printer) const;
    bool savePdf(const QString &fileName) const;

private:
    enum class BandKind { GroupHead, Row, GroupFooter, GrandTotal, Figure };
    struct Band
    {
        BandKind kind;
        int index;            // row index, or group index for group bands
        bool continued = false;
    };
    struct Group
    {
        QString key;
        int count = 0;
        QList<double> sums;
        QList<qint64> unidades;   // the sums at their totals' decimals (money: centavos)
    };

    void layout() const;
    double bandHeight(BandKind kind) const;
    double heightOf(const Band &band) const;
    double headerHeight() const;
    // Whether page `index` holds the figure and nothing else.
    bool onlyFigure(int index) const;
    // What page `index` prints over its bands: the title and subtitles; the
    // column heads, the lines under them and their rule.
    bool titleOn(int index) const;
    bool tableHeadOn(int index) const;
    QList<double> columnWidths(double available) const;   // in painting units
    void measure() const;
    QList<double> lineWidths() const;   // the columns on this report's page
    double contentWidth() const;        // the page's width inside its margins (painting units)
    QStringList fitted(const QStringList &cells, const QList<double> &widths, const QFont &font) const;
    QStringList bandTexts(const Band &band) const;
    QString totalsText(const QString &label, int count, const QList<double> &sums) const;
    QStringList closingLines() const;   // the declared lines as printed (broken to the page's width)
    bool hasClosing() const;            // a closing band ends the report
    int grandCount() const;
    QList<double> grandSums() const;
    QString pageFoot(int index) const;
    bool grouped() const;

    QString m_title;
    QStringList m_subtitles;
    QStringList m_underHeads;
    bool m_landscape = false;
    QList<ReportColumn> m_columns;
    QString m_groupLabel;
    bool m_showGrandTotal = true;
    bool m_closingDeclared = false;
    QStringList m_closingLines;
    struct Row
    {
        QVariantList values;
        int group;
        QList<QList<ReportField>> record = {};
        QStringList lines = {};   // addRowLine, as given
    };
    QStringList rowLines(int row) const;   // a row's lines as printed (broken to the page's width)
    QStringList subtitleLines() const;     // the subtitles as printed (broken to the page's width)
    QStringList underHeadsLines() const;   // the lines under the heads as printed (idem)
    // A record block as printed: each field's place (painting units), its
    // label and its value broken to the room the label leaves.
    struct PlacedField
    {
        double x = 0, room = 0, labelWidth = 0, valueRoom = 0;
        QString label, value;
        QStringList values;
    };
    struct PlacedLine
    {
        QList<PlacedField> fields;
        int lines = 1;   // printed lines: the most any of its values takes
    };
    QList<PlacedLine> placeRecord(const QList<QList<ReportField>> &record) const;
    QList<Row> m_rows;
    QList<Group> m_groups;
    QList<QStringList> m_widthSamples;
    int m_firstPage = 1;
    int m_pageTotal = 0;
    bool m_grandGiven = false;
    int m_grandCount = 0;
    QList<double> m_grandSums;
    QImage m_figure;
    QString m_figureCaption;
    double m_figureMm = 0;
    bool m_figureOwnPage = false;

    mutable bool m_laidOut = false;
    mutable bool m_measured = false;
    mutable QList<double> m_natural;   // fixed columns: widest value or heading; text columns: 0
    mutable bool m_tooWide = false;
    mutable QList<QList<Band>> m_pages;
};
