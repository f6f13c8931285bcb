#include "campos.h"

#include "shell/maskeddateedit.h"

#include <QLabel>
#include <QLineEdit>

QLabel *Rotulo(QWidget *parent, const char *nome)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

QLineEdit *CampoTexto(QWidget *parent, const char *nome, const QString &texto)
{
    auto *e = new QLineEdit(texto, parent);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

MaskedDateEdit *CampoData(QWidget *parent, const char *nome)
{
    auto *e = new MaskedDateEdit(parent);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}
