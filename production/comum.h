#pragma once
#include <QString>

// Pieces several files of the production library share.

// Quantities of materials and items: three decimals.
inline const QString kMascaraQt = QStringLiteral("##,##0.000");
