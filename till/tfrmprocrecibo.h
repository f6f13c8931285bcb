#pragma once
#include "shell/gradelista.h"

class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class TfrmRecibo;

// "Localiza Recibo": the receipts by customer name or by the start of their
// number; paid ones in blue, cancelled ones struck out. Opens a receipt in
// the receipt screen for editing or for settlement, and cancels open ones.
class TfrmProcRecibo : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmProcRecibo(TfrmRecibo *recibo);

    QComboBox *cbxFiltro = nullptr;   // "Cliente", "Nº Recibo"
    QLineEdit *edtPesquisa = nullptr;
    GradeLista *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *QuitarRecibo1 = nullptr;
    QAction *Cancelar1 = nullptr;
    QPushButton *btnSair = nullptr;

    void pesquisa();
    void DBGrid1DblClick();
    void QuitarRecibo1Click();
    void Cancelar1Click();

private:
    TfrmRecibo *m_recibo;
};
