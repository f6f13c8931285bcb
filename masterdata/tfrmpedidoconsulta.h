#pragma once
#include "shell/tfrmmodelo.h"

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

// The order behind a receivable title, read only: its items and header.
class TfrmPedidoConsulta : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmPedidoConsulta(qint64 numped, QWidget *owner = nullptr);

    QTableView *DBGrid1 = nullptr;   // Código, Descrição, Preço, Qtde, Total
    QStandardItemModel *qryItens = nullptr;
    QLabel *lblPedido = nullptr;
    QLabel *lblDtPedido = nullptr;
    QLabel *lblDtFaturamento = nullptr;
    QLabel *lblCliente = nullptr;
    QLabel *lblValor = nullptr;
    QPushButton *btnSair = nullptr;

private:
    void carrega(qint64 numped);
};

// The same view opened from an open title.
class TfrmPedidoConsulta2 : public TfrmPedidoConsulta
{
    Q_OBJECT
public:
    explicit TfrmPedidoConsulta2(qint64 numped, QWidget *owner = nullptr);
};
