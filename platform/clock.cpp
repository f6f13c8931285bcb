/*
 * Gives the program its time, either the real clock or a fixed moment, and can set the machine's
 * clock from the database server. today() and time() go through now(), so one fixed value governs
 * all three.
 */
#include "clock.h"
#include "db.h"
#include "settings.h"

#include <ctime>
#include <optional>

namespace Clock {

static std::optional<QDateTime> g_fixed;

QDateTime now() { return g_fixed ? *g_fixed : QDateTime::currentDateTime(); }
QDate today() { return now().date(); }
QTime time() { return now().time(); }
void setFixed(const QDateTime &dt) { g_fixed = dt; }
void clearFixed() { g_fixed.reset(); }

bool AcertaRelogioPeloServidor(QSqlDatabase db)
{
    if (!Settings::instance().syncClockFromServer())
        return false;
    const auto row = Db::first(QStringLiteral("Select Current_Time,Current_date"), {}, db);
    if (!row)
        return false;
    // Column 1 is the date and column 0 the time; together they are read as local time of this
    // workstation.
    const QDateTime server(row->value(1).toDate(), row->value(0).toTime());
    if (!server.isValid())
        return false;
    struct timespec ts;
    ts.tv_sec = server.toSecsSinceEpoch();
    ts.tv_nsec = 0;
    return clock_settime(CLOCK_REALTIME, &ts) == 0;
}

} // namespace Clock
