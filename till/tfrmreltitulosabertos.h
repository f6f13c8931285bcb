#pragma once
#include "shell/tfrmrelatoriomodelo.h"

class GrupoOpcoes;
class MaskedDateEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class TextPrinter;

// "Relação de Titulos em Aberto": the open receivable titles (cards left
// out) due in a period, by customer name and payment kind, or by the
// customers' state.
class TfrmRelTitulosAbertos : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmRelTitulosAbertos(QWidget *owner = nullptr);

    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    GrupoOpcoes *RadioGroup1 = nullptr;   // "Tipo de Moeda:"
    QComboBox *DBLookupComboBox1 = nullptr;   // the states
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblQtde = nullptr;

    // The search by name and kind; false when the period was refused.
    bool btnPesquisarClick() override;
    // The search of the customers of the chosen state.
    void DBLookupComboBox1CloseUp();
    bool Imprime(TextPrinter &rd) override;

    double total() const { return m_total; }
    int quantidade() const { return m_qtde; }

private:
    bool pesquisa(const QString &uf);
    void cabecalho(TextPrinter &rd, int pagina) const;

    double m_total = 0;
    int m_qtde = 0;
};
