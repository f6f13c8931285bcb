/*
 * Declares the dialog that gathers the choices for a DIEF file; the button groups, not the boxes
 * around them, hold each answer, and CodigoMotivo turns the checked motive into its code.
 */
#pragma once
#include "shell/tfrmmodelo.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;

// "Gerador DIEF": writes the DIEF declaration file of a period.
class TfrmGerarDIEF : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmGerarDIEF(QWidget *owner = nullptr);

    QLineEdit *edtDt1 = nullptr, *edtDt2 = nullptr;
    QPushButton *btnGerar = nullptr, *btnPesquisar = nullptr, *btnSair = nullptr;
    QGroupBox *rgTipoDIEF = nullptr, *rgFinalidade = nullptr, *rgMotivo = nullptr;
    QButtonGroup *tipos = nullptr, *finalidades = nullptr, *motivos = nullptr;

    QString CodigoMotivo() const;
    void btnGerarClick();
};
