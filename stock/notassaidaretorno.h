#pragma once
#include <QSqlDatabase>
#include <QString>

#include <functional>

// What the return of a negotiated sale needs of the exit invoices, kept
// apart from the goods-entry rules so that the fiscal library, which stands
// above this one, can install it without seeing them.
namespace RetornoNegociado {

// A number of the company's notes.
struct NumeroNota
{
    int numnota = 0;
    int selo = 0;
    QString serie;
};

// What the return needs of the exit invoices, which live in the library
// above this one and install themselves at start: the company's numbering
// service (next number and seal, taken under a lock and advanced in the
// caller's transaction) and the copy of an exit note as an entry document
// (returns the copy's key; 0 when the exit note no longer exists).
struct NotasSaida
{
    std::function<NumeroNota(QSqlDatabase db)> tomaNumero;
    std::function<qint64(qint64 numtranssaida, const NumeroNota &numero, const QString &cfop, QSqlDatabase db)>
        copiaComoEntrada;
};
void InstalaNotasSaida(const NotasSaida &servico);
// The exit invoices are installed: the kind can be offered.
bool Disponivel();

} // namespace RetornoNegociado
