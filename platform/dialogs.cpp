#include "dialogs.h"
#include "janelaprogresso.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace Dialogs {

namespace {
Handler *g_handler = nullptr;

// A closed box hands the keyboard back to the window it was shown over at
// once. Left to the window system, that window is made active again only
// some time later (on some displays never): the field a screen focuses
// right after the answer ("Novo" asking for the kind of customer, an exit
// asking to correct a document) would not have the focus yet, and what the
// person types at once would go nowhere.
class DevolveJanela
{
public:
    explicit DevolveJanela(QWidget *janela) : m_janela(janela) {}
    ~DevolveJanela()
    {
        if (!m_janela || !m_janela->isVisible() || QApplication::activeWindow() == m_janela)
            return;
        // Another modal window opened meanwhile keeps the keyboard.
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != m_janela)
            return;
        m_janela->activateWindow();
        QApplication::setActiveWindow(m_janela);
    }

private:
    QPointer<QWidget> m_janela;
};

bool showBox(Kind kind, const QString &caption, const QString &text)
{
    // A wait box never covers the question: out of sight before the box
    // chooses its parent, back at its work's next step.
    const AfastaEsperas afasta;
    if (g_handler)
        return g_handler->show(kind, caption, text);
    QWidget *parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    const DevolveJanela devolve(parent ? parent->window() : nullptr);
    switch (kind) {
    case Kind::Warning:
        QMessageBox::warning(parent, caption, text);
        return true;
    case Kind::Information:
        QMessageBox::information(parent, caption, text);
        return true;
    case Kind::Error:
        QMessageBox::critical(parent, caption, text);
        return true;
    case Kind::Question:
        return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    }
    return false;
}
} // namespace

void setHandler(Handler *handler) { g_handler = handler; }
Handler *handler() { return g_handler; }
void warning(const QString &text, const QString &caption) { showBox(Kind::Warning, caption, text); }
void information(const QString &text, const QString &caption) { showBox(Kind::Information, caption, text); }
void error(const QString &text, const QString &caption) { showBox(Kind::Error, caption, text); }
bool question(const QString &text, const QString &caption) { return showBox(Kind::Question, caption, text); }

} // namespace Dialogs
