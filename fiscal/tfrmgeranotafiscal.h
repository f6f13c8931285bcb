#pragma once
#include "shell/gradelista.h"

class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;

// "Gerar Nota Fiscal": the sales orders of a period; a double click on one
// turns it into a numbered invoice (or shows the one it already has) and
// opens the invoice screen on it.
class TfrmGeraNotaFiscal : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmGeraNotaFiscal(QWidget *owner = nullptr);

    QLineEdit *Edit1 = nullptr;
    QLineEdit *D1 = nullptr;
    QLineEdit *D2 = nullptr;
    QCheckBox *CheckBox1 = nullptr;   // "Somente Pedidos Pedentes"
    QCheckBox *CheckBox3 = nullptr;   // "Pedidos não Faturados no Caixa"
    QCheckBox *CheckBox4 = nullptr;   // "Somente pedido de vendas"
    QCheckBox *CheckBox2 = nullptr;   // "Cliente Especial"
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnSair = nullptr;
    QPushButton *btnGeraArqNFe = nullptr;   // the main window's OpGeraArqNFe
    GradeLista *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *NoFaturar1 = nullptr;

    void Edit1Change();
    void DBGrid1DblClick();
    void NoFaturar1Click();
};
