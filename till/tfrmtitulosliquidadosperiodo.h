#pragma once
#include "shell/tfrmrelatoriomodelo.h"

class MaskedDateEdit;
class QLabel;
class QLineEdit;
class TextPrinter;

// "Títulos Liquidados por Período": the titles settled in a period, with the
// payment kind they were created with.
class TfrmTitulosLiquidadosPeriodo : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmTitulosLiquidadosPeriodo(QWidget *owner = nullptr);

    MaskedDateEdit *edtDt1 = nullptr;
    MaskedDateEdit *edtDt2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblTotal = nullptr;

    bool btnPesquisarClick() override;
    // Empties the name (every customer of the period), searches and prints.
    bool Imprime(TextPrinter &rd) override;

    double total() const { return m_total; }

private:
    void cabecalho(TextPrinter &rd, int pagina) const;
    double m_total = 0;
};
