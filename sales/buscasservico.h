#pragma once
// The three search dialogs of the gold-plating service order screen: the
// sales screen's searches under their own names and captions. The order
// search lists service orders ('S') with no choice of gross sales; the
// product search looks by description only.

#include "tfrmpesquisaprodutoqx.h"
#include "tfrmprocclientevenda.h"
#include "tfrmprocpedvenda.h"

// "Procura Cliente": the customer chosen becomes the order's customer.
class TfrmProcClienteServico : public TfrmProcClienteVenda
{
    Q_OBJECT
public:
    explicit TfrmProcClienteServico(QWidget *owner = nullptr);
};

// "Pesquisa Produto": the reference chosen goes into the product edit.
class TfrmPesquisaProdutoServicoQX : public TfrmPesquisaProdutoQX
{
    Q_OBJECT
public:
    explicit TfrmPesquisaProdutoServicoQX(QWidget *owner = nullptr);
};

// "Localiza Serviços": stored service orders of a period; the chosen one is
// reopened (a billed one only while its pending receivable waits for a plan).
class TfrmProcPedServico : public TfrmProcPedVenda
{
    Q_OBJECT
public:
    explicit TfrmProcPedServico(QWidget *owner = nullptr);
};
