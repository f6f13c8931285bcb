#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/leituranumeros.h"

// The price-formation worksheet of one product ("Cálculo de Custo"): from the
// purchase price, the purchase's taxes, credits and freight, a production-cost
// share and a reference price it works out the unit cost; from the sale's
// taxes and commissions either the price that yields a wanted margin or the
// margin a typed price yields, the zero-profit price and the margin at the
// lowest allowed price. No database, no widgets: the screen copies its edits
// in, runs a recalculation and shows what came out.
//
// Percentages are in percent; a percentage of 0 or below gives a value of 0.
// Values are doubles, rounded only where the worksheet shows a value rounded
// and keeps what it shows (the sale price and the freight value at two
// decimals, the price-driven margin at two decimals).
struct PlanilhaCusto
{
    // Purchase ("Despesas e Créditos da Nota").
    double pcompra = 0;
    double perccredicms = 0, vlcredicms = 0;
    double perccredpiscofins = 0, vlcredpiscofins = 0;
    double perccredcofins = 0, vlcredcofins = 0;
    double percipi = 0, vlipi = 0;
    double percfrete = 0, vlfrete = 0;
    double percredicmsfrete = 0, vlcredicmsfrete = 0;
    double per_icms_antec = 0, vl_icms_antec = 0;
    double percsubstituicao = 0, vlsubstituicao = 0, vlBaseST = 0;
    double gerencial = 0;   // reference price of the purchase
    double PerCustoProducao = 0, VLCustoProducao = 0;
    // The freight percentage's text is neither blank nor exactly "0": the full
    // recalculation then replaces the typed freight value by the percentage
    // of the purchase price. A "0" keeps a freight typed as a value.
    bool fretePeloPercentual = false;

    // Costs ("Custos").
    double pcusto = 0, PCustoCont = 0, lucrozero = 0;
    double perlucro = 0, vllucro = 0;
    double perclucromenorpreco = 0, vllucromenpreco = 0;

    // Sale ("Mecânica de Preços").
    double punit = 0;
    double percdifconcorrente = 0, prconcorrente = 0;
    double percdebicms = 0, vldebicms = 0;
    double percdebpiscofins = 0, vldebpiscofins = 0;
    double percofins = 0, vlcofins = 0;
    double percsll = 0, vlcsll = 0;
    double perirpj = 0, vlirpj = 0;
    double iss = 0, vliss = 0;
    double percustoop = 0, vlcustooperacional = 0;
    double percomis = 0, vlcomissao = 0;
    double PerComissExt = 0, VlComissExt = 0;
    double vlmenorpreco = 0;

    // Working values kept between recalculations: the percentage load on the
    // sale of the last recalculation, and the sale price the last full or
    // price-driven recalculation read (the lowest-price margin works its
    // taxes out on it; 0 before either ran).
    double cargaPercentual = 0;
    double vendaLida = 0;

    // Why a result of the last recalculation was not computed, or a price was
    // kept as it was (empty when all went through).
    QStringList avisos;
};

// Full recalculation, driven by the wanted margin `perlucro`: the sale price
// follows from the cost. A margin plus the sale's percentages of exactly 100
// keeps the previous sale price (with the reason); above 100, or on a
// negative cost, the price comes out negative (with the reason).
void RecalculaPlanilha(PlanilhaCusto &p);

// Driven by the typed sale price `punit`: the margin follows. A price of 0
// gives margin 0 (with the reason).
void RecalculaPeloPrecoVenda(PlanilhaCusto &p);

// The margin at the lowest price `vlmenorpreco`, its taxes on the sale price
// of the last recalculation. A lowest price of 0 gives 0 (with the reason).
void RecalculaPeloMenorPreco(PlanilhaCusto &p);

// The worksheet's columns of `cadprod`, each with its member: what the screen
// reads, shows and saves. `entrada`: typed by the person (the others are
// written by the recalculations). Only these columns are ever written by the
// worksheet's save.
struct ColunaPlanilha
{
    const char *coluna;
    double PlanilhaCusto::*membro;
    bool entrada;
};
const QList<ColunaPlanilha> &ColunasPlanilha();

// A typed worksheet value, read by the kit's number reader with the rule of
// its box: the decimals it shows, money or a percentage (a single point in a
// price of three decimals groups thousands, in a percentage it is the
// comma), the sign it takes. A blank text is 0; text that is no number, a
// negative value where the box takes none, more decimals than the box shows
// or an amount its column cannot keep is refused with a message naming the
// field (`rotulo`), and so is a percentage past its range (RegraPlanilha).
struct ValorLido
{
    double valor = 0;
    QString erro;   // empty when the text was read
};
ValorLido LeValorPlanilha(const QString &texto, const QString &rotulo, const RegraNumero &regra);

// The rule of the box of worksheet column `coluna` showing `casas` decimals:
// a percentage (the columns named "per..." and `iss`) or money. A percentage
// takes 0 to 100 but for the margins (`perlucro`, `perclucromenorpreco`: any
// value, a loss worked out from a price below cost too), IPI (`percipi`,
// whose table passes 100) and a raw material's markup over cost
// (`percmargem`), which take what their column keeps.
RegraNumero RegraPlanilha(const QString &coluna, int casas);

// The purchase cost of a first-generation raw material.
struct CustoMateriaPrima
{
    double prcompra = 0, percipi = 0, perc_icms_antec = 0, percfrete = 0, percmargem = 0;
    double vlipi = 0, vl_icms_antec = 0, vlfrete = 0, vlmargem = 0, pcusto = 0;
};
// pcusto = (P + IPI + ICMS in advance + freight) x (1 + margin/100);
// vlmargem = what lies above the purchase price.
void CalculaCustoMateriaPrima(CustoMateriaPrima &c);
