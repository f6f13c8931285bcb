#pragma once
#include "registerform.h"

#include <QHash>
#include <QList>
#include <QPair>

class QFormLayout;
class QLineEdit;
class QTabWidget;

// The own company (`cadempresa`): its registration, partners and
// accountant. Opens on the company chosen at login (the first row when none
// was chosen); "Alterar" edits it, or starts the company when the table is
// still empty. Companies are not added or deleted here: each one has its
// parameters row, made with the schema.
class TfrmCadastroEmpresa : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmCadastroEmpresa(QWidget *owner = nullptr);

    void btnAlterarClick() override;
    bool btnSalvarClick() override;
    void btnCancelarClick() override;

    // Exit handlers of the documents: a wrong check digit is warned about
    // and the focus goes back to the field; the value stays and can be saved.
    void edtCnpjExit();
    void edtCpfExit(QLineEdit *edit);

    QTabWidget *pgcEmpresa = nullptr;
    QWidget *tsEmpresa = nullptr;
    QWidget *tsSocios = nullptr;
    QWidget *tsContador = nullptr;
    QLineEdit *edtCnpj = nullptr;
    QLineEdit *edtCpfSocio1 = nullptr;
    QLineEdit *edtCpfSocio2 = nullptr;
    QLineEdit *edtCpfCont = nullptr;

protected:
    void stateChanged() override;
    bool beforeSave() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *campo(QWidget *aba, QFormLayout *form, const QString &objectName, const QString &label,
                     const QString &column, FieldKind kind, int maxLength = 0);
    void voltaAoCampo(QLineEdit *edit);
    void avisa(QLineEdit *edit, const QString &problema);

    QList<QPair<QLineEdit *, QString>> m_campos;
    QHash<QLineEdit *, QString> m_avisados;   // the text last warned about, per document field
};
