/*
 * Registers two order views and keeps the one order number, 0 until set, that both factories read
 * at the moment a view is created.
 */
#include "telascredito.h"

#include "tfrmpedidoconsulta.h"

#include "shell/screenregistry.h"

qint64 &NumPedConsulta()
{
    static qint64 numped = 0;
    return numped;
}

void RegistraTelasCredito()
{
    ScreenRegistry::add(QStringLiteral("TfrmPedidoConsulta"),
                        [](QWidget *owner) -> QDialog * { return new TfrmPedidoConsulta(NumPedConsulta(), owner); });
    ScreenRegistry::add(QStringLiteral("TfrmPedidoConsulta2"),
                        [](QWidget *owner) -> QDialog * { return new TfrmPedidoConsulta2(NumPedConsulta(), owner); });
}
