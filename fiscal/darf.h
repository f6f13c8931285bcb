#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

class TextPrinter;

// The monthly totals of a year's incoming notes and issued invoices in the
// fiscal columns of the DARF table, in centavos, as the screen shows them:
// each month's figure is the sum of its notes, each note to its centavo, so
// a year of any size adds up exactly.
struct TabelaDARF
{
    enum Coluna { Compras, Vendas, Consumo, OutEntradas, OutSaidas, Servicos, Colunas };
    qint64 valor[12][Colunas] = {};
    qint64 totalColuna[Colunas] = {};
    // Sales plus services of the month, each taken as shown.
    qint64 total[12] = {};
    qint64 totalGeral = 0;
};

QStringList MesesDARF();
// Reads the year's totals. Throws Db::Error.
TabelaDARF CalculaDARF(int ano);
// The one-page table "Relação DARF". Its figures keep the layout's columns
// while they hold there; wider ones move left and narrow (17, then 20 cpi)
// before they would reach the month names; where the layout's crowded
// first columns still do not hold them, the seven columns are spread evenly
// over the line, and when even then they do not share one line, the table
// is printed in two blocks, one under the other (the first four columns,
// then the last three), each figure whole.
void ImprimeDARF(TextPrinter &p, const TabelaDARF &t);
