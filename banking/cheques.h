#pragma once
#include "platform/db.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The life of a received cheque (a `contasreceber` line of a cheque kind).
//
// Its state lives in `StatusCH`. Which move may follow which state is decided
// by one plain function, ProximoEstado; the one writer, MoveCheque, re-reads
// the cheque under a lock, asks ProximoEstado, writes the line, its bearer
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
// `qtDevolucao` the returns so far.
//
// A cheque taken out of a deposit or custody is back in the company's hands
// and not paid: it becomes CP and open again, whatever settled it when it
// went to the bank.
DecisaoCheque ProximoEstado(MovimentoCheque movimento, const QString &estado, int qtDevolucao);

// The first state of a new cheque line: post-dated when due after `hoje`,
// at sight otherwise.
QString EstadoInicial(const QDate &vencimento, const QDate &hoje);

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

// Moves one cheque (joins the caller's transaction, or is one of its own).
// Throws Recusa, with nothing written, when the line is not a cheque or its
// present state refuses the move. Returns the new state.
QString MoveCheque(qint64 codrec, MovimentoCheque movimento, const DadosMovimento &dados = {},
                   QSqlDatabase db = Db::main());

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
