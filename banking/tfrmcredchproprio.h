#pragma once
#include "shell/tfrmmodelo.h"

class QLineEdit;
class QPushButton;
class QTableView;
class SearchList;

// "Crédito de Cheque Próprio no Caixa": the available own cheque leaves; the
// chosen one is written for the till in "Altera dados do Cheque".
class TfrmCredCHProprio : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmCredCHProprio(QWidget *owner = nullptr);

    SearchList *lista() const { return m_lista; }
    QTableView *DBGrid1 = nullptr;
    QPushButton *btnSair = nullptr;

    void DBGrid1DblClick();

private:
    SearchList *m_lista;
};

// "Altera dados do Cheque": the value of the leaf put into the till.
class TfrmAlteraCHProprio : public TfrmModelo
{
    Q_OBJECT
public:
    TfrmAlteraCHProprio(int codcheque, QWidget *owner = nullptr);

    QLineEdit *edtValor = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QLineEdit *edtFavorecido = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;

    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();

private:
    void editando(bool on);
    int m_codcheque;
};
