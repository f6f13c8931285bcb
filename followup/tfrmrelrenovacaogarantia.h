#pragma once
#include "shell/tfrmrelatoriomodelo.h"

class QCheckBox;

// "Relação de Renovação Garantia": the billed orders whose guarantee runs
// out in a period, one row an order, so that customers can be called; a line
// served is marked and leaves the list.
class TfrmRelRenovacaoGarantia : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmRelRenovacaoGarantia(QWidget *owner = nullptr);

    MaskedDateEdit *edtData1 = nullptr;
    MaskedDateEdit *edtData2 = nullptr;
    QCheckBox *chkCidade = nullptr;
    QComboBox *cbxCidade = nullptr;
    QLineEdit *edtCliente = nullptr;
    GrupoOpcoes *rgFiltro = nullptr;
    GradeLista *DBGrid1 = nullptr;

    bool btnPesquisarClick() override;
    bool Imprime(TextPrinter &rd) override;
    void InformarTrocaClick();
    void leCidades();

private:
    std::optional<Periodo> m_periodo;
};
