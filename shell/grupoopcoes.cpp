/*
 * Builds a titled box of exclusive radio buttons whose ids in the button group are their positions
 * in the item list; reading and setting the choice both go through that group.
 */
#include "grupoopcoes.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

GrupoOpcoes::GrupoOpcoes(const char *nome, const QString &titulo, const QStringList &itens, int colunas,
                         QWidget *parent)
    : QGroupBox(titulo, parent), m_grupo(new QButtonGroup(this))
{
    setObjectName(QString::fromLatin1(nome));
    auto *grade = new QGridLayout(this);
    // Rounded up, as items fill column by column: 5 items in 2 columns give 3 rows, and item 4
    // lands in row 1, column 1.
    const int porColuna = (int(itens.size()) + colunas - 1) / std::max(1, colunas);
    for (int i = 0; i < itens.size(); ++i) {
        auto *b = new QRadioButton(itens.at(i), this);
        b->setObjectName(objectName() + QString::number(i));
        m_grupo->addButton(b, i);
        grade->addWidget(b, i % porColuna, i / porColuna);
    }
    if (!itens.isEmpty())
        m_grupo->button(0)->setChecked(true);
    // A choice set by setChecked, as in setItemIndex, does not emit idClicked.
    connect(m_grupo, &QButtonGroup::idClicked, this, &GrupoOpcoes::clicked);
}

int GrupoOpcoes::itemIndex() const
{
    // -1 when no button is checked.
    return m_grupo->checkedId();
}

void GrupoOpcoes::setItemIndex(int indice)
{
    if (indice < 0) {
        // Nothing chosen: an exclusive group cannot uncheck its last button.
        if (QAbstractButton *b = m_grupo->checkedButton()) {
            m_grupo->setExclusive(false);
            b->setChecked(false);
            m_grupo->setExclusive(true);
        }
        return;
    }
    // An index past the last item leaves the choice unchanged.
    if (QAbstractButton *b = m_grupo->button(indice))
        b->setChecked(true);
}

QRadioButton *GrupoOpcoes::botao(int indice) const
{
    return qobject_cast<QRadioButton *>(m_grupo->button(indice));
}

int GrupoOpcoes::quantidade() const
{
    return int(m_grupo->buttons().size());
}
