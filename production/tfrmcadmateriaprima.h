#pragma once
#include "cadastroproducao.h"

class QComboBox;

// The first generation's register of raw materials.
class TfrmCadMateriaPrima : public CadastroProducao
{
    Q_OBJECT
public:
    explicit TfrmCadMateriaPrima(QWidget *owner = nullptr);

    QComboBox *rgUnidade = nullptr;
    QLineEdit *edtCodProd = nullptr;

protected:
    void newDefaults() override;
};
