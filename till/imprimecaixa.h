#pragma once
#include <QList>
#include <QSqlRecord>

class TextPrinter;

// The till's text reports (66 lines x 96 columns, printed without accents).

// "Relatório de Títulos em Aberto": the rows of the receipt list as listed
// (fields codrec, numped, cliente, moeda, dtvencimento, atraso, historico,
// vlliq), with the total of the listed values.
void ImprimeTitulosAberto(TextPrinter &tp, const QList<QSqlRecord> &titulos);

// "Relação de Simples Conferência do Caixa": the lines taken since the last
// closing, the summary by kind, the open withdrawals and supplies and the
// closing totals.
void ImprimeConferencia(TextPrinter &tp);
