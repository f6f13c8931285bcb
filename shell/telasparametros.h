#pragma once

class QEvent;
class QObject;

// Registers the parameters and company screens, opened by the actions
// CadParametro and CadEmpresa.
void RegistraTelasParametros();

// True when `event` is the person leaving the field `watched` (Tab, Enter,
// a click elsewhere): when its exit handler runs. A message box or popup
// that takes the focus for a moment is not a leave.
bool SaidaDoCampo(QObject *watched, QEvent *event);
