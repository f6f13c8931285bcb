#pragma once
#include "platform/db.h"
#include "platform/leituranumeros.h"
#include "platform/numbers.h"

#include <QList>
#include <QSqlRecord>
#include <optional>
#include <QSqlDatabase>
#include <QString>

// The numbering and tax rules that every invoice generator follows: the
// ICMS rate of a note, its CFOP, the taxes of an item line, and the one
// numbering service that hands out note numbers and fiscal seals.

// The parameters an invoice generator reads, from the row of the company
// chosen at login (else the first row).
struct ParametrosNF
{
    int codempresa = 0;
    QString serie;                 // serienf
    QString especie;               // EspecieNF
    QString obsFixa;               // ObsFixaNF
    double icmsInterno = 0;        // pericms_interno
    double icmsExterno = 0;        // pericms_externo
    QString cfopVendaDentro;       // cfop_venda_dentro_estado
    QString cfopVendaFora;         // cfop_venda_fora_estado
    int codCliConsumidor = 0;
    bool clienteEspecial = false;  // ClienteEspecial 'S'
    bool vendaCearaProibida = false;   // VendaCeara 'N'
    bool imprimeNumNota = false;   // ImprimeNumNota 'S'
    int codLayoutVenda = 0;
    int codLayoutServico = 0;
};
ParametrosNF LeParametrosNF(QSqlDatabase db = Db::main());

// The parameters row of the company chosen at login (else the first row)
// with the columns `campos` (a fixed list written in code) after codempresa;
// `bloqueia` reads it FOR UPDATE.
std::optional<QSqlRecord> LinhaParametrosNF(const QString &campos, QSqlDatabase db = Db::main(), bool bloqueia = false);

// The cadempresa row of the same company (else the first row) with the
// columns `campos` (a fixed list written in code) after codempresa: a note
// takes its numbers, state, regime and NF-e data from one company.
std::optional<QSqlRecord> LinhaEmpresaNF(const QString &campos, QSqlDatabase db = Db::main());

// The company's state and tax-collection regime (the company chosen at
// login, else the first row of cadempresa).
struct EmpresaNF
{
    QString uf;
    QString regime;   // regrecolhimento
    int crt = 0;      // CRT
};
EmpresaNF LeEmpresaNF(QSqlDatabase db = Db::main());

// Regimes '7' and '8' charge no ICMS on sales.
bool RegimeSemICMS(const QString &regrecolhimento);

// An empty masked CPF starts with '.', so only a CPF with a first digit
// makes the customer a person.
bool ClientePessoaFisica(const QString &cpf);

// The ICMS rate of a note: the rate for other states when the customer is
// elsewhere, the internal rate for a person whatever the state, 0 under a
// regime without ICMS.
double AliquotaICMS(const QString &ufEmpresa, const QString &ufCliente, const QString &cpfCliente,
                    const QString &regrecolhimento, double interno, double externo);

// The CFOP of a note: the generator's code for inside the state when the
// customer is in the company's state, else its code for other states.
QString CFOPDaNota(const QString &ufEmpresa, const QString &ufCliente, const QString &dentro, const QString &fora);

// The value cut (never rounded) to `casas` decimals, as the server's
// TRUNCATE does on the decimal value: 0,5661 -> 0,566 and 1,7 stays 1,7
// although its binary double lies a hair below.
double TruncaCasas(double valor, int casas);

// How many decimals a price and a quantity carry on a note: what the note's
// boxes take, its print shows and its files write (the NF-e's vUnCom and
// qCom, Fortes). Every road into a note (an order's line, the reference
// price, a typed line, the partner's file, the editor of notes) asks these,
// so that each line's quantity x price, as every reader shows them,
// multiplies out to the line's products.
inline constexpr int kCasasDoPrecoNaNota = kCasasDoPreco;
inline constexpr int kCasasDaQuantidadeNaNota = 3;   // the prints' "##0.###"
// The rule of a box that takes a note's unit price or quantity.
RegraNumero RegraPrecoNaNota();
RegraNumero RegraQuantidadeNaNota(bool porUnidade = false);
// A price the program works out and nobody typed (the reference price the
// cost worksheet stores unrounded, an order's price) as a note carries it:
// to kCasasDoPrecoNaNota decimals, half away from zero.
double PrecoNaNota(double preco);
// Why a line of `qt` x `preco` cannot enter a note as it stands: a quantity
// of more decimals than the note carries, or one the note would show as 0,
// or a price of more decimals than it carries; the figures named as they
// were given. Empty when it enters. The caller says whose line it is.
QString RecusaDoItemNaNota(double qt, double preco);
// The same for figures read from a text (a file's line): `qt` and `preco`
// as written there.
QString RecusaDoItemNaNota(const QString &qt, const QString &preco);

// The taxes of one line of Q units at the unit price P.
struct ImpostosItem
{
    double aliqicms = 0, bsicms = 0, vlicms = 0;
    double aliqPis = 0, basePis = 0, vlPis = 0;
    double aliqCofins = 0, baseCofins = 0, vlCofins = 0;
};
// ICMS at the rate R on the base Q x P when the line carries ICMS; PIS and
// COFINS at the product's percentages when they are not 0. The base is the
// line's products to the centavo (ProdutosDoItem) and each tax is worked
// out on it to the centavo (ImpostoEmCentavos), so that the head, the sum
// of its lines, is what every reader adds up.
ImpostosItem CalculaImpostosItem(double q, double p, bool levaIcms, double r, double percPis, double percCofins);

