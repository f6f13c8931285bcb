#pragma once
#include "platform/graphicreport.h"
#include "shell/tfrmrelatoriomodelo.h"

#include <optional>

class FiltrosPagar;
class MaskedDateEdit;
class QLabel;

// "Contas a Pagar": the supplier titles still open that fall due in a
// period, optionally of one supplier or one branch.
class TfrmRelacaoContasAPagar : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmRelacaoContasAPagar(QWidget *owner = nullptr);

    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    FiltrosPagar *filtros = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblTotal = nullptr;

    bool btnPesquisarClick() override;
    void btnImprimirClick() override;
    // The report "Relação de Contas a Pagar" of the rows listed.
    GraphicReport Relatorio() const;
};
