#pragma once
#include "shell/tfrmmodelo.h"
#include "pesquisaspagar.h"

class MaskedDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// "Procura Conta Gerencial" of the travel expense and of the employee expense.
class TfrmProcConta2 : public TfrmProcConta
{
    Q_OBJECT
public:
    explicit TfrmProcConta2(QWidget *owner = nullptr);
};
class TfrmProcConta1 : public TfrmProcConta
{
    Q_OBJECT
public:
    explicit TfrmProcConta1(QWidget *owner = nullptr);
};

// What the two travel screens share: an expense of the current load's trip,
// paid in cash as it is written (one paid payable). "Sair" ends the current
// load for every screen.
class TelaDespesaViagem : public TfrmModelo
{
    Q_OBJECT
public:
    QPushButton *btnNovo = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tabLancamento = nullptr;
    QLabel *lblLote = nullptr;
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtHistorico = nullptr;
    MaskedDateEdit *edtDtLancamento = nullptr;

    void btnNovoClick();
    void btnCancelarClick();
    void btnSairClick();
    void btnSalvarClick();

protected:
    TelaDespesaViagem(QWidget *owner, const char *nome, const QString &titulo, const QString &rotuloLote);
    void trava(bool travado);
    // The parameter account this screen needs (0: none) and the message
    // shown without it.
    virtual int contaParametro() const = 0;
    virtual QString semConta() const = 0;
    // Writes the expense; false (after a message) when refused.
    virtual bool grava(double valor, const QDate &data) = 0;
    virtual QList<QWidget *> campos() const;
    QWidget *m_pagina = nullptr;
};

// "Lançamento  de Despesas de Viagem".
class TfrmLancContaPagarLote : public TelaDespesaViagem
{
    Q_OBJECT
public:
    explicit TfrmLancContaPagarLote(QWidget *owner = nullptr);

    QLineEdit *edtCodConta = nullptr;
    QLabel *lblConta = nullptr;

    void edtCodContaExit();

protected:
    int contaParametro() const override;
    QString semConta() const override;
    bool grava(double valor, const QDate &data) override;
    QList<QWidget *> campos() const override;
};

// "Lançamento de Vales de Viagens": cash handed to the load's seller.
class TfrmLancValesViagem : public TelaDespesaViagem
{
    Q_OBJECT
public:
    explicit TfrmLancValesViagem(QWidget *owner = nullptr);

protected:
    int contaParametro() const override;
    QString semConta() const override;
    bool grava(double valor, const QDate &data) override;

private:
    int m_codfunc = 0;
    QString m_apelido;
};

// "Despesa de Funcionários": an expense paid to an employee from a till or
// bank account, today.
class TfrmDespesasFuncionarios : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmDespesasFuncionarios(QWidget *owner = nullptr);

    QPushButton *btnNovo = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QLineEdit *edtCodFunc = nullptr;
    QLabel *lblNome = nullptr;
    QLabel *lblApelido = nullptr;
    QLineEdit *edtCodConta = nullptr;
    QLabel *lblConta = nullptr;
    QLineEdit *edtCodBanco = nullptr;
    QLabel *lblBanco = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QLineEdit *edtValor = nullptr;

    void btnNovoClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void edtCodFuncExit();
    void edtCodContaExit();
    void edtCodBancoExit();

private:
    void trava(bool travado);
};
