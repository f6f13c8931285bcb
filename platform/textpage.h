#pragma once
#include "platform/textpreview.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QPrinter;
class QWidget;

// Style set of one printed item. pitch is in characters per inch (10, 12, 17
// or 20); 0 takes the page's default pitch. Expanded doubles the width of
// each character. An invalid colour prints black.
struct TextStyle
{
    int pitch = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool expanded = false;
    QColor color = {};
};

// Text-page printing in the way of the old dot-matrix report components: a
// page is a grid of lines x columns and every item is placed at a (line,
// column). Lines and columns count from 1. A column is one character of the
// page's default pitch wide (12 cpi unless changed), whatever the pitch of the
// text printed there: text at 17 or 20 cpi is narrower than its column count,
// expanded text wider.
//
// A report opens the document, prints its body and closes it; the page-start
// callback prints the header of every page, page 1 included. The token
// "&page&" in any text is replaced by the number of pages when the pages are
// laid out, so "Página: 1 de &page&" reads "Página: 1 de 3"; "&pages&" is
// the same count under the other name reports use. Alignment is worked out
// on the replaced text.
//
// pageTexts() gives each page as plain text, one character a column whatever
// its pitch or expansion. Items land in the order printed: a later item's
// characters replace what was there; its blanks leave what was there (on
// paper both are printed on top of each other). Items outside the page's
// lines are dropped; text to the left of column 1 is cut; text past the last
// column is kept. Control characters (line breaks, tabs) print as blanks.
class TextPrinter : public PrintablePages
{
public:
    using Style = TextStyle;
    using PageStart = std::function<void(int page)>;
    // What fechar() hands the finished document to instead of the preview or
    // the printer (reports' tests install one). Returns the previous one.
    using Output = std::function<void(const TextPrinter &)>;
    static Output setOutput(Output output);

    // Bottom end of a vertical rule drawn with linhaVertical.
    enum class LineEnd { None, BottomLeft, BottomRight, BottomTee };

    TextPrinter();

    void setPageSize(int lines, int columns);   // default 66 x 96
    int lines() const { return m_lines; }
    int columns() const { return m_columns; }
    void setDefaultPitch(int cpi);              // default 12
    int defaultPitch() const { return m_defaultPitch; }
    void setLinesPerInch(int lpi);              // default 6
    void setTitle(const QString &title) { m_title = title; }
    QString title() const { return m_title; }
    // Accented letters print without their accents (set before printing).
    void setSemAcento(bool on) { m_semAcento = on; }
    bool semAcento() const { return m_semAcento; }
    // On: fechar() shows the preview; off: it prints straight to the default printer.
    void setPreview(bool on) { m_preview = on; }
    bool preview() const { return m_preview; }
    void setPageStart(PageStart callback) { m_pageStart = std::move(callback); }

    // Starts a new document on page 1 (runs the page-start callback).
    void abrir();
    // Starts the next page (runs the page-start callback; ignored when called
    // from that callback).
    void novapagina();
    // Finishes the document and sends it out: to the installed Output if
    // any, else to the preview or the default printer.
    void fechar();
    bool isOpen() const { return m_open; }

    void imp(int lin, int col, const QString &text);
    void impf(int lin, int col, const QString &text, const Style &style);
    // Centred on column col.
    void impc(int lin, int col, const QString &text, const Style &style = {});
    // Right-aligned: the last character lands on column col.
    void impd(int lin, int col, const QString &text, const Style &style = {});
    // value formatted by a Delphi-style mask ("##,##0.00"), right-aligned in
    // as many characters as the mask has, starting at column col. A value
    // wider than its mask starts as many columns further left.
    void impval(int lin, int col, const QString &mask, double value, const Style &style = {});
    // The same for a figure already written by the mask's rule (money from
    // its whole centavos, FormatarCentavos: every digit of a sum, and the
    // mark of one out of range).
    void impval(int lin, int col, const QString &mask, const QString &text, const Style &style = {});

    // A value with its label on its left: right-aligned in the mask's
    // characters from col, as impval, but a wider value starts at col and
    // goes on to the right, never back over its label; it starts further
    // left only where it would pass column `ultima` (0: the page's last).
    void impvalAposRotulo(int lin, int col, const QString &mask, double value, const Style &style = {}, int ultima = 0);
    // The same for a figure already written (a price or a rate with the
    // decimals it holds, FormatarPreco and FormatarTaxa, platform/numbers.h).
    void impvalAposRotulo(int lin, int col, const QString &mask, const QString &text, const Style &style = {},
                          int ultima = 0);

