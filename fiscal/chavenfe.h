#pragma once
#include "platform/db.h"
#include "platform/documentos.h"

#include <QDate>
#include <QString>

// The NF-e access key and the queue of notes handed to the outside NF-e
// issuer. The queue is each workstation's own: the issuer reads every row,
// but a workstation only lists, takes out and empties its own. A row names
// its note by the note's key (numtranssaida), once; it also carries the
// note's number and series, which the issuer reads.

// The emission type of a key and of the note's B record in the NF-e file:
// 1, normal emission.
inline const QString kTipoEmissaoNFe = QStringLiteral("1");

// The check digit (mod 11, weights 2..9 from the last character): "0" for a
// remainder of 0 or 1, else 11 - remainder. A capital letter (the CNPJ of
// the key may have them) counts as its character code minus 48; any other
// character gives "X".
QString DigitoChaveNFe(const QString &chave);

// The issuer's document as the key carries it: DocumentoChaveNFe
// (platform/documentos.h), which a goods entry's key is checked by too.

// The fields of an access key.
struct CamposChaveNFe
{
    QString codUF;       // 2 digits
    QDate emissao;       // "yyMM"
    QString documento;   // the issuer's CNPJ (or CPF), as typed
    QString modelo;      // 2 digits
    QString serie;       // up to 3 digits, padded
    QString numnota;     // up to 9 digits, padded
    QString tipoEmissao = kTipoEmissaoNFe;
    qint64 codigo = 0;   // cNF, 8 digits
};

// What keeps the key from having its 44 characters, in words for the user;
// empty when nothing does.
QString FaltaNaChaveNFe(const CamposChaveNFe &c);

// The access key without its check digit, 43 characters: state, "yyMM",
// document (14), model, series (3), number (9), emission type (1), numeric
// code (8). Throws std::runtime_error naming what is missing when a field
// would not fill its place.
QString MontaChaveNFe(const CamposChaveNFe &c);

// Draws a numeric code of 8 digits: below `limite` when it is above 0 and
// fits 8 digits, else below 99999999.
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

// Queues the note and gives it its key when it has none, in one
// transaction; nothing else of the note is written (a note whose figures the
// NF-e file cannot carry is refused there, naming it). Only an invoice is
// queued (EspecieDaNota): a pad or a service note is refused (RecusaNota),
// and so is a note cancelled (also a moment ago by another workstation) or
// deleted, or one whose number and series another note holds; nothing
// queued.
Resultado Enfileira(qint64 numtranssaida, const QString &estacao);

// The workstation's queued notes as the queue's list and the NF-e file read
// them: from " FROM" on, each row's note (n) by its key, with its customer
// (c) and its CFOP (f); only invoices (EspecieDaNota), not cancelled, whose
// customer's state has a municipality row and that have items. One value to
// bind: the workstation.
QString SqlNotasDaFila();

// Makes the key of a note that has no numeric code yet, inside the caller's
// transaction (or its own), from the logged-in company's row of parameters
// and of cadempresa. The code is drawn under the lock of that parameters
// row, raised past every code in use, and written with the key to this one
// note only. Throws std::runtime_error naming what is missing when the key
// would not have its 44 characters. A note that has a key keeps its code
// and its key follows it (ChaveSegueNota).
void GeraChaveNFe(qint64 numtranssaida);

// The key of a note that has one, until the note is sent, always follows
// its number, series and date and its issuer (the company's CNPJ, the state
// code and model of its parameters): made again with the same numeric code
// when any of them changed, and the note's queue row takes its new number
// and series, in the caller's transaction (or its own). Every writer that
// changes a note's number, series or date calls it; the queue runs it again
// before the issuer or the file reads it (SegueFila), for an issuer changed
// meanwhile. Refused (RecusaNota, nothing written) when the key could no
// longer be made (a series that is no number, no number) or another note of
// the new number and series is queued.
void ChaveSegueNota(qint64 numtranssaida);
// ChaveSegueNota for every note of the workstation's queue.
void SegueFila(const QString &estacao);

// Takes a note out of the workstation's queue; its key stays.
void Desenfileira(qint64 numtranssaida, const QString &estacao);
// Takes a note out of every workstation's queue, in the caller's
// transaction: a note cancelled or deleted is in no queue, so neither the
// issuer, which reads the queue table, nor the file writes it.
void Retira(qint64 numtranssaida, QSqlDatabase db = Db::main());
// Empties the workstation's queue.
void Esvazia(const QString &estacao);

// The NF-e purpose ('N', 'C', 'A'); false when the note was transmitted.
// Written under the note's lock (TravaNotaParaAlterar): a note deleted, or
// transmitted a moment ago, is refused (RecusaNota) with nothing written.
bool DefineFinalidade(qint64 numtranssaida, QChar finalidade);
// The global discount and the note's products and value worked out again
// (GravaTotaisNota); false when transmitted. A discount past the products
// (the sum of the items', each to the centavo) is refused (RecusaNota) with
// nothing written: the value, products - discount + what the note adds, is
// never below zero.
bool DefineDescontoGlobal(qint64 numtranssaida, double desconto);

} // namespace FilaNFe
