#pragma once
#include "platform/textpage.h"

#include <QString>

// The print styles and the money mask that most reports use, named once here
// rather than again in every report (files of a library are compiled together
// in batches, where two copies of one name would clash).

// Condensed print (17 characters per inch), plain and bold.
inline const TextStyle k17{17};
inline const TextStyle k17Negrito{17, true};
// Bold at the page's own pitch.
inline const TextStyle kNegrito{0, true};
// Money as every screen writes it (the mask FormatarValor uses).
inline const QString kMoeda = QStringLiteral("##,##0.00");
// A quantity as the program writes it ("12,500", "99.999,999").
inline const QString kQuantidade = QStringLiteral("##,##0.000");
