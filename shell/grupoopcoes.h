#pragma once
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A framed choice of radio buttons laid out in columns ("Tipo:", "Espécie do
// Documento:"): the items are numbered from 0, the first is chosen at start,
// and `clicked` tells which item the person chose (not a change made in code).
class GrupoOpcoes : public QGroupBox
{
    Q_OBJECT
public:
    // The buttons are named `nome` + item number.
    GrupoOpcoes(const char *nome, const QString &titulo, const QStringList &itens, int colunas, QWidget *parent);

    int itemIndex() const;
    // -1 leaves nothing chosen.
    void setItemIndex(int indice);
    QRadioButton *botao(int indice) const;
    int quantidade() const;

Q_SIGNALS:
    void clicked(int indice);

private:
    QButtonGroup *m_grupo;
};
