#include "estoquefiscal.h"

#include "stock/extrato.h"

#include <QMap>

// Exit invoices keep no ledger rows: they move the fiscal counter alone,
// through the stock library, every product of the notes in two statements.
static void Move(const QList<MovimentoFiscal> &movimentos, double sinal, QSqlDatabase db)
{
    QMap<qint64, double> porProduto;
    for (const MovimentoFiscal &m : movimentos)
        porProduto[m.codprod] += -sinal * m.qt;
    Extrato::MoveSaldos(porProduto, Extrato::Contador::Fiscal, db);
}

void BaixaEstoqueFiscal(const QList<MovimentoFiscal> &movimentos, QSqlDatabase db) { Move(movimentos, 1, db); }

void DevolveEstoqueFiscal(const QList<MovimentoFiscal> &movimentos, QSqlDatabase db) { Move(movimentos, -1, db); }
