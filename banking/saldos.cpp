#include "banking/saldos.h"

#include "platform/numbers.h"

namespace Saldos {

QString TextoSaldo(qint64 centavos)
{
    const qint64 absoluto = centavos > 0 ? centavos : -centavos;
    return FormatarValor(double(absoluto) / 100.0) + (centavos > 0 ? QStringLiteral(" C") : QStringLiteral(" D"));
}

} // namespace Saldos
