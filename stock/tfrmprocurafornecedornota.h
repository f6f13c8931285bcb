#pragma once
#include "shell/searchdialog.h"

// "Procura Fornecedor" of the goods-entry screen: suppliers by CNPJ, company
// name (chosen at opening) or trade name; the chosen code goes into the
// entry screen's supplier.
class TfrmProcuraFornecedorNota : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcuraFornecedorNota(QWidget *owner = nullptr);
};
