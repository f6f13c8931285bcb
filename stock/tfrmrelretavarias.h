#pragma once
#include "shell/gradelista.h"

class MaskedDateEdit;
class QPushButton;
class TextPrinter;

// "Relação de Retirada Avulsa de Avaria": the damage withdrawals of a period.
class TfrmRelRetAvarias : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmRelRetAvarias(QWidget *owner = nullptr);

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
