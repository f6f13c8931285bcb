#pragma once
#include "shell/gradelista.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// Assembly of a load: open orders without a load are grouped into the chosen
// load one at a time, or released from it. Activating the orders grid makes
// the chosen load the current one of the whole run (the main window's
// values), which the sale screens and the travelling-sales screens follow.
class TfrmMotagemLote : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmMotagemLote(QWidget *owner = nullptr);

    void CarregaLotes();
    void AtualizaPedidos();
    void AtualizaPedidosDoLote();
    void DefineCarregamento();
    void Agrupar();
    void Liberar();
    void MostraObs();
    void FechaObs();
    int loteEscolhido() const;

    QTabWidget *PageControl1 = nullptr;
    QWidget *tabSemLote = nullptr, *tabDoLote = nullptr;
    QComboBox *cbLote = nullptr;
    QLabel *lblDescricaoLote = nullptr, *lblQuantidade = nullptr, *lblLoteSelecionado = nullptr;
    QLineEdit *edtCliente = nullptr;
    QCheckBox *chkFaturados = nullptr;
    GradeLista *grdPedidos = nullptr, *grdLote = nullptr;
    QPushButton *btnObs = nullptr, *btnFecharObs = nullptr, *btnSair = nullptr;
    QWidget *pnlObs = nullptr;
    QPlainTextEdit *memObs = nullptr;
    // The orders grid's pop-up: "Agrupar" and the main window's shortcuts.
    QMenu *PopupMenu1 = nullptr;
};
