#pragma once
#include <QString>
#include <QStringList>

class TextPrinter;

// The monthly totals of a year's incoming notes and issued invoices in the
// fiscal columns of the DARF table, as the screen shows them (each value
// rounded to the centavo as shown).
struct TabelaDARF
{
    enum Coluna { Compras, Vendas, Consumo, OutEntradas, OutSaidas, Servicos, Colunas };
    double valor[12][Colunas] = {};
    double totalColuna[Colunas] = {};
    // Sales plus services of the month, each taken as shown.
    double total[12] = {};
    double totalGeral = 0;
};

QStringList MesesDARF();
// Reads the year's totals. Throws Db::Error.
TabelaDARF CalculaDARF(int ano);
// The one-page table "Relação DARF".
void ImprimeDARF(TextPrinter &p, const TabelaDARF &t);
