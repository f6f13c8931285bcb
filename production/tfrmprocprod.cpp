/*
 * Configures the generic SearchDialog for products, and derives a second dialog that differs only
 * in name and caption.
 */
#include "tfrmprocprod.h"

TfrmProcProd::TfrmProcProd(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProcProd"));
    setWindowTitle(QStringLiteral("Procura de Produtos"));
    resize(640, 480);
    setPrompt(QStringLiteral("Digite o nome do produto desejado:"));
    setTable(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    addColumn(QStringLiteral("codprod"), QStringLiteral("Código"));
    addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    addSearchColumn(QStringLiteral("descricao"));
    // COALESCE lets a product with a null revenda through, since '' differs from 'N'; a null
    // materiaprima fails its test and is left out.
    setFilter(QStringLiteral("COALESCE(revenda, '') <> ? AND materiaprima = ?"), {QStringLiteral("N"), QStringLiteral("N")});
}

TfrmProcProdNovo::TfrmProcProdNovo(QWidget *owner) : TfrmProcProd(owner)
{
    setObjectName(QStringLiteral("frmProcProdNovo"));
    setWindowTitle(QStringLiteral("Procura Produtos"));
}
