/*
 * Sets up the shared search dialog for suppliers in cadfornec: code, name and trade name are
 * shown, but typed text is matched against fornecedor only.
 */
#include "tfrmpesquisafornecprodut.h"

#include <QLineEdit>
#include <QPushButton>

TfrmPesquisaFornecProdut::TfrmPesquisaFornecProdut(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmPesquisaFornecProdut"));
    setWindowTitle(QStringLiteral("Pesquisa Fornecedores"));
    setPrompt(QStringLiteral("Digite o nome do fornecedor:"));
    setTable(QStringLiteral("cadfornec"), QStringLiteral("codfornec"));
    addColumn(QStringLiteral("codfornec"), QStringLiteral("Código:"));
    addColumn(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor:"));
    addColumn(QStringLiteral("fantasia"), QStringLiteral("Fantasia:"));
    addSearchColumn(QStringLiteral("fornecedor"));

    // Both members point to widgets the base dialog created, so a change through either name
    // affects the same object.
    MaskEdit2 = edtPesquisa;
    MaskEdit2->setObjectName(QStringLiteral("MaskEdit2"));
    SpeedButton3 = btnSair;
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
}
