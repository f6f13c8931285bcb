/*
 * Turns the typed rates of a goods-entry item into unit values, then serves posting with a unit
 * cost from stored values and an average over the fiscal stock. TaxaInvalida has to pass before
 * CalculaItem, which takes the numbers without looking at whether they read. On the posting side
 * CustoUnitarioContabil builds on SubstituicaoUnitaria, and CustoMedio weighs a unit cost against
 * the stock before it. Nothing is rounded or kept between calls.
 */
#include "custoentrada.h"

#include "platform/leituranumeros.h"
#include "platform/numbers.h"

#include <QStringList>
#include <QPair>
#include <cmath>

namespace {

// A rate text as a number, as the kit's reader reads it; blank reads as 0.
// Called after TaxaInvalida passed the item, so a refusal never lands here.
double taxa(const QString &texto)
{
    return LeMedida(texto, QString(), kCasasTaxa).valor;
}

// The rate was typed and is not the plain "0" (a "0,00" counts as typed).
bool digitada(const QString &texto)
{
    // The trim makes " 0 " a plain zero too.
    const QString t = texto.trimmed();
    return !t.isEmpty() && t != QLatin1String("0");
}

// Only the bare digit matches: "07" or a blank text keeps the credits.
bool semCredito(const QString &regrecolhimento)
{
    const QString r = regrecolhimento.trimmed();
    return r == QLatin1String("7") || r == QLatin1String("8");
}

} // namespace

RegraNumero RegraTaxaItem(const QString &campo)
{
    // IPI's table has rates above 100: only a negative one is refused.
    if (campo.startsWith(QLatin1String("% IPI")))
        return RegraNumero::percentualAte(kCasasTaxa, 0);
    // A share of the price: a discount past 100 % would make the item's
    // total and cost negative, a tax, the advance payment or the freight
    // past it is no rate.
    return RegraNumero::percentual(kCasasTaxa);
}

QString TaxaInvalida(const ItemDigitado &item)
{
    const QList<QPair<QString, QString>> taxas = {
        {QStringLiteral("% Desc"), item.desc},     {QStringLiteral("% Frete"), item.frete},
        {QStringLiteral("% IPI"), item.ipi},       {QStringLiteral("% ICMS"), item.icms},
        {QStringLiteral("% Pis"), item.pis},       {QStringLiteral("% ST"), item.st},
        {QStringLiteral("% Cofins"), item.cofins}, {QStringLiteral("Antecip."), item.antecip},
        {QStringLiteral("% Dif. Alíquota"), item.difaliq},
    };
    // The order of the list decides which caption is named when several rates are bad.
    for (const auto &t : taxas) {
        const LeituraNumero l = LeNumero(t.second, t.first, RegraTaxaItem(t.first));
        if (!l.ok)
            return l.mensagem;
    }
    return QString();
}

ValoresItem CalculaItem(const ItemDigitado &item, double freteDaNota)
{
    ValoresItem v;
    const double p = item.preco;
    v.aliqdesc = taxa(item.desc);
    v.aliqfrete = taxa(item.frete);
    v.aliqipi = taxa(item.ipi);
    v.aliqicms = taxa(item.icms);
    v.aliqpis = taxa(item.pis);
    v.aliqst = taxa(item.st);
    v.aliqcofins = taxa(item.cofins);
    v.aliqantecip = taxa(item.antecip);
    v.aliqdifaliq = taxa(item.difaliq);

    v.vldesc = p * v.aliqdesc / 100;
    v.vlfrete = p * v.aliqfrete / 100;
    v.vlipi = p * v.aliqipi / 100;
    v.vlantecip = p * v.aliqantecip / 100;
    v.vldifaliq = p * v.aliqdifaliq / 100;
    // With "0,00" typed the base is stored as the price and the value as 0; with blank or "0" both
    // stay 0.
    if (digitada(item.st)) {
        v.vlst = p * v.aliqst / 100;
        v.bsst = p;
    }
    // Needs vlst, so the substitution comes first. Price 100 with 10 % discount, 5 % freight, 10 %
    // IPI and 18 % ST gives 100 + 5 + 18 + 10 - 10 = 123.
    const double basePisCofins = p + v.vlfrete + v.vlst + v.vlipi - v.vldesc;
    if (digitada(item.pis)) {
        v.basepis = basePisCofins;
        v.vlpis = basePisCofins * v.aliqpis / 100;
    }
    if (digitada(item.cofins)) {
        v.basecofins = basePisCofins;
        v.vlcofins = basePisCofins * v.aliqcofins / 100;
    }
    v.bsicms = digitada(item.icms) ? p : 0;
    v.bsipi = digitada(item.ipi) ? p : 0;

    // Price 100, 5 % freight, 10 units and no other rate: the total is 1050 when the note has
    // freight and 1000 when it has none, while the unit cost below is 105 either way.
    const double unitario = p - v.vldesc + v.vlipi + v.vlst + (freteDaNota != 0 ? v.vlfrete : 0);
    v.vltotal = unitario * item.quantidade;
    // ICMS is not taken off here, unlike in CustoUnitarioContabil.
    v.vlcustocont = p - v.vldesc + v.vlipi + v.vlst + v.vlantecip + v.vldifaliq + v.vlfrete - (v.vlpis + v.vlcofins);
    return v;
}

double SubstituicaoUnitaria(const ItemGravado &item, VarianteCusto variante)
{
    if (!(item.aliqst > 0))
        return 0;
    const double p = item.prcompra;
    const double ipi = item.aliqipi > 0 ? p * item.aliqipi / 100 : 0;
    // Price 100, 10 % IPI, freight 5 and 20 % ST: Salvar gives 20, the other variant 115 * 20 % =
    // 23.
    const double base = variante == VarianteCusto::Salvar ? p : p + ipi + item.vlfreteent;
    return base * item.aliqst / 100;
}

double CustoUnitarioContabil(const ItemGravado &item, VarianteCusto variante, const QString &regrecolhimento)
{
    const double p = item.prcompra;
    double icms = item.aliqicms > 0 ? p * item.aliqicms / 100 : 0;
    const double ipi = item.aliqipi > 0 ? p * item.aliqipi / 100 : 0;
    const double f = item.vlfreteent;
    const double st = SubstituicaoUnitaria(item, variante);
    // The substitution is part of this base, so the variant changes PIS and COFINS as well.
    const double base = p + ipi + f + st;
    double pis = item.aliqpis > 0 ? base * item.aliqpis / 100 : 0;
    double cofins = item.aliqcofins > 0 ? base * item.aliqcofins / 100 : 0;
    if (semCredito(regrecolhimento))
        icms = pis = cofins = 0;
    return p + (ipi + f + st + item.vlantecip + item.vldifaliq) - (icms + pis + cofins);
}

double CustoMedio(double quota, double custocont, double qtent, double custo)
{
    const double total = quota + qtent;
    // The tolerance catches sums that miss zero by a binary remainder, as 0.3 and -(0.1 + 0.2) do.
    if (quota == 0 || std::abs(total) < 1e-9)
        return custo;
    // 10 units at 5 and 30 entering at 9 give (50 + 270) / 40 = 8.
    return (quota * custocont + qtent * custo) / total;
}
