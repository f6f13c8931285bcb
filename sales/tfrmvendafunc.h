#pragma once
#include "vendafuncionario.h"

#include "shell/gradelista.h"
#include "shell/searchdialog.h"
#include "shell/tfrmmodelo.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// "Venda Para Funcionários": goods or services an employee takes from the
// shop, charged to him on a voucher due on day 05 of the next month.
class TfrmVendaFunc : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmVendaFunc(QWidget *owner = nullptr);

    qint64 NumPedidoFuncionario = 0;

    QLineEdit *edtCodfunc = nullptr;
    QLabel *lblNomeFunc = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtQt = nullptr;
    QLineEdit *edtPr = nullptr;
    QLineEdit *edtPerDesc = nullptr;
    QLabel *lblDescricao = nullptr;
    QLabel *lblPrecoUnit = nullptr;
    QLabel *lblEstoque = nullptr;
    QLabel *Label8 = nullptr;   // "Pedido: " + number
    QLabel *lblRelogio = nullptr;
    QPushButton *btnIncluir = nullptr;
    QPushButton *btnPesqFunc = nullptr;
    QPushButton *btnPesqProd = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblVlDesconto = nullptr;
    QLabel *lblTotalSemDesc = nullptr;
    QLabel *lblTotalComDesc = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnFinalizar = nullptr;
    QPushButton *btnSair = nullptr;

    void btnNovoClick();
    bool edtCodfuncExit();
    bool edtCodigoExit();
    bool edtQtExit();
    void edtPrExit();
    void btnIncluirClick();
    void btnFinalizarClick();
    void btnCancelarClick();
    void abrePesqFunc();
    void abrePesqProd();

private:
    void habilita(bool aberto);
    void mostraTotais(const TotaisVendaFunc &t);
    double m_precoTabela = 0;
    int m_codfunc = 0;
};

// "Pesquisa de Produtos": goods or services by description.
class TfrmPesqProduto : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmPesqProduto(QWidget *owner = nullptr);
    QButtonGroup *rgTipo = nullptr;   // 0 "Serviços", 1 "Mercadorias"
};

// "Procura Funcionário": employees by name.
class TfrmPesqFuncVend : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmPesqFuncVend(QWidget *owner = nullptr);
};
