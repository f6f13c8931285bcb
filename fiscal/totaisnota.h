#pragma once
#include "platform/db.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A note's products, discount and value: one computation, in centavos, for
// every writer of a note's totals (GravaNota, the service note, the invoice
// screen, the copy of a returned note), the global discount and its check,
// the NF-e screen's lists, the note prints and the NF-e file, so that none of
// them can show or write a figure another does not.
//
// Each item's products (vProd) are its quantity x unit price taken to the
// centavo; the note's products are the sum of its items'; the global
// discount comes off those products only, spread over the items so that the
// items' shares add up to it; the value (vNF) is products - discount + what
// the note adds (substitution, freight, insurance, import tax, IPI, other
// expenses), never below zero.
//
// What the note adds is carried by its items too, as the discount is, so
// that a file listing the items adds up to the note's totals: each item
// takes its share of the freight, the insurance, the ICMS ST (base and
// value), the IPI, the import tax and the other expenses, in proportion to
// its products (the largest remainders taking the centavos left, equal
// shares when no item has products), the shares adding up to the note's
// figure to the centavo. The ST goes only to items whose CST has a place for
// it. Where the lines already carry their own ST or IPI (a typed note works
// them out line by line) and these add up to the note's, each keeps its own.
//
// The taxes each item carries (ICMS base and value, PIS, COFINS) are its
// own, to the centavo, and the head's are their sums: the generators write
// them so, and every reader takes the item's figure to the centavo and the
// head's as stored. A head a person typed over (the invoice screen, the
// editor of notes) is what every reader shows; the NF-e file, whose totals
// must be its items', refuses such a note naming the figure
// (DiferencasDaNota). A pad note (Série D or its "Nota Fiscal") keeps its
// products and value as typed, for every reader, the same way.

// A CST whose ICMS record has a place for the substitution (ST): 10, 30,
// 70 and 90.
bool CSTLevaST(const QString &cst);

// The ICMS record the NF-e layout has for a situation (CST): "N02" for 00,
// "N03" 10, "N04" 20, "N05" 30, "N06" 40, 41 and 50, "N07" 51, "N08" 60,
// "N09" 70, "N10" 90; empty for any other.
QString RegistroNFeDoCST(const QString &cst);
// The situations (CST) the NF-e layout has an ICMS record for
// (RegistroNFeDoCST), as stored (two characters).
bool CSTConhecido(const QString &cst);
// An item's own ICMS, base and value, as its CST owes it: the CST 60 (ICMS
// already charged by substitution before this sale) owes none of its own,
// every other CST the layout knows owes what the note's rate makes of the
// base; a CST the layout does not know (or none) owes nothing the file can
// carry (no record), so no note is made with it (RecusaDoCST). One answer
// for the generators, which store it, and the NF-e file, which writes it.
struct ICMSProprio
{
    bool leva = false;   // the item keeps its rate, base and value
};
ICMSProprio ICMSProprioDoCST(const QString &cst);
// The refusal of an item whose CST the layout does not know, naming the
// product (`produto`: code and description as the person knows it); empty
// when the CST is known.
QString RecusaDoCST(const QString &cst, const QString &produto);

// A line's CST and the ICMS it carries of its own (rate, base and value), as
// stored or typed.
struct ICMSDaLinha
{
    QString cst;
    double aliquota = 0, base = 0, valor = 0;
};
// The line carries ICMS of its own: its CST owes it (ICMSProprioDoCST) and
// it has a rate, on a base or with a value.
bool LevaICMSProprio(const ICMSDaLinha &linha);
// The head's ICMS rate: the rate of the lines that carry ICMS of their own
// (the first of them where they differ), so that the head's base, the sum of
// theirs, times it makes its ICMS; 0 when no line does, or under a regime
// that charges no ICMS (`semICMS`). Every writer of a note's pericms asks it.
double AliquotaDaNota(const QList<ICMSDaLinha> &linhas, bool semICMS);
// The same of a stored note's lines, in their order.
double AliquotaDaNota(qint64 numtranssaida, bool semICMS, QSqlDatabase db = Db::main());

