#pragma once
#include "shell/gradelista.h"

class GraphicReport;
class GrupoOpcoes;
class QLabel;
class QPushButton;

// "Relação de Estoque": the goods for resale with their quantity, cost
// price and stock value, all of them or those with or without stock.
class TfrmRelEstoque : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmRelEstoque(QWidget *owner = nullptr);

    GrupoOpcoes *RadioGroup1 = nullptr;   // "Filtros"
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblTotal = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;

    void RadioGroup1Click();
    GraphicReport Relatorio() const;
    double total() const { return m_total; }

private:
    double m_total = 0;
};
