#pragma once
#include "shell/searchdialog.h"
#include "till/receberavulso.h"

// The search dialogs of the payable entry and instalment screens. Each hands
// the chosen code to its callback, which fills the caller's code box and
// runs that box's lookup.

// "Pesquisa de Fornecedor": suppliers by the start of their name.
class TfrmPesquisaFornecedores : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmPesquisaFornecedores(QWidget *owner = nullptr);
};

// "Pesquisa Conta Gerencial": management accounts by description.
class TfrmPesquisaContaGerencial : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmPesquisaContaGerencial(QWidget *owner = nullptr);
};

// "Procura Fornecedor": suppliers by CNPJ, company name or trade name (the
// trade name chosen at opening).
class TfrmProcFornecedor : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcFornecedor(QWidget *owner = nullptr);
};

// "Procura Conta Gerencial": management accounts with their accounting
// account, the till's account search under its own caption.
class TfrmProcConta : public TfrmProcContaGerencial
{
    Q_OBJECT
public:
    explicit TfrmProcConta(QWidget *owner = nullptr);
};

// Declares `lista` over the open payables searched by the supplier's name.
// The same rows are read one of two ways, chosen at each search from how
// many suppliers the typed text matches: a name start many suppliers share
// walks the open titles in due-date order until a page is full; a rarer one
// reads only those suppliers' open titles. Each way alone is slow in the
// other's case on a large history.
void ListaAbertosPorFornecedor(SearchList *lista);

// Above this many suppliers matching the typed name, the due-date walk is
// the cheaper read.
constexpr int kFornecedoresParaLerPorVencimento = 100;
