#include "masterdata/referenciaproduto.h"

#include "platform/like.h"
#include "platform/emtransacao.h"
#include "platform/textointeiro.h"

namespace ReferenciaProduto {

namespace {

// Numbers beyond this many digits are not references the program gave.
constexpr int kMaxDigitos = 18;

// The highest number a product of the prefix carries (0: none). `travando`
// reads the last committed rows under a shared lock, as a save that holds the
// prefix's row must.
qint64 MaiorNumero(const QString &pre, QSqlDatabase db, bool travando)
{
    const int inicio = pre.size() + 1;
    QString sql = QStringLiteral("SELECT MAX(CAST(SUBSTRING(Referencia, ?) AS UNSIGNED)) FROM cadprod "
                                 "WHERE Referencia LIKE ?") + QLatin1String(kLikeEscape)
                  + QStringLiteral(" AND SUBSTRING(Referencia, ?) REGEXP ?");
    if (travando)
        sql += QStringLiteral(" LOCK IN SHARE MODE");
    const QVariant maior =
        Db::scalar(sql, {inicio, PadraoPrefixo(pre), inicio, QStringLiteral("^[0-9]{1,%1}$").arg(kMaxDigitos)}, db);
    return maior.isNull() ? 0 : maior.toLongLong();
}

} // namespace

qint64 NumeroDaReferencia(const QString &referencia, const QString &prefixo)
{
    if (prefixo.isEmpty() || !referencia.startsWith(prefixo, Qt::CaseInsensitive))
        return -1;
    const QString resto = referencia.mid(prefixo.size());
    if (resto.isEmpty() || ContaCaracteres(resto) > kMaxDigitos)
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

QString PropostaReferenciaPrefixo(const QString &prefixo, QSqlDatabase db)
{
    const QString pre = prefixo.trimmed();
    if (pre.isEmpty())
        return {};
    return MontaReferencia(pre, MaiorNumero(pre, db, false) + 1);
}

QString PropostaReferencia(int codsecao, QSqlDatabase db)
{
    return PropostaReferenciaPrefixo(AbreviacaoDaSecao(codsecao, db), db);
}

QString TomaReferencia(const QString &proposta, const QString &prefixo, QSqlDatabase db)
{
    const QString pre = prefixo.trimmed();
    if (pre.isEmpty() || proposta.isEmpty())
        return proposta;
    return Db::emTransacao(db, [&] {
        // The upsert creates the prefix's row on first use and locks it: a second
        // workstation saving a product of the prefix waits here until this save
        // ends, and then sees the reference this one stored.
        Db::exec(QStringLiteral("INSERT INTO contadorreferencia (prefixo, ultimo) VALUES (?, 0) "
                                "ON DUPLICATE KEY UPDATE ultimo = ultimo"),
                 {pre}, db);
        Db::scalar(QStringLiteral("SELECT ultimo FROM contadorreferencia WHERE prefixo = ? FOR UPDATE"), {pre}, db);
        const bool livre = !Db::first(QStringLiteral("SELECT 1 FROM cadprod WHERE Referencia = ? LIMIT 1 LOCK IN SHARE MODE"),
                                      {proposta}, db)
                                .has_value();
        QString tomada = proposta;
        if (!livre)
            tomada = MontaReferencia(pre, MaiorNumero(pre, db, true) + 1);
        // The last number taken, kept for whoever looks at the table.
        const qint64 numero = NumeroDaReferencia(tomada, pre);
        if (numero > 0)
            Db::exec(QStringLiteral("UPDATE contadorreferencia SET ultimo = GREATEST(ultimo, ?) WHERE prefixo = ?"),
                     {numero, pre}, db);
        return tomada;
    });
}

} // namespace ReferenciaProduto
