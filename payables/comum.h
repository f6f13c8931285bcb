#pragma once
#include "platform/numbers.h"

#include <QString>

// Pieces several files of the payables library share.

// A quantity with up to three decimals and none written when whole.
inline QString numero(double v)
{
    return FormatFloat(QStringLiteral("0.###"), v);
}
