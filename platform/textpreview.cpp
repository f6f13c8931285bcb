/*
 * Sends a paged document to a printer, a PDF file, an image or a preview dialog. All these outputs
 * run the same page loop, which scales the painter from document units to the device's resolution
 * and lets the document paint each page. The caller supplies how the device moves to a new page
 * and may supply a progress callback that can stop the run. The dialog keeps a current page and a
 * zoom, and redraws the page image from them after each navigation or zoom click; printing and
 * saving work from the document itself, not from that image.
 */
#include "platform/textpreview.h"

#include "platform/dialogs.h"
#include "platform/janela.h"
#include "platform/janelaprogresso.h"

#include <QDir>
#include <QRegularExpression>
#include <QFileDialog>
#include <QStandardPaths>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Must stay in ascending order: the zoom buttons search it for the nearest step, and refresh takes
// its first and last entries as the limits.
const double ZoomSteps[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};

// Paints the pages firstPage..lastPage (0-based) on a device whose painter
// origin is the paper's corner and whose resolution is dpi.
// `marginMm`: the blank kept along the paper's edges.
bool paintPages(const PrintablePages &doc, QPainter &painter, double dpi, int firstPage, int lastPage,
                const std::function<bool()> &newPage, const PageOutput::PassoPaginas &passo = {},
                double marginMm = PrintablePages::MinimumMarginMm)
{
    // Beginning the painter already opens the first sheet, so newPage is called only between
    // pages: three pages need two calls.
    for (int i = firstPage; i <= lastPage; ++i) {
        if (i > firstPage && !newPage())
            return false;
        // The scale is undone after each page; otherwise it would multiply with the next page's.
        painter.save();
        painter.scale(dpi / PrintablePages::UnitsPerInch, dpi / PrintablePages::UnitsPerInch);
        doc.paintPageWithin(painter, i, marginMm);
        painter.restore();
        // Progress counts within the printed range, after the page is painted: indexes 2 to 4
        // report 1, 2 and 3 of 3. A false return ends the run as not completed, even after the
        // last page.
        if (passo && !passo(i - firstPage + 1, lastPage - firstPage + 1))
            return false;
    }
    return true;
}

QPageLayout withoutMargins(const PrintablePages &doc)
{
    QPageLayout layout = doc.pageLayout();
    // The minimum has to go first, because a layout in standard mode refuses margins below its
    // minimum.
    layout.setMinimumMargins(QMarginsF());
    layout.setMargins(QMarginsF());
    return layout;
}

} // namespace

namespace PageOutput {

QSizeF writtenPageSize(const PrintablePages &doc)
{
    // The size in points is made of whole numbers, so it can differ slightly from the nominal
    // paper.
    return QSizeF(doc.pageLayout().fullRectPoints().size()) * (PrintablePages::UnitsPerInch / 72.0);
}

QSizeF paperSize(const PrintablePages &doc)
{
    const QSizeF escrita = writtenPageSize(doc);
    const QSizeF papel = doc.pageLayout().fullRect(QPageLayout::Inch).size() * PrintablePages::UnitsPerInch;
    // Takes the smaller measure on each side, so that what fits here fits both sizes. For A4, 595
    // points are about 8.264 inches against 8.27, so the width comes from the points; 842 points
    // are about 11.694 against 11.69, so the height comes from the paper.
    return QSizeF(std::min(escrita.width(), papel.width()), std::min(escrita.height(), papel.height()));
}

double printableMarginMm(const QPrinter &printer)
{
    QPageLayout layout = printer.pageLayout();
    // Margins are read in the layout's own unit, so it is switched to millimetres before they are
    // compared with MinimumMarginMm.
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF m = layout.minimumMargins();
    // One margin serves all four edges, so the widest wins: 3, 3, 3 and 12 mm give 12, unless
    // MinimumMarginMm is larger.
    return std::max({PrintablePages::MinimumMarginMm, m.left(), m.top(), m.right(), m.bottom()});
}

bool print(const PrintablePages &doc, QPrinter &printer, const PassoPaginas &passo)
{
    if (doc.pageCount() == 0)
        return false;
    // What the printer cannot print, read before the page is set to the
    // document's paper without margins.
    const double margin = printableMarginMm(printer);
    // Full page and zero margins put the painter's origin at the paper's corner, which paintPages
    // relies on.
    printer.setFullPage(true);
    printer.setPageLayout(withoutMargins(doc));
    if (printer.docName().isEmpty())
        printer.setDocName(doc.documentTitle());

    int first = 0;
    int last = doc.pageCount() - 1;
    // The printer's pages count from 1 and 0 means not set. Both ends are clamped: pages 8 to 20
    // of a 10-page document become indexes 7 to 9, and an end before the start prints just the
    // starting page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::clamp(printer.fromPage() - 1, 0, last);
        if (printer.toPage() > 0)
            last = std::clamp(printer.toPage() - 1, first, last);
    }

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const bool ok = paintPages(doc, painter, printer.resolution(), first, last,
                               [&printer] { return printer.newPage(); }, passo, margin);
    // Aborted while the painter is still active, since ending it first would complete the job with
    // the pages painted so far.
    if (!ok)
        printer.abort();
    painter.end();
    return ok;
}

