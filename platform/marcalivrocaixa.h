#pragma once
#include "platform/db.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

// The cash book keeps daily sums (`livrocaixadia`) and sums again only the
// days marked in `livrocaixasujo`. Every writer of a row the book counts
// marks the days its write leaves and reaches, inside its own transaction,
// through these calls (the marks commit or vanish with the write).
//
// Marking is done by the program rather than by the database's triggers: a
// session interrupted while the server loads a table's triggers (a cluster
// node undoing a conflicting transaction does that all the time) can leave
// the server with a copy of the table whose triggers it no longer reads, and
// every later write that gets that copy is refused.
//
// A day marked needlessly costs only its summing again; a day not marked
// leaves the book wrong, so the calls mark every day the rows selected stand
// on, changed or not.
namespace MarcaLivroCaixa {

// The tables whose rows the cash book sums.
enum class Tabela
{
    Pagar,           // contaspagar, by dtpagamento
    Receber,         // contasreceber, by dtquitacao (and a cheque held by a deposit)
    Movimento,       // MovCaixa, by DtMov
    Deposito,        // deposito, by DtReal
    ItemDeposito,    // depositoitens: the days of their deposits
    ChequeProprio,   // cadchequeproprio, by DtPagamento
};

// The registers a counted row must find its name in: adding, removing or
// renumbering one changes the sums of the days of the rows that name it.
enum class Cadastro
{
    Fornecedor,       // cadfornec.codfornec: payables
    Funcionario,      // cadfunc.codfunc: payables and receivables
    Cliente,          // cadcliente.codcli: payables and receivables
    ContaGerencial,   // cadcontagerencial.codconta: receivables
    Banco,            // bancos.codbanco: cheque deposits and own cheques
    ContaDinheiro,    // cadbanco.codbanco: cash movements
};

// Marks the days of the rows of `t` that `condicao` selects, as they stand
// now (`condicao`: a fixed text of the caller over that table's columns,
// unqualified, with `?` bound to `valores`). Call it before an UPDATE or
// DELETE with the statement's condition (the days the rows leave; the rows
// are locked for the write that follows) and after an INSERT or UPDATE (the
// days they reach). Only inside an open transaction of `db`.
void Linhas(Tabela t, const QString &condicao, const QVariantList &valores, QSqlDatabase db = Db::main());

// Deletes the rows of `t` that `condicao` selects (as Linhas takes it), their
// days marked first; returns how many went. Only inside an open transaction.
int Apaga(Tabela t, const QString &condicao, const QVariantList &valores, QSqlDatabase db = Db::main());

// Linhas for the rows whose key (contaspagar.coddebito, contasreceber.codrec,
// MovCaixa.codmov, deposito.CodDeposito, depositoitens.CodItem,
// cadchequeproprio.CodCheque) is in `chaves`.
void Chaves(Tabela t, const QList<qint64> &chaves, QSqlDatabase db = Db::main());

// Chaves for a receivable line just inserted, told how it was written:
// settled (a dtquitacao) or held by a deposit (a CodDeposito). The book counts
// a receivable by those alone, so a line written with neither (a pending
// total, a running account's debit) reaches no day and is not read again
// (Chaves would find nothing to mark); its settlement marks it later.
void ReceberInserido(qint64 codrec, bool quitado, bool emDeposito, QSqlDatabase db = Db::main());

// Marks the days of the counted rows that name `codigo` in `c`: call it after
// inserting that code and before or after deleting it (and for both codes
// when one is renumbered). Only inside an open transaction of `db`.
void Codigo(Cadastro c, const QVariant &codigo, QSqlDatabase db = Db::main());

// Codigo for every code of the register's rows that `condicao` selects (a
// fixed text over the register's columns, `?` bound to `valores`), in one
// statement per table that names them: before deleting those rows.
void Codigos(Cadastro c, const QString &condicao, const QVariantList &valores, QSqlDatabase db = Db::main());

// The register whose key `tabela` holds, when it is one of the above, and
// the counted table `tabela` is, when it is one: for a writer that knows its
// table only by name (the register screens).
std::optional<Cadastro> CadastroDaTabela(const QString &tabela);
std::optional<Tabela> TabelaContada(const QString &tabela);

// The mark (livrocaixasujo.fonte) that stands for every day.
inline constexpr int kFonteTudo = 0;

// Marks every day that has a counted row or a daily sum, as they stand when
// the book is next summed (it then sums them all again): after rows were
// written without their marks, e.g. loaded from outside, or by a statement
// whose rows nobody can tell. One row is written and no counted row is read,
// so it locks nothing another workstation writes. Inside a transaction it
// commits or vanishes with it; outside one it is stored at once.
void Tudo(QSqlDatabase db = Db::main());

// The days such a mark stands for: (dia, fonte) of every counted row, and
// every day the sums hold for each table.
QString ComandoTodosOsDias();

} // namespace MarcaLivroCaixa
