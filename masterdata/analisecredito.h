#pragma once
#include <QDate>
#include <QList>
#include <QString>

// A customer's credit figures read from his receivable titles. "Today" is the
// server's current_date, so every workstation sees the same delays.
namespace AnaliseCredito {

struct Titulo
{
    qint64 codrec = 0;
    qint64 numped = 0;
    QString avulso;   // "S": not tied to an order
    QString moeda;    // payment kind name
    QString comanda;
    QDate dtfaturamento;
    QDate dtvencimento;
    QDate dtquitacao;   // null while open
    double vlliq = 0;
    int dias = 0;   // days late (negative: early)
};

struct Totais
{
    int maxAtraso = 0;   // largest delay of a settled title, in days
    int qtQuitado = 0;
    double totQuitado = 0;
    int qtAtraso = 0;   // open titles due before today
    double totAtraso = 0;
    int qtCompras = 0;   // every title
    double totCompras = 0;
    int qtAberto = 0;
    double totAberto = 0;
};

// semChequePre: cheque titles count in the open figures only once returned
// (StatusCH CD1 or CD2); titles without a cheque status always count.

// Open titles with a known payment kind and a positive value, most late
// first (by comanda with `porComanda`).
QList<Titulo> TitulosAbertos(int codcli, bool semChequePre = false, bool porComanda = false);
// Settled titles (payment kind taken from the original one), most late
// first (by comanda with `porComanda`).
QList<Titulo> TitulosQuitados(int codcli, bool porComanda = false);
Totais CalculaTotais(int codcli, bool semChequePre = false);

// The customer's credit limit (0 when none).
double LimiteCredito(int codcli);
// What is left of the limit, "##,##0.00"; "0,00" when there is no limit.
QString SaldoLimiteCredito(double limcred, double totAberto);

} // namespace AnaliseCredito
