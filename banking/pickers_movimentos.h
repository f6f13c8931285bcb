#pragma once
#include "shell/searchdialog.h"

#include <functional>

// The pickers of the money-move screens: money accounts (tills and bank
// accounts) and the register of banks, listed by name as it is typed.
class ProcuraPorNomeDeBanco : public SearchDialog
{
    Q_OBJECT
public:
    // `tabela` is cadbanco or bancos, fixed by each picker.
    ProcuraPorNomeDeBanco(QWidget *owner, const char *nome, const QString &titulo, const QString &tabela);
};

// "Procura Origem" of the transfer.
class TfrmProcBanco6 : public ProcuraPorNomeDeBanco
{
    Q_OBJECT
public:
    explicit TfrmProcBanco6(QWidget *owner = nullptr);
};

// "Procura Destino" of the transfer.
class TfrmProcBanco7 : public ProcuraPorNomeDeBanco
{
    Q_OBJECT
public:
    explicit TfrmProcBanco7(QWidget *owner = nullptr);
};

// "Procura Origem" of the cash deposit.
class TfrmProcBanco8 : public ProcuraPorNomeDeBanco
{
    Q_OBJECT
public:
    explicit TfrmProcBanco8(QWidget *owner = nullptr);
};

// "Procura Destino" of the cash deposit.
class TfrmProcBanco9 : public ProcuraPorNomeDeBanco
{
    Q_OBJECT
public:
    explicit TfrmProcBanco9(QWidget *owner = nullptr);
};

// "Procura Banco": the register of banks, for the deposit's bank number.
class TfrmProcBanco3 : public ProcuraPorNomeDeBanco
{
    Q_OBJECT
public:
    explicit TfrmProcBanco3(QWidget *owner = nullptr);
};

class QLabel;
class QLineEdit;

// A code box of the money-move screens left by the person: an empty box
// becomes "0" and the name found for the code goes beside it; with no such
// row, when `pergunta` is empty or answered yes, the picker made by `cria`
// opens and its choice comes back into the box (and is looked up again).
// `sqlNome` reads the name by the bound code. True when the code was found.
bool SaiDoCodigo(QWidget *owner, QLineEdit *box, QLabel *nome, const QString &sqlNome,
                 const std::function<SearchDialog *(QWidget *)> &cria, const QString &pergunta = {});
