#pragma once
#include "stock/recalculo.h"

#include <QSqlDatabase>

#include <functional>

class QProgressBar;

// Runs a long database job on a connection of its own in a worker thread,
// while the screen keeps repainting and shows the job's steps on `barra`.
// Returns when the job ended; an error of the job (Db::Error, Extrato::Recusa)
// is thrown again here.
void ExecutaEmSegundoPlano(QProgressBar *barra,
                           const std::function<void(QSqlDatabase db, const Recalculo::Progresso &progresso)> &trabalho);
