#pragma once
#include "shell/tfrmmodelo.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Crédito em Dinheiro no Caixa": cash an employee puts into a till or bank
// account, recorded as a receivable line of that employee born settled.
class TfrmCredDinheiroCaixa : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmCredDinheiroCaixa(QWidget *owner = nullptr);

    QPushButton *btnNovo = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QLineEdit *edtCodFunc = nullptr;
    QLabel *lblFuncionario = nullptr;
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QLineEdit *edtConta = nullptr;
    QLabel *lblConta = nullptr;
    QLineEdit *edtBanco = nullptr;
    QLabel *lblBanco = nullptr;

    void btnNovoClick();
    // The stored line's key, 0 when refused.
    qint64 btnSalvarClick();
    void btnCancelarClick();
    void edtCodFuncExit();
    void edtContaExit();
    void edtBancoExit();
    void edtValorExit();

private:
    void setAberto(bool on);
    bool m_aberto = false;
};
