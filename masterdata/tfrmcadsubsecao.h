#pragma once
#include "shell/registerform.h"

class QComboBox;

// The sub-sections, each under a section of a department. Once saved a
// sub-section is neither changed nor deleted here.
class TfrmCadSubSecao : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmCadSubSecao(QWidget *owner = nullptr);

    // Loads the departments into their box (also when the box is opened).
    void carregaDepartamentos();
    // Loads the sections of the chosen department into their box.
    void cbxDeptoChange();

    QLineEdit *edtSubSecao = nullptr;
    QComboBox *cbxDepto = nullptr;
    QComboBox *cbxSecao = nullptr;

protected:
    void newDefaults() override;
    void afterLocate() override;
    void stateChanged() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void carregaSecoes(const QVariant &coddepto);
    bool m_carregando = false;
};
