#pragma once
#include "shell/searchdialog.h"

// The municipalities by name. Opened from the customer register, the chosen
// municipality goes into the customer being typed.
class TfrmProcMunicipios : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcMunicipios(QWidget *owner = nullptr);
};
