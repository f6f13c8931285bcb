/*
 * Sets up the shared search dialog over cadprod, searched by description or codfabricante, and
 * passes the chosen product to the goods-entry screen that owns it.
 */
#include "tfrmproduraprodutosnf.h"

#include "tfrmentmercadoria.h"

TfrmProduraProdutosNF::TfrmProduraProdutosNF(QWidget *owner) : SearchDialog(owner)
{
    setObjectName(QStringLiteral("frmProduraProdutosNF"));
    setWindowTitle(QStringLiteral("Procura Produtos"));
    resize(900, 460);
    setPrompt(QStringLiteral("Selecione um dos filtros ao lado para executar a pesquisa:"));
    setTable(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    addColumn(QStringLiteral("codprod"), QStringLiteral("Código"));
    addColumn(QStringLiteral("Referencia"), QStringLiteral("Referência"));
    addColumn(QStringLiteral("codfabricante"), QStringLiteral("Cód. Fabricante"));
    addColumn(QStringLiteral("ean13"), QStringLiteral("Ean 13"));
    addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    addSearchColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    addSearchColumn(QStringLiteral("codfabricante"), QStringLiteral("Cód. Fabricante"));
    // The value is the codprod key from setTable even when the search was made by codfabricante,
    // so ProdutoEscolhido does any change to another kind of code itself. Other owners get no
    // callback here.
    if (auto *entrada = qobject_cast<TfrmEntMercadoria *>(owner))
        setCallback([entrada](const QVariant &codigo) { entrada->ProdutoEscolhido(codigo.toInt()); });
}
