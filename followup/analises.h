#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// The figures of the sales analyses, as plain functions over the rows the
// screens read: shares, rankings, spread and average term. The screens only
// show them.

// The share of `parte` in `total`, in percent; 0 when the total is 0 (an
// empty selection has no share to show).
double Participacao(double parte, double total);

// The share of each value in the sum of them all, in percent (0 each when
// they add up to 0): the shares of the rows a list shows add up to 100.
QList<double> Participacoes(const QList<double> &valores);

// One row of a ranking: what is ranked and the two sums it is ranked by.
struct LinhaRanking
{
    QVariant codigo;
    QString nome;
    double quantidade = 0;   // quantity sold, or the number of orders
    double valor = 0;        // value sold
    double perc = 0;         // share in percent, filled by Classifica
};

// Orders `linhas` by quantity or by value, largest first (equal sums keep the
// order they came in), and gives each its share of the sum of the listed
// rows, so the shares shown add up to 100.
enum class Criterio { Quantidade, Valor };
void Classifica(QList<LinhaRanking> &linhas, Criterio criterio);

// The arithmetic mean of the values; none without values.
std::optional<double> Media(const QList<double> &valores);

// The sample standard deviation (n - 1) of the values; none under two values.
std::optional<double> DesvioPadraoAmostral(const QList<double> &valores);

// The value-weighted mean term in days: sum(term x value) / sum(value);
// none when the values add up to 0.
struct PrazoValor
{
    int prazo = 0;
    double valor = 0;
};
std::optional<double> PrazoMedioPonderado(const QList<PrazoValor> &titulos);

// The fixed instalment of a loan under the PRICE system: P = V x c, the
// final value P x n and the interest P x n - V, with the instalment as
// computed (not as shown): each figure is rounded only where it is shown.
struct ResultadoPrice
{
    double coeficiente = 0;
    double prestacao = 0;
    double valorFinal = 0;
    double juros = 0;
};
// `taxa` is the monthly rate in percent, `parcelas` the number of
// instalments (a fraction is used as given, in the power and in the
// products). At a rate of 0 the instalment is the value divided by the
// count, the final value the value financed and the interest 0. A negative
// rate or value, or a count of 0 or less, is refused with the reason in
// `erro`.
std::optional<ResultadoPrice> CalculaPrice(double valor, double taxa, double parcelas, QString *erro = nullptr);
