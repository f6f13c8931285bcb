/*
 * Declares one dialog that serves both generations: the derived classes pass a generation and a
 * title and add no behaviour of their own, while the base branches on the generation. Lines are
 * changed in the database first and then shown by Atualiza().
 */
#pragma once
#include "production/estrutura.h"
#include "shell/gradelista.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The production sheet of either generation: a sheet is opened ("Novo"),
// given lines of finished products, then posted ("Salvar") or deleted
// ("Cancelar").
class TelaFicha : public TfrmModelo
{
    Q_OBJECT
public:
    TelaFicha(Geracao g, const QString &titulo, QWidget *owner = nullptr);

    void btnNovoClick();
    void btnInserirClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void ExcluirItem();
    void edtCodProdExit();
    void btnRelProducaoClick();
    void Atualiza();
    int producao() const { return m_codproducao; }

    // The constructor creates all these widgets; the null values last only until it runs.
    QPushButton *btnNovo = nullptr, *btnSalvar = nullptr, *btnCancelar = nullptr, *btnRelProducao = nullptr,
                *btnSair = nullptr, *btnInserir = nullptr;
    QLabel *lblProducao = nullptr, *lblData = nullptr, *lblUsuario = nullptr, *lblDescricao = nullptr,
           *lblQtItens = nullptr, *lblQtTotal = nullptr;
    QLineEdit *edtCodProdExterno = nullptr, *edtCodProd = nullptr, *edtQtde = nullptr;
    GradeLista *grdItens = nullptr;

private:
    void parado();
    Geracao m_geracao;
    // Number of the last sheet opened, 0 until the first btnNovoClick(); posting or cancelling
    // does not reset it.
    int m_codproducao = 0;
};

// Current generation.
class TfrmNovaFichaProducao : public TelaFicha
{
    Q_OBJECT
public:
    explicit TfrmNovaFichaProducao(QWidget *owner = nullptr);
};

// First generation.
class TfrmFichaProducao : public TelaFicha
{
    Q_OBJECT
public:
    explicit TfrmFichaProducao(QWidget *owner = nullptr);
};
