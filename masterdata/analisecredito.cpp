/*
 * Reads a customer's receivable titles and delivers them as lists or as counts and sums. The two
 * list functions build a full select and pass it through titulos(), which turns each record into a
 * Titulo; CalculaTotais() gets its counts and sums from contaSoma(), with one condition per
 * figure. Nothing is kept between calls: lists and totals are separate queries, so they can differ
 * when a title changes in between.
 */
#include "analisecredito.h"

#include "platform/db.h"
#include "platform/numbers.h"

#include <cmath>

#include <QSqlRecord>

namespace AnaliseCredito {

namespace {

// Pre-dated cheques still in the drawer are no debt yet: a cheque title
// counts once it came back (CD1, CD2); titles without a cheque status count.
const QString kSemChequePre = QStringLiteral(
    " and (contasreceber.StatusCH  in ('CD1','CD2') or  contasreceber.StatusCH is null)");

// The fragment begins with "and", so it can only follow a query that already has its where clause.
QString condicao(bool semChequePre)
{
    return semChequePre ? kSemChequePre : QString();
}

// Columns are fetched by name, so a select passed to titulos() has to deliver these names,
// including the alias `dias`. A null date becomes an invalid QDate.
Titulo titulo(const QSqlRecord &r)
{
    Titulo t;
    t.codrec = r.value(QStringLiteral("codrec")).toLongLong();
    t.numped = r.value(QStringLiteral("numped")).toLongLong();
    t.avulso = r.value(QStringLiteral("avulso")).toString();
    t.moeda = r.value(QStringLiteral("moeda")).toString();
    t.comanda = r.value(QStringLiteral("comanda")).toString();
    t.dtfaturamento = r.value(QStringLiteral("dtfaturamento")).toDate();
    t.dtvencimento = r.value(QStringLiteral("dtvencimento")).toDate();
    t.dtquitacao = r.value(QStringLiteral("dtquitacao")).toDate();
    t.vlliq = r.value(QStringLiteral("vlliq")).toDouble();
    t.dias = r.value(QStringLiteral("dias")).toInt();
    return t;
}

// `sql` must hold exactly one placeholder, the one for codcli.
QList<Titulo> titulos(const QString &sql, int codcli)
{
    QList<Titulo> lista;
    for (const QSqlRecord &r : Db::rows(sql, {codcli}))
        lista.append(titulo(r));
    return lista;
}

// count and sum of the customer's titles matching `onde`.
std::pair<int, double> contaSoma(const QString &onde, int codcli)
{
    // The sum exact to the centavo on the server (Db::somaExata).
    const auto r = Db::first(QStringLiteral("select count(*), ") + Db::somaExata(QStringLiteral("vlliq"))
                                 + QStringLiteral(" from contasreceber where contasreceber.codcli = ?") + onde,
                             {codcli});
    // The sum is taken over in whole centavos, 12345 giving 123.45; one out of range becomes NaN
    // instead of a wrong amount.
    const qint64 c = CentavosDe(r->value(1));
    return {r->value(0).toInt(), c == kCentavosForaDoAlcance ? std::nan("") : double(c) / 100.0};
}

} // namespace

// `dias` is the alias of the select it is appended to, so each list sorts by its own kind of
// delay; codrec settles ties.
static QString Ordem(bool porComanda)
{
    return porComanda ? QStringLiteral(" order by contasreceber.comanda, contasreceber.codrec")
                      : QStringLiteral(" order by dias desc, contasreceber.codrec");
}

// The delay runs up to today: due on the 10th and read on the 13th gives 3. The join on cadmoeda
// drops titles whose payment kind is not registered; CalculaTotais() has neither this join nor the
// test on vlliq, so its counts can be higher than the rows listed.
QList<Titulo> TitulosAbertos(int codcli, bool semChequePre, bool porComanda)
{
    return titulos(QStringLiteral("select contasreceber.avulso, cadcliente.cliente, contasreceber.codcli,"
                                  " contasreceber.codrec, contasreceber.dtvencimento, contasreceber.dtfaturamento,"
                                  " contasreceber.dtquitacao, contasreceber.numped, contasreceber.comanda,"
                                  " contasreceber.vlliq, cadmoeda.moeda,"
                                  " datediff(current_date, contasreceber.dtvencimento) dias"
                                  " from contasreceber"
                                  " join cadmoeda on contasreceber.moeda = cadmoeda.codmoeda"
                                  " join cadcliente on cadcliente.codcli = contasreceber.codcli"
                                  " where contasreceber.dtquitacao is null and contasreceber.vlliq > 0"
                                  " and contasreceber.codcli = ?")
                       + condicao(semChequePre) + Ordem(porComanda),
                   codcli);
}

// The delay is fixed at settlement: due on the 10th and paid on the 15th stays 5.
QList<Titulo> TitulosQuitados(int codcli, bool porComanda)
{
    return titulos(QStringLiteral("select contasreceber.avulso, cadcliente.cliente, contasreceber.codcli,"
                                  " contasreceber.codrec, contasreceber.dtvencimento, contasreceber.dtfaturamento,"
                                  " contasreceber.dtquitacao, contasreceber.numped, contasreceber.comanda,"
                                  " contasreceber.vlliq, cadmoeda.moeda,"
                                  " datediff(contasreceber.dtquitacao, contasreceber.dtvencimento) dias"
                                  " from contasreceber"
                                  " join cadmoeda on contasreceber.moedaorig = cadmoeda.codmoeda"
                                  " join cadcliente on cadcliente.codcli = contasreceber.codcli"
                                  " where contasreceber.dtquitacao is not null and contasreceber.vlliq > 0"
                                  " and contasreceber.codcli = ?")
                       + Ordem(porComanda),
                   codcli);
}

Totais CalculaTotais(int codcli, bool semChequePre)
{
    const QString cond = condicao(semChequePre);
    Totais t;
    // An open title gives a null difference, which max() skips. With none settled the result is 0;
    // when all were paid early it is negative.
    t.maxAtraso = Db::scalar(QStringLiteral("select ifnull(max(datediff(dtquitacao, dtvencimento)), 0)"
                                            " from contasreceber where contasreceber.codcli = ?")
                                 + cond,
                             {codcli})
                      .toInt();
    // Settled titles and purchases are counted without the cheque condition, so with semChequePre
    // open plus settled can be less than purchases.
    std::tie(t.qtQuitado, t.totQuitado) = contaSoma(QStringLiteral(" and dtquitacao is not null"), codcli);
    // A title due today is open but not late yet.
    std::tie(t.qtAtraso, t.totAtraso) =
        contaSoma(QStringLiteral(" and dtquitacao is null and dtvencimento < current_date") + cond, codcli);
    std::tie(t.qtCompras, t.totCompras) = contaSoma(QString(), codcli);
    std::tie(t.qtAberto, t.totAberto) = contaSoma(QStringLiteral(" and dtquitacao is null") + cond, codcli);
    return t;
}

double LimiteCredito(int codcli)
{
    return Db::scalar(QStringLiteral("select ifnull(limcred, 0) from cadcliente where codcli = ?"), {codcli})
        .toDouble();
}

QString SaldoLimiteCredito(double limcred, double totAberto)
{
    // Only a missing limit gives the fixed text. An exceeded one shows as negative: 1000 with 1250
    // open leaves -250.
    if (limcred <= 0)
        return QStringLiteral("0,00");
    return FormatFloat(QStringLiteral("##,##0.00"), limcred - totAberto);
}

} // namespace AnaliseCredito
