#include "estoquefiscal.h"

#include "stock/extrato.h"

#include <QMap>

// Exit invoices keep no ledger rows: they move the fiscal counter alone,
// through the stock library, one statement a product.
static void Move(const QList<MovimentoFiscal> &movimentos, double sinal, QSqlDatabase db)
{
    QMap<qint64, double> porProduto;
    for (const MovimentoFiscal &m : movimentos)
        porProduto[m.codprod] += m.qt;
    Db::Transaction t(db);
    for (auto it = porProduto.cbegin(); it != porProduto.cend(); ++it)
        Extrato::MoveSaldo(int(it.key()), Extrato::Contador::Fiscal, -sinal * it.value(), false, db);
    t.commit();
}

void BaixaEstoqueFiscal(const QList<MovimentoFiscal> &movimentos, QSqlDatabase db) { Move(movimentos, 1, db); }

void DevolveEstoqueFiscal(const QList<MovimentoFiscal> &movimentos, QSqlDatabase db) { Move(movimentos, -1, db); }
