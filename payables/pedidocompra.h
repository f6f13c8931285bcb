#pragma once
#include "contapedidocompra.h"
#include "platform/db.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// Purchase orders (`pedidocompra`, `pedidocompraitens`): a record of what
// was ordered from one supplier; nothing of stock, cost or payables. The
// order's `Valor` is kept equal to the sum of its lines' totals by every
// write of a line (in the same transaction). A refusal throws Recusa
// (banking/recusa.h) naming the field; nothing is written.

// A new order header (today, now, the logged-in user, value 0); its number
// is the insert's own key.
qint64 NovoPedidoCompra(QSqlDatabase db = Db::main());

// A line as typed: the net price and the total are worked out here.
struct ItemCompra
{
    qint64 codprod = 0;
    double qtde = 0;
    double vlunit = 0;
    double desconto = 0;   // percent
};

// Inserts a line; the first line also fixes the order's supplier. An unknown
// supplier or product, a line ItemCompraRecusado refuses (a quantity or unit
// price not above 0 or past what the print holds, a discount outside 0 to
// 100, a total past its printed cell) and a line that takes the order's gross
// past the printed footer (PedidoCompraRecusado) are refused. Returns the
// line's key.
qint64 InsereItemCompra(qint64 numped, int codfornec, const ItemCompra &item, QSqlDatabase db = Db::main());
// Changes a line's quantity, price and discount (the product stays), with
// the refusals of the insert.
void AlteraItemCompra(qint64 coditem, const ItemCompra &item, QSqlDatabase db = Db::main());
void ExcluiItemCompra(qint64 coditem, QSqlDatabase db = Db::main());

// The order's footer from its stored lines.
TotaisCompra TotaisPedidoCompra(qint64 numped, QSqlDatabase db = Db::main());

// "Salvar": the observation and the value from the lines.
void SalvaPedidoCompra(qint64 numped, const QString &obs, QSqlDatabase db = Db::main());
// "Canc." on an order never saved: the header and its lines are dropped.
void DescartaPedidoCompra(qint64 numped, QSqlDatabase db = Db::main());

// The receipt check: stamps the date the goods arrived on a pending order;
// an order received already (or unknown) is refused.
void RecebePedidoCompra(qint64 numped, const QDate &chegada, QSqlDatabase db = Db::main());
QString MensagemPedidoJaRecebido();
