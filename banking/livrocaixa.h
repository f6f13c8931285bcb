#pragma once
#include "banking/saldos.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <optional>

// The cash book: every movement of money the system knows of in a period
// (payables paid, receivable lines settled, cheque deposits, moves between
// money accounts, own cheques used), one line each, with the balance before
// the period. Its lines are read in pages, each kind with one statement; its
// figures come from daily sums per account and kind (`livrocaixadia`), which
// every writer of those rows marks stale in its transaction
// (platform/marcalivrocaixa) and
// which are brought up to date, for the days marked only, before they are
// read.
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

// The history of a cheque deposit line, for a row of `vw_depositocheque`
// under the alias `d` (a literal of the caller, never outside text). The
// cash book and the management account statements read the deposits from
// that one view.
QString DescricaoDepositoCheque(const QString &d);

// The period's figures from the daily sums (brought up to date first, so
// not inside a transaction of the main connection): the balance before it,
// its entries and its outflows.
Saldos::Periodo Figuras(const Filtro &f);

// Sums again the days whose rows changed since the last time (the marks the
// writers left in `livrocaixasujo`), one workstation at a time. Not inside
// a transaction of `db`. On the person's connection it shows a wait box
// once it lasts (waiting for another station's summing or summing itself)
// and throws Db::Error, nothing summed, at "Cancelar" or when the summing
// it waits for stands still as long as a held row is waited for.
void AtualizaResumo(QSqlDatabase db);

// The days whose daily sums, once brought up to date, differ from their rows
// summed directly (none, unless a write changed rows without marking their
// days; reads all the history: for checking).
QList<QDate> DiasDivergentes(QSqlDatabase db);

// Up to `quantas` lines of the period in the book's order (date, kind, key),
// after the line `depois` (from the first without it): one statement.
QList<Linha> Pagina(const Filtro &f, const std::optional<Linha> &depois, int quantas);

// Every line of the period (by date, then kind, then key; one statement) and
// its figures: the balance before it from the daily sums, entries and
// outflows summed from the lines (what a print lists).
Resultado Pesquisa(const Filtro &f);

// The balance before `d1` summed from the rows themselves (one statement
// over all the history; the daily sums make it needless but for checking).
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
