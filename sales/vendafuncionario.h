#pragma once
#include "platform/db.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// The purchase's figures, summed over its lines.
struct TotaisVendaFunc
{
    double bruto = 0;      // at list price
    double liquido = 0;    // at the negotiated prices
    double desconto = 0;   // bruto - liquido
    double comissao = 0;
    double custo = 0;
};

// The voucher of a purchase falls due on day 05 of the next month.
QDate VencimentoVale(const QDate &compra);
// The discount percent of a negotiated price below the list price; 0 at or
// above it.
double PercentualDesconto(double precoTabela, double precoNegociado);

// An employee's purchase: an order whose buyer is the employee
// (`codfuncdeb`), outside the sales statistics and billed at once.
// Finishing charges the employee with a voucher, records the store's
// consumption as a paid payable and takes the goods' stock, in one
// transaction.
class VendaFuncionario
{
public:
    explicit VendaFuncionario(QSqlDatabase db = Db::main());

    qint64 Cria(const QString &codUsuario);
    // Adds a line and rewrites the header from the totals; one transaction.
    // Throws RecusaPedido for an unknown product or a quantity not above 0,
    // EstoqueInsuficiente when the goods' stock cannot cover the order's
    // lines of the product with this one.
    TotaisVendaFunc InsereItem(qint64 numped, int codfunc, int codprod, double qt, double precoNegociado,
                               const QString &codUsuario);
    TotaisVendaFunc Totais(qint64 numped) const;
    // Voucher, paid payable and stock (a 'PN' ledger row per line). Throws
    // RecusaPedido when the purchase has no line, EstoqueInsuficiente when a
    // product's stock cannot cover it (nothing is written then).
    void Finaliza(qint64 numped, int codfunc, const QString &codUsuario, const QString &nomeUsuario);
    // Lines and header gone; nothing had touched the stock.
    void Cancela(qint64 numped);

private:
    QSqlDatabase m_db;
};
