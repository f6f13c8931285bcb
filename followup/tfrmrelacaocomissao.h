#pragma once
#include "platform/graphicreport.h"
#include "shell/tfrmrelatoriomodelo.h"

// "Relatório de Comissão": the line commissions of the orders billed in a
// period per employee, paid or not.
class TfrmRelacaoComissao : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmRelacaoComissao(QWidget *owner = nullptr);

    MaskedDateEdit *D1 = nullptr;
    MaskedDateEdit *D2 = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblTotal = nullptr;

    bool btnPesquisarClick() override;
    void btnImprimirClick() override;
    GraphicReport Relatorio() const;
};
