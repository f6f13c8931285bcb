#include "platform/printcheck.h"
#include "platform/textpage.h"
#include "platform/textpreview.h"
#include "tests/common/expectedtext.h"

#include <QTest>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <QTimer>

// Each golden case builds a document here and compares its pages as text with
// tests/platform/cases/textpage/<case>/expected.txt (pages separated by a
// form-feed line). ZENTRIVO_UPDATE_EXPECTED=1 rewrites the files instead.
using Builder = std::function<void(TextPrinter &)>;
Q_DECLARE_METATYPE(Builder)

namespace {

QString caseDir(const QString &name)
{
    return qEnvironmentVariable("ZENTRIVO_TEST_SOURCE_DIR") + QStringLiteral("/platform/cases/textpage/") + name;
}

// The faults the checker finds in a finished document.
QList<PrintFault> faultsOf(TextPrinter &tp)
{
    const auto previous = TextPrinter::setOutput([](const TextPrinter &) {});
    PrintCheck::setEnabled(true);
    PrintCheck::take();
    tp.fechar();
    const QList<PrintFault> faults = PrintCheck::take();
    PrintCheck::setEnabled(false);
    TextPrinter::setOutput(previous);
    return faults;
}

// Pages of the order documents: 6 body lines a page, header by the callback.
void buildPageBreak(TextPrinter &tp)
{
    tp.setPageSize(10, 40);
    tp.setPageStart([&tp](int page) {
        tp.impf(1, 1, QStringLiteral("RELATORIO"), {.bold = true});
        tp.impd(1, 40, QStringLiteral("Página ") + QString::number(page) + QStringLiteral(" de &page&"),
                {.pitch = 20});
        tp.imp(2, 1, QString(40, QLatin1Char('-')));
    });
    tp.abrir();
    int linha = 3;
    for (int i = 1; i <= 14; ++i) {
        tp.imp(linha, 1, QStringLiteral("Item %1").arg(i, 3, 10, QLatin1Char('0')));
        tp.impval(linha, 30, QStringLiteral("##,##0.00"), i * 10.5);
        if (++linha > 8) {
            tp.novapagina();
            linha = 3;
        }
    }
    tp.imp(10, 1, QStringLiteral("Total de itens: 14"));
}

QString pdfTool(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPageObjects(const QByteArray &pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(pdf).count(page));
}

// Checks a PDF file: header, page count (by its objects and, when poppler is
// there, by pdfinfo) and that the wanted texts can be read back.
void checkPdf(const QString &path, int pages, const QStringList &wanted, const QStringList &unwanted = {})
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray data = f.readAll();
    QVERIFY(data.size() > 1000);
    QVERIFY(data.startsWith("%PDF-"));
    QCOMPARE(pdfPageObjects(data), pages);

    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        return;
    const QString info = pdfTool(QStringLiteral("pdfinfo"), {path});
    static const QRegularExpression pagesLine(QStringLiteral("^Pages:\\s+(\\d+)"),
                                              QRegularExpression::MultilineOption);
    const auto m = pagesLine.match(info);
    QVERIFY2(m.hasMatch(), qPrintable(info));
    QCOMPARE(m.captured(1).toInt(), pages);

    const QString text = pdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    for (const QString &w : wanted)
        QVERIFY2(text.contains(w), qPrintable(QStringLiteral("'%1' not in PDF text:\n%2").arg(w, text)));
    for (const QString &u : unwanted)
        QVERIFY2(!text.contains(u), qPrintable(QStringLiteral("'%1' in PDF text").arg(u)));
}

