#pragma once
#include "banking/saldos.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The cash book: every movement of money the system knows of in a period
// (payables paid, receivable lines settled, cheque deposits, moves between
// money accounts, own cheques used), one line each, with the balance before
// the period. It reads each kind of movement with one statement over the
// whole period, never one per day or per line, and writes nothing.
namespace LivroCaixa {

// Where a line comes from (its key `lanc` is that table's key).
enum class Origem {
    PagarFornecedor = 1,
    PagarFuncionario,
    PagarCliente,
    ReceberFuncionario,
    ReceberCliente,
    DepositoCheque,
    MovimentoCredito,
    MovimentoDebito,
    ChequeProprio
};

struct Linha
{
    Origem origem;
    qint64 lanc = 0;
    QDate data;
    qint64 codigo = 0;
    QString origemDestino;
    QString historico;
    qint64 entrada = 0;   // centavos
    qint64 saida = 0;     // centavos
};

struct Filtro
{
    QDate d1;
    QDate d2;
    // A money account (cadbanco); none: every account.
    std::optional<int> banco;
};

struct Resultado
{
    QList<Linha> linhas;
    // anterior: before D1; creditos: the entries of the lines; debitos: the
    // outflows of the lines.
    Saldos::Periodo saldos;
};

// The period's lines (by date, then kind, then key) and balances: one
// statement for the lines and one for the balance before the period.
Resultado Pesquisa(const Filtro &f);

// The balance before `d1` alone.
qint64 SaldoAnterior(const Filtro &f);

// The lines of one day (the statement of Pesquisa for that day alone).
QList<Linha> LinhasDoDia(const Filtro &f, const QDate &dia);

// The entries and outflows of lines, summed in centavos.
Saldos::Periodo Totais(qint64 anterior, const QList<Linha> &linhas);

} // namespace LivroCaixa
