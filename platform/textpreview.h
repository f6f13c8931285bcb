#pragma once
#include <QDialog>
#include <QImage>
#include <QPageLayout>
#include <QString>

#include <functional>

class QLabel;
class QPainter;
class QPrinter;
class QPushButton;
class QScrollArea;

// A finished document that can be previewed, printed and saved as PDF: the
// text pages of TextPrinter and the band pages of GraphicReport.
class PrintablePages
{
public:
    // Painting unit: 1/1200 inch, origin at the paper's top-left corner.
    static constexpr double UnitsPerInch = 1200.0;

    virtual ~PrintablePages() = default;
    virtual int pageCount() const = 0;
    // The blank an ordinary laser or inkjet printer leaves along every edge
    // of the paper. A page keeps at least this much, also in a PDF (which
    // may be printed on any printer later).
    static constexpr double MinimumMarginMm = 4.2;

    // Paper and orientation; our pages place everything themselves, so the
    // margins of the layout are ignored.
    virtual QPageLayout pageLayout() const = 0;
    virtual QString documentTitle() const = 0;
    // index counts from 0.
    virtual void paintPage(QPainter &painter, int index) const = 0;
    // The same page kept inside a printer's printable area: `marginMm` (at
    // least MinimumMarginMm) left blank along every edge. Pages whose own
    // margins are wider paint as paintPage does.
    virtual void paintPageWithin(QPainter &painter, int index, double marginMm) const
    {
        Q_UNUSED(marginMm);
        paintPage(painter, index);
    }
};

namespace PageOutput {

// The page as a PDF file writes it (its size in whole points: 595 x 842 for
// A4), in painting units.
QSizeF writtenPageSize(const PrintablePages &doc);
// The paper pages are laid out on, in painting units: the page as written,
// never larger than the paper itself (an A4 sheet is 595.28 x 841.89
// points), so that a margin kept on it is kept on the PDF and on the sheet.
QSizeF paperSize(const PrintablePages &doc);

// `passo(pages done, of how many)` after each page of a long output; false
// stops it.
using PassoPaginas = std::function<bool(int, int)>;

// The blank the printer leaves along the paper's edges (the widest of its
// page layout's minimum margins), never less than MinimumMarginMm.
double printableMarginMm(const QPrinter &printer);

// Prints to an already set-up printer, inside its printable area; honours
// the printer's page range (fromPage/toPage, 1-based, 0 = all). False when
// the printer cannot start or `passo` stopped it.
bool print(const PrintablePages &doc, QPrinter &printer, const PassoPaginas &passo = {});

// Writes the whole document as a PDF file, under a temporary name put in
// place when complete. False when the file cannot be written or `passo`
// stopped it (no file is left then).
bool writePdf(const PrintablePages &doc, const QString &fileName, const PassoPaginas &passo = {});

// One page as an image at the given resolution (dots per inch).
QImage renderPage(const PrintablePages &doc, int index, double dpi);

} // namespace PageOutput

// Where the save-as-PDF dialog starts: the document's title as a file name in
// the person's documents folder (the home folder when there is none).
QString PastaInicialDoPdf(const PrintablePages &doc);

// The preview window: page navigation, zoom, printing through the system's
// print dialog and saving as PDF.
class TextPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TextPreviewDialog(const PrintablePages &doc, QWidget *parent = nullptr);

    int currentPage() const { return m_page; }   // 0-based
    double zoom() const { return m_zoom; }

    // Asks for the PDF file name; the default opens a save dialog. Tests replace it.
    void setFileNameAsker(std::function<QString()> asker) { m_askFileName = std::move(asker); }

public Q_SLOTS:
    void btnPrimeiraClick();
    void btnAnteriorClick();
    void btnProximaClick();
    void btnUltimaClick();
    void btnZoomMaisClick();
    void btnZoomMenosClick();
    void btnImprimirClick();
    void btnSalvarPdfClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showPage(int index);
    void refresh();

    const PrintablePages &m_doc;
    int m_page = 0;
    double m_zoom = 1.0;
    std::function<QString()> m_askFileName;

    QPushButton *btnPrimeira = nullptr;
    QPushButton *btnAnterior = nullptr;
    QPushButton *btnProxima = nullptr;
    QPushButton *btnUltima = nullptr;
    QPushButton *btnZoomMais = nullptr;
    QPushButton *btnZoomMenos = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSalvarPdf = nullptr;
    QPushButton *btnFechar = nullptr;
    QLabel *lblPagina = nullptr;
    QLabel *lblZoom = nullptr;
    QLabel *imgPagina = nullptr;
    QScrollArea *scrPagina = nullptr;
};
