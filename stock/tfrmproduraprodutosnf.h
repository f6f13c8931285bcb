#pragma once
#include "shell/searchdialog.h"

// "Procura Produtos" of the goods-entry items: by description or maker's
// code; the chosen product's code (as the parameters say products are
// typed) goes into the entry screen's product code.
class TfrmProduraProdutosNF : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProduraProdutosNF(QWidget *owner = nullptr);
};
