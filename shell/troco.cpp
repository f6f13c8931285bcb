/*
 * Splits an amount of change into notes and coins and words each line for display. Everything runs
 * on whole centavos: ParaCentavos converts, DecompoeTroco divides, DescricaoItemTroco formats.
 */
#include "troco.h"

#include "platform/leituranumeros.h"
#include "platform/numbers.h"

#include <cmath>

const QList<ItemTroco> &CedulasEMoedas()
{
    // Order matters, as DecompoeTroco walks it from the front; the final 1 centavo guarantees that
    // nothing is left over.
    static const QList<ItemTroco> valores = {
        {0, 20000, true}, {0, 10000, true}, {0, 5000, true}, {0, 2000, true}, {0, 1000, true},
        {0, 500, true},   {0, 200, true},   {0, 100, false}, {0, 50, false},  {0, 25, false},
        {0, 10, false},   {0, 5, false},    {0, 1, false},
    };
    return valores;
}

qint64 ParaCentavos(double reais)
{
    // The kit's money rounding: 0,285 is 29 centavos as typed, not 28 as the
    // nearest double would give.
    return Centavos(reais);
}

std::optional<QList<ItemTroco>> DecompoeTroco(qint64 centavos)
{
    if (centavos < 0)
        return std::nullopt;
    QList<ItemTroco> itens;
    qint64 resto = centavos;
    for (const ItemTroco &v : CedulasEMoedas()) {
        // For 1875: one each of 1000, 500, 200, 100, 50 and 25, the remainder going 875, 375, 175,
        // 75, 25, 0.
        const qint64 qt = resto / v.valorCentavos;
        if (qt > 0) {
            ItemTroco item = v;
            item.quantidade = qt;
            itens.append(item);
            resto -= qt * v.valorCentavos;
        }
    }
    return itens;
}

QString DescricaoItemTroco(const ItemTroco &item)
{
    return QStringLiteral("%1 %2 de %3")
        .arg(item.quantidade)
        .arg(item.cedula ? QStringLiteral("Cédula") : QStringLiteral("Moeda"))
        .arg(FormatFloat(QStringLiteral("R$ ##,##0.00"), double(item.valorCentavos) / 100.0));
}
