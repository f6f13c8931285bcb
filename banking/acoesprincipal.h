#pragma once
#include <QString>

// Runs one of the main window's actions from another screen, as its menu
// entry does, and only while the login holds the action's right (a warning
// says so otherwise). False when there is no main window (nothing opens).
bool ExecutaAcaoPrincipal(const QString &acao);
