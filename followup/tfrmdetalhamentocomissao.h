#pragma once
#include "shell/tfrmrelatoriomodelo.h"

class TfrmBaixaComissaoQuitacao;

// "Detalhamento da Comissão": the instalments behind one seller's row of the
// settled-instalment commissions.
class TfrmDetalhamentoComissao : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmDetalhamentoComissao(TfrmBaixaComissaoQuitacao *chamador);

    QLabel *lblVendedor = nullptr;
    QLabel *lblPeriodo = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblVenda = nullptr;
    QLabel *lblComissao = nullptr;

    bool btnPesquisarClick() override;
    bool Imprime(TextPrinter &rd) override;

private:
    int m_codfunc = 0;
    QString m_nome;
    Periodo m_periodo;
    QString m_textoPeriodo;
};
