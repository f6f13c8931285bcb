#pragma once
#include "shell/gradelista.h"

class QLineEdit;
class QPushButton;
class TfrmLancCredCliAvulso;

// "Procura Crédito de Cliente": opens on every credit; typing narrows it to
// the open stand-alone credits of the customers whose name starts with the
// text. The chosen credit becomes current in the entry screen.
class TfrmProcCredito : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmProcCredito(TfrmLancCredCliAvulso *entrada);

    QLineEdit *edtPesquisa = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QPushButton *btnSair = nullptr;

    void edtPesquisaChange();
    void DBGrid1DblClick();

private:
    TfrmLancCredCliAvulso *m_entrada;
};
