#pragma once
#include <QMap>
#include "platform/db.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <stdexcept>

// The stock ledger (`extratoitens`) and the two stock counters of a product
// (`cadprod.qtestoque` physical, `cadprod.quota` fiscal). Every screen that
// moves stock books it here, so that the type codes, the signs and the
// counters agree everywhere.
//
// Type codes and the sign of `qt` as stored:
//
//   tipo  written by                                  qt stored           counter moved
//   PN    a sales-order line                          + quantity (out)    physical - qt
//   EN    an order line deleted (PN reversed), or     - quantity          physical - qt (rises)
//         what a changed line gives back, or used goods
//         taken back when an order is billed
//   SP    billing, when billing lowers stock          + quantity (out)    physical - qt
//         (a billed line changed later: its change, - for what comes back)
//   SD    total return of goods to a supplier         + quantity (out)    physical - qt
//   EM    a goods-entry note posted                   + quantity (in)     by the note kind, + qt
//   EI    a physical count above the stock            + difference (in)   physical + qt
//   SI    a physical count below the stock            - difference        physical + qt (falls)
//   NG    a note to negotiate (or of consolidation)   + quantity (out)    physical - qt
//   SO    raw material taken by a production order    + quantity (out)    both - qt
//         at its start
//   UO    unfinished goods already built that a       + quantity (out)    both - qt
//         production order uses, at its start
//   EO    goods a production order made, at its end   + quantity (in)     both + qt
//   SF    raw material a production sheet consumed    + quantity (out)    both (or fiscal) - qt
//   EF    goods a production sheet made               + quantity (in)     both (or fiscal) + qt
//
// So for PN, EN, SP, SD, NG, SO, UO and SF a positive `qt` is goods leaving;
// for EM, EI, SI, EO and EF goods coming in (sentido()). Counters move only for products with
// `revenda` = 'S'; the ledger row is written for every product. Each row
// records the counters it really moved (`contador`), and Estorna() gives
// back exactly that.
//
// Every function here joins the caller's Db::Transaction when one is open
// (and opens its own otherwise): a movement is booked or undone together
// with the document that causes it, or not at all.
namespace Extrato {

enum class Tipo { PN, EN, SP, SD, EM, EI, SI, NG, SO, UO, EO, SF, EF };

// "PN", "EN", ...
QString codigo(Tipo tipo);
// +1 when a positive `qt` brings goods in (EM, EI, SI), -1 when it takes
// them out (PN, EN, SP, SD): the counter moves by sentido(tipo) * qt.
int sentido(Tipo tipo);
// The same as SQL over a ledger row (alias `a`, empty for none): 1 or -1.
QString SqlSentido(const QString &alias = QString());
// The production codes, quoted and comma-separated for an IN list: of the
// production orders (SO, UO, EO), of the sheets (SF, EF) or both.
enum class Producao { Ordens, Fichas, Todas };
QString SqlTiposProducao(Producao p = Producao::Todas);

// Quantities are kept at three decimals, the scale every quantity is typed
// and shown at: a counter is compared and stored in thousandths, so that
// sales by weight (0,1 three times from 0,3) end exactly at zero instead of
// leaving a binary remainder that refuses the last sale.
qint64 Milesimos(double qt);
// The quantity rounded to three decimals (half away from zero).
double Arredonda(double qt);
// `qt` cannot be taken from `saldo` without going below zero, at three decimals.
bool Falta(double saldo, double qt);

// Which counters of `cadprod` a movement moves.
enum class Contador { Nenhum, Fisico, Fiscal, Ambos };

// The counter each type moves; EM has none of its own (contadorDaNota).
Contador contadorPadrao(Tipo tipo);
// A goods-entry note's kind ('A' fiscal, 'B' physical, 'AB' both, 'EC' and
// 'CT' none) as the counters its 'EM' rows move.
Contador contadorDaNota(const QString &tipoNota);

// A refusal of the stock rules; `mensagem()` is for the person.
class Recusa : public std::runtime_error
{
public:
    explicit Recusa(const QString &mensagem) : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    QString mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// A movement asked not to take a counter below zero, and it would.
class SaldoInsuficiente : public Recusa
{
public:
    explicit SaldoInsuficiente(int codprod);
    int codprod() const { return m_codprod; }

private:
    int m_codprod;
};

// One movement of one product. The document columns that do not apply stay 0
// and are stored empty.
struct Movimento
{
    Movimento(Tipo tipo, int codprod, double qt);

