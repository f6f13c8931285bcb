#include "masterdata/referenciaproduto.h"

namespace ReferenciaProduto {

namespace {

// Numbers beyond this many digits are not references the program gave.
constexpr int kMaxDigitos = 18;

QString EscapaLike(const QString &texto)
{
    QString out;
    for (const QChar c : texto) {
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('!');
        out += c;
    }
    return out;
}

} // namespace

qint64 NumeroDaReferencia(const QString &referencia, const QString &prefixo)
{
    if (prefixo.isEmpty() || !referencia.startsWith(prefixo, Qt::CaseInsensitive))
        return -1;
    const QString resto = referencia.mid(prefixo.size());
    if (resto.isEmpty() || resto.size() > kMaxDigitos)
        return -1;
    for (const QChar c : resto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    return resto.toLongLong();
}

QString MontaReferencia(const QString &prefixo, qint64 numero)
{
    return prefixo + QStringLiteral("%1").arg(numero, 4, 10, QLatin1Char('0'));
}

QString AbreviacaoDaSecao(int codsecao, QSqlDatabase db)
{
    const QVariant v = Db::scalar(QStringLiteral("SELECT abreviacao FROM cadsecao WHERE codsecao = ?"), {codsecao}, db);
    return v.toString().trimmed();
}

QString ProximaReferenciaPrefixo(const QString &prefixo, QSqlDatabase db)
{
    const QString pre = prefixo.trimmed();
    if (pre.isEmpty())
        return {};
    Db::Transaction tx(db);
    // The upsert creates the prefix's row on first use and locks it; the
    // locking read then sees the last number committed by any workstation.
    Db::exec(QStringLiteral("INSERT INTO contadorreferencia (prefixo, ultimo) VALUES (?, 0) "
                            "ON DUPLICATE KEY UPDATE ultimo = ultimo"),
             {pre}, db);
    const qint64 ultimo =
        Db::scalar(QStringLiteral("SELECT ultimo FROM contadorreferencia WHERE prefixo = ? FOR UPDATE"), {pre}, db)
            .toLongLong();
    const int inicio = pre.size() + 1;
    const QVariant maior = Db::scalar(
        QStringLiteral("SELECT MAX(CAST(SUBSTRING(Referencia, ?) AS UNSIGNED)) FROM cadprod "
                       "WHERE Referencia LIKE ? ESCAPE '!' AND SUBSTRING(Referencia, ?) REGEXP ?"),
        {inicio, EscapaLike(pre) + QLatin1Char('%'), inicio,
         QStringLiteral("^[0-9]{1,%1}$").arg(kMaxDigitos)},
        db);
    const qint64 proximo = std::max(ultimo, maior.isNull() ? qint64(0) : maior.toLongLong()) + 1;
    Db::exec(QStringLiteral("UPDATE contadorreferencia SET ultimo = ? WHERE prefixo = ?"), {proximo, pre}, db);
    tx.commit();
    return MontaReferencia(pre, proximo);
}

QString ProximaReferencia(int codsecao, QSqlDatabase db)
{
    return ProximaReferenciaPrefixo(AbreviacaoDaSecao(codsecao, db), db);
}

} // namespace ReferenciaProduto
