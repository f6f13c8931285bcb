#pragma once
#include "shell/tfrmmodelo.h"

class MaskedDateEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Parcelamento de Contas a Pagar": a supplier debt written as a series of
// open titles, each of the typed value, due every so many days or every
// month. Nothing is paid here.
class TfrmParcelamentoCPagar : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmParcelamentoCPagar(QWidget *owner = nullptr);

    QPushButton *btnNovo = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QPushButton *btnProcessar = nullptr;
    QLineEdit *edtCodFornec = nullptr;
    QLabel *lblFornecedor = nullptr;
    QLabel *lblFantasia = nullptr;
    QLineEdit *edtCodConta = nullptr;
    QLabel *lblConta = nullptr;
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtDias = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QLineEdit *edtNota = nullptr;
    QLineEdit *edtDuplicata = nullptr;
    QLineEdit *edtParcelas = nullptr;
    MaskedDateEdit *edtEmissao = nullptr;
    MaskedDateEdit *edtVencimento = nullptr;
    QRadioButton *rbTipoA = nullptr;
    QRadioButton *rbTipoB = nullptr;
    QRadioButton *rbIncluirDias = nullptr;
    QRadioButton *rbIncluirMes = nullptr;
    QComboBox *cbEmpresa = nullptr;
    QLabel *lblEmpresa = nullptr;

    void btnNovoClick();
    void btnCancelarClick();
    void btnProcessarClick();
    void edtCodFornecExit();
    void edtCodContaExit();

private:
    void habilita(bool on);
};
