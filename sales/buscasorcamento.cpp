/*
 * Each constructor lets its sales-screen base build the whole dialog, then puts the quote screen's
 * object name and caption over it. Only the order search passes its base something more: the
 * letter of the orders to list.
 */
#include "buscasorcamento.h"

TfrmProcClienteOrcamento::TfrmProcClienteOrcamento(QWidget *owner) : TfrmProcClienteVenda(owner)
{
    setObjectName(QStringLiteral("frmProcClienteOrcamento"));
    setWindowTitle(QStringLiteral("Procura de Cliente"));
}

TfrmPesquisaProdutoOrcamentoQX::TfrmPesquisaProdutoOrcamentoQX(QWidget *owner) : TfrmPesquisaProdutoQX(owner)
{
    setObjectName(QStringLiteral("frmPesquisaProdutoOrcamentoQX"));
    setWindowTitle(QStringLiteral("Pesquisa Produto"));
}

TfrmProcPedOrcamento::TfrmProcPedOrcamento(QWidget *owner) : TfrmProcPedVenda(owner, QStringLiteral("O"))
{
    setObjectName(QStringLiteral("frmProcPedOrcamento"));
    setWindowTitle(QStringLiteral("Localiza Orçamentos"));
}
