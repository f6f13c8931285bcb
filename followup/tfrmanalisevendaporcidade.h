#pragma once
#include "platform/graphicreport.h"
#include "shell/tfrmrelatoriomodelo.h"

class GradeLista;
class MaskedDateEdit;
class QChartView;
class QLabel;
class QTabWidget;

// The analyses of the receivable titles billed in a period (one title is one
// receivable row of any parcel). They write nothing.

// "Análise de Vendas por Cidade (Contas Receber Gerado)": value, count and
// share of value of the counted orders' titles per customer city, with a pie.
class TfrmAnaliseVendaPorCidade : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmAnaliseVendaPorCidade(QWidget *owner = nullptr);

    MaskedDateEdit *dt1 = nullptr;
    MaskedDateEdit *dt2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblQuantidade = nullptr;   // "Quantidade de Títulos Encontrados:"
    QLabel *lblValor = nullptr;        // "Valor dos Títulos Encontrados:"
    QChartView *DBChart1 = nullptr;

    bool btnPesquisarClick() override;
    void btnImprimirClick() override;
    // The report, after searching again; none when the period has no titles.
    std::optional<GraphicReport> Relatorio();
    // The titles of the current city over the screen's period (modal).
    void AbreTitulos();
};

// "Relação de Títulos": every title of one city billed in the period, with
// its term in days (orders not counted and titles without order included).
class TfrmRelacaoDeTitulos : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    TfrmRelacaoDeTitulos(QWidget *owner, const QString &cidade, const Periodo &periodo);

    QLabel *lblCidade = nullptr;
    GradeLista *DBGrid1 = nullptr;

    bool btnPesquisarClick() override;

private:
    QString m_cidade;
    Periodo m_periodo;
};

// "Relatório de vendas por tipo de pagamento": value and count of the titles
// per payment kind they were first planned with.
class TfrmRelatorioVendasTipoPagamento : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmRelatorioVendasTipoPagamento(QWidget *owner = nullptr);

    MaskedDateEdit *dt1 = nullptr;
    MaskedDateEdit *dt2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblTotal = nullptr;        // "Total de vendas:"
    QLabel *lblQuantidade = nullptr;   // "Quantidade de Lançamentos:"
    QChartView *DBChart1 = nullptr;

    bool btnPesquisarClick() override;
    void btnImprimirClick() override;
    GraphicReport Relatorio() const;
};

// "Análise de vendas por prazo": the titles grouped by their term in days,
// each term's share of the number of titles, and the value-weighted mean term.
class TfrmAnalisePrazo : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmAnalisePrazo(QWidget *owner = nullptr);

    MaskedDateEdit *dt1 = nullptr;
    MaskedDateEdit *dt2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblValor = nullptr;
    QLabel *lblPrazoMedio = nullptr;   // "Prazo Médio:"
    QChartView *DBChart1 = nullptr;

    bool btnPesquisarClick() override;
    void btnImprimirClick() override;
    // The report with the pie, after searching again; none without titles.
    std::optional<GraphicReport> Relatorio();
};

// "Projeção de Vendas": the value billed per day of the period as a line,
// and the period's total. No value is extrapolated.
class TfrmProjecaoVendas : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmProjecaoVendas(QWidget *owner = nullptr);

    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblTotal = nullptr;
    QChartView *DBChart1 = nullptr;

    bool btnPesquisarClick() override;
};
