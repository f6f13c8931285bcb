#pragma once
#include "shell/searchdialog.h"

// "Procura CFOP": the entry CFOPs by the start of their description; the
// chosen one goes into the entry screen's note CFOP.
class TfrmProcuraCFOP : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcuraCFOP(QWidget *owner = nullptr);
};
