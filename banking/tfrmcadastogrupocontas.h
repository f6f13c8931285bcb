#pragma once
#include "shell/registerform.h"

// "Cadasto de Grupo de Contas Gerencial": the groups of management accounts.
//
// Its buttons keep the register's own rule: at opening all six are enabled
// and act on the first group; after a save, a cancel or a deletion (done or
// declined) only "Novo" and "Sair" are, until the screen is opened again.
// The list is the table: moving in it chooses the group they act on.
class TfrmCadastoGrupoContas : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmCadastoGrupoContas(QWidget *owner = nullptr);

    QLineEdit *edtCodGrupoConta = nullptr;
    QLineEdit *edtDescricao = nullptr;

    // Each says it was done: "Registro salvo com sucesso.", "Operação
    // cancelada com sucesso.", and a declined deletion "Operação abortada
    // com sucesso.".
    bool btnSalvarClick() override;
    void btnCancelarClick() override;
    bool btnExcluirClick() override;

protected:
    void stateChanged() override;

private:
    // Back to browsing with only "Novo" and "Sair".
    void encerra();
    bool m_encerrado = false;
};
