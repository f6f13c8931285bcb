#pragma once
#include <QList>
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
