#pragma once
#include "shell/tfrmmodelo.h"

#include <QString>

class GradeLista;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// Prints the lines of one return or exchange ("Relação de Troca"), the head
// naming its customer: shared by the return screen and the returns list.
void ImprimeRelacaoTroca(qint64 codTroca, qint64 codcli, const QString &cliente);

// "Devolução de Mercadorias em Garantia": goods bought in the last 365 days
// taken back under guarantee, line by line, never beyond what was sold.
class TfrmDevolucaoMercGarantia : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmDevolucaoMercGarantia(QWidget *owner = nullptr);

    QPushButton *btnInserir = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnSair = nullptr;
    QLineEdit *edtCodCli = nullptr;
    QLabel *lblCliente = nullptr;
    QLineEdit *edtCod = nullptr;
    QLabel *lblProduto = nullptr;
    QLabel *imgProduto = nullptr;
    QLabel *lblFoto = nullptr;
    QLineEdit *edtApartir = nullptr;
    GradeLista *dbgVendidos = nullptr;
    QFrame *pnlQuantidade = nullptr;
    QLabel *lblPedidoQt = nullptr;
    QLabel *lblProdutoQt = nullptr;
    QLineEdit *edtQuantidade = nullptr;
    QPushButton *btnTrocar = nullptr;
    GradeLista *dbgItens = nullptr;
    QLabel *lblTotal = nullptr;

    void btnInserirClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnImprimirClick();
    void btnPesquisarClick();
    void edtCodCliExit();
    void edtCodExit();
    void dbgVendidosEscolhe();
    void btnTrocarClick();
    void ExcluirItemClick();

    qint64 codTroca() const { return m_codTroca; }

protected:
    bool FormKeyDown(QKeyEvent *event) override;

private:
    void botoesAbertos(bool aberta);
    void escondeQuantidade();
    void atualizaVendidos();
    void atualizaItens();
    void mostraFoto(const QString &referencia);
    qint64 m_codTroca = 0;
    int m_codprod = 0;
    bool m_clienteFixo = false;
};
