#pragma once
#include <QString>
#include <QVariant>

// One column of the parameter row of the company chosen at login (else of
// the first company): the column name is fixed in code. Invalid when there
// is no row.
QVariant LeParametro(const QString &coluna);
