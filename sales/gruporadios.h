#pragma once
#include <QStringList>

class QButtonGroup;
class QGroupBox;

// The radio buttons of a framed choice ("Filtro:", "Comissão"), one a title
// side by side, numbered from 0 in the group and named `prefixo` + number;
// the first is chosen unless `marcado` says otherwise.
QButtonGroup *GrupoDeRadios(QGroupBox *caixa, const QStringList &titulos, const QString &prefixo, int marcado = 0);
