#pragma once
#include "relnotasfiscais.h"

#include "shell/gradelista.h"

class GrupoOpcoes;
class MaskedDateEdit;
class QLabel;
class QPushButton;
class TextPrinter;

// "Relação de Notas de Saídas": the valid exit invoices of a period, sales,
// services or all, with their totals and the totals per CFOP.
class TfrmRelNFSaidas : public TfrmListaModelo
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
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;

    bool btnPesquisarClick();
    bool Imprime(TextPrinter &rd);
    const ResumoNotas &resumo() const { return m_resumo; }

private:
    void cabecalho(TextPrinter &rd) const;
    ResumoNotas m_resumo;
};
