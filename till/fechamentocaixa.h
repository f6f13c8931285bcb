#pragma once
#include "platform/db.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>

// What the till has taken since its last closing and the closing itself.
// There is one till for the whole database.
namespace FechamentoCaixa {

// The lines taken and not yet closed: instalments (parcela > 0) with a
// kind and no closing date. The analytic list leaves stand-alone lines out.
QString SqlAnalitico();
QString SqlSintetico();   // per kind, stand-alone lines included
QString SqlSangrias();    // open withdrawals with the employee's name
QString SqlAbastecimentos();

// The figures of the "Valores Recebidos" tab and of its print, in centavos
// (each line taken to the centavo before it is summed).
struct Totais
{
    QList<QPair<QString, qint64>> porMoeda;
    qint64 recebimentos = 0;   // analytic lines only
    qint64 sangrias = 0;
    qint64 abastecimentos = 0;
    qint64 geral() const { return recebimentos - sangrias + abastecimentos; }
    bool operator==(const Totais &) const = default;
};
Totais LeTotais(QSqlDatabase db = Db::main());

// Closes the till in one transaction: a bearer row for each line of the
// analytic list, the cheque states, every agreed line stamped closed with
// the sales account, the open withdrawals and supplies closed, the open
// cash-kind lines due until today settled (and the cheques billed today
// when the parameters ask). It closes what the person was shown: `mostrados`,
// the tab's figures, are read again once the lines, withdrawals and supplies
// are locked, and a line taken, a withdrawal or a supply added or changed
// at another workstation since then refuses the closing, nothing written.
// Throws RecusaCaixa for that and for a user without employee. Returns the
// number of lines stamped.
int Encerra(const Totais &mostrados, QSqlDatabase db = Db::main());

// What changed between the figures shown and those read now, as the
// person reads it ("o Total do Faturamento passou de 10,00 para 60,00");
// empty when nothing did.
QString OQueMudou(const Totais &mostrados, const Totais &agora);

} // namespace FechamentoCaixa
