#pragma once
#include "notapedido.h"

#include <QDate>
#include <QSqlRecord>
#include <QStringList>

#include <functional>
#include <optional>

// What the screens that change an issued note (the invoice screen, the
// editor of notes, the Série D and service note screens, the NF-e screen)
// say when a write finds it gone or sent meanwhile.
QString MensagemNotaEnviada();
QString MensagemNotaExcluida();
QString MensagemLinhaExcluida();

// What makes a note sent to the tax authority. The screens that edit a
// note (the editor, the invoice screen, the Série D and service notes) take
// any protocol stored, the NF-e screen, which hands notes to the issuer,
// only one with something in it: there an empty protocol is no transmission.
enum class EnviadaQuando
{
    ProtocoloGravado,      // ProtocoloNFe not NULL
    ProtocoloPreenchido,   // ProtocoloNFe not NULL nor blank
};

// A note whose NF-e was sent to the tax authority is shown and never
// changed by those screens.
bool NotaEnviada(const QVariant &protocolo, EnviadaQuando quando = EnviadaQuando::ProtocoloGravado);

// What an exit note is, as stored when it was made: a service note (tipo
// 'S', the service screen's), a pad note (nfsaidas.bloco 'S': typed after the
// fact from a pad of pre-printed forms by the Série D screen, never numbered
// by the counter, its figures typed as the pad shows them), or an invoice the
// outside issuer makes an NF-e of (every other: the generators', the copy of
// a returned note). Whatever its series says, or says after the editor moved
// it to another: every road and reader asks this, in SQL SqlEspecieNota.
enum class EspecieNota
{
    NFe,
    Bloco,
    Servico,
};
EspecieNota EspecieDaNota(const QVariant &bloco, const QVariant &tipo);
// The condition that the note `nota` (a table or alias written in code) is
// of the kind `especie`: the same answer as EspecieDaNota, on the server.
QString SqlEspecieNota(const QString &nota, EspecieNota especie);
// EspecieDaNota is Bloco: its figures are what was typed.
bool NotaDeBloco(const QVariant &bloco, const QVariant &tipo);

// The one check before any of those writes: the note's row locked in the
// caller's transaction and read again there, with `colunas` (names written
// in code). Refuses (RecusaNota, nothing written) a note deleted at another
// workstation or sent since the window read it.
QSqlRecord TravaNotaParaAlterar(qint64 numtranssaida, const QStringList &colunas = {}, QSqlDatabase db = Db::main(),
                                EnviadaQuando quando = EnviadaQuando::ProtocoloGravado);

// A line of that note locked the same way, with `colunas`, once the note
// was (TravaNotaParaAlterar, AlteraNota): refused (RecusaNota) when another
// workstation deleted it or took it off the note.
QSqlRecord TravaLinhaDaNota(qint64 numtranssaida, qint64 numsaidas, const QStringList &colunas = {},
                            QSqlDatabase db = Db::main());

// Another note that is the document the note `numtranssaida` is, or would
// be with the number `numnota` and the series `serie`: the company issues
// every note, so a document is its model (EspecieDaNota: a pad note, a
// service note, an invoice), its number and its series as SerieDoDocumento
// spells it ("1", "01", " 1" and "001" are one series, "a" and "A" one; a
// service note's, which has none, the empty one). A cancelled note keeps its
// number.
struct NotaDoDocumento
{
    qint64 numtranssaida = 0;
    int numnota = 0;
    QString serie;
    QDate dtemissao;
};
std::optional<NotaDoDocumento> OutraNotaDoDocumento(qint64 numtranssaida, const QVariant &numnota, const QString &serie,
                                                    QSqlDatabase db = Db::main());
// The refusal naming that note.
QString MensagemNotaDoDocumento(const NotaDoDocumento &outra);
// Refuses (RecusaNota) the number and series another note holds.
void ConfereNumeroDaNota(qint64 numtranssaida, const QVariant &numnota, const QString &serie,
                         QSqlDatabase db = Db::main());

// After a writer changed a note's head (its number, series or date: the
// editor of notes, the Série D and service note screens), in its
// transaction, the note locked: the copies its lines keep of the number and
// of the series (a line that keeps one) follow it, and so do its NF-e key
// and queue row (ChaveSegueNota) and the number its order shows. A series of
// digits is stored as SerieDoDocumento spells it. Refused (RecusaNota) as
// ChaveSegueNota is, and when another note holds the number and series
// (ConfereNumeroDaNota).
void CabecalhoDaNotaAlterado(qint64 numtranssaida);

// Runs `grava` as one transaction once TravaNotaParaAlterar locked the note
// and found it still there and not sent. A refusal (RecusaNota, also one
// `grava` throws) is shown to the person and undoes it all: false, nothing
// written.
bool AlteraNota(qint64 numtranssaida, const std::function<void()> &grava,
                EnviadaQuando quando = EnviadaQuando::ProtocoloGravado);
