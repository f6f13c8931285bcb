#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// What a printed page must never do: run past the paper's edge, print one
// text over another (or two figures into one), or cut a text its box cannot
// hold. The text printer
// and the graphic reports can list these faults for a finished document;
// while the collector is on (tests switch it on) every document they finish
// adds its faults here, so one run over all prints can read them. The
// collector never stops a print in the person's hands.
struct PrintFault
{
    QString print;   // the document's title
    int page = 0;    // 1-based
    int line = 0;    // text pages: the line; graphic reports: 0
    int column = 0;  // text pages: the first column involved; graphic reports: 0
    QString text;    // what was printed there
    QString what;    // what is wrong with it

    QString describe() const;
};

namespace PrintCheck {

void setEnabled(bool on);
bool enabled();
// Adds a finished document, its title, its faults and its pages as text
// (only while enabled).
void record(const QString &title, const QList<PrintFault> &faults, const QList<QStringList> &pages = {});
// The faults collected so far, then forgotten (with the documents' titles).
QList<PrintFault> take();
// How many documents were handed to the collector since the last take().
int documents();
// The titles of those documents, in the order they were finished, so a test
// can tell which prints it reached.
QStringList titles();
// Those documents' pages as text, in the same order as titles(), so a test
// can read the figures printed: a text page as the texts written on it
// (TextPrinter::writtenTexts, "line|first column|last column|text"), a
// graphic report's page as its bands (GraphicReport::pageTexts).
QList<QList<QStringList>> pages();

} // namespace PrintCheck
