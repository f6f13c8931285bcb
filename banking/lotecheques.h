#pragma once
#include "platform/db.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// A batch of received cheques handed to a bank: a deposit (`deposito`,
// `depositoitens`) or a custody batch (`custodia`, `custodiaitens`). The two
// behave alike; the kind picks the tables, texts and state from a fixed list.
//
// A batch is begun (its key given by the database), cheques are added one by
// one while it is built, and saving it moves every cheque at once through MoveCheques
// in one transaction: when any of them can no longer go (another workstation
// deposited it meanwhile), nothing is written and the message says which.

enum class TipoLote { Deposito, Custodia };

struct ChequeLote
{
    qint64 codrec = 0;
    int codcli = 0;
    QString cliente;
    QString numbanco;
    QString numcheque;
    double valor = 0;
};

struct CabecalhoLote
{
    QDate data;
    int numbanco = 0;
    QString agencia;
    QString contaCorrente;
};

// Begins a batch: its row with today, now and the user; returns its key.
qint64 IniciaLote(TipoLote tipo, QSqlDatabase db = Db::main());

// The cheque with this code when it may go into the batch (a cheque kind,
// in a state the move accepts, not handed on), otherwise nothing.
std::optional<ChequeLote> ProcuraChequeLote(TipoLote tipo, qint64 codrec, QSqlDatabase db = Db::main());

// The filter of the batch's cheque picker over `vw_cheques` (code, no values).
QString FiltroChequesLote(TipoLote tipo);

// The bank's name, when `codbanco` names a row of `bancos`.
std::optional<QString> NomeBanco(int codbanco, QSqlDatabase db = Db::main());

// Adds a cheque to a batch being built. Throws Recusa: no such cheque (or
// not pickable), the cheque already in this batch, the batch saved.
// A cheque another move took meanwhile is refused saying so
// (MotivoChequeTomado), not as an invalid one.
void InsereChequeLote(TipoLote tipo, qint64 lote, qint64 codrec, QSqlDatabase db = Db::main());
// The same for the cheque as the screen showed it: one whose value or
// customer changed since is refused naming what changed, and the line keeps
// the value shown.
void InsereChequeLote(TipoLote tipo, qint64 lote, const ChequeLote &mostrado, QSqlDatabase db = Db::main());

// Removes one line from a batch being built; a saved batch is refused (its
// cheque is taken out of the bank on the cheque control screen).
void ExcluiItemLote(TipoLote tipo, qint64 lote, qint64 coditem, QSqlDatabase db = Db::main());

// Saves the batch: the header as typed, then every cheque moved (CDP or CC,
// settled unless the parameters say 'N'), its bearer and ledger rows; one
// transaction. Throws Recusa (a bank that does not exist, a date, an empty
// batch, a cheque that can no longer go) with nothing written.
void GravaLote(TipoLote tipo, qint64 lote, const CabecalhoLote &cabecalho, QSqlDatabase db = Db::main());

// Deletes a batch being built with its lines; a saved one is refused.
void CancelaLote(TipoLote tipo, qint64 lote, QSqlDatabase db = Db::main());

// The batch's lines with their customers, in the order they were added.
struct ItemLote
{
    qint64 coditem = 0;
    ChequeLote cheque;
};
QList<ItemLote> ItensLote(TipoLote tipo, qint64 lote, QSqlDatabase db = Db::main());
