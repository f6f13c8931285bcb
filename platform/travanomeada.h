#pragma once
#include "platform/db.h"

#include <QSqlDatabase>
#include <QString>

// A server lock named within the connection's database, held from its
// creation until it goes (or the connection ends): workstations doing the
// same thing take turns instead of meeting halfway.
namespace Db {

class TravaNomeada
{
public:
    // Waits up to `segundos` for the lock; `obtida()` tells whether it came.
    TravaNomeada(QSqlDatabase db, const QString &nome, int segundos) : m_db(db), m_nome(nome)
    {
        m_obtida = scalar(QStringLiteral("SELECT GET_LOCK(CONCAT(DATABASE(), '.', ?), ?)"), {m_nome, segundos}, m_db)
                       .toInt()
                   == 1;
    }
    ~TravaNomeada()
    {
        if (!m_obtida)
            return;
        try {
            scalar(QStringLiteral("SELECT RELEASE_LOCK(CONCAT(DATABASE(), '.', ?))"), {m_nome}, m_db);
        } catch (...) {
            // A lost connection has released it already.
        }
    }
    TravaNomeada(const TravaNomeada &) = delete;
    TravaNomeada &operator=(const TravaNomeada &) = delete;

    bool obtida() const { return m_obtida; }

private:
    QSqlDatabase m_db;
    QString m_nome;
    bool m_obtida = false;
};

} // namespace Db
