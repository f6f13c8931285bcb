#pragma once
#include "shell/gradelista.h"

class MaskedDateEdit;
class QPushButton;
class TextPrinter;

// "Relatório de Fabricações": what the productions of a period produced.
class TfrmRelFabricacao : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmRelFabricacao(QWidget *owner = nullptr);

    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;

    bool btnPesquisarClick();
    bool Imprime(TextPrinter &rd);

private:
    void cabecalho(TextPrinter &rd, int pagina) const;
};
