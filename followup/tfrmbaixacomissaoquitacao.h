#pragma once
#include "followup/comissoes.h"
#include "shell/tfrmrelatoriomodelo.h"

class QAction;
class QMenu;

// "Baixa de Comissão por Quitação": the unpaid commissions of instalments
// settled in a period, per seller; pays a seller and prints his receipt.
class TfrmBaixaComissaoQuitacao : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmBaixaComissaoQuitacao(QWidget *owner = nullptr);

    MaskedDateEdit *D1 = nullptr;
    MaskedDateEdit *D2 = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblVenda = nullptr;
    QLabel *lblComissao = nullptr;
    QMenu *PopupMenu1 = nullptr;

    bool btnPesquisarClick() override;
    bool Imprime(TextPrinter &rd) override;
    void Detalhamento1Click();
    void PagarComissao1Click();
    void ReciboComissao1Click();
    // The receipt of the current row's seller.
    bool ImprimeRecibo(TextPrinter &rd);

    const std::optional<Periodo> &periodoDaPesquisa() const { return m_periodo; }

private:
    // After a payment: the paid seller's row leaves the list, nothing read.
    void RetiraPago(int codfunc);

    QList<ComissaoVendedor> m_vendedores;
    std::optional<Periodo> m_periodo;
};
