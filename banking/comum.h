#pragma once
#include "platform/leituranumeros.h"
#include "platform/numbers.h"
#include "shell/gradelista.h"

#include <QSqlRecord>
#include <QString>

// Pieces several files of the banking library share.


// An amount in centavos as the screens write money, every digit kept.
inline QString valor(qint64 centavos)
{
    return FormatarCentavos(centavos);
}

// Cash reports: the 9-character mask ends on the page's last column (from 90 it ran past it).
inline constexpr int kColunaValor = 88;

// The name of a bank account by its code.
inline const QString kNomeConta = QStringLiteral("SELECT banco FROM cadbanco WHERE codbanco = ?");
