#pragma once
#include "shell/tfrmmodelo.h"

#include "analises.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TextPrinter;

// "Análise de Financiamento PRICE": the fixed instalment of a loan from the
// financed value, the monthly rate and the number of instalments, with its
// coefficient, interest and final value, and a one-page form to sign.
class TfrmAnFinanciamentoPRICE : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmAnFinanciamentoPRICE(QWidget *owner = nullptr);

    QLineEdit *ValorP = nullptr;
    QLineEdit *TaxaP = nullptr;
    QLineEdit *Prestacao = nullptr;
    QLabel *LPrestacaoC = nullptr;
    QLabel *LJurosC = nullptr;
    QLabel *LValorC = nullptr;
    QLabel *Label2 = nullptr;   // the coefficient
    QPushButton *btnCalcular = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;

    // Reads the three fields and shows the results; false (with a message
    // naming the field) when one does not parse or is refused, the results
    // keeping their previous text.
    bool btnCalcularClick();
    void btnImprimirClick();
    // Calculates and lays out the form on `rd` (open, not closed).
    bool Imprime(TextPrinter &rd);

private:
    double m_valor = 0;
    ResultadoPrice m_resultado;
};
