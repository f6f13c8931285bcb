#pragma once
#include "shell/tfrmrelatoriomodelo.h"

#include <QPair>

class MaskedDateEdit;
class QLabel;
class QTabWidget;

// "Movimentações do Período": the receivable lines billed from orders and the
// payables paid in a period, printed with the billing by payment kind and
// the period's result.
class TfrmMovPeriodo : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmMovPeriodo(QWidget *owner = nullptr);

    MaskedDateEdit *D1 = nullptr;
    MaskedDateEdit *D2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    GradeLista *grdFaturamento = nullptr;
    GradeLista *grdPagas = nullptr;
    QLabel *lblFaturamento = nullptr;
    QLabel *lblPagamento = nullptr;

    bool btnPesquisarClick() override;
    bool Imprime(TextPrinter &rd) override;

    qint64 faturamento() const;
    qint64 pagamentos() const;
    // The billing summed by payment kind, by the kind's name, from the
    // billing lines listed.
    QList<QPair<QString, qint64>> resumoPorMoeda() const;

private:
    void cabecalho(TextPrinter &rd, int pagina) const;
};
