#pragma once
#include "platform/leituranumeros.h"

#include <QList>
#include <QString>

// The arithmetic of a purchase-order line and of the order's footer, shared
// by the entry screen and the printed order so both show the same figures.

// Net unit price: unit price less the discount percent, at three decimals
// (the net box shows "##,##0.000").
double VlLiquidoCompra(double vlunit, double desconto);
// Line total: net unit price x quantity, to the centavo.
double VlTotalCompra(double vlliq, double qtde);

// What the printed order holds: a line's quantity in its cell (17 cpi,
// between the rules at 50 and 57) up to 99.999,999; its unit price, net
// price and total each in theirs (8 columns, at 20 cpi at the most) up to
// 999.999.999,99; the order's gross ("Vl. Bruto R$:") and total side by side
// on one line of the footer up to kMaiorBrutoPedidoCompra. The boxes take no
// more, and a line whose total passes its cell, or that takes the order's
// gross past the footer, is refused.
constexpr double kMaiorQuantidadeCompra = 99999.999;
constexpr double kMaiorValorCompra = 999999999.99;
constexpr double kMaiorBrutoPedidoCompra = 9999999999.99;
// The rules of the line's boxes: "Quantidade:", "Unit." (and the net price
// worked from it), "Desc." (a percentage).
RegraNumero RegraQuantidadeCompra();
RegraNumero RegraUnitarioCompra();
RegraNumero RegraDescontoCompra();
// Why a line of `qtde` at `vlunit` less `desconto` % is refused, naming the
// box as the person reads it; empty when it is taken.
QString ItemCompraRecusado(double qtde, double vlunit, double desconto);
// Why the line's total (Quantidade x Vl Liq.) does not fit its printed cell;
// empty when it does. Part of ItemCompraRecusado, and what the boxes check
// as they are left, so that they take no more than the line takes.
QString TotalCompraRecusado(double qtde, double vlunit, double desconto);
// Why an order whose lines come to a gross of `bruto` cannot take the line
// (the footer would not hold it); empty when it can.
QString PedidoCompraRecusado(double bruto);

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
