#pragma once
#include "production/estrutura.h"

#include <QString>

// Production sheets (`producao`, `producaoitens`) of both bill-of-materials
// generations: a sheet is opened, given lines of finished products, then
// either cancelled (deleted with its lines) or posted once: the finished
// products enter stock and the raw materials they consume leave it, written
// back onto the sheet as negative lines.

// Opens a sheet for today and the logged-in user; returns `codproducao`.
int AbreProducao();

// A line of a finished product. Refused: a quantity of 0 or below, a product
// that is not a final product, a sheet unknown or already posted.
int InsereItemProducao(int codproducao, int codprod, double qt);

// Deletes a line of a sheet not yet posted (a posted line stays: its moves
// are in stock). Returns false when the line was already gone.
bool ExcluiItemProducao(int coditem);

// Deletes a sheet not yet posted with its lines.
void CancelaProducao(int codproducao);

// How the posting moves stock: `comEstoque` ('IncluiEstoque' = 'S') moves
// both counters and, in the current generation, resets the produced
// product's accounting cost; otherwise only the fiscal counter moves.
struct OpcoesPostagem
{
    Geracao geracao = Geracao::Atual;
    bool comEstoque = true;
    int codprodexterno = 0;
};

// Posts a sheet in one transaction: the made goods in ('EF' ledger rows),
// and the raw materials the whole sheet takes out ('SF' rows), each summed
// over every line and path and rounded once to the counter's thousandths,
// written back as one negative line a raw material with exactly what its
// counter moved. Returns the negative lines written.
// Refused: a sheet unknown, already posted or with no line; a first-generation
// raw material not linked to a product.
int PostaProducao(int codproducao, const OpcoesPostagem &op);

// The goods a sheet makes: its positive lines in typing order (a posted
// sheet's negative lines are what it consumed).
QList<LinhaVendida> ItensDaFicha(int codproducao);

// The company parameter 'IncluiEstoque' of the first parameters row is 'S'.
bool ProducaoIncluiEstoque();

extern const QString kProducaoJaGravada;
extern const QString kSemItensDigitados;
