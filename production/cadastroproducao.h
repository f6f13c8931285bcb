#pragma once
#include "shell/registerform.h"

// The first generation's registers (raw materials, unfinished products):
// the code, creation day and creating user shown read only above the
// description; a new row stamped with today, the user and unit "UN". There
// is no deletion: the structures point at these codes.
class CadastroProducao : public RegisterForm
{
    Q_OBJECT
public:
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;

protected:
    CadastroProducao(QWidget *owner, const QString &tabela, const QString &chave);
    void newDefaults() override;
    void stateChanged() override;
};

// The units of measure of the registers (caption, stored code).
QList<QPair<QString, QVariant>> UnidadesDeMedida(bool comPeso);
