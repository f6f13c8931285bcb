#pragma once
#include "shell/tfrmmodelo.h"

class GradeLista;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// "IMPORTAR ORÇAMENTO": queues one label row per line of a quote (with the
// line's quantity as copies) and edits the price and quantity of the rows
// imported from it.
class TfrmImportador : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmImportador(QWidget *owner = nullptr);

    void edtOrcamentoExit();
    void btnInserirClick();
    void EditaLinha();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnExcluirClick();
    int orcamento() const { return m_numped; }

    QLineEdit *edtOrcamento = nullptr;
    QLabel *lblCliente = nullptr, *lblData = nullptr, *lblValor = nullptr;
    GradeLista *grdItens = nullptr;
    QFrame *pnlEdicao = nullptr;
    QLineEdit *edtPreco = nullptr, *edtQuantidade = nullptr;
    QPushButton *btnSalvar = nullptr, *btnCancelar = nullptr, *btnExcluir = nullptr, *btnInserir = nullptr,
                *btnSair = nullptr;

private:
    void AtualizaLista();
    void FechaEdicao();
    int m_numped = 0;
    int m_editando = 0;   // codetiqueta being edited
};
