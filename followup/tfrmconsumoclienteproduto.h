#pragma once
#include "shell/tfrmrelatoriomodelo.h"

class MaskedDateEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// "Consumo de Clientes X Produtos": the customer picker; Enter or a double
// click on a customer opens what that customer bought.
class TfrmConsumoClienteProduto : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmConsumoClienteProduto(QWidget *owner = nullptr);

    QLineEdit *Edit1 = nullptr;
    GradeLista *DBGrid1 = nullptr;

    bool btnPesquisarClick() override;
    // Opens the consumption of the current customer; with an empty list,
    // says there is none and opens nothing.
    void AbreConsumo();

protected:
    // Enter or a double click on the empty list is answered too.
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// "Relação de Produtos Consumidos": the counted lines a customer was billed
// in the period, optionally of one product, with their count and total.
class TfrmRelProdutosConsumidos : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    TfrmRelProdutosConsumidos(const QVariant &codcli, const QString &cliente, QWidget *owner = nullptr);

    QLabel *lblCliente = nullptr;
    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    QCheckBox *CheckBox1 = nullptr;            // "Filtrar por Produtos"
    QComboBox *DBLookupComboBox1 = nullptr;    // the product
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblQtde = nullptr;
    QLabel *lblTotal = nullptr;

    // Selects the lines, of the chosen product while the filter is on.
    bool btnPesquisarClick() override;
    bool Imprime(TextPrinter &rd) override;

protected:
    // Opening the product list with the mouse reads it again.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CarregaProdutos();
    void cabecalho(TextPrinter &rd) const;
    QVariant m_codcli;
    QString m_cliente;
};
