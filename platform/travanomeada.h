#pragma once
#include "platform/db.h"

#include <QSqlDatabase>
#include <QString>

// A turn named within the database, held from its creation until the
// transaction it was taken in ends: workstations doing the same thing take
// turns instead of meeting halfway.
//
// It is the row of that name in `trava`, written (not only locked) so that
// on a cluster of servers, where a row lock taken on one node does not stop
// a writer on another, two turns taken at once on two nodes conflict at
// commit and one of them runs again (Db::emTransacao).
namespace Db {

class TravaNomeada
{
public:
    // Must be taken inside an open transaction. Waits up to `segundos` for
    // a turn held elsewhere; `obtida()` tells whether it came.
    TravaNomeada(QSqlDatabase db, const QString &nome, int segundos);
    TravaNomeada(const TravaNomeada &) = delete;
    TravaNomeada &operator=(const TravaNomeada &) = delete;

    bool obtida() const { return m_obtida; }

private:
    bool m_obtida = false;
};

} // namespace Db
