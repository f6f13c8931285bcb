#pragma once
#include "shell/tfrmrelatoriomodelo.h"

class MaskedDateEdit;
class QLabel;
class QTabWidget;

// "Caixa Simples": the sales notes issued in a period against the class 'A'
// payables paid in it.
class TfrmCaixaSimples : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmCaixaSimples(QWidget *owner = nullptr);

    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    GradeLista *grdReceitas = nullptr;
    GradeLista *grdDespesas = nullptr;
    QLabel *lblReceitas = nullptr;
    QLabel *lblDespesas = nullptr;
    QLabel *lblResultado = nullptr;

    bool btnPesquisarClick() override;
    bool Imprime(TextPrinter &rd) override;

    qint64 receitas() const { return m_receitas; }
    qint64 despesas() const { return m_despesas; }

private:
    void cabecalho(TextPrinter &rd, int pagina) const;
    qint64 m_receitas = 0;
    qint64 m_despesas = 0;
};