    Tipo tipo;
    int codprod;
    double qt;            // as stored: signed as the table above says
    Contador contador;    // contadorPadrao(tipo) unless the caller says otherwise
    bool semNegativo = false;   // refuse (SaldoInsuficiente) a counter going below zero

    qint64 numped = 0;    // PN, EN, SP, SD
    qint64 coditem = 0;   // PN, EN: the order line
    int codcli = 0;       // PN, EN, SP, SD
    int numnota = 0;      // EM
    int codfornec = 0;    // EM
    int numtransent = 0;  // EM: the entry note itself
    int numinvent = 0;    // EI, SI
    int codos = 0;        // SO, UO, EO: the production order
    int codproducao = 0;  // SF, EF: the production sheet

    // Who books it; the logged-in user unless set.
    QString codUsuario;
    QString usuario;
};

// Books a movement: moves its counters (resale products only) and writes
// its ledger row (`dtmov` the server's date, `hora` the workstation's time).
// Returns the row's `codextrato`. Throws SaldoInsuficiente, Recusa (unknown
// product while a counter is to move), Db::Error.
qint64 Lanca(const Movimento &m, QSqlDatabase db = Db::main());

// Books the lines of an order (`numped`) as `tipo` rows, one per line with
// its `coditem` and the order's customer, product by product in code order
// (so two workstations lock products in the same order), refusing
// (SaldoInsuficiente) a line that would take a counter below zero when
// `semNegativo`. Returns the rows written.
int LancaItensPedido(qint64 numped, Tipo tipo, bool semNegativo, const QString &codUsuario, const QString &usuario,
                     QSqlDatabase db = Db::main());

// Books the 'SP' rows of billing for a set of orders in two statements: every
// line of the orders that took no stock when it was sold (no 'PN' row) lowers
// the physical counter (resale products) and gets its ledger row, as Lanca
// would book it line by line. Returns the rows written.
int LancaFaturamento(const QList<qint64> &numpeds, const QString &codUsuario, const QString &usuario,
                     QSqlDatabase db = Db::main());

// Moves the counters of a resale product by `delta` (no ledger row): for
// fiscal documents that keep no ledger, such as exit invoices lowering
// `quota`. Returns false (nothing moved) for a product not for resale.
// Throws Recusa for an unknown product, SaldoInsuficiente when
// `semNegativo` and a counter would go below zero.
bool MoveSaldo(int codprod, Contador contador, double delta, bool semNegativo = false,
               QSqlDatabase db = Db::main());

// MoveSaldo for many products at once (a product's deltas summed), with the
// same arithmetic in thousandths and the same refusal of an unknown product:
// the rows are locked in one statement (in the order of codprod) and
// written in another, whatever their number. Products not for resale are
// left alone. No counter is refused below zero here (the exit invoices' use).
// Returns the products moved.
int MoveSaldos(const QMap<qint64, double> &deltas, Contador contador, QSqlDatabase db = Db::main());

// The document whose ledger rows Estorna() undoes.
enum class Documento {
    Pedido,        // numped
    ItemPedido,    // coditem
    NotaEntrada,   // numtransent
    Inventario,    // numinvent
    UsadosDoPedido // numped: the used goods billing took back ('EN' rows naming no line)
};

// Undoes a document's movements (only those of `tipo` when given): gives
// every counter back what its rows moved and deletes the rows. Returns the
// number of rows removed.
int Estorna(Documento documento, qint64 chave, std::optional<Tipo> tipo = std::nullopt,
            QSqlDatabase db = Db::main());

} // namespace Extrato
