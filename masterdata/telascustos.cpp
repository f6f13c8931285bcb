/*
 * Puts the factory of the cost form into the screen registry.
 */
#include "telascustos.h"

#include "tfrmcustos.h"

#include "shell/screenregistry.h"

void RegistraTelasCustos()
{
    ScreenRegistry::add(QStringLiteral("TfrmCustos"), [](QWidget *owner) -> QDialog * { return new TfrmCustos(owner); });
}
