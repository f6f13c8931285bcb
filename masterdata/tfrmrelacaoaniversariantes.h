#pragma once
#include "tfrmlistaclientes.h"

// "Relação de Aniversariantes": the customers whose birthday (day and month,
// any year) falls in the period typed; a period that crosses the year end
// (25/12 to 05/01) wraps round. Listed in the order of the period's days,
// then by name.
class TfrmRelacaoAniversariantes : public TfrmListaClientes
{
    Q_OBJECT
public:
    explicit TfrmRelacaoAniversariantes(QWidget *owner = nullptr);

    void Pesquisa() override;
    GraphicReport Relatorio() const override;
};
