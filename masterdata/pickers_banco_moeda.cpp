/*
 * Sets up two search dialogs entirely in their constructors, giving each a window title, a prompt,
 * a table with its code column, the columns to show and the columns to search by. Neither
 * constructor runs a query or handles a choice; that is left to the SearchDialog base.
 */
#include "pickers_banco_moeda.h"

TfrmProcBanco4::TfrmProcBanco4(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcBanco4"));
    setWindowTitle(QStringLiteral("Procura Banco/Caixa"));
    setPrompt(QStringLiteral("Digite o nome do banco desejado:"));
    setTable(QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
    addColumn(QStringLiteral("codbanco"), QStringLiteral("Código"), QStringLiteral("000"));
    addColumn(QStringLiteral("banco"), QStringLiteral("Banco"));
    addSearchColumn(QStringLiteral("banco"));
}

TfrmProcFornecedor2::TfrmProcFornecedor2(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcFornecedor2"));
    setWindowTitle(QStringLiteral("Procura Fornecedor"));
    setPrompt(QStringLiteral("Digite a Razão Social do fornecedor:"));
    setTable(QStringLiteral("cadfornec"), QStringLiteral("codfornec"));
    addColumn(QStringLiteral("cgc"), QStringLiteral("CNPJ"));
    addColumn(QStringLiteral("codfornec"), QStringLiteral("Código"));
    addColumn(QStringLiteral("fornecedor"), QStringLiteral("Razão Social"));
    addColumn(QStringLiteral("fantasia"), QStringLiteral("Nome Fantasia"));
    // Each search column here brings its own title and prompt. This first prompt repeats the text
    // passed to setPrompt above, so a change of wording has to be made in both places.
    addSearchColumn(QStringLiteral("fornecedor"), QStringLiteral("Razão Social"),
                    QStringLiteral("Digite a Razão Social do fornecedor:"));
    addSearchColumn(QStringLiteral("fantasia"), QStringLiteral("Fantasia"),
                    QStringLiteral("Digite o Nome Fantasia do fornecedor:"));
    addSearchColumn(QStringLiteral("cgc"), QStringLiteral("CNPJ"), QStringLiteral("Digite o CNPJ do fornecedor:"));
}
