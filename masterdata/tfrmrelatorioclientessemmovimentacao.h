#pragma once
#include "tfrmlistaclientes.h"

// "Relatório de Clientes sem Movimentação": the customers by the date of
// their last purchase, oldest first. Opens with those not seen today; a
// period lists those whose last purchase falls in it; without a period, those
// not seen for more than 90 days.
class TfrmRelatorioClientesSemMovimentacao : public TfrmListaClientes
{
    Q_OBJECT
public:
    explicit TfrmRelatorioClientesSemMovimentacao(QWidget *owner = nullptr);

    void Pesquisa() override;
    GraphicReport Relatorio() const override;
};
