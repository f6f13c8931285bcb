#pragma once
#include "shell/tfrmrelatoriomodelo.h"

class GrupoOpcoes;
class MaskedDateEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class TextPrinter;

// "Análise de Contas Receber por Vendedor": the instalments of a period by
// due or billing date, open, settled or all, of one seller or of all.
class TfrmAnaliseContasReceberVendedor : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmAnaliseContasReceberVendedor(QWidget *owner = nullptr);

    MaskedDateEdit *D1 = nullptr;
    MaskedDateEdit *D2 = nullptr;
    QLabel *lblPeriodo = nullptr;
    GrupoOpcoes *RadioGroup1 = nullptr;   // "Filtro:"
    GrupoOpcoes *RadioGroup2 = nullptr;   // "Filtro 2:"
    QCheckBox *CheckBox1 = nullptr;   // "Filtrar por Vendedor"
    QComboBox *DBLookupComboBox1 = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblQtde = nullptr;
    QLabel *lblTotal = nullptr;

    bool btnPesquisarClick() override;
    bool Imprime(TextPrinter &rd) override;
    double total() const { return m_total; }
    int quantidade() const { return m_qtde; }

private:
    void cabecalho(TextPrinter &rd, int pagina) const;
    void carregaVendedores();
    double m_total = 0;
    int m_qtde = 0;
};
