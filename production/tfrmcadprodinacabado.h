#pragma once
#include "shell/registerform.h"

class QComboBox;

// The first generation's register of unfinished products. There is no
// deletion: the structures point at these codes.
class TfrmCadProdInacabado : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmCadProdInacabado(QWidget *owner = nullptr);

    void edtSetorProdExit();

    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtSetorProd = nullptr;
    QComboBox *rgUnidade = nullptr;

protected:
    void newDefaults() override;
    bool beforeSave() override;
    void stateChanged() override;
};
