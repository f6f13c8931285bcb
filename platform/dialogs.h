#pragma once
#include <QString>

class QWidget;

// Every message box of the program goes through here, so tests can answer
// and record them. Captions default to the system's usual ones.
namespace Dialogs {

enum class Kind { Warning, Question, Information, Error };

class Handler
{
public:
    virtual ~Handler() = default;
    // Returns true for Yes/OK.
    virtual bool show(Kind kind, const QString &caption, const QString &text) = 0;
};

// Installs a handler (nullptr restores the real message boxes).
void setHandler(Handler *handler);
Handler *handler();

void warning(const QString &text, const QString &caption = QStringLiteral("Atenção"));
void information(const QString &text, const QString &caption = QStringLiteral("Informação"));
void error(const QString &text, const QString &caption = QStringLiteral("Erro"));
// Yes/No question; true on Yes.
bool question(const QString &text, const QString &caption = QStringLiteral("Pergunta"));

} // namespace Dialogs
