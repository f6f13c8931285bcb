#pragma once
#include "relinadimplencia.h"

#include "shell/gradelista.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Inadimplencia": the titles overdue before the current month, oldest
// debt first, with their days overdue.
class TfrmRelacaoInadimplencia : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmRelacaoInadimplencia(QWidget *owner = nullptr);

    QLineEdit *Edit1 = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QLabel *lblTotal = nullptr;
    QPushButton *btnAtualizar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;

    void Pesquisa();
    void btnAtualizarClick();
    void btnImprimirClick();
    const Inadimplencia::Lista &lista() const { return m_lista; }

private:
    Inadimplencia::Lista m_lista;
};
