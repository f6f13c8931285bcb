#pragma once
#include "notaentrada.h"
#include "notassaidaretorno.h"

#include <QList>
#include <QSqlRecord>

// The return of a negotiated sale: goods that left on one of the company's
// notes "a negociar" come back on a goods-entry note of kind 'AB' whose
// supplier is the company itself, numbered from the company's own note
// counter. Posted at save, it raises the physical stock only and the exit
// note is copied into the exit-note tables as an entry document of the
// company ('ENTRADA') with the return CFOP. An exit note comes back once.
// No widgets: the goods-entry screen and its picker call it.
namespace RetornoNegociado {

// The parameters the return reads (row of the session's company, else the first).
struct Parametros
{
    int codFornecEmpresa = 0;   // the company registered as a supplier; 0: not set
    int numnota = 0;            // next note number of the company, as it stands now
    int selo = 0;               // next fiscal seal
    QString serie;              // serienf
    QString cfopNegociarDentro, cfopNegociarFora;   // CFOPs of the notes "a negociar"
    QString cfopRetornoDentro, cfopRetornoFora;     // CFOPs of their return
};
Parametros LeParametros(QSqlDatabase db = Db::main());

// The return CFOP of an entry note: inside the state for a CFOP up to 2000.
QString CFOPRetorno(const QString &cfopEntrada, const Parametros &p);

// Starts a return on the note under entry: kind 'AB' and the company as
// supplier. Refused (Extrato::Recusa) when the parameters name no company
// supplier. Returns the parameters read, whose number and seal the screen
// shows until the save takes the definitive ones.
Parametros Inicia(int numtransent, QSqlDatabase db = Db::main());

// The exit notes "a negociar" that can come back on note `numtransent`: not
// cancelled, with a negotiation CFOP, named by no other entry note; the most
// recent first. With a number, only the notes of that number.
QList<QSqlRecord> NotasANegociar(int numtransent, int numnota = 0, QSqlDatabase db = Db::main());

enum class Escolha {
    Feita,         // the entry note now names the exit note
    JaRetornada    // another entry note names it already: nothing written
};
// Names the exit note `numtranssaida` (number `numnota`) on entry note `numtransent`.
Escolha EscolheNota(int numtransent, int numnota, qint64 numtranssaida, QSqlDatabase db = Db::main());

// Saves a return: the company's next number and seal taken under a lock in
// the save's transaction (never the same for two returns) and written on the
// note with the company as supplier; the rest as NotasEntrada::Salva.
// Refused (Extrato::Recusa) when the note names no exit note. Returns the
// number taken.
NumeroNota Salva(int numtransent, CabecalhoNotaEntrada cabecalho, QSqlDatabase db = Db::main());

// Posts a saved return at save: physical stock and 'EM' rows, and the copy
// of the exit note with the return CFOP, in one transaction. Returns the
// copy's key.
qint64 PostaECopia(int numtransent, QSqlDatabase db = Db::main());

// Posts a saved note on the later posting screen: a return (the note names
// the exit note it brings back) exactly as at save, physical stock only and
// the copy of the exit note; any other note as NotasEntrada::Posta does
// later.
ResultadoPostagem PostaDepois(int numtransent, QSqlDatabase db = Db::main());

} // namespace RetornoNegociado
