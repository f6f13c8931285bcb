#pragma once
#include "shell/tfrmrelatoriomodelo.h"

class GraphicReport;
class MaskedDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;

// "Recebimentos do Caixa": what passed through the till on one day (titles
// billed that day and already taken by a till closing), by payment kind and
// title by title.
class TfrmRelacaoRecebimentoCaixa : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmRelacaoRecebimentoCaixa(QWidget *owner = nullptr);

    MaskedDateEdit *dt = nullptr;
    QPushButton *btnAnalitico = nullptr;   // "Rel. Analítico"
    QPushButton *btnSintetico = nullptr;   // "Rel. Sintético"
    QTabWidget *PageControl1 = nullptr;
    GradeLista *DBGrid1 = nullptr;   // "Relatório Sintético"
    GradeLista *DBGrid2 = nullptr;   // "Relatório Analítico"
    QLabel *lblTotal = nullptr;
    QLabel *lblDataCompetencia = nullptr;

    bool btnPesquisarClick() override;
    GraphicReport RelatorioAnalitico() const;
    GraphicReport RelatorioSintetico() const;

    double total() const { return m_total; }

private:
    QStringList subtitulos() const;
    double m_total = 0;
};
