/*
 * Decides whether a stored note may still be changed and carries a changed number or series to the
 * rows that copy it. The Trava functions lock a row, then throw RecusaNota if it is gone or, for
 * the note itself, already sent. AlteraNota wraps them in a transaction with the caller's writes
 * and turns a refusal into a warning and false. Since FOR UPDATE locks last only as long as the
 * transaction, code that calls the Trava functions directly needs one open.
 */
#include "notaalteravel.h"

#include "chavenfe.h"

#include "platform/dialogs.h"
#include "platform/documentos.h"
#include "platform/emtransacao.h"

QString MensagemNotaEnviada()
{
    return QStringLiteral("Esta nota é NFe e foi enviada para a SEFAZ não posso permitir alterá-la. Nada foi gravado.");
}

QString MensagemNotaExcluida()
{
    return QStringLiteral("Esta nota não existe mais: foi excluída em outra estação. Nada foi gravado.");
}

QString MensagemLinhaExcluida()
{
    return QStringLiteral("Este item não existe mais nesta nota: foi excluído em outra estação. Nada foi gravado.");
}

// A NULL protocol means the note was not sent. Under ProtocoloGravado any stored value counts as
// sent, even an empty one; otherwise a blank protocol still leaves the note open to change.
bool NotaEnviada(const QVariant &protocolo, EnviadaQuando quando)
{
    if (!protocolo.isValid() || protocolo.isNull())
        return false;
    return quando == EnviadaQuando::ProtocoloGravado || !protocolo.toString().trimmed().isEmpty();
}

EspecieNota EspecieDaNota(const QVariant &bloco, const QVariant &tipo)
{
    // A person may set a pad's "Tipo:" to a service's in the editor; an
    // earlier build took a service note moved to a pad's series for a pad.
    if (tipo.toString() == QLatin1String("S"))
        return EspecieNota::Servico;
    // Reached only when tipo is not 'S', so a row with 'S' in both columns is a service note.
    if (bloco.toString() == QLatin1String("S"))
        return EspecieNota::Bloco;
    return EspecieNota::NFe;
}

// The same rule as EspecieDaNota in SQL; the two must change together. `<=>` gives 0 for a NULL
// where `=` would give NULL, and NOT of NULL would drop notes without a tipo from both the pad and
// the invoice conditions.
QString SqlEspecieNota(const QString &nota, EspecieNota especie)
{
    const QString n = Db::checkedName(nota);
    switch (especie) {
    case EspecieNota::Servico:
        return QStringLiteral("(%1.tipo <=> 'S')").arg(n);
    case EspecieNota::Bloco:
        return QStringLiteral("(%1.bloco <=> 'S' AND NOT (%1.tipo <=> 'S'))").arg(n);
    case EspecieNota::NFe:
        break;
    }
    return QStringLiteral("(NOT (%1.bloco <=> 'S') AND NOT (%1.tipo <=> 'S'))").arg(n);
}

bool NotaDeBloco(const QVariant &bloco, const QVariant &tipo)
{
    return EspecieDaNota(bloco, tipo) == EspecieNota::Bloco;
}

QSqlRecord TravaNotaParaAlterar(qint64 numtranssaida, const QStringList &colunas, QSqlDatabase db, EnviadaQuando quando)
{
    // The protocol goes first because it is read below as value(0); the caller's columns start at
    // index 1.
    QStringList lidas{QStringLiteral("ProtocoloNFe")};
    for (const QString &c : colunas)
        lidas << Db::quoted(Db::checkedName(c));
    const auto nota = Db::first(QStringLiteral("SELECT ") + lidas.join(QStringLiteral(", "))
                                    + QStringLiteral(" FROM nfsaidas WHERE numtranssaida = ? FOR UPDATE"),
                                {numtranssaida}, db);
    if (!nota)
        throw RecusaNota(MensagemNotaExcluida());
    // Tested on the locked row, so no other station can store a protocol between this test and the
    // end of the transaction.
    if (NotaEnviada(nota->value(0), quando))
        throw RecusaNota(MensagemNotaEnviada());
    return *nota;
}

QSqlRecord TravaLinhaDaNota(qint64 numtranssaida, qint64 numsaidas, const QStringList &colunas, QSqlDatabase db)
{
    // Keeps the SELECT valid when `colunas` is empty; the caller's columns start at index 1.
    QStringList lidas{QStringLiteral("numsaidas")};
    for (const QString &c : colunas)
        lidas << Db::quoted(Db::checkedName(c));
    // Both keys must match, so a line that belongs to another note is refused as if it had been
    // deleted.
    const auto linha = Db::first(QStringLiteral("SELECT ") + lidas.join(QStringLiteral(", "))
                                     + QStringLiteral(" FROM nfsaidasitens WHERE numsaidas = ? AND numtranssaida = ?"
                                                      " FOR UPDATE"),
                                 {numsaidas, numtranssaida}, db);
    if (!linha)
        throw RecusaNota(MensagemLinhaExcluida());
    return *linha;
}

