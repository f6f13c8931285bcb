#pragma once
#include "carne.h"

#include "shell/gradelista.h"

#include <functional>

class GraphicReport;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;

// "Emissão de Promisórias": the orders with open carnet instalments, by
// customer name; the pop-up prints the chosen order's carnet on a
// dot-matrix printer (text pages) or an ink-jet or laser one (graphic).
// Printing writes nothing.
class TfrmEmissaoPromissoria : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmEmissaoPromissoria(QWidget *owner = nullptr);

    void Edit1Change();
    void ImprimirCarn1Click();
    void ImprimirCarnJatodeTintaeLaser1Click();

    QLineEdit *Edit1 = nullptr;
    GradeLista *DBGrid1 = nullptr;   // qryLista
    QMenu *PopupMenu1 = nullptr;
    QAction *ImprimirCarn1 = nullptr;
    QAction *ImprimirCarnJatodeTintaeLaser1 = nullptr;
    QPushButton *btnSair = nullptr;

    // Shows the graphic carnet; tests look at it instead.
    std::function<void(const GraphicReport &)> mostraRelatorio;

private:
    // The chosen order's open leaves, after the question; false (having
    // said why, or the person said No) when there is nothing to print.
    bool preparaImpressao(QString &fantasia, QList<Carne::Folha> &folhas);
};
