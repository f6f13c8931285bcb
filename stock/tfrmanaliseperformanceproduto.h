#pragma once
#include "platform/graphicreport.h"
#include "shell/gradelista.h"

class GrupoOpcoes;
class MaskedDateEdit;
class QLineEdit;
class QPushButton;

// "Análise de Performance de Produtos": finds a product by one of its codes
// or texts; a double click (or Enter) shows its performance.
class TfrmAnalisePerformanceProduto : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmAnalisePerformanceProduto(QWidget *owner = nullptr);

    QLineEdit *Edit1 = nullptr;
    GrupoOpcoes *RadioGroup1 = nullptr;   // "Filtros:"
    GradeLista *DBGrid1 = nullptr;
    QPushButton *btnSair = nullptr;

    void Edit1Change();
    void DBGrid1DblClick();
};

// "Análise de Performance": one product's billed sales (one row an order)
// and its goods-entry notes (one row a note) over a period.
class TfrmAnalisePerformance : public TfrmListaModelo
{
    Q_OBJECT
public:
    TfrmAnalisePerformance(int codprod, QWidget *owner = nullptr);

    MaskedDateEdit *D1 = nullptr;
    MaskedDateEdit *D2 = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;

    bool btnPesquisarClick();
    // What "Imprimir" shows: the rows listed, with the entered and sold totals.
    GraphicReport Relatorio() const;

private:
    int m_codprod;
};
