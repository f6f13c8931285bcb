#pragma once
#include "shell/tfrmrelatoriomodelo.h"

#include <optional>

class MaskedDateEdit;
class QLabel;
class QTabWidget;

// "Análise de Ponto de Equilíbio": the payments and receipts of a period by
// management account and the billed sales with their cost, giving the
// sales that pay the expenses (break-even), the profit and its margin.
class TfrmPontoEquilibrio : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmPontoEquilibrio(QWidget *owner = nullptr);

    MaskedDateEdit *dt1 = nullptr;
    MaskedDateEdit *dt2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    GradeLista *grdDespesas = nullptr;
    GradeLista *grdReceitas = nullptr;
    GradeLista *grdVendas = nullptr;
    QLabel *lblTotalDespesas = nullptr;
    QLabel *lblTotalReceitas = nullptr;
    QLabel *lblTotalPedidos = nullptr;
    QLabel *lblTotalVenda = nullptr;
    QLabel *lblTotalCusto = nullptr;
    // The summary tab.
    QLabel *lblResReceitas = nullptr;
    QLabel *lblResDespesas = nullptr;
    QLabel *lblResPedidos = nullptr;
    QLabel *lblResVenda = nullptr;
    QLabel *lblResCusto = nullptr;
    QLabel *lblPontoEquilibrio = nullptr;
    QLabel *lblLucro = nullptr;
    QLabel *lblMargem = nullptr;

    bool btnPesquisarClick() override;
};
