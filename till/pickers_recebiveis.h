#pragma once
#include "shell/searchdialog.h"

// The small search dialogs of the receipt, credit and cash-credit screens.
// Each hands the chosen code to its callback, which fills the caller's field
// and runs that field's exit step.

// "Procura Cliente" of the service receipt: by company name, trade name or city.
class TfrmProcCli2 : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcCli2(QWidget *owner = nullptr);
};

// "Procura Clientes" of the customer credit: by name, trade name, CPF or CNPJ.
class TfrmProcCli3 : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcCli3(QWidget *owner = nullptr);
};

// "Procura Funcionário": employees by name.
class TfrmProcFuncCred : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcFuncCred(QWidget *owner = nullptr);
};

// "Procura Conta": management accounts by description.
class TfrmProcContaCred : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcContaCred(QWidget *owner = nullptr);
};

// "Procura Banco": money accounts (tills and banks) by name.
class TfrmProcBanco5 : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcBanco5(QWidget *owner = nullptr);
};

// Opens the picker modally; its choice goes to `escolha`.
template<typename Picker>
void AbrePicker(QWidget *owner, SearchDialog::Callback escolha)
{
    Picker p(owner);
    p.setCallback(std::move(escolha));
    p.exec();
}
