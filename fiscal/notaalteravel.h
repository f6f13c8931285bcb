#pragma once
#include "notapedido.h"

#include <QSqlRecord>
#include <QStringList>

// What the screens that change an issued note (the invoice screen, the
// editor of notes) say when a write finds it gone or sent meanwhile.
QString MensagemNotaEnviada();
QString MensagemNotaExcluida();

// A note whose NF-e was sent to the tax authority (its protocol set) is
// shown and never changed by those screens.
bool NotaEnviada(const QVariant &protocolo);

// The one check before any of those writes: the note's row locked in the
// caller's transaction and read again there, with `colunas` (names written
// in code). Refuses (RecusaNota, nothing written) a note deleted at another
// workstation or sent since the window read it.
QSqlRecord TravaNotaParaAlterar(qint64 numtranssaida, const QStringList &colunas = {}, QSqlDatabase db = Db::main());
