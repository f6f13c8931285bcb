#pragma once
#include "platform/graphicreport.h"
#include "shell/tfrmrelatoriomodelo.h"

class GradeLista;
class GrupoOpcoes;
class MaskedDateEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;

// "Relação de Clientes por Vendedor": the customers registered to a seller,
// filtered by city, person type and registration date, printed as address
// cards with their last counted order.
class TfrmRelCliVendedor : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmRelCliVendedor(QWidget *owner = nullptr);

    QCheckBox *CheckBox3 = nullptr;           // "Filtrar por Vendedor"
    QComboBox *DBLookupComboBox1 = nullptr;   // sellers
    QLabel *DBText1 = nullptr;                // the seller or "TODOS"
    QCheckBox *CheckBox2 = nullptr;           // "Filtrar por Cidade"
    QComboBox *DBLookupComboBox2 = nullptr;   // cities
    QLabel *DBText2 = nullptr;                // the city or "TODAS"
    QCheckBox *CheckBox1 = nullptr;           // "Filtrar por data de Cadastro"
    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    GrupoOpcoes *RadioGroup1 = nullptr;       // "Pessoa Física ", "Pessoa Jurídica ", "Todos"
    GradeLista *DBGrid1 = nullptr;

    bool btnPesquisarClick() override;
    void btnImprimirClick() override;
    // The cards of the customers, after searching again; none when the
    // search was refused.
    std::optional<GraphicReport> Relatorio();

private:
    void CarregaCidades();
    void VendedorEscolhido();
    // The conditions of the last search after "FROM", and their values.
    QString m_de;
    QVariantList m_valores;
};

// "Análise de Positivação de Clientes": per seller, the counted orders of a
// period, their value and the distinct customers who bought; per customer,
// orders and value. A double click on a seller opens that seller's customers.
class TfrmAnaliseDePositivacaoClientes : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmAnaliseDePositivacaoClientes(QWidget *owner = nullptr);

    MaskedDateEdit *D1 = nullptr;
    MaskedDateEdit *D2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    GradeLista *DBGrid1 = nullptr;   // per seller
    GradeLista *DBGrid2 = nullptr;   // per customer
    QLabel *lblQuantidade = nullptr;
    QLabel *lblPositivados = nullptr;
    QLabel *lblValor = nullptr;

    bool btnPesquisarClick() override;
    void btnImprimirClick() override;
    std::optional<GraphicReport> Relatorio();
    // The customers of the current seller over the screen's period (modal).
    void AbrePositivacao();
};

// "Prositivação de Clientes": the customers who bought from one seller in the
// period; opened from the analysis only, the seller fixed.
class TfrmPositivacao : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    TfrmPositivacao(QWidget *owner, const QVariant &codfunc, const QString &nome, const QDate &inicio,
                    const QDate &fim);

    MaskedDateEdit *D1 = nullptr;
    MaskedDateEdit *D2 = nullptr;
    QLabel *Label5 = nullptr;   // "Vendedor(a): " and the seller
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblPositivados = nullptr;
    QLabel *lblValor = nullptr;

    bool btnPesquisarClick() override;
    void btnImprimirClick() override;
    std::optional<GraphicReport> Relatorio();

private:
    QVariant m_codfunc;
    QString m_nome;
};
