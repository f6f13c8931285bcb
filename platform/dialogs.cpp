#include "dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace Dialogs {

namespace {
Handler *g_handler = nullptr;

bool showBox(Kind kind, const QString &caption, const QString &text)
{
    if (g_handler)
        return g_handler->show(kind, caption, text);
    QWidget *parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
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
