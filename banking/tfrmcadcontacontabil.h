#pragma once
#include "shell/tfrmmodelo.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class SearchList;

// "Cadastro de Conta Contábil": the top-level accounts of the accounting
// plan; a double click or Enter opens their level-1 accounts.
class TfrmCadContaContabil : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmCadContaContabil(QWidget *owner = nullptr);

    SearchList *lista() const { return m_lista; }
    QTableView *DBGrid1 = nullptr;
    QPushButton *btnImprimir = nullptr;   // "Plano de Contas"
    QPushButton *btnSair = nullptr;

    void DBGrid1DblClick();
    void btnImprimirClick();

private:
    SearchList *m_lista;
};

// One level of the plan under one parent account: its accounts, a new one
// ("Cadastrar Conta Contábil", code by the plan's rule) or a description
// changed ("Editar Descriçao da Conta Contábil") in the editing panel. Levels
// 1 to 3 open the next level on a double click or Enter.
class TfrmCadContaContabilNivel : public TfrmModelo
{
    Q_OBJECT
public:
    TfrmCadContaContabilNivel(int nivel, const QString &codigoPai, const QString &descricaoPai, QWidget *owner);

    int nivel() const { return m_nivel; }
    SearchList *lista() const { return m_lista; }

    QLabel *lblContaPai = nullptr;
    QTableView *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QWidget *pnlEdicao = nullptr;
    QLabel *lblTituloEdicao = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;

    void CadastrarContaContbil1Click();
    void EditarDescriaodaContaContbil1Click();
    void btnSalvarClick();
    void btnCancelarClick();
    void DBGrid1DblClick();

private:
    void mostraEdicao(bool on);

    int m_nivel;
    QString m_pai;
    SearchList *m_lista;
    bool m_incluindo = false;
};

class TfrmCadContaContabilN1 : public TfrmCadContaContabilNivel
{
    Q_OBJECT
public:
    TfrmCadContaContabilN1(const QString &pai, const QString &descricao, QWidget *owner = nullptr);
};

class TfrmCadContaContabilN2 : public TfrmCadContaContabilNivel
{
    Q_OBJECT
public:
    TfrmCadContaContabilN2(const QString &pai, const QString &descricao, QWidget *owner = nullptr);
};

class TfrmCadContaContabilN3 : public TfrmCadContaContabilNivel
{
    Q_OBJECT
public:
    TfrmCadContaContabilN3(const QString &pai, const QString &descricao, QWidget *owner = nullptr);
};

class TfrmCadDescContGerencial : public TfrmCadContaContabilNivel
{
    Q_OBJECT
public:
    TfrmCadDescContGerencial(const QString &pai, const QString &descricao, QWidget *owner = nullptr);
};
