#pragma once
#include "production/tfrmprocprod.h"

// "Procura de Produtos" of the goods loaded for a trip: at open every
// product for sale, raw materials included; once something is typed, only
// the finished products, as the production sheet's search lists them. The
// chosen product's code goes to the caller's callback (the loading screen's
// product field, whose check then runs again).
class TfrmProcProd2 : public TfrmProcProd
{
    Q_OBJECT
public:
    explicit TfrmProcProd2(QWidget *owner = nullptr);

private:
    bool m_soAcabados = false;
};
