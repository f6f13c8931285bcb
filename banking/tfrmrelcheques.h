#pragma once
#include "shell/tfrmrelatoriomodelo.h"

class GradeLista;
class MaskedDateEdit;
class QLabel;

// "Relação de Cheques Devolvidos": the cheques the bank returned in a period
// and still in that state, by customer.
class TfrmDevolucaoCheques : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmDevolucaoCheques(QWidget *owner = nullptr);

    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    QLineEdit *edtCliente = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblTotal = nullptr;

    bool btnPesquisarClick() override;
    void btnImprimirClick() override;
};
