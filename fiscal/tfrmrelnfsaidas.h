#pragma once
#include "relnotasfiscais.h"

#include "shell/tfrmrelatoriomodelo.h"

class GrupoOpcoes;
class MaskedDateEdit;
class QLabel;
class TextPrinter;

// "Relação de Notas de Saídas": the valid exit invoices of a period, sales,
// services or all, with their totals and the totals per CFOP.
class TfrmRelNFSaidas : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmRelNFSaidas(QWidget *owner = nullptr);

    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    GrupoOpcoes *RadioGroup1 = nullptr;   // "Filtros:"
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblQtde = nullptr;
    QLabel *lblTotalProdutos = nullptr;
    QLabel *lblTotalNotas = nullptr;

    bool btnPesquisarClick() override;
    bool Imprime(TextPrinter &rd) override;
    const ResumoNotas &resumo() const { return m_resumo; }

private:
    void cabecalho(TextPrinter &rd) const;
    ResumoNotas m_resumo;
};
