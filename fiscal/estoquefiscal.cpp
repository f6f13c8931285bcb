#include "estoquefiscal.h"

static void Move(const QList<MovimentoFiscal> &movimentos, double sinal, QSqlDatabase db)
{
    Db::Transaction t(db);
    for (const MovimentoFiscal &m : movimentos)
        Db::exec(QStringLiteral("UPDATE cadprod SET quota = IFNULL(quota, 0) - ? WHERE codprod = ?"),
                 {sinal * m.qt, m.codprod}, db);
    t.commit();
}

void BaixaEstoqueFiscal(const QList<MovimentoFiscal> &movimentos, QSqlDatabase db) { Move(movimentos, 1, db); }

void DevolveEstoqueFiscal(const QList<MovimentoFiscal> &movimentos, QSqlDatabase db) { Move(movimentos, -1, db); }
