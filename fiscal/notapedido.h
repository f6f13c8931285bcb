#pragma once
#include "regrasnf.h"

#include <stdexcept>

// A generation refused for a reason the person must read (nothing written).
class RecusaNota : public std::runtime_error
{
public:
    explicit RecusaNota(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem)
    {
    }
    QString mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// The valid (not cancelled) invoice of an order, if any: numnota, codcli, numtranssaida.
std::optional<NotaGerada> NotaValidaDoPedido(qint64 numped, int codcli = 0, QSqlDatabase db = Db::main());

// Footwear may not be invoiced inside Ceará when the parameters forbid it:
// true when the order holds a footwear product.
bool PedidoTemCalcados(qint64 numped, QSqlDatabase db = Db::main());

// One invoice for the billed order `numped` of customer `codcli`: its lines
// priced at the order's price ("Cliente Especial") or at the products'
// reference price, taxed by the note's rate and CFOP, the fiscal stock
// lowered and the order stamped with the note, all in one transaction.
// Refuses (RecusaNota) an order without lines or that got a valid invoice
// meanwhile on another workstation.
NotaGerada GeraNotaDoPedido(qint64 numped, int codcli, bool clienteEspecial, QSqlDatabase db = Db::main());

// An order to invoice and the customer its lines were sold to.
struct PedidoParaNota
{
    qint64 numped = 0;
    int codcli = 0;
};
// GeraNotaDoPedido for several orders in one transaction, numbered in the
// order given, with the same notes, lines, fiscal stock and counters as
// one call per order, written in a few multi-row statements. All or none:
// a refusal of any order (already invoiced, no lines, a price at zero)
// writes nothing.
QList<NotaGerada> GeraNotasDosPedidos(const QList<PedidoParaNota> &pedidos, bool clienteEspecial,
                                      QSqlDatabase db = Db::main());

// Cancels an exit invoice fiscally: the cancellation stamped (date, user),
// its quantities given back to the fiscal stock, its order freed for a new
// invoice and the note taken out of every NF-e queue (FilaNFe::Retira), in
// one transaction. Refuses (RecusaNota) a note already
// cancelled and a note whose NF-e was authorised (ProtocoloNFe set).
void CancelaNotaSaida(qint64 numtranssaida, QSqlDatabase db = Db::main());
