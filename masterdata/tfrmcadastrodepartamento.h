#pragma once
#include "shell/registerform.h"

// The departments, top of the product tree. A department that products
// still point to is not deleted.
class TfrmCadastroDepartamento : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmCadastroDepartamento(QWidget *owner = nullptr);

    bool btnExcluirClick() override;
    void edtDepartamentoExit(QWidget *proximo);

    QLineEdit *edtCodDepto = nullptr;
    QLineEdit *edtDepartamento = nullptr;

protected:
    bool beforeSave() override;
    bool beforeDelete() override;

private:
    bool nomeVazio();
    bool m_guardaConsultada = false;
};
