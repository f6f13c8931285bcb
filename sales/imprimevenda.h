#pragma once
// The sales order document: text pages of 66 lines by 96 columns, header on
// every page, 34 order lines a page (lines 15 to 48), and on the last page
// the counts, totals, the amount in words, the payment plan and the
// signature.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "platform/db.h"
#include "platform/textpage.h"
#include "shell/quebratexto.h"

class TextPrinter;
class QWidget;

namespace ImpressaoVenda {

struct Item
{
    QString referencia, descricao, obs, und, cormiudeza;
    double qt = 0, indouro = 0, punit = 0, vldesc = 0, vlliq = 0;
    double indice = 0;   // the gold value copied onto the line
};

struct Parcela
{
    int parcela = 0;
    double valor = 0;
    QDate vencimento;
    int dias = 0;   // from the plan's departure date to the due date
    QString documento;
};

struct Dados
{
    qint64 numped = 0;
    QDate dtpedido;
    int codcli = 0;
    QString cliente, endereco, numero, bairro, cidade, cep, tel1;
    QString obs1;
    double indice = 0;   // the order's gold value
    bool bruto = false;  // VENDABRUTO 'S'
    QList<Item> itens;   // by reference, then description
    QList<Parcela> parcelas;   // the plan (cadformapag tipo 1) by due date and parcel
    // The order's gross total as its screen shows it (the totals of
    // PedidoVenda): every print of the document says the same gross and
    // discount ("Vl Desconto" is this less the net).
    double totalBruto = 0;
    QString usuario;     // who prints
    QDateTime impressoEm;
};

// The order, its customer, lines and plan as the document shows them. In a
// gross order the descriptions read "BRUTO - ..." and the grams are 0.
Dados LeDados(qint64 numped, const QString &usuario, QSqlDatabase db = Db::main());

// Lays the document out on an opened or new TextPrinter (abrir() is called
// here); the caller closes it.
void Imprime(TextPrinter &tp, const Dados &dados);

// Where the two documents' layouts differ: the quote heads "REF." at 7,
// "UNIT." at 66 and "LIQ." on 85 and writes "Continua...." at column 1; the
// sale at 6, 65, 84 and 2.
struct Colunas
{
    QString titulo;          // "VENDAS", "ORÇAMENTO" (" - BRUTO" is added)
    QString mascaraQt;       // the quantity's mask (more decimals where the quantity has them)
    int fimGrade = 48;       // last line of the grid on the last page
    int ref = 6, unit = 65, liq = 83, continua = 2;
};
const Colunas &ColunasVenda();
const Colunas &ColunasOrcamento();

// The pages the sales order and the quote share: the header of every page,
// the observation, the lines 34 a page with "Continua...." between pages
// (also after the last line when it fills the page) and the line grid down
// to `fimGrade` of the last page. The caller then prints its own foot on the
// last page.
void ImprimeCorpo(TextPrinter &tp, const Dados &d, const Colunas &colunas);

// The screen's call after a save: reads the order, lays it out and shows the
// preview (caption "Vendas"); the person prints from there. `usuario` is the
// login's NomeUsuario.
void ImprimeVenda(qint64 numped, const QString &usuario, QSqlDatabase db = Db::main());

// What the order documents (sale, quote, service; after a save and from the
// order consultation) share for a text longer than its room: a field narrows
// to 17 or 20 characters an inch, and a cell's text that not even 20 holds
// goes on over the next lines of its cell (NaCelula, shell/quebratexto.h).
// Rooms are in columns of the 12-cpi page, measured from where the text
// starts to the next text or rule (a rule "|" is a stroke in the middle of
// its column).
using ::TextoEmCelula;
using ::NaCelula;
using ::ImprimeCelula;
// A field from `col` in `sala` columns, at the style's pitch or narrower.
void TextoNaSala(TextPrinter &tp, int linha, int col, const QString &texto, double sala, TextStyle estilo = {});
// The foot's amount in words, "VALOR POR EXTENSO: (...)", from `col` in
// `sala` columns: at the style's pitch or narrower, and when not even 20
// cpi holds it (from a thousand million on), on over the next lines at 20
// cpi, broken at blanks. Returns how many lines it took; what the foot has
// below it moves down by as many less one.
int ValorPorExtensoNaSala(TextPrinter &tp, int linha, int col, double valor, double sala, TextStyle estilo = {});
// A number of the line grid, right-aligned ending at `fim` (`fim` = the
// next rule's column - 1), or from `col` (left), in the `sala` columns
// between the rules (7.4 when they are 8 apart): at `passo` when it fits,
// else narrower. Never cut.
void NumeroADireita(TextPrinter &tp, int linha, int fim, const QString &texto, int passo = 12, double sala = 7.4);
void NumeroAEsquerda(TextPrinter &tp, int linha, int col, const QString &texto, int passo = 17, double sala = 7.4);
// The columns of the rules of the sale's and the quote's line grid, and the
// line's six numbers (quantity, gold index, unit price, discount %, net
// unit price, total), each in its cell.
const QList<int> &RegrasDaGrade();
// The line's number ("000") in the cell before the rule at 5, at `passo`
// or narrower: never over the rule, whatever the number of lines.
void NumeroDaLinha(TextPrinter &tp, int linha, int seq, int passo = 12);
void NumerosDaLinha(TextPrinter &tp, int linha, const QStringList &numeros, int passo);
// The discount's head on line 13, in its cell.
void CabecaDoDesconto(TextPrinter &tp);
// The foot's net total, bold and expanded from `col` to the page's edge,
// narrower when longer.
void TotalExpandido(TextPrinter &tp, int linha, int col, const QString &texto);
// The signature box's customer name (from 49) and "Impresso por" line (from
// 50), each narrowed to the room before the page's edge; `abaixo`: lines
// the box moves down (under an amount in words of more than one line).
void Assinatura(TextPrinter &tp, const QString &cliente, const QString &impressoPor, int passoImpresso,
                int passoCliente = 12, int abaixo = 0);

} // namespace ImpressaoVenda
