#pragma once
#include "relnotasfiscais.h"

#include "shell/tfrmrelatoriomodelo.h"

class GrupoOpcoes;
class MaskedDateEdit;
class QPushButton;
class QTabWidget;
class TextPrinter;

// "Análise Notas de Saídas e Entradas": the valid exit invoices and the
// fiscal entry notes of a period, with their totals per CFOP; each list
// prints with its notes' items.
class TfrmAnaliseEntradasSaidas : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmAnaliseEntradasSaidas(QWidget *owner = nullptr);

    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    GrupoOpcoes *RadioGroup1 = nullptr;   // "Filtro NF Saidas:"
    GradeLista *DBGrid1 = nullptr;   // exit invoices
    GradeLista *DBGrid2 = nullptr;   // entry notes
    QPushButton *btnSaidas = nullptr;
    QPushButton *btnEntradas = nullptr;

    bool btnPesquisarClick() override;
    bool ImprimeSaidas(TextPrinter &rd);
    bool ImprimeEntradas(TextPrinter &rd);

    const ResumoNotas &resumoSaidas() const { return m_saidas; }
    const ResumoNotas &resumoEntradas() const { return m_entradas; }

private:
    void RadioGroup1Click();
    void cabecalho(TextPrinter &rd, int pagina, bool saidas) const;
    void imprime(TextPrinter &rd, bool saidas);

    ResumoNotas m_saidas;
    ResumoNotas m_entradas;
};
