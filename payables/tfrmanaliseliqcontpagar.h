#pragma once
#include "platform/graphicreport.h"
#include "shell/tfrmrelatoriomodelo.h"

#include <optional>

class MaskedDateEdit;
class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;

// "Análise de Liquidação de Contas a Pagar": the supplier payables paid in a
// period, optionally of one management account, and their evolution chart.
class TfrmAnaliseLiqContPagar : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmAnaliseLiqContPagar(QWidget *owner = nullptr);

    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QCheckBox *chkConta = nullptr;
    QComboBox *cmbConta = nullptr;
    QLabel *lblConta = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblValor = nullptr;
    QChartView *DBChart1 = nullptr;

    bool btnPesquisarClick() override;
    // "Imprimir Gráfico".
    void btnImprimirClick() override;
    // The chart report of a new search; the chart goes in memory.
    std::optional<GraphicReport> Relatorio();

private:
    void desenhaGrafico();
};
