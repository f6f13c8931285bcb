#include "planilhacusto.h"

#include "platform/leituranumeros.h"
#include "platform/numbers.h"

#include <cmath>

namespace {

// A percentage takes effect only when above 0.
double pct(double percentual) { return percentual > 0 ? percentual / 100.0 : 0.0; }

const QString kAvisoLucroZero = QStringLiteral(
    "Lucro Zero: os percentuais sobre a venda somam 100 % ou mais; não há preço sem prejuízo (mostrado 0).");
const QString kAvisoMargemMaisImpostos = QStringLiteral(
    "Pr. Unitário mantido: a margem de lucro mais os percentuais sobre a venda somam 100 %.");
const QString kAvisoPrecoNegativo = QStringLiteral(
    "Pr. Unitário negativo: a margem de lucro mais os percentuais sobre a venda passam de 100 %, ou o custo"
    " calculado é negativo.");
const QString kAvisoVendaZero =
    QStringLiteral("% Lucro: com o preço de venda zero não há margem a calcular (mostrado 0).");
const QString kAvisoMenorPrecoZero =
    QStringLiteral("% Lucro Menor Preço: com o menor preço zero não há margem a calcular (mostrado 0).");

// The cost block. `recalculaFrete`: the full recalculation turns a freight
// percentage into the freight value; `arredondaFrete`: that value as the
// freight edit shows it after the first pass ("0.00"), which is what is kept.
void blocoCusto(PlanilhaCusto &p, bool completo, bool arredondaFrete)
{
    const double P = p.pcompra;
    const double G = p.gerencial;
    p.vlcredicms = pct(p.perccredicms) * P;
    p.vlipi = pct(p.percipi) * P;
    p.vl_icms_antec = pct(p.per_icms_antec) * P;
    if (completo && p.fretePeloPercentual) {
        const double frete = pct(p.percfrete) * P;
        p.vlfrete = arredondaFrete ? Arredonda(frete, 2) : frete;
    }
    const double F = p.vlfrete;
    p.vlcredicmsfrete = pct(p.percredicmsfrete) * F;
    const double B = P + p.vlipi + F;
    p.vlsubstituicao = p.percsubstituicao > 0 ? B * p.percsubstituicao / 100.0 : 0.0;
    if (completo)
        p.vlBaseST = p.percsubstituicao > 0 ? B : 0.0;
    p.vlcredpiscofins = B * pct(p.perccredpiscofins);
    p.vlcredcofins = B * pct(p.perccredcofins);
    p.VLCustoProducao = pct(p.PerCustoProducao) * G;
    const double E = G > P ? G - P : 0.0;
    const double A = p.vlipi + p.vl_icms_antec + F + p.vlsubstituicao + p.VLCustoProducao;
    const double C = p.vlcredicms + p.vlcredpiscofins + p.vlcredcofins + p.vlcredicmsfrete;
    // The production-cost share is one of the additions and is added once
    // more on its own: the business prices it twice.
    p.pcusto = P + A + E + p.VLCustoProducao - C;
    if (completo)
        p.PCustoCont = p.pcusto - E;
}

// The sale block on the sale price V.
void blocoVenda(PlanilhaCusto &p, double V)
{
    const double k = p.percdifconcorrente;
    const double N = V - V * k / 100.0;
    p.vldebicms = pct(p.percdebicms) * N;
    p.vldebpiscofins = pct(p.percdebpiscofins) * N;
    p.vlcofins = pct(p.percofins) * N;
    p.vlcsll = pct(p.percsll) * N;
    p.vlirpj = pct(p.perirpj) * N;
    p.vliss = pct(p.iss) * N;
    p.VlComissExt = pct(p.PerComissExt) * V;
    p.vlcustooperacional = pct(p.percustoop) * V;
    p.vlcomissao = pct(p.percomis) * V;
    p.vendaLida = V;
}

// The percentage load S on the sale and the zero-profit price.
void cargaELucroZero(PlanilhaCusto &p)
{
    const double k = p.percdifconcorrente;
    const double S = (p.percdebicms + p.percdebpiscofins + p.perirpj + p.iss + p.percofins + p.percsll) * (100.0 - k)
                         / 100.0
                     + p.PerComissExt + p.percustoop + p.percomis;
    p.cargaPercentual = S;
    if (S >= 100.0) {
        p.lucrozero = 0;
        p.avisos << kAvisoLucroZero;
    } else {
        p.lucrozero = p.pcusto / ((100.0 - S) / 100.0);
    }
}

} // namespace

