#pragma once
#include "shell/gradelista.h"
#include "notaentrada.h"
#include "paginanota.h"

class GrupoOpcoes;
class MaskedDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// "Cancelamento de Nota de Entrada": the notes of a period by supplier or
// number; the chosen note is cancelled with its items, and a posted one
// gives back the stock it added.
class TfrmCancelaNFEntrada : public TfrmListaModelo
{
    Q_OBJECT
public:
    explicit TfrmCancelaNFEntrada(QWidget *owner = nullptr);

    QLabel *lblEdit1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *lblPeriodo = nullptr;
    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    QPushButton *btnPesquisar = nullptr;
    GrupoOpcoes *RadioGroup1 = nullptr;   // "Filtro:" Fornecedor, Nota
    GrupoOpcoes *RadioGroup2 = nullptr;   // "Filtro2:" Dt. Emissão, Dt. Entrada
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    GradeLista *DBGrid1 = nullptr;
    GradeLista *DBGrid2 = nullptr;
    QPushButton *btnCancelar = nullptr;

    void Edit1Change();
    void btnPesquisarClick();
    void RadioGroup1Click();
    void RadioGroup2Click();
    void DBGrid2DblClick();   // choosing a note in the list
    void btnCancelarClick();
    int escolhida() const { return m_numtransent; }

private:
    void CancelaNota();

    NotasEntrada m_notas;
    PaginaNota m_pagina;
    int m_numtransent = 0;
    QSqlRecord m_nota;
};
