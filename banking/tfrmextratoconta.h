#pragma once
#include "banking/tfrmextratocontasgerenciais.h"

class QCheckBox;
class QComboBox;
class QLabel;

// "Extrato de Conta": the moves of one management account in a period, with
// the balance before it and after it, optionally of one cash or bank
// account only.
class TfrmExtratoConta : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    TfrmExtratoConta(QWidget *owner, int codconta, const Periodo &periodo);

    MaskedDateEdit *dt1 = nullptr;
    MaskedDateEdit *dt2 = nullptr;
    QLabel *lblConta = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QComboBox *cmbBanco = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblEntradas = nullptr;
    QLabel *lblSaidas = nullptr;
    QLabel *lblSaldoAtual = nullptr;
    QLabel *lblSaldoAnterior = nullptr;

    bool btnPesquisarClick() override;
    bool Imprime(TextPrinter &rd) override;
    void CheckBox2Click();

    const ExtratoContas::Extrato &extrato() const { return m_extrato; }

private:
    void cabecalho(TextPrinter &rd, int pagina) const;
    int m_codconta;
    QString m_descricao;
    ExtratoContas::Extrato m_extrato;
};
