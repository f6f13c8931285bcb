#pragma once
#include "shell/tfrmrelatoriomodelo.h"

class GrupoOpcoes;
class MaskedDateEdit;
class QCheckBox;
class QComboBox;
class QLabel;

// "Análise de Despesas": the payables falling due in a period summed by
// management account (open, settled or all), with a detailed print of each
// account's payables.
class TfrmAnaliseDespesas : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmAnaliseDespesas(QWidget *owner = nullptr);

    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    GrupoOpcoes *rgFiltro = nullptr;
    QCheckBox *chkContas = nullptr;
    QComboBox *cmbConta = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblValor = nullptr;

    bool btnPesquisarClick() override;
    bool Imprime(TextPrinter &rd) override;

private:
    // The condition of the radio group, the account filter and the due
    // period on contaspagar (alias cp).
    QString condicao(QVariantList &valores, const Periodo &periodo) const;
    void carregaContas(const Periodo &periodo);
    void cabecalho(TextPrinter &rd, int pagina) const;
    void cabecas(TextPrinter &rd, int linha) const;
};
