#pragma once
#include <QObject>
#include <functional>

class QWidget;

// Registers the department, section and sub-section registers, the
// department picker and the branch-of-activity register.
void RegistraTelasDepartamento();

// The main window's action `name` in a right-click menu over `area`; nothing
// when the screen was not opened from the main window.
void MenuAcoesPrincipal(QWidget *tela, QWidget *area, const QPoint &pos, const QStringList &acoes);
