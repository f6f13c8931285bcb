#include "banking/livrocaixa.h"

#include "platform/db.h"

#include <QSqlField>
#include <QSqlQuery>

#include <algorithm>
#include <tuple>

namespace LivroCaixa {

namespace {

// The nine kinds of movement, each one SELECT giving
//   origem, lanc, data, codigo, origem_destino, historico, entrada, saida
// with "%D" standing for the date condition on the row's date column and
// "%B" for the account condition (empty when not filtered). Cheque deposits
// never take the account condition; own cheques are the company's cash and
// only count unfiltered or on account 1.
struct Selecao
{
    QString sql;
    bool porBanco;      // takes the account condition
    bool soNoCaixa;     // only unfiltered or on account 1
};

const QList<Selecao> &selecoes()
{
    static const QString pagar = QStringLiteral(
        " cp.coddebito AS lanc, cp.dtpagamento AS data, %1 AS codigo, %2 AS origem_destino, cp.historico AS historico,"
        " 0 AS entrada, IFNULL(ROUND(cp.vlpago * 100), 0) AS saida"
        " FROM contaspagar cp JOIN %3 WHERE cp.quitado = 'S' AND cp.dtpagamento %D %B");
    static const QString receber = QStringLiteral(
        " cr.codrec, cr.dtquitacao, %1, %2, COALESCE(NULLIF(cr.historico, ''), cg.descricao),"
        " IFNULL(ROUND(cr.vlliq * 100), 0), 0"
        " FROM contasreceber cr JOIN %3 JOIN cadcontagerencial cg ON cg.codconta = cr.codconta"
        " WHERE cr.dtquitacao %D %B");
    static const QString movimento = QStringLiteral(
        " m.codmov, m.DtMov, cb.codbanco, cb.banco, m.Historico, %1"
        " FROM MovCaixa m JOIN cadbanco cb ON cb.codbanco = m.CodBanco WHERE m.DebCred = '%2' AND m.DtMov %D %B");
    static const QList<Selecao> s = {
        {QStringLiteral("SELECT 1 AS origem,") + pagar.arg(QStringLiteral("cp.codfornec"), QStringLiteral("f.fornecedor"),
                                                 QStringLiteral("cadfornec f ON f.codfornec = cp.codfornec")),
         true, false},
        {QStringLiteral("SELECT 2,") + pagar.arg(QStringLiteral("cp.codfunc"), QStringLiteral("fn.nome"),
                                                 QStringLiteral("cadfunc fn ON fn.codfunc = cp.codfunc")),
         true, false},
        {QStringLiteral("SELECT 3,") + pagar.arg(QStringLiteral("cp.codcli"), QStringLiteral("c.cliente"),
                                                 QStringLiteral("cadcliente c ON c.codcli = cp.codcli")),
         true, false},
        {QStringLiteral("SELECT 4,") + receber.arg(QStringLiteral("cr.codfunc"), QStringLiteral("fn.nome"),
                                                   QStringLiteral("cadfunc fn ON fn.codfunc = cr.codfunc")),
         true, false},
        {QStringLiteral("SELECT 5,") + receber.arg(QStringLiteral("cr.codcli"), QStringLiteral("c.cliente"),
                                                   QStringLiteral("cadcliente c ON c.codcli = cr.codcli")),
         true, false},
        {QStringLiteral("SELECT 6, d.CodDeposito, d.DtReal, d.NumBanco, b.banco,"
                        " CONCAT('Depósito feito em Cheque em: ', IFNULL(b.banco, ''), ' - Agencia: ',"
                        " IFNULL(d.Agencia, ''), ' Conta: ', IFNULL(d.ContaCorrente, '')), 0,"
                        " (SELECT IFNULL(SUM(ROUND(i.Valor * 100)), 0) FROM depositoitens i"
                        " WHERE i.CodDeposito = d.CodDeposito)"
                        " FROM deposito d JOIN bancos b ON CAST(b.codbanco AS UNSIGNED) = d.NumBanco"
                        " WHERE d.DtReal %D"),
         false, false},
        {QStringLiteral("SELECT 7,") + movimento.arg(QStringLiteral("ROUND(m.Valor * 100), 0"), QStringLiteral("C")),
         true, false},
        {QStringLiteral("SELECT 8,") + movimento.arg(QStringLiteral("0, ROUND(m.Valor * 100)"), QStringLiteral("D")),
         true, false},
        {QStringLiteral("SELECT 9, ch.CodCheque, ch.DtPagamento, ch.CodBanco, ch.Favorecido, ch.Historico,"
                        " IFNULL(ROUND(ch.Valor * 100), 0), 0"
                        " FROM cadchequeproprio ch JOIN bancos b ON CAST(b.codbanco AS UNSIGNED) = ch.CodBanco"
                        " WHERE ch.DtPagamento %D"),
         false, true},
    };
    return s;
}

// The account column each filtered kind is held to.
QString colunaBanco(int indice)
{
    if (indice < 3)
        return QStringLiteral("cp.codbanco");
    if (indice < 5)
        return QStringLiteral("cr.codbanco");
    return QStringLiteral("m.CodBanco");
}

// Every kind joined with UNION ALL: two equal movements are two lines (the
// kind and the key keep them apart anyway). `data` is the date condition
// with its placeholders, `datas` its values.
QString uniao(const Filtro &f, const QString &data, const QVariantList &datas, QVariantList &valores)
{
    QStringList partes;
    for (int i = 0; i < selecoes().size(); ++i) {
        const Selecao &s = selecoes()[i];
        if (s.soNoCaixa && f.banco && *f.banco != 1)
            continue;
        QString sql = s.sql;
        sql.replace(QStringLiteral("%D"), data);
        valores << datas;
        if (s.porBanco && f.banco) {
            sql.replace(QStringLiteral("%B"), QStringLiteral("AND ") + colunaBanco(i) + QStringLiteral(" = ?"));
            valores << *f.banco;
        } else {
            sql.replace(QStringLiteral("%B"), QString());
        }
        partes << sql;
    }
    return partes.join(QStringLiteral(" UNION ALL "));
}

QList<Linha> leLinhas(const Filtro &f, const QDate &d1, const QDate &d2)
{
    QVariantList valores;
    // Sorted here rather than by the server: ordering the union there needs
    // a temporary table of every wide row first.
    const QString sql = uniao(f, QStringLiteral("BETWEEN ? AND ?"), {d1, d2}, valores);
    QSqlQuery q = Db::exec(sql, valores);
    QList<Linha> linhas;
    while (q.next())
        linhas.append({Origem(q.value(0).toInt()), q.value(1).toLongLong(), q.value(2).toDate(),
                       q.value(3).toLongLong(), q.value(4).toString(), q.value(5).toString(),
                       q.value(6).toLongLong(), q.value(7).toLongLong()});
    std::stable_sort(linhas.begin(), linhas.end(), [](const Linha &a, const Linha &b) {
        return std::tie(a.data, a.origem, a.lanc) < std::tie(b.data, b.origem, b.lanc);
    });
    return linhas;
}

} // namespace

qint64 SaldoAnterior(const Filtro &f)
{
    QVariantList valores;
    const QString sql = QStringLiteral("SELECT IFNULL(SUM(t.entrada), 0) - IFNULL(SUM(t.saida), 0) FROM (")
                        + uniao(f, QStringLiteral("< ?"), {f.d1}, valores) + QStringLiteral(") t");
    return Db::scalar(sql, valores).toLongLong();
}

Saldos::Periodo Totais(qint64 anterior, const QList<Linha> &linhas)
{
    Saldos::Periodo p;
    p.anterior = anterior;
    for (const Linha &l : linhas) {
        p.creditos += l.entrada;
        p.debitos += l.saida;
    }
    return p;
}

Resultado Pesquisa(const Filtro &f)
{
    Resultado r;
    r.linhas = leLinhas(f, f.d1, f.d2);
    r.saldos = Totais(SaldoAnterior(f), r.linhas);
    return r;
}

QList<Linha> LinhasDoDia(const Filtro &f, const QDate &dia)
{
    return leLinhas(f, dia, dia);
}

QSqlRecord ModeloDeLinha(const QString &campoCodigo)
{
    QSqlRecord modelo;
    modelo.append(QSqlField(QStringLiteral("data"), QMetaType(QMetaType::QDate)));
    modelo.append(QSqlField(campoCodigo, QMetaType(QMetaType::QString)));
    modelo.append(QSqlField(QStringLiteral("origem_destino"), QMetaType(QMetaType::QString)));
    modelo.append(QSqlField(QStringLiteral("historico"), QMetaType(QMetaType::QString)));
    modelo.append(QSqlField(QStringLiteral("entrada"), QMetaType(QMetaType::Double)));
    modelo.append(QSqlField(QStringLiteral("saida"), QMetaType(QMetaType::Double)));
    return modelo;
}

} // namespace LivroCaixa
