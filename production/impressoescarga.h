#pragma once
#include "platform/graphicreport.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class TextPrinter;
struct LinhaDevolucao;

// The prints of a load: its orders and their notes (laid-out reports), the
// products its orders carry, the goods loaded on the vehicle and what comes
// back (text reports, 66 lines x 96 columns).

// The load a print is about.
struct CabecalhoLote
{
    int codlote = 0;
    QString lote;
    QDate dtsaida;
    QString obs;
};
// The load's row; nullopt for an unknown load.
std::optional<CabecalhoLote> LeCabecalhoLote(int codlote);

// One order of a load as the order prints list it.
struct PedidoDoLote
{
    QDate dtpedido;
    qint64 numped = 0;
    QString cliente;
    int qtItens = 0;
    qint64 valorCentavos = 0;
    QString cidade, endereco, numero, tel1;
    QString obs1;
};
// The orders of the load (through the order's load) that have item lines,
// by order date and city; `comObservacao`: only those whose note, trimmed,
// is not null (an empty note counts).
QList<PedidoDoLote> PedidosDoLote(int codlote, bool comObservacao);

// "Relação de Pedidos por Carregamento" and "Relação de Obsevações dos
// Pedidos por Carregamento". `agora`: when it is printed.
GraphicReport RelacaoPedidosDoLote(const CabecalhoLote &lote, const QList<PedidoDoLote> &pedidos,
                                   const QString &usuario, const QDateTime &agora);
GraphicReport ObservacoesPedidosDoLote(const CabecalhoLote &lote, const QList<PedidoDoLote> &pedidos,
                                       const QString &usuario, const QDateTime &agora);

// A product and the quantity of it on a load.
struct ItemDoLote
{
    qint64 codprod = 0;
    QString descricao;
    double qtde = 0;
    qint64 precoCentavos = 0;   // goods loaded: the price on the load
};
// Per product of the load's orders (through the order's load), the sum of
// their lines' quantities, by description.
QList<ItemDoLote> ItensDosPedidosDoLote(int codlote);
void ImprimeItensDoLote(TextPrinter &rd, const CabecalhoLote &lote, const QList<ItemDoLote> &itens);

// The travelling seller who signs for the goods.
struct Responsavel
{
    QString nome;
    QString cpf;
};
Responsavel LeResponsavel(int codfunc);

// The goods loaded on the vehicle, with the seller's signature line.
void ImprimeItensCarregados(TextPrinter &rd, int codlote, const QString &nomeLote, const QList<ItemDoLote> &itens,
                            const Responsavel &responsavel);
// What must come back from the trip.
void ImprimeDevolucao(TextPrinter &rd, int codlote, const QString &nomeLote, const QList<LinhaDevolucao> &linhas);
