/*
 * Fills a group box with radio buttons whose id in the group is their position in the titles, so a
 * choice can be read back as an index.
 */
#include "gruporadios.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QGridLayout>
#include <QRadioButton>

QButtonGroup *GrupoDeRadios(QGroupBox *caixa, const QStringList &titulos, const QString &prefixo, int marcado,
                            int porLinha)
{
    auto *lay = new QGridLayout(caixa);
    lay->setContentsMargins(4, 2, 4, 2);
    auto *g = new QButtonGroup(caixa);
    for (int i = 0; i < titulos.size(); ++i) {
        auto *b = new QRadioButton(titulos.at(i), caixa);
        b->setObjectName(prefixo + QString::number(i));
        // With porLinha 3, button 4 lands in row 1, column 1.
        if (porLinha > 0)
            lay->addWidget(b, i / porLinha, i % porLinha);
        else
            lay->addWidget(b, 0, i);
        g->addButton(b, i);
    }
    // An index outside the titles, such as -1, leaves no button checked.
    if (marcado >= 0 && marcado < titulos.size())
        g->button(marcado)->setChecked(true);
    return g;
}
