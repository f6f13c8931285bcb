#pragma once
#include "relinadimplencia.h"

#include "shell/tfrmrelatoriomodelo.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Inadimplencia": the titles overdue before the current month, oldest
// debt first, with their days overdue.
class TfrmRelacaoInadimplencia : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmRelacaoInadimplencia(QWidget *owner = nullptr);

    QLineEdit *Edit1 = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblTotal = nullptr;
    QPushButton *btnAtualizar = nullptr;

    void Pesquisa();
    // No period here, so the search cannot be refused.
    bool btnPesquisarClick() override;
    void btnAtualizarClick();
    void btnImprimirClick() override;
    const Inadimplencia::Lista &lista() const { return m_lista; }

private:
    Inadimplencia::Lista m_lista;
};
