/*
 * Runs each table row through two checks that share the same boxes. The row's boxes first go to
 * CaixasDeTexto::Faltas, and the faults it returns are compared, in order, with the expected
 * beginnings. Then each box whose narrowing is not 0 is painted alone on a blank A4 image, and its
 * pixels are searched for ink outside the box. Boxes are written in millimetres and turned into
 * page units by the helpers.
 */
#include "platform/caixastexto.h"
#include "platform/textpreview.h"

#include <QImage>
#include <QPainter>
#include <QTest>

// Texts in the boxes of a page laid out by hand: a text narrows to its box
// down to 60 % of its width, and the checker names a text no box holds, two
// texts whose boxes meet and a box outside the printable area.
namespace {

// Page units in one millimetre: 25.4 of them make UnitsPerInch.
constexpr double Mm = PrintablePages::UnitsPerInch / 25.4;

QFont fonte()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // The size is in page units, like the boxes, so text and box scale together; int() drops the
    // fraction because pixel sizes are whole.
    f.setPixelSize(int(3.2 * Mm));
    return f;
}

CaixaDeTexto caixa(double x, double y, double largura, const QString &texto)
{
    return {QRectF(x * Mm, y * Mm, largura * Mm, 5 * Mm), texto, fonte()};
}

// A paragraph: breaks into the lines of its box's width.
CaixaDeTexto paragrafo(double x, double y, double largura, double altura, const QString &texto)
{
    return {QRectF(x * Mm, y * Mm, largura * Mm, altura * Mm), texto, fonte(), Qt::AlignJustify, true};
}

const QString kParagrafo = QStringLiteral("Nosso controle de pagamentos acusa débito(s) vencido(s), motivo pelo qual"
                                          " solicitamos o comparecimento de V.Sa. para sua imediata regularização.");

} // namespace

class TstCaixasTexto : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void faltas_data()
    {
        QTest::addColumn<QList<CaixaDeTexto>>("caixas");
        QTest::addColumn<QStringList>("esperadas");   // the start of each fault's text
        const QString ref = QStringLiteral("REF.: REFERENCIA LONGA 001");
        // The first box ends at 20 + 40 = 60 mm, just where the second starts: a shared edge is no
        // fault.
        QTest::newRow("side by side") << QList<CaixaDeTexto>{caixa(20, 20, 40, QStringLiteral("REF.: AN0001")),
                                                             caixa(60, 20, 30, QStringLiteral("FAT.: 123"))}
                                      << QStringList();
        QTest::newRow("narrowed into its box") << QList<CaixaDeTexto>{caixa(20, 20, 39, ref)} << QStringList();
        QTest::newRow("not even narrowed") << QList<CaixaDeTexto>{caixa(20, 20, 20, ref)}
                                           << QStringList{QStringLiteral("texto mais largo")};
        // Here the first box ends at 65 mm, 5 mm inside the second.
        QTest::newRow("boxes that meet") << QList<CaixaDeTexto>{caixa(20, 20, 45, QStringLiteral("REF.: AN0001")),
                                                                caixa(60, 20, 30, QStringLiteral("FAT.: 123"))}
                                         << QStringList{QStringLiteral("sobre outro texto")};
        // About 190 mm of text: four lines in 50 mm.
        QTest::newRow("paragraph in its lines") << QList<CaixaDeTexto>{paragrafo(20, 20, 50, 25, kParagrafo)}
                                                << QStringList();
        QTest::newRow("paragraph taller than its box") << QList<CaixaDeTexto>{paragrafo(20, 20, 50, 10, kParagrafo)}
                                                       << QStringList{QStringLiteral("texto mais alto")};
        // Thirty letters without a blank: no fault is expected although there is no word end to
        // break at.
        QTest::newRow("a word longer than a line") << QList<CaixaDeTexto>{paragrafo(20, 20, 20, 25, QString(30, QLatin1Char('W')))}
                                                   << QStringList();
        // The box starts at 3 mm, inside the 4.2 mm margin that faltas() passes.
        QTest::newRow("in the printer's margin") << QList<CaixaDeTexto>{caixa(3, 20, 40, QStringLiteral("REF.: AN0001"))}
                                                 << QStringList{QStringLiteral("fora da área")};
    }

    void faltas()
    {
        QFETCH(QList<CaixaDeTexto>, caixas);
        QFETCH(QStringList, esperadas);
        const QSizeF a4(210 * Mm, 297 * Mm);
        const QList<PrintFault> f = CaixasDeTexto::Faltas(QStringLiteral("Folha"), 1, caixas, a4, 4.2 * Mm);
        QStringList got;
        for (const PrintFault &p : f)
            got << p.what;
        // QCOMPARE leaves the test when the counts differ, so the loop below can index both lists.
        QCOMPARE(got.size(), esperadas.size());
        for (int i = 0; i < got.size(); ++i)
            QVERIFY2(got.at(i).startsWith(esperadas.at(i)), qPrintable(got.at(i)));
        // Painted, each text keeps to its box (narrowed where it must).
        for (const CaixaDeTexto &c : caixas) {
            // A box with narrowing 0 is not painted, as the ink checks below presume a text that
            // fits.
            if (CaixasDeTexto::Estreitamento(c) == 0)
                continue;
            QImage img((a4 / PrintablePages::UnitsPerInch * 150).toSize(), QImage::Format_RGB32);
            img.fill(Qt::white);
            {
                // The block ends the painter before the pixels are read.
                QPainter p(&img);
                // Page units become pixels at 150 per inch, the same scale the image and the
                // rectangle below use.
                p.scale(150 / PrintablePages::UnitsPerInch, 150 / PrintablePages::UnitsPerInch);
                CaixasDeTexto::Pinta(p, c);
            }
            // toAlignedRect rounds outwards: a box from 20 to 60 mm spans 118.1 to 354.3 pixels
            // and gives columns 118 to 354.
            const QRect r = QRectF(c.caixa.topLeft() / PrintablePages::UnitsPerInch * 150,
                                   c.caixa.size() / PrintablePages::UnitsPerInch * 150)
                                .toAlignedRect();
            // The rightmost dark column in the box's rows, sought across the whole page width so
            // that ink past the box counts. It stays -1 when nothing is painted, which fails the
            // check below.
            int tinta = -1;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (qGray(img.pixel(x, y)) < 128)
                        tinta = std::max(tinta, x);
            QVERIFY2(tinta >= r.left() && tinta <= r.right() + 1, qPrintable(c.texto));
            // A paragraph's lines keep to its box's height.
            for (int y = r.bottom() + 2; c.quebra && y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    QVERIFY2(qGray(img.pixel(x, y)) >= 128, qPrintable(c.texto));
        }
    }
};

// Fonts and text painting need the GUI application this macro creates.
QTEST_MAIN(TstCaixasTexto)
#include "tst_caixastexto.moc"
