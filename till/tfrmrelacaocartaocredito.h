#pragma once
#include "shell/tfrmrelatoriomodelo.h"

class GrupoOpcoes;
class MaskedDateEdit;
class QLabel;
class QLineEdit;

// "Relação de Cartões de Crédito": card titles of a period with what the
// card company pays after its fee, title by title and per card kind.
class TfrmRelacaoCartaoCredito : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmRelacaoCartaoCredito(QWidget *owner = nullptr);

    MaskedDateEdit *edtPeriodo1 = nullptr;
    MaskedDateEdit *edtPeriodo2 = nullptr;
    GrupoOpcoes *RadioGroup1 = nullptr;   // "Filtro:" the date of the period
    GrupoOpcoes *RadioGroup2 = nullptr;   // "Filtro2:" settled, open, all
    GrupoOpcoes *RadioGroup3 = nullptr;   // "Pesquisar por:"
    QLabel *lblPesquisa = nullptr;
    QLineEdit *Edit1 = nullptr;
    GradeLista *DBGrid1 = nullptr;   // the titles
    GradeLista *DBGrid2 = nullptr;   // "Valores Sintéticos:"

    bool btnPesquisarClick() override;
    void RadioGroup3Click();
};