void RecalculaPlanilha(PlanilhaCusto &p)
{
    p.avisos.clear();
    blocoCusto(p, true, false);
    blocoVenda(p, p.punit);
    cargaELucroZero(p);

    const double M = p.perlucro;
    const double k = p.percdifconcorrente;
    const double D = (100.0 - (M + p.cargaPercentual)) / 100.0;
    // A margin plus load of 100 % (within what the sums of typed
    // percentages may miss it by) has no price; above 100 % the price comes
    // out negative, as does a negative cost.
    if (std::abs(D) < 1e-12) {
        p.avisos << kAvisoMargemMaisImpostos;
    } else {
        // The price kept is the one shown, at two decimals.
        p.punit = Arredonda(p.pcusto / D, 2);
        p.prconcorrente = p.pcusto / D * (100.0 - k) / 100.0;
        if (p.punit < 0)
            p.avisos << kAvisoPrecoNegativo;
    }

    blocoCusto(p, true, true);
    blocoVenda(p, p.punit);
    p.vllucro = M / 100.0 * p.punit;
}

void RecalculaPeloPrecoVenda(PlanilhaCusto &p)
{
    p.avisos.clear();
    blocoCusto(p, false, false);
    const double V = p.punit;
    blocoVenda(p, V);
    cargaELucroZero(p);

    const double M = p.perlucro;
    const double T = p.vlcustooperacional + p.vldebicms + p.vldebpiscofins + p.vlcomissao + p.vlcofins + p.vlirpj
                     + p.vlcsll + p.VlComissExt + p.vliss + p.pcusto;
    if (V > 0) {
        p.perlucro = Arredonda((V - T) * 100.0 / V, 2);
    } else {
        p.perlucro = 0;
        p.avisos << kAvisoVendaZero;
    }
    p.vllucro = p.perlucro / 100.0 * V;
    if (M + p.cargaPercentual != 0)
        p.prconcorrente = V * (100.0 - p.percdifconcorrente) / 100.0;
}

void RecalculaPeloMenorPreco(PlanilhaCusto &p)
{
    p.avisos.clear();
    const double L = p.vlmenorpreco;
    const double V = p.vendaLida;
    const double N = V - V * p.percdifconcorrente / 100.0;
    const double sobreVenda = (pct(p.percdebicms) + pct(p.percdebpiscofins) + pct(p.percofins) + pct(p.percsll)
                               + pct(p.perirpj) + pct(p.iss) + pct(p.PerComissExt))
                              * N;
    const double sobreMenor = (pct(p.percustoop) + pct(p.percomis)) * L;
    const double Q = L - (p.pcusto + sobreVenda + sobreMenor);
    if (L > 0) {
        p.perclucromenorpreco = Q * 100.0 / L;
        p.vllucromenpreco = Arredonda(Q, 2);
    } else {
        p.perclucromenorpreco = 0;
        p.vllucromenpreco = 0;
        p.avisos << kAvisoMenorPrecoZero;
    }
}