bool writePdf(const PrintablePages &doc, const QString &fileName, const PassoPaginas &passo)
{
    if (doc.pageCount() == 0)
        return false;
    // Writes to a temporary file that replaces the target only on commit, so a failed or cancelled
    // run leaves an existing PDF as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QPdfWriter writer(&file);
    writer.setResolution(600);
    writer.setTitle(doc.documentTitle());
    writer.setCreator(QStringLiteral("Zentrivo"));
    writer.setPageLayout(withoutMargins(doc));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const bool ok = paintPages(doc, painter, writer.resolution(), 0, doc.pageCount() - 1,
                               [&writer] { return writer.newPage(); }, passo);
    // Ending the painter writes the closing part of the PDF, so it must come before the commit.
    painter.end();
    if (!ok) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QImage renderPage(const PrintablePages &doc, int index, double dpi)
{
    // UnitsPerInch cancels out here, leaving points / 72 * dpi: A4 at 96 dpi is 793 x 1123 pixels.
    const QSizeF size = writtenPageSize(doc) * (dpi / PrintablePages::UnitsPerInch);
    QImage image(size.toSize(), QImage::Format_RGB32);
    // There are 0.0254 metres in an inch, so 96 dpi becomes 3780 dots per metre. Set before the
    // painter begins, so that its logical resolution agrees with the scale paintPages applies.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    // An index outside the document gives a blank white page; the preview of an empty document
    // relies on this.
    if (index < 0 || index >= doc.pageCount())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintPages(doc, painter, dpi, index, index, [] { return true; });
    return image;
}

} // namespace PageOutput

QString PastaInicialDoPdf(const PrintablePages &doc)
{
    // The person's documents folder, never the folder the program runs from.
    QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (pasta.isEmpty() || !QDir(pasta).exists())
        pasta = QDir::homePath();
    QString nome = doc.documentTitle().trimmed();
    // These characters are not allowed in Windows file names, and a slash would also read as a
    // folder: "Vendas 01/02" becomes "Vendas 01-02".
    static const QRegularExpression proibidos(QStringLiteral("[\\\\/:*?\"<>|]"));
    nome.replace(proibidos, QStringLiteral("-"));
    if (nome.isEmpty())
        nome = QStringLiteral("relatorio");
    return QDir(pasta).filePath(nome + QStringLiteral(".pdf"));
}

