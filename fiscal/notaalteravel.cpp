#include "notaalteravel.h"

QString MensagemNotaEnviada()
{
    return QStringLiteral("Esta nota é NFe e foi enviada para a SEFAZ não posso permitir alterá-la. Nada foi gravado.");
}

QString MensagemNotaExcluida()
{
    return QStringLiteral("Esta nota não existe mais: foi excluída em outra estação. Nada foi gravado.");
}

bool NotaEnviada(const QVariant &protocolo)
{
    return protocolo.isValid() && !protocolo.isNull();
}

QSqlRecord TravaNotaParaAlterar(qint64 numtranssaida, const QStringList &colunas, QSqlDatabase db)
{
    QStringList lidas{QStringLiteral("ProtocoloNFe")};
    for (const QString &c : colunas)
        lidas << Db::quoted(Db::checkedName(c));
    const auto nota = Db::first(QStringLiteral("SELECT ") + lidas.join(QStringLiteral(", "))
                                    + QStringLiteral(" FROM nfsaidas WHERE numtranssaida = ? FOR UPDATE"),
                                {numtranssaida}, db);
    if (!nota)
        throw RecusaNota(MensagemNotaExcluida());
    if (NotaEnviada(nota->value(0)))
        throw RecusaNota(MensagemNotaEnviada());
    return *nota;
}
