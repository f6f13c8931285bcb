#pragma once
#include "lancamentocaixa.h"

// "Lancamento de Sangria do Caixa": money taken from the till.
class TfrmSangria : public TfrmLancamentoCaixa
{
    Q_OBJECT
public:
    explicit TfrmSangria(QWidget *owner = nullptr);
};

// "Lancamento de Abastecimento do Caixa": money brought to the till.
class TfrmAbastecimento : public TfrmLancamentoCaixa
{
    Q_OBJECT
public:
    explicit TfrmAbastecimento(QWidget *owner = nullptr);
};
