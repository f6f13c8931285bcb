#pragma once
#include "shell/searchdialog.h"

class QButtonGroup;
class QGroupBox;

// "Procura de Clientes" of the sales screen: by name, trade name, CPF or
// CNPJ; the chosen customer goes into the open order.
class TfrmProcClienteVenda : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcClienteVenda(QWidget *owner = nullptr);

    QGroupBox *rgFiltro = nullptr;   // "Filtro:" Cliente, Fantasia, CPF, CNPJ
    QButtonGroup *filtros = nullptr;
};