    // A fixed box: a field of a pre-printed form, or a cell between two
    // rules, whose place the paper decides. What it holds never grows over
    // its neighbour or off the paper: a text longer than the box prints at
    // the first smaller pitch (17, then 20 cpi) that holds it in the box.
    //   impvalNaCaixa: the value formatted by the mask, right-aligned in the
    //   mask's columns from col;
    //   impNaCaixa: text left-aligned in `largura` columns from col;
    //   impdNaCaixa: text right-aligned in `largura` columns ending at col;
    //   impcNaCaixa: text centred on col in `largura` columns.
    // An expanded text that not even 20 cpi holds expanded prints without
    // the expansion, at the first pitch that holds it. A text that nothing
    // holds prints at 20 cpi as the plain call would place it (the print
    // checker names it); false then.
    bool impvalNaCaixa(int lin, int col, const QString &mask, double value, const Style &style = {});
    // A value in its mask from col, as impval, in a box of `sala` columns
    // that ends where the mask's whole columns end: a value wider than its
    // mask ends there (never past it, as impval's may) and reaches left no
    // further than the box, narrower when the box does not hold it at the
    // style's pitch (a figure with a neighbour on its left).
    bool impvalEmSala(int lin, int col, const QString &mask, double value, double sala, const Style &style = {});
    // Both for a figure already written (a price or a rate with the
    // decimals it holds).
    bool impvalNaCaixa(int lin, int col, const QString &mask, const QString &text, const Style &style = {});
    bool impvalEmSala(int lin, int col, const QString &mask, const QString &text, double sala, const Style &style = {});
    bool impNaCaixa(int lin, int col, double largura, const QString &text, const Style &style = {});
    bool impdNaCaixa(int lin, int col, double largura, const QString &text, const Style &style = {});
    bool impcNaCaixa(int lin, int col, double largura, const QString &text, const Style &style = {});
    // The pitch at which `text` in `style` fits `largura` columns: the
    // style's own when it fits, else 17 or 20 cpi; 0 when none does.
    int pitchNaCaixa(const QString &text, double largura, const Style &style = {}) const;

    // Box rules: a horizontal rule across columns colIni..colFim of line lin,
    // and a vertical one down column col from line linIni to linFim.
    void linhaHorizontal(int lin, int colIni, int colFim);
    void linhaVertical(int col, int linIni, int linFim, LineEnd end = LineEnd::None);

    int currentPage() const { return m_pages.size(); }   // 1-based, 0 before abrir()

    // Each page as text: exactly lines() lines, trailing blanks removed.
    QList<QStringList> pageTexts() const;
    // All pages, lines joined by "\n", pages separated by a form feed line.
    QString plainText() const;
    // Each page's texts as written, one an entry "line|first|last|text": the
    // columns the text's ink takes on paper (pitch and expansion counted),
    // the text with its blanks trimmed; rules left out. What a test reads
    // the printed figures from where pageTexts() (a character a column)
    // runs a narrowed figure into its neighbour.
    QList<QStringList> writtenTexts() const;

    // Output.
    int pageCount() const override { return m_pages.size(); }
    QPageLayout pageLayout() const override;
    QString documentTitle() const override { return m_title; }
    void paintPage(QPainter &painter, int index) const override;
    void paintPageWithin(QPainter &painter, int index, double marginMm) const override;
    void setPageLayout(const QPageLayout &layout) { m_layout = layout; }
    // The ink of each page measured on the page as a PDF writes it (what
    // the print checker reads): the leftmost, topmost, rightmost and
    // bottommost ink's distances from the page's edges, in mm.
    struct Bordas
    {
        double esquerda = 0, topo = 0, direita = 0, base = 0;
    };
    QList<std::optional<Bordas>> bordas() const;

    int showPreview(QWidget *parent = nullptr) const;
    bool print(QPrinter &printer) const;
    bool savePdf(const QString &fileName) const;

private:
    enum class Kind { Left, Centre, Right, HRule, VRule };
    struct Item
    {
        Kind kind;
        int lin;
        int col;
        QString text;
        Style style;
        int lin2 = 0;   // rules: last line (vertical) or last column (horizontal)
        LineEnd end = LineEnd::None;
    };
    struct Page
    {
        QList<Item> items;
    };

