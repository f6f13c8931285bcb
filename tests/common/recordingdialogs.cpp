#include "recordingdialogs.h"

RecordingDialogs::RecordingDialogs() : m_previous(Dialogs::handler()) { Dialogs::setHandler(this); }
RecordingDialogs::~RecordingDialogs() { Dialogs::setHandler(m_previous); }

namespace {
// A message box that no test answers would wait forever for a click on an
// offscreen display; it is answered "No" and reported instead.
class UnansweredDialogs : public Dialogs::Handler
{
public:
    bool show(Dialogs::Kind, const QString &caption, const QString &text) override
    {
        qWarning("Unanswered message box in a test: [%s] %s", qPrintable(caption), qPrintable(text));
        return false;
    }
};
} // namespace

void InstallUnansweredDialogsGuard()
{
    static UnansweredDialogs guard;
    if (!Dialogs::handler())
        Dialogs::setHandler(&guard);
}

bool RecordingDialogs::show(Dialogs::Kind kind, const QString &caption, const QString &text)
{
    shown.append({kind, caption, text});
    if (kind != Dialogs::Kind::Question)
        return true;
    return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
}

int RecordingDialogs::count(Dialogs::Kind kind) const
{
    int n = 0;
    for (const auto &s : shown)
        n += s.kind == kind;
    return n;
}

bool RecordingDialogs::contains(const QString &textPart) const
{
    for (const auto &s : shown)
        if (s.text.contains(textPart))
            return true;
    return false;
}
