#pragma once
#include "shell/tfrmmodelo.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TfrmCalculoDeCustos;

// The accounting cost of the worksheet's product, written on its own.
class TfrmAlteraCustoCont : public TfrmModelo
{
    Q_OBJECT
public:
    TfrmAlteraCustoCont(TfrmCalculoDeCustos *planilha, int codprod);
    bool btnSairClick();

    QPushButton *btnSair = nullptr;
    QLabel *lblCodigo = nullptr;
    QLabel *lblCodFabricante = nullptr;
    QLabel *lblDescricao = nullptr;
    QLineEdit *edtCustoCont = nullptr;

private:
    TfrmCalculoDeCustos *m_planilha;
    int m_codprod;
    double m_custocont = 0;   // as stored
    QString m_mostrado;       // the text it was shown as
};
