/*
 * Builds the unit cost of one order line from percentages, then scales it by the quantity for the
 * line's profit and commission; a second function sums stored lines into the order's figures. Both
 * work from their arguments alone and keep no state between calls.
 */
#include "sales/lucroitem.h"

#include "platform/numbers.h"
#include "sales/precoitem.h"

#include <cmath>

namespace LucroItem {

namespace {

double valor(double v)
{
    // A NaN or an infinity would spread into every sum that uses it, so it counts as 0.
    return std::isfinite(v) ? v : 0.0;
}

} // namespace

Resultado CalculaLucroItem(const Produto &p, double P, double Q, bool vendedorInterno)
{
    using PrecoItem::Trunca;
    Resultado r;
    P = valor(P);
    Q = valor(Q);
    const double B = valor(p.prconcorrente);
    r.percComissao = valor(vendedorInterno ? p.percomis : p.PerComissExt);

    r.comissao = r.percComissao / 100.0 * P;
    r.operacional = valor(p.percustoop) / 100.0 * P;
    r.iss = valor(p.iss) / 100.0 * B;
    r.inss = valor(p.perinss) / 100.0 * B;
    r.csll = valor(p.percsll) / 100.0 * B;
    r.irpj = valor(p.perirpj) / 100.0 * B;
    r.cofins = valor(p.percofins) / 100.0 * B;
    r.pis = valor(p.percdebpiscofins) / 100.0 * B;
    r.icms = valor(p.percdebicms) / 100.0 * B;
    r.custo = valor(p.pcusto);

    r.custoTotal = r.custo + r.icms + r.iss + r.pis + r.comissao + r.inss + r.operacional + r.irpj + r.csll + r.cofins;
    r.custoReal = r.custoTotal - r.operacional;

    // With P 100, Q 2, custoTotal 60 and operacional 10, vllucro is 80 and vllucroreal 100; the
    // percentages below come out as 40 and 50.
    r.vllucro = Trunca(P * Q - r.custoTotal * Q, 3);
    r.vllucroreal = Trunca(P * Q - r.custoReal * Q, 3);
    // A price of 0 has no profit percentage: stored as 0 instead of a
    // division by zero.
    r.perlucro = P != 0 ? Trunca((P - r.custoTotal) * 100.0 / P, 3) : 0.0;
    r.perlucroreal = P != 0 ? Trunca((P - r.custoReal) * 100.0 / P, 3) : 0.0;

    // percomis decides whether there is a commission even when the external percentage applied; 3
    // units at 10 with 5% give 1.50.
    r.vlcomissao = valor(p.percomis) > 0 ? Arredonda(P * Q * r.percComissao / 100.0, 2) : 0.0;
    return r;
}

FigurasPedido CalculaFigurasPedido(const QList<LinhaPedido> &linhas)
{
    using PrecoItem::Trunca;
    FigurasPedido f;
    for (const LinhaPedido &l : linhas) {
        f.totalLiquido += l.vlliq;
        f.vlpcustovenda += l.qt * (l.punit - l.vllucro);
        f.vlpcustovendareal += l.qt * (l.punit - l.vllucroreal);
        f.vlcusto += l.vlcusto;
        f.vlcomissao += l.vlcomissao;
    }
    // Sales and exchange lines can cancel out to a net of 0; the percentages then keep their
    // initial 0.
    if (f.totalLiquido != 0) {
        f.perlucro = Trunca((f.totalLiquido - f.vlpcustovenda) * 100.0 / f.totalLiquido, 3);
        f.perlucroreal = Trunca((f.totalLiquido - f.vlpcustovendareal) * 100.0 / f.totalLiquido, 3);
        f.PercComiss = f.vlcomissao * 100.0 / f.totalLiquido;
    }
    return f;
}

} // namespace LucroItem
