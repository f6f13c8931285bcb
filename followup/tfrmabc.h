#pragma once
#include "platform/graphicreport.h"
#include "shell/tfrmrelatoriomodelo.h"

class GradeLista;
class GrupoOpcoes;
class MaskedDateEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The set-based statements of the two rankings, shared by the screens and
// the benchmark: one grouped read each, largest first. `porValor` chooses
// the order (value, or quantity / order count).

// Products of the orders billed in the period whose description starts
// with `descricao` (bound as a LIKE prefix): codprod, descricao, qt, valor.
QString SqlRankingProdutos(bool porValor);
// Customers of the billed orders placed in the period, the consumer
// customer left out, optionally of one seller: codcli, cliente, pedidos,
// valor. Values: inicio, fim, consumidor[, codfunc].
QString SqlRankingClientes(bool porValor, bool porVendedor);

// "ABC de Produtos": the products ranked by quantity or value sold in the
// orders billed in the period, each with its share.
class TfrmABCProdutos : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmABCProdutos(QWidget *owner = nullptr);

    MaskedDateEdit *dt1 = nullptr;
    MaskedDateEdit *dt2 = nullptr;
    GrupoOpcoes *RadioGroup1 = nullptr;   // "Por Quantidade", "Por Valor"
    QLineEdit *Edit1 = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblTotal = nullptr;

    bool btnPesquisarClick() override;
    void btnImprimirClick() override;
    GraphicReport Relatorio() const;
};

// "ABC de Clientes": the customers ranked by value bought or by number of
// orders, over the billed orders placed in the period, optionally of one
// seller.
class TfrmABCClientes : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmABCClientes(QWidget *owner = nullptr);

    MaskedDateEdit *dt1 = nullptr;
    MaskedDateEdit *dt2 = nullptr;
    GrupoOpcoes *RadioGroup1 = nullptr;   // "Por Valor", "Por Quantidade de Pedidos"
    QCheckBox *CheckBox1 = nullptr;       // "Filtrar por Vendedor"
    QComboBox *DBLookupComboBox1 = nullptr;
    QLabel *lblVendedor = nullptr;        // the seller's name or "TODOS"
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblQuantidade = nullptr;

    bool btnPesquisarClick() override;
    void btnImprimirClick() override;
    GraphicReport Relatorio() const;
};
