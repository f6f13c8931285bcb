#pragma once
#include "planocaixa.h"

#include "platform/db.h"
#include "platform/lidonatela.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The parameters the billing and the till read from the company's row.
struct ParametrosTill
{
    int moedadinheiro = 0;
    int moedaContaCorrente = 0;
    int contavendamerc = 0;
    int codcontatroca = 0;
    int contaEstornoCredito = 0;
    bool verEstoque = false;           // 'S': the sale took the stock already
    bool baixaCHEncerramento = false;
    bool usaControlCheques = false;
    int bancoRecebimentoDuplicata = 0;
    int codCliConsumidor = 0;
    QString cnpjReabreFaturamento;
};
ParametrosTill LeParametrosTill(QSqlDatabase db = Db::main());

// Whether an order's money is already with the till, as an SQL condition over
// a row of `pedido` (its table name or alias): a receivable line of its own
// (pending total, instalment, running-account debit, a settled exchange or
// credit line, a line that names it as its origin), a credit its plan left,
// a credit or an exchange billing applied to it, or the mark a plan leaves on
// an order whose money went into instalments (`NumPedOrig`). Such an order is
// never billed again nor reopened for billing. The credit of goods taken back
// from the order ("Troca de Mercadoria") is the customer's, not the order's
// receivable: it does not keep the order from billing.
// A billing's reversal undoes what that billing wrote and is refused while
// anything else holds the order's money, that credit included (the exchange
// stands on the billing), so an order is never left unbilled with money at
// the till; one an earlier build's reversal left so is billed again.
QString SqlPedidoComDinheiro(const QString &pedido);

// Those places as (table, column that names the order), the order's own
// mark (`pedido`, `NumPedOrig`) first: what a check of the program's writers
// compares every statement that stores an order's number in a money table
// with.
QList<QPair<QString, QString>> LugaresDoDinheiroDoPedido();

// The same places, each holding money of the order now named for the
// person ("um crédito de troca de R$ 30,00 (troca nº 4, crédito nº 9)");
// empty when none holds any. Asked for billing (what SqlPedidoComDinheiro
// counts) or for the reversal (every place). Read as the rows stand (the
// caller holds the order locked).
enum class DinheiroPara { Faturar, Estornar };
QStringList DinheiroDoPedido(qint64 numped, DinheiroPara para, QSqlDatabase db = Db::main());

// How an order's value V and the customer's exchange or credit X share the
// billing, in centavos: X is applied only when 0 < |X| and X <= V; the title
// (pending total, or the running-account debit) is V less what was applied.
struct DivisaoFaturamento
{
    bool aplica = false;
    qint64 titulo = 0;     // centavos of the pending total or debit
    qint64 aplicado = 0;   // centavos of the exchange or credit used
};
DivisaoFaturamento DivideFaturamento(qint64 valorPedido, qint64 trocaOuCredito);

// What a billing did, for the screen's messages.
struct ResultadoFaturamento
{
    qint64 numped = 0;
    bool contaCorrente = false;
    double troca = 0;        // pending exchange found (0: none)
    double credito = 0;      // open credit found (0: none)
    bool aplicado = false;   // the exchange or credit was used on this order
    // Messages to show, in order ("Para este cliente existe ...").
    QStringList avisos;
};

// Billing of sold orders ("Faturamento"), without widgets. Every billing and
// every reversal is one transaction: all of it is written or none.
class Faturamento
{
public:
    explicit Faturamento(QSqlDatabase db = Db::main());

    const ParametrosTill &parametros() const { return m_param; }

    // What the screen does when it opens: when the company is the configured
    // one, orders stamped billed whose money is nowhere (SqlPedidoComDinheiro)
    // are reopened for billing; orders without seller or commission get zeros.
    void PreparaAbertura();

    // Bills one order as the list showed it (`listado`: the order's number,
    // its value in centavos and its customer): the pending total (or the
    // running-account debit), the exchange or credit applied (used goods of
    // an exchange back into stock as 'EN' rows), the stock its sale did not
    // take ('SP'), the billing date and the commission copied onto its
    // lines. The order and its lines are read again under lock: a customer
    // or a value (the order's own, or its lines' total) changed meanwhile
    // refuses the whole billing (AlteradoEmOutraEstacao, naming it). Throws
    // RecusaCaixa (already billed, money of its own already with the till,
    // not a sale, running-account kind missing).
    ResultadoFaturamento Fatura(const LidoNaTela::Valor &listado);

    // The order as the list of orders to bill shows it now (its value and
    // customer), for a caller that bills an order it did not list.
    static LidoNaTela::Valor Listado(qint64 numped, QSqlDatabase db = Db::main());

    // The histories of the settled line billing writes for what it applied
    // of an exchange or a credit to `numped` (parcel 1): that line is what
    // the order's pending total is short of its value.
    static QStringList HistoricosAplicados(qint64 numped);

    // Undoes the billing of an order whose pending total is still waiting
    // for a plan: the pending total, the stock billing took, the exchange or
    // credit it applied, and the billing date. Throws RecusaCaixa (an invoice
    // was issued, the order was planned meanwhile, or money of the order is
    // somewhere billing did not put it, DinheiroDoPedido: the refusal names
    // it and nothing is written). Returns false when the order was not
    // billed.
    bool Estorna(qint64 numped);

    // Undoes what billing applied of an exchange or a credit to an order:
    // its settled line and payables, the credits it closed, the used goods it
    // took back into stock (exactly their ledger rows) and the exchange it
    // processed, open again for the customer's next billing. Inside the
    // caller's transaction; the reversal of billing and the cancelling of a
    // billed order both run it.
    static void DesfazTrocaOuCredito(qint64 numped, QSqlDatabase db = Db::main());

    // Pending totals of value 0 go away (after billing and at login).
    void ApagaPendentesZerados();

private:
    // The seller's commission an order's receivable lines carry.
    struct Comissao
    {
        double valor = 0;
        double percentual = 0;
        int vendedor = 0;
    };

    // What billing may apply of a customer's pending exchanges or open
    // credits, read under lock: the rows summed (their keys) and their sum.
    struct TrocaOuCredito
    {
        bool credito = false;     // the credits are applied (else the exchanges)
        qint64 valor = 0;         // centavos summed
        QList<qint64> trocas;     // pedidotroca.CodPedTroca, processed with either
        QList<qint64> creditos;   // credcli.CodCred, closed with a credit
    };
    // The pending exchanges; when they sum to nothing and `procuraCredito`,
    // the open credits.
    TrocaOuCredito leTrocaOuCredito(int codcli, bool procuraCredito);

    // `zerados`: a pending total of 0 waits to be deleted.
    ResultadoFaturamento faturaUm(const LidoNaTela::Valor &listado, bool &zerados);
    void aplicaTrocaOuCredito(qint64 numped, int codcli, const TrocaOuCredito &aplicavel, double x,
                              const Comissao &comissao);

    QSqlDatabase m_db;
    ParametrosTill m_param;
};

// The messages of billing.
QString MensagemTroca(double valor);
QString MensagemCredito(double valor);
