#pragma once
#include "shell/searchdialog.h"

// "Pesquisa Fornecedores" of the product register: the suppliers by name;
// the chosen code goes back through the callback (the register's supplier
// edit and its exit handler).
class TfrmPesquisaFornecProdut : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmPesquisaFornecProdut(QWidget *owner = nullptr);

    QLineEdit *MaskEdit2 = nullptr;
    QPushButton *SpeedButton3 = nullptr;
};
