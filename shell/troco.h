#pragma once
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

// The change breakdown of the change calculator: how many of each Brazilian
// note and coin make up an amount, largest first. Amounts are whole centavos
// so no floating-point error can lose or invent a cent.

struct ItemTroco
{
    qint64 quantidade = 0;
    qint64 valorCentavos = 0;   // face value
    bool cedula = false;        // a note ("Cédula"); otherwise a coin ("Moeda")

    bool operator==(const ItemTroco &) const = default;
};

// Face values in use, in centavos, largest first: notes of 200, 100, 50, 20,
// 10, 5 and 2 reais, coins of 1 real, 50, 25, 10, 5 and 1 centavos.
const QList<ItemTroco> &CedulasEMoedas();

// An amount in reais taken to whole centavos (half a centavo away from zero,
// after taking the value to 15 significant digits, as the screens show it).
qint64 ParaCentavos(double reais);

// Greedy breakdown: one item per face value that is used, largest first.
// Zero gives an empty list; a negative amount is refused (no value).
std::optional<QList<ItemTroco>> DecompoeTroco(qint64 centavos);

// The memo line of one item: quantity, blank, "Cédula" or "Moeda", " de ",
// the face value as "R$ ##,##0.00" ("2 Cédula de R$ 20,00").
QString DescricaoItemTroco(const ItemTroco &item);
