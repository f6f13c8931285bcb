#pragma once
#include "telamontagem.h"

// A final product made of unfinished products of the first generation's own register.
class TfrmMotagemProdutos : public TelaMontagem
{
    Q_OBJECT
public:
    explicit TfrmMotagemProdutos(QWidget *owner = nullptr);
};
