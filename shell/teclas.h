#pragma once
#include <QKeyEvent>

// Either Enter key: the main one or the keypad's.
inline bool isEnter(const QKeyEvent *ke)
{
    return ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
}
