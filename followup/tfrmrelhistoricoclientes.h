#pragma once
#include "shell/tfrmrelatoriomodelo.h"

class QLabel;
class QLineEdit;

// "Histórico de Clientes": the customer picker of the history; Enter or a
// double click on a customer lists the customer's billed orders, and on an
// order its lines.
class TfrmRelHistoricoClientes : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmRelHistoricoClientes(QWidget *owner = nullptr);

    QLineEdit *Edit1 = nullptr;
    GradeLista *DBGrid1 = nullptr;

    bool btnPesquisarClick() override;
    // The orders of the current customer (nothing with an empty list).
    void AbrePedidos();
};

// "Relação de Pedidos": a customer's counted, billed orders.
class TfrmRelPedidos : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    TfrmRelPedidos(const QVariant &codcli, QWidget *owner = nullptr);

    GradeLista *DBGrid1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblTotal = nullptr;

    bool btnPesquisarClick() override;
    // The lines of the current order (nothing with an empty list).
    void AbreItens();

private:
    QVariant m_codcli;
};

// "Itens do Pedido": the lines of one counted, billed order.
class TfrmItensPedido : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    TfrmItensPedido(const QVariant &numped, QWidget *owner = nullptr);

    GradeLista *DBGrid1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblTotal = nullptr;

    bool btnPesquisarClick() override;

private:
    QVariant m_numped;
};
