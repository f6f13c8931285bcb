/*
 * Configures the generic SearchDialog for employees: the table with its key, the columns shown and
 * the one column searched.
 */
#include "tfrmprocfunc2.h"

TfrmProcFunc2::TfrmProcFunc2(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcFunc2"));
    setWindowTitle(QStringLiteral("Procura de Funcionário"));
    resize(640, 480);
    setPrompt(QStringLiteral("Digite o nome do(a) funcionário(a) desejado(a):"));
    setTable(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    addColumn(QStringLiteral("codfunc"), QStringLiteral("Código"));
    addColumn(QStringLiteral("nome"), QStringLiteral("Nome"));
    addColumn(QStringLiteral("Apelido"), QStringLiteral("Apelido"));
    // Typed text is compared with nome alone; Apelido is displayed but not searched.
    addSearchColumn(QStringLiteral("nome"));
}
