#pragma once
#include "shell/tfrmrelatoriomodelo.h"

class MaskedDateEdit;
class TextPrinter;

// "Relatório de Fabricações": what the productions of a period produced.
class TfrmRelFabricacao : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmRelFabricacao(QWidget *owner = nullptr);

    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    GradeLista *DBGrid1 = nullptr;

    bool btnPesquisarClick() override;
    bool Imprime(TextPrinter &rd) override;

private:
    void cabecalho(TextPrinter &rd, int pagina) const;
};
