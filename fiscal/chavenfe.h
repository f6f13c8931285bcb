#pragma once
#include <QDate>
#include <QString>

// The NF-e access key and the queue of notes handed to the outside NF-e
// issuer. The queue is each workstation's own: the issuer reads every row,
// but a workstation only lists, takes out and empties its own.

// The check digit (mod 11, weights 2..9 from the last character): "0" for a
// remainder of 0 or 1, else 11 - remainder; "X" when the text holds a
// non-digit.
QString DigitoChaveNFe(const QString &chave);

// The access key without its check digit: state, "yyMM" of the emission,
// CNPJ without ".", "-", "/", model, series (3), number (9), numeric code (9).
// Values are padded with zeros on the left, never cut.
QString MontaChaveNFe(const QString &codUF, const QDate &emissao, const QString &cnpj, const QString &modelo,
                      const QString &serie, const QString &numnota, qint64 codigo);

// Draws a numeric code: below `limite` when it is above 0, else below
// 999999999.
qint64 SorteiaCodigoNFe(qint64 limite);

// Why a key cannot be made of the company's settings (the state's IBGE
// code of the parameters, the company's CNPJ), naming the setting and where
// it is made; empty when both are set.
QString FaltaParaChaveNFe(const QString &codUF, const QString &cnpj);

namespace FilaNFe {

// This workstation's name in the queue (setting nfe/estacao, else the host name).
QString Estacao();
// The outside issuer (setting nfe/emissor, else DavuzavIVu2.exe in the program folder).
QString Emissor();

enum class Resultado { Enfileirada, Transmitida, JaNaFila };

// Queues the note and gives it its key when it has none, in one transaction.
Resultado Enfileira(qint64 numtranssaida, const QString &estacao);

// Makes the key of a note that has no numeric code yet, inside the caller's
// transaction (or its own). The code is drawn under the lock of the
// parameters row, raised past every code in use, and written with the key to
// this one note only. Throws when the key would hold a non-digit.
void GeraChaveNFe(qint64 numtranssaida);

// Takes a note number out of the workstation's queue; the key stays.
void Desenfileira(int numnota, const QString &estacao);
// Empties the workstation's queue.
void Esvazia(const QString &estacao);

// The NF-e purpose ('N', 'C', 'A'); false when the note was transmitted.
bool DefineFinalidade(qint64 numtranssaida, QChar finalidade);
// The global discount and the note value recomputed; false when transmitted.
bool DefineDescontoGlobal(qint64 numtranssaida, double desconto);

} // namespace FilaNFe
