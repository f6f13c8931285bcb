#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <stdexcept>

// The bills of materials: a final product is made of unfinished products, an
// unfinished product of raw materials, each in a fixed quantity per unit of
// its parent (`cadmaterial` and `cadmaterialprodi`). Two generations share
// the two tables: in the current one every item is a `cadprod` row told apart
// by `materiaprima` ('N' final, 'I' unfinished, 'S' raw); in the first one the
// components are rows of `cadprodinacabado` and `cadmateriaprima`. The
// company parameter `UsaMontagemNova` says which generation is in use.

// A write refused for a reason the person can act on; nothing was written.
class RecusaProducao : public std::runtime_error
{
public:
    explicit RecusaProducao(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    QString mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

enum class Geracao { Primeira, Atual };
// The generation of the company chosen at login (else of the first company).
Geracao GeracaoEmUso();

// Where a generation keeps its unfinished products and its raw materials:
// table, key, unit and stock columns, and the `cadprod.materiaprima` kind
// that marks them (null: a register of its own). A raw material's stock
// product is its `codprod` in both (the row itself in the current
// generation). The one mapping every statement of production takes its
// names from; only these fixed names are ever pasted into a statement.
struct TabelasGeracao
{
    const char *inacabado, *chaveInacabado, *undInacabado, *estoqueInacabado, *tipoInacabado;
    const char *materia, *chaveMateria, *undMateria, *tipoMateria;
};
TabelasGeracao TabelasDe(Geracao g);

// The level of the structure: final -> unfinished (`cadmaterial`) or
// unfinished -> raw material (`cadmaterialprodi`).
enum class Nivel { ProdutoFinal, ProdutoInacabado };

// One item that can stand in a structure: code, description, unit.
struct ItemEstrutura
{
    int codigo = 0;
    QString descricao;
    QString unidade;
};

// A line of a parent's structure: its key, the component and the quantity
// per unit of the parent.
struct LinhaEstrutura
{
    int chave = 0;
    ItemEstrutura componente;
    double qt = 0;
};

// The item with this code that may be the parent (`componente` false) or a
// component of the level in the generation, if there is one.
bool ItemDoNivel(Geracao g, Nivel n, bool componente, int codigo, ItemEstrutura *item = nullptr);

// The lines of one parent, ordered by the component's description.
QList<LinhaEstrutura> LinhasDaEstrutura(Geracao g, Nivel n, int pai);

// Adds a component to a parent; returns the new line's key. Refused (nothing
// written): a quantity of 0 or below, or one the column cannot keep; a parent
// or component that is not an item of its kind in the generation; a pair that
// is already there ("Esta matéria já existe no produto em questão.").
int InsereComponente(Geracao g, Nivel n, int pai, int componente, double qt);

// Removes a line by its key; false when it was already gone.
bool ExcluiComponente(Nivel n, int chave);

// The bill-of-materials walk. Every caller (a load's production order, a
// sheet's posting, the prints and lists of what they take) reads the bills
// with LeEstruturas and walks them with Explode, so that they all agree on
// what a quantity of final products takes.

// A bill line final -> unfinished (`cadmaterial`), with the unfinished
// product's description, unit and stock.
struct LinhaFinal
{
    int chave = 0;       // `cadmaterial.codmaterial`
    int codprod = 0;     // final product
    int codprodi = 0;    // unfinished product
    double qt = 0;       // unfinished per final
    QString descricao, unidade;
    double estoque = 0;  // the unfinished product's stock
};
// A bill line unfinished -> raw material (`cadmaterialprodi`), with the raw
// material's stock product, accounting cost, description and unit.
struct LinhaInacabado
{
    int codprodi = 0;
    int codmateria = 0;
    double qt = 0;       // raw per unfinished
    int codprod = 0;     // the raw material's stock product (0: none)
    double custo = 0;    // its accounting cost (current generation)
    QString descricao, unidade;
};
struct Estruturas
{
    QList<LinhaFinal> finais;
    QList<LinhaInacabado> inacabados;

    // A line naming this unfinished product or raw material (its
    // description, unit, stock product), or null.
    const LinhaFinal *inacabado(int codprodi) const;
    const LinhaInacabado *materia(int codmateria) const;
};
// The bills of these final products in the generation.
Estruturas LeEstruturas(Geracao g, const QList<int> &produtosFinais);

// What is made: a final product and its quantity (several lines of one
// product are summed before anything is multiplied).
struct LinhaVendida
{
    int codprod = 0;
    double qt = 0;
};
struct NecessidadeInacabado
{
    int chave = 0;       // the bill line it comes from
    int codprodi = 0;
    double qt = 0;
};
struct Explosao
{
    QList<NecessidadeInacabado> inacabados;   // one per bill line used, in key order
    QMap<int, double> aproveitados;           // unfinished product -> units taken from its stock
    QMap<int, double> materias;               // raw material -> quantity, exact (not rounded)
    QList<int> semEstrutura;                  // products with no bill line
};
// The need of a set of final products: per bill line, quantity x unfinished
// per final; per raw material, the unfinished products' need x raw per
// unfinished, summed over every path. With `aproveitaEstoque`, an unfinished
// product's stock (from the bill lines) is used before any raw material is
// asked for it (its net need never below 0): what it covers is `aproveitados`.
Explosao Explode(const QList<LinhaVendida> &itens, const Estruturas &e, bool aproveitaEstoque = false);

// What `quantidade` units of a final product take of raw materials through
// both levels: per raw material, the sum over its paths of
// quantity x unfinished per final x raw per unfinished; ordered by description.
struct NecessidadeMateria
{
    ItemEstrutura materia;
    double qt = 0;
};
QList<NecessidadeMateria> ExplodeEstrutura(Geracao g, int produtoFinal, double quantidade);

extern const QString kMateriaJaExiste;
