#pragma once
#include "production/impressoesos.h"
#include "shell/gradelista.h"

class QLabel;
class QPushButton;
class QTabWidget;

// Production orders for loads: the loads without an order, generated from
// the bills of materials, and the generated orders, each opened to be
// started.
class TfrmGeradorOS : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmGeradorOS(QWidget *owner = nullptr);

    void Atualiza();
    void GerarOS();
    void AbreOS();
    // 'Imprimir "OS"' of the generated orders: the order's three prints.
    void ImprimirOS();

    QTabWidget *PageControl1 = nullptr;
    GradeLista *grdLotes = nullptr, *grdOS = nullptr;
    QPushButton *btnSair = nullptr;
};

// The sold products of an order's load with the raw materials and unfinished
// products the order needs; its button starts the order and prints it (the
// started orders' screen only prints).
class TfrmRelItensMateria : public TfrmModelo
{
    Q_OBJECT
public:
    TfrmRelItensMateria(int codos, QWidget *owner = nullptr, bool iniciar = true);

    void Atualiza();
    void btnIniciarClick();
    void btnImprimirClick();
    const DadosOS &dados() const { return m_dados; }

    GradeLista *grdProdutos = nullptr, *grdMateria = nullptr, *grdInacabados = nullptr;
    QPushButton *btnIniciar = nullptr, *btnImprimir = nullptr, *btnSair = nullptr;

private:
    int m_codos;
    bool m_iniciar;
    DadosOS m_dados;
};

// "Relação de Materiais Usados": a started order, printed without moving anything.
class TfrmRelMateriaisUsados : public TfrmRelItensMateria
{
    Q_OBJECT
public:
    explicit TfrmRelMateriaisUsados(int codos, QWidget *owner = nullptr) : TfrmRelItensMateria(codos, owner, false) {}
};

// The orders of a load, from the generator's list of loads.
class TfrmRelPedOS : public TfrmModelo
{
    Q_OBJECT
public:
    TfrmRelPedOS(int codlote, QWidget *owner = nullptr);

    GradeLista *grdPedidos = nullptr;
    QLabel *lblLote = nullptr, *lblQtde = nullptr, *lblTotal = nullptr;
};

// The started orders, each opened on the materials it uses.
class TfrmRelOSPendentes : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmRelOSPendentes(QWidget *owner = nullptr);

    void AbreOS();

    GradeLista *grdOS = nullptr;
};

// The started orders, finished one at a time into stock.
class TfrmFinalizaOS : public TfrmModelo
{
    Q_OBJECT
public:
    explicit TfrmFinalizaOS(QWidget *owner = nullptr);

    void Atualiza();
    void FinalizarOS();

    GradeLista *grdOS = nullptr;
    QPushButton *btnSair = nullptr;
};
