#pragma once
#include "shell/tfrmmodelo.h"

class GradeLista;
class GrupoOpcoes;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Emissão de Nota a Negociar": one goods-entry note with its items, whose
// carrier, vehicle, freight mode and observation are completed before the
// note is printed on the company's invoice form. A note without a carrier
// takes its supplier's data as the carrier when the screen opens.
class TfrmEmissaoNotaNegociar : public TfrmModelo
{
    Q_OBJECT
public:
    TfrmEmissaoNotaNegociar(QWidget *owner, int numtransent);

    QLabel *lblNumNota = nullptr;
    QLabel *lblFornecedor = nullptr;
    QLabel *lblEmissao = nullptr;
    QLabel *lblCFOP = nullptr;
    QLabel *lblVlNota = nullptr;
    GradeLista *DBGrid1 = nullptr;   // the items
    QLineEdit *edtTransportador = nullptr;
    QLineEdit *edtEnderecoTrasportador = nullptr;
    QLineEdit *edtCidadeTransportador = nullptr;
    QLineEdit *edtUFTransportador = nullptr;
    QLineEdit *edtIETransportador = nullptr;
    QLineEdit *edtCNPJTransportador = nullptr;
    QLineEdit *edtCPFTransportador = nullptr;
    QLineEdit *edtPlacaVeiculo = nullptr;
    QLineEdit *edtUFVeiculo = nullptr;
    QPlainTextEdit *Memo1 = nullptr;       // the note's observation
    GrupoOpcoes *DBRadioGroup1 = nullptr;  // "Modalidade do Frete:"
    QCheckBox *CheckBox2 = nullptr;        // "Usar esta observação"
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;

    void btnImprimirClick();

    int numtransent() const { return m_numtransent; }

private:
    void carrega();
    // Stores what was typed; false (after a message) when it does not fit.
    bool grava();

    int m_numtransent;
};
