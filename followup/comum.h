#pragma once
#include "platform/textpage.h"

#include <QString>

// Pieces several files of the follow-up library share.

// Plain print at cpi characters per inch.
inline TextStyle Cpi(int cpi)
{
    TextStyle s;
    s.pitch = cpi;
    return s;
}

inline const QString kAtencao = QStringLiteral("Atenção");
