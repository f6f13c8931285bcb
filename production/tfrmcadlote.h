#pragma once
#include "shell/gradelista.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// Register of loads: description, departure and arrival dates and the
// travelling seller. A closed load is not opened for changes.
class TfrmCadLote : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmCadLote(QWidget *owner = nullptr);

    void btnNovoClick();
    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void AbreLinha(const QSqlRecord &r);
    // Seller check on leaving the seller's code: an unknown seller opens the
    // employee search, whose choice is checked again.
    void edtCodFuncExit();
    void ProcuraVendedor();
    void AtualizaLista();

    QTabWidget *PageControl1 = nullptr;
    QWidget *tabDetalhes = nullptr, *tabLista = nullptr;
    QPushButton *btnNovo = nullptr, *btnAlterar = nullptr, *btnSalvar = nullptr, *btnCancelar = nullptr, *btnSair = nullptr;
    QLineEdit *edtCodigo = nullptr, *edtDataLote = nullptr, *edtConclusao = nullptr, *edtLote = nullptr,
              *edtSaida = nullptr, *edtChegada = nullptr, *edtCodFunc = nullptr, *edtUsuario = nullptr;
    QLabel *lblVendedor = nullptr;
    GradeLista *grdLista = nullptr;

private:
    void botoesParados();
    void botoesEditando();
    int m_codlote = 0;
};
