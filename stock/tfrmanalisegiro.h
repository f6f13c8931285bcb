#pragma once
#include "platform/graphicreport.h"
#include "shell/tfrmrelatoriomodelo.h"

class MaskedDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// "Análise de Giro": one product's stock-ledger movements in a period, the
// sums of purchases, sales and count corrections, and how many average
// sales its stock covers ("Garantia de Estoque").
class TfrmAnaliseGiro : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmAnaliseGiro(QWidget *owner = nullptr);

    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    GradeLista *DBGrid1 = nullptr;   // products
    GradeLista *DBGrid2 = nullptr;   // movements
    QAction *AtualizarInformacoes1 = nullptr;
    QLabel *lblCodProduto = nullptr;
    QLabel *lblDescricao = nullptr;
    QLabel *lblEstoqueInicial = nullptr;
    QLabel *lblDataEstoqueInicial = nullptr;
    QLabel *lblEstoqueAtual = nullptr;
    QLabel *lblEntradasCompras = nullptr;
    QLabel *lblEntradasInventario = nullptr;
    QLabel *lblSaidasVendas = nullptr;
    QLabel *lblSaidasInventario = nullptr;
    QLabel *lblMediaVenda = nullptr;
    QLabel *lblGarantia = nullptr;

    void Edit1Change();
    // The analysis of the product chosen in the list; false when the period was refused.
    bool DBGrid1DblClick();
    bool btnPesquisarClick() override;
    void btnImprimirClick() override;
    // What "Imprimir" shows: the product's movements under its figures.
    GraphicReport Relatorio() const;

private:
    int m_codprod = 0;
};
