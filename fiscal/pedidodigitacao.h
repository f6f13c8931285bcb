#pragma once
#include "platform/db.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

// The staging order of the screens that type notes by hand (typed invoice,
// note to negotiate, return to a supplier): an ordinary `pedido` row marked
// billed, with no order kind and no statistics flag so that the sales lists
// and statistics leave it out, and its `pedidoitens`. The note's generator
// later stamps it with `emissaonf` and `numnota`.
namespace PedidoDigitacao {

// Inserts the staging order of `codcli` (today, billed, the logged-in user;
// `devolucao` marks a return to a supplier). Returns its number.
qint64 Cria(int codcli, bool devolucao = false, QSqlDatabase db = Db::main());

// One typed line.
struct Item
{
    qint64 numped = 0;
    int codcli = 0;
    qint64 codprod = 0;
    double punit = 0;
    double qt = 0;
    double vldesc = 0;   // the product's price minus the typed price
    double vlliq = 0;    // the line value
    double pcusto = 0;
    double ptabela = 0;
    double vllucro = 0, perlucro = 0, vllucroreal = 0, perlucroreal = 0;   // stored cut to 3 places
    double vlcomissao = 0;
};

// The line of `qt` x `preco` of a product: its table price and cost, the
// difference to the table price, the commission and, with `comLucro`, the
// four profit figures (cost with taxes and operating cost, no commission).
// None when the product does not exist.
std::optional<Item> MontaItem(qint64 numped, int codcli, qint64 codprod, double qt, double preco, bool comLucro,
                              QSqlDatabase db = Db::main());

// Inserts the line, marks the product's last sale (and the customer's last
// visit when `visitaCliente`) and rewrites the order's totals, in one
// transaction.
qint64 InsereItem(const Item &item, bool visitaCliente = true, QSqlDatabase db = Db::main());

// Deletes a line of the order and rewrites the order's totals.
void ExcluiItem(qint64 numped, qint64 coditem, QSqlDatabase db = Db::main());

// Rewrites the order's totals from its lines: vltotal and vlliquido (sum of
// vlliq), vldesconto, vlcusto and the cost-of-sale and profit figures.
void AtualizaTotais(qint64 numped, QSqlDatabase db = Db::main());

// Deletes the staging order with its lines (and undoes any stock movement
// booked under its number).
void Exclui(qint64 numped, QSqlDatabase db = Db::main());

// The highest line number of the order (0 without lines).
qint64 UltimoItem(qint64 numped, QSqlDatabase db = Db::main());

// Lets go of a real order that was taken as the staging order: the lines
// typed on it after `ultimoItem` are deleted and its totals rewritten; the
// order itself, its own lines and their stock movements stay.
void Libera(qint64 numped, qint64 ultimoItem, QSqlDatabase db = Db::main());

// Sets the customer and the supplier's invoice of a return.
void GravaCabecalho(qint64 numped, int codcli, int notacompra, QSqlDatabase db = Db::main());

struct Totais
{
    int itens = 0;
    double volumes = 0;   // sum of qt
    double total = 0;     // sum of vlliq
    double peso = 0;      // sum of qt x the product's weight
};
Totais LeTotais(qint64 numped, QSqlDatabase db = Db::main());

// The lines as the typing screens list them.
QString SqlItens();

} // namespace PedidoDigitacao
