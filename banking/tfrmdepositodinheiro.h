#pragma once
#include "shell/tfrmmodelo.h"

class MaskedDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// "Depósito em Dinheiro": cash taken from a till into a bank account. The
// deposit and its two movement rows are stored together on "Salvar"; a
// deposit being typed that is cancelled or left leaves nothing behind.
class TfrmDepositoDinheiro : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmDepositoDinheiro(QWidget *owner = nullptr);

    QPushButton *btnNovo = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtNumBanco = nullptr;
    QLabel *lblBanco = nullptr;
    QLineEdit *edtAgencia = nullptr;
    QLineEdit *edtContaCorrente = nullptr;
    MaskedDateEdit *edtDtDeposito = nullptr;
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtOrigem = nullptr;
    QLabel *lblOrigem = nullptr;
    QLineEdit *edtDestino = nullptr;
    QLabel *lblDestino = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QLabel *lblCodUsuario = nullptr;
    QLabel *lblUsuario = nullptr;

    void btnNovoClick();
    // The deposit's number; 0 when nothing was stored.
    qint64 btnSalvarClick();
    void btnCancelarClick();
    void edtNumBancoExit();
    void edtOrigemExit();
    void edtDestinoExit();

private:
    void setAberto(bool on);
    bool m_aberto = false;
};
