#pragma once
#include "linguagensetiqueta.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

// The label queue `etiquetas`: every label screen puts rows in it and prints
// from it. Each row belongs to the user who queued it (CodUsur); the screens
// read, print and clear only their user's rows, so two workstations queueing
// labels at once never print or wipe each other's.

// The owner of the rows queued now: the logged-in user.
int DonoDaFila();

// A count typed for labels or pieces: a whole number above zero. Anything
// else is refused (Recusa) with a message naming the field.
qint64 LeQuantidadeEtiquetas(const QString &texto, const QString &campo);

// The labels of `quantidade` pieces at `porEtiqueta` a label: full labels
// and one for the remainder (23 at 10 gives 10, 10, 3). Both must be above
// zero (Recusa otherwise).
QList<qint64> DivideEmEtiquetas(qint64 quantidade, qint64 porEtiqueta);

struct LinhaFila
{
    int codprod = 0;
    QString referencia;
    double prunit = 0;
    QVariant codfabricante;   // null: not stored
    QVariant quantidade;
    QVariant numped;
};

// Queues the rows for the current user, all in one transaction.
void InsereNaFila(const QList<LinhaFila> &linhas);

// Removes every row of the current user; returns how many.
int LimpaFilaDoUsuario();

// The jewellery configuration applies when the first company's tax number is
// the one configured for it (cadparametos.CnpjEtiquetaJoia).
bool ConfiguracaoJoia();

// What the label screen prints, as printer operations.
// Single label of the general configuration (one product).
Etiqueta EtiquetaSimples(const QString &fantasia, const QSqlRecord &produto, const QString &referencia, bool naoSairAU);
// The text under a product of the pair label: its reference with 6 digits
// when it is a whole number; a gold piece adds its weight and "  AU" unless
// the AU box is ticked.
QString TextoInferiorPar(const QSqlRecord &produto, bool naoSairAU);
// Two products side by side; `b` empty gives the half label.
Etiqueta EtiquetaPar(const QSqlRecord &a, const QSqlRecord &b, bool naoSairAU);
// Jewellery labels: "Brincos" (rotated 180 degrees) or "Aneis, Correntes, etc".
Etiqueta EtiquetaJoia(bool brincos, const QString &referencia, double prunit, int ano, qint64 copias);
