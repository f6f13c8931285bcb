#pragma once
#include "shell/tfrmrelatoriomodelo.h"

class MaskedDateEdit;

// "RELAÇÃO DE DEVOLUÇÕES DE GARANTIA": the returns and exchanges of a period
// by customer; prints the lines of the chosen one.
class TfrmRelDevGrarantia : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmRelDevGrarantia(QWidget *owner = nullptr);

    MaskedDateEdit *edtData1 = nullptr;
    MaskedDateEdit *edtData2 = nullptr;
    QLineEdit *edtCliente = nullptr;
    GradeLista *DBGrid1 = nullptr;

    bool btnPesquisarClick() override;
    void btnImprimirClick() override;
};
