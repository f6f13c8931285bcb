/*
 * Pairs the class names of three dialogs with factories in the screen registry. Each lambda builds
 * a new dialog with the owner it is given, so registering a screen does not itself construct one.
 */
#include "telasatalho.h"

#include "screenregistry.h"
#include "tfrmcalculatroco.h"
#include "tfrmconsultaprodutos.h"
#include "tfrmnomenclatura.h"

void RegistraTelasAtalho()
{
    ScreenRegistry::add(QStringLiteral("TfrmConsultaProdutos"),
                        [](QWidget *owner) -> QDialog * { return new TfrmConsultaProdutos(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmNomenclatura"),
                        [](QWidget *owner) -> QDialog * { return new TfrmNomenclatura(owner); });
    ScreenRegistry::add(QStringLiteral("TfrmCalculaTroco"),
                        [](QWidget *owner) -> QDialog * { return new TfrmCalculaTroco(owner); });
}
