#pragma once
#include "platform/graphicreport.h"
#include "shell/gradelista.h"

class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

// "Análise de Nível de Estoque": how the physical stock spreads over
// products, sections and departments, with pie charts.
class TfrmAnaliseEstoque : public TfrmListaModelo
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
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;

    void CarregaProdutos();
    void DBLookupComboBox1CloseUp();
    void CarregaDepartamentos();
    // What "Imprimir" shows: the current tab's list, with its chart under it.
    GraphicReport Relatorio();
};
