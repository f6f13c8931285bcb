#pragma once
#include <QStringList>

class QButtonGroup;
class QGroupBox;

// The radio buttons of a framed choice ("Filtro:", "Comissão"), one a title
// side by side, numbered from 0 in the group and named `prefixo` + number;
// the first is chosen unless `marcado` says otherwise. With `porLinha` above
// 0 the buttons go on in a new row after that many (a long list fits the
// screen's width).
QButtonGroup *GrupoDeRadios(QGroupBox *caixa, const QStringList &titulos, const QString &prefixo, int marcado = 0,
                            int porLinha = 0);
