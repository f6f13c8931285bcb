#pragma once
#include "platform/numbers.h"
#include "platform/graphicreport.h"
#include "shell/tfrmrelatoriomodelo.h"

class MaskedDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;

// "Relação de Vendas": the counted orders placed in the period, billed or
// not, totalled per product, per customer and per seller, each on its page
// with the period total and its print.
class TfrmRelacaoVendas : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmRelacaoVendas(QWidget *owner = nullptr);

    enum Pagina { Produto = 0, Clientes = 1, Vendedores = 2 };

    MaskedDateEdit *dt1 = nullptr;
    MaskedDateEdit *dt2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    GradeLista *DBGrid1 = nullptr;   // products
    GradeLista *DBGrid2 = nullptr;   // customers
    GradeLista *DBGrid3 = nullptr;   // sellers
    QLabel *lblTotal1 = nullptr;
    QLabel *lblTotal2 = nullptr;
    QLabel *lblTotal3 = nullptr;
    QPushButton *btnImprimir1 = nullptr;
    QPushButton *btnImprimir2 = nullptr;
    QPushButton *btnImprimir3 = nullptr;

    bool btnPesquisarClick() override;
    // Searches again and previews the page's report.
    void ImprimePagina(Pagina pagina);
    GraphicReport Relatorio(Pagina pagina) const;

private:
    SomaDinheiro m_total;   // the period total of the last search
};