// The widgets must all exist before showPage(0) at the end, because refresh writes to the labels,
// buttons and page image.
TextPreviewDialog::TextPreviewDialog(const PrintablePages &doc, QWidget *parent)
    : QDialog(parent)
    , m_doc(doc)
{
    setObjectName(QStringLiteral("TextPreviewDialog"));
    setWindowTitle(doc.documentTitle().isEmpty() ? QStringLiteral("Visualização") : doc.documentTitle());

    auto button = [this](QPushButton *&b, const char *name, const QString &text, const QString &tip) {
        b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then
        // click one of them.
        b->setAutoDefault(false);
    };
    button(btnPrimeira, "btnPrimeira", QStringLiteral("|<"), QStringLiteral("Primeira página"));
    button(btnAnterior, "btnAnterior", QStringLiteral("<"), QStringLiteral("Página anterior"));
    button(btnProxima, "btnProxima", QStringLiteral(">"), QStringLiteral("Próxima página"));
    button(btnUltima, "btnUltima", QStringLiteral(">|"), QStringLiteral("Última página"));
    button(btnZoomMenos, "btnZoomMenos", QStringLiteral("-"), QStringLiteral("Diminuir zoom"));
    button(btnZoomMais, "btnZoomMais", QStringLiteral("+"), QStringLiteral("Aumentar zoom"));
    button(btnImprimir, "btnImprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprimir"));
    button(btnSalvarPdf, "btnSalvarPdf", QStringLiteral("Salvar PDF"), QStringLiteral("Salvar como PDF"));
    button(btnFechar, "btnFechar", QStringLiteral("Fechar"), QStringLiteral("Fechar"));

    lblPagina = new QLabel(this);
    lblPagina->setObjectName(QStringLiteral("lblPagina"));
    lblZoom = new QLabel(this);
    lblZoom->setObjectName(QStringLiteral("lblZoom"));

    imgPagina = new QLabel;
    imgPagina->setObjectName(QStringLiteral("imgPagina"));
    imgPagina->setAlignment(Qt::AlignCenter);
    scrPagina = new QScrollArea(this);
    scrPagina->setObjectName(QStringLiteral("scrPagina"));
    scrPagina->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scrPagina->setBackgroundRole(QPalette::Dark);
    // The scroll area takes ownership of the label, which was created without a parent. It does
    // not resize it, so refresh must.
    scrPagina->setWidget(imgPagina);

    auto *bar = new QHBoxLayout;
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (QWidget *w : {static_cast<QWidget *>(btnPrimeira), static_cast<QWidget *>(btnAnterior),
                       static_cast<QWidget *>(lblPagina), static_cast<QWidget *>(btnProxima),
                       static_cast<QWidget *>(btnUltima), static_cast<QWidget *>(btnZoomMenos),
                       static_cast<QWidget *>(lblZoom), static_cast<QWidget *>(btnZoomMais)})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(btnImprimir);
    bar->addWidget(btnSalvarPdf);
    bar->addWidget(btnFechar);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scrPagina, 1);

    connect(btnPrimeira, &QPushButton::clicked, this, &TextPreviewDialog::btnPrimeiraClick);
    connect(btnAnterior, &QPushButton::clicked, this, &TextPreviewDialog::btnAnteriorClick);
    connect(btnProxima, &QPushButton::clicked, this, &TextPreviewDialog::btnProximaClick);
    connect(btnUltima, &QPushButton::clicked, this, &TextPreviewDialog::btnUltimaClick);
    connect(btnZoomMais, &QPushButton::clicked, this, &TextPreviewDialog::btnZoomMaisClick);
    connect(btnZoomMenos, &QPushButton::clicked, this, &TextPreviewDialog::btnZoomMenosClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TextPreviewDialog::btnImprimirClick);
    connect(btnSalvarPdf, &QPushButton::clicked, this, &TextPreviewDialog::btnSalvarPdfClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);

    m_askFileName = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Salvar como PDF"), PastaInicialDoPdf(m_doc),
                                            QStringLiteral("Arquivos PDF (*.pdf)"));
    };

    resize(900, 800);
    MantemNaTelaSempre(this);
    showPage(0);
}

void TextPreviewDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    MantemNaTela(this);
}

void TextPreviewDialog::showPage(int index)
{
    // Callers pass neighbouring indexes unchecked and rely on this clamp. The inner max keeps the
    // upper bound at 0 for an empty document, where pageCount() - 1 is -1.
    m_page = std::clamp(index, 0, std::max(0, m_doc.pageCount() - 1));
    refresh();
}

