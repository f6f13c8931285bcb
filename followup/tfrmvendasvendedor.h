#pragma once
#include "platform/numbers.h"
#include "platform/graphicreport.h"
#include "shell/tfrmrelatoriomodelo.h"

class GradeLista;
class GrupoOpcoes;
class MaskedDateEdit;
class QAction;
class QChartView;
class QLabel;
class QTabWidget;

// "Relatório de Vendas por Vendedor": the counted orders of a period totalled
// per seller, by billing or by order date; the list of one seller's orders
// and the chart of that seller's billing day by day.
class TfrmVendasVendedor : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmVendasVendedor(QWidget *owner = nullptr);

    MaskedDateEdit *D1 = nullptr;
    MaskedDateEdit *D2 = nullptr;
    GrupoOpcoes *RadioGroup1 = nullptr;   // "Dt. Faturamento", "Dt. Pedido"
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblTotal = nullptr;
    QAction *MostrarGrafico1 = nullptr;   // pop-up menu of the grid
    QAction *ListadePedidos1 = nullptr;

    bool btnPesquisarClick() override;
    void btnImprimirClick() override;
    GraphicReport Relatorio() const;
    // The orders of the current seller by the date of the last search; none
    // without a seller or when the period is refused.
    std::optional<GraphicReport> RelatorioPedidos();
    // The date column of the last search: "dtfatura" or "dtpedido".
    QString colunaData() const { return m_coluna; }

private:
    QString m_coluna = QStringLiteral("dtfatura");
    SomaDinheiro m_total;   // every seller's orders of the last search
};

// "Gráfico Evolutivo": one seller's billed value per billing day as a line,
// with the total, count, mean and sample standard deviation of the orders.
class TfrmGrafEvolutivo : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    TfrmGrafEvolutivo(QWidget *owner, const QVariant &codfunc, const QString &nome, const QDate &inicio,
                      const QDate &fim);

    MaskedDateEdit *D1 = nullptr;
    MaskedDateEdit *D2 = nullptr;
    QLabel *lblVendedor = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QChartView *DBChart1 = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblMedia = nullptr;
    QLabel *lblDesvio = nullptr;
    QLabel *lblQuantidade = nullptr;

    bool btnPesquisarClick() override;

private:
    QVariant m_codfunc;
};
