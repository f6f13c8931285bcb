#pragma once
#include "shell/searchdialog.h"

// The search dialogs of the returns, the exchange and the agenda. Each hands
// the chosen code to the callback its caller sets (which fills the caller's
// field and runs that field's exit handling) and closes.

// "Procura Cliente" of the guarantee return: customers by name or code.
class TfrmProcCli6 : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcCli6(QWidget *owner = nullptr);
};

// "Procura Itens": the products a guarantee return can take (sold goods,
// no raw material), by description or reference; hands back the reference.
class TfrmProcProd3 : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcProd3(QWidget *owner = nullptr);
};

// "Procura Pedido": billed, counting orders by customer name.
class TfrmProcPedido2 : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcPedido2(QWidget *owner = nullptr);
};

// "Procura Cliente" of the agenda: customers by name or trade name.
class TfrmProcuraCleinteServico : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcuraCleinteServico(QWidget *owner = nullptr);
};

// "Localiza Funcionário": every employee.
class TfrmProcFuncAg : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcFuncAg(QWidget *owner = nullptr);
};
