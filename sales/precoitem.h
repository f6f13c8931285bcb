#pragma once
// Pricing of an order line in the item editor of the sales screen (also the
// quote and service screens): the quantity, grams, unit price, discount, net
// unit and line total that the editor proposes for a product.
//
// Plain values in, plain values out. The screen reads the product row (by its
// reference), the customer's two discounts and the order's gold value and
// gross flag, calls these functions at the editor's events and writes the
// result back into its edits (unit and net unit "##,##0.000", total
// "##,##0.00", grams "##,##0.000"). The values returned are already what is
// stored: unit price and net unit to 3 decimals, grams cut to 3 decimals,
// line total to the centavo.

#include <QString>

namespace PrecoItem {

// Columns of `cadprod` the pricing reads. Empty (null) numbers count as 0.
struct Produto
{
    QString Referencia;
    QString cormiudeza;          // 'C' chain, anything else small pieces
    QString vendaemouro;         // 'S' priced by gold weight
    QString TipoFracionamento;   // 'MEIA': quantities go by half units
    double indouro = 0;          // grams of gold per piece
    double punit = 0;            // list price
    double PRBRUTO = 0;          // gross price
};

// What the order and its customer bring to the price.
struct Pedido
{
    double indice = 0;             // gold value per gram of the order (edtIndice)
    bool vendaBruta = false;       // rgBruto "SIM"
    double descontoMiudeza = 0;    // cadcliente.descontomiudeza
    double descontoCorrente = 0;   // cadcliente.descontocorrente
    double descontoForma = 0;      // the payment radio: 0, 10, 15 or 20
};

//  A  chain sold by gold weight       gold value x grams, chain discount, total = net x qt
//  B  chain "PU"/"CO"/"TE" by price   list (gross) price, chain discount, total = net x grams
//  C  any other chain                 no price proposed, radio discount, total = net x grams
//  D  small piece sold by gold weight gold value x grams, piece discount, total = net x qt
//  E  small piece by price            list (gross) price, piece discount,
//                                     total = qt x list price less the discount
enum class Classe { A, B, C, D, E };
Classe ClasseDoProduto(const Produto &produto);

// What the editor does with its grams edit after a proposal.
enum class Gramas { Habilita, Desabilita, Mantem };

// The editor's values for one line.
struct Linha
{
    double qt = 0;
    double gramas = 0;     // edtIndiceGr
    double unit = 0;       // edtUnit
    double desconto = 0;   // edtDesc, percent
    double liquido = 0;    // edtLiquido, net unit
    double total = 0;      // edtTotal
    Gramas editGramas = Gramas::Mantem;
};

// The payment radio's percentage for its item index (0 "00%", 1 "10%",
// 2 "15%", 3 "20%"); any other index gives 0.
double DescontoDaForma(int itemIndex);

// Leaving the reference with the product found. `qtDigitada` is the quantity
// in the editor (0 or less becomes 1). Grams are the product's; the discount
// is the class's (the customer's, or the radio's for class C); in a gross
// order the unit price is PRBRUTO and the grams 0. Net unit and total are
// worked out at once (see CalculaTotal).
Linha PropoeProduto(const Produto &produto, const Pedido &pedido, double qtDigitada);

// Leaving the quantity. `editor` holds what the editor shows: its quantity
// (0 or less becomes 1, half units for 'MEIA' products) and its grams (the
// unit price of classes A and D is the gold value x those grams). The class
// rule runs again, so the customer's discount replaces the radio's.
Linha SaiQuantidade(const Produto &produto, const Pedido &pedido, const Linha &editor);

// Net unit = unit less the discount; the line total by class (see Classe),
// rounded to the centavo. Runs when the discount or the grams are left, and
// inside the two proposals above, so a line never goes in with a stale total.
void CalculaTotal(const Produto &produto, Linha &linha);

// A product sold by gold weight (classes A and D) is priced by the
// document's gold value: with that value at 0 (the parameters' sale gold
// value never set) the line has no price. The message names the setting and
// where it is made; empty when the line can be priced (any other class, a
// gross document, a gold value above 0).
QString FaltaValorOuro(const Produto &produto, const Pedido &pedido);

// A line with no price at all (unit price 0,000 and total 0,00) is not
// stored: a class C chain outside a gross document (no price is proposed for
// it and the unit price is never typed), a gross price of 0, a list price or
// gold weight of 0. The message says why and what to change; FaltaValorOuro's
// when that is the cause. Empty when the line has a price: a unit price above
// 0 (a gross chain with no grams, a discount of 100 %), or a total above 0.
QString FaltaPreco(const Produto &produto, const Pedido &pedido, const Linha &linha);

// A line with neither a unit price (to the tenth of a centavo) nor a total
// (to the centavo): it would be stored at 0,000 / 0,00. The screens' rule
// (FaltaPreco) and the order writers' share it.
bool SemPreco(double unit, double total);

// Message for a quantity that cannot be stored (0, negative, not a number),
// else an empty text.
QString ValidaQuantidade(double qt);
inline const QString kMsgQuantidade = QStringLiteral("Corrija a quantidade do produto ou serviço.");

// A line's discount is a share of its price, 0 to 100 %: past it the line
// would be stored below zero. The message names the box the discount is
// typed in ("Desconto %"); empty when the discount is taken.
QString ValidaDesconto(double desconto);

// What the order documents (sale, quote, service; the employee order too)
// hold in a line's cells at 20 cpi, clear of the cells' rules: a quantity up
// to 999.999,999, a unit price (and the net unit) up to 9.999.999,999 and a
// line total up to 99.999.999,99. The item editor's boxes take no more, and a line past them
// (a quantity x price whose total passes its cell) is refused by the order
// writers, naming what is too large.
constexpr double kMaiorQuantidade = 999999.999;
constexpr double kMaiorUnitario = 9999999.999;
constexpr double kMaiorTotal = 99999999.99;
// Why a line of `qt` units at `punit` totalling `vlliq` does not print in
// the order documents; empty when it does.
QString ForaDaImpressao(double qt, double punit, double vlliq);

// v cut (not rounded) to `casas` decimals, as the database's truncate()
// does on the typed value: 1.2349 -> 1.234, and 0.3 stays 0.3 although its
// binary value is a hair below.
double Trunca(double v, int casas);

} // namespace PrecoItem
