#pragma once
#include "shell/tfrmrelatoriomodelo.h"

class MaskedDateEdit;
class TextPrinter;

// "Relação de Retirada Avulsa de Avaria": the damage withdrawals of a period.
class TfrmRelRetAvarias : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmRelRetAvarias(QWidget *owner = nullptr);

    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    GradeLista *DBGrid1 = nullptr;

    bool btnPesquisarClick() override;
    bool Imprime(TextPrinter &rd) override;

private:
    void cabecalho(TextPrinter &rd, int pagina) const;
};