// A line of an order taken back in exchange ("Lançar como Troca": negative
// quantity and price): goods that come in, never sold by a note.
bool LinhaDeTroca(double qt, double preco);
// What no fiscal document carries, however the note was stored (an earlier
// build kept exchange lines on notes, prices of more decimals, items with no
// CST, and the editor took any CST typed): an item with a negative quantity
// or price, or one RecusaDoItemNaNota refuses, or one whose CST the NF-e
// layout has no ICMS record for (CSTConhecido). The refusal ("tem o item ...
// negativo ...") names the product (`produto`) and its figures, for the
// reader to frame with the note's number; empty when the item may be
// carried. Every reader of a stored note (the NF-e file, Fortes, the invoice
// print) asks it, so that none writes what another refuses.
QString RecusaDoItemDoDocumento(const QString &produto, double qt, double preco, const QString &cst);
// A product as a refusal names it: its code and description.
QString NomeDoProduto(const QVariant &codprod, const QString &descricao);

// A line of a note being generated.
struct ItemNotaSaida
{
    qint64 codprod = 0;
    QString und;
    double qt = 0;
    double preco = 0;
    ImpostosItem impostos;
    QString cst;
    double custoContabil = 0;
    QString cfop;   // empty: the note's
    // Tax substitution of the line.
    double bsST = 0, vlST = 0, reducST = 0, adicionalST = 0, aliqST = 0;
};

// An order's lines as a note's lines are made from them, in item order:
// product, quantity, price, unit, PIS and COFINS percentages, CST, book
// cost, item. Empty when the order has none.
QList<QSqlRecord> LinhasDoPedidoParaNota(qint64 numped, QSqlDatabase db);
// The note line of one of those rows; ICMS at the rate `r` when `levaIcms`.
ItemNotaSaida ItemDaLinhaDoPedido(const QSqlRecord &linha, bool levaIcms, double r);

// The header of a note being generated; the number, seal and series come
// from the numbering service, the totals from the lines.
struct CabecalhoNotaSaida
{
    int codcli = 0;
    QString tipo = QStringLiteral("A");
    QString cfop;
    qint64 numped = 0;        // 0: no source order
    QString especie;          // empty: NULL
    QString obs;              // empty: NULL
    bool semICMS = false;     // regime without ICMS: the header's ICMS is 0
    double peso = 0;          // PesoLiq and PesoBruto
    // An entry document the company issues itself (EntSai 'ENTRADA'): its
    // goods come into the fiscal stock instead of leaving it.
    bool entrada = false;
    std::optional<int> numnotacompra;   // the supplier's invoice a return refers to
    // Especie and obs stored as they are, also when empty (not NULL).
    bool textosComoEstao = false;
    // Volumes and weights left empty (notes to negotiate, returns to
    // suppliers), not summed from the lines.
    bool semVolumes = false;
    // The note's substitution reduction, added margin and rate.
    double reducST = 0, adicionalST = 0, aliqST = 0;
    // The box in which the person typed the lines' values, named in the
    // refusal of products or a value (with the substitution they carry)
    // past what a money column keeps.
    QString caixaDosItens = QStringLiteral("Vl. Total");
};

struct NotaGerada
{
    int numnota = 0;
    int selo = 0;
    QString serie;
    int codcli = 0;
    qint64 numtranssaida = 0;
};

// The next note number and fiscal seal, and the series of the company's
// parameters row. Notes carry no company, so every company issues from one
// sequence that the unique key (serie, numnota, Gerada) backs: the counters
// of every parameters row are read under one lock (SELECT ... FOR UPDATE, in
// the order of codempresa), the highest is taken, and all rows advance past
// it together in the caller's transaction. Two workstations (or two
// companies) get consecutive numbers, never the same, and a generation that
// fails gives its number back by rolling back. Must run inside a
// Db::Transaction on `db`.
NotaGerada TomaNumeroNota(int codempresa, QSqlDatabase db = Db::main());
// `quantas` consecutive numbers and seals under the same lock, the counters
// advanced past them by one statement: the first of them is returned.
NotaGerada TomaNumerosNota(int codempresa, int quantas, QSqlDatabase db = Db::main());

// Writes a numbered note: takes its number, inserts the header with the
// totals of the lines, inserts the lines linked to the header's key and
// lowers the fiscal stock of each product. One transaction (joins the
// caller's). Throws Db::Error.
NotaGerada GravaNota(int codempresa, const CabecalhoNotaSaida &cab, const QList<ItemNotaSaida> &itens,
                     QSqlDatabase db = Db::main());

// A note to be written by GravaNotas.
struct NotaParaGravar
{
    CabecalhoNotaSaida cab;
    QList<ItemNotaSaida> itens;
};
// Several numbered notes in one transaction, each exactly as GravaNota
// writes it, numbered in the order given: the numbers taken together under
// the counters' lock, the headers and the lines in multi-row statements,
// the fiscal stock of every product in one movement. Throws Db::Error.
QList<NotaGerada> GravaNotas(int codempresa, const QList<NotaParaGravar> &notas, QSqlDatabase db = Db::main());
