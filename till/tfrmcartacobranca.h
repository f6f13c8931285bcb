#pragma once
#include "cartacobranca.h"

#include "shell/tfrmmodelo.h"

#include <functional>

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class SearchList;

// "Carta de Cobrança": customers by the start of their name; the pop-up
// prints the collection letter for the current one. Writes nothing.
class TfrmCartaCobranca : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmCartaCobranca(QWidget *owner = nullptr);

    void EmitirCartadeCobrana1Click();

    SearchList *lista = nullptr;
    QLineEdit *Edit1 = nullptr;
    QTableView *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *EmitirCartadeCobrana1 = nullptr;
    QPushButton *btnSair = nullptr;

    // Shows the letter; tests look at it instead.
    std::function<void(const CartaCobranca &)> mostraCarta;
};
