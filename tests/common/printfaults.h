#pragma once
#include "platform/printcheck.h"
#include "platform/textpage.h"

#include <QStringList>
#include <functional>

// What the print checker finds in the documents `imprime` finishes (runs
// past the page, text over text), each described for a test's failure
// message; empty when the pages are sound.
namespace PrintFaults {

inline QStringList of(const std::function<void()> &imprime)
{
    PrintCheck::setEnabled(true);
    PrintCheck::take();
    imprime();
    QStringList faults;
    for (const PrintFault &f : PrintCheck::take())
        faults << f.describe();
    PrintCheck::setEnabled(false);
    return faults;
}

// The texts a text document writes, each as one write put it on paper
// (whatever its pitch), page after page: what a test reads a figure or a
// name from to see it printed whole.
inline QStringList written(const TextPrinter &doc)
{
    QStringList texts;
    for (const QStringList &page : doc.writtenTexts())
        for (const QString &w : page)
            texts << w.section(QLatin1Char('|'), 3);
    return texts;
}

} // namespace PrintFaults
