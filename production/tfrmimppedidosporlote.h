#pragma once
#include "shell/tfrmmodelo.h"

#include <functional>

class GraphicReport;
class QMenu;
class QPushButton;
class SearchList;

// The prints of a load: its orders, its orders' notes and the products its
// orders carry. The loads are listed by the start of their description; the
// prints run on the current row from the grid's pop-up menu.
class TfrmImpPedidosPorLote : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmImpPedidosPorLote(QWidget *owner = nullptr);

    void ImprimirLote();
    void ImprimirObservacoes();
    void ImprimirItens();

    // Where a laid-out report goes: its preview.
    std::function<void(const GraphicReport &)> mostraRelatorio;

    SearchList *lista = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QPushButton *btnSair = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int loteAtual() const;
};
