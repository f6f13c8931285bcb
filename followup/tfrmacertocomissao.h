#pragma once
#include "followup/comissoes.h"
#include "shell/tfrmrelatoriomodelo.h"

#include <functional>

class QMenu;

// "Acerto de Comissão": the unpaid commission of confirmed orders per
// seller; pays a seller and prints his receipt.
class TfrmAcertoComissao : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmAcertoComissao(QWidget *owner = nullptr);

    GradeLista *DBGrid1 = nullptr;
    QLabel *lblQtde = nullptr;
    QLabel *lblTotal = nullptr;
    QMenu *PopupMenu1 = nullptr;

    // The receipt's additional history input box; a test answers it.
    std::function<QString()> pedeHistorico;

    bool btnPesquisarClick() override;
    void GerarComissao1Click();
    void ImprimirRecibo1Click();
    // The receipt of the current row's seller with the history typed.
    bool ImprimeRecibo(TextPrinter &rd, const QString &historico);

private:
    QList<ComissaoVendedor> m_vendedores;
};
