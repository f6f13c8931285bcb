#pragma once
#include "shell/searchdialog.h"

#include <QLineEdit>
#include <QTableView>

// Small pieces the cheque screens share.

// A named line edit of a screen, `max` characters at the most (0: no limit).
inline QLineEdit *CaixaTexto(QWidget *pai, const char *nome, int max = 0)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    if (max > 0)
        e->setMaxLength(max);
    return e;
}

// The bound value of "column LIKE ? ESCAPE '!'" for "begins with `texto`":
// the text's own "%" and "_" taken literally.
inline QString ComecaCom(QString texto)
{
    texto.replace(QLatin1Char('!'), QStringLiteral("!!"))
        .replace(QLatin1Char('%'), QStringLiteral("!%"))
        .replace(QLatin1Char('_'), QStringLiteral("!_"));
    return texto + QLatin1Char('%');
}

// Chooses the list's row with this key, reading further pages while needed.
inline void PosicionaNaLista(SearchList *lista, QTableView *grade, const QVariant &chave)
{
    for (int i = 0;; ++i) {
        if (i >= lista->rowCount()) {
            if (!lista->canFetchMore())
                return;
            lista->fetchMore();
            if (i >= lista->rowCount())
                return;
        }
        if (lista->keyAt(i) == chave) {
            grade->selectRow(i);
            return;
        }
    }
}
