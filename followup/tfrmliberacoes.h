#pragma once
#include "shell/tfrmmodelo.h"

#include <QDateTime>

class GradeLista;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Liberação de Crédito": lets one order of a customer with arrears or no
// credit left pass the credit checks, with the reason written down.
class TfrmLiberacoes : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmLiberacoes(QWidget *owner = nullptr);

    QLabel *lblUsuario = nullptr;
    QLineEdit *edtPedido = nullptr;
    QLineEdit *edtCodCli = nullptr;
    QPlainTextEdit *memJustificativa = nullptr;
    QLabel *lblCliente = nullptr;
    QLabel *lblEndereco = nullptr;
    QLabel *lblCidade = nullptr;
    QLabel *lblTelefones = nullptr;
    QLabel *lblLimite = nullptr;
    QLabel *lblDisponivel = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;

    void edtPedidoExit();
    void edtCodCliExit();
    void btnOKClick();
    void btnCancelarClick();

protected:
    bool FormKeyDown(QKeyEvent *event) override;

private:
    QDateTime m_aberta;
};
