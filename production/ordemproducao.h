#pragma once
#include "production/estrutura.h"

#include <QList>
#include <QMap>
#include <QString>

// Production orders ("OS") for a load of travelling sales: the explosion of
// the load's ordered goods through the bills of materials, the generation of
// the order and its moves A (generated) -> P (started: raw material leaves
// stock) -> F (finished: the ordered goods enter stock).

// The raw-material ledger (`extratomp`): its one writer. A movement moves the
// raw material's counter of the generation in use and writes its ledger row
// in the caller's transaction (or its own).
namespace ExtratoMP {

// Kinds kept in `tipomov`: withdrawal, damage, production.
enum class Tipo { RA, MA, PR };
QString codigo(Tipo tipo);

struct Movimento
{
    Geracao geracao = Geracao::Atual;
    int codmateria = 0;    // `cadmateriaprima.codmateria`, or the raw material's `cadprod.codprod`
    double qtde = 0;       // signed as stored: an exit is negative
    Tipo tipo = Tipo::PR;
    int lote = 0;
    int codos = 0;         // 'PR': the production order
    QString motivo;
};

// Books the movement; returns `numtransmp`. In the current generation the
// raw material is a product: its counters move through the stock ledger
// (an 'SO' row of the order for 'PR'). Refused (RecusaProducao): a quantity
// of 0, an unknown raw material.
qint64 Lanca(const Movimento &m);

} // namespace ExtratoMP

extern const QString kMotivoProducaoComum;   // "PRODUÇÃO COMUM DE PRODUTO INACABADO"

// The ordered goods of a load: the lines of the orders the load groups
// (`pedido.lote`), summed per product (resale products only unless
// `soRevenda` is false), in code order. The explosion, the finish and the
// prints read them here.
QList<LinhaVendida> VendasDoLote(int codlote, bool soRevenda = true);

using ExplosaoCarga = Explosao;

// The load's explosion from the database: its ordered goods through the
// bills of the generation. With `aproveitaEstoque`, the unfinished goods in
// stock are used first, less what orders generated and not yet started have
// already taken for themselves.
ExplosaoCarga ExplosaoDoLote(Geracao g, int codlote, bool aproveitaEstoque);

// Generates the order of a load in one transaction; returns its `codos`.
// The unfinished goods taken from stock are kept with the order
// (`itensosestoque`) for its start. Refused: a load that is unknown, closed
// or already has an order; a load with no unfinished product or no raw
// material in its bills.
int GeraOS(Geracao g, int codlote, bool aproveitaEstoque);

// Starts an order ('A' -> 'P'): raw material leaves stock through the
// ledger, each material once with the order's whole need rounded to the
// counter's thousandths (both ledgers get what the counter moved); the
// unfinished goods the order took from stock leave it too ('UO' rows; in the
// first generation their register's counter). Start stamps. One
// transaction; refused from any other state. Returns the movements written.
int IniciaOS(Geracao g, int codos);

// Finishes an order ('P' -> 'F'): the ordered goods of the load enter both
// counters through the ledger ('EO' rows), one `movitens` row a product, end
// stamps. One transaction;
// refused from any other state and when the load has no lines
// ("Não existem itens a serem atualizados"; the order stays started).
int FinalizaOS(int codos);

extern const QString kSemInacabado;
extern const QString kSemMateria;
extern const QString kSemItensFinaliza;