// Where a screen takes a line's CST and its own ICMS, as the person sees
// them: the box or the grid's column head of each. `cst` empty: the CST is
// not typed there but comes from the product's register (RecusaDoCST says
// where to mend it); `ondeCST` says where a CST that is not typed there is
// mended (the editor of notes' column).
struct CaixasICMSDaLinha
{
    QString cst, aliquota, base, valor;
    QString ondeCST;
};
// The one check of a line's CST and own ICMS wherever either is typed, before
// anything is written: a CST the NF-e layout does not know (also "", " 6",
// "99") is refused naming its box; so is an own ICMS (a rate, base or value
// other than 0) on a CST that owes none (60), naming each box that holds it.
// `produto` names the line's product. Empty when the line may be stored.
QString RecusaDoICMSDaLinha(const ICMSDaLinha &linha, const CaixasICMSDaLinha &caixas, const QString &produto);
// The boxes of RecusaDoICMSDaLinha's refusal that hold an own ICMS the CST
// does not owe, in the order rate, base, value (for the screen to choose the
// first).
QStringList CaixasComICMSIndevido(const ICMSDaLinha &linha, const CaixasICMSDaLinha &caixas);
// RecusaDoICMSDaLinha of a stored line of a note, read in the caller's
// transaction after a screen wrote it (its product named by code and
// description); `caixa` gets the box the refusal names first, for the screen
// to choose.
QString RecusaDaLinhaGravada(qint64 numtranssaida, qint64 numsaidas, const CaixasICMSDaLinha &caixas,
                             QString *caixa = nullptr, QSqlDatabase db = Db::main());

// A line of a note as stored (NULL reads 0).
struct ItemDaNota
{
    double qt = 0;
    double preco = 0;
    // What the line carries of its own: its ST base and value and its IPI.
    double baseST = 0;
    double st = 0;
    double ipi = 0;
    // Its CST takes the ST (CSTLevaST); a line read without its CST may.
    bool levaST = true;
    // Its own ICMS base and value, PIS and COFINS as stored.
    double baseICMS = 0, icms = 0, pis = 0, cofins = 0;
};

// What a note's figures are made of, as stored (NULL reads 0).
struct ValoresNota
{
    QList<ItemDaNota> itens;
    double desconto = 0;       // VlDesconto
    double substituicao = 0;   // vlsubstituicao
    double baseST = 0;         // basesubstituicao
    double frete = 0;          // VlFrete
    double seguro = 0;         // VlSeguro
    double ii = 0;             // VlII
    double ipi = 0;            // VlIPI
    double outras = 0;         // vldespacessoria
    // The head's own taxes as stored (baseicms, vlicms, vlpis, vlcofins).
    double baseICMS = 0, icms = 0, pis = 0, cofins = 0;
    // A pad note (NotaDeBloco): its products and value are what was typed
    // (vlprod, vlnota), not worked out from its items.
    bool bloco = false;
    double produtos = 0, valor = 0;
};

// The taxes an item carries, in centavos.
struct ImpostosDoItem
{
    qint64 baseICMS = 0, icms = 0, pis = 0, cofins = 0;
};

// An item's share of what the note adds, in centavos.
struct PartesDoItem
{
    qint64 frete = 0, seguro = 0, baseST = 0, st = 0, ipi = 0, ii = 0, outras = 0;
};

