/*
 * Turns centavo balances into text marked C or D and works out running balances for statement
 * lines.
 */
#include "banking/saldos.h"

#include "platform/numbers.h"

namespace Saldos {

QString TextoSaldo(qint64 centavos)
{
    const qint64 absoluto = centavos > 0 ? centavos : -centavos;
    return FormatarCentavos(absoluto) + (centavos > 0 ? QStringLiteral(" C") : QStringLiteral(" D"));
}

QList<qint64> Acumulados(qint64 inicial, const QList<QPair<qint64, qint64>> &creditoDebito)
{
    QList<qint64> saldos;
    saldos.reserve(creditoDebito.size());
    qint64 saldo = inicial;
    // From 1000, the pairs (500, 0) and (0, 2000) give 1500 and then -500.
    for (const auto &[credito, debito] : creditoDebito) {
        saldo += credito - debito;
        saldos.append(saldo);
    }
    return saldos;
}

} // namespace Saldos
