#pragma once
#include "platform/graphicreport.h"
#include "shell/gradelista.h"
#include "shell/tfrmrelatoriomodelo.h"

class GrupoOpcoes;
class MaskedDateEdit;
class QLineEdit;
class QPushButton;

// "Análise de Performance de Produtos": finds a product by one of its codes
// or texts; a double click (or Enter) shows its performance. A product
// picker with no period, search button or print: it keeps the plain list
// screen.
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
class TfrmAnalisePerformance : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    TfrmAnalisePerformance(int codprod, QWidget *owner = nullptr);

    MaskedDateEdit *D1 = nullptr;
    MaskedDateEdit *D2 = nullptr;
    GradeLista *DBGrid1 = nullptr;

    bool btnPesquisarClick() override;
    void btnImprimirClick() override;
    // What "Imprimir" shows: the rows listed, with the entered and sold totals.
    GraphicReport Relatorio() const;

private:
    int m_codprod;
};
