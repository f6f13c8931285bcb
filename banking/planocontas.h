#pragma once
#include "platform/db.h"

#include <QSqlDatabase>
#include <QString>

// The accounting plan: a top level (`CadContaContabil`, written by nobody)
// and levels 1 to 4, each in its own table. A new account's code is its
// parent's code, a point, and the number of accounts the parent already has
// plus one, in two digits (levels 1-3) or three (level 4):
// 1 -> 1.01 -> 1.01.01 -> 1.01.01.01 -> 1.01.01.01.001.

// The tables of one level; names fixed here, never taken from text.
struct NivelContaContabil
{
    int nivel;                  // 1..4
    const char *tabela;         // the level's table
    const char *colunaCodigo;   // its key
    const char *colunaPai;      // the parent's code in it
    const char *tabelaPai;      // the parent's table
    const char *codigoPai;      // the parent's key there
};

// Throws std::invalid_argument for a level outside 1..4.
const NivelContaContabil &NivelConta(int nivel);

// The most children one parent can have: 99 (levels 1-3) or 999 (level 4).
int LimiteFilhos(int nivel);

// Longest code the columns keep.
inline constexpr int kTamanhoCodigoConta = 40;

// The code of the parent's child number `ordem` (1-based). Throws Recusa past
// the level's limit or when the code would not fit its column.
QString CodigoFilho(int nivel, const QString &codigoPai, int ordem);

// Creates the next account under `codigoPai` and returns its code. The parent
// row is locked while its children are counted, so two workstations never
// make the same code. Throws Recusa (no such parent, empty description,
// limit reached).
QString IncluiContaContabil(int nivel, const QString &codigoPai, const QString &descricao,
                            QSqlDatabase db = Db::main());

// Only the description of an account changes. Throws Recusa.
void AlteraDescricaoContaContabil(int nivel, const QString &codigo, const QString &descricao,
                                  QSqlDatabase db = Db::main());
