#pragma once
#include "materialdoproduto.h"

#include "shell/tfrmmodelo.h"

class GradeLista;
class QLabel;
class QPushButton;
class TfrmCalculoDeCustos;

// The material cost of the worksheet's product through its bill of
// materials; on leaving, the person may apply it to the worksheet.
class TfrmCalcMateriaPrima : public TfrmModelo
{
    Q_OBJECT
public:
    TfrmCalcMateriaPrima(TfrmCalculoDeCustos *planilha, int codprod);

    void btnSairClick();
    void linhaEscolhida();
    void releLinhas();
    const MaterialDoProduto &material() const { return m_material; }

    QPushButton *btnSair = nullptr;
    QLabel *lblProduto = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblTotalItens = nullptr;
    QLabel *lblTotalCusto = nullptr;
    QLabel *lblValorAquisicao = nullptr;
    QLabel *lblValorConcorrente = nullptr;

private:
    TfrmCalculoDeCustos *m_planilha;
    int m_codprod;
    MaterialDoProduto m_material;
};
