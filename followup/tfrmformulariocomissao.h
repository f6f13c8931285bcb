#pragma once
#include "followup/comissoes.h"
#include "platform/graphicreport.h"
#include "shell/tfrmrelatoriomodelo.h"

class QMenu;
class QTabWidget;

// "Formulário de Comissão a Pagar": the unpaid line commissions of orders
// billed in a period per seller, one seller's lines per order and per
// product, and the payment of a seller.
class TfrmFormularioComissao : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmFormularioComissao(QWidget *owner = nullptr);

    MaskedDateEdit *D1 = nullptr;
    MaskedDateEdit *D2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    GradeLista *DBGrid1 = nullptr;    // "Sintético"
    QLabel *lblTotal = nullptr;
    QComboBox *cbVendedorPedido = nullptr;
    GradeLista *DBGrid2 = nullptr;    // "Analítico por Pedido"
    QComboBox *cbVendedorProduto = nullptr;
    GradeLista *DBGrid3 = nullptr;    // "Analítico por Produto"
    QMenu *PopupMenu1 = nullptr;

    bool btnPesquisarClick() override;
    void btnImprimirClick() override;
    GraphicReport Relatorio() const;
    void Gerar1Click();
    void AnalisePorPedido();
    void AnalisePorProduto();

private:
    QList<ComissaoVendedor> m_vendedores;
    std::optional<Periodo> m_periodo;
};
