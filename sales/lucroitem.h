#pragma once
// Cost, profit and commission of an order line: the unit cost with taxes,
// commission and operating cost taken as percentages, the line's profit
// value and percentage, and the same two without the operating cost
// ("real" profit).
//
// Taxes are taken on the product's `prconcorrente`, commission and operating
// cost on the price charged. The screen passes the product's columns, the
// unit price and quantity of the editor and whether the seller looked up is
// internal (`cadfunc.tipovendedor` 'I'); it stores the four figures and the
// commission on the line (`vllucro`, `perlucro`, `vllucroreal`,
// `perlucroreal`, `vlcomissao`).

#include <QList>

namespace LucroItem {

// Columns of `cadprod`; empty (null) values count as 0.
struct Produto
{
    double prconcorrente = 0;
    double iss = 0;
    double perinss = 0;
    double percsll = 0;
    double perirpj = 0;
    double percofins = 0;
    double percdebpiscofins = 0;
    double percdebicms = 0;
    double percustoop = 0;
    double pcusto = 0;
    double percomis = 0;       // internal seller
    double PerComissExt = 0;   // external seller, or none looked up
};

struct Resultado
{
    double percComissao = 0;   // the percentage that applied
    // Per-unit amounts.
    double comissao = 0, operacional = 0, iss = 0, inss = 0, csll = 0, irpj = 0, cofins = 0, pis = 0, icms = 0,
           custo = 0;
    double custoTotal = 0;   // TC
    double custoReal = 0;    // RC = TC without the operating cost
    // The line's figures as stored: cut to 3 decimals. With a unit price of 0
    // the two percentages are 0.
    double vllucro = 0, perlucro = 0, vllucroreal = 0, perlucroreal = 0;
    // The line's commission, to the centavo: P x Q x percentage / 100 when
    // the product's `percomis` is above 0, else 0.
    double vlcomissao = 0;
};

// P: unit price (edtUnit); Q: quantity (edtQt).
Resultado CalculaLucroItem(const Produto &produto, double P, double Q, bool vendedorInterno);

// One stored line, for the order's figures.
struct LinhaPedido
{
    double qt = 0, punit = 0, vlliq = 0, vllucro = 0, vllucroreal = 0, vlcusto = 0, vlcomissao = 0;
};

// The order's figures from its lines: cost of sale sum(qt x (punit -
// vllucro)), profit percentage (sum vlliq - cost of sale) x 100 / sum vlliq
// cut to 3 decimals (0 without sales value), the same with the real profit,
// the sums of cost and commission, and the commission as a percentage of the
// net total.
struct FigurasPedido
{
    double totalLiquido = 0, vlpcustovenda = 0, perlucro = 0, vlpcustovendareal = 0, perlucroreal = 0, vlcusto = 0,
           vlcomissao = 0, PercComiss = 0;
};
FigurasPedido CalculaFigurasPedido(const QList<LinhaPedido> &linhas);

} // namespace LucroItem
