#pragma once
#include "production/carga.h"
#include "shell/gradelista.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// Goods loaded on the vehicle for the current load, each with its price on
// the load. "Sair" clears the current load.
class TfrmLancProdCarregamento : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmLancProdCarregamento(QWidget *owner = nullptr);

    // Product check on leaving the product's code: an unknown product opens
    // the product search, whose choice is checked again.
    void edtCodProdExit();
    void ProcuraProduto();
    // The loading list of the rows shown, signed by the seller.
    void Imprimir();
    void btnInserirClick();
    void ExcluirItem();
    void AlteraQuantidade(const QString &digitado);
    void AlteraPreco(const QString &digitado);
    void btnSairClick();
    void Atualiza();

    QLabel *lblCarregamento = nullptr, *lblVendedor = nullptr, *lblDescricao = nullptr, *lblQuantidade = nullptr,
           *lblTotal = nullptr;
    QLineEdit *edtCodProd = nullptr, *edtQtde = nullptr, *edtValor = nullptr;
    QPushButton *btnInserir = nullptr, *btnImprimir = nullptr, *btnSair = nullptr;
    GradeLista *grdItens = nullptr;

private:
    // A changed quantity or price of the current row, as typed.
    void alteraLinha(const QString &digitado, const QString &oQue, const std::function<bool(qint64, double)> &grava);
    double m_punit = 0;
};

// The return list of the current load: per loaded product, loaded against
// sold on the load's orders. "Sair" clears the current load.
class TfrmRelDevolucao : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmRelDevolucao(QWidget *owner = nullptr);

    void btnSairClick();
    // The return list as shown.
    void Imprimir();

    QLabel *lblCarregamento = nullptr, *lblVendedor = nullptr, *lblQuantidade = nullptr, *lblVolumes = nullptr,
           *lblTotal = nullptr;
    GradeLista *grdItens = nullptr;
    QPushButton *btnImprimir = nullptr, *btnSair = nullptr;

private:
    QList<LinhaDevolucao> m_linhas;
};
