#pragma once
#include "platform/printcheck.h"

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

} // namespace PrintFaults
