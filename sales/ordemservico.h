#pragma once
// Gold-plating service orders ('S'): a customer's pieces to be plated, one
// line a piece with its weight in and out in grams, priced per gram from the
// service's plating and labour indexes times the order's gold value. No
// stock, no receivable, no profit or commission.

#include "platform/db.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace OrdemServico {

// Weights are typed in kilograms with three decimals and stored in grams:
// 1,5 kg is 1500 g, 0,250 kg is 250 g (kilograms rounded to three decimals,
// times 1000).
double Gramas(double kg);

// Price per gram, to 4 decimals: (labour index + plating index) x the
// order's gold value for a service sold by gold weight, else the product's
// list price.
double PrecoGrama(bool vendaEmOuro, double indMaoDeObra, double indBanho, double indice, double punit);

// The weight that prices a line: the weight out when above 0, else the weight in.
double PesoCobrado(double gramasEntrada, double gramasSaida);

// Line value: priced weight x price per gram, to the centavo.
double TotalLinha(double gramasCobradas, double precoGrama);

// One service line as the screen priced it.
struct Linha
{
    int codprod = 0;
    double indMaoDeObra = 0;
    double indBanho = 0;
    double kgentrada = 0;   // grams
    double kgsaida = 0;     // grams
    double punit = 0;       // per gram
    double vlliq = 0;
    QString obs;
    QString vendaemouro;
};

// The order's figures. With g the weight out of a line when not 0, else its
// weight in: plating and labour gold of the lines sold by gold weight, and
// the order's value in grams of gold.
struct Totais
{
    int linhas = 0;
    double kgEntrada = 0;
    double kgSaida = 0;
    double totalLiquido = 0;
    double somIndBanho = 0;    // sum of indbanho x g
    double somIndMObra = 0;    // sum of (vlliq / g / indice - indbanho) x g
    double totalAU = 0;        // sum of vlliq / indice
};

// Every write of a line or of the header runs through the rule of the
// order's total (TotalPedido, sales/totalpedido.h): a billed order's pending
// total follows its lines; once the till has planned it, the write is
// refused whole.
class Servicos
{
public:
    explicit Servicos(QSqlDatabase db = Db::main());

    // A new order header (customer 0, totals empty); the number is the database's.
    qint64 Cria(const QDate &dtpedido, double indice, int lote);

    // Stores a line and rewrites the header's totals, status and gold
    // value. Throws RecusaPedido (negative weights, unknown product), Db::Error.
    qint64 InsereItem(qint64 numped, int codcli, double indice, const Linha &linha);

    // New labour index, weights, price, value and note of a line (product,
    // plating index and gold value stay); the header's totals follow.
    void AlteraItem(qint64 coditem, const Linha &linha);

    // "Lançar como Troca": quantity, price and value change sign; the
    // header's totals follow.
    void TrocaItem(qint64 coditem);

    // Deletes a line and rewrites the header's totals.
    void ExcluiItem(qint64 numped, qint64 coditem);

    // Writes the totals and the customer; the header's gold value becomes
    // that of its first line by reference. Returns the net total.
    double Grava(qint64 numped, int codcli);

    // Deletes the order, its lines and any ledger rows (their stock back),
    // and, for an order billed meanwhile, its pending total and what billing
    // applied.
    void Cancela(qint64 numped);

    // Deletes the header of an order without lines (Save answered "Yes").
    void ExcluiVazio(qint64 numped);

    OrdemServico::Totais LeTotais(qint64 numped) const;

private:
    void reescreveTotais(qint64 numped);

    QSqlDatabase m_db;
};

} // namespace OrdemServico
