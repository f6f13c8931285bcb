/*
 * Stores credit releases and supplies the figures for judging a customer's credit. GravaLiberacao
 * checks the text, then the customer, then the order and its owner, and inserts only after all of
 * them pass, so a refusal leaves the table as it was. It and DisponivelCentavos work on the
 * connection they are given, so they can take part in a caller's transaction. SqlTitulosEmAtraso
 * runs nothing: the caller binds the customer's code to its one placeholder.
 */
#include "liberacoes.h"

#include "banking/recusa.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "platform/textointeiro.h"
#include "shell/session.h"
#include "till/planocaixa.h"

qint64 GravaLiberacao(const Liberacao &l, QSqlDatabase db)
{
    // The trimmed text is both measured and stored, so blanks around a short reason do not help it
    // reach 7 characters.
    const QString texto = l.justificativa.trimmed();
    if (ContaCaracteres(texto) < 7)
        throw Recusa(QStringLiteral("Por favor, digite uma justificativa válida."));
    if (ContaCaracteres(texto) > 150)
        throw Recusa(QStringLiteral("A justificativa tem no máximo 150 caracteres."));
    if (!Db::scalar(QStringLiteral("SELECT 1 FROM cadcliente WHERE codcli = ?"), {l.codcli}, db).isValid())
        throw Recusa(QStringLiteral("Cliente não encontrado."));
    // The order's customer is read for the comparison below. A null one is tested apart, since
    // toLongLong would turn it into 0 and match a customer code of 0.
    const auto pedido = Db::first(QStringLiteral("SELECT codcli FROM pedido WHERE numped = ?"), {l.pedido}, db);
    if (!pedido)
        throw Recusa(QStringLiteral("Não foi encontrado o pedido."));
    // A release is looked up by customer and order: one given for an order
    // of another customer would release nothing, or the wrong sale.
    if (pedido->value(0).isNull() || pedido->value(0).toLongLong() != l.codcli)
        throw Recusa(QStringLiteral("Este pedido não é deste cliente. Nada foi gravado."));
    // One instant supplies both Data and Hora; reading the clock twice around midnight could pair
    // the wrong day with the hour.
    const QDateTime quando = l.aberta.isValid() ? l.aberta : QDateTime::currentDateTime();
    return Db::exec(QStringLiteral("INSERT INTO liberacoes (CodUsur, Usuario, Data, Hora, Justificativa, Pedido, CodCli)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {Session::CodUsuario.toInt(), CortaInteiro(Session::NomeUsuario, 20), quando.date(), quando.time(), texto,
                     l.pedido, l.codcli},
                    db)
        .lastInsertId()
        .toLongLong();
}

qint64 DisponivelCentavos(int codcli, QSqlDatabase db)
{
    const auto r = Db::first(QStringLiteral("SELECT IFNULL(c.limcred, 0), (SELECT ")
                                 + Db::somaCentavos(QStringLiteral("vlliq"))
                                 + QStringLiteral(" FROM contasreceber WHERE codcli = c.codcli AND dtquitacao IS NULL)"
                                                  " FROM cadcliente c WHERE c.codcli = ?"),
                             {codcli}, db);
    // An unknown customer has nothing available; it is not an error.
    if (!r)
        return 0;
    // A limit of 1000.00 with 300.50 unpaid gives 100000 - 30050 = 69950. The result is negative
    // when the debt exceeds the limit.
    return SubtraiCentavosChecada(Centavos(r->value(0).toDouble()), Db::centavos(r->value(1)));
}

QString SqlTitulosEmAtraso()
{
    // A title due on the 10th is listed from the 15th on. The ascending due date makes the limit
    // of 200 keep the most overdue ones.
    return QStringLiteral("SELECT r.dtvencimento, m.moeda, r.vlliq, DATEDIFF(CURRENT_DATE, r.dtvencimento) atraso"
                          " FROM contasreceber r JOIN cadmoeda m ON m.codmoeda = r.moeda"
                          " WHERE r.codcli = ? AND r.dtquitacao IS NULL"
                          " AND DATEDIFF(CURRENT_DATE, r.dtvencimento) >= 5"
                          " ORDER BY r.dtvencimento LIMIT 200");
}
