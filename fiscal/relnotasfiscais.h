#pragma once
#include <QList>
#include <QPair>
#include <QSet>
#include <QSqlRecord>
#include <QString>

struct ColunaLista;
class LinhasRelatorio;
class TextPrinter;

// The closing block of the printed lists of notes: count, products and notes
// totals at column 30, then the totals per CFOP, one line each, from the
// current line down. Every amount in centavos, so that a total past fifteen
// digits keeps each centavo of the lines it sums.
struct ResumoNotas
{
    int quantidade = 0;
    qint64 vlprod = 0;
    qint64 vlnota = 0;
    QList<QPair<QString, qint64>> cfops;   // CFOP and its total, in CFOP order
};
void ImprimeResumoNotas(TextPrinter &rd, LinhasRelatorio &linhas, const ResumoNotas &resumo, bool rotulosNegrito);

// The block summed from the notes listed: their count, the sums of
// `campoProdutos` and `campoNota`, and the sum of `campoNota` per CFOP for
// the CFOPs in `cfops` (those the CFOP table has), each in centavos.
ResumoNotas SomaNotas(const QList<QSqlRecord> &notas, const QString &campoProdutos, const QString &campoNota,
                      const QSet<QString> &cfops = {});
// Totals per CFOP as a statement gives them (`cfop`, `total`), in centavos.
QList<QPair<QString, qint64>> TotaisPorCfop(const QList<QSqlRecord> &linhas);

// The columns of the lists of exit notes: emission, number, customer, series,
// CFOP, products and note values.
QList<ColunaLista> ColunasNotasSaida();