const QList<ColunaPlanilha> &ColunasPlanilha()
{
    using P = PlanilhaCusto;
    static const QList<ColunaPlanilha> colunas = {
        {"pcompra", &P::pcompra, true},
        {"perccredicms", &P::perccredicms, true},
        {"vlcredicms", &P::vlcredicms, false},
        {"perccredpiscofins", &P::perccredpiscofins, true},
        {"vlcredpiscofins", &P::vlcredpiscofins, false},
        {"perccredcofins", &P::perccredcofins, true},
        {"vlcredcofins", &P::vlcredcofins, false},
        {"percipi", &P::percipi, true},
        {"vlipi", &P::vlipi, false},
        {"percfrete", &P::percfrete, true},
        {"vlfrete", &P::vlfrete, true},
        {"percredicmsfrete", &P::percredicmsfrete, true},
        {"vlcredicmsfrete", &P::vlcredicmsfrete, false},
        {"per_icms_antec", &P::per_icms_antec, true},
        {"vl_icms_antec", &P::vl_icms_antec, false},
        {"percsubstituicao", &P::percsubstituicao, true},
        {"vlsubstituicao", &P::vlsubstituicao, false},
        {"vlBaseST", &P::vlBaseST, false},
        {"gerencial", &P::gerencial, true},
        {"PerCustoProducao", &P::PerCustoProducao, true},
        {"VLCustoProducao", &P::VLCustoProducao, false},
        {"pcusto", &P::pcusto, false},
        {"PCustoCont", &P::PCustoCont, false},
        {"lucrozero", &P::lucrozero, false},
        {"perlucro", &P::perlucro, true},
        {"vllucro", &P::vllucro, false},
        {"perclucromenorpreco", &P::perclucromenorpreco, false},
        {"vllucromenpreco", &P::vllucromenpreco, false},
        {"punit", &P::punit, true},
        {"percdifconcorrente", &P::percdifconcorrente, true},
        {"prconcorrente", &P::prconcorrente, false},
        {"percdebicms", &P::percdebicms, true},
        {"vldebicms", &P::vldebicms, false},
        {"percdebpiscofins", &P::percdebpiscofins, true},
        {"vldebpiscofins", &P::vldebpiscofins, false},
        {"percofins", &P::percofins, true},
        {"vlcofins", &P::vlcofins, false},
        {"percsll", &P::percsll, true},
        {"vlcsll", &P::vlcsll, false},
        {"perirpj", &P::perirpj, true},
        {"vlirpj", &P::vlirpj, false},
        {"iss", &P::iss, true},
        {"vliss", &P::vliss, false},
        {"percustoop", &P::percustoop, true},
        {"vlcustooperacional", &P::vlcustooperacional, false},
        {"percomis", &P::percomis, true},
        {"vlcomissao", &P::vlcomissao, false},
        {"PerComissExt", &P::PerComissExt, true},
        {"VlComissExt", &P::VlComissExt, false},
        {"vlmenorpreco", &P::vlmenorpreco, true},
    };
    return colunas;
}

ValorLido LeValorPlanilha(const QString &texto, const QString &rotulo, const RegraNumero &regra)
{
    ValorLido r;
    // The kit's reader: "1.234,5" is 1234,50; in a price showing three
    // decimals "1.500" is 1500 (the display's thousands point), in a
    // percentage showing three "12.500" is 12,5 (the keypad's decimal key);
    // more decimals than the box shows are refused, never cut when the
    // worksheet shows the value again. A percentage takes its rule's range
    // (RegraPlanilha): a margin worked out from a price below cost can be a
    // loss of thousands of percent.
    const LeituraNumero l = LeNumero(texto, rotulo, regra);
    if (!l.ok) {
        r.erro = l.mensagem;
        return r;
    }
    r.valor = l.valor;
    return r;
}

RegraNumero RegraPlanilha(const QString &coluna, int casas)
{
    const bool percentual = coluna.startsWith(QLatin1String("per"), Qt::CaseInsensitive) || coluna == QLatin1String("iss");
    if (!percentual)
        return RegraNumero::valor(casas);
    // The margin on the sale price, typed or worked out from a price below
    // cost (a loss of any size; with the loads it may pass 100 and give a
    // negative price), and the margin at the lowest price, worked out only.
    if (coluna == QLatin1String("perlucro") || coluna == QLatin1String("perclucromenorpreco"))
        return RegraNumero::percentualAte(casas, 0, true);
    // IPI's table has rates above 100; a raw material's margin is a markup
    // over its cost (200 % triples it).
    if (coluna == QLatin1String("percipi") || coluna == QLatin1String("percmargem"))
        return RegraNumero::percentualAte(casas, 0);
    // Every other one is a share: a credit, a tax or a commission on a
    // price, the freight, the production cost, the competitor's margin.
    return RegraNumero::percentual(casas);
}

void CalculaCustoMateriaPrima(CustoMateriaPrima &c)
{
    const double P = c.prcompra;
    c.vlipi = pct(c.percipi) * P;
    c.vl_icms_antec = pct(c.perc_icms_antec) * P;
    c.vlfrete = pct(c.percfrete) * P;
    const double base = c.vl_icms_antec + c.vlfrete + c.vlipi + P;
    if (c.percmargem > 0) {
        c.pcusto = base * (1.0 + c.percmargem / 100.0);
        c.vlmargem = c.pcusto - P;
    } else {
        c.pcusto = base;
        c.vlmargem = 0;
    }
}
