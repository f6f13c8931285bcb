/*
 * Moves a search list's grid and count into another panel, leaving its search controls behind,
 * hidden.
 */
#include "listasimples.h"

#include "shell/searchdialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QTableView>
#include <QVBoxLayout>

void ColocaListaSemPesquisa(SearchList *lista, QWidget *painel, QVBoxLayout *corpo)
{
    lista->lblPesquisa->hide();
    lista->edtPesquisa->hide();
    lista->cbxPesquisa->hide();
    lista->DBGrid1->setParent(painel);
    lista->lblQuantidade->setParent(painel);
    // Stretch 1 gives the grid the spare height; the count keeps its own.
    corpo->addWidget(lista->DBGrid1, 1);
    corpo->addWidget(lista->lblQuantidade);
}
