#pragma once
#include "shell/tfrmrelatoriomodelo.h"

class MaskedDateEdit;
class QLabel;
class QTabWidget;
class TextPrinter;

// "Movimento do Caixa": a simple cash statement of a period: issued
// invoices as money in, paid supplier payables (purchases and expenses by
// their management account) as money out, with the opening balance before
// the period and the result.
class TfrmMovCaixa : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmMovCaixa(QWidget *owner = nullptr);

    MaskedDateEdit *D1 = nullptr;
    MaskedDateEdit *D2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    GradeLista *DBGrid1 = nullptr;   // "Receitas"
    GradeLista *DBGrid2 = nullptr;   // "Pagamento a Fornecedor"
    GradeLista *DBGrid3 = nullptr;   // "Pagamento de Despesas"
    QLabel *lblQtdeReceitas = nullptr;
    QLabel *lblTotalReceita = nullptr;
    QLabel *lblQtdeFornecedor = nullptr;
    QLabel *lblTotalFornecedor = nullptr;
    QLabel *lblQtdeDespesa = nullptr;
    QLabel *lblTotalDespesa = nullptr;
    QLabel *lblSaldoInicial = nullptr;
    QLabel *lblResultado = nullptr;

    bool btnPesquisarClick() override;
    // Searches again and prints the three lists and the summary.
    bool Imprime(TextPrinter &rd) override;

    struct Valores
    {
        double R0 = 0, F0 = 0, E0 = 0;   // before the period
        double R = 0, F = 0, E = 0;      // in the period
        double saldoInicial() const { return R0 - F0 - E0; }
        double resultado() const { return saldoInicial() + R - (E + F); }
    };
    const Valores &valores() const { return m_v; }

private:
    void cabecalho(TextPrinter &rd, int pagina) const;
    Valores m_v;
};
