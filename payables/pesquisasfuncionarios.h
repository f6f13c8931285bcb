#pragma once
#include "shell/searchdialog.h"
#include "till/pickers_recebiveis.h"

// The employee and bank searches of the employee screens. Each hands the
// chosen code to its callback, which fills the caller's code box and runs
// that box's lookup.

// "Pesquisar Funcionário" of the voucher entry.
class TfrmPesquisaFuncionarioVale : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmPesquisaFuncionarioVale(QWidget *owner = nullptr);
};

// "Procura de Funcionário" of the payroll: the till's employee search
// (code, name, nickname) under its own caption.
class TfrmProcFuncFolha : public TfrmProcFuncCred
{
    Q_OBJECT
public:
    explicit TfrmProcFuncFolha(QWidget *owner = nullptr);
};

// "Procura Funcionário" of the employee expense.
class TfrmProcFunc1 : public TfrmProcFuncFolha
{
    Q_OBJECT
public:
    explicit TfrmProcFunc1(QWidget *owner = nullptr);
};

// "Procura Destino": the tills and bank accounts by name.
class TfrmProcBanco10 : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcBanco10(QWidget *owner = nullptr);
};
