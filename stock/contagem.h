#pragma once
#include "stock/extrato.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>

// Counts of stock. The fiscal count (`inventario` / `inventarioitens`)
// replaces the fiscal stock `quota` of every counted product; the physical
// count (`cadinventario` / `itensinventario`) replaces the physical stock
// `qtestoque` and books each difference in the stock ledger ('EI' gain, 'SI'
// loss). Both share one layout and one set of rules; only the tables, the
// counter and the cost column differ, so every screen and every rule here
// takes the kind of count.
//
// A line's difference is the counted quantity minus the physical stock as it
// stood when the line was typed; its value is the difference at the cost the
// line stored when it was typed.
namespace Contagem {

enum class Tipo { Fiscal, Fisico };

struct Tabelas
{
    QString cabecalho;    // "inventario" | "cadinventario"
    QString itens;        // "inventarioitens" | "itensinventario"
    QString colunaCusto;  // the cost column the typing writes (and the reports read)
    QString contador;     // the product counter the count replaces
};
const Tabelas &tabelas(Tipo tipo);

using Recusa = Extrato::Recusa;

// Opens a count dated `data` ('N'). Returns its code.
int Nova(Tipo tipo, const QDate &data);
// Deletes a count with no lines; Recusa("Há itens digitados para este inventário") otherwise.
void Exclui(Tipo tipo, int codinvent);
// The count's header, empty when there is none.
QSqlRecord Cabecalho(Tipo tipo, int codinvent);

struct Linha
{
    int codprod = 0;
    double qt = 0;
    int codfunccont = 0;
};
// Types one line, with the product's physical stock and cost price as they
// stand now. Refuses (Recusa) an applied or missing count, a product that is
// not a good for resale, an unknown counter and a product already typed in
// this count ("Já existe este item digitado no inventário").
qint64 InsereItem(Tipo tipo, int codinvent, const Linha &linha);
// Removes the count's line of a product (open counts only).
void ExcluiItem(Tipo tipo, int codinvent, int codprod);
int QuantidadeItens(Tipo tipo, int codinvent);

// The refusal of a count applied already.
QString mensagemAtualizado();

// Applies the count in one transaction: the count is closed first, so a
// second application (here or on another workstation) is refused with
// mensagemAtualizado() and changes nothing. With `zerarNaoContados` (physical
// counts) every product without a line gets a line of 0 by counter 0 first.
// Then every line of the count is applied, whoever counted it. A physical
// count books each non-zero difference (counted - stock at typing) through
// the ledger writer on top of the stock as it stands, so movements made
// since the line was typed are kept; a fiscal count sets the fiscal stock to
// the counted quantity. Returns the number of lines applied.
int Aplica(Tipo tipo, int codinvent, bool zerarNaoContados = false);

// Filters of the difference lists.
enum class Filtro { Todos, Negativos, Positivos, SemDiferenca };
// Statement of the lines of a count (codprod, descricao, referencia, codinvent,
// qt, codfunccont, nome, qtantestoque, diferenca, pcusto, vldiferenca,
// coditem), joined to the product and, where there is one, the counter (the
// zero lines of counter 0 show with no name); one bound value, the count.
QString SqlLinhas(Tipo tipo, Filtro filtro, bool ordemDigitacao);
// The total value of the differences of all the count's lines, or nothing
// when its sign does not match the filter (invalid QVariant).
QVariant TotalDiferenca(Tipo tipo, int codinvent, Filtro filtro);

} // namespace Contagem
