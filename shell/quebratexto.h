#pragma once
#include <QString>
#include <QStringList>

// A text cut into lines of at most `largura` characters, at the blanks
// where it can (a word longer than a line is cut inside). Prints use it for
// a text that may be longer than the room its line leaves: the rest goes on
// the next line instead of past the paper's edge.
QStringList QuebraTexto(const QString &texto, int largura);
