/*
 * Sets up the shared search dialog for caddepartamento, with coddepto as the key, two columns
 * shown and the typed text matched against the department name.
 */
#include "tfrmpesqdepto.h"

TfrmPesqDepto::TfrmPesqDepto(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmPesqDepto"));
    setWindowTitle(QStringLiteral("Pesquisa Departamento"));
    setPrompt(QStringLiteral("Digite o Departamento Desejado"));
    setTable(QStringLiteral("caddepartamento"), QStringLiteral("coddepto"));
    addColumn(QStringLiteral("coddepto"), QStringLiteral("Código"));
    addColumn(QStringLiteral("departamento"), QStringLiteral("Departamento"));
    addSearchColumn(QStringLiteral("departamento"));
}