void TextPreviewDialog::refresh()
{
    const int count = m_doc.pageCount();
    lblPagina->setText(QStringLiteral("Página %1 de %2").arg(count == 0 ? 0 : m_page + 1).arg(count));
    lblZoom->setText(QStringLiteral("%1%").arg(qRound(m_zoom * 100)));
    btnPrimeira->setEnabled(m_page > 0);
    btnAnterior->setEnabled(m_page > 0);
    // With no pages this compares 0 with -1, so both forward buttons are disabled.
    btnProxima->setEnabled(m_page < count - 1);
    btnUltima->setEnabled(m_page < count - 1);
    btnZoomMenos->setEnabled(m_zoom > ZoomSteps[0]);
    btnZoomMais->setEnabled(m_zoom < ZoomSteps[std::size(ZoomSteps) - 1]);
    btnImprimir->setEnabled(count > 0);
    btnSalvarPdf->setEnabled(count > 0);

    // The page is painted anew at the zoomed resolution, 144 dpi at 150%, rather than stretched,
    // which keeps the text sharp.
    const QImage image = PageOutput::renderPage(m_doc, m_page, 96.0 * m_zoom);
    imgPagina->setPixmap(QPixmap::fromImage(image));
    imgPagina->resize(image.size());
}

void TextPreviewDialog::btnPrimeiraClick() { showPage(0); }
void TextPreviewDialog::btnAnteriorClick() { showPage(m_page - 1); }
void TextPreviewDialog::btnProximaClick() { showPage(m_page + 1); }
void TextPreviewDialog::btnUltimaClick() { showPage(m_doc.pageCount() - 1); }

void TextPreviewDialog::btnZoomMaisClick()
{
    for (double z : ZoomSteps) {
        // Takes the first larger step, so 1.0 goes to 1.25. The tolerance keeps rounding from
        // matching the current step, and at the last step nothing matches and the zoom stays.
        if (z > m_zoom + 1e-9) {
            m_zoom = z;
            break;
        }
    }
    refresh();
}

void TextPreviewDialog::btnZoomMenosClick()
{
    // Searched from the end so that the first smaller step is the nearest: 1.5 goes to 1.25, where
    // a forward search would drop to 0.5.
    for (auto it = std::rbegin(ZoomSteps); it != std::rend(ZoomSteps); ++it) {
        if (*it < m_zoom - 1e-9) {
            m_zoom = *it;
            break;
        }
    }
    refresh();
}

void TextPreviewDialog::btnImprimirClick()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_doc.documentTitle());
    QPrintDialog dialog(&printer, this);
    // The range chosen in the dialog stays in the printer object, where PageOutput::print reads
    // it.
    dialog.setMinMax(1, m_doc.pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // print returns false both on failure and when stopped, so this flag tells them apart and a
    // cancelled job shows no error.
    bool parada = false;
    bool ok = false;
    {
        // The inner block destroys the progress window before an error message can open.
        JanelaProgresso janela(this, QStringLiteral("Imprimindo..."));
        ok = PageOutput::print(m_doc, printer, [&](int feitas, int total) {
            parada = !janela.passo(feitas, total);
            return !parada;
        });
    }
    if (!ok && !parada)
        Dialogs::error(QStringLiteral("Não foi possível imprimir o documento."));
}

void TextPreviewDialog::btnSalvarPdfClick()
{
    // An empty name, which the file dialog returns on cancel, ends the save without a message.
    QString fileName = m_askFileName ? m_askFileName() : QString();
    if (fileName.isEmpty())
        return;
    // The check ignores case, so "Vendas.PDF" stays as typed and "Vendas" becomes "Vendas.pdf".
    if (!fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        fileName += QLatin1String(".pdf");
    // A long document shows its pages on a bar with "Cancelar"; cancelled,
    // no file is left.
    bool parado = false;
    bool ok = false;
    {
        JanelaProgresso janela(this, QStringLiteral("Gravando o PDF..."));
        ok = PageOutput::writePdf(m_doc, fileName, [&](int feitas, int total) {
            parado = !janela.passo(feitas, total);
            return !parado;
        });
    }
    if (!ok && !parado)
        Dialogs::error(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(fileName));
}
