#pragma once
#include "telamontagem.h"

// An unfinished product of the first generation made of its raw materials.
class TfrmMontagemProdInacabado : public TelaMontagem
{
    Q_OBJECT
public:
    explicit TfrmMontagemProdInacabado(QWidget *owner = nullptr);
};
