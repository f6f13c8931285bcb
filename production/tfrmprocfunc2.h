#pragma once
#include "shell/searchdialog.h"

// "Procura de Funcionário": the employees by the start of their name. The
// chosen employee's code goes to the caller's callback (the load register's
// seller field, whose check then runs again).
class TfrmProcFunc2 : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcFunc2(QWidget *owner = nullptr);
};
