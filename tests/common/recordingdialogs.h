#pragma once
#include "platform/dialogs.h"

#include <QList>
#include <QString>

// Answers message boxes in tests and records what was shown. Installed for
// its lifetime; the handler it replaced comes back afterwards.
class RecordingDialogs : public Dialogs::Handler
{
public:
    struct Shown
    {
        Dialogs::Kind kind;
        QString caption;
        QString text;
    };

    RecordingDialogs();
    ~RecordingDialogs() override;

    bool show(Dialogs::Kind kind, const QString &caption, const QString &text) override;

    // Answers for the next questions, in order; once used up, questions get `defaultAnswer`.
    QList<bool> answers;
    bool defaultAnswer = true;
    QList<Shown> shown;

    int count(Dialogs::Kind kind) const;
    bool contains(const QString &textPart) const;
    QString last() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear() { shown.clear(); }

private:
    Dialogs::Handler *m_previous = nullptr;
};

// Installed by TestDb::createFresh: a message box shown outside any
// RecordingDialogs is answered "No" with a warning instead of hanging the run.
void InstallUnansweredDialogsGuard();
