#pragma once
#include "banking/recusa.h"
#include "platform/textointeiro.h"

#include <QString>

// A text longer than its column keeps is refused in words, never by the
// database ("Data too long for column ..."). The column counts characters:
// an emoji is one, though a QString holds it in two units.
inline void ConfereTamanho(const QString &texto, const QString &campo, int maximo)
{
    if (const QString longo = ConfereTextoNaColuna(texto, {maximo, false}, campo); !longo.isEmpty())
        throw Recusa(longo);
}
