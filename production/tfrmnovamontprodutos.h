#pragma once
#include "telamontagem.h"

// A final product of the product register made of unfinished products of the same register.
class TfrmNovaMontProdutos : public TelaMontagem
{
    Q_OBJECT
public:
    explicit TfrmNovaMontProdutos(QWidget *owner = nullptr);
};