// The same figures in centavos: what the note writes and shows.
struct TotaisNota
{
    QList<qint64> produtos;    // each item's vProd
    QList<qint64> descontos;   // each item's share of the discount (vDesc)
    QList<PartesDoItem> partes;   // each item's share of what the note adds
    qint64 vProd = 0;          // the items' products added up
    qint64 vDesc = 0;          // the global discount
    qint64 substituicao = 0, baseST = 0, frete = 0, seguro = 0, ii = 0, ipi = 0, outras = 0;
    qint64 vNF = 0;            // the note's value, never below zero
    // The discount lies between 0 and the products: only then do the items'
    // shares add up to it and the value come out as written above.
    bool descontoCabe = true;
    // Some item takes the ST (or there is none): only then do the items'
    // shares of it add up to the note's.
    bool stCabe = true;
    // Each item's own taxes, to the centavo, and their sums.
    QList<ImpostosDoItem> impostos;
    ImpostosDoItem impostosDosItens;
    // The head's taxes as stored, to the centavo. Where the head is its
    // lines' exact sum (written before each line's tax was kept to the
    // centavo: 1,805 + 1,805 under 3,61) the lines' centavos are spread to
    // make it (1,81 + 1,80), so that the items add up to the head as stored.
    ImpostosDoItem impostosDaNota;
    // What the items themselves make: their products added up, and the
    // value those give (vProd and vNF but on a pad note, whose are typed).
    qint64 produtosDosItens = 0, valorDosItens = 0;
    // What the lines carry of their own ST base, ST and IPI, added up, and
    // whether any line carries some.
    qint64 baseSTDosItens = 0, stDosItens = 0, ipiDosItens = 0;
    bool itensComST = false, itensComIPI = false;
    bool bloco = false;
};

// A tax at `aliquota` % on a base of `base` centavos, to the centavo (half
// a centavo away from zero): the tax each item carries.
qint64 ImpostoEmCentavos(qint64 base, double aliquota);

// A head figure that is not what the note's items make of it: its column,
// the head's figure and the items', in centavos.
struct DiferencaDaNota
{
    QString coluna;
    qint64 nota = 0, itens = 0;
};
// The head figures of `t` that its items do not add up to (or, for the
// value, do not make): the products and value of a pad note, the ICMS base
// and value, PIS and COFINS (the base also where no ICMS is charged on it),
// and the ST base, ST and IPI where the lines carry figures
// of their own (lines that carry none take shares of the head's).
QList<DiferencaDaNota> DiferencasDaNota(const TotaisNota &t);
// Where a person types a head figure of `coluna`, for a refusal that names it.
QString OndeSeDigita(const QString &coluna);

// An item's products: quantity x unit price to the centavo (half a centavo
// away from zero, as every amount is shown).
qint64 ProdutosDoItem(double qt, double preco);

// The one computation. Throws std::overflow_error when a sum would not fit
// 64 bits of centavos (far past anything a column keeps).
TotaisNota CalculaTotaisNota(const ValoresNota &valores);

// The columns of a note's header that its figures are made of (the discount,
// what the value adds, the ST base, its own taxes, its products and value,
// and the kind and type that tell a pad note, NotaDeBloco), as ValoresDaNota
// reads them by name.
QStringList ColunasValoresNota();
// A header's value of one of those columns (NULL as 0).
using ColunaDaNota = std::function<double(const QString &coluna)>;
// What the figures of a header and its lines are made of; `bloco`: a pad note.
ValoresNota ValoresDaNota(const ColunaDaNota &cabecalho, const QList<ItemDaNota> &itens, bool bloco = false);
// A line from its columns by their stored names (qtsaida, prvenda, bs_st,
// vlst, vlipi, bsicms, vlicms, VlPIS, VlCofins; NULL or missing as 0) and
// its CST.
ItemDaNota ItemDasColunas(const ColunaDaNota &coluna, const QString &cst);
// Lines read with their columns qtsaida and prvenda, and where the read has
// them bs_st, vlst, vlipi, CST, bsicms, vlicms, VlPIS and VlCofins.
QList<ItemDaNota> ItensDaNota(const QList<QSqlRecord> &linhas);
// The same from a header holding ColunasValoresNota() and its lines (as
// ItensDaNota reads them); a pad note as NotaDeBloco tells it.
ValoresNota ValoresDaNota(const QSqlRecord &cabecalho, const QList<QSqlRecord> &itens);

// What a stored note's figures are made of: its header and its lines (by
// its key); none when the note does not exist.
std::optional<ValoresNota> LeValoresNota(qint64 numtranssaida, QSqlDatabase db = Db::main());
// The figures of a stored note. An unknown note gives empty totals.
TotaisNota TotaisDaNota(qint64 numtranssaida, QSqlDatabase db = Db::main());

// The refusal of a discount that would pass the products, naming the box
// (`campo`) as the person sees it; empty when it fits (0 up to vProd).
QString RecusaDoDesconto(double desconto, qint64 produtos, const QString &campo);

