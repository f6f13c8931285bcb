#pragma once
#include "shell/searchdialog.h"

class QComboBox;
class QLabel;

// "Pesquisa de Seções" of the product register: the sections by name,
// optionally only those of one department; the chosen section code goes
// back through the callback (the register's section edit and its exit
// handler).
class TfrmPesquisaDepartamento : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmPesquisaDepartamento(QWidget *owner = nullptr);

    // The department chosen in the list (invalid: every department).
    QVariant departamento() const;
    // As closing the department list on a choice: lists that department's
    // sections (an invalid code lists every section).
    void DBLookupComboBox1CloseUp();

    QLineEdit *edtDepartamentoPesquisa = nullptr;
    QLabel *lblDepartamento = nullptr;
    QComboBox *DBLookupComboBox1 = nullptr;
    QPushButton *SpeedButton3 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void carregaDepartamentos();
    bool m_deptosCarregados = false;
};
