/*
 * Adds sector and unit fields to CadastroProducao and hooks into saving so that an empty sector
 * gets its default.
 */
#pragma once
#include "cadastroproducao.h"

class QComboBox;

// The first generation's register of unfinished products.
class TfrmCadProdInacabado : public CadastroProducao
{
    Q_OBJECT
public:
    explicit TfrmCadProdInacabado(QWidget *owner = nullptr);

    void edtSetorProdExit();

    QLineEdit *edtSetorProd = nullptr;
    QComboBox *rgUnidade = nullptr;

protected:
    bool beforeSave() override;
};
