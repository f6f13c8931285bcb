#include "travanomeada.h"
#include "emtransacao.h"

#include <stdexcept>

namespace Db {

TravaNomeada::TravaNomeada(QSqlDatabase db, const QString &nome, int segundos)
{
    if (!emTransacaoAberta(db))
        throw std::logic_error("TravaNomeada fora de uma transação");
    const QString antes =
        QString::number(scalar(QStringLiteral("SELECT @@SESSION.innodb_lock_wait_timeout"), {}, db).toInt());
    const auto espera = [&](const QString &s) {
        exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = ") + s, {}, db);
    };
    espera(QString::number(qMax(1, segundos)));
    try {
        exec(QStringLiteral("INSERT INTO trava (nome) VALUES (?) ON DUPLICATE KEY UPDATE vez = vez + 1"), {nome}, db);
        m_obtida = true;
    } catch (const Error &e) {
        // Only a wait that ran out means "not your turn"; anything else
        // (a conflict that runs the transaction again) goes up.
        if (e.code() != QLatin1String("1205")) {
            espera(antes);
            throw;
        }
    }
    espera(antes);
}

} // namespace Db
