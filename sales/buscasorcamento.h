#pragma once
// The three search dialogs of the quote screen. They are the sales screen's
// searches under their own names and captions: the quote search lists
// quotes ('O'); the choice goes back to the quote screen that owns them.

#include "tfrmpesquisaprodutoqx.h"
#include "tfrmprocclientevenda.h"
#include "tfrmprocpedvenda.h"

// "Procura de Cliente": the customer chosen becomes the quote's customer.
class TfrmProcClienteOrcamento : public TfrmProcClienteVenda
{
    Q_OBJECT
public:
    explicit TfrmProcClienteOrcamento(QWidget *owner = nullptr);
};

// "Pesquisa Produto": the reference chosen is priced in the item editor.
class TfrmPesquisaProdutoOrcamentoQX : public TfrmPesquisaProdutoQX
{
    Q_OBJECT
public:
    explicit TfrmPesquisaProdutoOrcamentoQX(QWidget *owner = nullptr);
};

// "Localiza Orçamentos": stored quotes of a period; the chosen one is
// reopened (a billed one only while its pending receivable waits for a plan).
class TfrmProcPedOrcamento : public TfrmProcPedVenda
{
    Q_OBJECT
public:
    explicit TfrmProcPedOrcamento(QWidget *owner = nullptr);
};
