#pragma once
#include "followup/tfrmcontroleentregamodelo.h"

// "Relação de Controle de Pedido": per order its value, down payment and
// open balance, coloured by whether it went through the till and was
// delivered.
class TfrmRelControlePedido : public TfrmControleEntregaModelo
{
    Q_OBJECT
public:
    explicit TfrmRelControlePedido(QWidget *owner = nullptr);

    QLineEdit *edtPendetes = nullptr;
    QCheckBox *CheckBox2 = nullptr;   // "Não incluir CH e Cartão"

protected:
    TrechoSql Selecao(const FiltroEntregas &f) const override;
    void CompletaFiltro(FiltroEntregas &f) const override;
    void ImprimeTitulos(TextPrinter &rd) override;
    void ImprimeLinha(TextPrinter &rd, const QSqlRecord &r, double salaCliente, LinhasRelatorio &linhas) override;
    QList<ColunasDeValores::Coluna> ColunasDasFiguras() const override;
    QStringList FigurasDaLinha(const QSqlRecord &r) const override;
};
