#pragma once
#include <QStandardItem>
#include <QString>

// Pieces several files of the master-data library share.

// A grid cell holding texto; a number stands to the right.
inline QStandardItem *celula(const QString &texto, bool numero = false)
{
    auto *i = new QStandardItem(texto);
    if (numero)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}
