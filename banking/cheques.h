#pragma once
#include "platform/db.h"
#include "recusa.h"
#include "platform/lidonatela.h"

#include <QDate>
#include <QSqlDatabase>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The life of a received cheque (a `contasreceber` line of a cheque kind).
//
// Its state lives in `StatusCH`. Which move may follow which state is decided
// by one plain function, ProximoEstado; the one writer, MoveCheques, re-reads
// the cheques under a lock, asks ProximoEstado, writes the lines, their bearer
// row (`portador`) and, for the moves that have one, its ledger row
// (`extratocheque`). Every screen that moves a cheque goes through it, so a
// cheque is never in two deposits or custodies at once nor handed to two
// suppliers.

enum class MovimentoCheque {
    Custodia,            // put into a custody batch at a bank          -> CC
    Deposito,            // put into a bank deposit                     -> CDP
    DevolucaoBanco,      // returned by the bank                        -> CD1 / CD2
    RecebidoEmMaos,      // the customer paid it in cash                -> RM
    RetiradaDeposito,    // taken out of a deposit                      -> CP
    RetiradaCustodia,    // taken out of custody                        -> CP
    Conciliacao,         // settled as paid, state unchanged
    DevolucaoCliente,    // handed back to the customer                 -> CDC
    PagamentoFornecedor, // handed to a supplier as payment             -> PF
};

// What the state machine answers: the next state, or why the move is refused.
struct DecisaoCheque
{
    bool permitido = false;
    QString estado;        // the state after the move
    QString recusa;        // the message when refused
    // The line is open again after the move (its settlement date cleared).
    bool reabre = false;
};

// The state machine. `estado` is the present StatusCH (empty = none yet),
// `qtDevolucao` the returns so far. A line without a state is refused by
// deposit, custody and the supplier payment and taken by the other moves.
//
// A cheque taken out of a deposit or custody is back in the company's hands
// and not paid: it becomes CP and open again, whatever settled it when it
// went to the bank.
DecisaoCheque ProximoEstado(MovimentoCheque movimento, const QString &estado, int qtDevolucao);

// The state the cheque control screen gives a cheque line that has none: CA
// when it falls due the day it was billed, CP on another day; none while
// either date is missing.
QString EstadoPreenchido(const QDate &vencimento, const QDate &faturamento);

// The first state of a new cheque line: post-dated when due after `hoje`,
// at sight otherwise.
QString EstadoInicial(const QDate &vencimento, const QDate &hoje);

// Gives a state to every line of a cheque kind that has none: CP when it
// falls due on another day than it was billed, CA on the same day (the
// opening of the cheque control screen).
void PreencheSituacoes(QSqlDatabase db = Db::main());

// The states from which a move is allowed, as an SQL list for the pickers
// ("'CA','CP'"): a picker offers exactly the cheques MoveCheque accepts.
QString EstadosPermitidos(MovimentoCheque movimento);

// "CC = cheque custodiado"-style description of a state code.
QString DescricaoEstado(const QString &estado);

// The references a move writes: the batch and its bank, the customer or
// supplier that receives the cheque, a typed history.
struct DadosMovimento
{
    qint64 lote = 0;          // CodDeposito or CodCustodia
    std::optional<double> valor; // the ledger's value (the batch line's); the cheque's otherwise
    int codbanco = 0;         // the bank of the deposit or custody (bearer)
    QString nomeBanco;
    bool quita = false;       // the deposit or custody settles the cheque
    int codcli = 0;           // the customer a cheque is handed back to
    QString nomeCliente;
    QString historico;        // typed history of the hand-back
    qint64 codfornec = 0;     // the supplier paid with the cheque
    QString nomeFornecedor;
    qint64 coddebito = 0;     // the payable title paid
    bool quitaPagFornec = false;
};

// One cheque of a move: its line and, for a batch line or a staged
// payment, the ledger's value (the cheque's own otherwise).
struct ChequeMovido
{
    ChequeMovido() = default;
    // A cheque named by its line alone (a move no window read, the tests').
    ChequeMovido(qint64 linha, std::optional<double> valorLancado = std::nullopt) : codrec(linha), valor(valorLancado) {}

    qint64 codrec = 0;
    std::optional<double> valor;
    // What the window that asks for the move showed of the cheque: its value
    // and customer (`lido`) and its state (`estadoLido`, empty: not shown).
    // A cheque changed meanwhile at another workstation is not moved.
    std::optional<LidoNaTela::Valor> lido;
    QString estadoLido;
    // `lido` is the value the cheque was put in a batch or staged with.
    bool lancado = false;
};

// A move refused because of one cheque: which one, and why.
class RecusaCheque : public Recusa
{
public:
    RecusaCheque(qint64 codrec, const QString &mensagem) : Recusa(mensagem), m_codrec(codrec) {}
    qint64 codrec() const { return m_codrec; }

private:
    qint64 m_codrec;
};

// The one writer of cheque moves: moves every cheque listed the same way
// (joins the caller's transaction, or is one of its own). All the lines
// are read at once under a lock, in key order; ProximoEstado decides for
// each, after comparing the line with what the window read of it (the
// staged value, `lido`, `estadoLido`: this read is the only one). A cheque
// line without a state that the bank returns, the customer
// pays by hand, that is conciliated or handed back first gets the state the
// cheque control screen gives it (EstadoPreenchido), in the same
// transaction, and moves from there. When any cannot move (not a cheque, handed on, its state, listed
// twice) the whole batch is refused with a RecusaCheque naming the first one
// refused, nothing written. Otherwise one statement each writes the lines,
// their bearer rows and their ledger rows. Returns the new states, in the
// order given.
QStringList MoveCheques(const QList<ChequeMovido> &cheques, MovimentoCheque movimento,
                        const DadosMovimento &dados = {}, QSqlDatabase db = Db::main());

// What MoveCheques would answer for this cheque as it stands now, read
// without a lock (a screen's refusal before its question; the move decides
// again under its lock).
DecisaoCheque DecisaoAtual(qint64 codrec, MovimentoCheque movimento, QSqlDatabase db = Db::main());

// The move of one cheque (MoveCheques of one; `dados.valor`, when the
// cheque carries none, its ledger's value). Returns the new state.
QString MoveCheque(const ChequeMovido &cheque, MovimentoCheque movimento, const DadosMovimento &dados = {},
                   QSqlDatabase db = Db::main());

// Why a cheque line that a batch or a supplier payment can no longer take
// was refused: taken by another move meanwhile (deposited, in custody,
// handed to a supplier, received by hand...), named so; empty when the line
// is no cheque at all (nothing to say but that it is not valid).
QString MotivoChequeTomado(qint64 codrec, MovimentoCheque movimento, QSqlDatabase db = Db::main());

// The bearer of a `portador` row: one of four columns.
enum class Portador { Funcionario, Banco, Cliente, Fornecedor };

// One bearer row for a title: `codigo` in the column of `portador` (for
// Funcionario, 0 names the writing user's employee), the other three left
// empty.
void LancaPortadorCheque(qint64 codrec, Portador portador, qint64 codigo, const QString &historico,
                         QSqlDatabase db = Db::main());

// One ledger row of a cheque move.
void LancaExtratoCheque(qint64 codrec, double valor, const QString &historico, QSqlDatabase db = Db::main());

// One of the cheque settings of `cadparametos` (BaixaCHDeposito,
// BaixaCHCustodia, BaixaCHPagFornec) for the session's company, read now.
QString ParametroCheque(const QString &coluna, QSqlDatabase db = Db::main());
