#pragma once
#include "shell/tfrmmodelo.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Pagamento Parcial de Títulos de Fornecedor": part of one open title paid
// in cash; the rest becomes a new open title with the same due date.
class TfrmBaixaContasPagarParcial : public TfrmModelo
{
    Q_OBJECT
public:
    TfrmBaixaContasPagarParcial(qint64 coddebito, QWidget *owner = nullptr);

    QLabel *lblFantasia = nullptr;
    QLabel *lblRazaoSocial = nullptr;
    QLabel *lblVencimento = nullptr;
    QLabel *lblValor = nullptr;
    QLabel *lblConta = nullptr;
    QLabel *lblTipo = nullptr;
    QLabel *lblHistorico = nullptr;
    QLineEdit *edtValorPago = nullptr;
    QComboBox *cbMoeda = nullptr;
    QComboBox *cbBanco = nullptr;
    QLineEdit *edtHistoricoParcela = nullptr;
    QLineEdit *edtSaldo = nullptr;
    QLabel *lblDtVencimento = nullptr;
    QPushButton *btnProcessar = nullptr;
    QPushButton *btnSair = nullptr;

    void edtValorPagoExit();
    void btnProcessarClick();

    qint64 novoTitulo() const { return m_novo; }

private:
    // The title read (again): its figures shown; false when it is no longer open.
    bool leTitulo(bool comHistorico);

    qint64 m_coddebito;
    double m_valor = 0;   // as shown, two decimals
    qint64 m_fornecedor = 0;   // whose title it showed
    double m_pago = 0;
    qint64 m_novo = 0;
};
