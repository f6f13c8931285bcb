#pragma once
#include "shell/tfrmmodelo.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Transferencia de Numerários": cash moved from one money account to
// another, one transfer per opening of the screen.
class TfrmTransferenciaNumerarios : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmTransferenciaNumerarios(QWidget *owner = nullptr);

    QLineEdit *edtValor = nullptr;
    QLineEdit *edtOrigem = nullptr;
    QLabel *lblOrigem = nullptr;
    QLineEdit *edtDestino = nullptr;
    QLabel *lblDestino = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QPushButton *btnProcessar = nullptr;
    QPushButton *btnSair = nullptr;

    // The key of the transfer's "D" row; 0 when not written.
    qint64 btnProcessarClick();
    void edtOrigemExit();
    void edtDestinoExit();
};
