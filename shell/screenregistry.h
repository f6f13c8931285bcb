#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

// Every screen is known here by its class name ("TfrmCadastroClientes").
// Each subsystem registers its screens at start; the main window's actions,
// the hot keys and other screens open them through `open`.
namespace ScreenRegistry {

using Factory = std::function<QDialog *(QWidget *owner)>;

void add(const QString &className, Factory factory);
bool has(const QString &className);
QStringList registered();

// Creates the screen with `owner`, runs it modally and frees it afterwards,
// also when creating or running it raised an error (which is then shown in
// the standard error box). A screen not built yet opens nothing: a message
// says so. Returns the dialog's result (0 when nothing opened).
int open(const QString &className, QWidget *owner);

// The open instance of a screen (the screen's "global variable"), or nullptr.
QDialog *current(const QString &className);

// Called by `open` instead of showing a message for an unregistered screen
// (tests record what was asked for). nullptr restores the message.
void setMissingScreenHook(std::function<void(const QString &)> hook);

} // namespace ScreenRegistry
