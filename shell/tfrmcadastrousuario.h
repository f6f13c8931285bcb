#pragma once
#include "registerform.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

// A "Sim"/"Não" choice stored as "S"/"N" (nothing chosen stores NULL).
class GrupoSimNao : public QWidget
{
    Q_OBJECT
public:
    GrupoSimNao(const QString &objectName, QWidget *parent);
    QVariant valor() const;
    void defineValor(const QVariant &valor);
    QRadioButton *rbSim = nullptr;
    QRadioButton *rbNao = nullptr;

private:
    QButtonGroup *m_grupo = nullptr;
};

// The user register. Passwords are stored only as salted hashes: the field
// starts empty on an existing user and leaving it empty keeps the stored one.
// The administrator (user 1) cannot be changed here.
class TfrmCadastroUsuario : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmCadastroUsuario(QWidget *owner = nullptr);

    void btnAlterarClick() override;
    bool btnSalvarClick() override;
    void btnCancelarClick() override;

    void edtCodCaixaExit();
    void edtPerfilChange();
    void lbFuncClick();   // reloads the employee list, keeping the choice

    // The employee chosen (or kept from the row), invalid for none.
    QVariant codFuncEscolhido() const;

    QLineEdit *dbedtCodUsur = nullptr;
    QLineEdit *edtLogin = nullptr;
    QLineEdit *edtSenha = nullptr;
    QLineEdit *edtPerfil = nullptr;
    QLabel *lblDescPerfil = nullptr;
    QLineEdit *edtDepto = nullptr;
    GrupoSimNao *rgpAtivo = nullptr;
    QLineEdit *edtCodCaixa = nullptr;
    QLabel *lblCaixa = nullptr;
    GrupoSimNao *rgLibPreco = nullptr;
    QListWidget *lbFunc = nullptr;
    GrupoSimNao *rgAtraso = nullptr;
    GrupoSimNao *rgAltera = nullptr;
    GrupoSimNao *rgExclui = nullptr;

protected:
    void newDefaults() override;
    bool beforeSave() override;
    void afterLocate() override;
    void stateChanged() override;

private:
    void carregaFuncionarios(const QVariant &manter);
    void limpaProprios();
    void pintaFaltantes(bool faltam);
    QList<GrupoSimNao *> grupos() const;

    QVariant m_codFuncGravado;   // the row's CodFunc when nothing is chosen
};
