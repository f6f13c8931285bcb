#pragma once
#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QTime>

// The workstation clock as the program reads it. Tests fix it; nothing here
// ever changes the machine's clock unless the setting clock/sync_from_server
// is on.
namespace Clock {

QDateTime now();
QDate today();
QTime time();

void setFixed(const QDateTime &dt);   // tests
void clearFixed();

// Sets the workstation's clock from the server's, to the second, when the
// setting allows it. Returns true when the clock was set; a refusal by the
// operating system is ignored (returns false).
bool AcertaRelogioPeloServidor(QSqlDatabase db);

} // namespace Clock
