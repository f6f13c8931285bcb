#pragma once
#include "telamontagem.h"

// An unfinished product of the product register made of raw materials of the same register.
class TfrmNovaMontProdInacabados : public TelaMontagem
{
    Q_OBJECT
public:
    explicit TfrmNovaMontProdInacabados(QWidget *owner = nullptr);
};
