#pragma once
#include "shell/registerform.h"

#include "platform/graphicreport.h"

class QCheckBox;
class QComboBox;
class QLabel;

// The employees, who are also the sellers, drivers and commission earners.
// Employees are never deleted here. A wrong or repeated CPF is only warned
// about: the save stays possible.
class TfrmCadastroDeFuncionarios : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmCadastroDeFuncionarios(QWidget *owner = nullptr);

    bool btnSalvarClick() override;
    void edtCpfFuncionarioExit();
    // "Ativo", "Inativo" or "Todos": which employees the list shows.
    void cbxTipoChange();
    // The employee list of the chosen type: the search is emptied first.
    void btnImprimirClick();
    // The list as printed ("Relação de Funcionários").
    GraphicReport RelacaoFuncionarios() const;
    // "Somente Ativos", "Somente Inativos" or "Todos os Funcionários".
    QString tipoRelatorio() const;

    QLineEdit *edtNomeFuncionario = nullptr;
    QLineEdit *edtCpfFuncionario = nullptr;
    QCheckBox *chkEspecial = nullptr;
    QLabel *lblComissao = nullptr;
    QLineEdit *edtComissao = nullptr;
    QComboBox *cbxTipo = nullptr;
    QPushButton *btnImprimir = nullptr;

protected:
    void newDefaults() override;
    void afterLocate() override;
    void stateChanged() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mostraComissao();
    QString m_cpfAvisado;
};
