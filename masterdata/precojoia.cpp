/*
 * Computes costs, margins and prices of a jewellery product and decides which price fields accept
 * typing. The calculations keep no state of their own but edit the caller's Produto in place, so
 * the order of calls matters. The gross step adds the current plating value into pcusto; the
 * plated step then derives punit from pcusto and stores its own plating value. CalculaFolheacao
 * runs that whole chain, while CalculaMargemBruto runs just the plated step on costs left by an
 * earlier call.
 */
#include "masterdata/precojoia.h"

#include "platform/numbers.h"
#include "platform/textointeiro.h"

#include <cmath>

namespace PrecoJoia {

namespace {

// Nearest whole number, halves to the even neighbour (1000 / 80 g -> 12).
int ArredondaPar(double v)
{
    const double r = std::nearbyint(v);   // default rounding mode: to nearest, ties to even
    return static_cast<int>(r);
}

QString Prefixo(const QString &referencia)
{
    return CortaInteiro(referencia, 2);
}

// In dollar mode the purchase price is overwritten on every call, e.g. 10 dollars at a rate of 5
// gives 50; otherwise the typed pcompra stays as it is.
void PrecoCompra(Produto &p, const Parametros &par)
{
    if (p.PrecoDolar)
        p.pcompra = p.VlDollar * par.vldolar;
}

} // namespace

GrupoPreco GrupoPorReferencia(const QString &referencia)
{
    static const QStringList acessorios{"AC", "DV", "PB", "FV", "KT", "PQ"};
    static const QStringList brutos{"BR", "AN", "PG", "BC", "TE", "CO", "BH", "CJ", "PU", "GP"};
    const QString pre = Prefixo(referencia);
    // A reference too short to hold a full prefix belongs to no group. The comparisons below are
    // case-sensitive.
    if (ContaCaracteres(pre) < 2)
        return GrupoPreco::Outro;
    if (acessorios.contains(pre))
        return GrupoPreco::Acessorio;
    if (brutos.contains(pre))
        return GrupoPreco::BrutoFolheado;
    if (pre == QLatin1String("SE"))
        return GrupoPreco::Servico;
    return GrupoPreco::Outro;
}

// Unlike the gross step, this cost leaves plating out. A cost of 80 with a margin of 25 suggests
// 100, unrounded.
void CalculaPrecoAcessorio(Produto &p, const Parametros &par)
{
    PrecoCompra(p, par);
    p.pcusto = p.outros + (p.pedra + (p.maodeobra + p.pcompra));
    p.VlSugeridoPR = p.pcusto * (p.perlucro / 100 + 1);
}

QStringList CalculaMargemAcessorio(Produto &p)
{
    if (p.pcusto == 0) {
        p.perlucro = 0;
        return {kAvisoCustoZero};
    }
    p.perlucro = (p.punit - p.pcusto) * 100 / p.pcusto;
    return {};
}

// The plating stored here lives just long enough to enter pcusto, because CalculaPrecoFolheado
// then replaces it. With gold at 300, layer 5 and weight 30, pcusto receives 300 * 5 / 1000 * 30 =
// 45.00, while folheacao ends as 5 * 300 / 33 = 45.455.
QStringList CalculaFolheacao(Produto &p, const Parametros &par, double camadaSecao)
{
    QStringList avisos;
    double folheacao = 0;
    if (p.vendaemouro) {
        const double camada = p.camada.value_or(0);
        p.peso = Arredonda(p.peso, 2);   // "Peso Peça: " is bound to the weight
        if (p.peso > 0) {
            p.PecasKG = ArredondaPar(1000 / p.peso);
            folheacao = par.vlourocompra * camada / 1000 * p.peso;
        } else {
            avisos << kAvisoPesoZero;
        }
    }
    p.folheacao = Arredonda(folheacao, 2);
    CalculaPrecoBruto(p, par);
    const ResultadoFolheado r = CalculaPrecoFolheado(p, par, camadaSecao);
    // Both steps can report a zero weight, so a text already in the list is not added twice.
    for (const QString &a : r.avisos)
        if (!avisos.contains(a))
            avisos << a;
    return avisos;
}

void AtualizaSugestoes(Produto &p)
{
    p.VlSugeridoPR = p.pcusto * (p.perlucro / 100 + 1);
    p.VlSugeridoBR = (p.MARGELUCROBRUTO / 100 + 1) * p.PRCUSTOBRUTO;
}

// A blank layer becomes 0 here, so a plated step that follows finds it set and does not take the
// section's layer. The cost includes whatever folheacao holds at the time of the call.
void CalculaPrecoBruto(Produto &p, const Parametros &par)
{
    if (!p.camada)
        p.camada = 0.0;
    PrecoCompra(p, par);
    p.PRCUSTOBRUTO = p.pcompra + p.maodeobra + p.pedra + p.outros;
    p.pcusto = p.PRCUSTOBRUTO + p.folheacao;
    p.VlSugeridoBR = (p.MARGELUCROBRUTO / 100 + 1) * p.PRCUSTOBRUTO;
}

// Needs PRCUSTOBRUTO to be current. A final price of 100 over a gross cost of 80 gives 25.00. The
// plated step runs even when the cost is zero, and VlSugeridoBR waits for AtualizaSugestoes.
QStringList CalculaMargemBruto(Produto &p, const Parametros &par, double camadaSecao)
{
    QStringList avisos;
    if (p.PRCUSTOBRUTO == 0) {
        p.MARGELUCROBRUTO = 0;
        avisos << kAvisoCustoBrutoZero;
    } else {
        p.MARGELUCROBRUTO = Arredonda((p.PRBRUTO - p.PRCUSTOBRUTO) * 100 / p.PRCUSTOBRUTO, 2);
    }
    const ResultadoFolheado r = CalculaPrecoFolheado(p, par, camadaSecao);
    avisos << r.avisos;
    return avisos;
}

ResultadoFolheado CalculaPrecoFolheado(Produto &p, const Parametros &par, double camadaSecao)
{
    ResultadoFolheado r;
    if (!p.camada)
        p.camada = camadaSecao;

    p.peso = Arredonda(p.peso, 2);
    if (p.peso > 0) {
        p.PecasKG = static_cast<int>(Arredonda(1000 / p.peso, 0));
    } else {
        // No weight, no pieces per kilogram: never divide by a stale count.
        p.PecasKG = 0;
        r.avisos << kAvisoPesoZero;
    }
    const double ouroMostrado = Arredonda(par.vlourocompra, 2);   // "Valor do Ouro:" in cents
    // The count can be 0 even with a valid weight: 2500 g gives 0.4, which rounds to 0, so the
    // count is tested here and not the weight.
    p.folheacao = p.PecasKG > 0 ? Arredonda(*p.camada * ouroMostrado / p.PecasKG, 3) : 0;

    r.precoFinal = Arredonda(p.pcusto * (p.perlucro / 100 + 1), 2);
    p.punit = r.precoFinal;

    if (par.vlourocompra != 0) {
        p.sugindice = Arredonda(r.precoFinal / par.vlourocompra, 3);
    } else {
        p.sugindice = 0;
        r.avisos << kAvisoOuroZero;
    }

    // These prefixes leave before the gold-weight rule, so punit keeps the computed price and
    // valorRealEditavel stays empty. For the others precoFinal and sugindice are already set, so
    // zeroing punit does not affect them.
    const QString pre = Prefixo(p.Referencia);
    if (pre == QLatin1String("AC") || pre == QLatin1String("DV") || pre == QLatin1String("PQ"))
        return r;
    if (p.vendaemouro) {
        p.punit = 0;   // sold by gold weight: no fixed price
        r.valorRealEditavel = false;
    } else {
        r.valorRealEditavel = true;
    }
    return r;
}

// The weight is used unrounded, and PecasKG keeps its old value when the weight is not positive.
QStringList CalculaPecasKG(Produto &p)
{
    if (!(p.peso > 0))
        return {kAvisoPesoZero};
    p.PecasKG = ArredondaPar(1000 / p.peso);
    return {};
}

QStringList RecalculaAposMover(Produto &p, const Parametros &par, double camadaSecao)
{
    const double pesoPeca = Arredonda(p.peso, 2);
    p.PecasKG = pesoPeca > 0 ? static_cast<int>(Arredonda(1000 / pesoPeca, 0)) : 0;
    QStringList avisos = CalculaFolheacao(p, par, camadaSecao);
    // Reads the weight, layer and pcusto that the chain above has just settled.
    const ResultadoFolheado r = CalculaPrecoFolheado(p, par, camadaSecao);
    for (const QString &a : r.avisos)
        if (!avisos.contains(a))
            avisos << a;
    return avisos;
}

PadroesSecao PadroesDaSecao(const Secao &secao, const Parametros &par, std::optional<double> camadaAtual)
{
    PadroesSecao d;
    d.cormiudeza = secao.cormiudeza == QLatin1String("C") ? QStringLiteral("C") : QStringLiteral("M");
    d.vendaemouro = secao.vendaemouro == QLatin1String("S");
    const QString pre = CortaInteiro(secao.secao, 2);
    if (pre == QLatin1String("AC") || pre == QLatin1String("PQ") || pre == QLatin1String("DV")) {
        d.perlucro = par.mglucroAcessorio;
        d.MARGELUCROBRUTO = 0;
    } else {
        d.perlucro = par.mglucro;
        d.MARGELUCROBRUTO = par.mglucroBruto;
    }
    // A layer that rounds to 0.00, such as 0.004, counts as blank and is replaced by the
    // section's.
    if (!camadaAtual || Arredonda(*camadaAtual, 2) == 0)
        d.camada = secao.camada;
    return d;
}

std::optional<CamposEditaveis> HabilitaCamposPreco(const QString &referencia, bool precoDolar, bool vendaEmOuro)
{
    // Every flag starts false, so choosing one group locks the fields of the others. The dollar
    // and purchase fields are never open together, since in dollar mode pcompra is derived.
    CamposEditaveis c;
    switch (GrupoPorReferencia(referencia)) {
    case GrupoPreco::Acessorio:
        c.edtPDollar = precoDolar;
        c.edtcompra = !precoDolar;
        c.edtMObra = c.edtPedra = c.edtoutros = c.edtMargemAC = c.PrFinalAC = true;
        return c;
    case GrupoPreco::BrutoFolheado:
        c.edtPDollarBR = precoDolar;
        c.edtpcompra2 = !precoDolar;
        c.edtMObraBruto = c.edtPredraBruto = c.edtOutrosBruto = c.MargemPrBruto = c.edtPrBruto = true;
        c.edtmargemdelucro = c.edtvendaindice = true;
        // Sold by gold weight the piece has no fixed price: the plated step
        // keeps the real value at 0 and read-only.
        c.edtValorFolheado = !vendaEmOuro;
        c.edtcamada = c.edtfolheacao1 = vendaEmOuro;
        return c;
    case GrupoPreco::Servico:
        c.edtBanhoS = c.edtMObraS = vendaEmOuro;
        c.edtPrFinalSE = !vendaEmOuro;
        return c;
    case GrupoPreco::Outro:
        break;
    }
    return std::nullopt;
}

} // namespace PrecoJoia
