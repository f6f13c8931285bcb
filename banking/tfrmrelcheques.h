#pragma once
#include "shell/tfrmrelatoriomodelo.h"

class GradeLista;
class MaskedDateEdit;
class QLabel;

// "Relação de Cheques Devolvidos": the cheques the bank returned in a period
// and still in that state, by customer.
class TfrmDevolucaoCheques : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmDevolucaoCheques(QWidget *owner = nullptr);

    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    QLineEdit *edtCliente = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblTotal = nullptr;

    bool btnPesquisarClick() override;
    void btnImprimirClick() override;
};

#include "lotecheques.h"

class QCheckBox;

// "Relatório de Depósitos de Cheques" and "Relação de Custódias": the
// cheques still in the deposits or custody batches of a period, optionally
// of one bank.
class TfrmRelLoteCheques : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    TfrmRelLoteCheques(TipoLote tipo, QWidget *owner = nullptr);

    MaskedDateEdit *dt1 = nullptr;
    MaskedDateEdit *dt2 = nullptr;
    QCheckBox *chkBanco = nullptr;
    QLineEdit *edtBanco = nullptr;
    QLabel *lblBanco = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblTotal = nullptr;

    bool btnPesquisarClick() override;
    void btnImprimirClick() override;

private:
    TipoLote m_tipo;
};

class TfrmRelDepositoCH : public TfrmRelLoteCheques
{
    Q_OBJECT
public:
    explicit TfrmRelDepositoCH(QWidget *owner = nullptr) : TfrmRelLoteCheques(TipoLote::Deposito, owner) {}
};

class TfrmRelCustodia : public TfrmRelLoteCheques
{
    Q_OBJECT
public:
    explicit TfrmRelCustodia(QWidget *owner = nullptr) : TfrmRelLoteCheques(TipoLote::Custodia, owner) {}
};

#include "shell/searchdialog.h"

// "Relação de cheques usados para pagamento de fornecedores": paid supplier
// titles of a cheque kind, by supplier; a line opens its payment.
class TfrmRelChequesPagFornece : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmRelChequesPagFornece(QWidget *owner = nullptr);

    SearchList *lista = nullptr;
    QLineEdit *edtFornecedor = nullptr;
    QPushButton *btnSair = nullptr;
    QTableView *DBGrid1 = nullptr;

    void AbrePagamento(qint64 coddebito);

protected:
    void showEvent(QShowEvent *event) override;
    // Enter on a line opens its payment, as a double click does (the form
    // would move to the next field instead).
    bool FormKeyDown(QKeyEvent *event) override;

private:
    bool m_carregada = false;
};

// "Relação de Cheques": the titles settled in one payment and the cheques
// and cash that paid them.
class TfrmRelCHPagamento : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmRelCHPagamento(qint64 coddebito, QWidget *owner = nullptr);

    GradeLista *DBGrid1 = nullptr;   // titles
    GradeLista *DBGrid2 = nullptr;   // cheques and cash

    bool btnPesquisarClick() override;
    void btnImprimirClick() override;

private:
    qint64 m_coddebito;
};
