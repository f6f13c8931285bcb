/*
 * Builds the cash report from a single UNION query text used twice, once for the lines of the
 * period and once for everything before it. uniao writes that text and appends its values to a
 * list. Pesquisa first reads the cash currency code from cadparametos, then runs both queries with
 * the same filters, so the opening balance and the lines follow the same rules.
 */
#include "banking/relcaixa.h"

#include "platform/db.h"

#include <QSqlQuery>

namespace RelCaixa {

namespace {

// Receipts and payments, each with its date condition in place of "%D"; the
// account condition is added when filtered. UNION ALL: two equal payments
// are two lines.
QString uniao(const Filtro &f, const QString &data, const QVariantList &datas, const QVariant &moeda,
              QVariantList &valores)
{
    // The joins are inner: a receipt without its customer or its management account does not
    // appear. Amounts become whole centavos here, so 12.34 is returned as 1234.
    QString recebidos = QStringLiteral(
        "SELECT 1 AS tipo, cr.codrec AS chave, cr.dtquitacao AS data, cr.codcli AS codigo, cr.CodContaN4 AS conta,"
        " c.cliente AS origem_destino, cg.descricao AS historico, IFNULL(ROUND(cr.vlliq * 100), 0) AS entrada,"
        " 0 AS saida FROM contasreceber cr JOIN cadcliente c ON c.codcli = cr.codcli"
        " JOIN cadcontagerencial cg ON cg.codconta = cr.codconta WHERE cr.moeda = ? AND cr.dtquitacao %D");
    QString pagos = QStringLiteral(
        "SELECT 2, cp.coddebito, cp.dtpagamento, cp.codfornec, cp.CodContaN4, f.fornecedor, cp.historico, 0,"
        " IFNULL(ROUND(cp.vlpago * 100), 0) FROM contaspagar cp JOIN cadfornec f ON f.codfornec = cp.codfornec"
        " WHERE cp.quitado = 'S' AND cp.dtpagamento %D");
    recebidos.replace(QStringLiteral("%D"), data);
    pagos.replace(QStringLiteral("%D"), data);
    // The placeholders are positional, so the values follow the text: currency, receipt dates,
    // account, payment dates, account. A condition added to either half needs its value appended
    // at the matching place.
    valores << moeda << datas;
    if (!f.conta.isEmpty()) {
        recebidos += QStringLiteral(" AND cr.CodContaN4 = ?");
        valores << f.conta;
    }
    valores << datas;
    if (!f.conta.isEmpty()) {
        pagos += QStringLiteral(" AND cp.CodContaN4 = ?");
        valores << f.conta;
    }
    return recebidos + QStringLiteral(" UNION ALL ") + pagos;
}

} // namespace

Resultado Pesquisa(const Filtro &f)
{
    const QVariant moeda =
        Db::scalar(QStringLiteral("SELECT moedadinheiro FROM cadparametos ORDER BY codempresa LIMIT 1"));
    Resultado r;
    QVariantList valores;
    QSqlQuery q = Db::exec(QStringLiteral("SELECT * FROM (")
                               + uniao(f, QStringLiteral("BETWEEN ? AND ?"), {f.d1, f.d2}, moeda, valores)
                               + QStringLiteral(") t ORDER BY data, tipo, chave"),
                           valores);
    while (q.next()) {
        Linha l{q.value(2).toDate(),     q.value(3).toLongLong(), q.value(4).toString(), q.value(5).toString(),
                q.value(6).toString(),   q.value(7).toLongLong(), q.value(8).toLongLong()};
        r.saldos.creditos += l.entrada;
        r.saldos.debitos += l.saida;
        r.linhas.append(l);
    }
    // uniao appends to the list, so the values of the first query must go before the second.
    valores.clear();
    // Whole centavos added as whole numbers and read as text: a sum of
    // doubles, or a decimal read as one, loses the centavo past 90 trillion.
    const auto antes = Db::first(QStringLiteral("SELECT CAST(IFNULL(SUM(CAST(entrada AS SIGNED)), 0)"
                                                " - IFNULL(SUM(CAST(saida AS SIGNED)), 0) AS CHAR), MAX(data)"
                                                " FROM (")
                                     + uniao(f, QStringLiteral("< ?"), {f.d1}, moeda, valores) + QStringLiteral(") t"),
                                 valores);
    // With no earlier movement the sums give 0 and MAX(data) is NULL, which leaves ultimaAntes
    // invalid.
    if (antes) {
        r.saldos.anterior = Db::centavos(antes->value(0));
        r.ultimaAntes = antes->value(1).toDate();
    }
    return r;
}

} // namespace RelCaixa
