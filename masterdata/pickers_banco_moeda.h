#pragma once
#include "shell/searchdialog.h"

// "Procura Banco/Caixa": the money accounts by name; the chosen code goes
// back through the callback.
class TfrmProcBanco4 : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcBanco4(QWidget *owner = nullptr);
};

// "Procura Fornecedor": the suppliers, searched by company name, trade name
// or CNPJ.
class TfrmProcFornecedor2 : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcFornecedor2(QWidget *owner = nullptr);
};