// Works a stored note's figures out again from its lines and stores its
// vlprod and vlnota (and VlDesconto when `desconto` is given: the value
// typed in the box `campo`), in the caller's transaction (or its own), the
// header read under lock. Refuses (RecusaNota), with nothing written, a note
// that no longer exists or was transmitted, and a discount past the
// products, naming `campo`; a discount already stored that the products
// left behind is refused saying so.
TotaisNota GravaTotaisNota(qint64 numtranssaida, std::optional<double> desconto = std::nullopt,
                           const QString &campo = QStringLiteral("Desconto Global"), QSqlDatabase db = Db::main());

// The boxes in which a writer's screen takes a note's figures, by the
// columns of ColunasValoresNota() and kCaixaDosItens for the lines'
// quantity x price, named as that screen shows them; a column left out is
// named as the editor of notes shows it.
inline const QString kCaixaDosItens = QStringLiteral("itens");
using CaixasDaNota = QHash<QString, QString>;
// The box that takes one of a note's figures, as `caixas` names it.
QString CaixaDaNota(const CaixasDaNota &caixas, const QString &coluna);

// Why a note's figures cannot be kept, in one sentence: its products (the
// lines added up) or its value (products - discount + what the note adds)
// past what a money column keeps, either sign, naming the box with which the
// sum first passes it (ConfereSoma); empty when they fit.
QString PorqueTotaisNaoCabem(const ValoresNota &valores, const CaixasDaNota &caixas = {});
// The same as the refusal of a save ("... Nada foi gravado.").
QString RecusaDosTotaisNota(const ValoresNota &valores, const CaixasDaNota &caixas = {});

// GravaTotaisNota naming the boxes of the writer's screen in its refusals:
// products or a value past what the column keeps are refused (RecusaNota),
// nothing written.
TotaisNota GravaTotaisNota(qint64 numtranssaida, std::optional<double> desconto, const QString &campo,
                           const CaixasDaNota &caixas, QSqlDatabase db = Db::main());

// The head's ICMS base and value, PIS and COFINS of a stored note made the
// sums of its lines, each line's figure to the centavo (the ICMS value 0 under a
// regime that charges none, as the generators write it), in the caller's
// transaction, the note already locked; a head column that holds its sum
// already is left as stored. `colunas` names the head columns to make so
// (kImpostosDasLinhas: those four; also "pericms", the rate of the lines
// that carry ICMS of their own (AliquotaDaNota), "VlIPI", "basesubstituicao"
// (with VlBaseST, which holds the same base) and "vlsubstituicao"), the
// others stay as they are. A sum past what a money column keeps is refused
// (RecusaNota) naming the lines' column that makes it. The note's value is
// the caller's to work out again (GravaTotaisNota) once IPI or ST moved.
inline const QStringList kImpostosDasLinhas = {QStringLiteral("baseicms"), QStringLiteral("vlicms"),
                                               QStringLiteral("vlpis"), QStringLiteral("vlcofins")};
void GravaImpostosDasLinhas(qint64 numtranssaida, bool semICMS, QSqlDatabase db = Db::main(),
                            const QStringList &colunas = kImpostosDasLinhas);
// The head columns GravaImpostosDasLinhas makes from a line's column: the
// sum of bsicms, vlicms, VlPIS, VlCofins, vlipi, bs_st, vlst, and the rate
// (pericms) where the line's CST or own ICMS (aliqicms, bsicms, vlicms)
// decides which lines carry ICMS; empty for any other.
QStringList ColunasDaNotaDaLinha(const QString &colunaDaLinha);

// A line's stored totals (vltotalnf, and vltotalnfger where the line keeps
// one) made its quantity x price to the centavo, for the lines `numsaidas`
// of the note, in the caller's transaction. A total past what a money column
// keeps is refused (RecusaNota) naming `caixa`, the box of the line's price.
void GravaTotaisDasLinhas(qint64 numtranssaida, const QList<qint64> &numsaidas, const QString &caixa,
                          QSqlDatabase db = Db::main());
