#include "telasparametros.h"

#include "screenregistry.h"
#include "tfrmcadastroempresa.h"
#include "tfrmparametros.h"

#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

void RegistraTelasParametros()
{
    ScreenRegistry::add(QStringLiteral("TfrmParametros"), [](QWidget *owner) { return new TfrmParametros(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmCadastroEmpresa"),
                        [](QWidget *owner) { return new TfrmCadastroEmpresa(owner); });
}

bool SaidaDoCampo(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    return w && w->isEnabled();
}
