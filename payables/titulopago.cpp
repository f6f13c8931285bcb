/*
 * Refuses bad input first, then inserts one row into contaspagar and returns the key the database
 * generated for it. No transaction is opened here: the insert runs on the connection received, so
 * a transaction the caller has open decides whether the row stays. The checks throw Recusa before
 * the insert, so a refusal writes nothing.
 */
#include "titulopago.h"

#include "banking/recusa.h"
#include "shell/session.h"

qint64 LancaTituloPago(const TituloPago &t, QSqlDatabase db)
{
    if (t.codfunc <= 0 || !Db::scalar(QStringLiteral("SELECT 1 FROM cadfunc WHERE codfunc = ?"), {t.codfunc}, db).isValid())
        throw Recusa(QStringLiteral("Vendedor não encontrado. Nada foi gravado."));
    if (t.codconta <= 0
        || !Db::scalar(QStringLiteral("SELECT 1 FROM cadcontagerencial WHERE codconta = ?"), {t.codconta}, db).isValid())
        throw Recusa(QStringLiteral("A conta gerencial de comissão dos parâmetros não existe. Nada foi gravado."));
    if (t.centavos <= 0)
        throw Recusa(QStringLiteral("Não há valor a pagar. Nada foi gravado."));
    if (t.historico.size() > 500)
        throw Recusa(QStringLiteral("O histórico tem no máximo 500 caracteres."));
    // Whole centavos become the decimal stored in both valor and vlpago: 12345 gives 123.45.
    const double valor = double(t.centavos) / 100.0;
    return Db::exec(QStringLiteral("INSERT INTO contaspagar (codfunc, dtlancamento, dtvencimento, dtpagamento, valor,"
                                   " vlpago, historico, codconta, codusurbaixa, Usuario, CodUsuario)"
                                   " VALUES (?, CURRENT_DATE, CURRENT_DATE, CURRENT_DATE, ?, ?, ?, ?, ?, ?, ?)"),
                    {t.codfunc, valor, valor, t.historico, t.codconta, Session::CodUsuario.toInt(),
                     Session::NomeUsuario.left(20), Session::CodUsuario.toInt()},
                    db)
        .lastInsertId()
        .toLongLong();
}
