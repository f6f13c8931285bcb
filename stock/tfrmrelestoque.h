#pragma once
#include "shell/tfrmrelatoriomodelo.h"

class GraphicReport;
class GrupoOpcoes;
class QLabel;

// "Relação de Estoque": the goods for resale with their quantity, cost
// price and stock value, all of them or those with or without stock.
class TfrmRelEstoque : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmRelEstoque(QWidget *owner = nullptr);

    GrupoOpcoes *RadioGroup1 = nullptr;   // "Filtros"
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblTotal = nullptr;

    void RadioGroup1Click();
    bool btnPesquisarClick() override;
    // A graphic report in preview.
    void btnImprimirClick() override;
    GraphicReport Relatorio() const;
    double total() const { return m_total; }

private:
    double m_total = 0;
};
