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
    QString motivo;
};

// Books the movement; returns `numtransmp`. Refused (RecusaProducao): a
// quantity of 0, an unknown raw material.
qint64 Lanca(const Movimento &m);

} // namespace ExtratoMP

extern const QString kMotivoProducaoComum;   // "PRODUÇÃO COMUM DE PRODUTO INACABADO"

// The rows an explosion reads.
struct LinhaVendida
{
    int codprod = 0;     // final product
    double qt = 0;       // ordered quantity (summed per product)
};
struct LinhaFinal
{
    int chave = 0;       // `cadmaterial.codmaterial`
    int codprod = 0;     // final product
    int codprodi = 0;    // unfinished product
    double qt = 0;       // unfinished per final
};
struct LinhaInacabado
{
    int codprodi = 0;
    int codmateria = 0;
    double qt = 0;       // raw per unfinished
};

struct NecessidadeInacabado
{
    int chave = 0;       // the bill line it comes from
    int codprodi = 0;
    double qt = 0;
};

struct ExplosaoCarga
{
    QList<NecessidadeInacabado> inacabados;   // one per bill line used, in key order
    QMap<int, double> materias;               // raw material -> quantity
    QList<int> semEstrutura;                  // ordered products with no bill line
};

// The need of a set of ordered goods: per bill line, ordered quantity x
// unfinished per final; per raw material, the unfinished products' need x raw
// per unfinished. With `estoqueInacabado`, an unfinished product's stock is
// used before any raw material is asked for it (its net need never below 0).
ExplosaoCarga ExplodeCarga(const QList<LinhaVendida> &vendas, const QList<LinhaFinal> &finais,
                           const QList<LinhaInacabado> &inacabados,
                           const QMap<int, double> *estoqueInacabado = nullptr);

// The load's explosion from the database: the lines of the orders of the load
// (`pedido.lote`) whose products are for resale, through the bills of the
// generation.
ExplosaoCarga ExplosaoDoLote(Geracao g, int codlote, bool aproveitaEstoque);

// Generates the order of a load in one transaction; returns its `codos`.
// Refused: a load that is unknown, closed or already has an order; a load
// with no unfinished product or no raw material in its bills.
int GeraOS(Geracao g, int codlote, bool aproveitaEstoque);

// Starts an order ('A' -> 'P'): raw material leaves stock through the
// ledger, start stamps. One transaction; refused from any other state.
// Returns the ledger rows written.
int IniciaOS(Geracao g, int codos);

// Finishes an order ('P' -> 'F'): the ordered goods of the load enter both
// counters, one `movitens` row a product, end stamps. One transaction;
// refused from any other state and when the load has no lines
// ("Não existem itens a serem atualizados"; the order stays started).
int FinalizaOS(int codos);

extern const QString kSemInacabado;
extern const QString kSemMateria;
extern const QString kSemItensFinaliza;
