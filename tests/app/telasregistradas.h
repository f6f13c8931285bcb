#pragma once

// What the tests that walk every registered screen share: a fresh schema and
// a logged-in session with every screen registered, and a screen opened as
// its menu action opens it, looked at once it is up, then closed.

#include "app/telas.h"
#include "platform/routines.h"
#include "shell/screenregistry.h"
#include "shell/session.h"
#include "tests/common/testdb.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace TelasRegistradas {

// A fresh schema named `base`, the company and the administrator's session,
// and every screen of the program registered. How many were.
inline qsizetype Prepara(const QString &base)
{
    TestDb::createFresh(base);
    ConfiguraLocalidade();
    Session::CodEmpresa = QStringLiteral("1");
    Session::CodUsuario = QStringLiteral("1");
    Session::NomeUsuario = QStringLiteral("ADMIN");
    RegistraTodasAsTelas();
    DefineBipe([] {});
    return ScreenRegistry::registered().size();
}

// Opens the screen `classe` modally and calls `olha` on it once it is shown
// (and `pronta` says so, where given: a window the window manager still
// places), then closes it. False when the screen never came up (it refused
// to open, saying why in a message box).
inline bool Abre(const QString &classe, const std::function<void(QDialog *)> &olha,
                 const std::function<bool(QDialog *)> &pronta = {})
{
    bool vista = false;
    QTimer vigia;
    vigia.setInterval(10);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!d || !d->isVisible() || d != ScreenRegistry::current(classe))
            return;
        if (pronta && !pronta(d))
            return;
        vigia.stop();
        vista = true;
        olha(d);
        d->reject();
        // A screen whose closing asks first (a document still open) and
        // was answered "Não" is closed without being asked again.
        if (d->isVisible())
            d->QDialog::done(QDialog::Rejected);
    });
    vigia.start();
    ScreenRegistry::open(classe, nullptr);
    vigia.stop();
    return vista;
}

} // namespace TelasRegistradas
