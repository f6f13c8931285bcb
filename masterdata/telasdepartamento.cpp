/*
 * Registers five master-data dialogs under their class names and offers main-window actions in a
 * context menu. The menu helper climbs from a screen to the main window and borrows actions from
 * its catalogue, so they behave as they do there.
 */
#include "telasdepartamento.h"

#include "tfrmcadastrodepartamento.h"
#include "tfrmcadramosativ.h"
#include "tfrmcadsecao.h"
#include "tfrmcadsubsecao.h"
#include "tfrmpesqdepto.h"

#include "shell/actioncatalog.h"
#include "shell/screenregistry.h"
#include "shell/tfrmpincipal.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

void RegistraTelasDepartamento()
{
    ScreenRegistry::add(QStringLiteral("TfrmCadastroDepartamento"),
                        [](QWidget *owner) -> QDialog * { return new TfrmCadastroDepartamento(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmCadSecao"),
                        [](QWidget *owner) -> QDialog * { return new TfrmCadSecao(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmCadSubSecao"),
                        [](QWidget *owner) -> QDialog * { return new TfrmCadSubSecao(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmPesqDepto"),
                        [](QWidget *owner) -> QDialog * { return new TfrmPesqDepto(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmCadRamosAtiv"),
                        [](QWidget *owner) -> QDialog * { return new TfrmCadRamosAtiv(owner); });
}

void MenuAcoesPrincipal(QWidget *tela, QWidget *area, const QPoint &pos, const QStringList &acoes)
{
    TfrmPincipal *principal = nullptr;
    // Starts at the parent and stops at the first main window; reaching the top without one leaves
    // the pointer null, and no menu appears.
    for (QWidget *w = tela->parentWidget(); w && !principal; w = w->parentWidget())
        principal = qobject_cast<TfrmPincipal *>(w);
    if (!principal || !principal->catalogo())
        return;
    QMenu menu(tela);
    // A name the catalogue does not know is skipped.
    for (const QString &nome : acoes)
        if (QAction *a = principal->catalogo()->action(nome))
            menu.addAction(a);
    // `pos` is relative to `area`, so it is mapped to the screen.
    if (!menu.isEmpty())
        menu.exec(area->mapToGlobal(pos));
}
