/*
 * Keeps a table from class name to factory and runs the screens made from it as modal dialogs.
 * `add` fills the table; `open` looks the name up, creates the dialog, lists it as open while it
 * runs, then unlists and deletes it. `current` reads that second table, so it finds a screen only
 * between those two moments.
 */
#include "screenregistry.h"
#include "gradelista.h"
#include "convencoes.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/janela.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <exception>

namespace ScreenRegistry {

namespace {
// A static inside the function is built on first use, so a registration made during program start
// finds the table ready, whatever the order of the files.
QHash<QString, Factory> &factories()
{
    static QHash<QString, Factory> f;
    return f;
}
QHash<QString, QPointer<QDialog>> &openScreens()
{
    static QHash<QString, QPointer<QDialog>> s;
    return s;
}
std::function<void(const QString &)> g_missingHook;
} // namespace

void add(const QString &className, Factory factory) { factories().insert(className, std::move(factory)); }
bool has(const QString &className) { return factories().contains(className); }

QStringList registered()
{
    QStringList l = factories().keys();
    l.sort();
    return l;
}

void setMissingScreenHook(std::function<void(const QString &)> hook) { g_missingHook = std::move(hook); }

QDialog *current(const QString &className) { return openScreens().value(className).data(); }

int open(const QString &className, QWidget *owner)
{
    const auto it = factories().constFind(className);
    if (it == factories().cend()) {
        if (g_missingHook)
            g_missingHook(className);
        else
            Dialogs::information(QStringLiteral("Esta tela (%1) ainda não está disponível nesta versão do sistema.")
                                     .arg(className),
                                 QStringLiteral("Informação"));
        return 0;
    }
    // Becomes null if the dialog is destroyed while it runs, for instance along with its owner;
    // the delete at the end then does nothing. It is also null when the factory threw, and the
    // result stays 0.
    QPointer<QDialog> dlg;
    int result = 0;
    try {
        dlg = (*it)(owner);
        openScreens().insert(className, dlg);
        // Every screen, whatever its base, keeps its frame on the screen, its
        // choice boxes out of the wheel's way and its grids' columns fitted.
        MantemNaTelaSempre(dlg);
        InstalaConvencoesDasTelas();
        result = dlg->exec();
    } catch (const Db::Error &e) {
        Dialogs::error(e.message());
    } catch (const std::exception &e) {
        Dialogs::error(QString::fromLocal8Bit(e.what()));
    }
    // Unlisted before it is deleted, so `current` no longer returns the screen while its
    // destructor runs.
    openScreens().remove(className);
    delete dlg.data();
    return result;
}

} // namespace ScreenRegistry
