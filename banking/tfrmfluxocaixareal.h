#pragma once
#include "platform/graphicreport.h"
#include "shell/tfrmrelatoriomodelo.h"

#include <optional>

class MaskedDateEdit;
class QLabel;

// "Fluxo de Caixa": the receivables and payables still open that fall due in
// a period, with the receipts, the expenses and the result.
class TfrmFluxoCaixaReal : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmFluxoCaixaReal(QWidget *owner = nullptr);

    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblReceitas = nullptr;
    QLabel *lblDespesas = nullptr;
    QLabel *lblResultado = nullptr;

    bool btnPesquisarClick() override;
    void btnImprimirClick() override;
    // The laid-out report "Fluxo de Caixa" of a new search.
    std::optional<GraphicReport> Relatorio();

    // The figures of the last search, in centavos (expenses negative).
    qint64 receitas() const { return m_receitas; }
    qint64 despesas() const { return m_despesas; }

private:
    qint64 m_receitas = 0;
    qint64 m_despesas = 0;
};
