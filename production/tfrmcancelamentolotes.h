#pragma once
#include "shell/gradelista.h"

class QPushButton;

// Cancellation of open loads (no production order, not closed): the load is
// deleted and its orders are left without a load, all at once.
class TfrmCancelamentoLotes : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmCancelamentoLotes(QWidget *owner = nullptr);

    void Atualiza();
    void CancelarLote();

    GradeLista *grdLotes = nullptr;
    QPushButton *btnSair = nullptr;
};
