#pragma once
#include "platform/graphicreport.h"
#include "shell/tfrmrelatoriomodelo.h"

class FiltrosPagar;
class MaskedDateEdit;
class QLabel;
class QTabWidget;

// "Relação de Contas Pagas": the payables paid in a period by management
// account ("Sintético"), one by one ("Analítico") and by creditor ("Por
// Fornecedor"), each tab with its print.
class TfrmRelacaoContasPagas : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    enum Aba { Sintetico, Analitico, PorFornecedor };

    explicit TfrmRelacaoContasPagas(QWidget *owner = nullptr);

    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    FiltrosPagar *filtros = nullptr;
    QTabWidget *PageControl1 = nullptr;
    GradeLista *grdSintetico = nullptr;
    GradeLista *grdAnalitico = nullptr;
    GradeLista *grdFornecedor = nullptr;
    QList<QLabel *> lblTotal;              // "Total Geral do Período:" of each tab
    QList<QPushButton *> btnImprimirAba;   // "Imprimir" of each tab

    bool btnPesquisarClick() override;
    // The report of one tab.
    GraphicReport Relatorio(Aba aba) const;
};
