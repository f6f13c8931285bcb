#pragma once
#include "platform/graphicreport.h"
#include "shell/tfrmrelatoriomodelo.h"

class GradeLista;
class MaskedDateEdit;
class QChartView;
class QLabel;
class QTabWidget;

// The items of the orders billed in a period split by an attribute of their
// product, each group with its value and its share of the items listed, as a
// grid, pie chart(s) and a report. They write nothing.
class TfrmParticipacaoVendas : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    MaskedDateEdit *dt1 = nullptr;
    MaskedDateEdit *dt2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblQuantidade = nullptr;   // "Quantidade de Pedidos Encontrados:"
    QLabel *lblValor = nullptr;        // "Valor dos Pedidos Encontrados:"
    QList<QChartView *> graficos;

    bool btnPesquisarClick() override;
    void btnImprimirClick() override;
    // The report, after searching again; none when the period has no sales.
    std::optional<GraphicReport> Relatorio();

protected:
    explicit TfrmParticipacaoVendas(QWidget *owner);
    void Monta(const QList<ColunaLista> &colunas);
    QChartView *DeclaraGrafico(const char *nome, const QString &pagina);

    // The joins and conditions of the item selection after "FROM", its
    // values following the period.
    virtual QString Selecao() const = 0;
    virtual QVariantList ValoresSelecao() const { return {}; }
    // The grouped statement over the selection (period values first).
    virtual QString SqlGrupos() const = 0;
    // Shares and charts of the rows read.
    virtual void Completa() = 0;
    virtual QString Titulo() const = 0;
    virtual QList<ColunaLista> ColunasImpressas() const = 0;
};

// "Análise de Vendas por Departamento"; a double click on a department opens
// its sections over the same period.
class TfrmVendasPorDepartamento : public TfrmParticipacaoVendas
{
    Q_OBJECT
public:
    explicit TfrmVendasPorDepartamento(QWidget *owner = nullptr);
    QChartView *DBChart1 = nullptr;
    // The sections of the current department (modal).
    void AbreSecoes();

protected:
    QString Selecao() const override;
    QString SqlGrupos() const override;
    void Completa() override;
    QString Titulo() const override;
    QList<ColunaLista> ColunasImpressas() const override;
};

// "Analise de Vendas por Seção": all sections, or those of one department
// (their shares then shares of the department). This one counts every
// billed order, counted in the statistics or not.
class TfrmVendasSecao : public TfrmParticipacaoVendas
{
    Q_OBJECT
public:
    explicit TfrmVendasSecao(QWidget *owner = nullptr);
    TfrmVendasSecao(QWidget *owner, const QVariant &coddepto, const QDate &inicio, const QDate &fim);
    QChartView *DBChart1 = nullptr;
    QVariant departamento() const { return m_coddepto; }

protected:
    QString Selecao() const override;
    QVariantList ValoresSelecao() const override;
    QString SqlGrupos() const override;
    void Completa() override;
    QString Titulo() const override;
    QList<ColunaLista> ColunasImpressas() const override;

private:
    void Cria();
    QVariant m_coddepto;
};

// "Análise de Vendas por Fornecedor": value and quantity per supplier with a
// share of each, largest value first.
class TfrmVendaPorFornecedor : public TfrmParticipacaoVendas
{
    Q_OBJECT
public:
    explicit TfrmVendaPorFornecedor(QWidget *owner = nullptr);
    QChartView *DBChart1 = nullptr;   // by value
    QChartView *DBChart2 = nullptr;   // by quantity

protected:
    QString Selecao() const override;
    QString SqlGrupos() const override;
    void Completa() override;
    QString Titulo() const override;
    QList<ColunaLista> ColunasImpressas() const override;
};
