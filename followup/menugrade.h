#pragma once
#include <QString>

#include <functional>

class GradeLista;
class QAction;
class QMenu;

// The pop-up menu of a list grid, opened by a right click on its rows.
QMenu *MenuDaGrade(GradeLista *grade);
// A named entry of such a menu.
QAction *AcaoDoMenu(QMenu *menu, const char *nome, const QString &texto, std::function<void()> acao);
