#pragma once
#include "shell/registerform.h"

class QComboBox;

// The first generation's register of raw materials. There is no deletion:
// the structures point at these codes.
class TfrmCadMateriaPrima : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmCadMateriaPrima(QWidget *owner = nullptr);

    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QComboBox *rgUnidade = nullptr;
    QLineEdit *edtCodProd = nullptr;

protected:
    void newDefaults() override;
    void stateChanged() override;
};

// The units of measure of the first generation's registers (stored code, caption).
QList<QPair<QString, QVariant>> UnidadesDeMedida(bool comPeso);

// Date, user and unit of a new row of the first generation's registers.
void CarimboCadastro(RegisterForm *f);
