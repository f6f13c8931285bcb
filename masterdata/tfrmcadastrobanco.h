#pragma once
#include "shell/registerform.h"

// The money accounts: tills ("Caixa") and bank accounts ("Banco"). Rows are
// never deleted here: receipts, payments and statements point to them.
class TfrmCadastroBanco : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmCadastroBanco(QWidget *owner = nullptr);

    bool btnExcluirClick() override { return false; }

protected:
    void stateChanged() override;
};
