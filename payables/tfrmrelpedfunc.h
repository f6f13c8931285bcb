#pragma once
#include "shell/tfrmmodelo.h"

class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class SearchList;

// "Relação de Pedidos de Funcionários": the orders charged to employees,
// newest first, searched by the start of the employee's name; prints one
// order as a signed two-copy document or the whole list, and cancels an
// order on the day it was typed.
class TfrmRelPedFunc : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmRelPedFunc(QWidget *owner = nullptr);

    SearchList *lista() const { return m_lista; }

    QLineEdit *edtNome = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    QTableView *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;

    void btnImprimirClick();
    void ImprimirPedido1Click();
    void CancelarPedido1Click();

private:
    SearchList *m_lista = nullptr;
};
