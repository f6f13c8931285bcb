#pragma once
#include "shell/registerform.h"

class QComboBox;
class QLabel;

// "Cadastro de Cheque Próprio": the company's own cheque leaves, one row a
// leaf; a bank and number are registered once, and a used leaf stays.
class TfrmCadastroChequeProprio : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmCadastroChequeProprio(QWidget *owner = nullptr);

    QComboBox *cbBanco = nullptr;
    QLineEdit *edtNumBanco = nullptr;
    QLineEdit *edtNumCheque = nullptr;
    QLineEdit *edtDtEmissaoTalao = nullptr;
    QLabel *lblUsuario = nullptr;

    // True when the leaf may be stored (no other leaf of that bank and number).
    bool VerificaDuplicado();

protected:
    void newDefaults() override;
    bool beforeWrite() override;
    bool saveRefused(const Db::Error &e) override;
    bool beforeDelete() override;
    void afterLocate() override;
    void stateChanged() override;

private:
    bool usada() const;
};
