#pragma once
#include "shell/searchdialog.h"

// "Relação de Bancos": the banks of the country by name; the chosen bank
// number goes back to the plan dialog that opened the list.
class TfrmListaBancos : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmListaBancos(QWidget *owner = nullptr);
};
