/*
 * Measures, paints and checks texts placed in boxes on a hand-laid page. Estreitamento makes the
 * one decision on whether a text fits; Pinta scales a one-line text by its answer and Faltas
 * reports a fault where the answer is 0. Paragraphs go through quebra both for measuring and for
 * painting, so their line breaks agree. Nothing is kept between calls.
 */
#include "platform/caixastexto.h"

#include "platform/textpreview.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace CaixasDeTexto {

namespace {

// Slack, in painting units or as a plain ratio, so that floating-point rounding never turns an
// exact fit or two touching boxes into a fault.
constexpr double Folga = 1e-6;

double largura(const CaixaDeTexto &c)
{
    return QFontMetricsF(c.fonte).horizontalAdvance(c.texto);
}

// A paragraph's lines in its box's width, laid out once for measuring and
// painting alike; returns their height.
double quebra(QTextLayout &layout, const CaixaDeTexto &c)
{
    // Only the horizontal alignment is passed on: lines are stacked from the top, so a vertical
    // one has no effect on a paragraph.
    QTextOption opcao(c.alinha & Qt::AlignHorizontal_Mask);
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setFont(c.fonte);
    layout.setText(c.texto);
    layout.setTextOption(opcao);
    double y = 0;
    layout.beginLayout();
    for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine()) {
        linha.setLineWidth(c.caixa.width());
        linha.setPosition(QPointF(0, y));
        y += linha.height();
    }
    layout.endLayout();
    return y;
}

} // namespace

double Altura(const CaixaDeTexto &c)
{
    if (!c.quebra)
        return QFontMetricsF(c.fonte).height();
    QTextLayout layout;
    return quebra(layout, c);
}

// For one line the answer is box width over text width: 100 units of text in a box of 80 give 0.8,
// while 200 in 100 give 0.5, below MenorLargura, hence 0. A paragraph gets only 1 or 0, by its
// height.
double Estreitamento(const CaixaDeTexto &c)
{
    if (c.quebra)
        return Altura(c) <= c.caixa.height() + Folga ? 1.0 : 0.0;
    const double precisa = largura(c);
    if (precisa <= c.caixa.width() + Folga)
        return 1.0;
    const double fator = c.caixa.width() / precisa;
    return fator >= MenorLargura - Folga ? fator : 0.0;
}

void Pinta(QPainter &painter, const CaixaDeTexto &c)
{
    if (c.texto.isEmpty())
        return;
    if (c.quebra) {
        QTextLayout layout;
        quebra(layout, c);
        layout.draw(&painter, c.caixa.topLeft());
        return;
    }
    const double fator = Estreitamento(c);
    // A 0 here means that nothing fits, not a scale: the text is still painted, at MenorLargura.
    const double f = fator > 0 ? fator : MenorLargura;
    painter.save();
    painter.setFont(c.fonte);
    if (f < 1.0) {
        // Narrowed about the box's left edge (right edge for a right-aligned
        // text): the box keeps its place, the text its height.
        const bool direita = c.alinha & Qt::AlignRight;
        const double ancora = direita ? c.caixa.right() : c.caixa.left();
        painter.translate(ancora, 0);
        painter.scale(f, 1.0);
        painter.translate(-ancora, 0);
        // The rectangle is widened by 1/f because the painter shrinks it again. With f = 0.8, a
        // box from 100 to 180 becomes 100 to 200, or 80 to 180 when right-aligned, and both land
        // back on 100 to 180.
        QRectF r = c.caixa;
        if (direita)
            r.setLeft(c.caixa.right() - c.caixa.width() / f);
        else
            r.setWidth(c.caixa.width() / f);
        painter.drawText(r, int(c.alinha), c.texto);
    } else {
        painter.drawText(c.caixa, int(c.alinha), c.texto);
    }
    painter.restore();
}

// Boxes with no text are skipped on both sides of the overlap test. One box may yield several
// faults.
QList<PrintFault> Faltas(const QString &titulo, int pagina, const QList<CaixaDeTexto> &caixas, const QSizeF &papel,
                         double margem)
{
    QList<PrintFault> faltas;
    const auto mm = [](double v) { return v / PrintablePages::UnitsPerInch * 25.4; };
    const QRectF imprimivel(margem, margem, papel.width() - 2 * margem, papel.height() - 2 * margem);
    for (int i = 0; i < caixas.size(); ++i) {
        const CaixaDeTexto &c = caixas.at(i);
        if (c.texto.isEmpty())
            continue;
        if (c.quebra && Estreitamento(c) == 0.0)
            faltas << PrintFault{titulo, pagina, 0, 0, c.texto,
                                 QStringLiteral("texto mais alto que a sua caixa (%1 mm em %2 mm)")
                                     .arg(mm(Altura(c)), 0, 'f', 1)
                                     .arg(mm(c.caixa.height()), 0, 'f', 1)};
        else if (Estreitamento(c) == 0.0)
            faltas << PrintFault{titulo, pagina, 0, 0, c.texto,
                                 QStringLiteral("texto mais largo que a sua caixa (%1 mm em %2 mm)")
                                     .arg(mm(largura(c)), 0, 'f', 1)
                                     .arg(mm(c.caixa.width()), 0, 'f', 1)};
        if (!imprimivel.contains(c.caixa))
            faltas << PrintFault{titulo, pagina, 0, 0, c.texto,
                                 QStringLiteral("fora da área que a impressora imprime")};
        // Looking only at earlier boxes reports each overlapping pair once, under the later box.
        for (int j = 0; j < i; ++j) {
            const CaixaDeTexto &o = caixas.at(j);
            if (o.texto.isEmpty())
                continue;
            const QRectF comum = c.caixa.intersected(o.caixa);
            if (comum.width() > Folga && comum.height() > Folga)
                faltas << PrintFault{titulo, pagina, 0, 0, c.texto,
                                     QStringLiteral("sobre outro texto (\"%1\")").arg(o.texto)};
        }
    }
    return faltas;
}

} // namespace CaixasDeTexto
