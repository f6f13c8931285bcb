#pragma once
#include "platform/db.h"

#include <QList>
#include <QString>
#include <QVariant>

// A list of keys bound into an "IN (...)" condition: the marks and the
// values, so no key is ever written into the statement's text.
namespace Db {

// "?, ?, ?" for n bound values.
inline QString placeholders(qsizetype n)
{
    QString m;
    m.reserve(n * 3);
    for (qsizetype i = 0; i < n; ++i)
        m += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return m;
}

inline QVariantList values(const QList<qint64> &keys)
{
    QVariantList v;
    v.reserve(keys.size());
    for (qint64 k : keys)
        v << k;
    return v;
}

// Runs `comando`, whose "%1" stands for the list of keys, once for every
// `porComando` keys, so no statement binds more values than the server
// takes; `antes` are bound before each list. Returns the rows changed.
inline int execPorChaves(const QString &comando, const QList<qint64> &chaves, QSqlDatabase db,
                         const QVariantList &antes = {}, qsizetype porComando = 1000)
{
    int feitas = 0;
    for (qsizetype i = 0; i < chaves.size(); i += porComando) {
        const QList<qint64> parte = chaves.mid(i, porComando);
        feitas += exec(comando.arg(placeholders(parte.size())), antes + values(parte), db).numRowsAffected();
    }
    return feitas;
}

} // namespace Db
