/*
 * Gives a grid a right-click menu it owns, and adds entries to such a menu.
 */
#include "menugrade.h"

#include "shell/gradelista.h"

#include <QMenu>

QMenu *MenuDaGrade(GradeLista *grade)
{
    auto *menu = new QMenu(grade);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    grade->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal's point is in viewport coordinates, so the viewport, not the grid, must map it to
    // the screen.
    QObject::connect(grade, &QWidget::customContextMenuRequested, menu,
                     [grade, menu](const QPoint &p) { menu->popup(grade->viewport()->mapToGlobal(p)); });
    return menu;
}

QAction *AcaoDoMenu(QMenu *menu, const char *nome, const QString &texto, std::function<void()> acao)
{
    QAction *a = menu->addAction(texto, menu, std::move(acao));
    a->setObjectName(QLatin1String(nome));
    return a;
}
