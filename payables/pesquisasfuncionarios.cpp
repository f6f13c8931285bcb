/*
 * Configures the employee and bank search windows by handing table, key, columns and search column
 * to the inherited dialog, which runs the search. The payroll and employee expense variants set
 * only a name and a caption, because their table and columns come from the till search they derive
 * from.
 */
#include "pesquisasfuncionarios.h"

TfrmPesquisaFuncionarioVale::TfrmPesquisaFuncionarioVale(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmPesquisaFuncionarioVale"));
    setWindowTitle(QStringLiteral("Pesquisar Funcionário"));
    setPrompt(QStringLiteral("Digite o nome de um Funcionário:"));
    setTable(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    addColumn(QStringLiteral("codfunc"), QStringLiteral("Código"));
    addColumn(QStringLiteral("nome"), QStringLiteral("Nome"));
    addSearchColumn(QStringLiteral("nome"));
}

TfrmProcFuncFolha::TfrmProcFuncFolha(QWidget *owner) : TfrmProcFuncCred(owner)
{
    setObjectName(QStringLiteral("frmProcFuncFolha"));
    setWindowTitle(QStringLiteral("Procura de Funcionário"));
}

TfrmProcFunc1::TfrmProcFunc1(QWidget *owner) : TfrmProcFuncFolha(owner)
{
    // The base constructors have already run, so these calls replace the name and caption
    // TfrmProcFuncFolha set; the search itself stays as inherited.
    setObjectName(QStringLiteral("frmProcFunc1"));
    setWindowTitle(QStringLiteral("Procura Funcionário"));
}

TfrmProcBanco10::TfrmProcBanco10(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcBanco10"));
    setWindowTitle(QStringLiteral("Procura Destino"));
    setPrompt(QStringLiteral("Digite o nome do banco desejado:"));
    setTable(QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
    addColumn(QStringLiteral("codbanco"), QStringLiteral("Código"));
    addColumn(QStringLiteral("banco"), QStringLiteral("Banco"));
    addSearchColumn(QStringLiteral("banco"));
}
