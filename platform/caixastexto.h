#pragma once
#include "platform/printcheck.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

// A text in a box of a page laid out by hand (a sheet of pictures and their
// data, a form): the box is where the text may go, in painting units of the
// page (PrintablePages::UnitsPerInch). The same list of boxes paints the
// page and tells the print checker what is wrong with it, so what is checked
// is what is printed.
struct CaixaDeTexto
{
    QRectF caixa;
    QString texto;
    QFont fonte;   // pixel size in painting units
    Qt::Alignment alinha = Qt::AlignLeft | Qt::AlignVCenter;
    // A paragraph: the text goes on over lines of the box's width, broken
    // at its blanks (inside a word longer than a line), from the box's top,
    // as many as the box's height holds; it never narrows.
    bool quebra = false;
};

namespace CaixasDeTexto {

// The least a text narrows to fit its box (as 20 cpi is to 12).
constexpr double MenorLargura = 0.6;

// The height `c`'s text takes on paper: one line, or the lines a
// paragraph breaks into in its box's width.
double Altura(const CaixaDeTexto &c);

// How much `c`'s text narrows to fit its box: 1 when it fits, down to
// MenorLargura; 0 when not even that holds it.
double Estreitamento(const CaixaDeTexto &c);

// Paints the text in its box, narrowed as Estreitamento says (at the least
// width when nothing holds it: never cut, never wrapped over the next box).
void Pinta(QPainter &painter, const CaixaDeTexto &c);

// What is wrong with a page of boxes: a text its box cannot hold even
// narrowed (a paragraph taller than its box), two boxes of text that
// overlap, a box outside the paper's printable area (`margem` in painting
// units from every edge of `papel`).
QList<PrintFault> Faltas(const QString &titulo, int pagina, const QList<CaixaDeTexto> &caixas, const QSizeF &papel,
                         double margem);

} // namespace CaixasDeTexto
