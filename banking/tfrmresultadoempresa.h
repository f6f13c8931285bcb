#pragma once
#include "platform/graphicreport.h"
#include "shell/tfrmrelatoriomodelo.h"

#include <optional>

class MaskedDateEdit;
class QChartView;
class QLabel;
class QTabWidget;

// "Resultado da Empresa": the money received in a period by payment kind
// against the expenses paid by management account, the result and the
// share of operating cost, each side with its pie chart and its print.
class TfrmResultadoEmpresa : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmResultadoEmpresa(QWidget *owner = nullptr);

    MaskedDateEdit *edtDt1 = nullptr;
    MaskedDateEdit *edtDt2 = nullptr;
    QPushButton *SpeedButton1 = nullptr;   // "Imprimir Receitas"
    QTabWidget *PageControl1 = nullptr;
    GradeLista *grdReceitas = nullptr;
    GradeLista *grdDespesas = nullptr;
    QLabel *lblReceitas = nullptr;
    QLabel *lblDespesas = nullptr;
    QLabel *lblResultado = nullptr;
    QLabel *lblCustoOperacional = nullptr;
    QChartView *chtReceitas = nullptr;
    QChartView *chtDespesas = nullptr;

    bool btnPesquisarClick() override;
    // "Imprimir Despesas".
    void btnImprimirClick() override;
    // "Imprimir Receitas".
    void SpeedButton1Click();

    // The chart print of one side ("Despesas" or "Receitas") of a new search.
    std::optional<GraphicReport> RelatorioGrafico(bool despesas);

    qint64 receitas() const { return m_receitas; }
    qint64 despesas() const { return m_despesas; }

private:
    void imprime(bool despesas);
    void imprimeTexto(bool despesas);
    qint64 m_receitas = 0;
    qint64 m_despesas = 0;
};