std::optional<NotaDoDocumento> OutraNotaDoDocumento(qint64 numtranssaida, const QVariant &numnota, const QString &serie,
                                                    QSqlDatabase db)
{
    // A note with no number yet (0 or none) is no document to compare.
    if (numnota.isNull() || !numnota.isValid() || numnota.toLongLong() <= 0)
        return std::nullopt;
    // Its model (EspecieDaNota): a pad note, a service note or an invoice.
    const auto esta = Db::first(QStringLiteral("SELECT bloco, tipo FROM nfsaidas WHERE numtranssaida = ?"),
                                {numtranssaida}, db);
    // A note that is not found is compared as an invoice.
    const EspecieNota especie = esta ? EspecieDaNota(esta->value(0), esta->value(1)) : EspecieNota::NFe;
    // Numbers clash only within one kind: pad note 50 and invoice 50 can both exist. The series is
    // normalised on both sides, by SqlSerieDoDocumento for the column and SerieDoDocumento for the
    // value, so the two must agree.
    const auto outra = Db::first(QStringLiteral("SELECT numtranssaida, numnota, serie, dtemissao FROM nfsaidas"
                                                " WHERE numnota = ? AND numtranssaida <> ? AND ")
                                     + SqlEspecieNota(QStringLiteral("nfsaidas"), especie) + QStringLiteral(" AND ")
                                     + SqlSerieDoDocumento(QStringLiteral("serie"))
                                     // Under lock: a second workstation moving a note onto
                                     // this number meanwhile waits, then finds it.
                                     + QStringLiteral(" = ? ORDER BY numtranssaida LIMIT 1 FOR UPDATE"),
                                 {numnota.toLongLong(), numtranssaida, SerieDoDocumento(serie)}, db);
    if (!outra)
        return std::nullopt;
    return NotaDoDocumento{outra->value(0).toLongLong(), outra->value(1).toInt(), outra->value(2).toString(),
                           outra->value(3).toDate()};
}

QString MensagemNotaDoDocumento(const NotaDoDocumento &outra)
{
    const QString emissao = outra.dtemissao.isValid()
                                ? QStringLiteral(", emitida em ") + outra.dtemissao.toString(QStringLiteral("dd/MM/yyyy"))
                                : QString();
    // A service note has no series.
    const QString serie = outra.serie.trimmed().isEmpty() ? QString()
                                                          : QStringLiteral(" da série \"%1\"").arg(outra.serie);
    return QStringLiteral("A nota número %1%2 já existe (Nº Selo %3%4): uma nota não pode ter o número de"
                          " outra. Nada foi gravado.")
        .arg(outra.numnota)
        .arg(serie)
        .arg(outra.numtranssaida)
        .arg(emissao);
}

void ConfereNumeroDaNota(qint64 numtranssaida, const QVariant &numnota, const QString &serie, QSqlDatabase db)
{
    if (const auto outra = OutraNotaDoDocumento(numtranssaida, numnota, serie, db))
        throw RecusaNota(MensagemNotaDoDocumento(*outra));
}

// Call it after the header's new number and series are written, inside the same transaction, since
// ConfereNumeroDaNota may throw and the header must then be undone as well. The order of the
// updates matters: when note 120 becomes 125, its lines still say 120, which is how an order
// listing 120 is recognised and moved to 125. Renumbering the lines first would leave that order
// behind.
void CabecalhoDaNotaAlterado(qint64 numtranssaida)
{
    if (const auto nota = Db::first(QStringLiteral("SELECT numnota, serie FROM nfsaidas WHERE numtranssaida = ?"),
                                    {numtranssaida})) {
        ConfereNumeroDaNota(numtranssaida, nota->value(0), nota->value(1).toString());
        const QString serie = SerieDoDocumento(nota->value(1).toString());
        // Rewrites the series only when its normal form differs, and leaves a NULL series NULL.
        if (!nota->value(1).isNull() && serie != nota->value(1).toString())
            Db::exec(QStringLiteral("UPDATE nfsaidas SET serie = ? WHERE numtranssaida = ?"), {serie, numtranssaida});
    }
    // The order the note was made from lists its number: it follows the
    // note when the order lists the number the note had (its lines still
    // keep it here).
    Db::exec(QStringLiteral("UPDATE pedido p JOIN nfsaidas n ON n.numped = p.numped SET p.numnota = n.numnota"
                            " WHERE n.numtranssaida = ? AND NOT (p.numnota <=> n.numnota)"
                            " AND p.numnota IN (SELECT i.numnota FROM nfsaidasitens i WHERE i.numtranssaida = ?)"),
             {numtranssaida, numtranssaida});
    // The readers that join a note's lines by its number (the Fortes export,
    // the stock rebuild, the invoice print, the analyses) find them again.
    Db::exec(QStringLiteral("UPDATE nfsaidasitens i JOIN nfsaidas n ON n.numtranssaida = i.numtranssaida"
                            " SET i.numnota = n.numnota WHERE i.numtranssaida = ? AND NOT (i.numnota <=> n.numnota)"),
             {numtranssaida});
    // Lines with no series keep NULL; only those that carry one follow the note.
    Db::exec(QStringLiteral("UPDATE nfsaidasitens i JOIN nfsaidas n ON n.numtranssaida = i.numtranssaida"
                            " SET i.serie = n.serie WHERE i.numtranssaida = ? AND i.serie IS NOT NULL"
                            " AND NOT (i.serie <=> n.serie)"),
             {numtranssaida});
    // Comes last, once the note has its final number and series.
    FilaNFe::ChaveSegueNota(numtranssaida);
}

// `grava` refuses a change by throwing RecusaNota, which leaves the transaction before the warning
// appears, so no lock waits on the user. Exceptions of other types pass on to the caller.
bool AlteraNota(qint64 numtranssaida, const std::function<void()> &grava, EnviadaQuando quando)
{
    try {
        Db::emTransacao([&] {
            // Before `grava`, so that nothing is written to a note that is gone or sent.
            TravaNotaParaAlterar(numtranssaida, {}, Db::main(), quando);
            grava();
        });
        return true;
    } catch (const RecusaNota &e) {
        Dialogs::warning(e.mensagem());
        return false;
    }
}
