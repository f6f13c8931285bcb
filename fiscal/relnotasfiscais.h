#pragma once
#include <QList>
#include <QPair>
#include <QSet>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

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

// The columns of the lists of exit notes: emission, number, customer, series,
// CFOP, products and note values.
QList<ColunaLista> ColunasNotasSaida();

// The line of a note in the printed lists of notes, at 17 cpi, each column at
// least a blank clear of the next on paper whatever the row holds: a whole
// date; a note number of the ten digits its column keeps; the name's first 49
// characters; "00" and a series of five; a CFOP of five; the products' and
// the note's values right-aligned, up to the most a money box takes
// (9.999.999.999.999,99). A line of a note's items below it ends its values
// where the note's end.
namespace LinhaNota {
constexpr int kData = 1;
constexpr int kNumero = 12;   // from 10 it met the date's last digit in the page's text
constexpr int kNome = 20;
constexpr int kLarguraNome = 49;
constexpr int kSerie = 56;
constexpr int kCfop = 62;
constexpr int kFimProdutos = 80;
constexpr int kFimNota = 95;
} // namespace LinhaNota

// The heads of those columns on line `linha`: `data` over the date ("Emissão",
// "Entrada"), `nome` over the name ("Cliente", "Fornecedor").
void ImprimeCabecasNota(TextPrinter &rd, int linha, const QString &data, const QString &nome);
// A note's line: `nome` as it fits its column (the caller cuts or breaks a
// longer one), "00" before the series, the values from their centavos.
void ImprimeLinhaNota(TextPrinter &rd, int linha, const QVariant &data, const QString &numero, const QString &nome,
                      const QString &serie, const QString &cfop, double vlprod, double vlnota);
