/*
 * Finds the main window among the application's top-level widgets and hands the named action to
 * its catalogue, so the calling screen needs no pointer to the window.
 */
#include "acoesprincipal.h"

#include "platform/dialogs.h"
#include "shell/actioncatalog.h"
#include "shell/tfrmpincipal.h"

#include <QAction>
#include <QApplication>

bool ExecutaAcaoPrincipal(const QString &acao)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<TfrmPincipal *>(w); p && p->catalogo()) {
            // An unknown name gets the same warning as a disabled action. Both still return true,
            // which means that a main window was found, not that the action ran.
            QAction *a = p->catalogo()->action(acao);
            if (a && a->isEnabled())
                p->catalogo()->execute(acao);
            else
                Dialogs::warning(QStringLiteral("Você não tem permissão para acessar esta tela."), QStringLiteral("Atenção"));
            return true;
        }
    return false;
}
