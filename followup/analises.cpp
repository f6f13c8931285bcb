/*
 * Works out the sales analyses' shares, rankings, spread, average term and loan instalments from
 * numbers the caller passes, with no state kept between calls. Classifica leans on Participacoes,
 * which leans on Participacao, so the rule for a total of 0 lives in one place. Where a figure has
 * no meaning the answer is nullopt, which a caller must tell apart from a real 0.
 */
#include "analises.h"

#include <algorithm>
#include <cmath>

double Participacao(double parte, double total)
{
    return total == 0 ? 0 : parte * 100.0 / total;
}

QList<double> Participacoes(const QList<double> &valores)
{
    double total = 0;
    for (double v : valores)
        total += v;
    QList<double> out;
    out.reserve(valores.size());
    for (double v : valores)
        out << Participacao(v, total);
    return out;
}

void Classifica(QList<LinhaRanking> &linhas, Criterio criterio)
{
    const auto chave = [criterio](const LinhaRanking &l) {
        return criterio == Criterio::Quantidade ? l.quantidade : l.valor;
    };
    // The sort comes before the shares: valores is then gathered in the sorted order, so percs[i]
    // belongs to linhas[i].
    std::stable_sort(linhas.begin(), linhas.end(),
                     [&](const LinhaRanking &a, const LinhaRanking &b) { return chave(a) > chave(b); });
    QList<double> valores;
    for (const LinhaRanking &l : linhas)
        valores << chave(l);
    const QList<double> percs = Participacoes(valores);
    for (qsizetype i = 0; i < linhas.size(); ++i)
        linhas[i].perc = percs[i];
}

std::optional<double> Media(const QList<double> &valores)
{
    if (valores.isEmpty())
        return std::nullopt;
    double soma = 0;
    for (double v : valores)
        soma += v;
    return soma / double(valores.size());
}

std::optional<double> DesvioPadraoAmostral(const QList<double> &valores)
{
    const qsizetype n = valores.size();
    if (n < 2)
        return std::nullopt;
    double media = 0;
    for (double v : valores)
        media += v;
    media /= double(n);
    // The values 2, 4 and 6 have mean 4 and squares adding up to 8; 8 / 2 gives 4, whose root is
    // 2.
    double soma = 0;
    for (double v : valores)
        soma += (v - media) * (v - media);
    return std::sqrt(soma / double(n - 1));
}

std::optional<double> PrazoMedioPonderado(const QList<PrazoValor> &titulos)
{
    double ponderado = 0, total = 0;
    for (const PrazoValor &t : titulos) {
        // 100,00 at 30 days and 300,00 at 60 give (3000 + 18000) / 400 = 52,5 days.
        ponderado += double(t.prazo) * t.valor;
        total += t.valor;
    }
    if (total == 0)
        return std::nullopt;
    return ponderado / total;
}

std::optional<ResultadoPrice> CalculaPrice(double valor, double taxa, double parcelas, QString *erro)
{
    const auto recusa = [erro](const QString &m) -> std::optional<ResultadoPrice> {
        if (erro)
            *erro = m;
        return std::nullopt;
    };
    // NaN is not less than 0, so the sign test alone would let it through; isfinite stops it and
    // the infinities.
    if (!std::isfinite(valor) || valor < 0)
        return recusa(QStringLiteral("O valor financiado não pode ser negativo."));
    if (!std::isfinite(taxa) || taxa < 0)
        return recusa(QStringLiteral("A taxa mensal não pode ser negativa."));
    if (!std::isfinite(parcelas) || parcelas <= 0)
        return recusa(QStringLiteral("A quantidade de prestações deve ser maior que zero."));
    ResultadoPrice r;
    const double i = taxa / 100.0;
    if (i == 0) {
        // No interest: the coefficient's limit as the rate goes to 0; the
        // instalments give back exactly what was financed.
        r.coeficiente = 1.0 / parcelas;
        r.prestacao = valor / parcelas;
        r.valorFinal = valor;
        r.juros = 0;
        return r;
    }
    // For 1000,00 at 10% in 2 instalments, fator is 1 / 1,21 = 0,826446, the coefficient 0,576190,
    // the instalment 576,19 and the interest 152,38. A rate of 0 would divide 0 by 0 here, hence
    // the branch above.
    const double fator = 1.0 / std::pow(1.0 + i, parcelas);
    r.coeficiente = i / (1.0 - fator);
    r.prestacao = valor * r.coeficiente;
    r.valorFinal = r.prestacao * parcelas;
    r.juros = r.prestacao * parcelas - valor;
    return r;
}
