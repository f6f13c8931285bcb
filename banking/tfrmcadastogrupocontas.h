#pragma once
#include "shell/registerform.h"

// "Cadasto de Grupo de Contas Gerencial": the groups of management accounts.
class TfrmCadastoGrupoContas : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmCadastoGrupoContas(QWidget *owner = nullptr);

    QLineEdit *edtCodGrupoConta = nullptr;
    QLineEdit *edtDescricao = nullptr;

    // Each says it was done: "Registro salvo com sucesso.", "Operação
    // cancelada com sucesso.".
    bool btnSalvarClick() override;
    void btnCancelarClick() override;
};
