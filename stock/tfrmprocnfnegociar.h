#pragma once
#include "shell/gradelista.h"

class QPushButton;

// "Procura Nota de Venda a Negociar": the exit notes "a negociar" that can
// still come back on the entry note `numtransent`, the most recent first. A
// double click (or Enter) chooses a note and closes; the opener reads it.
class TfrmProcNfNEgociar : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmProcNfNEgociar(QWidget *owner = nullptr, int numtransent = 0);

    GradeLista *DBGrid1 = nullptr;
    QPushButton *btnSair = nullptr;

    void DBGrid1DblClick();

    // The chosen note (empty: none chosen).
    QSqlRecord escolhida() const { return m_escolhida; }

private:
    QSqlRecord m_escolhida;
};
