#pragma once
#include "shell/tfrmrelatoriomodelo.h"

class MaskedDateEdit;
class QLineEdit;

// "Relação de Movimentação de Itens": the items of valid exit invoices and
// of entry notes of a period, of the products whose description begins
// with the typed text.
class TfrmMovItensFiscal : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmMovItensFiscal(QWidget *owner = nullptr);

    MaskedDateEdit *D1 = nullptr;
    MaskedDateEdit *D2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    GradeLista *DBGrid1 = nullptr;

    // The search runs as the description is typed.
    bool Edit1Change();
    bool btnPesquisarClick() override;
};
