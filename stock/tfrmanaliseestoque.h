#pragma once
#include "platform/graphicreport.h"
#include "shell/tfrmrelatoriomodelo.h"

class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

// "Análise de Nível de Estoque": how the physical stock spreads over
// products, sections and departments, with pie charts.
class TfrmAnaliseEstoque : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmAnaliseEstoque(QWidget *owner = nullptr);

    QTabWidget *PageControl1 = nullptr;
    // "Análise de Estoque"
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblValorEstoque = nullptr;
    QLabel *lblQtdeItens = nullptr;
    // "Por Seção"
    QComboBox *DBLookupComboBox1 = nullptr;
    GradeLista *DBGrid2 = nullptr;
    QChartView *DBChart1 = nullptr;
    // "Por Departamento"
    GradeLista *DBGrid3 = nullptr;
    QChartView *DBChart2 = nullptr;

    void CarregaProdutos();
    void DBLookupComboBox1CloseUp();
    void CarregaDepartamentos();
    // Every tab read again.
    bool btnPesquisarClick() override;
    void btnImprimirClick() override;
    // What "Imprimir" shows: the current tab's list, with its chart under it.
    GraphicReport Relatorio();
};
