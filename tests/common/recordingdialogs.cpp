#include "recordingdialogs.h"

RecordingDialogs::RecordingDialogs() { Dialogs::setHandler(this); }
RecordingDialogs::~RecordingDialogs() { Dialogs::setHandler(nullptr); }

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
