#pragma once
#include "shell/tfrmmodelo.h"

class MaskedDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class SearchList;

// "Inclusão de Vales": a voucher handed to an employee, written with the
// cash leaving the till (a paid payable) in one transaction, and its
// receipt with the amount in words. Vouchers cannot be changed here.
class TfrmInclusaoVale : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmInclusaoVale(QWidget *owner = nullptr);

    SearchList *lista() const { return m_lista; }
    bool incluindo() const { return m_incluindo; }

    QPushButton *btnNovo = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tabDetalhes = nullptr;
    QWidget *tabListagem = nullptr;
    QLabel *lblCodVale = nullptr;
    QLabel *lblDtVale = nullptr;
    QLineEdit *edtCodFunc = nullptr;
    QPushButton *btnPesqFunc = nullptr;
    QLabel *lblNome = nullptr;
    MaskedDateEdit *edtDtVenc = nullptr;
    QLineEdit *edtValor = nullptr;
    QPlainTextEdit *memHistorico = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QTableView *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;

    void btnNovoClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnPesqFuncClick();
    bool edtCodFuncExit();
    void DBGrid1DblClick();
    void ImprimirVale1Click();

private:
    void trava(bool travado);

    SearchList *m_lista = nullptr;
    bool m_incluindo = false;
};

// "Baixa de Vales": the open vouchers; "Quitar" records the repayment (the
// voucher repaid and the cash coming back as a settled receivable, in one
// transaction; a voucher repaid already is refused).
class TfrmBaixaVales : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmBaixaVales(QWidget *owner = nullptr);

    SearchList *lista() const { return m_lista; }

    QPushButton *btnQuitar = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tabListagem = nullptr;
    QWidget *tabDetalhes = nullptr;
    QLabel *lblCodVale = nullptr;
    QLabel *lblCodFunc = nullptr;
    QLabel *lblFuncionario = nullptr;
    QLabel *lblHistorico = nullptr;
    QLabel *lblDtVale = nullptr;
    QLabel *lblDtVenc = nullptr;
    QLabel *lblValor = nullptr;
    QTableView *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;

    void btnQuitarClick();
    void DBGrid1DblClick();

private:
    void mostraAtual();

    // The voucher's value as shown: the repayment books it or nothing.
    double m_valorLido = 0;
    SearchList *m_lista = nullptr;
};
