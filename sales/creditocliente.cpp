/*
 * Decides whether a customer's credit lets one more line into an order. LeSituacao gathers the
 * facts with four queries, Avalia decides from those facts without touching the database, and
 * VerificaCreditoCliente chains the two. Both title queries share kTitulosConsiderados, so the
 * overdue count and the open sum follow one filter.
 */
#include "sales/creditocliente.h"

namespace CreditoCliente {

namespace {

// Unpaid titles of a customer that have a payment kind other than cash.
const QString kTitulosConsiderados = QStringLiteral(
    " FROM contasreceber c"
    " WHERE c.codcli = ? AND c.dtquitacao IS NULL"
    " AND IFNULL(c.moeda, 0) <> 0"
    " AND NOT EXISTS (SELECT 1 FROM cadmoeda m WHERE m.codmoeda = c.moeda AND m.tipo = 'D')");

} // namespace

Resultado Avalia(const Situacao &s, double totalLinha)
{
    Resultado r;
    // Tested before the limit, so ample credit does not hide an overdue title; Save keeps its
    // state here.
    if (s.titulosEmAtraso && !s.liberado) {
        r.mensagem = kMsgAtraso;
        return r;
    }
    // An exact fit passes: limit 1000, open 800 and a line of 200 leave 0, while a line of 200,01
    // does not fit.
    if (s.limcred - (totalLinha + s.emAberto) >= 0) {
        r.aceito = true;
        r.salvar = Salvar::Habilita;
        return r;
    }
    if (s.liberado) {
        r.aceito = true;
        return r;
    }
    r.salvar = Salvar::Desabilita;
    r.mensagem = kMsgLimite;
    return r;
}

Situacao LeSituacao(int codcli, qint64 numped, QSqlDatabase db)
{
    Situacao s;
    s.titulosEmAtraso =
        Db::scalar(QStringLiteral("SELECT COUNT(*)") + kTitulosConsiderados
                       + QStringLiteral(" AND DATEDIFF(CURRENT_DATE, c.dtvencimento) >= 5"),
                   {codcli}, db)
            .toLongLong()
        > 0;
    s.emAberto = Db::scalar(QStringLiteral("SELECT IFNULL(SUM(c.vlliq), 0)") + kTitulosConsiderados, {codcli}, db)
                     .toDouble();
    s.limcred = Db::scalar(QStringLiteral("SELECT IFNULL(limcred, 0) FROM cadcliente WHERE codcli = ?"), {codcli}, db)
                    .toDouble();
    s.liberado = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM liberacoes WHERE CodCli = ? AND Pedido = ?"),
                            {codcli, numped}, db)
                     .toLongLong()
        > 0;
    return s;
}

Resultado VerificaCreditoCliente(int codcli, qint64 numped, double totalLinha, QSqlDatabase db)
{
    return Avalia(LeSituacao(codcli, numped, db), totalLinha);
}

} // namespace CreditoCliente
