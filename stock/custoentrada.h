#pragma once
#include <QString>

// The arithmetic of goods-entry items: the unit values of an item's taxes as
// it is added to a note, the unit accounting cost posting averages in, and
// the average itself. No database, no widgets.

// An item as typed: price and quantity, and the rates exactly as typed
// (percent texts with a decimal comma). Some rules tell a rate typed as "0"
// from one typed as "0,00", so the texts are kept.
struct ItemDigitado
{
    double preco = 0;        // P, per unit
    double quantidade = 0;   // Q
    QString desc, frete, ipi, icms, pis, st, cofins, antecip, difaliq;
};

// The unit values stored with the item.
struct ValoresItem
{
    double aliqdesc = 0, aliqfrete = 0, aliqipi = 0, aliqicms = 0, aliqpis = 0, aliqst = 0, aliqcofins = 0,
           aliqantecip = 0, aliqdifaliq = 0;
    double vldesc = 0;      // D
    double vlfrete = 0;     // F
    double vlipi = 0;       // I
    double vlantecip = 0;   // A
    double vldifaliq = 0;   // R
    double vlst = 0;        // S
    double bsst = 0;
    double vlpis = 0, basepis = 0;
    double vlcofins = 0, basecofins = 0;
    double bsicms = 0, bsipi = 0;
    double vlcustocont = 0;   // P - D + I + S + A + R + F - (PIS + COFINS)
    double vltotal = 0;       // the item total (all units)
};

// The decimals a typed rate keeps: a rate box keeps more than money's two
// ("0,65", "12,6667"), so a single point in it is the decimal comma
// ("12.500" is 12,5 %).
inline constexpr int kCasasTaxa = 4;

// The rule of an item's rate box by its caption, at kCasasTaxa decimals:
// every one is a percentage ("% Desc", "% ICMS", "Antecip." ...) of 0 to 100
// but "% IPI", whose table passes 100.
struct RegraNumero;
RegraNumero RegraTaxaItem(const QString &campo);

// Why a typed rate of the item is refused: the kit's number reader's text,
// naming the first refused rate by its caption ("% IPI", ...); empty when
// every rate reads. A blank text reads as 0.
QString TaxaInvalida(const ItemDigitado &item);

// The unit values of an item. `freteDaNota` is the note's freight total: with
// none, the item's own freight share enters its cost but not its total.
ValoresItem CalculaItem(const ItemDigitado &item, double freteDaNota);

// An item as stored, for the accounting cost of posting.
struct ItemGravado
{
    double prcompra = 0;
    double aliqicms = 0, aliqipi = 0, aliqst = 0, aliqpis = 0, aliqcofins = 0;
    double vlfreteent = 0, vlantecip = 0, vldifaliq = 0;
};

// Where the cost is worked out: at the save of the note, the substitution is
// a share of the price; on the later posting screen, of price + IPI + freight.
enum class VarianteCusto { Salvar, Posterior };

// The item's unit substitution value for the variant.
double SubstituicaoUnitaria(const ItemGravado &item, VarianteCusto variante);

// The unit accounting cost C = P + (IPI + F + ST + A + R) - (ICMS + PIS + COFINS).
// `regrecolhimento` '7' or '8' (no tax credits on purchases): ICMS, PIS and
// COFINS count as 0.
double CustoUnitarioContabil(const ItemGravado &item, VarianteCusto variante, const QString &regrecolhimento);

// The average accounting cost after `qtent` units at unit cost `custo` enter
// a fiscal stock of `quota` units valued at `custocont` each. With no stock
// before, or when stock and entry add up to zero (the average would divide by
// zero), the entry's own cost.
double CustoMedio(double quota, double custocont, double qtent, double custo);
