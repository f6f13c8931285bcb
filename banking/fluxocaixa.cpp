/*
 * Works on plain centavo amounts and keeps no state: the ratios test their divisor first and give
 * nothing or 0 instead of dividing by zero, and the running balance folds the statement's
 * movements in the order given.
 */
#include "banking/fluxocaixa.h"

#include <QDate>

namespace FluxoCaixa {

std::optional<qint64> PontoEquilibrio(qint64 venda, qint64 custo, qint64 despesas)
{
    const qint64 contribuicao = venda - custo;
    if (venda == 0 || despesas == 0 || contribuicao == 0)
        return std::nullopt;
    // Rounded to the nearest centavo; the product fits: amounts stay far
    // below 2^31 centavos each in a shop's period.
    const long double ponto = (long double)venda * (long double)despesas / (long double)contribuicao;
    // The cast drops the fraction, so half a centavo is added away from zero first: sales 1000,
    // cost 600 and expenses 101 give 252.5, returned as 253.
    return qint64(ponto < 0 ? ponto - 0.5L : ponto + 0.5L);
}

qint64 Lucro(qint64 venda, qint64 custo, qint64 custoCompra, qint64 despesas)
{
    return (venda - despesas) - (custo - custoCompra);
}

std::optional<double> MargemLucro(qint64 lucro, qint64 venda)
{
    if (lucro == 0 || venda == 0)
        return std::nullopt;
    return double(lucro) * 100.0 / double(venda);
}

std::optional<double> CustoOperacional(qint64 despesas, qint64 receitas)
{
    if (receitas == 0)
        return std::nullopt;
    return double(despesas) * 100.0 / double(receitas);
}

double Participacao(qint64 parte, qint64 total)
{
    return total == 0 ? 0.0 : double(parte) * 100.0 / double(total);
}

QList<qint64> SaldosCorridos(qint64 anterior, const QList<Movimento> &linhas)
{
    QList<qint64> saldos;
    saldos.reserve(linhas.size());
    qint64 saldo = anterior;
    for (const Movimento &m : linhas) {
        // Money out wins when a line has both: from 1000, a line with 300 out and 50 in leaves
        // 700.
        saldo += m.saida > 0 ? -m.saida : m.entrada;
        saldos.append(saldo);
    }
    return saldos;
}

QString DataCurta(const QVariant &data)
{
    const QDate d = data.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
}

} // namespace FluxoCaixa
