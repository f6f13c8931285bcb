#pragma once
#include "shell/tfrmrelatoriomodelo.h"

// "Relação de Crédito de Fornecedores": a place kept for the suppliers'
// credits; it lists nothing yet.
class TfrmRelCredFornec : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmRelCredFornec(QWidget *owner = nullptr);

    GradeLista *DBGrid1 = nullptr;

    bool btnPesquisarClick() override { return true; }
};
