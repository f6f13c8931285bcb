#pragma once
#include "shell/tfrmrelatoriomodelo.h"

class GrupoOpcoes;
class MaskedDateEdit;
class QLabel;
class QLineEdit;
class TextPrinter;

// "Relação de Contas a Receber por Espécie de Pagamento": titles billed in a
// period, in cash, on term or all, with the kind they were created with.
class TfrmEspeciePagamento : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmEspeciePagamento(QWidget *owner = nullptr);

    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    GrupoOpcoes *RadioGroup1 = nullptr;   // "Filtro:"
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblTotal = nullptr;

    bool btnPesquisarClick() override;
    bool Imprime(TextPrinter &rd) override;
    double total() const { return m_total; }

private:
    void cabecalho(TextPrinter &rd, int pagina) const;
    double m_total = 0;
};
