#pragma once
#include <QList>
#include <QString>

// The arithmetic of a purchase-order line and of the order's footer, shared
// by the entry screen and the printed order so both show the same figures.

// Net unit price: unit price less the discount percent, at three decimals
// (the net box shows "##,##0.000").
double VlLiquidoCompra(double vlunit, double desconto);
// Line total: net unit price x quantity, to the centavo.
double VlTotalCompra(double vlliq, double qtde);

// Where a line's quantity is counted in the footer: "KG" in kilograms, "GR"
// in grams, every other unit ("G" too) in pieces.
enum class BaldeUnidade { Quilos, Gramas, Pecas };
BaldeUnidade BaldeDaUnidade(const QString &und);

struct LinhaCompra
{
    QString und;
    double qtde = 0;
    double vlunit = 0;
    double vlliq = 0;
};

// The footer of an order, summed from its lines: quantities per bucket,
// gross (unit price x quantity), total (net price x quantity) and the
// discount between them, each line's money taken to the centavo first, so
// gross = total + discount exactly.
struct TotaisCompra
{
    int itens = 0;
    double qtKg = 0;
    double qtGr = 0;
    double qtPc = 0;
    qint64 bruto = 0;      // centavos
    qint64 total = 0;      // centavos
    qint64 desconto() const { return bruto - total; }
};
TotaisCompra SomaCompra(const QList<LinhaCompra> &linhas);
