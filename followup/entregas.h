#pragma once
#include "platform/db.h"
#include "shell/relatoriotexto.h"

#include <QColor>
#include <QDate>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

#include <optional>

// Delivery and down-payment follow-up of the counted orders: the filters
// both follow-up screens share, their two lists, and the two things a
// person records on an order (its delivery, its down payment).

// The filters as the screens hold them.
struct FiltroEntregas
{
    enum Estado { Pendentes = 0, Entregues = 1, Todos = 2 };
    // Which order date the period applies to: index into "Dt. Pedido",
    // "Dt. Faturamento", "Dt. Entrega", "Dt. Prev. Entrega"; -1 no period.
    int data = 0;
    std::optional<Periodo> periodo;
    int estado = Todos;
    std::optional<int> codfunc;   // the seller, while the seller filter is on
    QString nome;                 // beginning of the customer's name
    bool semChequeCartao = false; // open instalments of cheque/card kinds left out
};

// A piece of a selection with the values it binds, in order.
struct TrechoSql
{
    QString sql;
    QVariantList valores;
};

inline const QString kNomeCliente = QStringLiteral("c.cliente");
inline const QString kFantasiaOuNome = QStringLiteral("IFNULL(c.fantasia, c.cliente)");

// The state, period, seller and name pieces (" AND ..."), the name matched
// against `colunaNome`, one of the two fixed expressions above.
TrechoSql FiltroPedidos(const FiltroEntregas &f, const QString &colunaNome);

// The order-control list: the orders billed awaiting a payment plan, those
// with open instalments and those not billed, one row per order and
// branch, ordered by number. Columns NumPed, Cliente, Fantasia, Valor,
// Entrada, vendedor, saldo, parcela (0 awaiting a plan, 1000 not billed,
// else the sum of the open parcel numbers), entrega, dtpedido, dtfatura.
TrechoSql SqlControlePedidos(const FiltroEntregas &f);

// The delivery-date list, latest predicted delivery first; the trade name
// (or the name) as `cliente` and the name as `nomecliente`.
TrechoSql SqlDatasEntrega(const FiltroEntregas &f);

// Font colour of an order-control row: blue for an undelivered order not
// through the till (marker 0 or 1000), red for an undelivered one through
// it, green whenever a down payment was given; invalid otherwise.
QColor CorControlePedido(const QSqlRecord &linha);

// Style of a delivery-date row: late (today after the predicted date, or
// no predicted date) and undelivered in red; delivered struck out.
struct EstiloEntrega
{
    bool atrasado = false;
    bool entregue = false;
};
EstiloEntrega EstiloDataEntrega(const QSqlRecord &linha, const QDate &hoje);

// "dd/mm/yyyy" as typed; refused (Recusa) with the date message otherwise.
QDate LeDataEntrega(const QString &texto);
// Records the delivery of an order: the date and the user who confirmed it.
// False when there is no such order.
bool ConfirmaEntrega(qint64 numped, const QDate &data, int codUsuario, QSqlDatabase db = Db::main());
// The down payment as typed: nothing to do (nullopt) for an empty text or
// exactly "0"; refused (Recusa) for a text that is not an amount.
std::optional<double> LeValorEntrada(const QString &texto);
bool GravaValorEntrada(qint64 numped, double valor, QSqlDatabase db = Db::main());
