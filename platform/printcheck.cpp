/*
 * Gathers the faults, titles and page texts of finished documents in one collector shared by the
 * whole process. Each access takes its mutex, so threads may record and read at once. Documents
 * are kept only while the collector is on, and take empties it without switching it off.
 */
#include "platform/printcheck.h"

#include <QMutex>

namespace {

struct Collector
{
    QMutex mutex;
    bool on = false;
    QStringList titles;
    QList<QList<QStringList>> pages;
    QList<PrintFault> faults;
};

Collector &collector()
{
    static Collector c;
    return c;
}

} // namespace

QString PrintFault::describe() const
{
    QString where = QStringLiteral("\"%1\" página %2").arg(print).arg(page);
    // Graphic reports leave line at 0, so their text goes straight from the page to the fault.
    if (line > 0)
        where += QStringLiteral(" linha %1 coluna %2").arg(line).arg(column);
    return where + QStringLiteral(": ") + what + QStringLiteral(": \"") + text + QLatin1Char('"');
}

void PrintCheck::setEnabled(bool on)
{
    QMutexLocker lock(&collector().mutex);
    collector().on = on;
}

bool PrintCheck::enabled()
{
    QMutexLocker lock(&collector().mutex);
    return collector().on;
}

void PrintCheck::record(const QString &title, const QList<PrintFault> &faults, const QList<QStringList> &pages)
{
    QMutexLocker lock(&collector().mutex);
    // Read directly, since enabled() would lock the same mutex again and block forever.
    if (!collector().on)
        return;
    collector().titles << title;
    // One entry per document, even with no pages or faults, keeps this list in step with titles;
    // the faults are joined into one flat list.
    collector().pages << pages;
    collector().faults += faults;
}

QList<PrintFault> PrintCheck::take()
{
    QMutexLocker lock(&collector().mutex);
    // Titles and pages are dropped here, so read them before calling take.
    collector().titles.clear();
    collector().pages.clear();
    return std::exchange(collector().faults, {});
}

int PrintCheck::documents()
{
    QMutexLocker lock(&collector().mutex);
    return int(collector().titles.size());
}

QStringList PrintCheck::titles()
{
    QMutexLocker lock(&collector().mutex);
    return collector().titles;
}

QList<QList<QStringList>> PrintCheck::pages()
{
    QMutexLocker lock(&collector().mutex);
    return collector().pages;
}
