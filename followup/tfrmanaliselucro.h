#pragma once
#include "shell/tfrmrelatoriomodelo.h"

class MaskedDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;

// The profit figures the order entry stored on each counted order and order
// line, shown as they stand: nothing is computed again and nothing written.

// "Análise de Lucratividade por Pedido": the counted orders placed in the
// period with their profit figures, by customer name; a double click or
// Enter on an order shows its lines.
class TfrmAnaliseDeLucratividadePorPedido : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmAnaliseDeLucratividadePorPedido(QWidget *owner = nullptr);

    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    GradeLista *DBGrid1 = nullptr;
    // The current order's customer.
    QLabel *lblCliente = nullptr;
    QLabel *lblCodigo = nullptr;
    QLabel *lblBairro = nullptr;
    QLabel *lblCidade = nullptr;
    QLabel *lblTel1 = nullptr;
    QLabel *lblTel2 = nullptr;

    bool btnPesquisarClick() override;
    // Opens the lines of the current order (nothing with an empty list).
    void AbrePedido();

private:
    void MostraCliente();
};

// "Análise do Pedido": the lines of one order with their prices, cost and
// profit, and the order's own totals.
class TfrmAnPedido : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    TfrmAnPedido(qint64 numped, QWidget *owner = nullptr);

    GradeLista *DBGrid1 = nullptr;
    // Header: the customer and the order.
    QLabel *lblCliente = nullptr;
    QLabel *lblCodigo = nullptr;
    QLabel *lblBairro = nullptr;
    QLabel *lblCidade = nullptr;
    QLabel *lblTel1 = nullptr;
    QLabel *lblTel2 = nullptr;
    QLabel *lblPedido = nullptr;
    QLabel *lblDtPedido = nullptr;
    QLabel *lblDtFatura = nullptr;
    // Footer: the order's figures.
    QLabel *lblPerLucro = nullptr;
    QLabel *lblPerLucroReal = nullptr;
    QLabel *lblCustoVenda = nullptr;
    QLabel *lblCustoVendaReal = nullptr;
    QLabel *lblSubTotal = nullptr;
    QLabel *lblVlDesconto = nullptr;
    QLabel *lblPercDesconto = nullptr;
    QLabel *lblVlLiquido = nullptr;

    bool btnPesquisarClick() override;

private:
    qint64 m_numped;
};

// "Analise de Lucratividade por Seção": per section, the plain means of the
// line figures over the counted lines billed in the period; Enter or a
// double click on a section shows the same means per product of it.
class TfrmAnaliseLucroSecao : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmAnaliseLucroSecao(QWidget *owner = nullptr);

    MaskedDateEdit *edtDt1 = nullptr;
    MaskedDateEdit *edtDt2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tabSecao = nullptr;
    QWidget *tabItens = nullptr;
    GradeLista *DBGrid1 = nullptr;   // sections
    GradeLista *DBGrid2 = nullptr;   // products of the chosen section

    bool btnPesquisarClick() override;
    // The products of the current section, on the second page.
    bool MostraItensDaSecao();
};

// "Análise de Lucratividade por Itens": every counted line billed in the
// period, and per product the plain means of the line figures.
class TfrmAnaliseLucratividadePorItens : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmAnaliseLucratividadePorItens(QWidget *owner = nullptr);

    MaskedDateEdit *edtDt1 = nullptr;
    MaskedDateEdit *edtDt2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    GradeLista *DBGrid1 = nullptr;   // lines
    GradeLista *DBGrid2 = nullptr;   // means per product

    bool btnPesquisarClick() override;
};

// The plain means of the line figures (each line weighs the same) over the
// counted lines billed in the period, per section or per product (of one
// section when `daSecao`): codigo, nome, punit, qt, vlliq, vllucro,
// perlucro, vllucroreal, perlucroreal. Values: inicio, fim[, codsecao].
QString SqlMediasLucroPorSecao();
QString SqlMediasLucroPorProduto(bool daSecao);
