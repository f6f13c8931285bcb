#pragma once
#include "banking/recusa.h"

#include <QString>

// A text longer than its column keeps is refused in words, never by the
// database ("Data too long for column ...").
inline void ConfereTamanho(const QString &texto, const QString &campo, int maximo)
{
    if (texto.size() > maximo)
        throw Recusa(QStringLiteral("O campo %1 aceita no máximo %2 caracteres (foram digitados %3).")
                         .arg(campo)
                         .arg(maximo)
                         .arg(texto.size()));
}
