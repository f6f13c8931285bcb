#pragma once
#include "banking/saldos.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>

class TextPrinter;

// The bank statement lines the company types, account by account, and what
// is computed from them. Only bank accounts (cadbanco.caixa 'N') count.
namespace ExtratoBancario {

// The account's lines of D1..D2, oldest first, with the columns codextrato,
// dtmov, banco, debito, credito, tipo, historico, codusuario, usuario,
// dtlancamento, hrlancamento (amounts in reais, each line on one side) and
// valor (the amount as stored).
QList<QSqlRecord> Linhas(int banco, const QDate &d1, const QDate &d2);

// The balance of the account before D1 and its movement inside D1..D2, in
// centavos; `ultimaAntes` gets the last movement date before D1 (invalid
// when there is none).
Saldos::Periodo Saldo(int banco, const QDate &d1, const QDate &d2, QDate *ultimaAntes = nullptr);

// A line as typed on the entry screen.
struct Lancamento
{
    qint64 codigo = 0;    // 0: a new line
    int banco = 0;
    QDate dtMov;
    QString tipo;         // "C" or "D"
    QString valor;        // "1.234,56"
    QString historico;
    QSqlRecord lido;      // a change: the line as the screen showed it (a row of Linhas)
};

// Stores the line (inserts a new one with the user and the moment typed, or
// changes an existing one); gives its key. A line without a positive amount,
// a valid date or a type, or of an account that is not a bank account, is
// refused (Recusa) and nothing is written; so is a change of a line another
// workstation changed or deleted since the screen read it (LidoNaTela).
qint64 Grava(const Lancamento &l);
// Deletes the line as the screen showed it (`lido`, a row of Linhas): one
// another workstation changed or deleted since is refused (Recusa) naming it.
void Exclui(qint64 codigo, const QSqlRecord &lido);

// The heading of the printed statement.
struct Cabecalho
{
    QString banco;
    QString agencia;
    QString conta;
    QString d1;
    QString d2;
};

// The printed statement of `linhas` (as Linhas gives them) on an opened
// TextPrinter's pages, with `anterior` as the balance before the first.
void Imprime(TextPrinter &rd, const Cabecalho &c, qint64 anterior, const QList<QSqlRecord> &linhas);

} // namespace ExtratoBancario
