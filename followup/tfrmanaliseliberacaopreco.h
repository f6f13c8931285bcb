#pragma once
#include "platform/graphicreport.h"
#include "shell/tfrmrelatoriomodelo.h"

// "Análise de Liberação de Preço": the items sold below the lowest price in
// a period, with what each release gave away.
class TfrmAnaliseLiberacaoPreco : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmAnaliseLiberacaoPreco(QWidget *owner = nullptr);

    MaskedDateEdit *D1 = nullptr;
    MaskedDateEdit *D2 = nullptr;
    GradeLista *DBGrid1 = nullptr;

    bool btnPesquisarClick() override;
    void btnImprimirClick() override;
    // The list as printed, with the three totals summed.
    GraphicReport Relatorio() const;
};
