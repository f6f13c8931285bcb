#pragma once
#include "shell/gradelista.h"

class MaskedDateEdit;
class QLineEdit;
class QPushButton;

// "Relação de Movimentação de Itens": the items of valid exit invoices and
// of entry notes of a period, of the products whose description begins
// with the typed text.
class TfrmMovItensFiscal : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmMovItensFiscal(QWidget *owner = nullptr);

    MaskedDateEdit *D1 = nullptr;
    MaskedDateEdit *D2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QPushButton *btnSair = nullptr;

    bool Edit1Change();
};
