#pragma once
#include "production/estrutura.h"

#include <QSqlRecord>
#include <QString>
#include <QVariant>

// A field of a list row as printed.
inline QString TextoDoCampo(const QSqlRecord &r, const char *campo)
{
    return r.value(QLatin1String(campo)).toString();
}