// Horizontal extent of the ink in a band of rows of an image.
QPair<int, int> inkColumns(const QImage &img, int top, int bottom)
{
    int left = img.width(), right = -1;
    for (int y = std::max(0, top); y < std::min(img.height(), bottom); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (qGray(img.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

} // namespace

class TstTextPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("ZENTRIVO_TEST_SOURCE_DIR"), "ZENTRIVO_TEST_SOURCE_DIR not set");
    }

    void golden_data()
    {
        QTest::addColumn<Builder>("build");

        QTest::newRow("placement") << Builder([](TextPrinter &tp) {
            tp.setPageSize(8, 40);
            tp.abrir();
            tp.imp(1, 1, QStringLiteral("Esquerda"));
            tp.impd(1, 40, QStringLiteral("Direita"));
            tp.impc(2, 20, QStringLiteral("Centro"));   // even length: one more to the right
            tp.impc(3, 20, QStringLiteral("Meio!"));    // odd length: the middle letter on 20
            tp.imp(4, 5, QStringLiteral("abcdefghij"));
            tp.imp(4, 8, QStringLiteral("XY"));         // overwrites only where it writes
            tp.imp(5, 1, QStringLiteral("1234567890"));
            tp.imp(5, 3, QStringLiteral("  ab  "));     // its blanks leave the digits
            tp.impd(6, 3, QStringLiteral("antes"));     // left of column 1 is cut
            tp.imp(7, 36, QStringLiteral("transborda")); // past column 40 is kept
            tp.impf(8, 10, QStringLiteral("estilo"), {.pitch = 17, .bold = true, .underline = true});
            tp.imp(0, 1, QStringLiteral("fora da pagina"));
            tp.imp(9, 1, QStringLiteral("fora da pagina"));
        });

        QTest::newRow("masks") << Builder([](TextPrinter &tp) {
            tp.setPageSize(11, 40);
            tp.abrir();
            const QString money = QStringLiteral("##,##0.00");
            tp.impval(1, 1, money, 1234.5);
            tp.impval(2, 1, money, 0);
            tp.impval(3, 1, QStringLiteral("##,##0.000"), 12.3456);
            tp.impval(4, 1, QStringLiteral("#####0,000"), 1500);   // grams read as kilos
            tp.impval(5, 1, QStringLiteral("#####0,000"), 250);
            tp.impval(6, 1, QStringLiteral("R$ ##,##0.00"), 98765.4);
            tp.impval(7, 1, money, -1234.5);
            tp.impval(8, 1, QStringLiteral("000"), 7);
            tp.impval(9, 4, money, 1234567.891);                    // wider than its mask: grows to the left
            tp.impval(10, 1, QStringLiteral("#,##0.0000"), 0.12345);
            tp.impval(11, 1, money, 2.675);                          // as typed, not as the double
            // Side by side, the numbers right-aligned in their mask's width.
            for (int i = 1; i <= 3; ++i)
                tp.impval(i, 20, money, i * 1111.1 * i);
        });

        QTest::newRow("pagebreak") << Builder(buildPageBreak);

        QTest::newRow("semacento") << Builder([](TextPrinter &tp) {
            tp.setPageSize(4, 60);
            tp.setSemAcento(true);
            tp.abrir();
            tp.imp(1, 1, QStringLiteral("AÇÃO ÉPOCA Índio Ônibus Über À Ñ Ý"));
            tp.imp(2, 1, QStringLiteral("maçã pão João D'Ávila"));
            tp.impc(3, 30, QStringLiteral("Relação de Clientes"));
            tp.impd(4, 60, QStringLiteral("ß ø æ º ª € ° ok"));
        });

        QTest::newRow("rules") << Builder([](TextPrinter &tp) {
            tp.setPageSize(6, 30);
            tp.abrir();
            tp.imp(1, 1, QString(30, QLatin1Char('-')));
            tp.linhaVertical(2, 2, 5, TextPrinter::LineEnd::BottomLeft);
            tp.linhaVertical(15, 2, 5, TextPrinter::LineEnd::BottomTee);
            tp.linhaVertical(28, 5, 2, TextPrinter::LineEnd::BottomRight);   // given bottom-up
            tp.linhaHorizontal(5, 27, 3);                                    // given right-to-left
            tp.linhaVertical(30, 2, 6);
            tp.linhaHorizontal(6, 26, 30);                                   // crosses it
            tp.imp(2, 4, QStringLiteral("Banho:"));
            tp.impval(2, 10, QStringLiteral("##0.000"), 1.25);
            tp.imp(3, 17, QStringLiteral("Mao de Obra:"));
        });

        // An order document's head on the default page.
        QTest::newRow("defaultpage") << Builder([](TextPrinter &tp) {
            tp.setSemAcento(true);
            tp.setPageStart([&tp](int page) {
                tp.impd(2, 88, QStringLiteral("Página: ") + QString::number(page) + QStringLiteral(" de &page&"),
                        {.pitch = 20});
                tp.impc(2, 48, QStringLiteral("VENDAS"), {.expanded = true});
                tp.imp(3, 1, QStringLiteral("= ").repeated(48));
                tp.imp(4, 2, QStringLiteral("Cliente....: JOSÉ DA SILVA"));
                tp.imp(4, 70, QStringLiteral("Cod. Cli...: 123"));
                tp.imp(10, 2, QString(94, QLatin1Char('-')));
                tp.imp(13, 2, QStringLiteral("SEQ"));
                tp.impc(13, 29, QStringLiteral("DESCRICAO"), {.pitch = 12});
                tp.impc(13, 92, QStringLiteral("TOTAL"), {.pitch = 12});
            });
            tp.abrir();
            for (int c : {1, 5, 11, 45, 48, 56, 64, 72, 80, 88, 96})
                tp.imp(15, c, QStringLiteral("|"));
            tp.impval(15, 2, QStringLiteral("000"), 1, {.pitch = 17});
            tp.impf(15, 12, QStringLiteral("ANEL SOLITÁRIO"), {.pitch = 17});
            tp.impval(15, 89, QStringLiteral("##,##0.00"), 1520.4, {.pitch = 17});
            tp.impf(51, 78, QStringLiteral("1.520,40"), {.pitch = 12, .bold = true, .expanded = true});
        });
    }

    void golden()
    {
        QFETCH(Builder, build);
        TextPrinter tp;
        build(tp);
        const QString actual = tp.plainText();
        const QString path = caseDir(QString::fromLatin1(QTest::currentDataTag())) + QStringLiteral("/expected.txt");

        ExpectedText::compare(actual, path);
    }

    void defaults()
    {
        TextPrinter tp;
        QCOMPARE(tp.lines(), 66);
        QCOMPARE(tp.columns(), 96);
        QCOMPARE(tp.defaultPitch(), 12);
        QCOMPARE(tp.currentPage(), 0);
        tp.abrir();
        tp.imp(66, 96, QStringLiteral("X"));
        const auto pages = tp.pageTexts();
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages.at(0).size(), 66);
        QCOMPARE(pages.at(0).at(65), QString(95, QLatin1Char(' ')) + QLatin1Char('X'));
    }

    // "&page&" is replaced by the final count and alignment uses the replaced text.
    void pageToken_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("line");
        QTest::newRow("1 of 1") << 1 << 1 << QStringLiteral("                Pág 1 de 1");
        QTest::newRow("2 of 3") << 3 << 2 << QStringLiteral("                Pág 2 de 3");
        QTest::newRow("9 of 12") << 12 << 9 << QStringLiteral("               Pág 9 de 12");
        QTest::newRow("12 of 12") << 12 << 12 << QStringLiteral("              Pág 12 de 12");
    }

    void pageToken()
    {
        QFETCH(int, pages);
        QFETCH(int, page);
        QFETCH(QString, line);
        TextPrinter tp;
        tp.setPageSize(3, 26);
        QList<int> started;
        tp.setPageStart([&](int n) {
            started << n;
            tp.impd(1, 26, QStringLiteral("Pág %1 de &page&").arg(n));
        });
        tp.abrir();
        for (int i = 1; i < pages; ++i)
            tp.novapagina();
        tp.fechar();   // not shown: see init()
        QCOMPARE(started.size(), pages);
        for (int i = 0; i < pages; ++i)
            QCOMPARE(started.at(i), i + 1);
        QCOMPARE(tp.pageTexts().at(page - 1).at(0), line);
        QVERIFY(!tp.plainText().contains(QLatin1String("&page&")));
    }

    // "&pages&" reads as the final count too, beside "&page&" and next to
    // text that only looks like a token.
    void pagesToken()
    {
        TextPrinter tp;
        tp.setPageSize(2, 40);
        tp.setPageStart([&](int n) {
            tp.impd(1, 40, QStringLiteral(" Página: %1 de &pages&").arg(n));
            tp.imp(2, 1, QStringLiteral("&page& &pages& &pagesX&"));
        });
        tp.abrir();
        tp.novapagina();
        tp.novapagina();
        tp.fechar();
        const auto pages = tp.pageTexts();
        QCOMPARE(pages.size(), 3);
        QCOMPARE(pages.at(0).at(0), QString(26, QLatin1Char(' ')) + QStringLiteral("Página: 1 de 3"));
        QCOMPARE(pages.at(2).at(0), QString(26, QLatin1Char(' ')) + QStringLiteral("Página: 3 de 3"));
        QCOMPARE(pages.at(1).at(1), QStringLiteral("3 3 &pagesX&"));
    }

    void init()
    {
        // Nothing here should open a window unless a test asks for it.
        TextPrinter::setOutput([this](const TextPrinter &doc) { m_sent << doc.pageCount(); });
        m_sent.clear();
    }
    void cleanup() { TextPrinter::setOutput({}); }

    void fecharSendsToOutput()
    {
        TextPrinter tp;
        buildPageBreak(tp);
        QVERIFY(tp.isOpen());
        tp.fechar();
        QVERIFY(!tp.isOpen());
        QCOMPARE(m_sent, QList<int>{3});
        QCOMPARE(QApplication::topLevelWidgets().count(), 0);
    }

    void abrirStartsAfresh()
    {
        TextPrinter tp;
        int starts = 0;
        tp.setPageStart([&](int) { ++starts; });
        buildPageBreak(tp);   // replaces the callback with its own header
        QCOMPARE(tp.pageCount(), 3);
        tp.setPageStart([&](int) { ++starts; });
        tp.abrir();
        QCOMPARE(tp.pageCount(), 1);
        QCOMPARE(starts, 1);
        QCOMPARE(tp.pageTexts().at(0).join(QString()).trimmed(), QString());
    }

    void controlCharactersPrintAsBlanks()
    {
        TextPrinter tp;
        tp.setPageSize(2, 20);
        tp.abrir();
        tp.imp(1, 1, QStringLiteral("linha 1\r\nlinha\t2"));
        QCOMPARE(tp.pageTexts().at(0), QStringList({QStringLiteral("linha 1  linha 2"), QString()}));
    }

    // A header that turns the page (or reopens the document) is not obeyed:
    // it would never end.
    void headerCannotTurnPage()
    {
        TextPrinter tp;
        tp.setPageSize(2, 20);
        int calls = 0;
        tp.setPageStart([&](int page) {
            ++calls;
            tp.imp(1, 1, QStringLiteral("Cab %1").arg(page));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("called from the page-start")));
            tp.novapagina();
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("called from the page-start")));
            tp.abrir();
        });
        tp.abrir();
        tp.novapagina();
        QCOMPARE(calls, 2);
        QCOMPARE(tp.pageCount(), 2);
        QCOMPARE(tp.pageTexts().at(1).at(0), QStringLiteral("Cab 2"));
    }

    void accentsKeptWithoutSemAcento()
    {
        TextPrinter tp;
        tp.setPageSize(1, 20);
        tp.abrir();
        tp.imp(1, 1, QStringLiteral("Relação João"));
        QCOMPARE(tp.pageTexts().at(0).at(0), QStringLiteral("Relação João"));
    }

    // Printed widths follow pitch and expansion; columns stay in page pitch.
    void renderedWidth_data()
    {
        QTest::addColumn<int>("pitch");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<double>("inches");   // width of 10 characters
        QTest::newRow("page default") << 0 << false << 10.0 / 12;
        QTest::newRow("10 cpi") << 10 << false << 10.0 / 10;
        QTest::newRow("17 cpi") << 17 << false << 10.0 / 17;
        QTest::newRow("20 cpi") << 20 << false << 10.0 / 20;
        QTest::newRow("12 cpi expanded") << 12 << true << 20.0 / 12;
    }

    void renderedWidth()
    {
        QFETCH(int, pitch);
        QFETCH(bool, expanded);
        QFETCH(double, inches);
        TextPrinter tp;
        tp.abrir();
        tp.impf(10, 11, QStringLiteral("MMMMMMMMMM"), {.pitch = pitch, .expanded = expanded});
        tp.impd(20, 96, QStringLiteral("MMMMMMMMMM"), {.pitch = pitch, .expanded = expanded});
        const double dpi = 200;
        const QImage img = PageOutput::renderPage(tp, 0, dpi);
        // The page as a PDF writes it: A4 in whole points, 595 wide.
        QCOMPARE(img.width(), qRound(595 / 72.0 * dpi));

        // The 96 x 66 grid is centred on that page, narrowed to the width
        // inside the printable area's 4.2 mm margins (8 inches are wider).
        const double scale = std::min(1.0, (595 / 72.0 * 25.4 - 2 * 4.2) / 25.4 / 8.0);
        const double left = (img.width() - 8.0 * scale * dpi) / 2;
        const double top = (img.height() - 11.0 * scale * dpi) / 2;
        const double lineH = dpi / 6 * scale;

        const auto [l1, r1] = inkColumns(img, int(top + 9 * lineH), int(top + 10 * lineH));
        QVERIFY(r1 > l1);
        QVERIFY2(std::abs((r1 - l1 + 1) / dpi - inches * scale) < 0.06 * inches,
                 qPrintable(QStringLiteral("width %1 in").arg((r1 - l1 + 1) / dpi)));
        QVERIFY(std::abs((l1 - left) / dpi - 10.0 / 12 * scale) < 0.05);   // starts at column 11

        const auto [l2, r2] = inkColumns(img, int(top + 19 * lineH), int(top + 20 * lineH));
        QVERIFY(std::abs((r2 + 1 - left) / dpi - 8.0 * scale) < 0.05);        // ends at column 96
        QVERIFY(std::abs((r2 - l2 + 1) / dpi - inches * scale) < 0.06 * inches);
    }

    // A full page (a rule and text from column 1 to the last column, on the
    // first and the last line) keeps its ink inside the printable area: the
    // given margin, never under 4.2 mm (a PDF and the preview), along every
    // edge; the grid still fills the width that area leaves.
    void inkInsidePrintableArea_data()
    {
        QTest::addColumn<double>("margem");     // asked for, mm
        QTest::addColumn<double>("esperada");   // kept, mm
        QTest::addColumn<int>("colunas");
        QTest::newRow("PDF and preview") << PrintablePages::MinimumMarginMm << 4.2 << 96;
        QTest::newRow("a printer that prints closer to the edge") << 2.0 << 4.2 << 96;
        QTest::newRow("a printer with wider margins") << 6.35 << 6.35 << 96;
        QTest::newRow("an invoice of 136 columns") << 4.2 << 4.2 << 136;
    }

    void inkInsidePrintableArea()
    {
        QFETCH(double, margem);
        QFETCH(double, esperada);
        QFETCH(int, colunas);
        TextPrinter tp;
        tp.setPageSize(66, colunas);
        tp.abrir();
        for (int lin : {1, 66}) {
            tp.imp(lin, 1, QStringLiteral("M") + QString(colunas - 2, QLatin1Char(' ')) + QStringLiteral("M"));
            tp.impd(lin, colunas, QStringLiteral("MMMM"), {.expanded = true});
        }
        tp.linhaHorizontal(33, 1, colunas);
        tp.linhaVertical(1, 1, 66);
        tp.linhaVertical(colunas, 1, 66);
        const double dpi = 300;
        const QSizeF papel = QSizeF(210, 297) / 25.4 * dpi;
        QImage img(papel.toSize(), QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            p.scale(dpi / PrintablePages::UnitsPerInch, dpi / PrintablePages::UnitsPerInch);
            tp.paintPageWithin(p, 0, margem);
        }
        int left = img.width(), right = -1, top = img.height(), bottom = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 200) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        const double limite = esperada / 25.4 * dpi;
        const auto mm = [dpi](double px) { return px / dpi * 25.4; };
        const QString onde = QStringLiteral("ink from %1 to %2 mm across, %3 to %4 mm down")
                                 .arg(mm(left))
                                 .arg(mm(right + 1))
                                 .arg(mm(top))
                                 .arg(mm(bottom + 1));
        QVERIFY2(left >= limite - 1 && img.width() - right - 1 >= limite - 1, qPrintable(onde));
        QVERIFY2(top >= limite - 1 && img.height() - bottom - 1 >= limite - 1, qPrintable(onde));
        // The grid fills the printable width (no more than a column short).
        QVERIFY2(mm(right + 1 - left) > 210 - 2 * esperada - (210 - 2 * esperada) / colunas, qPrintable(onde));
    }

    // The PDF the program writes, read back by poppler: every glyph and rule
    // keeps 4.2 mm from each edge of the page as written (A4 is 595 x 842
    // points there, not the sheet's 595.28), also a slanted, bold, expanded
    // or underlined text in the first and last columns and lines; and the
    // checker's measure (bordas) is what the PDF shows.
    void bordasNoPdf_data()
    {
        QTest::addColumn<int>("linhas");
        QTest::addColumn<int>("colunas");
        QTest::addColumn<bool>("paisagem");
        QTest::newRow("96 columns") << 66 << 96 << false;
        QTest::newRow("136 columns") << 66 << 136 << false;
        QTest::newRow("150 columns, landscape") << 50 << 150 << true;
        QTest::newRow("100 lines") << 100 << 130 << false;
    }

    void bordasNoPdf()
    {
        QFETCH(int, linhas);
        QFETCH(int, colunas);
        QFETCH(bool, paisagem);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftoppm (poppler-utils) not installed");
        TextPrinter tp;
        tp.setPageSize(linhas, colunas);
        tp.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), paisagem ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF()));
        tp.abrir();
        const QList<TextStyle> estilos{{},
                                       {.bold = true},
                                       {.italic = true},
                                       {.bold = true, .italic = true},
                                       {.pitch = 17, .italic = true},
                                       {.pitch = 20, .bold = true},
                                       {.expanded = true},
                                       {.underline = true}};
        // Every style in the first and last columns, down the page; the
        // first and last lines full of letters that reach up and down.
        for (int i = 0; i < estilos.size(); ++i) {
            const int lin = 2 + i * 2;
            tp.impf(lin, 1, QStringLiteral("WJ|"), estilos.at(i));
            tp.impd(lin, colunas, QStringLiteral("|fW"), estilos.at(i));
        }
        for (int lin : {1, linhas}) {
            tp.imp(lin, 1, QStringLiteral("Ég|") + QString(colunas - 6, QLatin1Char('-')) + QStringLiteral("|ÇÁ"));
            tp.impd(lin, colunas, QStringLiteral("gÂ"), {.italic = true, .underline = true});
        }
        tp.linhaHorizontal(linhas / 2, 1, colunas);
        tp.linhaVertical(1, 1, linhas);
        tp.linhaVertical(colunas, 1, linhas, TextPrinter::LineEnd::BottomRight);
        tp.fechar();

        const QList<std::optional<TextPrinter::Bordas>> bordas = tp.bordas();
        QCOMPARE(bordas.size(), 1);
        QVERIFY(bordas.first().has_value());
        const TextPrinter::Bordas previsto = *bordas.first();
        const QString medida = QStringLiteral("checker: %1, %2, %3, %4 mm (left, top, right, bottom)")
                                   .arg(previsto.esquerda)
                                   .arg(previsto.topo)
                                   .arg(previsto.direita)
                                   .arg(previsto.base);
        for (double b : {previsto.esquerda, previsto.topo, previsto.direita, previsto.base})
            QVERIFY2(b >= PrintablePages::MinimumMarginMm - 1e-6, qPrintable(medida));
        // The grid fills the room the margins leave: the nearest ink (a
        // letter's side bearing short of its cell's edge) close to its margin.
        QVERIFY2(std::min({previsto.esquerda, previsto.topo, previsto.direita, previsto.base})
                     < PrintablePages::MinimumMarginMm + 0.5,
                 qPrintable(medida));

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("bordas.pdf"));
        QVERIFY(tp.savePdf(pdf));
        const QString info = pdfTool(QStringLiteral("pdfinfo"), {pdf});
        const QSizeF pontos = paisagem ? QSizeF(842, 595) : QSizeF(595, 842);
        QVERIFY2(QRegularExpression(QStringLiteral("Page size: +%1 x %2 pts").arg(pontos.width()).arg(pontos.height()))
                     .match(info)
                     .hasMatch(),
                 qPrintable(info));

        // Strips along each edge, rendered at 1200 dpi (a pixel is 0.021 mm),
        // as wide as the ink should be from that edge and 1.5 mm more.
        const double dpi = 1200;
        const double pxPorMm = dpi / 25.4;
        const QSizeF pagina = pontos / 72.0 * dpi;
        const auto faixa = [&](double x, double y, double w, double h) {
            const QString saida = dir.filePath(QStringLiteral("faixa"));
            QFile::remove(saida + QStringLiteral(".pgm"));
            pdfTool(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-singlefile"),
                     QStringLiteral("-x"), QString::number(qRound(x)), QStringLiteral("-y"), QString::number(qRound(y)),
                     QStringLiteral("-W"), QString::number(qRound(w)), QStringLiteral("-H"), QString::number(qRound(h)),
                     pdf, saida});
            return QImage(saida + QStringLiteral(".pgm"));
        };
        const auto tinta = [](const QImage &img, int x, int y) { return qGray(img.pixel(x, y)) < 250; };
        const double larguraE = (previsto.esquerda + 1.5) * pxPorMm, larguraD = (previsto.direita + 1.5) * pxPorMm;
        const double alturaT = (previsto.topo + 1.5) * pxPorMm, alturaB = (previsto.base + 1.5) * pxPorMm;
        const QImage esquerda = faixa(0, 0, larguraE, pagina.height());
        const QImage direita = faixa(pagina.width() - larguraD, 0, larguraD, pagina.height());
        const QImage topo = faixa(0, 0, pagina.width(), alturaT);
        const QImage base = faixa(0, pagina.height() - alturaB, pagina.width(), alturaB);
        QVERIFY(!esquerda.isNull() && !direita.isNull() && !topo.isNull() && !base.isNull());
        double e = -1, d = -1, t = -1, b = -1;
        for (int x = 0; x < esquerda.width() && e < 0; ++x)
            for (int y = 0; y < esquerda.height() && e < 0; ++y)
                if (tinta(esquerda, x, y))
                    e = x / pxPorMm;
        for (int x = direita.width() - 1; x >= 0 && d < 0; --x)
            for (int y = 0; y < direita.height() && d < 0; ++y)
                if (tinta(direita, x, y))
                    d = (pagina.width() - (qRound(pagina.width() - larguraD) + x + 1)) / pxPorMm;
        for (int y = 0; y < topo.height() && t < 0; ++y)
            for (int x = 0; x < topo.width() && t < 0; ++x)
                if (tinta(topo, x, y))
                    t = y / pxPorMm;
        for (int y = base.height() - 1; y >= 0 && b < 0; --y)
            for (int x = 0; x < base.width() && b < 0; ++x)
                if (tinta(base, x, y))
                    b = (pagina.height() - (qRound(pagina.height() - alturaB) + y + 1)) / pxPorMm;
        const QString lida = QStringLiteral("PDF: %1, %2, %3, %4 mm; ").arg(e).arg(t).arg(d).arg(b) + medida;
        // A pixel of anti-aliasing either way.
        const double pixel = 1 / pxPorMm;
        for (double m : {e, t, d, b})
            QVERIFY2(m >= PrintablePages::MinimumMarginMm - pixel, qPrintable(lida));
        QVERIFY2(std::abs(e - previsto.esquerda) < 2 * pixel && std::abs(d - previsto.direita) < 2 * pixel
                     && std::abs(t - previsto.topo) < 2 * pixel && std::abs(b - previsto.base) < 2 * pixel,
                 qPrintable(lida));
    }

    // The printer's own unprintable border counts; a PDF printer has none,
    // so 4.2 mm.
    void printableMarginOfAPdfPrinter()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        QCOMPARE(PageOutput::printableMarginMm(printer), PrintablePages::MinimumMarginMm);
    }

    // A box holds what it is given at the style's pitch when it fits, else
    // at 17, else at 20 cpi; 0 when not even that holds it.
    void pitchNaCaixa_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("largura");
        QTest::addColumn<int>("passo");
        QTest::addColumn<bool>("expandido");
        QTest::addColumn<int>("esperado");
        QTest::newRow("fits at the page's pitch") << QStringLiteral("999.999,99") << 10.0 << 0 << false << 12;
        QTest::newRow("17 cpi") << QStringLiteral("9.999.999,99") << 9.0 << 0 << false << 17;
        QTest::newRow("20 cpi") << QStringLiteral("999.999.999,99") << 9.0 << 0 << false << 20;
        QTest::newRow("nothing holds it") << QStringLiteral("9.999.999.999,99") << 9.0 << 0 << false << 0;
        QTest::newRow("a narrow style never widens") << QStringLiteral("12345") << 9.0 << 20 << false << 20;
        QTest::newRow("expanded at 17") << QStringLiteral("9.999.999,99") << 19.0 << 0 << true << 17;
        QTest::newRow("expanded at 20") << QStringLiteral("999.999.999,99") << 19.0 << 0 << true << 20;
    }

    void pitchNaCaixa()
    {
        QFETCH(QString, texto);
        QFETCH(double, largura);
        QFETCH(int, passo);
        QFETCH(bool, expandido);
        QFETCH(int, esperado);
        TextPrinter tp;
        QCOMPARE(tp.pitchNaCaixa(texto, largura, {.pitch = passo, .expanded = expandido}), esperado);
        tp.setPageSize(1, 40);
        tp.abrir();
        tp.imp(1, 1, QStringLiteral("|"));
        tp.imp(1, 2 + int(largura), QStringLiteral("|"));
        // Between two typed bars (strokes in the middle of their columns) a
        // box of `largura` columns from column 2 leaves them clear when it
        // holds its text, and only then.
        QCOMPARE(tp.impNaCaixa(1, 2, largura, texto, {.pitch = passo, .expanded = expandido}), esperado > 0);
        QCOMPARE(faultsOf(tp).isEmpty(), esperado > 0);
    }

    // An expanded text a box cannot hold expanded, not even at 20 cpi,
    // gives up the expansion at the first pitch that holds it, left-aligned
    // or centred in its box; what nothing holds is named by the checker.
    void expandidoNaCaixa_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("largura");
        QTest::addColumn<bool>("centrado");
        QTest::addColumn<bool>("cabe");
        QTest::addColumn<QString>("escrito");   // "first|last" columns on paper
        QTest::newRow("expanded at 20") << QStringLiteral("ABCDEFGHIJ") << 12.0 << false << true << QStringLiteral("2|13");
        QTest::newRow("plain at 12") << QStringLiteral("ABCDEFGHIJ") << 10.0 << false << true << QStringLiteral("2|11");
        QTest::newRow("plain at 17") << QString(13, QLatin1Char('N')) << 10.0 << false << true << QStringLiteral("2|11");
        QTest::newRow("centred plain at 12") << QStringLiteral("ABCDEFGHIJK") << 11.0 << true << true << QStringLiteral("2|12");
        QTest::newRow("nothing holds it") << QString(20, QLatin1Char('N')) << 10.0 << false << false << QString();
    }

    void expandidoNaCaixa()
    {
        QFETCH(QString, texto);
        QFETCH(double, largura);
        QFETCH(bool, centrado);
        QFETCH(bool, cabe);
        QFETCH(QString, escrito);
        TextPrinter tp;
        tp.setPageSize(1, 40);
        tp.abrir();
        tp.imp(1, 1, QStringLiteral("|"));
        tp.imp(1, 2 + int(largura), QStringLiteral("|"));
        const TextStyle expandido{.expanded = true};
        // Centred: on the middle column of an odd number of them.
        const int inicio = 2;
        const bool ok = centrado ? tp.impcNaCaixa(1, inicio + int(largura) / 2, largura, texto, expandido)
                                 : tp.impNaCaixa(1, inicio, largura, texto, expandido);
        QCOMPARE(ok, cabe);
        QCOMPARE(faultsOf(tp).isEmpty(), cabe);
        if (cabe)
            QVERIFY2(tp.writtenTexts().first().contains(QStringLiteral("1|%1|%2").arg(escrito, texto)),
                     qPrintable(tp.writtenTexts().first().join(QLatin1Char(' '))));
    }

    void pdfFile()
    {
        TextPrinter tp;
        tp.setTitle(QStringLiteral("Relatório"));
        buildPageBreak(tp);
        tp.fechar();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("doc.pdf"));
        QVERIFY(tp.savePdf(path));
        checkPdf(path, 3, {QStringLiteral("Página 1 de 3"), QStringLiteral("Página 3 de 3"), QStringLiteral("Item 014"),
                           QStringLiteral("147,00"), QStringLiteral("Total de itens: 14")},
                 {QStringLiteral("&page&")});
        if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
            const QString info = pdfTool(QStringLiteral("pdfinfo"), {path});
            QVERIFY2(info.contains(QStringLiteral("Relatório")), qPrintable(info));
        }

        QVERIFY(!tp.savePdf(dir.filePath(QStringLiteral("no/such/folder/doc.pdf"))));
    }

    void printerPageRange()
    {
        TextPrinter tp;
        buildPageBreak(tp);
        tp.fechar();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("printed.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        QVERIFY(tp.print(printer));
        checkPdf(path, 2, {QStringLiteral("Página 2 de 3"), QStringLiteral("Item 013")},
                 {QStringLiteral("Página 1 de 3"), QStringLiteral("Item 001")});
    }

    void previewNavigation()
    {
        TextPrinter tp;
        tp.setTitle(QStringLiteral("Vendas"));
        buildPageBreak(tp);
        tp.fechar();
        TextPreviewDialog dlg(tp);
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Vendas"));
        auto *lbl = dlg.findChild<QLabel *>(QStringLiteral("lblPagina"));
        auto *img = dlg.findChild<QLabel *>(QStringLiteral("imgPagina"));
        auto btn = [&](const char *name) { return dlg.findChild<QPushButton *>(QString::fromLatin1(name)); };
        QVERIFY(lbl && img && btn("btnPrimeira") && btn("btnAnterior") && btn("btnProxima") && btn("btnUltima"));

        QCOMPARE(lbl->text(), QStringLiteral("Página 1 de 3"));
        QVERIFY(!btn("btnAnterior")->isEnabled());
        const QImage first = img->pixmap().toImage();
        QTest::mouseClick(btn("btnProxima"), Qt::LeftButton);
        QCOMPARE(lbl->text(), QStringLiteral("Página 2 de 3"));
        QVERIFY(img->pixmap().toImage() != first);
        QTest::mouseClick(btn("btnUltima"), Qt::LeftButton);
        QCOMPARE(lbl->text(), QStringLiteral("Página 3 de 3"));
        QVERIFY(!btn("btnProxima")->isEnabled());
        QTest::mouseClick(btn("btnAnterior"), Qt::LeftButton);
        QCOMPARE(dlg.currentPage(), 1);
        QTest::mouseClick(btn("btnPrimeira"), Qt::LeftButton);
        QCOMPARE(lbl->text(), QStringLiteral("Página 1 de 3"));
        QCOMPARE(img->pixmap().toImage(), first);

        const int width = img->pixmap().width();
        QTest::mouseClick(btn("btnZoomMais"), Qt::LeftButton);
        QVERIFY(img->pixmap().width() > width);
        QTest::mouseClick(btn("btnZoomMenos"), Qt::LeftButton);
        QTest::mouseClick(btn("btnZoomMenos"), Qt::LeftButton);
        QVERIFY(img->pixmap().width() < width);
        for (int i = 0; i < 10; ++i)
            QTest::mouseClick(btn("btnZoomMenos"), Qt::LeftButton);
        QVERIFY(!btn("btnZoomMenos")->isEnabled());
        QCOMPARE(dlg.zoom(), 0.5);
    }

    void previewSavesPdf()
    {
        TextPrinter tp;
        buildPageBreak(tp);
        tp.fechar();
        QTemporaryDir dir;
        TextPreviewDialog dlg(tp);
        QString answer;
        dlg.setFileNameAsker([&] { return answer; });
        auto *save = dlg.findChild<QPushButton *>(QStringLiteral("btnSalvarPdf"));
        QVERIFY(save);

        QTest::mouseClick(save, Qt::LeftButton);   // cancelled: nothing written
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 0);

        answer = dir.filePath(QStringLiteral("copia"));   // ".pdf" is added
        QTest::mouseClick(save, Qt::LeftButton);
        checkPdf(dir.filePath(QStringLiteral("copia.pdf")), 3, {QStringLiteral("Página 2 de 3")});
    }

    // Without an installed output, fechar() shows the preview (modal).
    void fecharShowsPreview()
    {
        TextPrinter::setOutput({});
        TextPrinter tp;
        tp.setTitle(QStringLiteral("Servicos"));
        buildPageBreak(tp);
        QString seenTitle, seenPage;
        QTimer poll;
        int tries = 0;
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w) {
                if (++tries > 100)   // never shown: let the test fail instead of hanging
                    poll.stop();
                return;
            }
            poll.stop();
            seenTitle = w->windowTitle();
            if (auto *lbl = w->findChild<QLabel *>(QStringLiteral("lblPagina")))
                seenPage = lbl->text();
            if (auto *close = w->findChild<QPushButton *>(QStringLiteral("btnFechar")))
                QTest::mouseClick(close, Qt::LeftButton);
        });
        poll.start(50);
        tp.fechar();
        QCOMPARE(seenTitle, QStringLiteral("Servicos"));
        QCOMPARE(seenPage, QStringLiteral("Página 1 de 3"));
    }

    // The checker measures each write on paper: its pitch and expansion
    // count, blanks print nothing, a rule is ink too.
    void faults_data()
    {
        QTest::addColumn<Builder>("build");
        QTest::addColumn<QStringList>("expected");   // "line:column:text:what-part" of each fault
        QTest::newRow("fits to the last column") << Builder([](TextPrinter &tp) {
            tp.imp(1, 1, QStringLiteral("abc"));
            tp.impd(1, 10, QStringLiteral("xyz"));
        }) << QStringList();
        QTest::newRow("past the last column") << Builder([](TextPrinter &tp) {
            tp.imp(2, 9, QStringLiteral("abc"));
        }) << QStringList{QStringLiteral("2:9:abc:última coluna")};
        QTest::newRow("right-aligned past the edge") << Builder([](TextPrinter &tp) {
            tp.impd(1, 12, QStringLiteral("Página 1 de &page&"), {.pitch = 20});
        }) << QStringList{QStringLiteral("1:5:Página 1 de 1:última coluna")};
        QTest::newRow("twenty characters at 20 cpi are twelve columns") << Builder([](TextPrinter &tp) {
            tp.impf(1, 1, QString(20, QLatin1Char('a')), {.pitch = 20});
        }) << QStringList{QStringLiteral("1:1:aaaaaaaaaaaaaaaaaaaa:última coluna")};
        QTest::newRow("expanded doubles the width") << Builder([](TextPrinter &tp) {
            tp.impf(1, 1, QStringLiteral("abcdef"), {.expanded = true});
        }) << QStringList{QStringLiteral("1:1:abcdef:última coluna")};
        QTest::newRow("over another text") << Builder([](TextPrinter &tp) {
            tp.imp(3, 1, QStringLiteral("abcdef"));
            tp.imp(3, 4, QStringLiteral("XY"));
        }) << QStringList{QStringLiteral("3:4:XY:sobre outro texto (\"abcdef\")")};
        QTest::newRow("17 cpi text runs into a right-aligned number") << Builder([](TextPrinter &tp) {
            tp.impf(1, 1, QString(12, QLatin1Char('N')), {.pitch = 17});   // ends at 8.5
            tp.impd(1, 10, QStringLiteral("123"), {.pitch = 17});          // starts at 7.9
        }) << QStringList{QStringLiteral("1:8:123:sobre outro texto")};
        QTest::newRow("side by side") << Builder([](TextPrinter &tp) {
            tp.imp(1, 1, QStringLiteral("abc"));
            tp.imp(1, 4, QStringLiteral("def"));
            tp.imp(2, 1, QStringLiteral("ab     "));
            tp.imp(2, 4, QStringLiteral("cd"));
        }) << QStringList();
        QTest::newRow("the same character struck twice") << Builder([](TextPrinter &tp) {
            tp.imp(1, 1, QStringLiteral("TOTAL"));
            tp.impf(1, 1, QStringLiteral("TOTAL"), {.bold = true});
        }) << QStringList();
        QTest::newRow("two values that share a digit where they meet") << Builder([](TextPrinter &tp) {
            tp.imp(1, 1, QStringLiteral("1.239"));
            tp.impd(1, 9, QStringLiteral("9.999"));
        }) << QStringList{QStringLiteral("1:5:9.999:sobre outro texto (\"1.239\")")};
        // Two figures side by side without a blank between them read as one
        // number (a payslip's sums from 10.000.000.000,00); a label before a
        // figure, or figures a blank apart, do not.
        QTest::newRow("two figures run together") << Builder([](TextPrinter &tp) {
            tp.impd(1, 5, QStringLiteral("1,95"));
            tp.imp(1, 6, QStringLiteral("1,00"));
            tp.impd(2, 5, QStringLiteral("12,5"), {.pitch = 17});
            tp.impf(2, 6, QStringLiteral("3"), {.pitch = 17});
            tp.impf(3, 1, QStringLiteral("1234"), {.pitch = 17});   // ends at 2.82
            tp.impf(3, 4, QStringLiteral("56"), {.pitch = 17});     // 0.18 after it
        }) << QStringList{QStringLiteral("1:6:1,00:encostado em outro número (\"1,95\")"),
                          QStringLiteral("2:6:3:encostado em outro número (\"12,5\")"),
                          QStringLiteral("3:4:56:encostado em outro número (\"1234\")")};
        // Less than a whole blank apart still reads as one: a return list's
        // value two thirds of a blank (at 20 cpi) after its price; a cell's
        // rule between two figures keeps them apart.
        QTest::newRow("two thirds of a blank, a rule between") << Builder([](TextPrinter &tp) {
            tp.impd(1, 5, QStringLiteral("9,99"), {.pitch = 20});     // ends at 5
            tp.impd(1, 9, QStringLiteral("10,000"), {.pitch = 20});   // from 5.4: 0.4 after it
            tp.impd(2, 5, QStringLiteral("UND1"), {.pitch = 20});
            tp.imp(2, 6, QStringLiteral("|"));
            tp.impf(2, 7, QStringLiteral("99,9"), {.pitch = 20});   // 1 after the unit, the rule between
        }) << QStringList{QStringLiteral("1:6:10,000:encostado em outro número (\"9,99\")")};
        // A text that ends or begins right at a rule's stroke runs into it on
        // paper (a purchase order's line total at 20 cpi against the rule at
        // 88); a fifth of a column clear of it does not.
        QTest::newRow("against a rule's stroke") << Builder([](TextPrinter &tp) {
            tp.imp(1, 6, QStringLiteral("|"));                       // stroke from 5.4 to 5.6
            tp.impd(1, 8, QStringLiteral("1234"), {.pitch = 20});   // from 5.6
            tp.imp(2, 6, QStringLiteral("|"));
            tp.impd(2, 9, QStringLiteral("12345"), {.pitch = 20});  // from 6.0
        }) << QStringList{QStringLiteral("1:6:1234:encostado na linha")};
        // A negative figure whose minus sign touches the figure before it
        // (a bank statement's credit and its balance below zero): read as
        // a subtraction or as one figure. A dashed line after a figure is
        // no figure.
        QTest::newRow("a minus sign against the figure before it") << Builder([](TextPrinter &tp) {
            tp.impval(1, 1, QStringLiteral("##,##0.00"), 0, {.pitch = 17});   // ends at 6.35
            tp.impd(1, 10, QStringLiteral("-1,88"), {.pitch = 17});           // 0.12 after it
            tp.impd(2, 5, QStringLiteral("12"), {.pitch = 17});
            tp.impf(2, 6, QStringLiteral("-----"), {.pitch = 17});
            tp.impd(3, 5, QStringLiteral("12"), {.pitch = 17});
            tp.impf(3, 6, QStringLiteral("-"), {.pitch = 17});
        }) << QStringList{QStringLiteral("1:7:-1,88:encostado em outro número (\"0,00\")")};
        QTest::newRow("a label before a figure, figures a blank apart") << Builder([](TextPrinter &tp) {
            tp.impd(1, 5, QStringLiteral("Vale:"));
            tp.imp(1, 6, QStringLiteral("1,00"));
            tp.impf(2, 1, QStringLiteral("123"), {.pitch = 17});   // ends at 2.12
            tp.impf(2, 4, QStringLiteral("456"), {.pitch = 17});   // 0.88 after it
            tp.impf(3, 1, QStringLiteral("12"), {.pitch = 20});    // ends at 1.2
            tp.impf(3, 3, QStringLiteral("34"), {.pitch = 20});    // 0.8 after it
        }) << QStringList();
        QTest::newRow("text over a rule, rules crossing") << Builder([](TextPrinter &tp) {
            tp.linhaHorizontal(2, 1, 10);
            tp.linhaVertical(5, 1, 4);
            tp.imp(2, 3, QStringLiteral("x"));
            tp.imp(3, 3, QStringLiteral("y"));
        }) << QStringList{QStringLiteral("2:3:x:sobre outro texto (\"(linha)\")")};
        QTest::newRow("a typed bar is a stroke in the middle of its column") << Builder([](TextPrinter &tp) {
            tp.imp(1, 5, QStringLiteral("|"));
            tp.impf(1, 1, QString(6, QLatin1Char('N')), {.pitch = 17});   // ends at 4.24: short of the stroke
            tp.imp(2, 5, QStringLiteral("|"));
            tp.impf(2, 1, QString(7, QLatin1Char('N')), {.pitch = 17});   // ends at 4.94: through it
            tp.imp(3, 5, QStringLiteral("|"));
            tp.imp(3, 6, QStringLiteral("ab"));                          // the next column: clear
        }) << QStringList{QStringLiteral("2:5:NNNNNNN:sobre outro texto (\"|\")")};
        QTest::newRow("below the last line") << Builder([](TextPrinter &tp) {
            tp.imp(7, 1, QStringLiteral("lost"));
        }) << QStringList{QStringLiteral("7:1:lost:fora das linhas")};
        QTest::newRow("a value wider than its mask keeps the right edge") << Builder([](TextPrinter &tp) {
            tp.impval(1, 2, QStringLiteral("##,##0.00"), 999999.99);   // mask ends at column 10
            tp.impval(2, 1, QStringLiteral("##,##0.00"), -999999.99);  // would start before column 1
        }) << QStringList{QStringLiteral("2:-1:-999.999,99:antes da primeira coluna")};
        QTest::newRow("a value in its box narrows instead") << Builder([](TextPrinter &tp) {
            tp.impvalNaCaixa(1, 1, QStringLiteral("##,##0.00"), -999999.99);
            tp.impvalNaCaixa(2, 1, QStringLiteral("##,##0.00"), 12.5);
            tp.imp(1, 10, QStringLiteral("|"));
            tp.imp(2, 10, QStringLiteral("|"));
        }) << QStringList();
        // Past its mask a value in its room ends with the mask's whole
        // columns and narrows clear of the text on its left; impval's runs
        // back over it.
        QTest::newRow("a value in its room keeps clear of its left neighbour") << Builder([](TextPrinter &tp) {
            tp.imp(1, 1, QStringLiteral("X"));
            tp.impvalEmSala(1, 4, QStringLiteral("##,##0.00"), 9999999.99, 7.3, {.pitch = 17});   // 20 cpi, 1.8 to 9
            tp.imp(2, 1, QStringLiteral("X"));
            tp.impval(2, 4, QStringLiteral("##,##0.00"), 9999999.99, {.pitch = 17});   // from column 1
        }) << QStringList{QStringLiteral("2:1:9.999.999,99:sobre outro texto (\"X\")")};
        QTest::newRow("a box a text cannot fill") << Builder([](TextPrinter &tp) {
            tp.imp(1, 4, QStringLiteral("X"));
            tp.impNaCaixa(1, 1, 3, QStringLiteral("abcdefghij"));   // 6 columns at 20 cpi
        }) << QStringList{QStringLiteral("1:4:abcdefghij:sobre outro texto (\"X\")")};
    }

    void faults()
    {
        QFETCH(Builder, build);
        QFETCH(QStringList, expected);
        TextPrinter tp;
        tp.setTitle(QStringLiteral("Teste"));
        tp.setPageSize(6, 10);
        tp.abrir();
        build(tp);
        QStringList got;
        const QList<PrintFault> faults = faultsOf(tp);
        for (const PrintFault &f : faults) {
            QCOMPARE(f.print, QStringLiteral("Teste"));
            QCOMPARE(f.page, 1);
            got << QStringLiteral("%1:%2:%3:%4").arg(f.line).arg(f.column).arg(f.text, f.what);
        }
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i)
            QVERIFY2(got.at(i).startsWith(expected.at(i).section(QLatin1Char(':'), 0, 2))
                         && got.at(i).contains(expected.at(i).section(QLatin1Char(':'), 3)),
                     qPrintable(got.at(i) + QStringLiteral(" <> ") + expected.at(i)));
    }

    // A value wider than its mask grows to the left: the column's right edge
    // stays where the mask puts it.
    void impvalKeepsTheRightEdge()
    {
        TextPrinter tp;
        tp.setPageSize(3, 20);
        tp.abrir();
        tp.impval(1, 5, QStringLiteral("##,##0.00"), 1234.5);
        tp.impval(2, 5, QStringLiteral("##,##0.00"), 999999.99);
        tp.impval(3, 5, QStringLiteral("##,##0.00"), -999999.99);
        const QStringList page = tp.pageTexts().at(0);
        QCOMPARE(page.at(0), QStringLiteral("     1.234,50"));
        QCOMPARE(page.at(1), QStringLiteral("   999.999,99"));
        QCOMPARE(page.at(2), QStringLiteral("  -999.999,99"));
        QVERIFY(faultsOf(tp).isEmpty());
    }

    // A value after its label: in its mask's width from its column as
    // impval prints it; a wider one goes on to the right, and only where it
    // would pass its last column does it start further left.
    void impvalAposRotulo()
    {
        TextPrinter tp;
        tp.setPageSize(4, 30);
        tp.abrir();
        for (int lin = 1; lin <= 4; ++lin)
            tp.imp(lin, 1, QStringLiteral("Valor:"));
        tp.impvalAposRotulo(1, 8, QStringLiteral("##,##0.00"), 1234.5);
        tp.impvalAposRotulo(2, 8, QStringLiteral("##,##0.00"), 9999999.99);
        tp.impvalAposRotulo(3, 8, QStringLiteral("##,##0.00"), 999999999.99, {}, 22);
        tp.impvalAposRotulo(4, 8, QStringLiteral("##,##0.00"), 999999999.99, {}, 18);
        const QStringList page = tp.pageTexts().at(0);
        QCOMPARE(page.at(0), QStringLiteral("Valor:  1.234,50"));
        QCOMPARE(page.at(1), QStringLiteral("Valor: 9.999.999,99"));
        QCOMPARE(page.at(2), QStringLiteral("Valor: 999.999.999,99"));
        const QList<PrintFault> faults = faultsOf(tp);
        QCOMPARE(faults.size(), 1);   // the last: 14 characters end at 18 only from column 5
        QCOMPARE(faults.at(0).line, 4);
    }

    // A list's columns of figures: in their masks while the widest holds
    // there; a wider one ends further left a blank before the next, moving
    // the columns left of it; narrower (20 cpi) when they would pass where
    // the text before them needs room. Never a fault, and the text's room
    // ends a blank before the first figure.
    void colunasDeValores_data()
    {
        QTest::addColumn<QStringList>("entradas");
        QTest::addColumn<QStringList>("saidas");
        QTest::addColumn<int>("fimEntrada");
        QTest::addColumn<int>("fimSaida");
        QTest::addColumn<int>("passo");
        QTest::addColumn<QString>("escritoEntrada");   // "first|last|text" of the first line's inflow
        // Masks of 9 at 17 cpi from 20 and 30 end at 25.35 and 35.35; the
        // text before them needs columns 1 to 9.
        QTest::newRow("nas mascaras") << QStringList{QStringLiteral("1.234,50")} << QStringList{QStringLiteral("0,00")}
                                      << 26 << 36 << 17 << QStringLiteral("20|26|1.234,50");
        QTest::newRow("saida larga empurra a entrada")
            << QStringList{QStringLiteral("1.234,50")} << QStringList{QStringLiteral("100.000.000,00")} << 25 << 36
            << 17 << QStringLiteral("20|25|1.234,50");
        QTest::newRow("largas a 20 cpi")
            << QStringList{QStringLiteral("-9.999.999.999.999,99")} << QStringList{QStringLiteral("9.999.999.999.999,99")}
            << 23 << 36 << 20 << QStringLiteral("11|23|-9.999.999.999.999,99");
    }
    void colunasDeValores()
    {
        QFETCH(QStringList, entradas);
        QFETCH(QStringList, saidas);
        QFETCH(int, fimEntrada);
        QFETCH(int, fimSaida);
        QFETCH(int, passo);
        QFETCH(QString, escritoEntrada);
        TextPrinter tp;
        tp.setTitle(QStringLiteral("Colunas"));
        tp.setPageSize(4, 40);
        tp.abrir();
        ColunasDeValores v(tp, {{20, 9}, {30, 9}}, {.pitch = 17}, 10);
        for (int i = 0; i < entradas.size(); ++i) {
            v.mede(0, entradas.at(i));
            v.mede(1, saidas.at(i));
        }
        QCOMPARE(v.fim(0), fimEntrada);
        QCOMPARE(v.fim(1), fimSaida);
        QCOMPARE(v.passo(), passo);
        for (int i = 0; i < entradas.size(); ++i) {
            const QString texto = QString(int(std::floor(v.sala(1) * 12 / v.passo() + 1e-9)), QLatin1Char('H'));
            tp.impf(i + 1, 1, texto, {.pitch = v.passo()});
            v.imprime(tp, i + 1, 0, entradas.at(i));
            v.imprime(tp, i + 1, 1, saidas.at(i));
        }
        QVERIFY2(tp.writtenTexts().first().contains(QStringLiteral("1|") + escritoEntrada),
                 qPrintable(tp.writtenTexts().first().join(QLatin1Char(' '))));
        QStringList faltas;
        for (const PrintFault &f : faultsOf(tp))
            faltas << f.describe();
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
    }

    // fechar() hands the faults to the collector only while it is on.
    void collectorReadsFinishedDocuments()
    {
        const auto anterior = TextPrinter::setOutput([](const TextPrinter &) {});
        auto imprime = [] {
            TextPrinter tp;
            tp.setTitle(QStringLiteral("Larga"));
            tp.setPageSize(2, 5);
            tp.abrir();
            tp.imp(1, 1, QStringLiteral("123456"));
            tp.fechar();
        };
        PrintCheck::setEnabled(false);
        PrintCheck::take();
        imprime();
        QCOMPARE(PrintCheck::take().size(), 0);
        PrintCheck::setEnabled(true);
        imprime();
        QCOMPARE(PrintCheck::documents(), 1);
        const QList<PrintFault> faults = PrintCheck::take();
        PrintCheck::setEnabled(false);
        TextPrinter::setOutput(anterior);
        QCOMPARE(faults.size(), 1);
        QVERIFY2(faults.at(0).describe().startsWith(QStringLiteral("\"Larga\" página 1 linha 1 coluna 1: ")),
                 qPrintable(faults.at(0).describe()));
        QCOMPARE(PrintCheck::take().size(), 0);
    }

private:
    QList<int> m_sent;
};

QTEST_MAIN(TstTextPage)
#include "tst_textpage.moc"
