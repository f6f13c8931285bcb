#pragma once
#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <optional>

class TextPrinter;

// Service receipts: a numbered list of services or materials with a global
// discount, printed for a customer and, once paid, settled into a paid
// receivable line. The rules here have no widgets; TfrmRecibo drives them.
namespace Recibo {

// A receipt as stored.
struct Dados
{
    int codrecibo = 0;
    QDate dtrecibo;
    int codcliente = 0;
    int nfservico = 0;
    double desconto = 0;
    QDate dtquitacao;     // null: not paid
    bool cancelado = false;
    QSqlRecord registro;  // the row as read: what a screen showed, for the checks of its writes
};

struct Item
{
    qint64 coditem = 0;
    QString descricao;
    QString und;
    int qt = 0;
    double punit = 0;
    double total = 0;
};

// A new receipt row, stored at once so it has its number from the start:
// dated `data`, by the logged-in user, service invoice 0.
int Novo(const QDate &data);
// The stored receipt; none when there is no such number.
std::optional<Dados> Le(int codrecibo);
// Writes the header fields a person types (customer, date, invoice, discount)
// over the header the screen read (`lido`, the row as Le gave it): one that
// another workstation changed or deleted since is refused (RecusaCaixa
// naming the receipt, LidoNaTela), and so is a discount past the lines'
// total (naming "Desconto Global"), with nothing written.
void GravaCabecalho(const Dados &d, const QSqlRecord &lido);
// Drops a receipt that was never saved, with its lines (its number is spent).
void Descarta(int codrecibo);

QList<Item> Itens(int codrecibo);
// What a line of the printed receipt holds: its quantity in the cell
// between the unit and the price, its total in the one between the price
// and the paper's edge. The boxes and the writer take no more.
constexpr int kMaiorQuantidade = 99999999;
constexpr double kMaiorTotalItem = 999999999.99;
// Why a line of `qt` x `punit` is refused (what is too large, as the
// person reads it); empty when it is taken.
QString ItemRecusado(int qt, double punit);
// The line's total is quantity x price rounded to the centavo, as shown.
// A line ItemRecusado refuses is refused (RecusaCaixa) and not written, and
// so is a line for a receipt settled, cancelled or discarded meanwhile (the
// receipt is locked while its line goes in, so a settlement weighs its lines
// once they are all in).
qint64 InsereItem(int codrecibo, const QString &descricao, const QString &und, int qt, double punit);
// Refused (RecusaCaixa, nothing deleted) when the discount saved with the
// receipt would pass the lines left; the refusal says it is the saved
// discount, and its value, that counts.
void ExcluiItem(qint64 coditem);
// Sum of the lines (before the discount).
double Total(int codrecibo);

// Why a receipt cannot be settled or cancelled any more.
enum class Resultado { Feito, JaQuitadoOuCancelado };

// Settles an open receipt in one transaction: stamps its payment date and
// writes the paid receivable line (kind 1, account 1, gross total, discount,
// net) at what the screen showed: `cabecalho` (the header row as shown) and
// `totalItens` (the lines' total shown, in centavos). A receipt paid or
// cancelled meanwhile (another workstation) is left alone; one whose header
// or lines changed since (LidoNaTela), or whose discount passes its lines'
// total, is refused (RecusaCaixa) with nothing written.
Resultado Quita(int codrecibo, const QSqlRecord &cabecalho, qint64 totalItens);
// Cancels an open receipt (stamped with the user and the date).
Resultado Cancela(int codrecibo);

// The receipt's page: 66 x 96, printed without accents. The receipt must
// exist. Hands the page to the printer's output (preview, printer or test).
void Imprime(int codrecibo);
// The same page, built into `tp` without sending it out.
void Monta(TextPrinter &tp, int codrecibo);

} // namespace Recibo
