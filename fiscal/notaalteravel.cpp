#include "notaalteravel.h"

#include "chavenfe.h"

#include "platform/dialogs.h"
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

bool NotaEnviada(const QVariant &protocolo, EnviadaQuando quando)
{
    if (!protocolo.isValid() || protocolo.isNull())
        return false;
    return quando == EnviadaQuando::ProtocoloGravado || !protocolo.toString().trimmed().isEmpty();
}

bool NotaDeBloco(const QVariant &bloco)
{
    return bloco.toString() == QLatin1String("S");
}

QSqlRecord TravaNotaParaAlterar(qint64 numtranssaida, const QStringList &colunas, QSqlDatabase db, EnviadaQuando quando)
{
    QStringList lidas{QStringLiteral("ProtocoloNFe")};
    for (const QString &c : colunas)
        lidas << Db::quoted(Db::checkedName(c));
    const auto nota = Db::first(QStringLiteral("SELECT ") + lidas.join(QStringLiteral(", "))
                                    + QStringLiteral(" FROM nfsaidas WHERE numtranssaida = ? FOR UPDATE"),
                                {numtranssaida}, db);
    if (!nota)
        throw RecusaNota(MensagemNotaExcluida());
    if (NotaEnviada(nota->value(0), quando))
        throw RecusaNota(MensagemNotaEnviada());
    return *nota;
}

QSqlRecord TravaLinhaDaNota(qint64 numtranssaida, qint64 numsaidas, const QStringList &colunas, QSqlDatabase db)
{
    QStringList lidas{QStringLiteral("numsaidas")};
    for (const QString &c : colunas)
        lidas << Db::quoted(Db::checkedName(c));
    const auto linha = Db::first(QStringLiteral("SELECT ") + lidas.join(QStringLiteral(", "))
                                     + QStringLiteral(" FROM nfsaidasitens WHERE numsaidas = ? AND numtranssaida = ?"
                                                      " FOR UPDATE"),
                                 {numsaidas, numtranssaida}, db);
    if (!linha)
        throw RecusaNota(MensagemLinhaExcluida());
    return *linha;
}

void CabecalhoDaNotaAlterado(qint64 numtranssaida)
{
    // The readers that join a note's lines by its number (the Fortes export,
    // the stock rebuild, the invoice print, the analyses) find them again.
    Db::exec(QStringLiteral("UPDATE nfsaidasitens i JOIN nfsaidas n ON n.numtranssaida = i.numtranssaida"
                            " SET i.numnota = n.numnota WHERE i.numtranssaida = ? AND NOT (i.numnota <=> n.numnota)"),
             {numtranssaida});
    Db::exec(QStringLiteral("UPDATE nfsaidasitens i JOIN nfsaidas n ON n.numtranssaida = i.numtranssaida"
                            " SET i.serie = n.serie WHERE i.numtranssaida = ? AND i.serie IS NOT NULL"
                            " AND NOT (i.serie <=> n.serie)"),
             {numtranssaida});
    FilaNFe::ChaveSegueNota(numtranssaida);
}

bool AlteraNota(qint64 numtranssaida, const std::function<void()> &grava, EnviadaQuando quando)
{
    try {
        Db::emTransacao([&] {
            TravaNotaParaAlterar(numtranssaida, {}, Db::main(), quando);
            grava();
        });
        return true;
    } catch (const RecusaNota &e) {
        Dialogs::warning(e.mensagem());
        return false;
    }
}
