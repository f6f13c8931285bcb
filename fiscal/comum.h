#pragma once
#include "shell/searchdialog.h"

#include <QString>

// Pieces several files of the fiscal library share.

// A field of a '|'-separated export record: the field and its separator.
inline QString CampoSeparado(const QString &campo)
{
    return campo + QLatin1Char('|');
}

// The size every note and customer search of the library opens with.
inline void Tamanho(SearchDialog *d)
{
    d->resize(700, 460);
}

inline const QString kSemEstoque = QStringLiteral("Não há estoque suficiente para realizar esta operação.");
