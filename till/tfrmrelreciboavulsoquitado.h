#pragma once
#include "shell/tfrmrelatoriomodelo.h"

class GrupoOpcoes;
class MaskedDateEdit;
class QLabel;
class QLineEdit;
class TextPrinter;

// "Relação de Recibos Avulso": the service receipts of a period, settled,
// open, all or cancelled, with their totals.
class TfrmRelReciboAvulsoQuitado : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmRelReciboAvulsoQuitado(QWidget *owner = nullptr);

    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    GrupoOpcoes *RadioGroup1 = nullptr;   // "Filtro:"
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblQuantidade = nullptr;

    bool btnPesquisarClick() override;
    bool Imprime(TextPrinter &rd) override;
    double total() const { return m_total; }
    int quantidade() const { return m_quantidade; }

private:
    void cabecalho(TextPrinter &rd, int pagina) const;
    double m_total = 0;
    int m_quantidade = 0;
};
