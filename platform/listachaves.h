#pragma once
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

} // namespace Db
