#pragma once
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

class TextPrinter;

// The printed cheque lists, as text pages laid out from the rows a screen
// shows (66 lines x 96 columns); every total is summed from the rows printed.

// "Relação de Cheques" of the control screen. Row columns: dtvencimento,
// cliente, numped, numcheque, numbanco, StatusCH, dtfaturamento, dtquitacao,
// vlliq. `filtros`: the three centred lines under the title (date filter,
// state, text filter).
void ImprimeRelacaoCheques(TextPrinter &rd, const QList<QSqlRecord> &linhas, const QStringList &filtros,
                           const QString &usuario);

// "Relação de Cheques Devolvidos", grouped by return date in the order of the
// rows. Row columns: CodRec, cliente, NumBanco, NumCheque, vlliq,
// DtDevolucao, UsuarioDevolucao.
void ImprimeChequesDevolvidos(TextPrinter &rd, const QList<QSqlRecord> &linhas, const QString &periodo);

// Deposited or custody cheques grouped by batch, in the order of the rows.
// Row columns: lote, dtlote, nomebancolote, ContaCorrente, numbanco,
// numcheque, dtvencimento, cliente, documento, vlliq.
struct TextosLote
{
    QString titulo;         // "Relação de Cheques Depositados"
    QString rotuloCodigo;   // "Cód. Depósito: "
    QString rotuloData;     // "Dt.Depósito: "
};
void ImprimeLotesCheques(TextPrinter &rd, const QList<QSqlRecord> &linhas, const TextosLote &textos,
                         const QString &periodo, const QString &banco);

// One supplier payment: its titles (codfornec, fornecedor, vlpago) and the
// cheques and cash that paid them (numcheque, numbanco, cliente, valor).
// Runs on to further pages when it does not fit on one.
void ImprimePagamentoFornecedor(TextPrinter &rd, const QList<QSqlRecord> &titulos, const QList<QSqlRecord> &meios);

// "Extrato de Portadores": a title's bearer history. `cabecalho`: the
// customer line and the title line under the title; each row: bearer,
// kind, date, time, history, user code, user.
void ImprimeExtratoPortador(TextPrinter &rd, const QString &cliente, const QString &titulo,
                            const QList<QStringList> &linhas);
