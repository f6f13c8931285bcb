#pragma once
#include "notapedido.h"
#include "regrasnf.h"

#include <QList>
#include <QString>
#include <QStringList>

// The notes typed by hand on a staging order: their types and CFOPs, the
// CFOP of each line, the tax substitution of footwear, the generator, and
// the import of a partner's order file into the staging order.

// The note types of the typing screen, in the order of its radio group.
enum class TipoNotaDigitada {
    Venda,
    RemessaConserto,
    SimplesRemessa,
    Garantia,
    Bonificacao,
    DevolucaoCompra,
    DevolucaoConserto,
    DevolucaoSimplesRemessa,
    DevolucaoGarantia,
    Outras
};
QStringList TiposNotaDigitada();

// The CFOP of a note of `tipo`: the parameters' column for inside the
// company's state or for other states; "Outras" takes the typed code.
QString CFOPDoTipo(TipoNotaDigitada tipo, bool dentroDoEstado, const QString &cfopDigitado,
                   QSqlDatabase db = Db::main());

// The CFOP of one line: the own-production and substitution sale codes
// (5101, 6101, 5403, 6402, and 5102/6102 themselves) become the plain resale
// code 5102 or 6102 for goods the company does not make (ProducPropria 'N');
// any other code, or a product of its own, keeps the note's.
QString AjustaCFOPItem(const QString &cfopNota, const QString &producPropria);

// Footwear sold inside the state of the rule carries tax substitution on an
// added margin; the defaults are those of Ceará.
struct RegraSTCalcados
{
    QString uf = QStringLiteral("CE");
    double margem = 55;     // added margin, %
    double aliquota = 17;   // substitution rate, also the line's ICMS rate
};
RegraSTCalcados LeRegraSTCalcados(QSqlDatabase db = Db::main());

// The substitution of one line.
struct STItem
{
    bool aplicada = false;
    double base = 0, valor = 0;                 // bs_st, vlst
    double reducao = 0, margem = 0, aliquota = 0;   // ReducST, AdicionalST, AliqICMSST
    double aliqICMS = 0;   // the line's ICMS rate
    QString cst;           // the line's CST
};
// A footwear line (`calcados`) of value `vlliq` with company and customer
// both in the rule's state: base vlliq x (1 + margin), value base x rate -
// vlliq x rate, CST '10', ICMS at the substitution rate (0 for a company
// under Simples Nacional, CRT 1). Any other line keeps the note's rate
// `aliqNota` and its own CST, and has no substitution.
STItem CalculaSTCalcados(double vlliq, const QString &ufEmpresa, const QString &ufCliente, bool calcados, int crt,
                         double aliqNota, const QString &cst, const RegraSTCalcados &regra = {});

// What the typing screen hands the generator.
struct NotaDigitada
{
    qint64 numped = 0;
    int codcli = 0;
    TipoNotaDigitada tipo = TipoNotaDigitada::Venda;
    int cfopDigitado = 0;   // "Outras"
    QString cfop;           // the note's CFOP
    double aliquota = 0;    // the note's ICMS rate
};
// True when the note brings goods in: "Outras" with an entry CFOP (below 5000).
bool NotaDeEntrada(const NotaDigitada &n);

// The invoice of a typed staging order: each line with its own CFOP and the
// footwear substitution, the fiscal stock lowered (raised for an entry
// note), the order stamped with the note; one transaction. Refuses
// (RecusaNota) an order without lines or already invoiced.
NotaGerada GeraNotaDigitada(const NotaDigitada &n, QSqlDatabase db = Db::main());

// One line of a partner's order file: fixed columns (from 1) 1-11 the
// partner's product code, 12-21 quantity, 23-32 unit price, 34-43 line
// total, the numbers with a decimal point.
struct LinhaPelvok
{
    int linha = 0;   // from 1
    QString codigo;
    double qt = 0, punit = 0, vlliq = 0;
};
// Reads every line (blank lines skipped). A line too short, whose numbers
// do not read or whose quantity is negative is refused (RecusaNota) with
// its line number; so is a line a person could not have typed: a quantity
// or price of more decimals than the note carries (RecusaDoItemNaNota), a
// quantity the note would show as 0, a total below zero, of more than two
// decimals or other than quantity x price to the centavo (ProdutosDoItem),
// each refusal naming the figure as the file writes it.
QList<LinhaPelvok> LeArquivoPelvok(const QString &texto);

struct ImportacaoPelvok
{
    int linhas = 0;        // lines read
    int importados = 0;    // lines imported (all of them)
    bool arquivoApagado = false;
};
// Imports the file into the staging order `numped` of `codcli`: each line
// becomes a line of the order for the product whose `codfabricante` is the
// line's whole code. All lines or none (one transaction): a line whose code
// is no product's refuses the file, naming the line. The file is deleted
// only after the import has committed. Throws RecusaNota (bad line, unknown
// code, unreadable file).
ImportacaoPelvok ImportaArquivoPelvok(const QString &caminho, qint64 numped, int codcli, QSqlDatabase db = Db::main());
