#include "campos.h"

#include "shell/maskeddateedit.h"

#include <QLabel>

QLabel *Rotulo(QWidget *parent, const char *nome)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

MaskedDateEdit *CampoData(QWidget *parent, const char *nome)
{
    auto *e = new MaskedDateEdit(parent);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}
