#pragma once
#include <QDate>
#include <QList>
#include <QString>

class GraphicReport;
class TextPrinter;

// The payment leaves of a carnet: one per open carnet instalment of an
// order, each with a stub kept by the shop and the leaf the customer keeps.
namespace Carne {

struct Folha
{
    qint64 numped = 0;
    QString cliente;
    QString parcela;
    double valor = 0;
    QDate vencimento;
};

// The open carnet instalments of an order (of one customer), by due date.
QList<Folha> LeFolhas(qint64 numped, int codcli);

// Dot-matrix carnet: 66 x 96 pages, four leaves of 16 lines a page.
void MontaTexto(TextPrinter &tp, const QString &fantasia, const QList<Folha> &folhas);

// Ink-jet and laser carnet: one block a leaf, stub and leaf side by side;
// the parcel reads "n/<open leaves>".
GraphicReport Relatorio(const QString &fantasia, const QList<Folha> &folhas);

} // namespace Carne
