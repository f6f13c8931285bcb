#pragma once
#include "banking/saldos.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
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

// The grid rows of a money statement's lines: data, the code under
// `campoCodigo`, origem_destino, historico, entrada and saida (in reais).
// `L` has data, origemDestino, historico, entrada and saida (centavos);
// `codigo` gives the line's code.
QSqlRecord ModeloDeLinha(const QString &campoCodigo);
template<typename L, typename Codigo>
QList<QSqlRecord> Registros(const QList<L> &linhas, const QString &campoCodigo, Codigo codigo)
{
    const QSqlRecord modelo = ModeloDeLinha(campoCodigo);
    QList<QSqlRecord> out;
    out.reserve(linhas.size());
    for (const L &l : linhas) {
        QSqlRecord r = modelo;
        r.setValue(0, l.data);
        r.setValue(1, codigo(l));
        r.setValue(2, l.origemDestino);
        r.setValue(3, l.historico);
        r.setValue(4, double(l.entrada) / 100.0);
        r.setValue(5, double(l.saida) / 100.0);
        out.append(r);
    }
    return out;
}

} // namespace LivroCaixa
