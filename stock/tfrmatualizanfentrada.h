#pragma once
#include "shell/gradelista.h"
#include "notaentrada.h"
#include "paginanota.h"

class QLabel;
class QPushButton;
class QTabWidget;

// "Atualização de Estoque - Nota de Entrada": the notes not yet posted; the
// note chosen in the list is posted with its items by "Atualiza Estoque"; a
// return of a negotiated sale is posted as a return.
class TfrmAtualizaNFEntrada : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmAtualizaNFEntrada(QWidget *owner = nullptr);

    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    GradeLista *DBGrid1 = nullptr;   // notes to post
    GradeLista *DBGrid2 = nullptr;   // items
    QPushButton *btnAtualizaEstoque = nullptr;

    void DBGrid1DblClick();
    void btnAtualizaEstoqueClick();
    // The note chosen (0: none yet).
    int escolhida() const { return m_numtransent; }

private:
    void abreListas();
    void AtualizaEstoque();

    PaginaNota m_pagina;
    int m_numtransent = 0;
};