    void add(Item item);
    bool naCaixa(Kind kind, int lin, int col, double largura, const QString &text, const Style &style);
    void startPage();
    Page &page();
    QString finalText(const Item &item) const;
    int startColumn(const Item &item, const QString &text) const;
    int pitchOf(const Style &style) const;
    // On paper, in columns of the default pitch: one character's width in
    // `style`, and where `text` written by `item` begins (0: the first
    // column's left edge).
    double charWidth(const Style &style) const;
    double startX(const Item &item, const QString &text) const;
    // Where the grid lands on a paper of `papel` painting units, `marginMm`
    // (at least MinimumMarginMm) from every edge: the offset of its top-left
    // corner and its scale. The grid is centred and narrows until its ink
    // (a glyph may reach past its cell) keeps the margin.
    struct Grade
    {
        double dx = 0, dy = 0, escala = 1;
        // A rectangle of the grid at full size, where it lands on the paper.
        QRectF naFolha(const QRectF &r) const
        {
            return QRectF(dx + r.left() * escala, dy + r.top() * escala, r.width() * escala, r.height() * escala);
        }
    };
    Grade grade(const QSizeF &papel, double marginMm) const;
    // The segments a rule draws, in painting units from the grid's top-left
    // corner at full size (none for a text).
    QList<QLineF> tracos(const Item &item) const;
    // The ink of an item on the grid (rules included), in painting units
    // from the grid's top-left corner at full size; empty when it has none.
    QRectF tinta(const Item &item) const;
    // The ink of all pages together, measured once.
    QRectF tintaDoDocumento() const;
    void paintItem(QPainter &painter, const Item &item) const;

    int m_lines = 66;
    int m_columns = 96;
    int m_defaultPitch = 12;
    int m_linesPerInch = 6;
    QString m_title;
    bool m_semAcento = false;
    bool m_preview = true;
    bool m_open = false;
    bool m_inPageStart = false;
    PageStart m_pageStart;
    QList<Page> m_pages;
    QPageLayout m_layout;
    mutable std::optional<QRectF> m_tinta;
};

// The columns of figures a list prints at its right (amounts in masks from
// their columns, a running balance). The layout places each mask; a figure
// wider than its mask would grow left over the figure or text before it.
// Measured first over the whole document (every figure a column will
// print, its totals too), each column keeps its layout's place while its
// widest figure holds there, right-aligned where its mask ends; one that
// does not hold ends further left, a blank before the next column's widest
// figure, and so do those left of it. When at the list's pitch the figures
// would reach left of `minimo` (where the text before them needs room),
// they all print at 17 cpi, or 20. The text before them has the room up to
// a blank before the first figure (`sala`).
class ColunasDeValores
{
public:
    struct Coluna
    {
        int coluna;    // the mask's first column (with no mask: the figure's last column)
        int largura;   // the mask's characters (0: no mask, right-aligned to `coluna`)
    };
    // `ultima`: the last column the last figure may take (0: the page's).
    ColunasDeValores(const TextPrinter &tp, const QList<Coluna> &colunas, const TextStyle &estilo, int minimo,
                     int ultima = 0);
    // A figure column `i` prints (before the first imprime).
    void mede(int i, const QString &texto);
    // Right-aligned in column `i`, ending at its last column, at the
    // columns' pitch (the style's other marks kept).
    void imprime(TextPrinter &tp, int linha, int i, const QString &texto) const;
    void imprime(TextPrinter &tp, int linha, int i, const QString &texto, TextStyle estilo) const;
    // The last column of column `i`.
    int fim(int i) const;
    // The columns from `coluna` up to a blank before the widest figure of
    // the first column: the room of the text before the figures.
    double sala(int coluna) const;
    // The pitch the figures print at.
    int passo() const;

private:
    void dispoe() const;

    QList<Coluna> m_colunas;
    QList<int> m_maiores;
    TextStyle m_estilo;
    int m_minimo;
    int m_ultima;
    int m_padrao = 12;
    mutable bool m_disposto = false;
    mutable int m_passo = 0;
    mutable QList<int> m_fins;
    mutable double m_inicio = 0;
};
