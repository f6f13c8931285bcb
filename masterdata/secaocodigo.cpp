#include "secaocodigo.h"

#include "platform/db.h"

#include <algorithm>

int ProximoCodigoSecao(QSqlDatabase db)
{
    const QString travaContador = QStringLiteral("SELECT ultimo FROM cadsecao_contador WHERE id = 1 FOR UPDATE");
    QVariant ultimo = Db::scalar(travaContador, {}, db);
    if (!ultimo.isValid()) {
        // A schema whose counter row went missing: put it back and lock it.
        Db::exec(QStringLiteral("INSERT IGNORE INTO cadsecao_contador (id, ultimo) VALUES (1, 0)"), {}, db);
        ultimo = Db::scalar(travaContador, {}, db);
    }
    // A locking read sees the latest committed rows, not an older snapshot.
    const int maior =
        Db::scalar(QStringLiteral("SELECT IFNULL(MAX(codsecao), 0) FROM cadsecao FOR UPDATE"), {}, db).toInt();
    const int proximo = std::max(ultimo.toInt(), maior) + 1;
    Db::exec(QStringLiteral("UPDATE cadsecao_contador SET ultimo = ? WHERE id = 1"), {proximo}, db);
    return proximo;
}

int SugestaoCodigoSecao(QSqlDatabase db)
{
    const int ultimo =
        Db::scalar(QStringLiteral("SELECT IFNULL(MAX(ultimo), 0) FROM cadsecao_contador"), {}, db).toInt();
    const int maior = Db::scalar(QStringLiteral("SELECT IFNULL(MAX(codsecao), 0) FROM cadsecao"), {}, db).toInt();
    return std::max(ultimo, maior) + 1;
}
