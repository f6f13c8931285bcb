#pragma once
#include "platform/textpage.h"

#include <QString>
#include <QStringList>

// A text cut into lines of at most `largura` columns, at the blanks where
// it can (a word longer than a line is cut inside, between whole
// characters: CortaEmColunas). Prints use it for
// a text that may be longer than the room its line leaves: the rest goes on
// the next line instead of past the paper's edge.
QStringList QuebraTexto(const QString &texto, int largura);

// The pitch a text prints at in a room of `colunas` columns of a 12-cpi
// page: `passo` when it fits there, else 17 or 20 cpi, the first that holds
// it (20 when none does). A text that has its room prints as before; a
// longer one narrows instead of running into the next column.
int PassoQueCabe(const QString &texto, int colunas, int passo = 12);

// A text in a room of `sala` columns of a 12-cpi page: on one line at
// `passo`, or at 17 or 20 cpi, the first that holds it; when not even 20
// does, on over the next lines at 20 cpi, broken at its blanks (an amount
// in words, a description in a cell of a grid).
struct TextoEmCelula
{
    QStringList linhas;
    int passo = 12;
};
TextoEmCelula NaCelula(const QString &texto, double sala, int passo = 12);
// Prints the lines of a cell from (linha, col), one a line.
void ImprimeCelula(TextPrinter &tp, int linha, int col, const TextoEmCelula &celula, TextStyle estilo = {});
