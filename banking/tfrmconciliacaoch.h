#pragma once
#include "cheques.h"
#include "shell/searchdialog.h"
#include "shell/tfrmmodelo.h"

class GrupoOpcoes;
class QCheckBox;
class QLabel;

// "Conciliação de Cheques": open cheque lines by customer; a double click
// settles the chosen one, its state unchanged.
class TfrmConciliacaoCH : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmConciliacaoCH(QWidget *owner = nullptr);

    SearchList *lista = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    GrupoOpcoes *rgTipo = nullptr;
    QPushButton *btnSair = nullptr;
    QTableView *DBGrid1 = nullptr;

    void Concilia(qint64 codrec);

private:
    void pesquisa();
};

// "Devolucao de Cheques a Cliente": hands one cheque back to a customer.
class TfrmDevolucaoChequeCliente : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmDevolucaoChequeCliente(QWidget *owner = nullptr);

    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnProcessar = nullptr;
    QPushButton *btnSair = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLabel *lblCliente = nullptr;
    QLabel *lblEndereco = nullptr;
    QLabel *lblCidade = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QLabel *lblNumCheque = nullptr;
    QLabel *lblVencimento = nullptr;
    QLabel *lblValor = nullptr;

    void edtCodigoExit();
    void btnPesquisarClick();
    // The cheque chosen in the search; false (with the message) when refused.
    bool EscolheCheque(qint64 codrec);
    void btnProcessarClick();

private:
    bool mostraCliente();
    void limpaCheque();
    std::optional<qint64> m_cheque;
    ChequeMovido m_lido;   // the chosen cheque as shown
    bool m_procurando = false;
};

// "Procura Cliente": the receiving customer.
class TfrmProcCli4 : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcCli4(QWidget *owner = nullptr);
};

// "Pesquisa Cheque": the cheques of one customer.
class TfrmPesquisaCheque : public SearchDialog
{
    Q_OBJECT
public:
    TfrmPesquisaCheque(qint64 codcli, QWidget *owner = nullptr);

    QCheckBox *chkSomenteCheques = nullptr;
    GrupoOpcoes *rgTipo = nullptr;

private:
    void filtra(bool pesquisa = true);
    qint64 m_codcli = 0;
};
