#pragma once
#include "shell/searchdialog.h"

// "Pesquisa Conta Contábil": the postable (level-4) accounts by description;
// the chosen code goes whole into the management account being edited.
class TfrmPesquisaContaContabil : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmPesquisaContaContabil(QWidget *owner = nullptr);
};
