#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// The figures of the financial analyses, in centavos, kept apart from the
// screens so that each rule is tested alone.
namespace FluxoCaixa {

// Break-even revenue: the sales V at which the contribution margin
// (V - C) / V pays the expenses D, that is V x D / (V - C). Nothing when V,
// D or V - C is zero (the screen then shows "0,00").
std::optional<qint64> PontoEquilibrio(qint64 venda, qint64 custo, qint64 despesas);

// Profit of the period on a cash basis, L = (V - D) - (C - CC): the sales
// less the expenses paid (the goods paid for are among them), less the part
// of the cost of the goods sold that the purchase cost CC does not cover.
qint64 Lucro(qint64 venda, qint64 custo, qint64 custoCompra, qint64 despesas);

// Profit margin in percent of the sales; nothing when the profit or the
// sales are zero (the screen then shows "0,000 %").
std::optional<double> MargemLucro(qint64 lucro, qint64 venda);

// Operating cost: expenses in percent of the receipts; nothing when there
// were no receipts, since a share of nothing has no meaning.
std::optional<double> CustoOperacional(qint64 despesas, qint64 receitas);

// `parte` in percent of `total`; 0 when the total is 0.
double Participacao(qint64 parte, qint64 total);

// One line of an account statement: money in and money out.
struct Movimento
{
    qint64 entrada = 0;
    qint64 saida = 0;
};

// The balance after each line, from the balance before the first: a line
// with money out lowers it by that amount, any other raises it by its money
// in.
QList<qint64> SaldosCorridos(qint64 anterior, const QList<Movimento> &linhas);

// A date in the text statements' date columns: dd/mm/yy, eight characters,
// so that it ends before the next column; empty for no date.
QString DataCurta(const QVariant &data);

} // namespace FluxoCaixa
