#pragma once
#include "banking/relcaixa.h"

#include "shell/tfrmrelatoriomodelo.h"

class QCheckBox;

// "Relatório do Caixa": the cash receipts and the supplier payments of a
// period, of every accounting account or of one, with the balance before the
// period; printed as a ledger with a running balance.
class TfrmRelCaixa : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmRelCaixa(QWidget *owner = nullptr);

    MaskedDateEdit *dt1 = nullptr;
    MaskedDateEdit *dt2 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QLineEdit *edtConta = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblEntradas = nullptr;
    QLabel *lblSaidas = nullptr;
    QLabel *lblSaldoFinal = nullptr;
    QLabel *lblSaldoInicial = nullptr;
    QLabel *lblUltimaMov = nullptr;

    bool btnPesquisarClick() override;
    bool Imprime(TextPrinter &rd) override;
    const RelCaixa::Resultado &resultado() const { return m_resultado; }

private:
    RelCaixa::Resultado m_resultado;
};
