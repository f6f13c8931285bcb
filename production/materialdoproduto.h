#pragma once
#include "estrutura.h"

#include <QList>
#include <QString>

// The material cost of a product through its bill of materials, as the
// raw-material dialog of the worksheet shows it and applies it.
struct LinhaMaterial
{
    int codigo = 0;   // raw material (first generation) or component (`cadprod`, current)
    QString descricao;
    double qt = 0;    // per unit of the product
    QString unidade;
    double pcusto = 0;
    double vlcusto = 0;          // pcusto x qt
    double vlcustoreal = 0;      // acquisition value per unit of the line
    double vlcustorealTOT = 0;   // vlcustoreal x qt
};

struct MaterialDoProduto
{
    Geracao geracao = Geracao::Atual;
    QList<LinhaMaterial> linhas;
    double vlcusto = 0;           // "Total do Custo do Produto"
    double vlcustoreal = 0;       // "Valor de aquisição dos Itens"
    double vlConcorrente = 0;     // "Valor do Preço do Concorrente"
    double VlCustoContabil = 0;
};

// First generation: the raw materials reached through the product's
// unfinished products, each quantity being the unfinished product's quantity
// per product times the raw material's per unfinished product. Current
// generation: the product's unfinished products, or the raw materials of an
// unfinished product, with the costs kept in their own worksheets.
MaterialDoProduto LeMaterialDoProduto(Geracao g, int codprod);

// The purchase cost of a first-generation raw material, as typed, with the
// computed values; refused (nothing written) when the row does not exist.
struct CustoMateriaPrima;
void GravaCustoMateriaPrima(int codmateria, const CustoMateriaPrima &c);
