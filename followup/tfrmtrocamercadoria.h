#pragma once
#include "shell/tfrmmodelo.h"

#include <functional>

class GradeLista;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// "Troca de Mercadoria": goods of a billed order come back against a credit
// for the customer; processing writes the credit and brings the goods back
// into stock together.
class TfrmTrocaMercadoria : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmTrocaMercadoria(QWidget *owner = nullptr);

    QPushButton *btnNovo = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QLineEdit *edtPedido = nullptr;
    QLabel *lblValor = nullptr;
    QLabel *lblCliente = nullptr;
    QLabel *lblEndereco = nullptr;
    QLabel *lblCidade = nullptr;
    GradeLista *dbgItensPedido = nullptr;
    GradeLista *dbgDevolvidos = nullptr;
    QLabel *lblTotal = nullptr;

    // The input box of "Devolver este item" (tests answer it).
    std::function<QString(const QString &titulo, const QString &pergunta)> pede;

    void btnNovoClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void edtPedidoExit();
    void DevolverItemClick();
    void ExcluirItemClick();

    qint64 codTroca() const { return m_codTroca; }

private:
    void botoesAbertos(bool aberta);
    void atualizaDevolvidos();
    void limpaPedido();
    qint64 m_codTroca = 0;
    qint64 m_numped = 0;
};
