#pragma once
#include "shell/gradelista.h"
#include "shell/tfrmmodelo.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

// "Cancelamento de Pedidos": the orders still open to cancelling (not
// billed, or billed and still waiting for their instalment plan) by the
// start of the customer's name; the grid's pop-up "Excluir Pedido" cancels
// the chosen one.
class TfrmCancelPedidos : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmCancelPedidos(QWidget *owner = nullptr);

    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *ExcluirPedido1 = nullptr;
    QPushButton *btnSair = nullptr;

    // Rebuilds the list with the typed name prefix.
    void Edit1Change();
    // Cancels the order of the current row (after the questions).
    void ExcluirPedido1Click();
};
