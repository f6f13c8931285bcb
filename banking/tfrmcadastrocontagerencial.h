#pragma once
#include "shell/registerform.h"

class QComboBox;
class QLabel;

// "Cadastro de Contas Gerenciais": the management accounts, each in a group
// and posted to one level-4 account of the accounting plan.
class TfrmCadastroContaGerencial : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmCadastroContaGerencial(QWidget *owner = nullptr);

    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtCodConta = nullptr;   // the group code
    QLabel *lblGrupo = nullptr;
    QComboBox *lkGrupoConta = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QComboBox *rgDespesa = nullptr;
    QComboBox *rgFixa = nullptr;
    QLineEdit *edtCodContaContabil = nullptr;
    QLabel *lblContaContabil = nullptr;
    QPushButton *btnImprimir = nullptr;

    void edtCodContaExit();
    void edtCodContaContabilExit();
    void lkGrupoContaMouseActivate();
    void SpeedButton2Click();   // "Imprimir"
    // "Operação cancelada com sucesso." after a cancel and after a declined
    // deletion; either way the change is given up.
    void btnCancelarClick() override;
    bool btnExcluirClick() override;

protected:
    bool beforeSave() override;
    bool beforeDelete() override;
    void afterLocate() override;
    void stateChanged() override;

private:
    bool m_naPesquisa = false;
};
