#pragma once
#include "shell/searchdialog.h"

// "Procura de Produtos": the finished products for resale, by the start of
// their description. The chosen product's code goes to the caller's callback
// (the production sheet's product field, the custom label screen's).
class TfrmProcProd : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcProd(QWidget *owner = nullptr);
};

// "Procura Produtos": the same search for the current generation's sheet.
class TfrmProcProdNovo : public TfrmProcProd
{
    Q_OBJECT
public:
    explicit TfrmProcProdNovo(QWidget *owner = nullptr);
};
