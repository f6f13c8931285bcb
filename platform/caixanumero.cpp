#include "caixanumero.h"

#include <QLineEdit>

void DeclaraCampoTexto(QLineEdit *edit)
{
    edit->setProperty("zCampoTexto", true);
}
