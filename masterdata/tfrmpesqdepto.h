#pragma once
#include "shell/searchdialog.h"

// "Pesquisa Departamento": the departments by name; the chosen code goes
// back through the callback (the section register's department edit).
class TfrmPesqDepto : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmPesqDepto(QWidget *owner = nullptr);
};
