#pragma once
#include "platform/graphicreport.h"
#include "shell/tfrmrelatoriomodelo.h"

class QLabel;
class QLineEdit;

// "Relação de Produtos Sem Vendas": the products in stock sold at least once
// in a counted, billed order whose last sale is at least N days old, with
// the cost value of their stock.
class TfrmProdutosSemVenda : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmProdutosSemVenda(QWidget *owner = nullptr);

    QLineEdit *Edit1 = nullptr;   // the days
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblMediaDias = nullptr;
    QLabel *lblValorCusto = nullptr;

    bool btnPesquisarClick() override;
    // Searches again and previews the report; with no product, says so.
    void btnImprimirClick() override;
    GraphicReport Relatorio() const;
};
