#pragma once
#include "shell/registerform.h"

#include <QPointer>

class QComboBox;
class QLabel;
class TfrmPesqDepto;

// The sections of a department, with the jewellery defaults the product
// register copies into a new product. The code of a new section is taken
// when it is saved, under the counter's lock.
class TfrmCadSecao : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmCadSecao(QWidget *owner = nullptr);

    void edtCodDeptoExit();

    QLineEdit *edtCodSecao = nullptr;
    QLineEdit *edtSecao = nullptr;
    QLineEdit *edtCodDepto = nullptr;
    QLabel *lblDepartamento = nullptr;
    QLineEdit *edtAbreviacao = nullptr;
    QLineEdit *edtCamada = nullptr;
    QComboBox *rgTipo = nullptr;
    QComboBox *rgVendaOuro = nullptr;

    // The department picker while it runs (its "global variable").
    QPointer<TfrmPesqDepto> frmPesqDepto;

protected:
    void newDefaults() override;
    bool beforeWrite() override;
    bool beforeDelete() override;
    void afterLocate() override;
    void stateChanged() override;

private:
    bool mostraDepartamento();
};
