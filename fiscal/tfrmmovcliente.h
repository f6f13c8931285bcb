#pragma once
#include "shell/tfrmmodelo.h"

class PainelAnaliseCredito;
class QLabel;
class QPushButton;

// "Movimentações do Cliente": a customer's receivable titles, open and
// paid, with their totals, the greatest delay and what is left of the
// credit limit, and the printed credit analysis, shown before a note is
// typed for him. The analysis is the customer register's own panel. Only
// reads.
class TfrmMovCliente : public TfrmModelo
{
    Q_OBJECT
public:
    TfrmMovCliente(QWidget *owner, int codcli);

    QLabel *lblCliente = nullptr;
    QLabel *lblEndereco = nullptr;
    QLabel *lblCidade = nullptr;
    QLabel *lblUF = nullptr;
    QLabel *lblCNPJ = nullptr;
    QLabel *lblCPF = nullptr;
    QLabel *lblIE = nullptr;
    PainelAnaliseCredito *painel = nullptr;
    QPushButton *btnSair = nullptr;

    int codcli() const { return m_codcli; }

private:
    int m_codcli;
};
