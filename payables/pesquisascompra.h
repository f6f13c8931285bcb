#pragma once
#include "shell/searchdialog.h"

class MaskedDateEdit;

// The searches of the purchase-order entry. Each hands the chosen code to
// its callback.

// "Pesquisa por Fornecedor": suppliers by the start of their name.
class TfrmPesquisaFornecedor : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmPesquisaFornecedor(QWidget *owner = nullptr);
};

// "Pesquisa Produto": products by the start of their description; the code
// handed back is the product's `codprod`.
class TfrmPesquisaProdPedidoCOmpra : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmPesquisaProdPedidoCOmpra(QWidget *owner = nullptr);
};

// "Pesquisa Pedido de Compra": the orders of a period (the last 30 days at
// opening) by the start of the supplier's name, newest first; the code
// handed back is the order's number.
class TfrmPesquisaPedidoCompra : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmPesquisaPedidoCompra(QWidget *owner = nullptr);

    MaskedDateEdit *edtDtIni = nullptr;
    MaskedDateEdit *edtDtFim = nullptr;

    // Leaving a date box: the period is read again (an invalid date is
    // refused with a message and the list is left as it was).
    void aplicaPeriodo();
};
