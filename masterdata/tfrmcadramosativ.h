#pragma once
#include "shell/registerform.h"

// The branches of activity customers are grouped by. A branch that a
// customer names is not deleted.
class TfrmCadRamosAtiv : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmCadRamosAtiv(QWidget *owner = nullptr);

    QLineEdit *edtCodRamo = nullptr;
    QLineEdit *edtRamo = nullptr;

protected:
    bool beforeSave() override;
    bool beforeDelete() override;
};
