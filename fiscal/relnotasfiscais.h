#pragma once
#include <QList>
#include <QSqlRecord>

struct ColunaLista;
class LinhasRelatorio;
class TextPrinter;

// The closing block of the printed lists of notes: count, products and notes
// totals at column 30, then the totals per CFOP (`cfop`, `total`), one line
// each, from the current line down.
struct ResumoNotas
{
    int quantidade = 0;
    double vlprod = 0;
    double vlnota = 0;
    QList<QSqlRecord> cfops;
};
void ImprimeResumoNotas(TextPrinter &rd, LinhasRelatorio &linhas, const ResumoNotas &resumo, bool rotulosNegrito);

// The columns of the lists of exit notes: emission, number, customer, series,
// CFOP, products and note values.
QList<ColunaLista> ColunasNotasSaida();
