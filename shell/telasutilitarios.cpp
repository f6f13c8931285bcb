/*
 * Fills the screen registry with factories for the utility dialogs, keyed by class name. Each one
 * constructs its dialog when called, and the factory of the command window first checks the
 * permission.
 */
#include "telasutilitarios.h"

#include "screenregistry.h"
#include "tfrmbackup.h"
#include "tfrmdolar.h"
#include "tfrmemail.h"
#include "tfrmexecutor.h"
#include "tfrminformes.h"
#include "tfrmtestehardware.h"

#include <stdexcept>


void RegistraTelasUtilitarios()
{
    ScreenRegistry::add(QStringLiteral("TfrmBackup"), [](QWidget *owner) { return new TfrmBackup(owner); });
    // The permission is tested on each call of the factory, not once at registration. A refusal
    // leaves as an exception before the window is constructed, so code calling this factory must
    // be ready to catch it.
    ScreenRegistry::add(QStringLiteral("TfrmExecutor"), [](QWidget *owner) -> QDialog * {
        // Whoever reaches it, only the administrator gets the command window.
        if (!TfrmExecutor::Permitido())
            throw std::runtime_error("Somente o administrador do sistema pode executar comandos.");
        return new TfrmExecutor(owner);
    });
    ScreenRegistry::add(QStringLiteral("TfrmTesteHardware"),
                        [](QWidget *owner) { return new TfrmTesteHardware(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmInformes"), [](QWidget *owner) { return new TfrmInformes(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmDolar"), [](QWidget *owner) { return new TfrmDolar(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmEmail"), [](QWidget *owner) { return new TfrmEmail(owner); });
}
