#pragma once
#include "shell/tfrmrelatoriomodelo.h"

#include <functional>
#include <optional>

class QMenu;
class TfrmFormularioComissao;

// "Relação de Conferência de Comissão": one seller's unpaid lines of the
// orders billed in the period, one row per product of an order; changes a
// line's percentage.
class TfrmRelConfComissao : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmRelConfComissao(TfrmFormularioComissao *owner);

    MaskedDateEdit *D1 = nullptr;
    MaskedDateEdit *D2 = nullptr;
    QLabel *lblVendedor = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;

    // The percentage input box (nothing when cancelled); a test answers it.
    std::function<std::optional<QString>()> pede;

    bool btnPesquisarClick() override;
    bool Imprime(TextPrinter &rd) override;
    void AlterarPercentual1Click();

private:
    int m_codfunc = 0;
};
