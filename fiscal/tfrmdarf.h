#pragma once
#include "darf.h"

#include "shell/tfrmmodelo.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "DARF": the monthly totals of one year in the fiscal columns, and their print.
class TfrmDARF : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmDARF(QWidget *owner = nullptr);

    QLineEdit *edtAno = nullptr;
    QPushButton *btnPesquisar = nullptr, *SpeedButton1 = nullptr, *btnSair = nullptr;
    // The value labels by month (0..11, 12 the totals row) and column
    // (Compras, Vendas, Consumo, Out. Entradas, Out. Saídas, Serviços, Total).
    QLabel *rotulo[13][7] = {};

    void btnPesquisarClick();
    void SpeedButton1Click();
    // What the table shows.
    const TabelaDARF &tabela() const { return m_tabela; }

private:
    TabelaDARF m_tabela;
};
