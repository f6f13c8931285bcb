#pragma once
#include "followup/tfrmcontroleentregamodelo.h"

// "Relatório de Data de Entrega": the orders with their predicted and
// actual delivery dates, late undelivered ones in red, delivered ones
// struck out, their count and total below.
class TfrmRelDtEntrega : public TfrmControleEntregaModelo
{
    Q_OBJECT
public:
    explicit TfrmRelDtEntrega(QWidget *owner = nullptr);

    QLineEdit *Edit1 = nullptr;
    QLabel *lblQtde = nullptr;
    QLabel *lblValor = nullptr;

protected:
    TrechoSql Selecao(const FiltroEntregas &f) const override;
    void DepoisDaPesquisa() override;
    void Localizado(qint64 numped, const QDate &dtpedido) override;
    void ImprimeTitulos(TextPrinter &rd) override;
    void ImprimeLinha(TextPrinter &rd, const QSqlRecord &r, double salaCliente, LinhasRelatorio &linhas) override;
    QList<ColunasDeValores::Coluna> ColunasDasFiguras() const override;
    QStringList FigurasDaLinha(const QSqlRecord &r) const override;
};
