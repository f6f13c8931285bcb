#pragma once
#include "estrutura.h"

#include "shell/tfrmmodelo.h"

class GradeLista;
class QLabel;
class QPushButton;

// The unfinished products of the worksheet's product; a line opens its raw
// materials.
class TfrmProdutoInacabado : public TfrmModelo
{
    Q_OBJECT
public:
    TfrmProdutoInacabado(QWidget *owner, int codprod);
    void DBGrid1DblClick();

    QPushButton *btnSair = nullptr;
    QLabel *lblProduto = nullptr;
    GradeLista *DBGrid1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Geracao m_geracao;
};

// The raw materials of one unfinished product, read only.
class TfrmMateriaPrima : public TfrmModelo
{
    Q_OBJECT
public:
    TfrmMateriaPrima(QWidget *owner, Geracao geracao, int codprodi);

    QPushButton *btnSair = nullptr;
    QLabel *lblProdutoInacabado = nullptr;
    GradeLista *DBGrid1 = nullptr;
};
